// The resource list: registration by pieces, the type in upper case, lookup
// by name without regard to case; and what a window is built from when its
// class has no description or one in several pieces.

#include "ReaderFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// Collects the names of the components Owner owns, in the order Components(I) returns them, so an
// ElementsAre check also checks their order.
std::vector<std::string> OwnedNames(const TComponent& Owner)
{
    std::vector<std::string> Out;
    for (int I = 0; I < Owner.ComponentCount(); ++I)
        Out.push_back(Owner.Components(I)->Name());
    return Out;
}

TEST(ResourceList, FindsByNameWithoutRegardToCase)
{
    TResourceList List;
    List.Add("TForm1", "FORMDATA", {"one"});
    List.Add("TForm2", "FORMDATA", {"two"});
    // Every spelling that differs only in letter case returns the same record, whose Name keeps
    // the spelling it was added with.
    for (const char* Name : {"TForm1", "tform1", "TFORM1", "tFoRm1"}) {
        SCOPED_TRACE(Name);
        const TResource* R = List.Find(Name);
        ASSERT_NE(R, nullptr);
        EXPECT_EQ(R->Name, "TForm1");
        EXPECT_EQ(R->Value, "one");
    }
    EXPECT_EQ(List.Find("tform2")->Value, "two");
    // Names that are a prefix or an extension of a record's name, or empty, find nothing: only the
    // whole name matches.
    for (const char* Name : {"TForm", "TForm10", "Form1", ""})
        EXPECT_EQ(List.Find(Name), nullptr) << Name;
}

TEST(ResourceList, TypeIsStoredInUpperCaseAndTakesNoPartInTheLookup)
{
    TResourceList List;
    // The type is given in lower case here, and the lookup below returns it upper-cased.
    List.Add("TForm1", "formdata", {"one"});
    List.Add("TForm2", "RCDATA", {"two"});
    ASSERT_NE(List.Find("tform1"), nullptr);
    EXPECT_EQ(List.Find("tform1")->Type, "FORMDATA");
    EXPECT_EQ(List.Find("tform1")->Value, "one");
    EXPECT_EQ(List.Find("TForm2")->Type, "RCDATA");
}

TEST(ResourceList, NoPiecesRegisterNothing)
{
    TResourceList List;
    // An empty piece list adds no record at all; in contrast, a single empty piece does add one,
    // as the probe test below counts.
    List.Add("TForm1", "FORMDATA", {});
    EXPECT_EQ(List.Count(), 0u);
    EXPECT_EQ(List.Find("TForm1"), nullptr);
}

TEST(ResourceList, PiecesAreJoinedInOrderZerosIncluded)
{
    const std::string Whole = Resources().Find("TForm2")->Value;
    const std::string_view W = Whole;
    TResourceList List;
    List.Add("Whole", "FORMDATA", {W});
    // Cut after the signature, at a zero byte and in the middle of a name, with an empty piece.
    const std::size_t Zero = Whole.find('\0');
    List.Add("Split", "FORMDATA", {W.substr(0, 4), W.substr(4, Zero - 4), W.substr(Zero, 1), {}, W.substr(Zero + 1, 100),
                                   W.substr(Zero + 101)});
    EXPECT_EQ(List.Find("Split")->Value, List.Find("Whole")->Value);
    // The sizes match only if the zero byte and everything after it were kept.
    EXPECT_EQ(List.Find("Split")->Value.size(), Whole.size());
}

// The list is sorted again whenever it has grown since the last lookup.
TEST(ResourceList, RecordsAddedAfterALookupAreFound)
{
    // The first Find comes before the two records that sort ahead of TZeta are added, so each
    // later lookup depends on the list being sorted again.
    TResourceList List;
    List.Add("TZeta", "FORMDATA", {"z"});
    ASSERT_NE(List.Find("TZeta"), nullptr);
    List.Add("TAlpha", "FORMDATA", {"a"});
    List.Add("TMu", "FORMDATA", {"m"});
    EXPECT_EQ(List.Find("talpha")->Value, "a");
    EXPECT_EQ(List.Find("tmu")->Value, "m");
    EXPECT_EQ(List.Find("tzeta")->Value, "z");
    EXPECT_EQ(List.Count(), 3u);
}

TEST(ResourceList, TheProgramsTwoDescriptions)
{
    struct TRow {
        const char* Name;
        std::size_t Bytes;
    } Rows[] = {{"TForm1", 620}, {"TForm2", 2009}};
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Name);
        const TResource* Found = Resources().Find(R.Name);
        ASSERT_NE(Found, nullptr);
        EXPECT_EQ(Found->Name, R.Name);
        EXPECT_EQ(Found->Type, "FORMDATA");
        EXPECT_EQ(Found->Value.size(), R.Bytes);
        EXPECT_EQ(Found->Value.substr(0, 4), "TPF0");
        // Each description starts with the "TPF0" signature and ends in a zero byte.
        EXPECT_EQ(Found->Value.back(), '\0');
    }
    // Both spellings return the same record pointer, not equal copies.
    EXPECT_EQ(Resources().Find("tform2"), Resources().Find("TForm2"));
    const std::string& Control = Resources().Find("TForm1")->Value;
    // The length 5 is passed explicitly because a char-pointer constructor would stop at the first
    // zero byte.
    EXPECT_EQ(Control.substr(Control.size() - 5), std::string("\x02\x2D\x00\x00\x00", 5));
}

