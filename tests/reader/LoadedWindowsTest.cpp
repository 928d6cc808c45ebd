// The two windows as their built-in descriptions make them at start-up:
// components and fields, creation and stacking order, event bindings, the
// component reference, and the stored property values.

#include "ReaderFixture.h"

#include "rtl/Latin1.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Names of the given controls, in their order.
std::vector<std::string> Names(const std::vector<TControl*>& Controls)
{
    std::vector<std::string> Out;
    for (const TControl* C : Controls)
        Out.push_back(C->Name());
    return Out;
}

// Names of the components the owner holds, in index order, which is the order they were created
// in.
std::vector<std::string> OwnedNames(const TComponent& Owner)
{
    std::vector<std::string> Out;
    for (int I = 0; I < Owner.ComponentCount(); ++I)
        Out.push_back(Owner.Components(I)->Name());
    return Out;
}

class LoadedWindows : public ReaderFixture {
protected:
    // Every test in this fixture starts from both windows already loaded.
    void SetUp() override { Start(); }
};

TEST_F(LoadedWindows, EveryFieldHoldsTheComponentOfItsNameAndClass)
{
    struct TRow {
        TCustomForm* Window;
        TComponent* Field;
        const char* Name;
        const char* Class;
        bool Control;
    };
    const TRow Rows[] = {
        {Form1, Form1->Button1, "Button1", "TButton", true},
        {Form1, Form1->Label1, "Label1", "TLabel", true},
        {Form1, Form1->SpinEdit1, "SpinEdit1", "TSpinEdit", true},
        {Form1, Form1->Timer1, "Timer1", "TTimer", false},
        {Form2, Form2->Label1, "Label1", "TLabel", true},
        {Form2, Form2->Label2, "Label2", "TLabel", true},
        {Form2, Form2->Label3, "Label3", "TLabel", true},
        {Form2, Form2->Label4, "Label4", "TLabel", true},
        {Form2, Form2->Label5, "Label5", "TLabel", true},
        {Form2, Form2->Label6, "Label6", "TLabel", true},
        {Form2, Form2->Shape1, "Shape1", "TShape", true},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Window->Name() + "." + R.Name);
        // ASSERT returns from the whole test, so a null field also skips the rows after it.
        ASSERT_NE(R.Field, nullptr);
        EXPECT_EQ(R.Field->Name(), R.Name);
        EXPECT_EQ(R.Field->ClassName(), R.Class);
        EXPECT_EQ(R.Field->Owner(), R.Window);
        // FindComponent searches only the owning window, so each window's Label1 resolves to its
        // own component.
        EXPECT_EQ(R.Window->FindComponent(R.Name), R.Field);
        EXPECT_FALSE(R.Field->ComponentState().Contains(csLoading));
        // Timer1 is the only row that is not a control, so it is the only one that skips the
        // parent check.
        auto* Control = dynamic_cast<TControl*>(R.Field);
        EXPECT_EQ(Control != nullptr, R.Control);
        if (Control) {
            EXPECT_EQ(Control->Parent(), R.Window);
        }
    }
    // Both windows have a Label1, and they are separate objects.
    EXPECT_NE(Form1->Label1, Form2->Label1);
}

TEST_F(LoadedWindows, NamesOwnersAndLoadingState)
{
    EXPECT_EQ(Form1->Name(), "Form1");
    EXPECT_EQ(Form2->Name(), "Form2");
    EXPECT_EQ(Form1->ClassName(), "TForm1");
    EXPECT_EQ(Form2->ClassName(), "TForm2");
    EXPECT_EQ(Form1->Owner(), Application);
    EXPECT_EQ(Form2->Owner(), Application);
    // The application owns exactly the two windows, Form1 first.
    EXPECT_THAT(OwnedNames(*Application), ElementsAre("Form1", "Form2"));
    EXPECT_FALSE(Form1->ComponentState().Contains(csLoading));
    EXPECT_FALSE(Form2->ComponentState().Contains(csLoading));
    EXPECT_EQ(Application->MainForm(), Form1);
    // Loading leaves both windows hidden. Showing them is up to the program.
    EXPECT_FALSE(Form1->Visible());
    EXPECT_FALSE(Form2->Visible());
}

