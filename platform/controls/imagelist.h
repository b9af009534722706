// Image lists as their fellow controls and the window system see them.
// Internal to the platform; the image lists themselves use the public API.
#pragma once

#include <commctrl.h>

namespace qev::controls {

// Destroys every image list when the window system stops, before GDI lets
// go of the icons: a list held from before then fails as a stale handle.
void ResetImageLists();

}  // namespace qev::controls
