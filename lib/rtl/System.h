// Process exit: exit code, exit procedures, unit finalisation and run-time errors.
#pragma once

#include <exception>
#include <functional>

// Becomes the process's exit status; 0 at start.
extern int ExitCode;

// Exit procedures run first at the exit, the last added first.
void AddExitProc(std::function<void()> Proc);
// Unit finalisations run after them, in the reverse order of adding.
void AddFinalization(std::function<void()> Finalization);

// The exit steps: exit procedures, finalisations, then the report of a
// pending run-time error. Returns the exit code. Runs once; later calls only
// return the code.
int RunExitSteps();

// Ends the process at once with Code, running the exit steps.
[[noreturn]] void Halt(int Code);
// Ends the process with run-time error Code: its error lines (number, code
// address, back-trace) go to standard output after the exit steps.
[[noreturn]] void RunError(int Code);

// What becomes of an exception that nothing catches. The handler must not
// return normally; the default one writes diagnostic lines and ends with run-time error 217.
using TUnhandledExceptionHandler = std::function<void(std::exception_ptr)>;
void SetUnhandledExceptionHandler(TUnhandledExceptionHandler Handler);
// Writes the diagnostic lines of an unhandled exception to standard error.
void WriteUnhandledDiagnostic(std::exception_ptr E);

// For tests that run the program's start and exit several times in one process.
void ResetExitState();