TEST_F(LoadedWindows, CreationOrderIsTheStackingOrder)
{
    EXPECT_THAT(OwnedNames(*Form1), ElementsAre("Label1", "SpinEdit1", "Button1", "Timer1"));
    // Timer1 is owned by Form1 but is not one of its controls.
    EXPECT_THAT(Names(Form1->Controls()), ElementsAre("Label1", "SpinEdit1", "Button1"));
    const std::vector<std::string> Screen2{"Shape1", "Label1", "Label2", "Label3", "Label4", "Label5", "Label6"};
    EXPECT_THAT(OwnedNames(*Form2), ElementsAreArray(Screen2));
    // On the screen, the owned order and the control order are the same list.
    EXPECT_THAT(Names(Form2->Controls()), ElementsAreArray(Screen2));
    // The topmost control wins a point that several cover.
    EXPECT_EQ(Form2->ControlAtPos({600, 230}), Form2->Label6);
    EXPECT_EQ(Form2->ControlAtPos({440, 350}), Form2->Label2);
    EXPECT_EQ(Form2->ControlAtPos({10, 10}), Form2->Shape1);
}

TEST_F(LoadedWindows, ActiveControlIsResolvedOnceTheComponentsExist)
{
    // The stored reference to SpinEdit1 points at the live component once loading is done. The
    // screen has no active control.
    EXPECT_EQ(Form1->ActiveControl(), Form1->SpinEdit1);
    EXPECT_EQ(Form2->ActiveControl(), nullptr);
}

TEST_F(LoadedWindows, TimerKeepsItsDefaultIntervalAndIsNotCounting)
{
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Timer1->Interval(), 1000u);
    EXPECT_FALSE(Form1->Timer1->Counting());
    // Timer1 holds its stored position but keeps the default interval of 1000.
    EXPECT_EQ(Form1->Timer1->DesignLeft(), 45);
    EXPECT_EQ(Form1->Timer1->DesignTop(), 0);
    EXPECT_TRUE(static_cast<bool>(Form1->Timer1->OnTimer));
    // Loading created no timer in the widget set.
    EXPECT_EQ(WS->TimerCount(), 0u);
}

TEST_F(LoadedWindows, EventsBoundAndUnbound)
{
    struct TRow {
        const char* What;
        bool Bound;
        bool Expected;
    };
    // Each Bound value is read while the array is built, after SetUp has loaded both windows.
    const TRow Rows[] = {
        {"Form1.OnActivate", bool(Form1->OnActivate), true},
        {"Form1.OnCloseQuery", bool(Form1->OnCloseQuery), true},
        {"Form1.OnShow", bool(Form1->OnShow), false},
        {"Form1.OnClose", bool(Form1->OnClose), false},
        {"Form1.Button1.OnClick", bool(Form1->Button1->OnClick), true},
        {"Form1.Timer1.OnTimer", bool(Form1->Timer1->OnTimer), true},
        {"Form1.Label1.OnClick", bool(Form1->Label1->OnClick), false},
        {"Form2.OnActivate", bool(Form2->OnActivate), true},
        {"Form2.OnKeyPress", bool(Form2->OnKeyPress), true},
        {"Form2.OnMouseDown", bool(Form2->OnMouseDown), true},
        {"Form2.OnShow", bool(Form2->OnShow), true},
        {"Form2.OnClose", bool(Form2->OnClose), false},
        {"Form2.OnCloseQuery", bool(Form2->OnCloseQuery), false},
        {"Form2.OnHide", bool(Form2->OnHide), false},
        {"Form2.OnClick", bool(Form2->OnClick), false},
        {"Form2.Shape1.OnMouseDown", bool(Form2->Shape1->OnMouseDown), true},
        {"Form2.Shape1.OnClick", bool(Form2->Shape1->OnClick), false},
        {"Form2.Label6.OnMouseDown", bool(Form2->Label6->OnMouseDown), false},
    };
    for (const TRow& R : Rows)
        EXPECT_EQ(R.Bound, R.Expected) << R.What;
}

