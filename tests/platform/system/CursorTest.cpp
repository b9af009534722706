// The cursor state the wait cursor relies on.
#include <set>

#include <gtest/gtest.h>
#include <windows.h>

#include "user/cursor.h"

namespace {

// Checks the handles of the system cursors, the current cursor and the show count, reading them
// through both the Win32 calls and the qev::user queries. No fixture resets this state: one test
// expects to begin with the arrow set, another with a show count of -1, so a new test must not
// disturb what they start from.
TEST(CursorTest, SystemCursorsHaveDistinctStableHandles)
{
    const LPCWSTR ids[] = {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZEWE, IDC_SIZENS, IDC_NO};
    std::set<HCURSOR> handles;
    for (LPCWSTR id : ids) {
        HCURSOR cursor = LoadCursorW(nullptr, id);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(LoadCursorW(nullptr, id), cursor);
        EXPECT_EQ(qev::user::SystemCursorId(cursor), reinterpret_cast<ULONG_PTR>(id));
        handles.insert(cursor);
    }
    // The set drops duplicates, so the sizes match only if no two ids share a handle.
    EXPECT_EQ(handles.size(), std::size(ids));
    SetLastError(0);
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadCursorW(nullptr, u"arrow"), nullptr);
}

TEST(CursorTest, SetCursorAnswersThePreviousOne)
{
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(qev::user::CurrentCursor(), wait);
    EXPECT_EQ(SetCursor(nullptr), wait);
    // Null is the true previous cursor here, set by the line before, and not a failure.
    EXPECT_EQ(SetCursor(arrow), nullptr);

    SetLastError(0);
    EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(0x1234)), nullptr);  // not a cursor: nothing changes
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
    EXPECT_EQ(GetCursor(), arrow);
}

// No mouse on a Pocket PC: the cursor shows only while a ShowCursor(TRUE)
// is outstanding, as the wait cursor does.
TEST(CursorTest, ShowCursorCountsFromHidden)
{
    EXPECT_EQ(qev::user::CursorShowCount(), -1);
    EXPECT_FALSE(qev::user::CursorVisible());
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // ShowCursor answers the new count, and 0 is the first value at which the cursor shows.
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(qev::user::CursorVisible());
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_EQ(ShowCursor(FALSE), 0);
    EXPECT_TRUE(qev::user::CursorVisible());
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(qev::user::CursorVisible());
    ShowCursor(TRUE);
    // The count is back at 0, yet nothing shows: visibility needs both a count of at least 0 and a
    // cursor that is set.
    SetCursor(nullptr);
    EXPECT_FALSE(qev::user::CursorVisible());
}

}  // namespace
