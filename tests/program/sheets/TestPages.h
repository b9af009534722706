// Two page templates for the sheet framework's tests, each in its English
// and Japanese form, laid out like the program's pages: a text and a
// fault button, the tab's label in the template's caption.
#pragma once

#include <windows.h>

namespace qev::test {

constexpr WORD kPageFault = 30;

// Registers "PageFirst_E"/"_J" (tabs "First" / "ﾍﾟｰｼﾞ1") and
// "PageSecond_E"/"_J" (tabs "Second" / "ﾍﾟｰｼﾞ2") for the module.
void RegisterTestPages(HINSTANCE instance);

}  // namespace qev::test
