// The wait cursor that brackets every long operation.
#pragma once

void BeginWaitCursor();
void EndWaitCursor();
