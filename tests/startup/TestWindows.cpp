/*
 * Builds the published class information for two test-only window classes. At static
 * initialisation, it registers TBrokenForm's compiled description as a FORMDATA resource, so the
 * description is in place before any window is created.
 */
#include "TestWindows.h"

#include "classes/Resources.h"

// The array and its Size companion follow descc's output naming: SYMBOL[] and SYMBOLSize.
extern const unsigned char TBrokenFormDescription[];
extern const std::size_t TBrokenFormDescriptionSize;

const TClassInfo& TBrokenForm::ClassInfo()
{
    using namespace Published;
    // Publishes the FormShow method but no fields.
    static const TClassInfo Info{"TBrokenForm", &TForm::ClassInfo(), &CreateComponent<TBrokenForm>, {}, {},
                                 {Method("FormShow", &TBrokenForm::FormShow)}};
    return Info;
}

const TClassInfo& TBareForm::ClassInfo()
{
    using namespace Published;
    // Publishes Button1 and FormShow; no resource is registered under this name.
    static const TClassInfo Info{"TBareForm", &TForm::ClassInfo(), &CreateComponent<TBareForm>, {},
                                 {Field("Button1", &TBareForm::Button1)},
                                 {Method("FormShow", &TBareForm::FormShow)}};
    return Info;
}

namespace {

// Registered the way the program's units register theirs, before any window exists.
const struct TRegistration {
    TRegistration()
    {
        // Runs during static initialisation, whose order relative to other translation units is
        // unspecified.
        Resources().Add("TBrokenForm", "FORMDATA", {AsBytes({TBrokenFormDescription, TBrokenFormDescriptionSize})});
    }
} Registration;

}  // namespace
