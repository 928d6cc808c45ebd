// Faulty descriptions: each fails the window's creation with the error class
// and message of its row, empties the window's reference and leaves no
// half-built window behind.

#include "ReaderFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::AllOf;
using ::testing::Eq;
using ::testing::HasSubstr;
using ::testing::Matcher;
using ::testing::StartsWith;

using S = TStreamBuilder;

// One row of the failure table: a label for the trace, the description bytes to register, the
// expected exception class name and a matcher for its message.
struct TFailure {
    const char* What;
    std::string Stream;
    // Compared by text against the exception's ClassName(), so it must match the dynamic class
    // exactly, such as EReadError or EClassNotFound.
    const char* Class;
    // A matcher rather than a string, so rows whose message includes an open-ended part can check
    // just a prefix and the offending name.
    Matcher<const std::string&> Message;
};

// The control window's description ends in a zero byte, so this stops the stream one byte short of
// its end; on an empty string, Size - 1 wraps and substr returns the whole string.
std::string WithoutLastByte(const std::string& Bytes) { return Bytes.substr(0, Bytes.size() - 1); }

// The root is named "Form1" as in the control window; the class name of the
// record does not matter, the probe class is chosen by the registration.
S Root() { return S::Root("TForm1", "Form1"); }

// The rows are built on each call, after the program's descriptions are in the resource list,
// because one row is derived from the real TForm1 record.
std::vector<TFailure> Failures()
{
    // Find's result is dereferenced unchecked, so the program's TForm1 record must be registered
    // before this runs.
    const std::string ControlWindow = Resources().Find("TForm1")->Value;
    // Rows with a dotted or component-level error carry the path of the component and property
    // being read ("Form1.Left", "Button1.OnClick"), while structural faults found outside a
    // property give the bare "Read Error".
    return {
        {"signature", S::Root("TForm1", "Form1", "TPF1").EndObject().Bytes(), "EReadError",
         Eq("Invalid Filer Signature")},
        {"fewer bytes than a signature", "TPF", "EReadError", Eq("Invalid Filer Signature")},
        {"nothing after the signature", "TPF0", "EReadError", Eq("Read Error")},
        {"root without the end of its children", Root().End().Bytes(), "EReadError", Eq("Read Error")},
        {"control window less its last byte", WithoutLastByte(ControlWindow), "EReadError", Eq("Read Error")},
        {"stream ends inside a value", Root().Raw("Left", 3, "\x22").Bytes(), "EReadError",
         Eq("Error reading Form1.Left: Read Error")},
        {"stream ends inside a property name", Root().Bytes() + "\x04" "Le", "EReadError", Eq("Read Error")},
        {"integer given as a string", Root().Str("Left", "290").EndObject().Bytes(), "EReadError",
         Eq("Error reading Form1.Left: Invalid value for property")},
        {"value type outside the format", Root().Raw("Top", 0x2A, "\x01").EndObject().Bytes(), "EReadError",
         Eq("Error reading Form1.Top: Invalid value for property")},
        {"enumeration value unknown", Root().Ident("BorderStyle", "bsRound").EndObject().Bytes(), "EReadError",
         Eq("Error reading Form1.BorderStyle: Invalid value for property")},
        {"colour name unknown", Root().Ident("Color", "clMauve").EndObject().Bytes(), "EReadError",
         Eq("Error reading Form1.Color: Invalid value for property")},
        {"Boolean given as an integer", Root().Int("KeyPreview", 1).EndObject().Bytes(), "EReadError",
         Eq("Error reading Form1.KeyPreview: Invalid value for property")},
        {"object property given a value", Root().Int("HorzScrollBar", 1).EndObject().Bytes(), "EReadError",
         Eq("Error reading Form1.HorzScrollBar: Invalid value for property")},
        {"handler missing on Button1", Root().End().Object("TButton", "Button1").Int("Left", 272)
             .Ident("OnClick", "Button2Click").EndObject().End().Bytes(), "EReadError",
         Eq("Error reading Button1.OnClick: Invalid value for property")},
        {"handler missing on the window", Root().Ident("OnShow", "FormHide").EndObject().Bytes(), "EReadError",
         Eq("Error reading Form1.OnShow: Invalid value for property")},
        {"handler with another parameter list", Root().End().Object("TButton", "Button1")
             .Ident("OnClick", "FormKeyPress").EndObject().End().Bytes(), "EReadError",
         Eq("Error reading Button1.OnClick: Invalid value for property")},
        {"unnamed component: its class name", Root().End().Object("TButton", "").Ident("OnClick", "Nope")
             .EndObject().End().Bytes(), "EReadError", Eq("Error reading TButton.OnClick: Invalid value for property")},
        {"set member unknown", Root().Set("BorderIcons", {"biSystemMenu", "biClose"}).EndObject().Bytes(),
         "EReadError", Eq("Error reading Form1.BorderIcons: Invalid Property Value")},
        {"set member unknown behind a dot", Root().End().Object("TLabel", "Label1").Set("Font.Style", {"fsBlink"})
             .EndObject().End().Bytes(), "EReadError", Eq("Error reading Label1.Font.Style: Invalid Property Value")},
        {"set given as an identifier", Root().Ident("BorderIcons", "biSystemMenu").EndObject().Bytes(),
         "EReadError", Eq("Error reading Form1.BorderIcons: Invalid value for property")},
        {"read-only property", Root().Int("Fixed", 3).EndObject().Bytes(), "EReadError",
         Eq("Error reading Form1.Fixed: Property is read-only")},
        {"dotted name through a number", Root().Int("Left.Page", 1).EndObject().Bytes(), "EReadError",
         Eq("Error reading Form1.Left.Page: Invalid property path")},
        {"dotted name through an unknown name", Root().Int("ScrollBar.Page", 1).EndObject().Bytes(), "EReadError",
         Eq("Error reading Form1.ScrollBar.Page: Invalid property path")},
        {"unknown property", Root().Int("Colour", 1).EndObject().Bytes(), "EReadError",
         AllOf(StartsWith("Error reading Form1.Colour: "), HasSubstr("\"Colour\""))},
        {"unknown property behind a dot", Root().End().Object("TLabel", "Label1").Int("Font.Size", 9)
             .EndObject().End().Bytes(), "EReadError",
         AllOf(StartsWith("Error reading Label1.Font.Size: "), HasSubstr("Font.Size"))},
        {"a control has no stored values", Root().End().Object("TButton", "Button1").Int("right", 1)
             .EndObject().End().Bytes(), "EReadError",
         AllOf(StartsWith("Error reading Button1.right: "), HasSubstr("\"right\""))},
        {"stored value given as a string", Root().End().Object("TTimer", "Timer1").Str("left", "45")
             .EndObject().End().Bytes(), "EReadError", Eq("Error reading Timer1.left: Invalid value for property")},
        {"unresolved component reference", Root().Ident("ActiveControl", "SpinEdit9").EndObject().Bytes(),
         "EReadError", AllOf(StartsWith("Error reading Form1.ActiveControl: "), HasSubstr("SpinEdit9"))},
        {"reference to a control that takes no focus", Root().Ident("ActiveControl", "Label1").End()
             .Object("TLabel", "Label1").EndObject().End().Bytes(), "EReadError",
         Eq("Error reading Form1.ActiveControl: Invalid value for property")},
        {"unknown class", Root().End().Object("TGauge", "Gauge1").EndObject().End().Bytes(), "EClassNotFound",
         HasSubstr("TGauge")},
        {"instance name not an identifier", Root().End().Object("TButton", "1st").EndObject().End().Bytes(),
         "EComponentError", HasSubstr("1st")},
        {"window name not an identifier", S::Root("TForm1", "Form 1").EndObject().Bytes(), "EComponentError",
         HasSubstr("Form 1")},
        {"instance name taken", Root().End().Object("TButton", "Button1").EndObject()
             .Object("TLabel", "BUTTON1").EndObject().End().Bytes(), "EComponentError", HasSubstr("BUTTON1")},
        {"field of another class", Root().End().Object("TLabel", "Button1").EndObject().End().Bytes(),
         "EComponentError", HasSubstr("Button1")},
    };
}

