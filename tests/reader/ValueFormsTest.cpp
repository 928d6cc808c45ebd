// Value forms that the program's descriptions do not use but the loader
// accepts, names compared without regard to case, and what a description
// may set on the window while it is being read.

#include "ReaderFixture.h"

#include "rtl/Latin1.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using S = TStreamBuilder;

// Each test in this fixture starts from Boot(), then builds its stream with TStreamBuilder and
// loads it through CreateProbe.
class ValueForms : public ReaderFixture {
protected:
    void SetUp() override { Boot(); }
};

TEST_F(ValueForms, AcceptedWhereTheLoaderExpectsThem)
{
    // One case of the table: a label for SCOPED_TRACE, the encoded stream, and the checks to run
    // on the loaded probe.
    struct TRow {
        const char* What;
        std::string Stream;
        std::function<void(TProbeForm&)> Check;
    };
    // End() closes the root's property list and opens its child list, Props writes Button1's
    // properties, EndObject() closes the button's properties and children, and the last End()
    // closes the root's child list.
    auto WithButton = [](const std::function<void(S&)>& Props) {
        S B = S::Root("TProbe", "Probe");
        B.End().Object("TButton", "Button1");
        Props(B);
        return B.EndObject().End().Bytes();
    };
    // The explicit length of 3 keeps the zero byte; built from the literal alone the string would
    // stop at the zero and hold only "a".
    const std::string ZeroInside("a\0b", 3);
    // Int picks the smallest form, so rows that need a given form call Int8, Int16 or Int32
    // directly: through Int, 290 would go out as vaInt16 and -1 as vaInt8.
    const std::vector<TRow> Rows = {
        {"vaInt32 integer", S::Root("TProbe", "Probe").Int32("Left", 290).Int32("Tag", -100000).EndObject().Bytes(),
         [](TProbeForm& P) {
             // 290 is 0x122, written as the four bytes 22 01 00 00 although two would hold it.
             EXPECT_EQ(P.Left(), 290);
             // -100000 is outside the 16-bit range, so this value also checks that a negative
             // four-byte value keeps its sign.
             EXPECT_EQ(P.Tag(), -100000);
         }},
        {"vaInt16 for a small integer", S::Root("TProbe", "Probe").Int16("Top", -1).Int8("Width", 127).EndObject().Bytes(),
         [](TProbeForm& P) {
             // -1 in vaInt16 is the two bytes FF FF, which must be read as signed to give -1 and
             // not 65535.
             EXPECT_EQ(P.Top(), -1);
             // 127 is the largest value vaInt8 holds, written as the single byte 7F.
             EXPECT_EQ(P.Width(), 127);
         }},
        {"vaTrue", S::Root("TProbe", "Probe").Bool("KeyPreview", true).EndObject().Bytes(),
         [](TProbeForm& P) { EXPECT_TRUE(P.KeyPreview()); }},
        {"vaLString", S::Root("TProbe", "Probe").LStr("Caption", Latin1(u8"Durée")).EndObject().Bytes(),
         [](TProbeForm& P) { EXPECT_EQ(P.Caption(), "Dur\xE9" "e"); }},
        {"a zero byte inside a string", S::Root("TProbe", "Probe").Str("Caption", ZeroInside).EndObject().Bytes(),
         [&](TProbeForm& P) { EXPECT_EQ(P.Caption(), ZeroInside); }},
        {"vaNil for a component reference", S::Root("TProbe", "Probe").Nil("ActiveControl").EndObject().Bytes(),
         [](TProbeForm& P) { EXPECT_EQ(P.ActiveControl(), nullptr); }},
        {"vaNil for an event bound before", S::Root("TProbe", "Probe").Ident("OnShow", "FormShow").Nil("OnShow")
             .EndObject().Bytes(),
         [](TProbeForm& P) { EXPECT_FALSE(P.OnShow); }},
        {"vaNil on a component's event", WithButton([](S& B) { B.Ident("OnClick", "Button1Click").Nil("OnClick"); }),
         [](TProbeForm& P) { EXPECT_FALSE(P.Button1->OnClick); }},
        {"integer as a named integer", S::Root("TProbe", "Probe").Ident("Color", "clnavy").EndObject().Bytes(),
         [](TProbeForm& P) { EXPECT_EQ(P.Color(), clNavy); }},
        {"names in another case", S::Root("TProbe", "Probe").Int("LEFT", 7).Ident("borderstyle", "BSNONE")
             .Set("BorderIcons", {"BIHELP"}).Int("horzscrollbar.PAGE", 5).EndObject().Bytes(),
         [](TProbeForm& P) {
             // The property name, the identifier, the set member and both halves of the dotted
             // name are each spelt in a case other than the declared one.
             EXPECT_EQ(P.Left(), 7);
             EXPECT_EQ(P.BorderStyle(), bsNone);
             EXPECT_EQ(P.BorderIcons(), TBorderIcons{biHelp});
             // "horzscrollbar.PAGE" reaches Page on the HorzScrollBar sub-object through a dotted
             // path.
             EXPECT_EQ(P.HorzScrollBar().Page(), 5);
         }},
        {"a class name in another case", S::Root("TProbe", "Probe").End().Object("tbutton", "Button1").EndObject()
             .End().Bytes(),
         [](TProbeForm& P) { EXPECT_NE(P.Button1, nullptr); }},
        {"stored values of a timer, in any integer form",
         S::Root("TProbe", "Probe").End().Object("TTimer", "Timer1").Int32("left", 45).Int16("TOP", -3).EndObject()
             .End().Bytes(),
         [](TProbeForm& P) {
             // The timer's stored left and top are read back through DesignLeft and DesignTop, one
             // from vaInt32 and one from vaInt16, with lower- and upper-case names.
             EXPECT_EQ(P.Timer1->DesignLeft(), 45);
             EXPECT_EQ(P.Timer1->DesignTop(), -3);
         }},
        {"later records override earlier ones", S::Root("TProbe", "Probe").Int("Left", 1).Int("Left", 2).EndObject().Bytes(),
         [](TProbeForm& P) { EXPECT_EQ(P.Left(), 2); }},
    };
    // Each row gets its own probe, deleted at the end of the iteration; an ASSERT failure returns
    // from the whole test, so the rows after it do not run.
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.What);
        TProbeForm* Probe = nullptr;
        // ASSERT_NO_THROW turns a loader exception into a failure for this row instead of an
        // exception escaping the test.
        ASSERT_NO_THROW(Probe = CreateProbe(R.Stream));
        ASSERT_NE(Probe, nullptr);
        R.Check(*Probe);
        delete Probe;
    }
}

