// Start-up: what exists before the loop, the control window when the loop
// runs, windows built from missing or unreadable descriptions, and the
// arguments the widget set takes.
#include "StartupFixture.h"
#include "TestWindows.h"

#include "classes/Resources.h"

#include <algorithm>

using StartUp = StartupFixture;

// Checks the state after Start() but before the loop runs. Each description is looked up by class
// name, and its value must have exactly the byte length given here, so a description whose length
// changes fails this test.
TEST_F(StartUp, DescriptionsRegisteredThenMainWindowMadeButNotShown)
{
    // The units' initialisation registered both before the program makes a window.
    for (auto [Name, Size] : {std::pair{"TForm1", 620u}, std::pair{"TForm2", 2009u}}) {
        SCOPED_TRACE(Name);
        const TResource* Description = Resources().Find(Name);
        ASSERT_NE(Description, nullptr);
        EXPECT_EQ(Description->Type, "FORMDATA");
        EXPECT_EQ(Description->Value.size(), Size);
    }

    Start();

    ASSERT_NE(Application, nullptr);
    EXPECT_EQ(WidgetSet, WS);
    ASSERT_NE(Form1, nullptr);
    ASSERT_NE(Form2, nullptr);
    EXPECT_EQ(Application->MainForm(), Form1);
    // Exactly two components, in creation order: the application owns the two windows it created
    // and nothing else yet.
    ASSERT_EQ(Application->ComponentCount(), 2);
    EXPECT_EQ(Application->Components(0), Form1);
    EXPECT_EQ(Application->Components(1), Form2);

    // Only the main window has a window-system window, and nothing is shown yet.
    EXPECT_EQ(WS->Log, std::vector<std::string>{"CreateForm Le ravoulin 1"});
    // Form1 already has a handle and a window-system window, but that window is not mapped, since
    // only the loop shows it.
    ASSERT_TRUE(Form1->HandleAllocated());
    ASSERT_NE(WS->Window(Form1Handle()), nullptr);
    EXPECT_FALSE(WS->Window(Form1Handle())->Mapped);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(Form1->WindowState(), wsNormal);
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_FALSE(Form1->Timer1->Counting());
    EXPECT_FALSE(Form2->Visible());
    // Form2 is created without a handle, which agrees with the single CreateForm entry in the log.
    EXPECT_FALSE(Form2->HandleAllocated());
}

TEST_F(StartUp, LoopShowsOnlyTheControlWindowWithTheDelayFocused)
{
    Start();
    int Activations = 0;
    // Wraps the form's own OnActivate, captured by value, so activations are counted while the
    // original handler still runs.
    Form1->OnActivate = [&, Activate = Form1->OnActivate](TObject* Sender) {
        ++Activations;
        Activate(Sender);
    };
    // At time 10 the loop has shown Form1 once and activated it once, and it has set no window
    // state.
    WS->At(10, [&] {
        EXPECT_EQ(Activations, 1);
        for (const std::string& Entry : WS->Log)
            EXPECT_FALSE(Entry.starts_with("SetWindowState")) << Entry;
        EXPECT_EQ(std::count(WS->Log.begin(), WS->Log.end(), "ShowForm Le ravoulin 1"), 1);

        // Every form the screen knows, Form2 included, must be hidden except Form1.
        for (TCustomForm* Form : Screen->Forms())
            EXPECT_EQ(Form->Showing(), Form == Form1) << Form->Name();
        EXPECT_TRUE(WS->Window(Form1Handle())->Mapped);
        EXPECT_EQ(WS->TopSurface(), Form1Handle());
        EXPECT_EQ(Form1->WindowState(), wsNormal);

        // The value and the range are checked on the form's control and on the widget set's
        // control, so both must hold 200 within 30 to 600.
        const TSpinEdit* Delay = Form1->SpinEdit1;
        EXPECT_EQ(Delay->Value(), 200);
        EXPECT_EQ(Delay->MinValue(), 30);
        EXPECT_EQ(Delay->MaxValue(), 600);
        const auto* Box = WS->Control(Delay->Handle());
        ASSERT_NE(Box, nullptr);
        EXPECT_EQ(Box->Spin.Value, 200);
        EXPECT_EQ(Box->Spin.Min, 30);
        EXPECT_EQ(Box->Spin.Max, 600);

        EXPECT_EQ(WS->FocusedForm(), Form1Handle());
        EXPECT_EQ(WS->FocusedControl(), Delay->Handle());
        EXPECT_EQ(Form1->FocusedControl(), Delay);
    });
    // Ending the run at 20 lets the checks at 10 run first; RunToExit's 0 is the status of a
    // normal end.
    CloseAt(20);
    EXPECT_EQ(RunToExit(), 0);
}