using ReadFailures = ReaderFixture;

// Each row registers a fresh probe class, so the next CreateForm reads that row's stream and no
// earlier row's record can be found in its place.
TEST_F(ReadFailures, EachRowFailsTheCreationAndLeavesNothing)
{
    // Only the units are initialised, so no program window exists and every window count below
    // starts from the probe-free state.
    Boot();
    for (const TFailure& Row : Failures()) {
        SCOPED_TRACE(Row.What);
        TProbeForm::Register(Row.Stream);
        // Snapshots taken after registration but before creation; a failed creation must return
        // all three to these values, so nothing half-built stays listed on the screen, owned by
        // the application or alive.
        const std::size_t Forms = Screen->Forms().size();
        const int Owned = Application->ComponentCount();
        const int Alive = TProbeForm::Alive;
        TProbeForm* Reference = nullptr;
        try {
            // CreateForm is expected to throw; reaching the next line means the description was
            // accepted.
            Application->CreateForm(Reference);
            // ADD_FAILURE records the error without leaving the loop, so the remaining rows still
            // run.
            ADD_FAILURE() << "the window was created";
        } catch (const Exception& E) {
            EXPECT_STREQ(E.ClassName(), Row.Class);
            EXPECT_THAT(E.Message(), Row.Message);
        }
        EXPECT_EQ(Reference, nullptr);
        EXPECT_EQ(Screen->Forms().size(), Forms);
        EXPECT_EQ(Application->ComponentCount(), Owned);
        // Alive counts constructed but not destroyed probes, so equality shows the partly read
        // window was also deleted.
        EXPECT_EQ(TProbeForm::Alive, Alive);
    }
    // The first window the application creates becomes the main form, so it staying empty after
    // every row shows no failed creation was kept as the main form.
    EXPECT_EQ(Application->MainForm(), nullptr);
}

