// The decision on X errors, driven with the sequences of notices and errors
// that the X connection brings: another client destroys a window of ours
// (the server then processes our requests on it, and on what they were to
// make, in vain), we take windows down ourselves, and the program makes
// requests that fail through its own fault.
#include "widgetset/gtk3/XErrorFilter.h"

#include <gtest/gtest.h>
// After GoogleTest, whose names the protocol's macros (None...) would take.
#include <X11/X.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Our windows, and resources that are no window of ours.
constexpr unsigned long Control = 0x600007, Screen = 0x600100, NextScreen = 0x600180, Box = 0x600200;
constexpr unsigned long Pixmap = 0x600151, Picture = 0x600152, Gc = 0x600153;
constexpr unsigned long Foreign = 0x400001;  // another client's window whose destruction we are told of
constexpr int ExtensionError = FirstExtensionError + 15;  // say, RENDER's BadPicture

struct TStep {
    enum TOp { Make, Destroy, Forget, Error } Op;
    unsigned long Id;
    unsigned long Serial;
    int Code;
    bool Expected;  // Destroy: the window is ours still; Error: the error is taken out
};

TStep Made(unsigned long W) { return {TStep::Make, W, 0, 0, false}; }
TStep Lost(unsigned long W, unsigned long Serial, bool Ours = true) { return {TStep::Destroy, W, Serial, 0, Ours}; }
TStep Forgotten(unsigned long W) { return {TStep::Forget, W, 0, 0, false}; }
TStep Dropped(unsigned long R, int Code, unsigned long Serial) { return {TStep::Error, R, Serial, Code, true}; }
TStep Reported(unsigned long R, int Code, unsigned long Serial) { return {TStep::Error, R, Serial, Code, false}; }

struct TCase {
    const char* Name;
    std::vector<TStep> Steps;
};

void PrintTo(const TCase& Case, std::ostream* Os) { *Os << Case.Name; }

class Sequence : public ::testing::TestWithParam<TCase> {};

