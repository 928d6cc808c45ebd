// A test-only window class for descriptions that the program does not have.
// Each probe class gets a name of its own, so that every test registers its
// own description (the resource list never replaces a record), while all of
// them share the fields and handlers below: the fields and handler names of
// both program windows, and a published property without a setter.
#pragma once

#include "classes/Resources.h"
#include "forms/Application.h"
#include "stdctrls/StdCtrls.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* Owner) : TForm(Owner), FClass(NextClass ? NextClass : &ClassInfo()) { ++Alive; }
    ~TProbeForm() override { --Alive; }

    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return *FClass; }

    // A new probe class, its description registered in Pieces; the probes
    // made from now on are of that class.
    static const TClassInfo& Register(const std::vector<std::string_view>& Pieces);
    static const TClassInfo& Register(std::string_view Stream) { return Register(std::vector{Stream}); }
    static inline const TClassInfo* NextClass = nullptr;
    static inline int Alive = 0;

    TButton* Button1 = nullptr;
    TLabel* Label1 = nullptr;
    TShape* Shape1 = nullptr;
    TSpinEdit* SpinEdit1 = nullptr;
    TTimer* Timer1 = nullptr;

    struct TCall {
        std::string Handler;
        TProbeForm* Self;
        TObject* Sender;
        bool Loading;       // the window was still being read
        bool HasButton1;    // its Button1 field was set
    };
    std::vector<TCall> Calls;

    void Button1Click(TObject* Sender) { Record("Button1Click", Sender); }
    void FormActivate(TObject* Sender) { Record("FormActivate", Sender); }
    void FormCloseQuery(TObject* Sender, bool&) { Record("FormCloseQuery", Sender); }
    void FormKeyPress(TObject* Sender, char&) { Record("FormKeyPress", Sender); }
    void FormMouseDown(TObject* Sender, TMouseButton, TShiftState, std::int32_t, std::int32_t)
    {
        Record("FormMouseDown", Sender);
    }
    void FormShow(TObject* Sender) { Record("FormShow", Sender); }
    void Label6Click(TObject* Sender) { Record("Label6Click", Sender); }
    void Timer1Timer(TObject* Sender) { Record("Timer1Timer", Sender); }

private:
    void Record(const char* Handler, TObject* Sender)
    {
        Calls.push_back({Handler, this, Sender, ComponentState().Contains(csLoading), Button1 != nullptr});
    }

    const TClassInfo* FClass;
};

inline const TClassInfo& TProbeForm::ClassInfo()
{
    using namespace Published;
    static const TClassInfo Info{"TProbeForm", &TForm::ClassInfo(), &CreateComponent<TProbeForm>,
        {
            TPropInfo{"Fixed", TPropKind::Integer, nullptr, nullptr, nullptr, nullptr},  // no setter
        },
        {
            Field("Button1", &TProbeForm::Button1),
            Field("Label1", &TProbeForm::Label1),
            Field("Shape1", &TProbeForm::Shape1),
            Field("SpinEdit1", &TProbeForm::SpinEdit1),
            Field("Timer1", &TProbeForm::Timer1),
        },
        {
            Method("Button1Click", &TProbeForm::Button1Click),
            Method("FormActivate", &TProbeForm::FormActivate),
            Method("FormCloseQuery", &TProbeForm::FormCloseQuery),
            Method("FormKeyPress", &TProbeForm::FormKeyPress),
            Method("FormMouseDown", &TProbeForm::FormMouseDown),
            Method("FormShow", &TProbeForm::FormShow),
            Method("Label6Click", &TProbeForm::Label6Click),
            Method("Timer1Timer", &TProbeForm::Timer1Timer),
        }};
    return Info;
}

inline const TClassInfo& TProbeForm::Register(const std::vector<std::string_view>& Pieces)
{
    // Class tables and their names live as long as the resource list does.
    static std::deque<std::string> Names;
    static std::deque<TClassInfo> Classes;
    Names.push_back("TProbe" + std::to_string(Names.size() + 1));
    TClassInfo& Class = Classes.emplace_back(ClassInfo());
    Class.Name = Names.back();
    Resources().Add(Class.Name, "FORMDATA", Pieces);
    NextClass = &Class;
    return Class;
}
