/*
 * Control window behaviour. The OK button minimises the window, then draws a random delay and arms
 * the timer. Each tick draws the next delay, disarms the timer and shows the second window
 * modally; that window re-arms the timer when dismissed. The class information lists the published
 * fields and handlers, so a description can store the children into them and bind events to them
 * by name. The window's description bytes are added to the resources during static initialisation.
 */
#include "unit1.h"

#include "classes/Resources.h"
#include "forms/Application.h"
#include "rtl/Latin1.h"
#include "rtl/Random.h"
#include "unit2.h"

#include <span>

extern const unsigned char TForm1Description[];
extern const std::size_t TForm1DescriptionSize;

TForm1* Form1 = nullptr;

const TClassInfo& TForm1::ClassInfo()
{
    using namespace Published;
    // The parent is TForm's class information and the empty list means no properties of its own;
    // the reader fills the fields by component name and binds the methods by handler name.
    static const TClassInfo Info{"TForm1", &TForm::ClassInfo(), &CreateComponent<TForm1>, {},
        {
            Field("Button1", &TForm1::Button1),
            Field("Label1", &TForm1::Label1),
            Field("SpinEdit1", &TForm1::SpinEdit1),
            Field("Timer1", &TForm1::Timer1),
        },
        {
            Method("Button1Click", &TForm1::Button1Click),
            Method("FormActivate", &TForm1::FormActivate),
            Method("FormCloseQuery", &TForm1::FormCloseQuery),
            Method("Timer1Timer", &TForm1::Timer1Timer),
        }};
    return Info;
}

namespace {

constexpr std::uint32_t ShortestDelay = 2000;  // ms

// The next interval: a draw below the setting, in milliseconds, never under two seconds.
void DrawDelay(TForm1& Form)
{
    // The setting times 1000 gives a bound in milliseconds: a setting of 200 becomes 200000, and
    // the drawn interval is raised to 2000 whenever it falls below that.
    const std::int32_t Bound = Form.SpinEdit1->Value() * 1000;
    Form.Timer1->SetInterval(static_cast<std::uint32_t>(Random(Bound)));
    if (Form.Timer1->Interval() < ShortestDelay)
        Form.Timer1->SetInterval(ShortestDelay);
}

const struct TRegistration {
    TRegistration()
    {
        // Filed under the class name with the FORMDATA kind, where window creation can look the
        // description up.
        Resources().Add("TForm1", "FORMDATA", {AsBytes({TForm1Description, TForm1DescriptionSize})});
    }
} Registration;

}  // namespace

void TForm1::Button1Click(TObject*)
{
    Form1->SetWindowState(wsMinimized);
    Application->MessageBox(Latin1(u8"Reprenez votre activité, j'interviendrais lorsque ce sera nécessaire"),
                            Latin1(u8"Le ravoulin 1"), 0);
    // The interval is drawn before the timer is enabled, so the first tick uses the fresh delay.
    DrawDelay(*this);
    Timer1->SetEnabled(true);
}

void TForm1::FormActivate(TObject*)
{
    Form1->SetWindowState(wsNormal);
}

void TForm1::FormCloseQuery(TObject*, bool&)
{
    Application->MessageBox(Latin1(u8"Nous espérons que ces instants de nostalgie vous auront aidé à migrer vers Linux"),
                            Latin1(u8"Au revoir"), 0);
}

void TForm1::Timer1Timer(TObject*)
{
    DrawDelay(*this);
    // The timer stays off while the second window is up; its dismissal enables the timer again,
    // with the interval already drawn on the line above.
    Timer1->SetEnabled(false);
    Form2->ShowModal();
}
