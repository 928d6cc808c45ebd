// The interruption cycle: "OK" arms the timer, each tick draws the next delay
// and shows the screen modally, each dismissal starts the next count; and how
// the timer's and the showing's failures travel.
//
// Every run of the program goes through InFreshProcess: the delays come from
// the one generator of the process, so each run must see the sequence from
// its start. The numbers below are the outputs of MT19937 seeded with 0 and the
// delays they give; the cases that need a particular draw (below the floor,
// exactly the floor, the largest one...) first click "OK" as often as it
// takes to bring the sequence to that draw.
#include "ProgramFixture.h"

#include "rtl/Random.h"
#include "stdctrls/Timer.h"

#include <algorithm>
#include <ostream>
#include <string_view>

namespace {

constexpr const char* ScreenCaption = "Le ravoulin 1";  // both windows carry it
constexpr const char* ErrorCaption = "project1";        // the error report's: the executable's name

bool StartsWith(const std::string& Text, std::string_view Prefix) { return Text.rfind(Prefix, 0) == 0; }

}  // namespace

class Cycle : public ProgramFixture {
protected:
    void SetSetting(int Seconds) { WS->SetSpinValue(Form1->SpinEdit1->Handle(), Seconds); }

    // Clicks "OK" Count times on the spot, each resume box answered as it opens.
    void AdvanceDraws(int Count)
    {
        auto Saved = WS->OnPromptOpened;
        WS->OnPromptOpened = [this](TWSHandle) { WS->Answer(IDOK); };
        for (int I = 0; I < Count; ++I)
            WS->Click(OkButton());
        WS->OnPromptOpened = Saved;
    }

    struct TShowing {
        std::uint64_t Time;
        TWSHandle Window;
        std::uint32_t Interval;  // of Timer1 as the screen comes up
        bool TimerEnabled;
    };
    std::vector<TShowing> Showings;

    // Notes each showing of the screen, then runs Then; the screen's own show handler still runs.
    void WatchScreen(std::function<void(std::size_t Index)> Then = {})
    {
        Form2->OnShow = [this, Original = Form2->OnShow, Then](TObject* Sender) {
            Showings.push_back({WS->Now(), Form2->Handle(), Form1->Timer1->Interval(), Form1->Timer1->Enabled()});
            if (Original)
                Original(Sender);
            if (Then)
                Then(Showings.size() - 1);
        };
    }

    void DismissAfter(std::uint64_t Delay)
    {
        WS->After(Delay, [this] { WS->Type(Form2Handle(), 'a'); });
    }

    struct TErrorReport {
        std::uint64_t Time;
        std::string Caption;
        std::string Text;
        std::size_t LogIndex;  // of its "Prompt" entry
        bool ScreenWindow;     // the screen still had its window-system window
    };
    std::vector<TErrorReport> ErrorReports;

    // Error reports are noted and answered with OK; other boxes are left alone.
    void AnswerErrorReports()
    {
        WS->OnPromptOpened = [this](TWSHandle Box) {
            const TWSPrompt& P = WS->Prompt(Box)->Prompt;
            if (P.Icon != TWSPromptIcon::Error)
                return;
            ErrorReports.push_back({WS->Now(), P.Caption, P.Text, WS->Log.size() - 1, Form2->HandleAllocated()});
            WS->After(0, [this] { WS->Answer(IDOK); });
        };
    }

    std::vector<std::string> TimerLog(std::size_t From) const
    {
        std::vector<std::string> Entries;
        for (std::size_t I = From; I < WS->Log.size(); ++I)
            if (StartsWith(WS->Log[I], "CreateTimer") || StartsWith(WS->Log[I], "DestroyTimer"))
                Entries.push_back(WS->Log[I]);
        return Entries;
    }

    std::size_t CountLog(const std::string& Entry, std::size_t From = 0) const
    {
        return static_cast<std::size_t>(std::count(WS->Log.begin() + static_cast<std::ptrdiff_t>(From), WS->Log.end(), Entry));
    }

    std::size_t CountLogStarting(std::string_view Prefix) const
    {
        return static_cast<std::size_t>(
            std::count_if(WS->Log.begin(), WS->Log.end(), [&](const std::string& L) { return StartsWith(L, Prefix); }));
    }

    // Index of the first Entry at or after From, or the log's size.
    std::size_t FindLog(const std::string& Entry, std::size_t From = 0) const
    {
        return static_cast<std::size_t>(
            std::find(WS->Log.begin() + static_cast<std::ptrdiff_t>(From), WS->Log.end(), Entry) - WS->Log.begin());
    }