// The screen's dismissal handlers re-enable the control window's timer,
// whichever of the screen's components raised the event.
TEST_F(LoadedWindows, EveryDismissalBindingRunsTheScreensHandler)
{
    struct TRow {
        const char* What;
        std::function<void()> Raise;
    };
    std::vector<TRow> Rows;
    for (TLabel* L : {Form2->Label1, Form2->Label2, Form2->Label3, Form2->Label4, Form2->Label5, Form2->Label6})
        Rows.push_back({"OnClick of a label", [L] { L->OnClick(L); }});
    // The buttons and positions vary, showing that the handler does not depend on them.
    Rows.push_back({"OnMouseDown of Shape1", [] { Form2->Shape1->OnMouseDown(Form2->Shape1, mbRight, {}, 5, 5); }});
    Rows.push_back({"OnMouseDown of the window", [] { Form2->OnMouseDown(Form2, mbMiddle, {}, 5, 5); }});
    Rows.push_back({"OnKeyPress of the window", [] {
                        char Key = 'x';
                        Form2->OnKeyPress(Form2, Key);
                    }});
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        // The index is added because the six label rows share one name.
        SCOPED_TRACE(std::string(Rows[I].What) + " #" + std::to_string(I));
        // Turned off before each raise, so that Enabled afterwards can only come from the handler.
        Form1->Timer1->SetEnabled(false);
        Rows[I].Raise();
        EXPECT_TRUE(Form1->Timer1->Enabled());
    }
}

TEST_F(LoadedWindows, CaptionsAreTheStoredLatin1Bytes)
{
    struct TRow {
        const char* What;
        const std::string& Caption;
        std::string Expected;
        std::size_t Bytes;
    };
    // The byte counts show that each accented letter is stored as one byte. For example,
    // "Enregistrez votre travail immédiatement" is 39 bytes, one fewer than in UTF-8.
    const TRow Rows[] = {
        {"Form1", Form1->Caption(), Latin1(u8"Le ravoulin 1"), 13},
        {"Form1.Label1", Form1->Label1->Caption(), "Dur\xE9" "e de la ravoulance", 22},
        {"Form1.Button1", Form1->Button1->Caption(), "OK", 2},
        {"Form2", Form2->Caption(), Latin1(u8"Le ravoulin 1"), 13},
        {"Form2.Label1", Form2->Label1->Caption(), Latin1(u8"L'application <Unknow> a provoqué une erreur inattendue."), 56},
        {"Form2.Label2", Form2->Label2->Caption(),
         Latin1(u8"dans le module <unknow>. Erreur inconnue à l'adresse 0000:0000"), 62},
        {"Form2.Label3", Form2->Label3->Caption(), Latin1(u8"Enregistrez votre travail immédiatement"), 39},
        {"Form2.Label4", Form2->Label4->Caption(),
         Latin1(u8"Appuyez sur la touche Entrée pour ignorer ou CTRL+ALT+SUPPR"), 59},
        {"Form2.Label5", Form2->Label5->Caption(), Latin1(u8"pour redémarrer Windows. Vos données seront perdues."), 52},
        {"Form2.Label6", Form2->Label6->Caption(), "Erreur Windows", 14},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.What);
        EXPECT_EQ(R.Caption, R.Expected);
        EXPECT_EQ(R.Caption.size(), R.Bytes);
    }
}

