// Dismissing the imitation error screen: which key strokes type a character,
// where a press or a click lands, and what the dismissal does to the timer.
#include "ProgramFixture.h"

#include "forms/KeyRule.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Lets googletest print a point as "(X, Y)" and a size as "W x H" in failure messages and in
// PrintToString, which MouseCases uses to build case names such as "left at (0, 0)".
void PrintTo(const TPoint& P, std::ostream* Os) { *Os << "(" << P.X << ", " << P.Y << ")"; }
void PrintTo(const TSize& S, std::ostream* Os) { *Os << S.Width << " x " << S.Height; }

namespace {

// ---------------------------------------------------------------------------
// The key rule

struct TKeyRow {
    std::string Name;
    // The stroke handed both to KeyPressChar and to WS->Key: text bytes, key code, shift state and
    // a flag that is true only in the AltGr and alternate-group rows.
    TWSKeyStroke Stroke;
    std::optional<char> Typed;  // the key-press character, or none
};

// The table is built once, on first call, in a function-local static and returned by const
// reference. The row addresses therefore stay fixed for the whole run, which
// EveryKeyRowThroughTheScreen relies on because its steps capture rows by reference and run much
// later.
const std::vector<TKeyRow>& KeyRows()
{
    // An immediately invoked lambda, so that the F-key rows can be appended by a loop before the
    // vector becomes const.
    static const std::vector<TKeyRow> Rows = [] {
        // An empty shift state, for rows with no modifier held.
        const TShiftState None;
        // Each row pairs a stroke with the character KeyPressChar must give, or none. Printable
        // single bytes type themselves. Two-byte text and empty text type nothing. Ctrl with a
        // letter types its control byte, while Ctrl with a digit or Delete types nothing. Alt
        // types only on an alternate-group key, and only without Shift. Modifiers, lock keys and
        // navigation keys type nothing.
        std::vector<TKeyRow> R = {
            {"a", {"a", 0x61, None, false}, 'a'},
            {"Shift+a", {"A", 0x41, {ssShift}, false}, 'A'},
            {"Caps Lock, a", {"A", 0x41, None, false}, 'A'},
            {"Caps Lock, Shift+a", {"a", 0x61, {ssShift}, false}, 'a'},
            {"digit 7", {"7", 0x37, None, false}, '7'},
            {"comma", {",", 0x2c, None, false}, ','},
            {"Shift+1, exclamation mark", {"!", 0x21, {ssShift}, false}, '!'},
            {"AltGr+3, number sign", {"#", 0x23, {ssAltGr}, true}, '#'},
            {"AltGr+0, at sign", {"@", 0x40, {ssAltGr}, true}, '@'},
            {"e acute as one byte", {"\xE9", 0xe9, None, false}, '\xE9'},
            {"e acute as two bytes", {"\xC3\xA9", 0xe9, None, false}, std::nullopt},
            {"e acute with no text", {"", 0xe9, None, false}, std::nullopt},
            {"space", {" ", 0x20, None, false}, ' '},
            {"Return", {"\r", 0xff0d, None, false}, '\r'},
            {"KP_Enter", {"\r", 0xff8d, None, false}, '\r'},
            {"Tab", {"\t", 0xff09, None, false}, '\t'},
            {"BackSpace", {"\b", 0xff08, None, false}, '\b'},
            {"Escape", {"\x1b", 0xff1b, None, false}, '\x1b'},
            {"Delete", {"\x7f", 0xffff, None, false}, '\x7f'},
            {"keypad 5, Num Lock on", {"5", 0xffb5, None, false}, '5'},
            {"keypad plus", {"+", 0xffab, None, false}, '+'},
            {"KP_Space", {" ", 0xff80, None, false}, std::nullopt},
            {"Ctrl+a", {"\x01", 0x61, {ssCtrl}, false}, '\x01'},
            {"Ctrl+z", {"\x1a", 0x7a, {ssCtrl}, false}, '\x1a'},
            {"Ctrl+Shift+a", {"\x01", 0x41, {ssCtrl, ssShift}, false}, '\x01'},
            {"Ctrl+@ with no text", {"", 0x40, {ssCtrl, ssShift}, false}, '@'},
            {"Ctrl+@ as a NUL byte", {std::string(1, '\0'), 0x40, {ssCtrl, ssShift}, false}, '@'},
            {"Ctrl+Delete", {"\x7f", 0xffff, {ssCtrl}, false}, std::nullopt},
            {"Ctrl+1", {"1", 0x31, {ssCtrl}, false}, std::nullopt},
            {"Ctrl+Alt+Delete", {"\x7f", 0xffff, {ssCtrl, ssAlt}, false}, std::nullopt},
            {"Alt+a", {"a", 0x61, {ssAlt}, false}, std::nullopt},
            {"Alt on an alternate-group symbol", {"#", 0x23, {ssAlt}, true}, '#'},
            {"Shift+Alt on an alternate-group symbol", {"#", 0x23, {ssShift, ssAlt}, true}, std::nullopt},
            {"Shift alone", {"", 0xffe1, {ssShift}, false}, std::nullopt},
            {"Ctrl alone", {"", 0xffe3, {ssCtrl}, false}, std::nullopt},
            {"Alt alone", {"", 0xffe9, {ssAlt}, false}, std::nullopt},
            {"Caps Lock alone", {"", 0xffe5, None, false}, std::nullopt},
            {"Num Lock alone", {"", 0xff7f, None, false}, std::nullopt},
            {"Left", {"", 0xff51, None, false}, std::nullopt},
            {"Up", {"", 0xff52, None, false}, std::nullopt},
            {"Right", {"", 0xff53, None, false}, std::nullopt},
            {"Down", {"", 0xff54, None, false}, std::nullopt},
            {"Home", {"", 0xff50, None, false}, std::nullopt},
            {"End", {"", 0xff57, None, false}, std::nullopt},
            {"Page Up", {"", 0xff55, None, false}, std::nullopt},
            {"Page Down", {"", 0xff56, None, false}, std::nullopt},
            {"Insert", {"", 0xff63, None, false}, std::nullopt},
            {"Print", {"", 0xff61, None, false}, std::nullopt},
            {"Pause", {"", 0xff13, None, false}, std::nullopt},
            {"keypad 5, Num Lock off", {"", 0xff9d, None, false}, std::nullopt},
            {"keypad 7, Num Lock off", {"", 0xff95, None, false}, std::nullopt},
        };
        // Appends F1 to F12 with key codes 0xffbd + F, so F1 gets 0xffbe and F12 gets 0xffc9. None
        // of them has text, and none types a character.
        for (std::uint32_t F = 1; F <= 12; ++F)
            R.push_back({"F" + std::to_string(F), {"", 0xffbd + F, None, false}, std::nullopt});
        return R;
    }();
    return Rows;
}

// Checks the key rule on its own, with no window involved. SCOPED_TRACE puts the row name into any
// failure.
TEST(KeyRule, WhichStrokesTypeACharacter)
{
    for (const TKeyRow& Row : KeyRows()) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(KeyPressChar(Row.Stroke), Row.Typed);
    }
}

