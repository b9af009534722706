/*
 * Registers three embedded PNG images as bitmap resources under the numbers the header gives them.
 */
#include "resources/Bitmaps.h"

#include <iterator>

#include <qev/resources.h>

#include "shell_images.h"

void RegisterBitmaps(HINSTANCE instance)
{
    // The table is a local, filled on each call from the pointers and sizes that shell_images.h
    // declares.
    const QEV_RESOURCE bitmaps[] = {
        {RT_BITMAP, MAKEINTRESOURCEW(IDB_MENUBAR_BUTTONS), shell_images_menubar_buttons_png, shell_images_menubar_buttons_png_size},
        {RT_BITMAP, MAKEINTRESOURCEW(IDB_GAUGE), shell_images_gauge_png, shell_images_gauge_png_size},
        {RT_BITMAP, MAKEINTRESOURCEW(IDB_TOOLBAR), shell_images_toolbar_buttons_png, shell_images_toolbar_buttons_png_size},
    };
    QevRegisterResources(instance, bitmaps, std::size(bitmaps));
}
