#include "ProgramFixture.h"

using CycleSmoke = ProgramFixture;

TEST_F(CycleSmoke, FirstInterruptionAndDismissal)
{
    Start();
    std::vector<std::uint64_t> Shown;
    ClickOkAt(1000, 500);
    WS->At(1600, [&] { EXPECT_EQ(Form1->Timer1->Interval(), 109762u); });
    // Each time the screen comes up, note the time and dismiss it with a key 100 ms later.
    Form2->OnShow = [&](TObject*) {
        Shown.push_back(WS->Now());
        Form2->SetWindowState(wsMaximized);
        if (Shown.size() < 4)
            WS->After(100, [&] { WS->Type(Form2Handle(), 'a'); });
        else
            WS->After(100, [&] {
                WS->Type(Form2Handle(), '\r');
                CloseAt(WS->Now() + 50);
            });
    };
    EXPECT_EQ(RunToExit(), 0);
    ASSERT_EQ(Shown.size(), 4u);
    EXPECT_EQ(Shown[0], 1500u + 109762u);
    EXPECT_EQ(Shown[1], Shown[0] + 100 + 118568u);
    EXPECT_EQ(Shown[2], Shown[1] + 100 + 143037u);
    EXPECT_EQ(Shown[3], Shown[2] + 100 + 168853u);
}