    // The common opening: "OK" at 1000, its box answered at 1500; the first
    // tick at 111262 draws 118568; a key dismisses at 111362, so the second
    // tick is due at 229930.
    static constexpr std::uint64_t FirstTick = 1500 + 109762;
    static constexpr std::uint64_t FirstDismissal = FirstTick + 100;
    static constexpr std::uint64_t SecondTick = FirstDismissal + 118568;
};

// The published outputs and the mapping: Random(N) is the high half of output × N.
TEST_F(Cycle, RandomIsMt19937SeededWithZero)
{
    InFreshProcess([] {
        // N, and the number that the next output of MT19937(0) gives with it
        // (outputs 2357136044, 2546248239, 3071714933, 3626093760, 2588848963,
        // 3684848379, 2340255427, 3638918503, 1819583497, 2678185683).
        const struct {
            std::int32_t N, Drawn;
        } Draws[] = {{200000, 109762}, {2147483647, 1273124118}, {1, 0}, {30000, 25327}, {600000, 361658},
                     {2, 1}, {1000, 544}, {599999, 508350}, {7, 2}, {65536, 40865}};
        for (std::size_t I = 0; I < std::size(Draws); ++I) {
            SCOPED_TRACE("draw " + std::to_string(I));
            EXPECT_EQ(Random(Draws[I].N), Draws[I].Drawn);
        }
    });
}

struct TDelayCase {
    const char* Name;
    int Seconds;
    std::uint32_t Delays[4];
};

void PrintTo(const TDelayCase& Case, std::ostream* Os) { *Os << Case.Name; }

class Delays : public Cycle, public ::testing::WithParamInterface<TDelayCase> {};

