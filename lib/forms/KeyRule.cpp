/*
 * Decides which single character a key stroke types, if any, from its modifiers, key symbol and
 * text, for the KeyPress handlers.
 */
#include "forms/KeyRule.h"

namespace {
constexpr std::uint32_t XK_KP_Space = 0xff80;
constexpr std::uint32_t XK_at = 0x0040;
}  // namespace

std::optional<char> KeyPressChar(const TWSKeyStroke& Key)
{
    const bool Alt = Key.Shift.Contains(ssAlt);
    // Alt strokes type nothing unless they come from the alternate group without Shift.
    if (Alt && (!Key.AlternateGroup || Key.Shift.Contains(ssShift)))
        return std::nullopt;
    if (Key.KeySym == XK_KP_Space)
        return std::nullopt;
    // A lone NUL byte is how some mappings spell "no text".
    const bool NoText = Key.Text.empty() || (Key.Text.size() == 1 && Key.Text[0] == '\0');
    // With Ctrl, only control codes 1 to 31 pass, plus '@' when Ctrl with the at sign brings no
    // text. Without Ctrl, the text must be exactly one byte that is not NUL.
    if (Key.Shift.Contains(ssCtrl)) {
        if (NoText && Key.KeySym == XK_at)
            return '@';
        if (Key.Text.size() == 1) {
            auto Code = static_cast<unsigned char>(Key.Text[0]);
            if (Code >= 1 && Code <= 31)
                return Key.Text[0];
        }
        return std::nullopt;
    }
    if (NoText || Key.Text.size() != 1)
        return std::nullopt;
    return Key.Text[0];
}
