/*
 * Builds a window-system prompt from the flags and runs a nested event loop until the box answers
 * or the application terminates. The prompt box is destroyed on every way out of that loop,
 * including an exception. Also supplies the advice text that ends error reports.
 */
#include "forms/Dialogs.h"

#include "forms/Application.h"
#include "rtl/Latin1.h"

int MessageBoxPrompt(const std::string& Text, const std::string& Caption, int Flags)
{
    TWSPrompt P;
    P.Caption = Caption;
    P.Text = Text;
    // The icon nibble picks the error icon only when it equals MB_ICONERROR; any other value,
    // MB_ICONINFORMATION included, gives the information icon.
    P.Icon = (Flags & 0xF0) == MB_ICONERROR ? TWSPromptIcon::Error : TWSPromptIcon::Information;
    if ((Flags & 0x0F) == MB_OKCANCEL) {
        P.Buttons = {{"OK", IDOK}, {Latin1(u8"Annuler"), IDCANCEL}};
        P.EscapeResult = IDCANCEL;
    } else {
        P.Buttons = {{"OK", IDOK}};
        P.EscapeResult = IDOK;
    }
    P.CloseResult = IDCANCEL;
    // The box is tied to the active window only when that window is shown, not minimised, and the
    // widget set allows transients.
    if (TCustomForm* Active = Screen->ActiveForm();
        Active && Active->Showing() && Active->WindowState() != wsMinimized && !WidgetSet->NoTransient())
        P.TransientFor = Active->Handle();

    int Answer = 0;
    bool Answered = false;
    // Only the first result reported is kept; later callbacks for the same box are ignored.
    const TWSHandle Box = WidgetSet->CreatePrompt(P, [&](int Result) {
        if (!Answered) {
            Answer = Result;
            Answered = true;
        }
    });
    // The box goes when the loop ends, and also when an exception passes through it.
    struct TTakeDown {
        TWSHandle Box;
        ~TTakeDown() { WidgetSet->DestroyPrompt(Box); }
    } TakeDown{Box};
    // The pending events are processed before Answered is checked, so an answer that arrived in
    // that pass returns without waiting again.
    for (;;) {
        Application->ProcessMessages();
        if (Answered)
            return Answer;
        // The end of the run takes every modal loop with it.
        if (Application->Terminated())
            return IDCANCEL;
        WidgetSet->WaitMessage();
    }
}

std::string ErrorAdvice()
{
    return Latin1(u8"\n\nCliquez sur OK pour ignorer l'erreur et continuer, au risque de perdre des données, "
                  u8"ou sur Annuler pour arrêter le programme.");
}