// The first delay counts from the closing of the resume box, each later one
// from the dismissal that follows its tick; each tick stores the next delay
// and stops the timer before the screen comes up, on a window made anew.
TEST_P(Delays, FirstFourOfARun)
{
    InFreshProcess([this] {
        const TDelayCase& Case = GetParam();
        Start();
        const std::size_t From = WS->Log.size();
        WS->At(500, [&] { SetSetting(Case.Seconds); });
        ClickOkAt(1000, 500);
        WatchScreen([&](std::size_t Index) {
            DismissAfter(100);
            if (Index == 3)
                CloseAt(WS->Now() + 150);
        });
        Application->Run();

        ASSERT_EQ(Showings.size(), 4u);
        std::uint64_t CountFrom = 1500;
        for (std::size_t I = 0; I < 4; ++I) {
            SCOPED_TRACE("showing " + std::to_string(I));
            EXPECT_EQ(Showings[I].Time, CountFrom + Case.Delays[I]);
            EXPECT_FALSE(Showings[I].TimerEnabled);
            if (I < 3) {
                EXPECT_EQ(Showings[I].Interval, Case.Delays[I + 1]);
            }
            EXPECT_EQ(WS->Window(Showings[I].Window), nullptr);
            for (std::size_t J = 0; J < I; ++J)
                EXPECT_NE(Showings[I].Window, Showings[J].Window);
            CountFrom = Showings[I].Time + 100;
        }
        std::vector<std::string> Windows;
        for (std::size_t I = From; I < WS->Log.size(); ++I)
            if (StartsWith(WS->Log[I], "CreateForm") || StartsWith(WS->Log[I], "DestroyForm"))
                Windows.push_back(WS->Log[I]);
        const std::string Create = std::string("CreateForm ") + ScreenCaption;
        const std::string Destroy = std::string("DestroyForm ") + ScreenCaption;
        EXPECT_EQ(Windows, (std::vector<std::string>{Create, Destroy, Create, Destroy, Create, Destroy, Create, Destroy}));
        EXPECT_EQ(Program->Exit(), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Settings, Delays,
                         ::testing::Values(TDelayCase{"Preset200s", 200, {109762, 118568, 143037, 168853}},
                                           TDelayCase{"Setting30s", 30, {16464, 17785, 21455, 25327}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TTickDrawCase {
    const char* Name;
    int Draw;  // index in the sequence of the tick's draw
    int Seconds;
    std::vector<std::string> TimerLog;  // from the tick to the screen
    std::uint32_t Interval;
};

void PrintTo(const TTickDrawCase& Case, std::ostream* Os) { *Os << Case.Name; }

class TickDraw : public Cycle, public ::testing::WithParamInterface<TTickDrawCase> {};

// The floor and the bound, at a tick: the timer is still counting then, so
// each assignment that changes the interval shows in the log as a restart.
TEST_P(TickDraw, FloorAndBound)
{
    InFreshProcess([this] {
        const TTickDrawCase& Case = GetParam();
        Start();
        std::size_t Mark = 0;
        std::vector<std::string> AtTick;
        WS->At(1000, [&] {
            SetSetting(Case.Seconds);
            AdvanceDraws(Case.Draw);
            Mark = WS->Log.size();
        });
        WatchScreen([&](std::size_t Index) {
            if (Index == 0)
                AtTick = TimerLog(Mark);
            DismissAfter(100);
            if (Index == 1)
                CloseAt(WS->Now() + 150);
        });
        EXPECT_EQ(RunToExit(), 0);

        EXPECT_EQ(AtTick, Case.TimerLog);
        ASSERT_EQ(Showings.size(), 2u);
        EXPECT_EQ(Showings[0].Interval, Case.Interval);
        EXPECT_EQ(Showings[1].Time, Showings[0].Time + 100 + Case.Interval);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Draws, TickDraw,
    ::testing::Values(
        // The first draw of the sequence below 2000 at 30 s: 1701, raised to 2000 by a second assignment.
        TTickDrawCase{"BelowFloorRaised", 15, 30,
                      {"DestroyTimer", "CreateTimer 1701", "DestroyTimer", "CreateTimer 2000", "DestroyTimer"}, 2000},
        // The first draw that gives exactly 2000 at some setting: one assignment only.
        TTickDrawCase{"ExactlyFloor", 198, 426, {"DestroyTimer", "CreateTimer 2000", "DestroyTimer"}, 2000},
        // The first output high enough to give the bound less one at 30 s.
        TTickDrawCase{"LargestIsBoundLessOne", 16326, 30, {"DestroyTimer", "CreateTimer 29999", "DestroyTimer"}, 29999}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TLaterOkCase {
    const char* Name;
    int Advance;  // draws before the tick, at AdvanceSeconds
    int AdvanceSeconds, TickSeconds, OkSeconds;
    std::uint32_t Stored;                // drawn at the tick
    std::vector<std::string> TimerLog;   // at the later "OK"
    bool Restarted;                      // the next tick counts from the "OK", not from the dismissal
    std::uint32_t NextDelay;
};

void PrintTo(const TLaterOkCase& Case, std::ostream* Os) { *Os << Case.Name; }

class LaterOk : public Cycle, public ::testing::WithParamInterface<TLaterOkCase> {};

// "OK" while the count of the last dismissal runs.
TEST_P(LaterOk, DrawAgainstStoredInterval)
{
    InFreshProcess([this] {
        const TLaterOkCase& Case = GetParam();
        Start();
        std::vector<std::string> AtOk;
        std::uint64_t Dismissal = 0, Ok = 0;
        WS->At(1000, [&] {
            SetSetting(Case.AdvanceSeconds);
            AdvanceDraws(Case.Advance);
            SetSetting(Case.TickSeconds);
        });
        WatchScreen([&](std::size_t Index) {
            DismissAfter(100);
            if (Index == 0) {
                Dismissal = WS->Now() + 100;
                Ok = WS->Now() + 600;
                WS->At(Ok, [&] {
                    SetSetting(Case.OkSeconds);
                    const std::size_t Mark = WS->Log.size();
                    AdvanceDraws(1);
                    AtOk = TimerLog(Mark);
                });
            } else {
                CloseAt(WS->Now() + 150);
            }
        });
        EXPECT_EQ(RunToExit(), 0);

        ASSERT_EQ(Showings.size(), 2u);
        EXPECT_EQ(Showings[0].Interval, Case.Stored);
        EXPECT_EQ(AtOk, Case.TimerLog);
        EXPECT_EQ(Showings[1].Time, (Case.Restarted ? Ok : Dismissal) + Case.NextDelay);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Draws, LaterOk,
    ::testing::Values(
        // Draw 1 at 76 s and draw 2 at 63 s both give 45056.
        TLaterOkCase{"EqualDrawLeavesCount", 1, 200, 76, 63, 45056, {}, false, 45056},
        // Draws 149 and 150 at 30 s are 599 and 1175: 2000 stored, then a draw below it.
        TLaterOkCase{"BelowFloorRestarts", 149, 30, 30, 30, 2000,
                     {"DestroyTimer", "CreateTimer 1175", "DestroyTimer", "CreateTimer 2000"}, true, 2000}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TBoxCase {
    const char* Name;
    const char* Caption;
    bool Farewell;
};

void PrintTo(const TBoxCase& Case, std::ostream* Os) { *Os << Case.Name; }

class TickInsideBox : public Cycle, public ::testing::WithParamInterface<TBoxCase> {};

// A box opened while the timer counts: the screen comes up over it, twice,
// and the box stays open beneath until it is answered.
TEST_P(TickInsideBox, ScreenOverTheBox)
{
    InFreshProcess([this] {
        const TBoxCase& Case = GetParam();
        Start();
        TWSHandle Box = 0;
        ClickOkAt(1000, 500);
        WS->At(SecondTick - 930, [&] {
            if (Case.Farewell)
                WS->CloseRequest(Form1Handle());
            else
                WS->Click(OkButton());
        });
        WS->At(SecondTick - 900, [&] {
            Box = WS->TopPrompt();
            ASSERT_NE(Box, 0u);
            EXPECT_EQ(WS->Prompt(Box)->Prompt.Caption, Case.Caption);
        });
        WatchScreen([&](std::size_t Index) {
            DismissAfter(100);
            if (Index == 0)
                return;
            WS->After(50, [&] {
                EXPECT_EQ(WS->TopSurface(), Form2Handle());
                EXPECT_EQ(WS->TopPrompt(), Box);
                EXPECT_TRUE(WS->Prompt(Box)->Open);
            });
            WS->After(200, [&] {
                EXPECT_FALSE(Form2->HandleAllocated());
                EXPECT_EQ(WS->TopSurface(), Box);
                EXPECT_TRUE(WS->Prompt(Box)->Open);
                EXPECT_FALSE(Application->Terminated());
            });
        });
        WS->At(400000, [&] { WS->Answer(IDOK); });
        // After the resume box, "OK" goes on: draw 4, 120552, restarts the count.
        WS->At(400001, [&] { EXPECT_EQ(WS->NextExpiry(), 400000u + 120552u); });
        CloseAt(450000);
        Application->Run();
        const std::uint64_t End = WS->Now();  // the exit steps free the widget set
        EXPECT_EQ(Program->Exit(), 0);

        ASSERT_EQ(Showings.size(), 3u);
        EXPECT_EQ(Showings[0].Time, FirstTick);
        EXPECT_EQ(Showings[1].Time, SecondTick);
        EXPECT_EQ(Showings[2].Time, SecondTick + 100 + 143037);
        // The farewell box, once answered, ends the program there and then.
        EXPECT_EQ(End, Case.Farewell ? 400000u : 450000u);
    });
}

INSTANTIATE_TEST_SUITE_P(Boxes, TickInsideBox,
                         ::testing::Values(TBoxCase{"ResumeBox", "Le ravoulin 1", false},
                                           TBoxCase{"FarewellBox", "Au revoir", true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Cycle, ScreenNeverDismissedMeansNoFurtherTick)
{
    InFreshProcess([this] {
        Start();
        ClickOkAt(1000, 500);
        WatchScreen();
        WS->At(FirstTick + 3600000, [&] {
            EXPECT_TRUE(Form2->Showing());
            EXPECT_FALSE(Form1->Timer1->Enabled());
            EXPECT_EQ(Form1->Timer1->Interval(), 118568u);
            EXPECT_EQ(WS->NextExpiry(), std::nullopt);
        });
        EXPECT_THROW(RunToExit(), TScenarioStalled);
        EXPECT_EQ(WS->Now(), FirstTick + 3600000);
        ASSERT_EQ(Showings.size(), 1u);
    });
}

struct TTerminationCase {
    const char* Name;
    bool CloseRequest;
};

void PrintTo(const TTerminationCase& Case, std::ostream* Os) { *Os << Case.Name; }

class TickAtTermination : public Cycle, public ::testing::WithParamInterface<TTerminationCase> {};

// A tick in the pass that ends the run: the handler still draws and stops the
// timer, and the showing ends after its first pass with the cancel result.
TEST_P(TickAtTermination, ShowingEndsAfterOnePass)
{
    InFreshProcess([this] {
        const TTerminationCase& Case = GetParam();
        Start();
        if (!Case.CloseRequest) {
            // Scheduled before the count exists, so both come before the
            // expiry at the same moment: the first starts the pass, the
            // second ends the run in it, and the tick follows. (A close
            // request cannot stand in for it: the farewell box's own loop
            // takes every event already due, the tick with them.)
            WS->At(SecondTick, [] {});
            WS->At(SecondTick, [] { Application->Terminate(); });
        }
        ClickOkAt(1000, 500);
        WatchScreen([&](std::size_t Index) {
            if (Index == 0)
                DismissAfter(100);
        });
        if (Case.CloseRequest)
            // Scheduled after the count started, so the expiry comes first:
            // the close request arrives in the screen's first pass.
            WS->At(FirstDismissal + 1, [&] { CloseAt(SecondTick); });
        WS->At(SecondTick + 1, [] { ADD_FAILURE() << "the loop went on after the termination"; });
        Application->Run();

        ASSERT_EQ(Showings.size(), 2u);
        EXPECT_EQ(Showings[1].Time, SecondTick);
        EXPECT_EQ(WS->Now(), SecondTick);
        EXPECT_EQ(Form2->ModalResult(), mrCancel);
        EXPECT_FALSE(Form2->HandleAllocated());
        EXPECT_FALSE(Form1->Timer1->Enabled());
        EXPECT_EQ(Form1->Timer1->Interval(), 143037u);
        EXPECT_EQ(CountLogStarting("Prompt Au revoir"), Case.CloseRequest ? 1u : 0u);
        EXPECT_EQ(Program->Exit(), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Ends, TickAtTermination,
                         ::testing::Values(TTerminationCase{"CloseRequestAtTheExpiry", true},
                                           TTerminationCase{"TerminatedEarlierInThePass", false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The close request is handled in the main loop's wait, and taking the
// farewell box down lasts past the expiry: the tick falls due in the rest of
// the pass that ended the run. It still draws and stops the timer; the
// showing ends after its first pass with the cancel result, and the run ends.
TEST_F(Cycle, TickDueWhileTheFarewellBoxIsTakenDown)
{
    InFreshProcess([this] {
        Start();
        ClickOkAt(1000, 500);
        WatchScreen([&](std::size_t Index) {
            if (Index == 0)
                DismissAfter(100);
        });
        constexpr std::uint64_t Close = SecondTick - 1000, TakenDown = SecondTick + 500;
        WS->OnPromptClosed = [this](TWSHandle Box) {
            if (WS->Prompt(Box)->Prompt.Caption == "Au revoir")
                WS->Stall(TakenDown - WS->Now());
        };
        CloseAt(Close);
        bool LoopWentOn = false;
        WS->At(TakenDown + 1, [&] { LoopWentOn = true; });
        Application->Run();

        EXPECT_FALSE(LoopWentOn);
        ASSERT_EQ(Showings.size(), 2u);
        EXPECT_EQ(Showings[1].Time, TakenDown);
        EXPECT_EQ(Showings[1].Interval, 143037u);
        EXPECT_FALSE(Showings[1].TimerEnabled);
        EXPECT_EQ(Form2->ModalResult(), mrCancel);
        EXPECT_FALSE(Form2->InModalShowing());
        EXPECT_FALSE(Form2->HandleAllocated());
        EXPECT_FALSE(Form1->Timer1->Enabled());
        EXPECT_EQ(Form1->Timer1->Interval(), 143037u);
        EXPECT_EQ(CountLog("Prompt Au revoir"), 1u);
        EXPECT_EQ(WS->Now(), TakenDown);
        EXPECT_EQ(Program->Exit(), 0);
    });
}

// Another client destroys the screen's window: the showing ends as a close
// request would end it, with the timer still stopped; "OK" arms again and
// the next screen comes at its draw, made anew and dismissed as usual.
TEST_F(Cycle, ScreenDestroyedFromOutside)
{
    InFreshProcess([this] {
        Start();
        WS->At(500, [&] { SetSetting(30); });
        ClickOkAt(1000, 500);
        constexpr std::uint64_t First = 1500 + 16464, Restore = 30000, Ok = 31000;
        WatchScreen([&](std::size_t Index) {
            if (Index == 0)
                WS->After(100, [&] { WS->DestroyFromOutside(Form2Handle()); });
            else
                DismissAfter(100);
            if (Index == 2)
                CloseAt(WS->Now() + 150);
        });
        WS->At(First + 200, [&] {
            EXPECT_FALSE(Form2->InModalShowing());
            EXPECT_FALSE(Form2->Visible());
            EXPECT_FALSE(Form2->HandleAllocated());
            EXPECT_FALSE(Form1->Timer1->Enabled());
            EXPECT_EQ(Form1->Timer1->Interval(), 17785u);
            EXPECT_EQ(WS->NextExpiry(), std::nullopt);
        });
        WS->At(Restore, [&] { WS->UserSetState(Form1Handle(), TWSWindowState::Normal); });
        ClickOkAt(Ok, 500);
        Application->Run();

        ASSERT_EQ(Showings.size(), 3u);
        EXPECT_EQ(Showings[0].Time, First);
        EXPECT_EQ(Showings[1].Time, Ok + 500 + 21455);
        EXPECT_EQ(Showings[2].Time, Showings[1].Time + 100 + 25327);
        EXPECT_NE(Showings[1].Window, Showings[0].Window);
        EXPECT_EQ(CountLog("Prompt Au revoir"), 1u);
        EXPECT_EQ(Program->Exit(), 0);
    });
}

struct TLostCase {
    const char* Name;
    const char* Caption;  // of the box destroyed, or null for the control window
    bool Arms;            // "OK" goes on to arm the timer
};

void PrintTo(const TLostCase& Case, std::ostream* Os) { *Os << Case.Name; }

class Lost : public Cycle, public ::testing::WithParamInterface<TLostCase> {};

// The control window and the boxes, destroyed by another client, go the way
// of their close requests: the farewell box and the end, a box answered as
// from its title bar.
TEST_P(Lost, AsClosedByTheWindowManager)
{
    InFreshProcess([this] {
        const TLostCase& Case = GetParam();
        Start();
        WS->OnPromptOpened = [&](TWSHandle Box) {
            const std::string& Caption = WS->Prompt(Box)->Prompt.Caption;
            if (Case.Caption && Caption == Case.Caption)
                WS->After(100, [this, Box] { WS->DestroyFromOutside(Box); });
            else
                WS->After(100, [this, Box] {
                    if (WS->Prompt(Box)->Open)
                        WS->Prompt(Box)->OnAnswer(IDOK);
                });
        };
        WS->At(1000, [&] {
            if (Case.Caption && std::string_view(Case.Caption) == "Au revoir")
                WS->CloseRequest(Form1Handle());
            else if (Case.Caption)
                WS->Click(OkButton());
            else
                WS->DestroyFromOutside(Form1Handle());
        });
        WatchScreen([&](std::size_t) { CloseAt(WS->Now() + 100); });
        Application->Run();

        EXPECT_EQ(CountLogStarting("Prompt Au revoir"), 1u);
        EXPECT_EQ(Showings.size(), Case.Arms ? 1u : 0u);
        if (Case.Arms) {
            EXPECT_EQ(Showings[0].Time, 1100u + 109762u);
        }
        EXPECT_EQ(Program->Exit(), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(FromOutside, Lost,
                         ::testing::Values(TLostCase{"ControlWindow", nullptr, false},
                                           TLostCase{"ResumeBox", "Le ravoulin 1", true},
                                           TLostCase{"FarewellBox", "Au revoir", false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// No count at "OK" step 4: the error report, then the timer enabled with no count.
TEST_F(Cycle, NoTimerAtArming)
{
    InFreshProcess([this] {
        Start();
        AnswerErrorReports();
        WatchScreen();
        WS->At(1000, [&] { WS->Click(OkButton()); });
        WS->At(1500, [&] {
            WS->RefuseTimers = true;
            WS->Answer(IDOK);
        });
        WS->At(2000, [&] {
            ASSERT_EQ(ErrorReports.size(), 1u);
            EXPECT_EQ(ErrorReports[0].Caption, ErrorCaption);
            EXPECT_TRUE(StartsWith(ErrorReports[0].Text, "No timers available.\n\n")) << ErrorReports[0].Text;
            EXPECT_EQ(Form1->WindowState(), wsMinimized);
            EXPECT_TRUE(Form1->Timer1->Enabled());
            EXPECT_FALSE(Form1->Timer1->Counting());
            EXPECT_EQ(Form1->Timer1->Interval(), 109762u);
            EXPECT_EQ(WS->NextExpiry(), std::nullopt);
            const std::size_t Opened = FindLog("Prompt Le ravoulin 1");
            const std::size_t Closed = FindLog("ClosePrompt Le ravoulin 1", Opened);
            const std::size_t Refused = FindLog("CreateTimer refused", Closed);
            EXPECT_LT(Refused, ErrorReports[0].LogIndex);
        });
        // Long past the first delay, nothing has come; a new "OK" draws a
        // different interval, which starts a count.
        WS->At(600000, [&] {
            EXPECT_TRUE(Showings.empty());
            WS->RefuseTimers = false;
            AdvanceDraws(1);
            EXPECT_EQ(WS->NextExpiry(), 600000u + 118568u);
        });
        CloseAt(610000);
        EXPECT_EQ(RunToExit(), 0);
        EXPECT_EQ(ErrorReports.size(), 1u);
    });
}

struct TThrowingTickCase {
    const char* Name;
    const char* Box;  // caption of the box the tick comes in, or null for the main loop
    bool Farewell;
};

void PrintTo(const TThrowingTickCase& Case, std::ostream* Os) { *Os << Case.Name; }

class ThrowingTick : public Cycle, public ::testing::WithParamInterface<TThrowingTickCase> {};

// No count for the tick's draw: the screen does not come up, the timer stays
// enabled with no count, and the exception is reported where the event that
// led to the tick was delivered; a box it passes is taken down and the
// handler that opened it goes no further.
TEST_P(ThrowingTick, ReportedWhereDelivered)
{
    InFreshProcess([this] {
        const TThrowingTickCase& Case = GetParam();
        Start();
        AnswerErrorReports();
        bool InputReturned = false;
        ClickOkAt(1000, 500);
        WatchScreen([&](std::size_t) { DismissAfter(100); });
        WS->At(SecondTick - 930, [&] {
            WS->RefuseTimers = true;
            if (!Case.Box)
                return;
            if (Case.Farewell)
                WS->CloseRequest(Form1Handle());
            else
                WS->Click(OkButton());
            InputReturned = true;  // the delivery of the input caught the exception
        });
        WS->At(SecondTick + 1, [&] {
            ASSERT_EQ(ErrorReports.size(), 1u);
            EXPECT_EQ(ErrorReports[0].Time, SecondTick);
            EXPECT_TRUE(StartsWith(ErrorReports[0].Text, "No timers available.\n\n")) << ErrorReports[0].Text;
            EXPECT_EQ(Showings.size(), 1u);
            EXPECT_TRUE(Form1->Timer1->Enabled());
            EXPECT_FALSE(Form1->Timer1->Counting());
            EXPECT_EQ(Form1->Timer1->Interval(), 143037u);
            EXPECT_EQ(WS->TopPrompt(), 0u);
            EXPECT_FALSE(Application->Terminated());
            if (Case.Box) {
                EXPECT_TRUE(InputReturned);
                EXPECT_LT(FindLog(std::string("ClosePrompt ") + Case.Box, FindLog("CreateTimer refused")),
                          ErrorReports[0].LogIndex);
            }
        });
        // The loop goes on. The next "OK" takes draw 3: the handler cut short
        // at its box drew nothing.
        WS->At(300000, [&] {
            WS->RefuseTimers = false;
            AdvanceDraws(1);
            EXPECT_EQ(Form1->Timer1->Interval(), 168853u);
            EXPECT_EQ(WS->NextExpiry(), 300000u + 168853u);
        });
        CloseAt(310000);
        Application->Run();
        EXPECT_EQ(WS->Now(), 310000u);  // before the exit steps free the widget set
        EXPECT_EQ(Program->Exit(), 0);
        EXPECT_EQ(ErrorReports.size(), 1u);
    });
}

INSTANTIATE_TEST_SUITE_P(Where, ThrowingTick,
                         ::testing::Values(TThrowingTickCase{"MainLoop", nullptr, false},
                                           TThrowingTickCase{"ResumeBox", "Le ravoulin 1", false},
                                           TThrowingTickCase{"FarewellBox", "Au revoir", true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A tick while the screen is still in modal showing: the dismissal's enabling
// alone, as when the pass after a dismissal outlasts the count. The second
// showing is refused, and the exception ends the running one on its way out.
TEST_F(Cycle, SecondShowingRefused)
{
    InFreshProcess([this] {
        Start();
        const std::size_t From = WS->Log.size();
        AnswerErrorReports();
        ClickOkAt(1000, 500);
        WatchScreen([&](std::size_t Index) {
            if (Index == 0)
                WS->After(100, [] { Form1->Timer1->SetEnabled(true); });
        });
        WS->At(500000, [&] {
            ASSERT_EQ(ErrorReports.size(), 1u);
            EXPECT_EQ(ErrorReports[0].Time, SecondTick);
            EXPECT_TRUE(StartsWith(ErrorReports[0].Text, "TCustomForm.ShowModal impossible ")) << ErrorReports[0].Text;
            EXPECT_FALSE(ErrorReports[0].ScreenWindow);
            EXPECT_LT(FindLog(std::string("DestroyForm ") + ScreenCaption, From), ErrorReports[0].LogIndex);
            EXPECT_EQ(CountLog(std::string("CreateForm ") + ScreenCaption, From), 1u);
            EXPECT_FALSE(Form2->InModalShowing());
            // Stopped by the refused tick, with its draw stored: no more interruptions.
            EXPECT_FALSE(Form1->Timer1->Enabled());
            EXPECT_EQ(Form1->Timer1->Interval(), 143037u);
            EXPECT_EQ(WS->NextExpiry(), std::nullopt);
        });
        CloseAt(500000);
        EXPECT_EQ(RunToExit(), 0);
        EXPECT_EQ(Showings.size(), 1u);
    });
}

// The platform timer the cycle relies on, on its own.
struct TTimerStep {
    std::uint64_t Time;
    std::function<void(TTimer&)> Do;
};

struct TTimerCase {
    const char* Name;
    std::vector<TTimerStep> Steps;
    std::function<void(TTimer&, std::size_t Tick)> OnTick;
    std::vector<std::uint64_t> Ticks;  // up to 4000
    std::size_t Counts;                // window-system counts made
};

void PrintTo(const TTimerCase& Case, std::ostream* Os) { *Os << Case.Name; }

class TimerTable : public ProgramFixture, public ::testing::WithParamInterface<TTimerCase> {};

TEST_P(TimerTable, Ticks)
{
    const TTimerCase& Case = GetParam();
    Start();
    TTimer Timer(nullptr);
    Timer.SetEnabled(false);
    std::vector<std::uint64_t> Ticks;
    Timer.SetOnTimer([&](TObject*) {
        Ticks.push_back(WS->Now());
        if (Case.OnTick)
            Case.OnTick(Timer, Ticks.size() - 1);
    });
    const std::size_t From = WS->Log.size();
    for (const TTimerStep& Step : Case.Steps)
        WS->At(Step.Time, [&] { Step.Do(Timer); });
    bool Done = false;
    WS->At(4000, [&] { Done = true; });
    while (!Done)
        WS->WaitMessage();

    EXPECT_EQ(Ticks, Case.Ticks);
    std::size_t Counts = 0;
    for (std::size_t I = From; I < WS->Log.size(); ++I)
        Counts += StartsWith(WS->Log[I], "CreateTimer");
    EXPECT_EQ(Counts, Case.Counts);
    EXPECT_EQ(WS->TimerCount(), Timer.Counting() ? 1u : 0u);
}

const auto Enable = [](TTimer& T) { T.SetEnabled(true); };
const auto Disable = [](TTimer& T) { T.SetEnabled(false); };
auto SetInterval(std::uint32_t Value)
{
    return [Value](TTimer& T) { T.SetInterval(Value); };
}

INSTANTIATE_TEST_SUITE_P(
    Assignments, TimerTable,
    ::testing::Values(
        TTimerCase{"EnablingStartsFullCount", {{200, Enable}}, {}, {1200, 2200, 3200}, 1},
        TTimerCase{"EnablingEnabledDoesNothing", {{200, Enable}, {700, Enable}}, {}, {1200, 2200, 3200}, 1},
        TTimerCase{"HeldIntervalDoesNothing", {{200, Enable}, {700, SetInterval(1000)}}, {}, {1200, 2200, 3200}, 1},
        TTimerCase{"OtherIntervalRestartsNow", {{200, Enable}, {700, SetInterval(1500)}}, {}, {2200, 3700}, 2},
        TTimerCase{"IntervalWhileDisabledOnlyStored", {{200, SetInterval(600)}, {1000, Enable}}, {}, {1600, 2200, 2800, 3400}, 1},
        TTimerCase{"DisablingKeepsInterval",
                   {{200, Enable},
                    {700, Disable},
                    {800, [](TTimer& T) { EXPECT_EQ(T.Interval(), 1000u); }},
                    {900, Enable}},
                   {},
                   {1900, 2900, 3900},
                   2},
        // The tick's own way: a new interval drops the count being handled,
        // and the dispatch does not bring that count back.
        TTimerCase{"HandlerRestartsOwnCount", {{200, Enable}},
                   [](TTimer& T, std::size_t Tick) {
                       if (Tick == 0)
                           T.SetInterval(1300);
                   },
                   {1200, 2500, 3800}, 2},
        TTimerCase{"HandlerStopsOwnCount", {{200, Enable}}, [](TTimer& T, std::size_t) { T.SetEnabled(false); }, {1200}, 1}),
    [](const auto& Info) { return std::string(Info.param.Name); });
