/*
 * Paints the label as an optional background fill followed by the wrapped caption, one measured
 * line height per line, and stops at the bottom of its box. Auto-sizing asks the widget set for
 * the extent of the whole caption.
 */
#include "stdctrls/Label.h"

TLabel::TLabel(TComponent* Owner) : TGraphicControl(Owner)
{
    SetAutoSize(true);
}

const TClassInfo& TLabel::ClassInfo()
{
    using namespace Published;
    static const TClassInfo Info{"TLabel", &TGraphicControl::ClassInfo(), &CreateComponent<TLabel>, {
        Boolean("Transparent", &TLabel::SetTransparent),
    }};
    return Info;
}

// ParentColor, clNone and clDefault each mean no colour of its own, and then nothing is filled.
bool TLabel::HasBackground() const { return !ParentColor() && Color() != clNone && Color() != clDefault; }

TSize TLabel::AutoSizeExtent() { return WidgetSet->TextExtent(Caption(), Font().Desc()); }

void TLabel::Paint(TWSCanvas& Canvas)
{
    const TRect Box = BoundsRect();
    if (HasBackground())
        Canvas.FillRect(Box, Color());
    const TFontDesc Font = this->Font().Desc();
    auto Measure = [&](std::string_view S) { return Canvas.TextExtent(S, Font).Width; };
    // The line height is measured once on a sample with a tall letter and a descender, so every
    // line advances by the same amount.
    const int LineHeight = Canvas.TextExtent("Wg", Font).Height;
    int Y = Box.Top;
    for (const std::string& Line : WrapText(Caption(), Box.Width(), Measure)) {
        // A line that would start at or below the box's bottom is dropped, along with all lines
        // after it.
        if (Y >= Box.Bottom)
            break;
        Canvas.TextOut(Box.Left, Y, Line, Font, this->Font().Color());
        Y += LineHeight;
    }
}

// Takes one word per pass; the test Pos <= size lets the last word, or an empty text, be handled,
// so at least one line is always returned. For "aa bb cc" with a width that fits "aa bb" but not
// "aa bb cc", the result is "aa bb" and "cc".
std::vector<std::string> WrapText(const std::string& Text, int Width, const std::function<int(std::string_view)>& Measure)
{
    std::vector<std::string> Lines;
    std::string Line;
    std::size_t Pos = 0;
    while (Pos <= Text.size()) {
        std::size_t Space = Text.find(' ', Pos);
        if (Space == std::string::npos)
            Space = Text.size();
        const std::string Word = Text.substr(Pos, Space - Pos);
        const std::string Candidate = Line.empty() ? Word : Line + ' ' + Word;
        // An empty line takes its first word whatever its width, which is why an over-wide word
        // stands alone.
        if (!Line.empty() && Measure(Candidate) > Width) {
            Lines.push_back(Line);
            Line = Word;
        } else {
            Line = Candidate;
        }
        Pos = Space + 1;
    }
    Lines.push_back(Line);
    return Lines;
}