// ---------------------------------------------------------------------------
// Input on the showing screen

std::string NameOf(TObject* Sender)
{
    // Senders that are not components yield "?", so the event log still gets an entry rather than
    // failing the cast.
    auto* C = dynamic_cast<TComponent*>(Sender);
    return C ? C->Name() : "?";
}

// The screen counts as dismissed when its modal result is mrCancel. Every check below reads
// dismissal this way.
bool Dismissed() { return Form2->ModalResult() == mrCancel; }

// Spreads a long list of input steps over as many showings of the screen as the dismissing steps
// call for.
class DismissalTest : public ProgramFixture {
protected:
    // After Start(): "OK" arms the timer, and Steps run one after another
    // while the screen is up. A step that dismisses it leaves the rest to the
    // next showing; after the last step a key dismisses it and the control
    // window is closed.
    void RunAcrossShowings(std::vector<std::function<void()>> Steps)
    {
        // Stored in the fixture so that Feed can pick up at FNext on each new showing.
        FSteps = std::move(Steps);
        ClickOkAt(1000);
        // The screen's own OnShow handler is kept and still runs first. The wrapper only adds the
        // scheduling of Feed.
        TNotifyEvent Show = Form2->OnShow;
        Form2->OnShow = [this, Show](TObject* Sender) {
            Show(Sender);
            // Feed runs 10 clock units after the showing, not inside OnShow, so the input arrives
            // at a screen that has finished showing.
            WS->After(10, [this] { Feed(); });
        };
        // RunToExit only ends once the final Feed has closed the control window. An exit status of
        // 0 means the run ended normally.
        EXPECT_EQ(RunToExit(), 0);
        // Proves that every step ran. If a showing never came after a dismissal, FNext would stop
        // short of the size.
        EXPECT_EQ(FNext, FSteps.size());
    }

private:
    // Runs steps in order until one of them dismisses the screen, and leaves FNext at the next
    // step for the next showing. With steps A, B, C, where only B dismisses: the first showing
    // runs A and B, and the second runs C and then the final 'x'.
    void Feed()
    {
        while (FNext < FSteps.size()) {
            FSteps[FNext++]();
            if (Dismissed())
                return;
        }
        // All steps are used up, so an 'x' dismisses this last showing; by the key rule, 'x' types
        // a character. The control window is then closed 10 units later.
        WS->Type(Form2Handle(), 'x');
        CloseAt(WS->Now() + 10);
    }

