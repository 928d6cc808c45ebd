// The imitation error screen: where its components stand for a client size,
// what it paints, and what it asks of the window system at each showing.
#include "ProgramFixture.h"

#include "rtl/Latin1.h"
#include "stdctrls/Label.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Google Test finds PrintTo next to the type, so failed comparisons print the fields of
// rectangles, sizes, points and colours.
void PrintTo(const TRect& R, std::ostream* Os)
{
    *Os << "(" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
}
void PrintTo(const TSize& S, std::ostream* Os) { *Os << S.Width << " x " << S.Height; }
void PrintTo(const TPoint& P, std::ostream* Os) { *Os << "(" << P.X << ", " << P.Y << ")"; }
// The unary plus promotes each channel to int, so byte-sized channels print as numbers and not as
// characters.
void PrintTo(const TRGB& C, std::ostream* Os) { *Os << "rgb(" << +C.R << ", " << +C.G << ", " << +C.B << ")"; }

namespace {

// The client size the screen's boxes have as loaded; ExpectedBoxes(DesignSize) gives those boxes.
constexpr TSize DesignSize{1233, 774};
constexpr TSize FullHd{1920, 1080};
const std::string Caption = Latin1(u8"Le ravoulin 1");
// The log line a maximise request leaves; counting it tells whether the program had to ask for the
// state.
const std::string MaximiseRequest = "SetWindowState " + Caption + " maximized";

using TBoxes = std::vector<std::pair<std::string, TRect>>;

// (left, top, right edge, bottom edge) of each component for a client area of Size.
TBoxes ExpectedBoxes(TSize Size)
{
    // Boxes that keep a fixed distance to the right or bottom edge grow with W and H: Label1's
    // right edge is W + 151, so 1384 at width 1233 and 2071 at 1920. Label6 stays fixed at every
    // size.
    const int W = Size.Width, H = Size.Height;
    return {
        {"Shape1", {0, -1, W, H}},
        {"Label1", {432, 312, W + 151, H - 29}},
        {"Label2", {432, 341, W + 223, H}},
        {"Label3", {432, 448, W + 151, H + 107}},
        {"Label4", {432, 544, W + 198, H + 203}},
        {"Label5", {432, 576, W + 151, H + 235}},
        {"Label6", {592, 224, 721, 239}},
    };
}

// Returns null when no component has that name or the component is not a control.
TControl* ScreenComponent(const std::string& Name) { return dynamic_cast<TControl*>(Form2->FindComponent(Name)); }

TBoxes ActualBoxes()
{
    TBoxes Boxes;
    // The names come from ExpectedBoxes so both lists line up in the same order; the boxes built
    // for DesignSize are thrown away.
    for (const auto& [Name, Box] : ExpectedBoxes(DesignSize)) {
        TControl* C = ScreenComponent(Name);
        // A missing control records an empty box, so the comparison fails rather than
        // dereferencing null.
        Boxes.emplace_back(Name, C ? C->BoundsRect() : TRect{});
    }
    return Boxes;
}

// Names each parameterised case after its size, such as "1920x1080".
std::string SizeName(const ::testing::TestParamInfo<TSize>& Info)
{
    return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height);
}

// Counts the lines equal to Line from position From onward; a From past the end is clamped, which
// gives 0 instead of an iterator beyond the log.
std::size_t CountFrom(const std::vector<std::string>& Log, std::size_t From, std::string_view Line)
{
    return static_cast<std::size_t>(std::count(Log.begin() + static_cast<std::ptrdiff_t>(std::min(From, Log.size())), Log.end(), Line));
}