// Wherever the real descriptions are cut short, the structure is incomplete.
TEST_F(ReadFailures, EveryProperPrefixOfARealDescriptionIsAReadError)
{
    // Each prefix is read directly into a stand-alone probe, without the application, so only the
    // reader's own error is checked.
    Boot();
    for (const char* Class : {"TForm1", "TForm2"}) {
        const std::string Whole = Resources().Find(Class)->Value;
        // Lengths start at 4, the length of the "TPF0" signature: a shorter cut fails the
        // signature check with "Invalid Filer Signature" instead, as the table rows show; the
        // whole length is excluded because the complete stream is valid.
        for (std::size_t Length = 4; Length < Whole.size(); ++Length) {
            SCOPED_TRACE(std::string(Class) + " cut at " + std::to_string(Length));
            // Made with no owner on the stack, so it is destroyed at the end of each iteration
            // whatever the read did.
            TProbeForm Window(nullptr);
            try {
                ReadDescription(std::string_view(Whole).substr(0, Length), Window, [](std::string_view) { return false; });
                ADD_FAILURE() << "read without error";
            } catch (const EReadError& E) {
                // A cut falling inside a property value is reported with the path being read, as
                // in "Error reading Form1.Left: Read Error"; any other cut gives the plain
                // message.
                EXPECT_THAT(E.Message(), ::testing::AnyOf(Eq("Read Error"),
                                                          AllOf(StartsWith("Error reading "), ::testing::EndsWith(": Read Error"))));
            }
        }
    }
}

}  // namespace
