// Runs the program on the in-memory widget set: the same steps as the entry,
// with a scripted user and a virtual clock.
#pragma once

#include "forms/Application.h"
#include "forms/Program.h"
#include "unit1.h"
#include "unit2.h"
#include "widgetset/memory/MemoryWidgetSet.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Scenario children end with _Exit, past the leak check at exit: they run it
// themselves in a build with AddressSanitizer.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAVOULIN_CHILD_LEAK_CHECK 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define RAVOULIN_CHILD_LEAK_CHECK 1
#endif
#ifdef RAVOULIN_CHILD_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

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

    // Runs Scenario in a child process started afresh and expects it to
    // finish with no failure. The pseudo-random generator is one per process
    // and is never reseeded, so a scenario whose delays matter must not follow
    // another one in the same process: the "threadsafe" death-test style
    // re-executes this binary for this one test, so the child sees the
    // sequence from its start whatever the parent ran before (a whole-binary
    // run, a --gtest_filter run or ctest's one process per test alike). The
    // child's failures are written to its standard error, which the parent
    // shows; an exit from inside the scenario (Halt, say) is a failure too.
    void InFreshProcess(const std::function<void()>& Scenario)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(RunChild(Scenario), ::testing::ExitedWithCode(0), "");
    }

    TMemoryWidgetSet* WS = nullptr;
    std::unique_ptr<TProgram> Program;

private:
    [[noreturn]] static void RunChild(const std::function<void()>& Scenario)
    {
        std::atexit([] {
            std::fputs("the process ended inside the scenario\n", stderr);
            std::_Exit(3);
        });
        ::testing::TestPartResultArray Results;
        {
            ::testing::ScopedFakeTestPartResultReporter Reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &Results);
            try {
                Scenario();
            } catch (const std::exception& E) {
                ADD_FAILURE() << "exception out of the scenario: " << E.what();
            } catch (...) {
                ADD_FAILURE() << "unknown exception out of the scenario";
            }
        }
        bool Failed = false;
        for (int I = 0; I < Results.size(); ++I) {
            const ::testing::TestPartResult& R = Results.GetTestPartResult(I);
            if (!R.failed())
                continue;
            Failed = true;
            std::fprintf(stderr, "%s:%d: %s\n", R.file_name() ? R.file_name() : "?", R.line_number(), R.message());
        }
#ifdef RAVOULIN_CHILD_LEAK_CHECK
        if (__lsan_do_recoverable_leak_check() != 0)
            Failed = true;
#endif
        std::fflush(nullptr);
        std::_Exit(Failed ? 1 : 0);
    }

    std::vector<std::string> FArgs;
    std::vector<char*> FArgv;
};
