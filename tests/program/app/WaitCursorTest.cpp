// The wait cursor: shown as IDC_WAIT while an operation runs, the arrow and
// the previous show count afterwards.
#include <windows.h>

#include "TestDevice.h"
#include "app/WaitCursor.h"

namespace {

using WaitCursorTest = qev::test::DeviceTest;

// The show count, read without changing it.
int ShowCount()
{
    ShowCursor(TRUE);
    return ShowCursor(FALSE);
}

TEST_F(WaitCursorTest, BeginShowsTheWaitCursorAndEndRestoresTheArrow)
{
    int before = ShowCount();
    BeginWaitCursor();
    EXPECT_EQ(LoadCursorW(nullptr, IDC_WAIT), GetCursor());
    EXPECT_EQ(before + 1, ShowCount());
    EndWaitCursor();
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), GetCursor());
    EXPECT_EQ(before, ShowCount());
}

TEST_F(WaitCursorTest, NestedOperationsKeepTheCursorShownUntilTheOuterEnds)
{
    int before = ShowCount();
    BeginWaitCursor();
    BeginWaitCursor();
    EndWaitCursor();
    EXPECT_EQ(before + 1, ShowCount());
    EndWaitCursor();
    EXPECT_EQ(before, ShowCount());
}

}  // namespace