using WindowsFromTheList = ReaderFixture;

TEST_F(WindowsFromTheList, AClassWithoutADescriptionIsBuiltEmpty)
{
    Boot();
    struct TRow {
        const char* What;
        std::vector<std::string_view> Pieces;
    };
    // Both rows lead to a window built with no stream content, although only the second adds a
    // record.
    const TRow Rows[] = {{"no pieces", {}}, {"one empty piece", {std::string_view{}}}};
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.What);
        const std::size_t Count = Resources().Count();
        const TClassInfo& Class = TProbeForm::Register(R.Pieces);
        // The count grows by 0 for no pieces and by 1 for one empty piece.
        EXPECT_EQ(Resources().Count(), Count + (R.Pieces.empty() ? 0 : 1));
        TProbeForm* Probe = nullptr;
        ASSERT_NO_THROW(Application->CreateForm(Probe));
        ASSERT_NE(Probe, nullptr);
        // ClassName reports the registered probe name (TProbe followed by a number), because the
        // probe answers with the class it was constructed under.
        EXPECT_EQ(Probe->ClassName(), Class.Name);
        EXPECT_EQ(Probe->Name(), "");
        EXPECT_EQ(Probe->ComponentCount(), 0);
        EXPECT_TRUE(Probe->Controls().empty());
        EXPECT_EQ(Probe->Button1, nullptr);
        EXPECT_EQ(Probe->Label1, nullptr);
        EXPECT_EQ(Probe->Shape1, nullptr);
        EXPECT_EQ(Probe->SpinEdit1, nullptr);
        EXPECT_EQ(Probe->Timer1, nullptr);
        EXPECT_FALSE(Probe->OnShow);
        EXPECT_FALSE(Probe->ComponentState().Contains(csLoading));
    }
}

TEST_F(WindowsFromTheList, ADescriptionInPiecesLoadsAsTheWhole)
{
    Boot();
    const std::string Whole = Resources().Find("TForm2")->Value;
    const std::string_view W = Whole;
    // Cuts at 7 and 507 give pieces of 7, 500 and 1502 bytes; the loaded window must show TForm2's
    // name, its seven owned components in stream order and its values.
    TProbeForm::Register({W.substr(0, 7), W.substr(7, 500), W.substr(507)});
    TProbeForm* Probe = nullptr;
    Application->CreateForm(Probe);
    ASSERT_NE(Probe, nullptr);
    EXPECT_EQ(Probe->Name(), "Form2");
    EXPECT_THAT(OwnedNames(*Probe), ElementsAre("Shape1", "Label1", "Label2", "Label3", "Label4", "Label5", "Label6"));
    EXPECT_EQ(Probe->Width(), 1233);
    EXPECT_EQ(Probe->WindowState(), wsMaximized);
    ASSERT_NE(Probe->Label1, nullptr);
    EXPECT_EQ(Probe->Label1->Font().Height(), -15);
}

// The window's name is made free among the application's components and the
// screen's windows by a suffix.
TEST_F(WindowsFromTheList, ATakenWindowNameGetsASuffix)
{
    // Unlike Boot, the program's windows exist here, so "Form1" is already taken when Second and
    // Third are read from the same description.
    Start();
    TForm1* Second = nullptr;
    TForm1* Third = nullptr;
    Application->CreateForm(Second);
    Application->CreateForm(Third);
    EXPECT_EQ(Form1->Name(), "Form1");
    // The suffix counts up with each further window of the same name: Form1_1, then Form1_2.
    EXPECT_EQ(Second->Name(), "Form1_1");
    EXPECT_EQ(Third->Name(), "Form1_2");
    EXPECT_EQ(Form1, Application->MainForm());
    // Each window reads its own Button1, owned by that window, not shared with Form1.
    EXPECT_NE(Second->Button1, Form1->Button1);
    EXPECT_EQ(Second->Button1->Owner(), Second);

    // A window the application does not own still takes its name on the screen.
    auto* Lone = new TForm(nullptr);
    // Lone has no owner, so the application does not own it, yet its name still blocks the
    // probe's.
    Lone->SetName("Lone");
    TProbeForm* Probe = CreateProbe(TStreamBuilder::Root("TProbe", "Lone").EndObject());
    EXPECT_EQ(Probe->Name(), "Lone_1");
    // Lone was created with new and no owner, so the test deletes it itself.
    delete Lone;

    // A component name is compared without regard to case.
    Probe = CreateProbe(TStreamBuilder::Root("TProbe", "FORM2").EndObject());
    // "FORM2" collides with the existing "Form2" when case is ignored, and the suffixed name keeps
    // the stream's spelling.
    EXPECT_EQ(Probe->Name(), "FORM2_1");
}

}  // namespace