// Fixture for the error screen; RunShowings drives a scripted run and keeps the window system's
// log in Log.
class ScreenTest : public ProgramFixture {
protected:
    // After Start(): the screen is Size large; "OK" arms the timer and the
    // error screen comes up Count times. During(n) runs 10 ms after the n-th
    // showing came up, a key dismisses it 10 ms later, and after the last
    // showing the control window is closed; its Log is kept in Log.
    void RunShowings(TSize ScreenSize, int Count, std::function<void(int)> During)
    {
        // The screen size is set before the run so that maximising gives exactly this client size.
        WS->SetScreenSize(ScreenSize);
        ClickOkAt(1000);
        // The program's own handlers are saved and called from the wrappers, so its behaviour
        // still runs.
        TCloseQueryEvent Query = Form1->OnCloseQuery;
        Form1->OnCloseQuery = [this, Query](TObject* Sender, bool& CanClose) {
            // The copy is taken inside OnCloseQuery, before Query can let the program close.
            Log = WS->Log;
            Query(Sender, CanClose);
        };
        TNotifyEvent Show = Form2->OnShow;
        Form2->OnShow = [this, Show, Count, During](TObject* Sender) {
            Show(Sender);
            // N is this showing's number, captured by value so that later showings do not change
            // it.
            const int N = ++Showings;
            WS->After(10, [During, N] { During(N); });
            // The key and the close are scheduled together; only the last showing closes the
            // control window, so earlier dismissals do not end the run.
            WS->After(20, [this, N, Count] {
                WS->Type(Form2Handle(), 'x');
                if (N == Count)
                    CloseAt(WS->Now() + 10);
            });
        };
        // The run must exit with 0, and the screen must have come up exactly Count times.
        EXPECT_EQ(RunToExit(), 0);
        EXPECT_EQ(Showings, Count);
    }

    int Showings = 0;
    std::vector<std::string> Log;  // the widget set goes at the exit
};

// ---------------------------------------------------------------------------
// Anchors

class ScreenAnchors : public ScreenTest, public ::testing::WithParamInterface<TSize> {};

// Three stages: the boxes as loaded, anchoring applied directly to Size and back, and the boxes a
// real maximised showing produces.
TEST_P(ScreenAnchors, BoxesKeepTheirDistancesToTheAnchoredEdges)
{
    const TSize Size = GetParam();
    Start();
    // The loaded boxes must equal what the formulas give for 1233 x 774.
    ASSERT_EQ(ActualBoxes(), ExpectedBoxes(DesignSize)) << "as loaded";

    // The anchoring on its own, there and back.
    for (const auto& [Name, Box] : ExpectedBoxes(Size))
        ScreenComponent(Name)->AnchorToParent(Size);
    EXPECT_EQ(ActualBoxes(), ExpectedBoxes(Size)) << "anchored directly";
    // Anchoring back to DesignSize must restore the loaded boxes exactly, so the distances do not
    // drift across a round trip.
    for (const auto& [Name, Box] : ExpectedBoxes(Size))
        ScreenComponent(Name)->AnchorToParent(DesignSize);
    EXPECT_EQ(ActualBoxes(), ExpectedBoxes(DesignSize)) << "anchored back to the design size";

    // The client size that the window system reports for the maximised screen.
    RunShowings(Size, 1, [&](int) {
        // These checks run inside the showing while the window is maximised.
        const auto* Window = WS->Window(Form2Handle());
        ASSERT_NE(Window, nullptr);
        EXPECT_EQ(Window->State, TWSWindowState::Maximized);
        EXPECT_EQ(Window->ClientSize, Size);
        // The form's own client size must agree with the one the window system reports.
        EXPECT_EQ((TSize{Form2->ClientWidth(), Form2->ClientHeight()}), Size);
        EXPECT_EQ(ActualBoxes(), ExpectedBoxes(Size)) << "shown maximised";
    });
}

// DesignSize checks the case where nothing moves, FullHd a larger screen, and 1001 x 613 a smaller
// one, where Label1's right edge shrinks from 1384 to 1001 + 151 = 1152.
INSTANTIATE_TEST_SUITE_P(ClientSizes, ScreenAnchors, ::testing::Values(DesignSize, FullHd, TSize{1001, 613}), SizeName);

// ---------------------------------------------------------------------------
// The picture

struct TExpectedText {
    // One expected text: its origin, its string, its size in bytes, its colour and its clip.
    TPoint At;
    std::string Text;
    // The expected size of Text in bytes, checked apart from the string itself.
    std::size_t Bytes;
    TColor Color;
    TRect Clip;
};