TEST_F(LoadedWindows, StoredAndDefaultValues)
{
    using TAll = TAnchors;
    // Anchor and font-style sets are compared by their bits.
    const auto AllAnchors = TAll{akTop, akLeft, akRight, akBottom}.Bits();
    const auto TopLeft = TAll{akTop, akLeft}.Bits();
    const auto Bold = TFontStyles{fsBold}.Bits();
    struct TRow {
        const char* Component;
        const char* Property;
        std::function<std::int64_t()> Actual;
        std::int64_t Expected;
    };
    // Widens enum values to std::int64_t, so every row shares one type.
    auto E = [](auto V) { return static_cast<std::int64_t>(V); };
    // Rows marked "(default)" hold values the description does not store. Scroll-bar Page is one
    // less than the client size (380 gives 379, 1233 gives 1232). Shape1 starts at y -1 and is 775
    // tall, one more than the 774-pixel client.
    std::vector<TRow> Rows = {
        {"Form1", "Left", [] { return Form1->Left(); }, 290},
        {"Form1", "Top", [] { return Form1->Top(); }, 175},
        {"Form1", "Width", [] { return Form1->Width(); }, 380},
        {"Form1", "Height", [] { return Form1->Height(); }, 79},
        {"Form1", "ClientWidth", [] { return Form1->ClientWidth(); }, 380},
        {"Form1", "ClientHeight", [] { return Form1->ClientHeight(); }, 79},
        {"Form1", "HorzScrollBar.Page", [] { return Form1->HorzScrollBar().Page(); }, 379},
        {"Form1", "VertScrollBar.Page", [] { return Form1->VertScrollBar().Page(); }, 78},
        {"Form1", "PixelsPerInch", [] { return Form1->PixelsPerInch(); }, 95},
        {"Form1", "BorderStyle (default)", [&] { return E(Form1->BorderStyle()); }, E(bsSizeable)},
        {"Form1", "BorderIcons (default)", [] { return Form1->BorderIcons().Bits(); },
         TBorderIcons{biSystemMenu, biMinimize, biMaximize}.Bits()},
        {"Form1", "FormStyle (default)", [&] { return E(Form1->FormStyle()); }, E(fsNormal)},
        {"Form1", "WindowState (default)", [&] { return E(Form1->WindowState()); }, E(wsNormal)},
        {"Form1", "Position (default)", [&] { return E(Form1->Position()); }, E(poDesigned)},
        {"Form1", "KeyPreview (default)", [] { return Form1->KeyPreview(); }, false},
        {"Form1", "Color (default)", [] { return Form1->Color(); }, clBtnFace},
        {"Label1", "Left", [] { return Form1->Label1->Left(); }, 24},
        {"Label1", "Top", [] { return Form1->Label1->Top(); }, 32},
        {"Label1", "Color", [] { return Form1->Label1->Color(); }, clNone},
        {"Label1", "ParentColor", [] { return Form1->Label1->ParentColor(); }, false},
        {"Label1", "AutoSize (default)", [] { return Form1->Label1->AutoSize(); }, true},
        {"Label1", "Anchors (default)", [] { return Form1->Label1->Anchors().Bits(); }, TopLeft},
        {"SpinEdit1", "Left", [] { return Form1->SpinEdit1->Left(); }, 176},
        {"SpinEdit1", "Top", [] { return Form1->SpinEdit1->Top(); }, 24},
        {"SpinEdit1", "Width", [] { return Form1->SpinEdit1->Width(); }, 74},
        {"SpinEdit1", "Height", [] { return Form1->SpinEdit1->Height(); }, 20},
        {"SpinEdit1", "MinValue", [] { return Form1->SpinEdit1->MinValue(); }, 30},
        {"SpinEdit1", "MaxValue", [] { return Form1->SpinEdit1->MaxValue(); }, 600},
        {"SpinEdit1", "Value", [] { return Form1->SpinEdit1->Value(); }, 200},
        {"SpinEdit1", "TabOrder", [] { return Form1->SpinEdit1->TabOrder(); }, 0},
        {"SpinEdit1", "Increment (default)", [] { return Form1->SpinEdit1->Increment(); }, 1},
        {"SpinEdit1", "TabStop (default)", [] { return Form1->SpinEdit1->TabStop(); }, true},
        {"Button1", "Left", [] { return Form1->Button1->Left(); }, 272},
        {"Button1", "Top", [] { return Form1->Button1->Top(); }, 16},
        {"Button1", "Width", [] { return Form1->Button1->Width(); }, 86},
        {"Button1", "Height", [] { return Form1->Button1->Height(); }, 38},
        {"Button1", "BorderSpacing.InnerBorder", [] { return Form1->Button1->BorderSpacing().InnerBorder(); }, 2},
        {"Button1", "TabOrder", [] { return Form1->Button1->TabOrder(); }, 1},
        {"Button1", "Default (default)", [] { return Form1->Button1->Default(); }, false},
        {"Button1", "Cancel (default)", [] { return Form1->Button1->Cancel(); }, false},
        {"Button1", "AutoSize (default)", [] { return Form1->Button1->AutoSize(); }, false},
        {"Form2", "Left", [] { return Form2->Left(); }, 26},
        {"Form2", "Top", [] { return Form2->Top(); }, 60},
        {"Form2", "Width", [] { return Form2->Width(); }, 1233},
        {"Form2", "Height", [] { return Form2->Height(); }, 774},
        {"Form2", "ClientWidth", [] { return Form2->ClientWidth(); }, 1233},
        {"Form2", "ClientHeight", [] { return Form2->ClientHeight(); }, 774},
        {"Form2", "HorzScrollBar.Page", [] { return Form2->HorzScrollBar().Page(); }, 1232},
        {"Form2", "VertScrollBar.Page", [] { return Form2->VertScrollBar().Page(); }, 773},
        {"Form2", "BorderIcons", [] { return Form2->BorderIcons().Bits(); }, 0},
        {"Form2", "BorderStyle", [&] { return E(Form2->BorderStyle()); }, E(bsNone)},
        {"Form2", "Color", [] { return Form2->Color(); }, clNavy},
        {"Form2", "FormStyle", [&] { return E(Form2->FormStyle()); }, E(fsStayOnTop)},
        {"Form2", "WindowState", [&] { return E(Form2->WindowState()); }, E(wsMaximized)},
        {"Form2", "PixelsPerInch", [] { return Form2->PixelsPerInch(); }, 95},
        {"Form2", "KeyPreview (default)", [] { return Form2->KeyPreview(); }, false},
        {"Shape1", "Left (default)", [] { return Form2->Shape1->Left(); }, 0},
        {"Shape1", "Top", [] { return Form2->Shape1->Top(); }, -1},
        {"Shape1", "Width", [] { return Form2->Shape1->Width(); }, 1233},
        {"Shape1", "Height", [] { return Form2->Shape1->Height(); }, 775},
        {"Shape1", "Anchors", [] { return Form2->Shape1->Anchors().Bits(); }, AllAnchors},
        {"Shape1", "Brush.Color", [] { return Form2->Shape1->Brush().Color(); }, clNavy},
        {"Shape1", "Pen.Color (default)", [] { return Form2->Shape1->Pen().Color(); }, clBlack},
        {"Shape1", "Pen.Width (default)", [] { return Form2->Shape1->Pen().Width(); }, 1},
        {"Shape1", "Shape (default)", [&] { return E(Form2->Shape1->Shape()); }, E(stRectangle)},
        {"Label6", "Left", [] { return Form2->Label6->Left(); }, 592},
        {"Label6", "Top", [] { return Form2->Label6->Top(); }, 224},
        {"Label6", "Width", [] { return Form2->Label6->Width(); }, 129},
        {"Label6", "Height", [] { return Form2->Label6->Height(); }, 15},
        {"Label6", "Color", [] { return Form2->Label6->Color(); }, clWhite},
        {"Label6", "Font.Color", [] { return Form2->Label6->Font().Color(); }, clNavy},
        {"Label6", "Font.Height", [] { return Form2->Label6->Font().Height(); }, -15},
        {"Label6", "Font.Style", [] { return Form2->Label6->Font().Style().Bits(); }, Bold},
        {"Label6", "Transparent", [] { return Form2->Label6->Transparent(); }, false},
        {"Label6", "Anchors (default)", [] { return Form2->Label6->Anchors().Bits(); }, TopLeft},
    };
    // Label1 to Label5 of the screen differ only in Top and Width.
    const struct {
        // A pointer to member picks one of the screen's five line labels. Each row reads that
        // label through Form2.
        TLabel* TForm2::*Field;
        const char* Name;
        int Top;
        int Width;
    } Lines[] = {{&TForm2::Label1, "Label1", 312, 952}, {&TForm2::Label2, "Label2", 341, 1024},
                 {&TForm2::Label3, "Label3", 448, 952}, {&TForm2::Label4, "Label4", 544, 999},
                 {&TForm2::Label5, "Label5", 576, 952}};
    for (const auto& L : Lines) {
        // Get wraps a reader into a row getter that looks up Form2->*F when it is called, not when
        // the row is built.
        auto Get = [F = L.Field](auto Read) { return [F, Read] { return static_cast<std::int64_t>(Read(*(Form2->*F))); }; };
        // All five lines share Left 432 and Height 433.
        Rows.push_back({L.Name, "Left", Get([](TLabel& C) { return C.Left(); }), 432});
        Rows.push_back({L.Name, "Top", Get([](TLabel& C) { return C.Top(); }), L.Top});
        Rows.push_back({L.Name, "Width", Get([](TLabel& C) { return C.Width(); }), L.Width});
        Rows.push_back({L.Name, "Height", Get([](TLabel& C) { return C.Height(); }), 433});
        Rows.push_back({L.Name, "Anchors", Get([](TLabel& C) { return C.Anchors().Bits(); }), AllAnchors});
        Rows.push_back({L.Name, "AutoSize", Get([](TLabel& C) { return C.AutoSize(); }), false});
        Rows.push_back({L.Name, "Color", Get([](TLabel& C) { return C.Color(); }), clNone});
        Rows.push_back({L.Name, "ParentColor", Get([](TLabel& C) { return C.ParentColor(); }), false});
        Rows.push_back({L.Name, "Font.Color", Get([](TLabel& C) { return C.Font().Color(); }), clWhite});
        Rows.push_back({L.Name, "Font.Height", Get([](TLabel& C) { return C.Font().Height(); }), -15});
        Rows.push_back({L.Name, "Font.Style", Get([](TLabel& C) { return C.Font().Style().Bits(); }), Bold});
    }
    // Each failure names the component and the property.
    for (const TRow& R : Rows)
        EXPECT_EQ(R.Actual(), R.Expected) << R.Component << "." << R.Property;
}

