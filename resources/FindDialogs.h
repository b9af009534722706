// The dialog templates of the Find command, the question of what to find
// and the box that shows the search going on, and their control ids.
#pragma once

#include <windows.h>

constexpr int IDC_FIND_TEXT = 12101;    // the text to find
constexpr int IDC_FIND_KEYS = 12102;    // look at key names
constexpr int IDC_FIND_VALUES = 12103;  // look at value names
constexpr int IDC_FIND_DATA = 12104;    // look at value data
constexpr int IDC_FIND_WHOLE = 12105;   // the whole string only
constexpr int IDC_FIND_KEY = 12106;     // the progress box: the key being searched

// Registers "DlgFind" and "DlgFindProgress", each as its "_E" and "_J"
// template, among the resources of the module.
void RegisterFindDialogs(HINSTANCE instance);