    // The steps still to run, shared across showings. FNext is the index of the next one.
    std::vector<std::function<void()>> FSteps;
    std::size_t FNext = 0;
};

TEST_F(DismissalTest, EveryKeyRowThroughTheScreen)
{
    // Start has to come first, so that Form2 and its handlers exist before they are wrapped.
    Start();
    // The character before and after the handler.
    std::vector<std::pair<char, char>> Seen;
    // Wraps the screen's key-press handler to record the character before and after it runs. This
    // shows both that the handler ran and that it left Key as it was.
    TKeyPressEvent KeyPress = Form2->OnKeyPress;
    Form2->OnKeyPress = [&Seen, KeyPress](TObject* Sender, char& Key) {
        const char Before = Key;
        KeyPress(Sender, Key);
        Seen.emplace_back(Before, Key);
    };
    std::vector<std::function<void()>> Steps;
    // Capturing &Row is valid because KeyRows returns a static vector that lives for the whole
    // run.
    for (const TKeyRow& Row : KeyRows())
        Steps.push_back([this, &Seen, &Row] {
            SCOPED_TRACE(Row.Name);
            // Cleared for each stroke, so that only this stroke's key-press events are counted.
            Seen.clear();
            WS->Key(Form2Handle(), Row.Stroke);
            // A typing row must dismiss the screen and re-enable the control window's timer. A row
            // that types nothing leaves the screen up and the timer off, so the next row runs on
            // the same showing.
            EXPECT_EQ(Dismissed(), Row.Typed.has_value());
            EXPECT_EQ(Form1->Timer1->Enabled(), Row.Typed.has_value());
            if (Row.Typed) {
                // ASSERT, so that Seen[0] is only read when exactly one key-press event arrived.
                ASSERT_EQ(Seen.size(), 1u);
                EXPECT_EQ(Seen[0].first, *Row.Typed);
                EXPECT_EQ(Seen[0].second, *Row.Typed) << "Key unchanged";
            } else {
                // A stroke that types nothing must not reach the key-press handler at all.
                EXPECT_TRUE(Seen.empty());
            }
        });
    RunAcrossShowings(std::move(Steps));
}

// ---------------------------------------------------------------------------
// Mouse: hit test and click

struct TMouseCase {
    std::string Name;
    TMouseButton Button;
    TPoint Press, Release;
    // The target is checked against ControlAtPos and against the logged "down" and "up" entries.
    std::string PressTarget, ReleaseTarget;  // "Form2": the window itself
    // PressDismisses is the expected state right after the press. ReleaseDismisses means the
    // release produces a click that dismisses the screen, so a "click" entry is also expected.
    bool PressDismisses, ReleaseDismisses;
    TShiftState Shift;
};

// Any button other than left or middle is named "right".
std::string ButtonName(TMouseButton B) { return B == mbLeft ? "left" : B == mbMiddle ? "middle" : "right"; }

