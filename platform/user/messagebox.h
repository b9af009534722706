// Message boxes as the window system presents them: MessageBoxW asks the
// test's handler first, then the screen's presenter, and shows the box
// headless (on standard error and the terminal) when neither is set.
#pragma once

#include <functional>

#include <qev/device.h>

namespace qev::user {

// The window system registers the presenter that shows boxes on the device
// screen; an empty function removes it.
using ScreenMessageBox = std::function<int(const device::MessageBoxRequest&)>;
void SetScreenMessageBox(ScreenMessageBox presenter);

// The box's default answer: the button MB_DEFBUTTONn names among those of
// its type.
int DefaultButton(UINT type);

// The answer of a box closed without one (nobody to ask, the end of input,
// the device closing it): the button that changes nothing, Cancel or No
// where the box has one, else its default button.
int UnansweredButton(UINT type);

}  // namespace qev::user
