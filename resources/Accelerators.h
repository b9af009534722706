// The main window's accelerator table.
#pragma once

#include <windows.h>

constexpr UINT IDR_ACCELERATOR_MAIN = 100;

// Registers the accelerator table among the resources of the module instance.
void RegisterAccelerators(HINSTANCE instance);