// Points sit one pixel either side of component edges, with W and H standing for the client width
// and height. Label6, stored at 592,224 with size 129 x 15, covers x 592 to 720 and y 224 to 238.
// So (720, 230) is Label6 and (721, 230) is Shape1. Where labels overlap, the later one wins: at
// (432, 341) Label2 beats Label1.
std::vector<TMouseCase> MouseCases(int W, int H)
{
    struct TAt {
        TPoint P;
        const char* Target;
    };
    const TAt Points[] = {
        {{0, 0}, "Shape1"},
        {{431, H - 1}, "Shape1"},
        {{W - 1, 311}, "Shape1"},
        {{431, 400}, "Shape1"},
        {{500, 311}, "Shape1"},
        {{432, 400}, "Label2"},
        {{500, 312}, "Label1"},
        {{720, 230}, "Label6"},
        {{721, 230}, "Shape1"},
        {{591, 230}, "Shape1"},
        {{590, 230}, "Shape1"},
        {{600, 239}, "Shape1"},
        {{592, 224}, "Label6"},
        {{720, 238}, "Label6"},
        {{592, 223}, "Shape1"},
        {{1200, 700}, "Label5"},
        {{W - 1, H - 1}, "Label5"},
        {{432, 340}, "Label1"},
        {{432, 341}, "Label2"},
        {{W - 1, 447}, "Label2"},
        {{W - 1, 448}, "Label3"},
        {{800, 543}, "Label3"},
        {{800, 544}, "Label4"},
        {{800, 575}, "Label4"},
        {{800, 576}, "Label5"},
        {{W - 1, 320}, "Label1"},
        // Outside the client area, even where Shape1's box reaches (y -1).
        {{-1, 400}, "Form2"},
        {{W, 400}, "Form2"},
        {{500, -1}, "Form2"},
        {{500, H}, "Form2"},
    };
    // Each point is tried with every button, pressed and released in the same place.
    std::vector<TMouseCase> Cases;
    for (const TAt& At : Points)
        for (TMouseButton B : {mbLeft, mbMiddle, mbRight}) {
            // Labels dismiss only through a left-button click, at the release. Shape1 and the
            // window itself dismiss at the press, with any button. A middle or right press on a
            // label does nothing.
            const bool Label = std::string(At.Target).starts_with("Label");
            Cases.push_back({ButtonName(B) + " at " + ::testing::PrintToString(At.P), B, At.P, At.P, At.Target,
                             At.Target, !Label, Label && B == mbLeft, {}});
        }
    // Cases where press and release fall in different places. A click only comes when both land on
    // the same label ("away and back": the release at (1200, 335) is still over Label1). The "up"
    // goes to whatever lies under the release point.
    Cases.push_back({"row 1 to row 5, inside Label1's box", mbLeft, {600, 330}, {600, 700}, "Label1", "Label5", false, false, {}});
    Cases.push_back({"away and back to the same label", mbLeft, {600, 330}, {1200, 335}, "Label1", "Label1", false, true, {}});
    Cases.push_back({"label to background", mbLeft, {600, 330}, {300, 330}, "Label1", "Shape1", false, false, {}});
    Cases.push_back({"label to outside the window", mbLeft, {600, 330}, {600, H + 5}, "Label1", "Form2", false, false, {}});
    Cases.push_back({"title to a line", mbLeft, {600, 230}, {600, 330}, "Label6", "Label1", false, false, {}});
    // A press on the background dismisses at once, and the release on a label then gives no click.
    Cases.push_back({"background to a label", mbLeft, {300, 330}, {600, 330}, "Shape1", "Label1", true, false, {}});
    // Modifier keys do not block a click, and Alt does not block a dismissing press.
    Cases.push_back({"click with Shift and Ctrl", mbLeft, {700, 600}, {700, 600}, "Label5", "Label5", false, true, {ssShift, ssCtrl}});
    Cases.push_back({"right press with Alt", mbRight, {100, 100}, {100, 100}, "Shape1", "Shape1", true, false, {ssAlt}});
    return Cases;
}

// Runs the same mouse cases for each client size in the instantiation below.
class DismissalByMouse : public DismissalTest, public ::testing::WithParamInterface<TSize> {};

