// The imitation error screen: navy, borderless, above everything, maximised;
// a typed character or a click dismisses it.
#pragma once

#include "forms/Form.h"
#include "stdctrls/StdCtrls.h"

class TForm2 : public TForm {
public:
    using TForm::TForm;
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TShape* Shape1 = nullptr;

    void FormActivate(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
    void FormShow(TObject* Sender);
    void Label6Click(TObject* Sender);
};

extern TForm2* Form2;
