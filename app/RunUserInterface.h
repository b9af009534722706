// The user interface: the main window and the message loop.
#pragma once

#include <windows.h>

class FMainFrame;

// Runs the user interface shown with showCommand; its result is the exit code.
int RunUserInterface(int showCommand);
// Registers the main window class when it is not yet, and creates the
// window bound to the object with its small icon; false when the class or
// the window cannot be made.
bool CreateMainWindow(FMainFrame& frame, int x, int y, int width, int height, DWORD style, DWORD exStyle,
                      UINT_PTR background);
// Pumps the messages of every window until the quit message: first to the
// open dialogs, then to the main accelerators, then dispatched. Returns
// the quit message's code.
int RunMessageLoop(FMainFrame& frame);
