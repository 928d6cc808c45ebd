// The control window: the longest delay between two interruptions, "OK",
// and the timer that brings the imitation error screen up.
#pragma once

#include "forms/Form.h"
#include "stdctrls/StdCtrls.h"

class TForm1 : public TForm {
public:
    using TForm::TForm;
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    TButton* Button1 = nullptr;
    TLabel* Label1 = nullptr;
    TSpinEdit* SpinEdit1 = nullptr;
    TTimer* Timer1 = nullptr;

    void Button1Click(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void Timer1Timer(TObject* Sender);
};

extern TForm1* Form1;
