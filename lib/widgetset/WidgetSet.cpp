/*
 * Holds the global widget set and drops the library's own option from the arguments, compacting
 * the rest in place.
 */
#include "widgetset/WidgetSet.h"

#include <cstring>

TWidgetSet* WidgetSet = nullptr;

void TWidgetSet::TakeOwnOptions(int& Argc, char**& Argv)
{
    int Kept = 1;
    for (int I = 1; I < Argc; ++I) {
        if (std::strcmp(Argv[I], "--lcl-no-transient") == 0)
            FNoTransient = true;
        else
            Argv[Kept++] = Argv[I];
    }
    if (Argc > 0) {
        Argc = Kept;
        // Keeps the shortened list null-terminated like main's argv.
        Argv[Argc] = nullptr;
    }
}