// Handler names spelt in another case still bind, and the recorded call carries the method's own
// spelling.
TEST_F(ValueForms, AHandlerNameInAnotherCaseBindsToTheMethod)
{
    TProbeForm* Probe = CreateProbe(S::Root("TProbe", "Probe").Ident("OnActivate", "FORMACTIVATE").End()
                                        .Object("TButton", "Button1").Ident("OnClick", "button1click").EndObject()
                                        .End());
    ASSERT_TRUE(Probe->OnActivate);
    ASSERT_TRUE(Probe->Button1->OnClick);
    // Both events are called by hand, so Calls records them in this order: the form's first, then
    // the button's.
    Probe->OnActivate(Probe);
    Probe->Button1->OnClick(Probe->Button1);
    ASSERT_EQ(Probe->Calls.size(), 2u);
    // The names recorded are "FormActivate" and "Button1Click", not the "FORMACTIVATE" and
    // "button1click" written in the stream.
    EXPECT_EQ(Probe->Calls[0].Handler, "FormActivate");
    EXPECT_EQ(Probe->Calls[1].Handler, "Button1Click");
    EXPECT_EQ(Probe->Calls[1].Sender, Probe->Button1);
}

// Any 32-bit position and size is taken; the control's box is then clipped
// at the ends of the range rather than wrapped round to an inverted box.
TEST_F(ValueForms, BoundsAtTheEndsOfTheRangeGiveABoxThatIsNotInverted)
{
    // The form gets left INT32_MAX and height -5; the button gets left 10 with width INT32_MAX and
    // top -2 with height INT32_MAX.
    TProbeForm* Probe = CreateProbe(S::Root("TProbe", "Probe").Int32("Left", INT32_MAX).Int32("Top", INT32_MIN)
                                        .Int("Width", 380).Int("Height", -5).End()
                                        .Object("TButton", "Button1").Int("Left", 10).Int32("Width", INT32_MAX)
                                        .Int32("Top", -2).Int32("Height", INT32_MAX).EndObject()
                                        .End());
    ASSERT_NE(Probe, nullptr);
    // The positions at the ends of the range are kept unchanged.
    EXPECT_EQ(Probe->Left(), INT32_MAX);
    EXPECT_EQ(Probe->Top(), INT32_MIN);
    // With left at INT32_MAX, any positive width would overflow Right, yet the box must still keep
    // Right >= Left.
    EXPECT_GE(Probe->BoundsRect().Right, Probe->BoundsRect().Left);
    EXPECT_GE(Probe->Width(), 0);
    // The negative height of -5 comes out as a height of 0.
    EXPECT_EQ(Probe->Height(), 0);
    const TRect Box = Probe->Button1->BoundsRect();
    EXPECT_EQ(Box.Left, 10);
    // 10 + INT32_MAX overflows, so Right is clipped to INT32_MAX, which leaves a width of
    // INT32_MAX - 10.
    EXPECT_EQ(Box.Right, INT32_MAX);
    EXPECT_EQ(Box.Top, -2);
    // -2 + INT32_MAX fits in range, so the bottom is INT32_MAX - 2 with no clipping.
    EXPECT_EQ(Box.Bottom, INT32_MAX - 2);
    EXPECT_EQ(Probe->Button1->Width(), INT32_MAX - 10);
}

