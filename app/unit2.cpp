/*
 * Imitation error window behaviour. Its class information exposes the seven child components and
 * five handlers that its description binds. Showing and activation both maximise it. A key press,
 * a mouse press or a click on Label6 dismisses it: the first window's timer is enabled again and
 * this window closes.
 */
#include "unit2.h"

#include "classes/Resources.h"
#include "unit1.h"

extern const unsigned char TForm2Description[];
extern const std::size_t TForm2DescriptionSize;

TForm2* Form2 = nullptr;

const TClassInfo& TForm2::ClassInfo()
{
    using namespace Published;
    // Same layout as the first window's class information: parent, factory, no own properties,
    // fields, then methods.
    static const TClassInfo Info{"TForm2", &TForm::ClassInfo(), &CreateComponent<TForm2>, {},
        {
            Field("Label1", &TForm2::Label1),
            Field("Label2", &TForm2::Label2),
            Field("Label3", &TForm2::Label3),
            Field("Label4", &TForm2::Label4),
            Field("Label5", &TForm2::Label5),
            Field("Label6", &TForm2::Label6),
            Field("Shape1", &TForm2::Shape1),
        },
        {
            Method("FormActivate", &TForm2::FormActivate),
            Method("FormKeyPress", &TForm2::FormKeyPress),
            Method("FormMouseDown", &TForm2::FormMouseDown),
            Method("FormShow", &TForm2::FormShow),
            Method("Label6Click", &TForm2::Label6Click),
        }};
    return Info;
}

namespace {

// Ends the interruption: the count towards the next one starts now, and the
// screen goes once the current pass of events is over.
void Dismiss()
{
    // Enabled before closing; the interval was already drawn by the timer handler that opened this
    // window.
    Form1->Timer1->SetEnabled(true);
    Form2->Close();
}

const struct TRegistration {
    TRegistration()
    {
        Resources().Add("TForm2", "FORMDATA", {AsBytes({TForm2Description, TForm2DescriptionSize})});
    }
} Registration;

}  // namespace

void TForm2::FormActivate(TObject*)
{
    // Done on activation as well as on showing, so the window is maximised again whenever it
    // regains activation.
    Form2->SetWindowState(wsMaximized);
}

void TForm2::FormKeyPress(TObject*, char&)
{
    Dismiss();
}

void TForm2::FormMouseDown(TObject*, TMouseButton, TShiftState, std::int32_t, std::int32_t)
{
    Dismiss();
}

void TForm2::FormShow(TObject*)
{
    Form2->SetWindowState(wsMaximized);
}

void TForm2::Label6Click(TObject*)
{
    Dismiss();
}
