// The program's start-up state on the in-memory widget set, with or without
// the program's two windows, and probe windows made from test descriptions.
#pragma once

#include "ProbeForm.h"
#include "ProgramFixture.h"
#include "StreamBuilder.h"

#include <memory>
#include <string_view>

class ReaderFixture : public ProgramFixture {
protected:
    // The units' initialisation only: the program's windows are not made.
    void Boot()
    {
        static char Name[] = "project1";
        static char* Args[] = {Name, nullptr};
        int Argc = 1;
        char** Argv = Args;
        auto Set = std::make_unique<TMemoryWidgetSet>();
        WS = Set.get();
        Program = std::make_unique<TProgram>(Argc, Argv, std::move(Set));
        Application->Initialize();
    }

    // A window of a new probe class whose description is Stream, made by the
    // application as the program makes its windows.
    TProbeForm* CreateProbe(std::string_view Stream)
    {
        TProbeForm::Register(Stream);
        TProbeForm* Probe = nullptr;
        Application->CreateForm(Probe);
        return Probe;
    }
};
