// Which key strokes type a character for a window's key-press event.
#pragma once

#include "widgetset/WidgetSet.h"

#include <optional>

// The character that Key delivers, or none: the stroke types exactly one
// byte; never the keypad's space; with Ctrl only control characters 1 to 31
// (and Ctrl with the at sign gives the at sign); with Alt the stroke is a
// system key, except that a symbol on the key's alternate group needs Shift
// with Alt. No other modifier matters.
std::optional<char> KeyPressChar(const TWSKeyStroke& Key);
