// Exceptions: one that escapes a start-up step ends the program through the
// error report; one that escapes a handler while the loop runs is reported
// and the loop goes on, unless the user cancels.
#include "StartupFixture.h"
#include "TestWindows.h"

#include "forms/Dialogs.h"

namespace {

const std::string ProgramPath = "/some/dir/project1.bin";
const std::string ProgramTitle = "project1";

void ExpectErrorReport(const TWSPrompt& Box)
{
    EXPECT_EQ(Box.Caption, ProgramTitle);
    EXPECT_EQ(Box.Icon, TWSPromptIcon::Error);
    ASSERT_EQ(Box.Buttons.size(), 2u);
    EXPECT_EQ(Box.Buttons[0].Caption, "OK");
    EXPECT_EQ(Box.Buttons[0].Result, IDOK);
    EXPECT_EQ(Box.Buttons[1].Result, IDCANCEL);
}

// Lines of Text, each without its line break.
std::vector<std::string> Lines(const std::string& Text)
{
    std::vector<std::string> Lines;
    std::size_t Start = 0;
    for (std::size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
        Lines.push_back(Text.substr(Start, End - Start));
    if (Start < Text.size())
        Lines.push_back(Text.substr(Start));
    return Lines;
}

// The entry's steps, in a death test's child, with FailingStep in place of
// the creation of the second window. Nothing catches what escapes them.
void RunEntry(const TChildReport& Report, TPickAnswer Pick, void (*FailingStep)()) noexcept
{
    Report.CaptureStdout();
    std::string Path = ProgramPath;
    char* Args[] = {Path.data(), nullptr};
    int Argc = 1;
    char** Argv = Args;
    auto Set = std::make_unique<TMemoryWidgetSet>();
    TMemoryWidgetSet* WS = Set.get();
    WS->OnPromptOpened = [&Report, WS, Pick](TWSHandle H) {
        const TWSPrompt& P = WS->Prompt(H)->Prompt;
        Report.RecordBox(P);
        const int Answer = Pick(P);
        WS->After(0, [WS, H, Answer] { AnswerBox(*WS, H, Answer); });
    };
    TProgram Program(Argc, Argv, std::move(Set));
    Application->Initialize();
    Application->CreateForm(Form1);
    new TFreeProbe(Form1, [] { std::printf("freed Form1\n"); });
    FailingStep();
    Application->CreateForm(Form2);
    Application->Run();
    std::exit(Program.Exit());
}

void CreateBrokenWindow()
{
    TBrokenForm* Broken = nullptr;
    Application->CreateForm(Broken);
}

// A start-up step that gives up silently.
void Abort() { throw EAbort("Operation aborted"); }

struct TStartFailure {
    const char* Name;
    void (*FailingStep)();
    TPickAnswer Pick;
    int ExitCode;
    bool Reported;
};
void PrintTo(const TStartFailure& Case, std::ostream* Out) { *Out << Case.Name; }

class StartFailure : public testing::TestWithParam<TStartFailure> {};

TEST_P(StartFailure, ReportedThenEndedWithTheStatusOfTheAnswer)
{
    const TStartFailure& Case = GetParam();
    // The child is forked, so that it writes to this process's report files.
    GTEST_FLAG_SET(death_test_style, "fast");
    TChildReport Report;
    EXPECT_EXIT(RunEntry(Report, Case.Pick, Case.FailingStep), testing::ExitedWithCode(Case.ExitCode), "");

    const std::vector<TWSPrompt> Boxes = Report.Boxes();
    if (Case.Reported) {
        ASSERT_EQ(Boxes.size(), 1u);
        ExpectErrorReport(Boxes[0]);
        EXPECT_TRUE(Boxes[0].Text.ends_with("Invalid value for property." + ErrorAdvice())) << Boxes[0].Text;
    } else {
        EXPECT_TRUE(Boxes.empty());
    }

    // The exit steps run first, then the run-time error's lines, if any.
    const std::vector<std::string> Out = Lines(Report.Stdout());
    ASSERT_FALSE(Out.empty());
    EXPECT_EQ(Out[0], "freed Form1");
    if (Case.ExitCode == 217) {
        ASSERT_GE(Out.size(), 3u);
        EXPECT_TRUE(Out[1].starts_with("Runtime error 217 at ")) << Out[1];
    } else {
        EXPECT_EQ(Out.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachAnswer, StartFailure,
    testing::Values(TStartFailure{"UnreadableDescriptionOk", CreateBrokenWindow, AnswerOk, 217, true},
                    TStartFailure{"UnreadableDescriptionCancel", CreateBrokenWindow, AnswerSecondButton, 0, true},
                    TStartFailure{"UnreadableDescriptionEscape", CreateBrokenWindow, AnswerEscape, 0, true},
                    TStartFailure{"UnreadableDescriptionTitleBar", CreateBrokenWindow, AnswerTitleBar, 0, true},
                    TStartFailure{"AbortIsNotReported", Abort, AnswerOk, 217, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

enum class TSource { Click, Tick, KeyOnErrorScreen };

struct TLoopFailure {
    const char* Name;
    TSource Source;
    void (*Raise)();
    const char* Reported;  // the report's message, or null when there is none
};
void PrintTo(const TLoopFailure& Case, std::ostream* Out) { *Out << Case.Name; }

class LoopFailure : public StartupFixture, public testing::WithParamInterface<TLoopFailure> {
protected:
    // Makes the handler of the case's source raise, and schedules its event at 200.
    void Arrange()
    {
        void (*Raise)() = GetParam().Raise;
        switch (GetParam().Source) {
        case TSource::Click:
            Form1->Button1->OnClick = [Raise](TObject*) { Raise(); };
            WS->At(200, [this] { WS->Click(OkButton()); });
            break;
        case TSource::Tick:
            Form1->Timer1->OnTimer = [Raise](TObject*) {
                Form1->Timer1->SetEnabled(false);
                Raise();
            };
            Form1->Timer1->SetInterval(200);
            Form1->Timer1->SetEnabled(true);
            break;
        case TSource::KeyOnErrorScreen:
            // The tick at 100 brings the screen up; the key comes while it is up.
            Form1->Timer1->SetInterval(100);
            Form1->Timer1->SetEnabled(true);
            Form2->OnKeyPress = [Raise](TObject*, char&) { Raise(); };
            WS->At(200, [this] {
                ASSERT_TRUE(Form2->Showing());
                WS->Type(Form2Handle(), 'a');
            });
            break;
        }
    }
};

TEST_P(LoopFailure, ReportedAndOkGoesOn)
{
    const TLoopFailure& Case = GetParam();
    Start({ProgramPath});
    AnswerBoxes(AnswerOk);
    Arrange();
    WS->At(900, [&] {
        EXPECT_FALSE(Form2->InModalShowing());
        EXPECT_FALSE(Form2->Showing());
        EXPECT_FALSE(Form1->Timer1->Counting());
    });
    CloseAt(1000);
    EXPECT_EQ(RunToExit(), 0);

    ASSERT_EQ(Boxes.size(), Case.Reported ? 2u : 1u);
    EXPECT_EQ(Boxes.back().Prompt.Caption, "Au revoir");
    if (Case.Reported) {
        const TBox& Report = Boxes[0];
        ExpectErrorReport(Report.Prompt);
        EXPECT_EQ(Report.Prompt.Text, Case.Reported + ErrorAdvice());
        EXPECT_FALSE(Report.StayOnTopShowing);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachSource, LoopFailure,
    testing::Values(
        TLoopFailure{"Click", TSource::Click, [] { throw Exception("boom"); }, "boom."},
        TLoopFailure{"ClickEndingInStop", TSource::Click, [] { throw Exception("boom."); }, "boom."},
        TLoopFailure{"ClickEmptyMessage", TSource::Click, [] { throw Exception(""); }, ""},
        TLoopFailure{"ClickAbort", TSource::Click, [] { throw EAbort("boom"); }, nullptr},
        TLoopFailure{"Tick", TSource::Tick, [] { throw Exception("boom"); }, "boom."},
        TLoopFailure{"KeyOnErrorScreen", TSource::KeyOnErrorScreen, [] { throw Exception("boom"); }, "boom."}),
    [](const auto& Info) { return std::string(Info.param.Name); });

using CaughtWhereDelivered = StartupFixture;

// A click handled inside the farewell box's loop is reported there: the box
// beneath stays open, and answering it still ends the run.
TEST_F(CaughtWhereDelivered, BoxBeneathStaysOpen)
{
    Start({ProgramPath});
    WatchFreeing();
    AnswerBoxes(AnswerOk);
    Form1->Button1->OnClick = [](TObject*) { throw Exception("boom"); };
    WS->At(200, [this] { WS->CloseRequest(Form1Handle()); });
    WS->At(200, [this] { WS->Click(OkButton()); });  // runs in the farewell box's loop
    EXPECT_EQ(RunToExit(), 0);

    std::vector<std::string> Boxes;
    for (std::string Entry : FinalLog)
        if (Entry.starts_with("Prompt ") || Entry.starts_with("ClosePrompt ")) {
            if (Entry.ends_with(" transient"))
                Entry.resize(Entry.size() - std::string_view(" transient").size());
            Boxes.push_back(Entry);
        }
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Prompt Au revoir", "Prompt " + ProgramTitle,
                                                "ClosePrompt " + ProgramTitle, "ClosePrompt Au revoir"}));
}

struct TCancelAnswer {
    const char* Name;
    TPickAnswer Pick;
};
void PrintTo(const TCancelAnswer& Case, std::ostream* Out) { *Out << Case.Name; }

class LoopFailureCancelled : public StartupFixture, public testing::WithParamInterface<TCancelAnswer> {};

// Any answer but OK ends the program at once, with status 0 and no farewell box.
TEST_P(LoopFailureCancelled, EndsAtOnceWithZero)
{
    // The child is forked, so that it writes to this process's report files.
    GTEST_FLAG_SET(death_test_style, "fast");
    TChildReport Report;
    EXPECT_EXIT(
        {
            Report.CaptureStdout();
            Start({ProgramPath});
            WatchFreeing(true);
            AnswerBoxes(GetParam().Pick, &Report);
            Form1->Button1->OnClick = [](TObject*) { throw Exception("boom"); };
            WS->At(200, [this] { WS->Click(OkButton()); });
            RunToExit();
        },
        testing::ExitedWithCode(0), "");

    const std::vector<TWSPrompt> Boxes = Report.Boxes();
    ASSERT_EQ(Boxes.size(), 1u);
    ExpectErrorReport(Boxes[0]);
    EXPECT_EQ(Report.Stdout(), "freed Form2\nfreed Form1\n");
}

INSTANTIATE_TEST_SUITE_P(EachAnswer, LoopFailureCancelled,
                         testing::Values(TCancelAnswer{"Cancel", AnswerSecondButton},
                                         TCancelAnswer{"Escape", AnswerEscape},
                                         TCancelAnswer{"TitleBar", AnswerTitleBar}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
