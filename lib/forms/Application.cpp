/*
 * Keeps the list of existing windows and the active one, and runs the application. The first
 * eligible window created becomes the main window. Run shows it and alternates event passes with
 * waits until Terminate is called. Every Exception that escapes an event's work goes to
 * HandleException, which shows an OK/Cancel report; any answer but OK halts the program. The
 * global Screen and Application pointers are shared with the windows and the message-box code. The
 * unhandled-exception handler reports through Application only while that object still exists.
 */
#include "forms/Application.h"

#include "forms/Dialogs.h"
#include "rtl/System.h"

#include <algorithm>

TScreen* Screen = nullptr;
TApplication* Application = nullptr;

void TScreen::RemoveForm(TCustomForm* Form)
{
    // std::erase removes every occurrence of the pointer, so a window added twice is still fully
    // gone.
    std::erase(FForms, Form);
    if (FActiveForm == Form)
        FActiveForm = nullptr;
}

bool TScreen::HasForm(const TCustomForm* Form) const
{
    return std::find(FForms.begin(), FForms.end(), Form) != FForms.end();
}

// Scans in creation order and returns the first match. Except lets a window check its own name
// without finding itself.
TCustomForm* TScreen::FindForm(std::string_view Name, const TCustomForm* Except) const
{
    for (TCustomForm* F : FForms)
        if (F != Except && SameText(F->Name(), Name))
            return F;
    return nullptr;
}

TApplication::TApplication(TComponent* Owner) : TComponent(Owner)
{
    // Writes the diagnostic first, reports anything but EAbort through the application if one
    // still exists, and always ends with the run-time error whatever the exception was.
    SetUnhandledExceptionHandler([](std::exception_ptr E) {
        WriteUnhandledDiagnostic(E);
        if (Application) {
            try {
                std::rethrow_exception(E);
            } catch (const EAbort&) {
                // silent: not reported, but still a run-time error
            } catch (...) {
                Application->HandleException(E);
            }
        }
        RunError(217);
    });
    // Deletes owned components from the last one back, rereading the count on each pass because
    // every deletion changes the list.
    AddExitProc([this] {
        while (ComponentCount() > 0)
            delete Components(ComponentCount() - 1);
    });
}

TApplication::~TApplication()
{
    // Clears the global only when it points at this object, so destroying some other application
    // object leaves it set.
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() { FTerminated = false; }

void TApplication::SetExeName(const std::string& Path)
{
    // When there is no slash, find_last_of gives npos and npos + 1 wraps to 0, so the whole path
    // is kept. For example, "/usr/bin/edit.bin" gives "edit". A leading dot (Dot == 0) is kept, so
    // ".rc" stays ".rc".
    std::string Name = Path.substr(Path.find_last_of('/') + 1);
    if (auto Dot = Name.find_last_of('.'); Dot != std::string::npos && Dot > 0)
        Name.erase(Dot);
    FExeTitle = Name;
}

void TApplication::AddForm(TCustomForm* Form)
{
    // Only a TForm that is neither an MDI child nor a splash window can become the main window.
    // Its handle is created now, but it is shown later by Run. A splash window is shown at once.
    const bool Eligible = dynamic_cast<TForm*>(Form) && Form->FormStyle() != fsMDIChild && Form->FormStyle() != fsSplash;
    if (!FMainForm && Eligible) {
        FMainForm = Form;
        Form->CreateHandle();
    } else if (Form->FormStyle() == fsSplash) {
        Form->Show();
    }
}

void TApplication::Run()
{
    if (FMainForm && FShowMainForm)
        FMainForm->Show();
    // A pass handles every pending event. An event handled by the wait may
    // terminate the application: the pass still goes on with what is pending
    // (a timer fallen due meanwhile, say), and the loop ends after it.
    for (;;) {
        // The try sits inside the loop, so a handled Exception does not end Run. Exceptions not
        // derived from Exception leave Run.
        try {
            ProcessMessages();
            if (FTerminated)
                break;
            Idle(true);
        } catch (const Exception&) {
            HandleException(std::current_exception());
        }
    }
}

void TApplication::ProcessMessages() { WidgetSet->ProcessMessages(); }

void TApplication::Idle(bool Wait)
{
    if (Wait && !FTerminated)
        WidgetSet->WaitMessage();
}

void TApplication::DeliverMessage(const std::function<void()>& Work)
{
    try {
        Work();
    } catch (const Exception&) {
        HandleException(std::current_exception());
    }
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, int Flags)
{
    return MessageBoxPrompt(Text, Caption, Flags);
}

void TApplication::HandleException(std::exception_ptr E)
{
    WidgetSet->ReleaseMouseCapture();
    // Iterates over a copy of the list because hiding runs OnHide handlers, which may add or
    // remove windows. Stay-on-top and splash windows are hidden so they cannot cover the report.
    for (TCustomForm* Form : std::vector(Screen->Forms()))
        if (Form->FormStyle() == fsStayOnTop || Form->FormStyle() == fsSplash)
            Form->Hide();
    try {
        std::rethrow_exception(E);
    } catch (const EAbort&) {
    } catch (const Exception& Ex) {
        ShowException(Ex.Message());
    } catch (const std::exception& Ex) {
        ShowException(Ex.what());
    } catch (...) {
        ShowException("Exception inconnue");
    }
}

void TApplication::ShowException(const std::string& Message)
{
    std::string Text = Message;
    // For example, "Disk full" becomes "Disk full." and then gets the advice appended. An empty
    // message gets only the advice.
    if (!Text.empty() && Text.back() != '.')
        Text += '.';
    Text += ErrorAdvice();
    if (MessageBox(Text, Title(), MB_OKCANCEL | MB_ICONERROR) != IDOK)
        Halt(0);
}
