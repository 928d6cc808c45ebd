/*
 * Holds the process's exit machinery in one state object built on first use. Add calls push exit
 * procedures and finalisations onto stacks; RunExitSteps pops and runs them, at most once until
 * ResetExitState. Halt and RunError both go through RunExitSteps before std::exit, and RunError
 * first records a code and back-trace that are printed last. The terminate handler hands uncaught
 * exceptions to the chosen handler, or to the default, which ends in run-time error 217.
 */
#include "rtl/System.h"

#include "rtl/SysUtils.h"

#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <vector>

int ExitCode = 0;

namespace {

struct TExitState {
    std::vector<std::function<void()>> ExitProcs;
    std::vector<std::function<void()>> Finalizations;
    bool Done = false;
    int PendingError = 0;
    std::vector<void*> ErrorTrace;
    TUnhandledExceptionHandler UnhandledHandler;
};

TExitState& State()
{
    static TExitState S;
    return S;
}

void WriteErrorLines()
{
    auto& S = State();
    if (S.PendingError == 0)
        return;
    // The first trace entry, the caller of RunError, is printed as the error address; when the
    // trace is empty the address is printed as a null pointer.
    std::printf("Runtime error %d at %p\n", S.PendingError, S.ErrorTrace.empty() ? nullptr : S.ErrorTrace.front());
    for (void* Address : S.ErrorTrace)
        std::printf("  %p\n", Address);
    std::fflush(stdout);
}

[[noreturn]] void DefaultUnhandled(std::exception_ptr E)
{
    WriteUnhandledDiagnostic(E);
    RunError(217);
}

[[noreturn]] void OnTerminate()
{
    // Set before the handlers run, so an exception that escapes during reporting does not start
    // the report again.
    static bool Reporting = false;
    std::exception_ptr E = std::current_exception();
    if (Reporting)
        Halt(0);  // a second exception while the first one is being reported
    Reporting = true;
    auto& S = State();
    try {
        // A handler that returns normally falls through to the default one, so the process still
        // ends.
        if (S.UnhandledHandler)
            S.UnhandledHandler(E);
        DefaultUnhandled(E);
    } catch (...) {
        Halt(0);
    }
}

}  // namespace

void AddExitProc(std::function<void()> Proc) { State().ExitProcs.push_back(std::move(Proc)); }

void AddFinalization(std::function<void()> Finalization) { State().Finalizations.push_back(std::move(Finalization)); }

int RunExitSteps()
{
    auto& S = State();
    // Set before any step runs, so a Halt from inside an exit procedure or a finalisation returns
    // the code at once instead of repeating the steps.
    if (S.Done)
        return ExitCode;
    S.Done = true;
    while (!S.ExitProcs.empty()) {
        // Each entry is moved out and popped before it is called, so an entry added by a running
        // procedure is still run in the same loop.
        auto Proc = std::move(S.ExitProcs.back());
        S.ExitProcs.pop_back();
        Proc();
    }
    while (!S.Finalizations.empty()) {
        auto Finalization = std::move(S.Finalizations.back());
        S.Finalizations.pop_back();
        Finalization();
    }
    WriteErrorLines();
    std::fflush(stdout);
    return ExitCode;
}

void Halt(int Code)
{
    ExitCode = Code;
    std::exit(RunExitSteps());
}

void RunError(int Code)
{
    auto& S = State();
    S.PendingError = Code;
    S.ErrorTrace.resize(32);
    int Depth = backtrace(S.ErrorTrace.data(), static_cast<int>(S.ErrorTrace.size()));
    // The first frame is this function itself.
    S.ErrorTrace.erase(S.ErrorTrace.begin());
    // backtrace fills at most 32 entries; dropping the first leaves Depth − 1 of them, so a Depth
    // of 5 keeps 4 addresses and a Depth of 0 or 1 keeps none.
    S.ErrorTrace.resize(Depth > 1 ? Depth - 1 : 0);
    Halt(Code);
}

void SetUnhandledExceptionHandler(TUnhandledExceptionHandler Handler)
{
    State().UnhandledHandler = std::move(Handler);
    std::set_terminate(OnTerminate);
}

void WriteUnhandledDiagnostic(std::exception_ptr E)
{
    try {
        if (E)
            std::rethrow_exception(E);
        std::fprintf(stderr, "An unhandled exception occurred.\n");
    } catch (const Exception& Ex) {
        std::fprintf(stderr, "An unhandled exception occurred:\n%s: %s\n", Ex.ClassName(), Ex.Message().c_str());
    } catch (const std::exception& Ex) {
        std::fprintf(stderr, "An unhandled exception occurred:\n%s\n", Ex.what());
    } catch (...) {
        std::fprintf(stderr, "An unhandled exception occurred.\n");
    }
}

void ResetExitState()
{
    State() = TExitState{};
    ExitCode = 0;
}