TEST_P(DismissalByMouse, PressAndClickByPositionAndButton)
{
    const TSize Size = GetParam();
    Start();
    // Set before the first showing. The step checks that the maximised screen's client area
    // matches this size.
    WS->SetScreenSize(Size);

    // What reaches which component, as "down X", "up X", "click X".
    std::vector<std::string> Events;
    // Every control that can take the mouse, plus the window itself. Each gets logging wrappers
    // that still call the original handler, but only when one is bound.
    std::vector<TControl*> All = {Form2, Form2->Shape1, Form2->Label1, Form2->Label2,
                                  Form2->Label3, Form2->Label4, Form2->Label5, Form2->Label6};
    for (TControl* C : All) {
        TMouseEvent Down = C->OnMouseDown, Up = C->OnMouseUp;
        C->OnMouseDown = [&Events, Down](TObject* S, TMouseButton B, TShiftState Sh, std::int32_t X, std::int32_t Y) {
            Events.push_back("down " + NameOf(S));
            if (Down)
                Down(S, B, Sh, X, Y);
        };
        C->OnMouseUp = [&Events, Up](TObject* S, TMouseButton B, TShiftState Sh, std::int32_t X, std::int32_t Y) {
            Events.push_back("up " + NameOf(S));
            if (Up)
                Up(S, B, Sh, X, Y);
        };
        // Only the labels get a click wrapper. It calls the original without a check, which relies
        // on all six labels having an OnClick bound.
        if (C != Form2 && C != Form2->Shape1) {
            TNotifyEvent Click = C->OnClick;
            C->OnClick = [&Events, Click](TObject* S) {
                Events.push_back("click " + NameOf(S));
                Click(S);
            };
        }
    }

    // Points outside this rectangle, such as x = W or y = -1, skip the hit test and only check the
    // events delivered to the window.
    const TRect Client = TRect::FromBounds(0, 0, Size.Width, Size.Height);
    std::vector<std::function<void()>> Steps;
    for (const TMouseCase& C : MouseCases(Size.Width, Size.Height))
        Steps.push_back([this, &Events, C, Client] {
            SCOPED_TRACE(C.Name);
            // Fails the case at once if the screen did not take the full set size on this showing.
            ASSERT_EQ((TSize{Form2->ClientWidth(), Form2->ClientHeight()}), (TSize{Client.Right, Client.Bottom}));
            for (TPoint P : {C.Press, C.Release})
                if (Client.Contains(P)) {
                    TControl* At = Form2->ControlAtPos(P);
                    // "none" stands in when ControlAtPos finds nothing. When press and release are
                    // the same point, both checks expect the press target.
                    EXPECT_EQ(At ? At->Name() : "none", P == C.Press ? C.PressTarget : C.ReleaseTarget)
                        << "ControlAtPos" << ::testing::PrintToString(P);
                }
            // Cleared before the press, so the comparison below sees only this case's events.
            Events.clear();
            WS->Mouse(Form2Handle(), {true, C.Button, C.Press, C.Shift});
            EXPECT_EQ(Dismissed(), C.PressDismisses) << "at the press";
            WS->Mouse(Form2Handle(), {false, C.Button, C.Release, C.Shift});
            EXPECT_EQ(Dismissed(), C.PressDismisses || C.ReleaseDismisses) << "at the release";
            // The timer is re-enabled exactly when the screen was dismissed, whichever event did
            // it.
            EXPECT_EQ(Form1->Timer1->Enabled(), Dismissed());
            // The expected sequence is exactly one "down", one "up" and, only for a dismissing
            // click, one "click". Any extra or reordered event fails the case.
            std::vector<std::string> Expected = {"down " + C.PressTarget, "up " + C.ReleaseTarget};
            if (C.ReleaseDismisses)
                Expected.push_back("click " + C.ReleaseTarget);
            EXPECT_EQ(Events, Expected);
        });
    RunAcrossShowings(std::move(Steps));
}

// The stored size of the screen and one larger size, with test names such as "1233x774".
INSTANTIATE_TEST_SUITE_P(ClientSizes, DismissalByMouse, ::testing::Values(TSize{1233, 774}, TSize{1920, 1080}),
                         [](const auto& Info) {
                             return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height);
                         });

// ---------------------------------------------------------------------------
// The count towards the next interruption

struct TInput {
    std::uint64_t At;  // after the screen came up
    // Performs the input on the widget set, aimed at the screen's window handle.
    std::function<void(TMemoryWidgetSet&, TWSHandle)> Give;
};

