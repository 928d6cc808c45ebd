// What happens before a program's first statement and after its last: the
// units' initialisation (application object, widget set) and the exit.
#pragma once

#include "widgetset/WidgetSet.h"

#include <memory>

// The widget set of the platform the program is built for.
std::unique_ptr<TWidgetSet> CreatePlatformWidgetSet();

class TProgram {
public:
    // Creates the screen, the application object and the widget set, which
    // takes its options out of the arguments.
    TProgram(int& Argc, char**& Argv, std::unique_ptr<TWidgetSet> Set = CreatePlatformWidgetSet());
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;
    // The exit steps: frees the windows, the application object and the
    // widget set; returns the exit code.
    int Exit();
};
