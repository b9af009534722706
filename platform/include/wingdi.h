// Drawing on the device: device contexts, GDI objects, text and bitmaps.
#pragma once

#include <windef.h>