TInput KeyAt(std::uint64_t At, char Ch) { return {At, [Ch](TMemoryWidgetSet& WS, TWSHandle H) { WS.Type(H, Ch); }}; }
TInput StrokeAt(std::uint64_t At, TWSKeyStroke Stroke)
{
    return {At, [Stroke](TMemoryWidgetSet& WS, TWSHandle H) { WS.Key(H, Stroke); }};
}
TInput MouseAt(std::uint64_t At, bool Press, TPoint P, TShiftState Shift = {})
{
    // Mouse input from these scenarios always uses the left button.
    return {At, [=](TMemoryWidgetSet& WS, TWSHandle H) { WS.Mouse(H, {Press, mbLeft, P, Shift}); }};
}

struct TScenario {
    // Becomes the test name through the instantiation below and PrintTo.
    std::string Name;
    std::vector<TInput> Inputs;
    std::uint64_t DismissedAt;  // after the screen came up
    int Dismissals;             // handler runs, the repeats included
};

void PrintTo(const TScenario& S, std::ostream* Os) { *Os << S.Name; }

// Background (100, 100) lies on Shape1 only. LineArea (1200, 700) lies on Label5, so a press there
// does nothing and only the click dismisses.
const TPoint Background{100, 100}, LineArea{1200, 700};

// The count must start at the first dismissing event, and later events must not restart it. In
// ClickOnALineCountsFromTheRelease, the press at 5000 does nothing and the release at 5700
// dismisses, giving one handler run. In ShiftAloneThenAKey, Shift at 3000 types nothing and Return
// at 4321 dismisses. Two dismissing events at the same instant run the handler twice.
const std::vector<TScenario>& Scenarios()
{
    static const std::vector<TScenario> List = {
        {"TwoKeyStrokesWaiting", {KeyAt(5000, 'a'), KeyAt(5000, 'b')}, 5000, 2},
        {"KeyStrokeThenPress", {KeyAt(5000, 'a'), MouseAt(5000, true, Background)}, 5000, 2},
        {"PressThenKeyStroke", {MouseAt(5000, true, Background), KeyAt(5000, 'a')}, 5000, 2},
        {"DoubleClickOnTheBackground",
         {MouseAt(5000, true, Background), MouseAt(5000, false, Background), MouseAt(5000, true, Background, {ssDouble}),
          MouseAt(5000, false, Background)},
         5000, 2},
        {"DoubleClickOnALine",
         {MouseAt(5000, true, LineArea), MouseAt(5000, false, LineArea), MouseAt(5000, true, LineArea, {ssDouble}),
          MouseAt(5000, false, LineArea)},
         5000, 2},
        {"ClickOnALineCountsFromTheRelease", {MouseAt(5000, true, LineArea), MouseAt(5700, false, LineArea)}, 5700, 1},
        {"PressCountsFromThePress", {MouseAt(5000, true, Background), MouseAt(5400, false, Background)}, 5000, 1},
        {"ShiftAloneThenAKey", {StrokeAt(3000, {"", 0xffe1, {ssShift}, false}), KeyAt(4321, '\r')}, 4321, 1},
    };
    return List;
}

class DismissalCount : public ProgramFixture, public ::testing::WithParamInterface<TScenario> {};