TEST_P(Sequence, Verdicts)
{
    TXErrorFilter Filter;
    const std::vector<TStep>& Steps = GetParam().Steps;
    for (std::size_t I = 0; I < Steps.size(); ++I) {
        const TStep& S = Steps[I];
        SCOPED_TRACE("step " + std::to_string(I + 1));
        switch (S.Op) {
        case TStep::Make:
            Filter.Made(S.Id);
            break;
        case TStep::Destroy:
            EXPECT_EQ(Filter.Destroyed(S.Id, S.Serial), S.Expected) << "notice of " << std::hex << S.Id;
            break;
        case TStep::Forget:
            Filter.Forget(S.Id);
            break;
        case TStep::Error:
            EXPECT_EQ(Filter.Drops(S.Id, S.Code, S.Serial), S.Expected)
                << "error " << S.Code << " on " << std::hex << S.Id << std::dec << " at serial " << S.Serial;
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    XErrors, Sequence,
    ::testing::Values(
        // Nothing lost: the program's own faults, on its windows and elsewhere.
        TCase{"GenuineErrorsWithNoLoss",
              {Made(Control), Reported(Control, BadPixmap, 20), Reported(Control, BadWindow, 21),
               Reported(Control, ExtensionError, 22), Reported(Pixmap, BadPixmap, 23), Reported(Gc, BadGC, 24)}},
        // The window's requests fail from the first one the server processed after its destruction.
        TCase{"LostWindowFailsAfterItsDestruction",
              {Made(Control), Made(Screen), Reported(Screen, BadPixmap, 60), Lost(Screen, 100),
               Reported(Screen, BadWindow, 100), Dropped(Screen, BadWindow, 101), Dropped(Screen, BadDrawable, 140),
               Dropped(Screen, BadPixmap, 141), Dropped(Screen, ExtensionError, 142)}},
        // A pixmap, picture or GC made on the lost window was never made: its requests fail too.
        TCase{"WhatWasMadeForItFails",
              {Made(Screen), Lost(Screen, 100), Reported(Pixmap, BadPixmap, 99), Dropped(Pixmap, BadDrawable, 101),
               Dropped(Pixmap, BadPixmap, 102), Dropped(Picture, ExtensionError, 103), Dropped(Gc, BadGC, 104)}},
        // Errors that no missing resource brings are reported meanwhile.
        TCase{"OtherKindsDuringALoss",
              {Made(Screen), Lost(Screen, 100), Reported(Screen, BadValue, 101), Reported(Pixmap, BadMatch, 102),
               Reported(Pixmap, BadAlloc, 103), Reported(Pixmap, BadAccess, 104), Reported(Screen, BadAtom, 105)}},
        // Our other windows are alive: what fails on them is the program's own fault.
        TCase{"LiveWindowDuringALoss",
              {Made(Control), Made(Screen), Lost(Screen, 100), Reported(Control, BadPixmap, 101),
               Reported(Control, BadWindow, 102), Reported(Control, ExtensionError, 103),
               Dropped(Screen, BadPixmap, 104)}},
        // Once every request has been answered, the loss brings nothing more.
        TCase{"LossEndsWhenDealtWith",
              {Made(Control), Made(Screen), Lost(Screen, 100), Dropped(Screen, BadWindow, 101), Forgotten(Screen),
               Reported(Screen, BadWindow, 300), Reported(Pixmap, BadPixmap, 301), Reported(Picture, ExtensionError, 302),
               Reported(Control, BadPixmap, 303), Lost(Screen, 100, false)}},
        // The other client destroyed the screen while we took it down ourselves: our unmap
        // and destroy fail, and so does the freeing of its picture; then the next screen.
        TCase{"DestroyedDuringOurTakeDown",
              {Made(Control), Made(Screen), Lost(Screen, 200), Dropped(Screen, BadWindow, 201),
               Dropped(Screen, BadWindow, 202), Dropped(Picture, ExtensionError, 203), Forgotten(Screen),
               Made(NextScreen), Reported(NextScreen, BadPixmap, 400), Reported(Pixmap, BadPixmap, 401),
               Reported(Control, BadPixmap, 402)}},
        // Taken down by us alone: the notice carries our destroy's serial, and
        // using the window after that is the program's fault.
        TCase{"TakenDownByUs",
              {Made(Box), Lost(Box, 250), Forgotten(Box), Reported(Box, BadWindow, 260), Reported(Pixmap, BadPixmap, 261)}},
        // The destruction of a window that is not ours opens nothing.
        TCase{"ForeignWindowDestroyed",
              {Made(Control), Lost(Foreign, 100, false), Reported(Foreign, BadWindow, 101),
               Reported(Pixmap, BadPixmap, 102), Reported(Picture, ExtensionError, 103)}},
        // Two windows lost one after the other, each dealt with in turn.
        TCase{"TwoLosses",
              {Made(Screen), Made(Box), Lost(Screen, 100), Lost(Box, 150), Reported(Box, BadWindow, 120),
               Dropped(Screen, BadWindow, 120), Dropped(Pixmap, BadPixmap, 120), Forgotten(Screen),
               Dropped(Box, BadWindow, 160), Dropped(Pixmap, BadPixmap, 161), Forgotten(Box),
               Reported(Pixmap, BadPixmap, 170)}},
        // The notice is read off the connection, then dispatched: both tell of one destruction.
        TCase{"NoticeTwice",
              {Made(Screen), Lost(Screen, 100), Lost(Screen, 130), Dropped(Screen, BadWindow, 101)}},
        TCase{"SerialsAcrossAWrap",
              {Made(Screen), Lost(Screen, ULONG_MAX - 1), Reported(Screen, BadWindow, ULONG_MAX - 5),
               Dropped(Screen, BadWindow, ULONG_MAX), Dropped(Screen, BadWindow, 2)}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
