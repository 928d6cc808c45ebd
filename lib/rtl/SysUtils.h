// The exception classes of the run-time and component libraries.
#pragma once

#include <exception>
#include <string>

// Base of the library's exceptions: carries a message, which what() returns, and a class name that
// the unhandled-exception report prints beside it.
class Exception : public std::exception {
public:
    explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
    const std::string& Message() const { return FMessage; }
    void SetMessage(std::string Message) { FMessage = std::move(Message); }
    // Points into FMessage, so the pointer no longer holds after SetMessage or after destruction.
    const char* what() const noexcept override { return FMessage.c_str(); }
    // Each class made by DECLARE_EXCEPTION overrides this to return its own name;
    // WriteUnhandledDiagnostic prints that name.
    virtual const char* ClassName() const { return "Exception"; }

private:
    std::string FMessage;
};

// Declares a subclass that inherits Base's constructors and returns its own name as text;
// EReadError is therefore also caught as EFilerError, EStreamError and Exception.
#define DECLARE_EXCEPTION(Name, Base)                                  \
    class Name : public Base {                                         \
    public:                                                            \
        using Base::Base;                                              \
        const char* ClassName() const override { return #Name; }       \
    }

// The silent exception: handled like any other, but never reported.
DECLARE_EXCEPTION(EAbort, Exception);
DECLARE_EXCEPTION(EStreamError, Exception);
DECLARE_EXCEPTION(EFilerError, EStreamError);
DECLARE_EXCEPTION(EReadError, EFilerError);
DECLARE_EXCEPTION(EClassNotFound, EFilerError);
DECLARE_EXCEPTION(EComponentError, Exception);
DECLARE_EXCEPTION(EOutOfResources, Exception);
DECLARE_EXCEPTION(EInvalidOperation, Exception);

#undef DECLARE_EXCEPTION