TEST_P(DismissalCount, NextTickComesTheStoredIntervalAfterTheFirstDismissingEvent)
{
    const TScenario& S = GetParam();
    Start();
    // Counts runs of every dismissal handler these scenarios can reach: key press, press on the
    // window or Shape1, and a click on Label5. The mouse-down originals are called without a
    // check, since both are bound.
    int Dismissals = 0;
    TKeyPressEvent KeyPress = Form2->OnKeyPress;
    Form2->OnKeyPress = [&, KeyPress](TObject* Sender, char& Key) {
        ++Dismissals;
        KeyPress(Sender, Key);
    };
    for (TControl* C : std::initializer_list<TControl*>{Form2, Form2->Shape1}) {
        TMouseEvent Down = C->OnMouseDown;
        C->OnMouseDown = [&, Down](TObject* Sender, TMouseButton B, TShiftState Sh, std::int32_t X, std::int32_t Y) {
            ++Dismissals;
            Down(Sender, B, Sh, X, Y);
        };
    }
    TNotifyEvent Click = Form2->Label5->OnClick;
    Form2->Label5->OnClick = [&, Click](TObject* Sender) {
        ++Dismissals;
        Click(Sender);
    };

    std::vector<std::uint64_t> Shown;
    std::uint32_t Stored = 0;
    std::vector<std::string> Log;
    // Stays -1 if the check six seconds in never ran, so the final comparison catches that too.
    int DismissalsInFirst = -1;
    TNotifyEvent Show = Form2->OnShow;
    Form2->OnShow = [&, Show](TObject* Sender) {
        Show(Sender);
        Shown.push_back(WS->Now());
        if (Shown.size() == 1) {
            // The interval that the count after this dismissal must use.
            Stored = Form1->Timer1->Interval();
            // Only log entries from this showing onwards are kept for the timer checks.
            const std::size_t Mark = WS->Log.size();
            for (const TInput& In : S.Inputs)
                WS->At(Shown[0] + In.At, [this, In] { In.Give(*WS, Form2Handle()); });
            // Once the screen has gone: one count was started, of the stored interval.
            WS->At(Shown[0] + 6000, [&, Mark] {
                // A snapshot taken at the six-second mark, after every scenario's last input at
                // 5700. It also keeps the second showing's entries out.
                Log.assign(WS->Log.begin() + static_cast<std::ptrdiff_t>(Mark), WS->Log.end());
                DismissalsInFirst = Dismissals;
                EXPECT_FALSE(Form2->Showing());
                EXPECT_EQ(Form2->ModalResult(), mrCancel);
                // The one pending expiry is the showing time plus the dismissal offset plus the
                // stored interval. For ClickOnALineCountsFromTheRelease, that is the showing time
                // + 5700 + Stored.
                EXPECT_EQ(WS->NextExpiry(), Shown[0] + S.DismissedAt + Stored);
            });
        } else {
            // Later showings are only there to end the run: dismiss with 'x', then close the
            // control window.
            WS->After(10, [this] {
                WS->Type(Form2Handle(), 'x');
                CloseAt(WS->Now() + 10);
            });
        }
    };
    ClickOkAt(1000);
    EXPECT_EQ(RunToExit(), 0);

    ASSERT_EQ(Shown.size(), 2u);
    // The second showing arrives exactly at the expiry that was checked earlier.
    EXPECT_EQ(Shown[1], Shown[0] + S.DismissedAt + Stored);
    EXPECT_EQ(DismissalsInFirst, S.Dismissals) << "handler runs, repeats included";
    // Timer entries are taken only from before the screen window is destroyed, so that anything
    // logged after it is left out.
    const auto Destroyed = std::find(Log.begin(), Log.end(), "DestroyForm Le ravoulin 1");
    ASSERT_NE(Destroyed, Log.end());
    std::vector<std::string> Counts;
    std::copy_if(Log.begin(), Destroyed, std::back_inserter(Counts),
                 [](const std::string& L) { return L.starts_with("CreateTimer") || L == "DestroyTimer"; });
    // Exactly one CreateTimer, with the stored interval, and no DestroyTimer. Repeated dismissals
    // did not start a second count.
    EXPECT_EQ(Counts, std::vector<std::string>{"CreateTimer " + std::to_string(Stored)});
}

INSTANTIATE_TEST_SUITE_P(Scenarios, DismissalCount, ::testing::ValuesIn(Scenarios()),
                         [](const auto& Info) { return Info.param.Name; });

// ---------------------------------------------------------------------------
// A dismissal that gets no count

struct TFailingCase {
    std::string Name;
    // All of them are given in one call sequence at the same instant.
    std::vector<TInput> Inputs;  // given together
};

void PrintTo(const TFailingCase& C, std::ostream* Os) { *Os << C.Name; }

class FailingDismissal : public ProgramFixture, public ::testing::WithParamInterface<TFailingCase> {};

