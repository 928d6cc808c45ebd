// Runs the program on the in-memory widget set: the same steps as the entry,
// with a scripted user and a virtual clock.
#pragma once

#include "forms/Application.h"
#include "forms/Program.h"
#include "unit1.h"
#include "unit2.h"
#include "widgetset/memory/MemoryWidgetSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ProgramFixture : public ::testing::Test {
protected:
    // Unit initialisation and the two windows, as the entry makes them.
    void Start(std::vector<std::string> Args = {"project1"})
    {
        FArgs = std::move(Args);
        FArgv.clear();
        for (auto& A : FArgs)
            FArgv.push_back(A.data());
        FArgv.push_back(nullptr);
        int Argc = static_cast<int>(FArgs.size());
        char** Argv = FArgv.data();
        auto Set = std::make_unique<TMemoryWidgetSet>();
        WS = Set.get();
        Program = std::make_unique<TProgram>(Argc, Argv, std::move(Set));
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
    }

    // The loop, then the exit steps; returns the exit code.
    int RunToExit()
    {
        Application->Run();
        return Program->Exit();
    }

    void TearDown() override
    {
        if (Program)
            Program->Exit();
    }

    TWSHandle Form1Handle() const { return Form1->Handle(); }
    TWSHandle Form2Handle() const { return Form2->Handle(); }
    TWSHandle OkButton() const { return Form1->Button1->Handle(); }

    // The user presses "OK" at Time and answers the resume box Delay later.
    void ClickOkAt(std::uint64_t Time, std::uint64_t AnswerDelay = 0)
    {
        WS->At(Time, [this, AnswerDelay] {
            WS->After(AnswerDelay, [this] { WS->Answer(IDOK); });
            WS->Click(OkButton());
        });
    }

    // The user closes the control window at Time and answers the farewell box with Answer.
    void CloseAt(std::uint64_t Time, int Answer = IDOK)
    {
        WS->At(Time, [this, Answer] {
            WS->After(0, [this, Answer] { WS->Answer(Answer); });
            WS->CloseRequest(Form1Handle());
        });
    }

    TMemoryWidgetSet* WS = nullptr;
    std::unique_ptr<TProgram> Program;

private:
    std::vector<std::string> FArgs;
    std::vector<char*> FArgv;
};
