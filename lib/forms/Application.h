// The application object: window creation, the event loop, message boxes
// and the default handling of exceptions.
#pragma once

#include "forms/Form.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

// The windows that exist, and the one that has the focus.
class TScreen {
public:
    void AddForm(TCustomForm* Form) { FForms.push_back(Form); }
    void RemoveForm(TCustomForm* Form);
    const std::vector<TCustomForm*>& Forms() const { return FForms; }
    bool HasForm(const TCustomForm* Form) const;
    // A window other than Except with that name, without regard to case.
    TCustomForm* FindForm(std::string_view Name, const TCustomForm* Except) const;
    TCustomForm* ActiveForm() const { return FActiveForm; }
    void SetActiveForm(TCustomForm* Form) { FActiveForm = Form; }

private:
    std::vector<TCustomForm*> FForms;
    TCustomForm* FActiveForm = nullptr;
};

extern TScreen* Screen;

// Message box flags and answers.
constexpr int MB_OK = 0x00;
constexpr int MB_OKCANCEL = 0x01;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* Owner);
    ~TApplication() override;

    void Initialize();
    // The reference names the window before its description is read; if
    // reading fails, the window is destroyed and the reference emptied.
    template <class T>
    void CreateForm(T*& Reference);
    // Shows the main window and runs the loop until Terminate.
    void Run();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

    // One pass: every pending event.
    void ProcessMessages();
    // Waits for the next event, unless the application is terminating.
    void Idle(bool Wait);

    int MessageBox(const std::string& Text, const std::string& Caption, int Flags = MB_OK);
    void HandleException(std::exception_ptr E);
    // Runs the work of a delivered event; an Exception that escapes it is
    // handled here, where the event was delivered.
    void DeliverMessage(const std::function<void()>& Work);

    TCustomForm* MainForm() const { return FMainForm; }
    // A window being destroyed is no longer the main window.
    void FormDestroyed(const TCustomForm* Form)
    {
        if (FMainForm == Form)
            FMainForm = nullptr;
    }
    bool ShowMainForm() const { return FShowMainForm; }
    // The title of the error report: the executable's name without extension.
    const std::string& Title() const { return FExeTitle; }
    void SetExeName(const std::string& Path);

private:
    void AddForm(TCustomForm* Form);
    void ShowException(const std::string& Message);

    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FShowMainForm = true;
    std::string FExeTitle;
};

extern TApplication* Application;

template <class T>
void TApplication::CreateForm(T*& Reference)
{
    T* Instance = new T(this);
    Reference = Instance;
    try {
        Instance->ReadDescriptions();
    } catch (...) {
        Reference = nullptr;
        delete Instance;
        throw;
    }
    AddForm(Instance);
}
