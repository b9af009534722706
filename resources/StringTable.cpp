/*
 * Registers the program's fixed texts as string resources, one form for both languages.
 */
#include "resources/StringTable.h"

#include <iterator>

#include <qev/resources.h>

namespace {

// Six entries with the numbers 100 to 105; the version page shows 101 onwards.
const QEV_RESOURCE kStrings[] = {
    QEV_STRING(IDS_APP_CLASS_NAME, u"Qevlorn"),
    QEV_STRING(IDS_APP_NAME, u"Qev"),
    QEV_STRING(IDS_ABOUT_VERSION, u"Version 0.83"),
    QEV_STRING(IDS_ABOUT_MAKER1, u"A registry editor for Pocket PC devices"),
    QEV_STRING(IDS_ABOUT_MAKER2, u"Copyright (C) Brackwill"),
    QEV_STRING(IDS_ABOUT_MAKER3, u"All rights reserved."),
};

}  // namespace

void RegisterStringTable(HINSTANCE instance)
{
    QevRegisterResources(instance, kStrings, std::size(kStrings));
}
