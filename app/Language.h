// The user-interface language and the screen resolution, fixed at start-up.
#pragma once

// Sets IsJapanese from the device's language, inverted when the setting
// "LangToggle" is non-zero, and DpiX/DpiY from the screen.
void InitLanguage();
