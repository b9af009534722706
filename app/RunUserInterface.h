// The user interface: the main window and the message loop.
#pragma once

// Runs the user interface shown with showCommand; its result is the exit code.
int RunUserInterface(int showCommand);