// A label sizes itself to its caption in its font, whatever height the
// description gives the font.
TEST_F(ValueForms, ALabelSizedInAnExtremeFontKeepsABoxThatIsNotInverted)
{
    // -15 comes first so that Normal is set from it before the extreme heights are compared
    // against it.
    const std::int32_t Heights[] = {-15, INT32_MIN, INT32_MAX};
    TSize Normal;
    for (std::int32_t Height : Heights) {
        SCOPED_TRACE(Height);
        TProbeForm* Probe = CreateProbe(S::Root("TProbe", "Probe").End()
                                            .Object("TLabel", "Label1").Str("Caption", "Erreur Windows")
                                            .Int("Font.Height", Height).EndObject()
                                            .End());
        ASSERT_NE(Probe, nullptr);
        // The size checks only mean something if the label sizes itself, so AutoSize is asserted
        // first.
        ASSERT_TRUE(Probe->Label1->AutoSize());
        const TSize Size{Probe->Label1->Width(), Probe->Label1->Height()};
        // The -15 size is the baseline; an extreme height, however it is read, must not give a
        // smaller box than that.
        if (Height == -15) {
            Normal = Size;
        } else {
            EXPECT_GE(Size.Width, Normal.Width);
            EXPECT_GE(Size.Height, Normal.Height);
        }
        // A positive width and height at every font height shows the box was neither inverted nor
        // collapsed.
        EXPECT_GT(Size.Width, 0);
        EXPECT_GT(Size.Height, 0);
        delete Probe;
    }
}

// A description that makes its window visible must not run the window's
// handlers on a half-read window: the window is shown once it is complete.
TEST_F(ValueForms, AWindowMadeVisibleByItsDescriptionIsShownOnceLoaded)
{
    // Visible is set to true before Caption and before the child button is read, so a show at that
    // moment would see a half-built window.
    TProbeForm* Probe = CreateProbe(S::Root("TProbe", "Probe").Ident("OnShow", "FormShow").Bool("Visible", true)
                                        .Str("Caption", "Shown").End()
                                        .Object("TButton", "Button1").EndObject()
                                        .End());
    ASSERT_NE(Probe, nullptr);
    // Exactly one OnShow call, and Loading false within it, shows the show came after the read had
    // finished.
    ASSERT_EQ(Probe->Calls.size(), 1u);
    EXPECT_EQ(Probe->Calls[0].Handler, "FormShow");
    EXPECT_FALSE(Probe->Calls[0].Loading);
    // HasButton1 shows that the child read after Visible already existed when the handler ran.
    EXPECT_TRUE(Probe->Calls[0].HasButton1);
    EXPECT_TRUE(Probe->Visible());
    EXPECT_TRUE(Probe->Showing());
    // The memory widget set's window for this handle must be mapped and carry the caption that was
    // read after Visible.
    const TMemoryWidgetSet::TWindow* Window = WS->Window(Probe->Handle());
    ASSERT_NE(Window, nullptr);
    EXPECT_TRUE(Window->Mapped);
    EXPECT_EQ(Window->Params.Caption, "Shown");
}

// Hidden again before its end, the window is not shown at all.
TEST_F(ValueForms, VisibleThenHiddenByTheDescriptionStaysHidden)
{
    // Visible is set to true and then to false within the same description.
    TProbeForm* Probe = CreateProbe(S::Root("TProbe", "Probe").Ident("OnShow", "FormShow").Bool("Visible", true)
                                        .Bool("Visible", false).EndObject());
    ASSERT_NE(Probe, nullptr);
    // No OnShow call means the pending show was dropped, not carried out and then undone.
    EXPECT_TRUE(Probe->Calls.empty());
    EXPECT_FALSE(Probe->Visible());
    // rfind("ShowForm", 0) returns 0 only when a line starts with "ShowForm", so no show request
    // reached the window system.
    for (const std::string& Line : WS->Log)
        EXPECT_NE(Line.rfind("ShowForm", 0), 0u) << Line;
}

}  // namespace