TEST_P(FailingDismissal, HidesTheScreenThroughTheDefaultHandlingAndStopsTheTicks)
{
    Start();
    const std::string Caption = "Le ravoulin 1";
    std::vector<TWSPrompt> ErrorBoxes;
    // Only prompts with the error icon are recorded. Each is answered with IDOK on the next turn
    // of the loop.
    WS->OnPromptOpened = [&](TWSHandle Box) {
        const TWSPrompt& P = WS->Prompt(Box)->Prompt;
        if (P.Icon != TWSPromptIcon::Error)
            return;
        ErrorBoxes.push_back(P);
        WS->After(0, [this] { WS->Answer(IDOK); });
    };

    std::vector<std::uint64_t> Shown;
    std::uint32_t Stored = 0;
    // The input comes 100 units after the showing. The OK click comes 700000 units after that.
    const std::uint64_t FailAt = 100, OkAt = 700000;
    TNotifyEvent Show = Form2->OnShow;
    // The first showing runs the failing input. Later showings are only dismissed, and then the
    // run closes.
    Form2->OnShow = [&, Show](TObject* Sender) {
        Show(Sender);
        Shown.push_back(WS->Now());
        if (Shown.size() > 1) {
            WS->After(10, [this] {
                WS->Type(Form2Handle(), 'x');
                CloseAt(WS->Now() + 10);
            });
            return;
        }
        Stored = Form1->Timer1->Interval();
        const std::uint64_t T = WS->Now() + FailAt;
        // Timers are refused only while the inputs are given, so the handler's request for a count
        // fails. Timers are allowed again before the later OK click.
        WS->At(T, [&] {
            const std::size_t Mark = WS->Log.size();
            WS->RefuseTimers = true;
            for (const TInput& In : GetParam().Inputs)
                In.Give(*WS, Form2Handle());
            WS->RefuseTimers = false;
            const std::vector<std::string> Since(WS->Log.begin() + static_cast<std::ptrdiff_t>(Mark), WS->Log.end());
            // The exact log since the inputs: the refused timer, the screen hidden, then the error
            // prompt opened and closed, all before the inputs return. For ClickOnALine the press
            // adds nothing, and the release does the dismissing.
            EXPECT_EQ(Since, (std::vector<std::string>{"CreateTimer refused", "HideForm " + Caption, "Prompt project1",
                                                       "ClosePrompt project1"}));
            // One unit later, the screen window is destroyed and the last log entry. The timer is
            // still Enabled but not counting, and no expiry is pending.
            WS->After(1, [&] {
                EXPECT_FALSE(Form2->Showing());
                EXPECT_FALSE(Form2->InModalShowing());
                EXPECT_EQ(Form2->ModalResult(), mrCancel);
                EXPECT_EQ(WS->Log.back(), "DestroyForm " + Caption);
                EXPECT_TRUE(Form1->Timer1->Enabled());
                EXPECT_FALSE(Form1->Timer1->Counting());
                EXPECT_EQ(WS->NextExpiry(), std::nullopt);
            });
        });
        // Nothing comes until "OK" draws a different interval.
        ClickOkAt(T + OkAt);
        WS->At(T + OkAt + 1, [&] {
            EXPECT_EQ(Shown.size(), 1u);
            // A fresh OK has to draw an interval that differs from the stored one. Otherwise the
            // timing checks could not tell the two counts apart.
            EXPECT_NE(Form1->Timer1->Interval(), Stored);
            // The click came one unit earlier, so the pending expiry is the click time plus the
            // new interval.
            EXPECT_EQ(WS->NextExpiry(), WS->Now() - 1 + Form1->Timer1->Interval());
            // Replaces Stored, so the final check measures the second showing against the new
            // interval.
            Stored = Form1->Timer1->Interval();
        });
    };
    ClickOkAt(1000);
    EXPECT_EQ(RunToExit(), 0);

    ASSERT_EQ(ErrorBoxes.size(), 1u);
    EXPECT_TRUE(ErrorBoxes[0].Text.starts_with("No timers available.")) << ErrorBoxes[0].Text;
    EXPECT_EQ(ErrorBoxes[0].Caption, "project1");
    ASSERT_EQ(Shown.size(), 2u);
    // For example, with a new interval I, the second showing comes at the first showing + 100 +
    // 700000 + I.
    EXPECT_EQ(Shown[1], Shown[0] + FailAt + OkAt + Stored);
}

// One case for each way of dismissing: a key stroke, a press on the background, and a click on a
// line.
INSTANTIATE_TEST_SUITE_P(Dismissals, FailingDismissal,
                         ::testing::Values(TFailingCase{"KeyStroke", {KeyAt(0, 'a')}},
                                           TFailingCase{"PressOnTheBackground", {MouseAt(0, true, Background)}},
                                           TFailingCase{"ClickOnALine",
                                                        {MouseAt(0, true, LineArea), MouseAt(0, false, LineArea)}}),
                         [](const auto& Info) { return Info.param.Name; });

}  // namespace
