// The dialog templates of the four value editors and their control ids.
#pragma once

#include <windows.h>

constexpr int IDC_VALUE_NAME = 10701;  // the value's name, read-only
constexpr int IDC_VALUE_DATA = 10702;  // the value's data as text
constexpr int IDC_BASE_HEX = 11201;    // DWORD editor: the number in hexadecimal
constexpr int IDC_BASE_DEC = 11202;    // DWORD editor: the number in decimal

// Registers "DlgEditStr", "DlgEditMStr", "DlgEditBin" and "DlgEditDword",
// each as its "_E" and "_J" template, among the resources of the module.
void RegisterEditorDialogs(HINSTANCE instance);
