// The page templates of the About sheet and the version page's control ids.
#pragma once

#include <windows.h>

// The version page's texts, filled from string-table entries 101 to 105.
constexpr int IDC_ABOUT_NAME = 11901;
constexpr int IDC_ABOUT_VERSION = 11902;
constexpr int IDC_ABOUT_MAKER1 = 11903;
constexpr int IDC_ABOUT_MAKER2 = 11904;
constexpr int IDC_ABOUT_MAKER3 = 11905;

// Registers "FAboutApp", "FAboutMemory" and "FAboutBattery", each as its
// "_E" and "_J" template, among the resources of the module.
void RegisterAboutPages(HINSTANCE instance);
