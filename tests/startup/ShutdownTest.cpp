// The end of a run, by closing the control window, and the control window's
// activation, which brings the recorded state back to normal.
#include "StartupFixture.h"

#include "rtl/Latin1.h"

#include <algorithm>

namespace {

struct TFarewellAnswer {
    const char* Name;
    TPickAnswer Pick;
};
void PrintTo(const TFarewellAnswer& Case, std::ostream* Out) { *Out << Case.Name; }

class Farewell : public StartupFixture, public testing::WithParamInterface<TFarewellAnswer> {};

TEST_P(Farewell, BoxThenEndWithTheWindowsFreedFirst)
{
    Start();
    WatchFreeing();
    AnswerBoxes(GetParam().Pick);
    bool LaterEventRan = false;
    WS->At(100, [this] { WS->CloseRequest(Form1Handle()); });
    WS->At(5000, [&] { LaterEventRan = true; });

    Application->Run();
    // The main window is not hidden on its way out.
    EXPECT_TRUE(Form1->Visible());
    EXPECT_TRUE(Form1->Showing());
    EXPECT_EQ(Program->Exit(), 0);
    EXPECT_FALSE(LaterEventRan);

    ASSERT_EQ(Boxes.size(), 1u);
    const TWSPrompt& Box = Boxes[0].Prompt;
    EXPECT_EQ(Box.Caption, "Au revoir");
    EXPECT_EQ(Box.Text,
              std::string(Latin1(u8"Nous espérons que ces instants de nostalgie vous auront aidé à migrer vers Linux")));
    EXPECT_EQ(Box.Text.size(), 80u);
    EXPECT_EQ(Box.Icon, TWSPromptIcon::Information);
    ASSERT_EQ(Box.Buttons.size(), 1u);
    EXPECT_EQ(Box.Buttons[0].Caption, "OK");
    EXPECT_EQ(Box.Buttons[0].Result, IDOK);
    EXPECT_EQ(Box.DefaultButton, 0);
    EXPECT_EQ(Box.EscapeResult, IDOK);
    EXPECT_EQ(Box.CloseResult, IDCANCEL);

    // The imitation error screen goes first, then the control window; the
    // application object and the widget set outlive both.
    ASSERT_EQ(Freed.size(), 2u);
    EXPECT_EQ(Freed[0].Window, "Form2");
    EXPECT_EQ(Freed[1].Window, "Form1");
    for (const TFreed& F : Freed) {
        EXPECT_TRUE(F.ApplicationAlive) << F.Window;
        EXPECT_TRUE(F.WidgetSetAlive) << F.Window;
    }
    EXPECT_EQ(Application, nullptr);
    EXPECT_EQ(WidgetSet, nullptr);
    EXPECT_EQ(Screen, nullptr);

    ASSERT_FALSE(FinalLog.empty());
    EXPECT_EQ(std::count(FinalLog.begin(), FinalLog.end(), "HideForm Le ravoulin 1"), 0);
    EXPECT_EQ(FinalLog.back(), "DestroyForm Le ravoulin 1");
}

INSTANTIATE_TEST_SUITE_P(EachAnswer, Farewell,
                         testing::Values(TFarewellAnswer{"Ok", AnswerOk}, TFarewellAnswer{"Escape", AnswerEscape},
                                         TFarewellAnswer{"TitleBar", AnswerTitleBar}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

using MainWindow = StartupFixture;

// Closing the imitation error screen only ends its showing; closing the
// control window ends the run even while the screen is up.
TEST_F(MainWindow, OnlyClosingTheControlWindowEndsTheRun)
{
    Start();
    WatchFreeing();
    AnswerBoxes(AnswerOk);
    auto BringScreenUpAt = [this](std::uint64_t Time) {
        WS->At(Time - 100, [] {
            Form1->Timer1->SetInterval(100);
            Form1->Timer1->SetEnabled(true);
        });
    };
    BringScreenUpAt(200);
    WS->At(300, [this] {
        ASSERT_TRUE(Form2->InModalShowing());
        WS->CloseRequest(Form2Handle());
    });
    WS->At(400, [] {
        EXPECT_FALSE(Application->Terminated());
        EXPECT_FALSE(Form2->Showing());
        EXPECT_TRUE(Form1->Showing());
        EXPECT_EQ(Application->MainForm(), Form1);
    });
    BringScreenUpAt(600);
    WS->At(700, [this] {
        ASSERT_TRUE(Form2->InModalShowing());
        WS->CloseRequest(Form1Handle());
    });
    EXPECT_EQ(RunToExit(), 0);

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Prompt.Caption, "Au revoir");
    ASSERT_EQ(Freed.size(), 2u);
    EXPECT_EQ(Freed[0].Window, "Form2");
    EXPECT_EQ(Freed[1].Window, "Form1");
}

// A close request that reaches the control window while the resume box is
// open: the end of the run also ends the box's loop, unanswered, and "OK"
// goes on from there before the main loop ends.
TEST_F(MainWindow, TerminationEndsTheOpenBox)
{
    Start();
    TWSHandle Resume = 0;
    WS->OnPromptOpened = [&](TWSHandle H) {
        if (WS->Prompt(H)->Prompt.Caption == "Au revoir")
            WS->After(0, [this, H] { AnswerBox(*WS, H, IDOK); });
        else
            Resume = H;
    };
    WS->At(100, [this] { WS->Click(OkButton()); });
    WS->At(200, [this] { WS->CloseRequest(Form1Handle()); });
    bool LaterEventRan = false;
    WS->At(5000, [&] { LaterEventRan = true; });
    Application->Run();

    EXPECT_FALSE(LaterEventRan);
    EXPECT_EQ(WS->Now(), 200u);
    ASSERT_NE(Resume, 0u);
    EXPECT_FALSE(WS->Prompt(Resume)->Open);
    const auto Closed = [this](std::string_view Entry) { return std::find(WS->Log.begin(), WS->Log.end(), Entry); };
    EXPECT_LT(Closed("ClosePrompt Au revoir"), Closed("ClosePrompt Le ravoulin 1"));
    EXPECT_NE(Closed("ClosePrompt Le ravoulin 1"), WS->Log.end());
    EXPECT_EQ(Program->Exit(), 0);
}

using Activation = StartupFixture;

// After "OK" has minimised it, a restore through the window manager records
// nothing; the activation that follows does, once, so that "OK" minimises again.
TEST_F(Activation, RestoredWindowIsSetBackToNormalOnce)
{
    Start();
    WatchFreeing();
    int Activations = 0;
    Form1->OnActivate = [&, Activate = Form1->OnActivate](TObject* Sender) {
        ++Activations;
        Activate(Sender);
    };
    auto Count = [this](std::string_view Entry) { return std::count(WS->Log.begin(), WS->Log.end(), Entry); };
    constexpr std::string_view Minimize = "SetWindowState Le ravoulin 1 minimized";
    constexpr std::string_view Normal = "SetWindowState Le ravoulin 1 normal";
    std::size_t LogSize = 0;

    ClickOkAt(100);
    WS->At(200, [&] {
        ASSERT_EQ(Form1->WindowState(), wsMinimized);
        EXPECT_EQ(Count(Minimize), 1);
        EXPECT_EQ(Activations, 1);
        WS->UserSetState(Form1Handle(), TWSWindowState::Normal);
        EXPECT_EQ(Form1->WindowState(), wsMinimized);
    });
    WS->At(300, [&] {
        EXPECT_EQ(Activations, 2);
        EXPECT_EQ(Form1->WindowState(), wsNormal);
        EXPECT_EQ(Count(Normal), 1);
        LogSize = WS->Log.size();
        WS->Focus(Form1Handle());
    });
    WS->At(400, [&] {
        EXPECT_EQ(Activations, 3);
        EXPECT_EQ(WS->Log.size(), LogSize);
    });
    ClickOkAt(500);
    WS->At(600, [&] {
        EXPECT_EQ(Form1->WindowState(), wsMinimized);
        EXPECT_EQ(WS->Window(Form1Handle())->State, TWSWindowState::Minimized);
        EXPECT_EQ(Count(Minimize), 2);
    });
    CloseAt(700);
    EXPECT_EQ(RunToExit(), 0);
    EXPECT_EQ(std::count(FinalLog.begin(), FinalLog.end(), Normal), 1);
}

}  // namespace