// Loading records the screen's maximised state without asking the window
// system for anything: neither window is showing yet.
TEST_F(LoadedWindows, LoadingRequestsNoWindowStateAndNoTimer)
{
    for (const std::string& Line : WS->Log) {
        // rfind with position 0 only matches at the start, so each check asserts that no log line
        // begins with the prefix.
        EXPECT_NE(Line.rfind("SetWindowState", 0), 0u) << Line;
        EXPECT_NE(Line.rfind("ShowForm", 0), 0u) << Line;
        EXPECT_NE(Line.rfind("CreateTimer", 0), 0u) << Line;
    }
}

// A test window with the screen's table shape: the handler runs on the
// window that owns the description, with the raising component as Sender.
TEST_F(LoadedWindows, HandlersRunOnTheWindowWithTheComponentAsSender)
{
    // A probe window with the screen's shape: the window and Shape1 bound to FormMouseDown, and
    // six labels all bound to Label6Click.
    TStreamBuilder Stream = TStreamBuilder::Root("TProbe", "Screen");
    Stream.Ident("OnMouseDown", "FormMouseDown").End();
    Stream.Object("TShape", "Shape1").Ident("OnMouseDown", "FormMouseDown").EndObject();
    for (int I = 1; I <= 6; ++I)
        Stream.Object("TLabel", "Label" + std::to_string(I)).Ident("OnClick", "Label6Click").EndObject();
    Stream.End();
    TProbeForm* Probe = CreateProbe(Stream);
    ASSERT_NE(Probe, nullptr);
    // Shape1 and the six labels. Index 0 is Shape1, and indices 1 to 6 are the labels in creation
    // order.
    ASSERT_EQ(Probe->ComponentCount(), 7);

    Probe->OnMouseDown(Probe, mbLeft, {}, 1, 2);
    Probe->Shape1->OnMouseDown(Probe->Shape1, mbLeft, {}, 1, 2);
    for (int I = 1; I < 7; ++I) {
        // The static_cast relies on indices 1 to 6 being the labels.
        auto* Label = static_cast<TLabel*>(Probe->Components(I));
        Label->OnClick(Label);
    }
    // Two mouse-downs followed by six clicks, recorded in the order they were raised.
    ASSERT_EQ(Probe->Calls.size(), 8u);
    EXPECT_EQ(Probe->Calls[0].Handler, "FormMouseDown");
    EXPECT_EQ(Probe->Calls[0].Sender, Probe);
    EXPECT_EQ(Probe->Calls[1].Handler, "FormMouseDown");
    EXPECT_EQ(Probe->Calls[1].Sender, Probe->Shape1);
    for (int I = 1; I < 7; ++I) {
        SCOPED_TRACE(I);
        // Label I's call comes after the two mouse-down calls, at index I + 1.
        EXPECT_EQ(Probe->Calls[static_cast<std::size_t>(I) + 1].Handler, "Label6Click");
        EXPECT_EQ(Probe->Calls[static_cast<std::size_t>(I) + 1].Sender, Probe->Components(I));
    }
    // Each handler ran on the probe window that owns the description, whatever the Sender.
    for (const auto& Call : Probe->Calls)
        EXPECT_EQ(Call.Self, Probe);
}

}  // namespace
