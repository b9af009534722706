// The device's own icons (IDI_APPLICATION, IDI_HAND, IDI_QUESTION,
// IDI_EXCLAMATION, IDI_ASTERISK), drawn at the large-icon size.
#pragma once

#include <windows.h>

namespace qev::resource {

// A shared icon, or null (ERROR_RESOURCE_NAME_NOT_FOUND) for another name.
HICON SystemIcon(LPCWSTR name);

}  // namespace qev::resource