class ScreenPicture : public ScreenTest, public ::testing::WithParamInterface<TSize> {};

TEST_P(ScreenPicture, NavyWithWhiteTitleBoxBlackOutlineAndFiveWhiteLines)
{
    const TSize Size = GetParam();
    const int W = Size.Width, H = Size.Height;
    Start();
    RunShowings(Size, 1, [&](int) {
        const TMemoryWidgetSet::TPicture Picture = WS->Paint(Form2Handle());
        ASSERT_EQ(Picture.Size, Size);

        // Navy is the background, White the title box, Black the outline.
        const TRGB Navy{0, 0, 128}, White{255, 255, 255}, Black{0, 0, 0};
        int Wrong = 0;
        // Every pixel is compared, but only the first five mismatches are reported; Wrong still
        // counts them all.
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X) {
                TRGB Expected = Navy;
                // The title box covers x 592 to 720 and y 224 to 238 inclusive, which is Label6's
                // box (592, 224, 721, 239) with its right and bottom edges exclusive.
                if (X >= 592 && X <= 720 && Y >= 224 && Y <= 238)
                    Expected = White;
                else if (X == 0 || X == W - 1 || Y == H - 1)
                    Expected = Black;
                // Thanks to &&, Wrong is only incremented on a mismatch.
                if (Picture.At(X, Y) != Expected && Wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << X << ", " << Y << ") is "
                                  << ::testing::PrintToString(Picture.At(X, Y)) << ", expected "
                                  << ::testing::PrintToString(Expected);
            }
        EXPECT_EQ(Wrong, 0) << "pixels off";

        // Stacking order: the five lines, then the title.
        const std::vector<TExpectedText> Expected = {
            {{432, 312}, Latin1(u8"L'application <Unknow> a provoqué une erreur inattendue."), 56, clWhite, {432, 312, W, H - 29}},
            {{432, 341}, Latin1(u8"dans le module <unknow>. Erreur inconnue à l'adresse 0000:0000"), 62, clWhite, {432, 341, W, H}},
            {{432, 448}, Latin1(u8"Enregistrez votre travail immédiatement"), 39, clWhite, {432, 448, W, H}},
            {{432, 544}, Latin1(u8"Appuyez sur la touche Entrée pour ignorer ou CTRL+ALT+SUPPR"), 59, clWhite, {432, 544, W, H}},
            {{432, 576}, Latin1(u8"pour redémarrer Windows. Vos données seront perdues."), 52, clWhite, {432, 576, W, H}},
            {{592, 224}, "Erreur Windows", 14, clNavy, {592, 224, 721, 239}},
        };
        ASSERT_EQ(Picture.Texts.size(), Expected.size());
        for (std::size_t I = 0; I < Expected.size(); ++I) {
            SCOPED_TRACE("text " + std::to_string(I + 1));
            const auto& Text = Picture.Texts[I];
            EXPECT_EQ(Text.At, Expected[I].At);
            EXPECT_EQ(Text.Text, Expected[I].Text);
            EXPECT_EQ(Text.Text.size(), Expected[I].Bytes);
            EXPECT_EQ(Text.Color, Expected[I].Color);
            // All six texts use the same font description.
            EXPECT_EQ(Text.Font, (TFontDesc{-15, true, false}));
            // Each clip is the box cut by the client area: Label1's right edge W + 151 is cut to W
            // while its bottom H - 29 is kept, and Label6's clip is its own box.
            EXPECT_EQ(Text.Clip, Expected[I].Clip) << "cut at the box's edges and the client area's";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(ClientSizes, ScreenPicture, ::testing::Values(DesignSize, FullHd), SizeName);

struct TWrapCase {
    const char* Text;
    int Width;
    std::vector<std::string> Lines;
};

// Lines break only at spaces, and only where the next word would overrun the width.
TEST(LabelText, BreaksAtSpacesWhereWiderThanTheBox)
{
    // Ten pixels a byte.
    auto Measure = [](std::string_view S) { return static_cast<int>(S.size()) * 10; };
    // "Erreur Windows" is 14 bytes, or 140 px, so it fits in 140 and breaks in 139; "a b" is
    // exactly 30 px, so it fits. A single word wider than the box stays whole on its own line.
    const TWrapCase Cases[] = {
        {"Erreur Windows", 140, {"Erreur Windows"}},
        {"Erreur Windows", 139, {"Erreur", "Windows"}},
        {"un deux trois", 70, {"un deux", "trois"}},
        {"a b c d e", 30, {"a b", "c d", "e"}},
        {"anticonstitutionnellement court", 50, {"anticonstitutionnellement", "court"}},
        {"0000:0000", 30, {"0000:0000"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Text) + " in " + std::to_string(C.Width));
        EXPECT_EQ(WrapText(C.Text, C.Width, Measure), C.Lines);
    }
}

// Records the texts that a control writes, with metrics chosen by the test.
class TMetricCanvas final : public TWSCanvas {
public:
    // Every byte is CharWidth wide and every line LineHeight high, whatever the font.
    TMetricCanvas(int CharWidth, int LineHeight) : FCharWidth(CharWidth), FLineHeight(LineHeight) {}
    void FillRect(const TRect&, TColor) override {}
    void FrameRect(const TRect&, TColor) override {}
    // Only TextOut is recorded; fills, frames and clipping are ignored, so Texts holds only what
    // the label chose to write.
    void TextOut(int X, int Y, std::string_view Text, const TFontDesc&, TColor) override
    {
        Texts.emplace_back(TPoint{X, Y}, std::string(Text));
    }
    TSize TextExtent(std::string_view Text, const TFontDesc&) override
    {
        return {static_cast<int>(Text.size()) * FCharWidth, FLineHeight};
    }
    void SetClip(const TRect&) override {}
    void ResetClip() override {}
    std::vector<std::pair<TPoint, std::string>> Texts;

private:
    int FCharWidth, FLineHeight;
};

TEST_F(ScreenTest, TitleLinesBelowItsBoxAreNotWritten)
{
    Start();
    struct TCase {
        int CharWidth, LineHeight;
        std::vector<std::pair<TPoint, std::string>> Texts;
    };
    // At 9 px a character the title is 126 px, inside the box's 129 px width (592 to 721). At 10
    // px it is 140 px and breaks; a second line at 224 + 18 = 242 would start below the bottom
    // edge at 239, but at 224 + 12 = 236 it starts inside.
    const TCase Cases[] = {
        {9, 18, {{{592, 224}, "Erreur Windows"}}},
        // Broken in two; the second line would start below the 15-pixel box.
        {10, 18, {{{592, 224}, "Erreur"}}},
        // The second line starts inside the box: written, and cut by the clip.
        {10, 12, {{{592, 224}, "Erreur"}, {{592, 236}, "Windows"}}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.CharWidth) + " px a character, lines " + std::to_string(C.LineHeight) + " px");
        TMetricCanvas Canvas(C.CharWidth, C.LineHeight);
        // Label6 is painted straight onto the canvas, outside any showing.
        Form2->Label6->Paint(Canvas);
        EXPECT_EQ(Canvas.Texts, C.Texts);
    }
}

// ---------------------------------------------------------------------------
// The window

using ScreenWindow = ScreenTest;

TEST_F(ScreenWindow, EachShowingIsUndecoratedOnTopAndMaximisedWithoutARequest)
{
    Start();
    std::vector<TWSFormParams> Params;
    std::vector<std::string> Order;
    // The program's handlers are saved and chained, so the screen still behaves as usual.
    TNotifyEvent Show = Form2->OnShow, Activate = Form2->OnActivate;
    Form2->OnShow = [&, Show](TObject* Sender) {
        // Params grows only after Show returns, so Params.size() + 1 is the number of the showing
        // now starting.
        Order.push_back("FormShow " + std::to_string(Params.size() + 1));
        Show(Sender);
        // The params are captured after the program's own OnShow, so they are the values it left.
        Params.push_back(WS->Window(Form2Handle())->Params);
    };
    Form2->OnActivate = [&, Activate](TObject* Sender) {
        // Inside OnActivate, Params.size() is the number of the current showing.
        Order.push_back("FormActivate " + std::to_string(Params.size()));
        Activate(Sender);
        // The form must already count as maximised at every activation.
        EXPECT_EQ(Form2->WindowState(), wsMaximized);
    };
    RunShowings(FullHd, 3, [&](int N) {
        // Focus away and back during the second showing.
        if (N == 2)
            WS->Focus(Form2Handle());
    });

    // One set of params per showing.
    ASSERT_EQ(Params.size(), 3u);
    for (std::size_t I = 0; I < Params.size(); ++I) {
        SCOPED_TRACE("showing " + std::to_string(I + 1));
        const TWSFormParams& P = Params[I];
        EXPECT_EQ(P.Caption, Caption);
        EXPECT_FALSE(P.Decorated);
        EXPECT_FALSE(P.Sizeable);
        EXPECT_FALSE(P.SystemMenu);
        EXPECT_FALSE(P.MinimizeBox);
        EXPECT_FALSE(P.MaximizeBox);
        EXPECT_TRUE(P.StayOnTop);
        EXPECT_EQ(P.Color, clNavy);
        EXPECT_EQ(P.State, TWSWindowState::Maximized);
        // The normal bounds keep the design size at 26, 60 while the window is maximised.
        EXPECT_EQ(P.Bounds, TRect::FromBounds(26, 60, 1233, 774)) << "normal bounds";
    }
    // Three modal shows are logged and no maximise request, since the maximised state already
    // travels in the params.
    EXPECT_EQ(CountFrom(Log, 0, "ShowForm " + Caption + " modal"), 3u);
    EXPECT_EQ(CountFrom(Log, 0, MaximiseRequest), 0u) << "the state is recorded already";
    // The second showing activates twice: once when shown, and again when WS->Focus gives it the
    // focus during that showing.
    EXPECT_EQ(Order, (std::vector<std::string>{"FormShow 1", "FormActivate 1", "FormShow 2", "FormActivate 2",
                                               "FormActivate 2", "FormShow 3", "FormActivate 3"}));
}

TEST_F(ScreenWindow, RestoredByTheWindowSystemIsMaximisedAgainAtTheNextActivation)
{
    Start();
    struct TActivation {
        int Showing;
        TWindowState State;
        TSize Client;
    };
    std::vector<TActivation> Activations;
    // Marks[N - 1] is the log length just after the N-th showing's OnShow.
    std::vector<std::size_t> Marks;  // the Log's length at each showing
    TNotifyEvent Show = Form2->OnShow, Activate = Form2->OnActivate;
    Form2->OnShow = [&, Show](TObject* Sender) {
        Show(Sender);
        Marks.push_back(WS->Log.size());
    };
    Form2->OnActivate = [&, Activate](TObject* Sender) {
        // Records the showing number (the count of showings begun so far), and the state and
        // client size the form sees before the program's handler runs.
        Activations.push_back({static_cast<int>(Marks.size()), Form2->WindowState(), {Form2->ClientWidth(), Form2->ClientHeight()}});
        Activate(Sender);
    };
    // In both showings: the first has been maximised from its recorded state,
    // the second starts from the bounds the first one left.
    RunShowings(FullHd, 2, [&](int N) {
        // The user restores the window in each showing; the check runs 1 ms later, once that
        // restore has led to a second activation.
        WS->UserSetState(Form2Handle(), TWSWindowState::Normal);
        WS->After(1, [&, N] {
            SCOPED_TRACE("showing " + std::to_string(N));
            std::vector<TActivation> Here;
            std::copy_if(Activations.begin(), Activations.end(), std::back_inserter(Here),
                         [N](const TActivation& A) { return A.Showing == N; });
            // Two activations per showing: the first maximised, the second seen as wsNormal with
            // the design client size.
            ASSERT_EQ(Here.size(), 2u);
            EXPECT_EQ(Here[0].State, wsMaximized);
            EXPECT_EQ(Here[1].State, wsNormal) << "recorded from the restore";
            EXPECT_EQ(Here[1].Client, DesignSize) << "normal bounds";
            // Exactly one maximise request since this showing began, made in response to the
            // second activation.
            EXPECT_EQ(CountFrom(WS->Log, Marks[N - 1], MaximiseRequest), 1u);
            EXPECT_EQ(Form2->WindowState(), wsMaximized);
            EXPECT_EQ(WS->Window(Form2Handle())->State, TWSWindowState::Maximized);
            EXPECT_EQ(WS->Window(Form2Handle())->ClientSize, FullHd);
            EXPECT_EQ(ActualBoxes(), ExpectedBoxes(FullHd));
        });
    });
}

// A restore that no activation follows is remembered and fixed when the screen is next shown.
TEST_F(ScreenWindow, RestoredWithNoActivationBeforeTheDismissalIsMaximisedAtTheNextShowing)
{
    Start();
    int Activations = 0;
    std::vector<std::size_t> Marks;
    TNotifyEvent Show = Form2->OnShow, Activate = Form2->OnActivate;
    Form2->OnShow = [&, Show](TObject* Sender) {
        Show(Sender);
        Marks.push_back(WS->Log.size());
    };
    Form2->OnActivate = [&, Activate](TObject* Sender) {
        ++Activations;
        Activate(Sender);
    };
    RunShowings(FullHd, 2, [&](int N) {
        if (N == 1) {
            // Restored, then iconified before the focus could reach it.
            WS->UserSetState(Form2Handle(), TWSWindowState::Normal);
            // Minimised straight after the restore, so no activation falls between them and
            // wsNormal stays recorded.
            WS->UserSetState(Form2Handle(), TWSWindowState::Minimized);
            WS->After(1, [&] {
                // Only the activation at the showing itself, and no request yet.
                EXPECT_EQ(Activations, 1);
                EXPECT_EQ(Form2->WindowState(), wsNormal);
                EXPECT_EQ(CountFrom(WS->Log, 0, MaximiseRequest), 0u);
            });
            return;
        }
        // The next showing asks for it, before it maps the window.
        EXPECT_EQ(CountFrom(WS->Log, Marks[0], MaximiseRequest), 1u);
        ASSERT_GE(WS->Log.size(), Marks[1] + 2);
        // Just after the second OnShow, the first new log line is the maximise request and the
        // next is ShowForm, so the state is set before the window is mapped.
        EXPECT_EQ(WS->Log[Marks[1]], MaximiseRequest);
        EXPECT_EQ(WS->Log[Marks[1] + 1], "ShowForm " + Caption + " modal");
        EXPECT_EQ(Form2->WindowState(), wsMaximized);
        EXPECT_EQ(WS->Window(Form2Handle())->State, TWSWindowState::Maximized);
        EXPECT_EQ(WS->Window(Form2Handle())->ClientSize, FullHd);
        EXPECT_EQ(ActualBoxes(), ExpectedBoxes(FullHd));
    });
}

}  // namespace

// Once its showing has ended, the screen is no longer the focused window,
// even though no other window of the program has taken the focus.
TEST_F(ScreenTest, NoLongerActiveOnceItsShowingHasEnded)
{
    Start();
    ClickOkAt(1000);
    bool Checked = false;
    // OnShow is replaced outright, not chained, so only these steps run when the screen is shown.
    Form2->OnShow = [&](TObject*) {
        WS->After(10, [&] {
            // While shown, the screen is the active form; the key 'a' then dismisses it.
            EXPECT_EQ(Screen->ActiveForm(), Form2);
            WS->Type(Form2Handle(), 'a');
        });
        WS->After(20, [&] {
            // Ten units after the key, the window's handle is gone and the active form is no
            // longer the screen.
            EXPECT_FALSE(Form2->HandleAllocated());
            EXPECT_NE(Screen->ActiveForm(), Form2);
            Checked = true;
            // Closes at once so the run exits; Checked shows these checks actually ran.
            CloseAt(WS->Now());
        });
    };
    EXPECT_EQ(RunToExit(), 0);
    EXPECT_TRUE(Checked);
}
