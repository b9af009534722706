// The cursor state that SetCursor and ShowCursor keep, for the window
// system that draws it and for the tests that watch it.
#pragma once

#include <windef.h>

namespace qev::user {

// The cursor last set (nullptr: none).
HCURSOR CurrentCursor();

// The resource id (IDC_ARROW, IDC_WAIT, ...) of a system cursor handle, 0
// for nullptr or a handle that is not a system cursor.
WORD SystemCursorId(HCURSOR cursor);

// ShowCursor's display count; a Pocket PC has no mouse, so it starts at -1.
int CursorShowCount();

// True when the cursor is drawn: a cursor is set and the count is not negative.
bool CursorVisible();

}  // namespace qev::user
