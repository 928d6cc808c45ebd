// Window classes that exist only in these tests.
#pragma once

#include "forms/Form.h"
#include "stdctrls/StdCtrls.h"

// Registered with a description that names a handler it does not publish.
class TBrokenForm : public TForm {
public:
    using TForm::TForm;
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    void FormShow(TObject*) {}
};

// Has a component field and a handler, but no description at all.
class TBareForm : public TForm {
public:
    using TForm::TForm;
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    TButton* Button1 = nullptr;
    void FormShow(TObject*) {}
};