TEST_F(StartUp, TabOrderRunsFromTheDelayToOk)
{
    // The X keysym values for Tab and for the shifted left tab that some keyboards send.
    constexpr std::uint32_t XK_Tab = 0xff09;
    constexpr std::uint32_t XK_ISO_Left_Tab = 0xfe20;
    struct TStep {
        const char* Name;
        TWSKeyStroke Stroke;
        bool ToButton;  // else back to the spin edit
    };
    // The steps act on one focus in turn, so each starts where the one before left it. With only
    // two controls, forward and backward moves both alternate, and they wrap at either end.
    const TStep Steps[] = {
        {"Tab", {"\t", XK_Tab, {}, false}, true},
        {"Shift+Tab", {"\t", XK_Tab, {ssShift}, false}, false},
        {"Shift+Tab from the first wraps", {"\t", XK_ISO_Left_Tab, {ssShift}, false}, true},
        {"Tab from the last wraps", {"\t", XK_Tab, {}, false}, false},
    };
    Start();
    WS->At(10, [&] {
        ASSERT_EQ(WS->FocusedControl(), Form1->SpinEdit1->Handle());
        for (const TStep& Step : Steps) {
            SCOPED_TRACE(Step.Name);
            WS->Key(Form1Handle(), Step.Stroke);
            // The cast gives both branches of the conditional the common type TWinControl*.
            TWinControl* Expected = Step.ToButton ? static_cast<TWinControl*>(Form1->Button1) : Form1->SpinEdit1;
            EXPECT_EQ(WS->FocusedControl(), Expected->Handle());
            EXPECT_EQ(Form1->FocusedControl(), Expected);
        }
    });
    CloseAt(20);
    EXPECT_EQ(RunToExit(), 0);
}

TEST_F(StartUp, ClassWithoutDescriptionIsBuiltEmpty)
{
    Start();
    // A description with an empty value is not registered: the count stays the same and Find
    // returns null. CreateForm then builds a form with no components, name, caption or handle, and
    // the main window stays Form1.
    const std::size_t Registered = Resources().Count();
    Resources().Add("TBareForm", "FORMDATA", {});
    EXPECT_EQ(Resources().Count(), Registered);
    EXPECT_EQ(Resources().Find("TBareForm"), nullptr);

    TBareForm* Bare = nullptr;
    Application->CreateForm(Bare);
    ASSERT_NE(Bare, nullptr);
    EXPECT_EQ(Bare->ComponentCount(), 0);
    EXPECT_EQ(Bare->Button1, nullptr);
    EXPECT_FALSE(Bare->OnShow);
    EXPECT_EQ(Bare->Name(), "");
    EXPECT_EQ(Bare->Caption(), "");
    EXPECT_FALSE(Bare->HandleAllocated());
    EXPECT_EQ(Application->MainForm(), Form1);
}

TEST_F(StartUp, UnreadableDescriptionLeavesNoWindowBehind)
{
    Start();
    TBrokenForm* Broken = nullptr;
    // The broken description makes CreateForm throw EReadError. The out pointer stays null, and
    // the application and the screen still count two windows each, so no half-built window
    // remains.
    try {
        Application->CreateForm(Broken);
        ADD_FAILURE() << "the window was built";
    } catch (const EReadError& E) {
        EXPECT_TRUE(E.Message().ends_with("Invalid value for property")) << E.Message();
    }
    EXPECT_EQ(Broken, nullptr);
    EXPECT_EQ(Application->ComponentCount(), 2);
    EXPECT_EQ(Screen->Forms().size(), 2u);
}

// The widget set takes out "--lcl-no-transient" and nothing else; the run is
// the same with any arguments, except for the transient message boxes.
TEST_F(StartUp, ArgumentsOnlyTheNoTransientOptionCounts)
{
    // Left is what must remain of argv after the widget set takes its option. The option is taken
    // only on an exact match, so a case change or an "=1" suffix leaves it in place.
    struct TCase {
        std::vector<std::string> Args;
        std::vector<std::string> Left;
        bool NoTransient;
    };
    const TCase Cases[] = {
        {{"project1"}, {"project1"}, false},
        {{"project1", "--lcl-no-transient"}, {"project1"}, true},
        {{"project1", "-x", "--lcl-no-transient", "y"}, {"project1", "-x", "y"}, true},
        {{"project1", "--LCL-no-transient"}, {"project1", "--LCL-no-transient"}, false},
        {{"project1", "--lcl-no-transient=1"}, {"project1", "--lcl-no-transient=1"}, false},
        {{"project1", "--frobnicate", "42"}, {"project1", "--frobnicate", "42"}, false},
    };
    // Strips the " transient" suffix from each log entry, which gives the log expected when
    // message boxes are not transient.
    auto WithoutTransient = [](std::vector<std::string> Log) {
        for (std::string& Entry : Log)
            if (Entry.ends_with(" transient"))
                Entry.erase(Entry.size() - std::string_view(" transient").size());
        return Log;
    };
    std::vector<std::string> Plain;
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::PrintToString(Case.Args));
        StartWith(Case.Args);
        EXPECT_EQ(ArgumentsLeft(), Case.Left);
        EXPECT_EQ(WidgetSet->NoTransient(), Case.NoTransient);
        CloseAt(100);
        Application->Run();
        const std::vector<std::string> Log = WS->Log;
        EXPECT_EQ(Program->Exit(), 0);

        // The first case, which has no option, sets the reference log. That log must contain the
        // transient farewell box, so that later cases can be compared with the suffix or without
        // it.
        if (Plain.empty()) {
            Plain = Log;
            ASSERT_NE(std::find(Plain.begin(), Plain.end(), "Prompt Au revoir transient"), Plain.end());
        } else if (Case.NoTransient) {
            EXPECT_EQ(Log, WithoutTransient(Plain));
        } else {
            EXPECT_EQ(Log, Plain);
        }
    }
}

// Deleting Form2 leaves the main window as it was. Deleting Form1 resets MainForm to null.
TEST_F(StartUp, DestroyedMainWindowIsNoLongerTheMainWindow)
{
    Start();
    ASSERT_EQ(Application->MainForm(), Form1);
    delete Form2;
    EXPECT_EQ(Application->MainForm(), Form1);
    delete Form1;
    EXPECT_EQ(Application->MainForm(), nullptr);
}
