/*
 * Builds the program's start-up state: clears any earlier exit state, installs the default path
 * for uncaught exceptions, creates the screen and application object, registers the standard
 * classes and hands the widget set its arguments; Exit later runs the finalisations registered
 * here.
 */
#include "forms/Program.h"

#include "classes/Reader.h"
#include "forms/Application.h"
#include "rtl/System.h"
#include "stdctrls/StdCtrls.h"

TProgram::TProgram(int& Argc, char**& Argv, std::unique_ptr<TWidgetSet> Set)
{
    ResetExitState();
    SetUnhandledExceptionHandler(nullptr);

    Screen = new TScreen;
    Application = new TApplication(nullptr);
    if (Argc > 0)
        Application->SetExeName(Argv[0]);
    RegisterStandardClasses();
    AddFinalization([] {
        delete Screen;
        Screen = nullptr;
    });

    WidgetSet = Set.release();
    WidgetSet->Initialize(Argc, Argv);
    // Added after the screen's finalisation and finalisations run last-added first, so the
    // application and widget set are freed before the screen.
    AddFinalization([] {
        delete Application;
        Application = nullptr;
        delete WidgetSet;
        WidgetSet = nullptr;
    });
}

int TProgram::Exit() { return RunExitSteps(); }
