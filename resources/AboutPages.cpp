/*
 * Builds the property page templates for version, memory and battery and registers each under an
 * English and a Japanese name. Control records are pointed at by a DLGTEMPLATEW, which in turn is
 * pointed at by a row of the resource table, so the tables stand at namespace scope and live as
 * long as the program. The single register function hands the finished table over.
 */
#include "resources/AboutPages.h"

#include <iterator>

#include <qev/resources.h>

#include "resources/DialogRows.h"
#include "resources/Icons.h"

namespace {

// The version page is the same in both languages: its texts come from the
// string table, which has one form.
const DLGITEMTEMPLATEW kVersionItems[] = {
    {IconStyle, 0, 2, 2, 20, 20, NoControlId, WC_STATIC, MAKEINTRESOURCEW(IDI_PROGRAM)},
    {TextStyle, 0, 28, 4, 100, 10, IDC_ABOUT_NAME, WC_STATIC, u""},
    {TextStyle, 0, 28, 14, 100, 10, IDC_ABOUT_VERSION, WC_STATIC, u""},
    {TextStyle, 0, 4, 24, 130, 20, IDC_ABOUT_MAKER1, WC_STATIC, u""},
    {TextStyle, 0, 4, 44, 130, 10, IDC_ABOUT_MAKER2, WC_STATIC, u""},
    {TextStyle, 0, 4, 54, 130, 10, IDC_ABOUT_MAKER3, WC_STATIC, u""},
};

// Both templates point at the same array, so std::size gives 6 controls for each, and a row added
// above shows up in both languages.
const DLGTEMPLATEW kAboutAppE = PropertyPage(u"Version", kVersionItems, std::size(kVersionItems));
const DLGTEMPLATEW kAboutAppJ = PropertyPage(u"ﾊﾞｰｼﾞｮﾝ", kVersionItems, std::size(kVersionItems));
// The memory and battery pages draw everything themselves.
const DLGTEMPLATEW kAboutMemoryE = PropertyPage(u"Memory", nullptr, 0);
const DLGTEMPLATEW kAboutMemoryJ = PropertyPage(u"ﾒﾓﾘ", nullptr, 0);
const DLGTEMPLATEW kAboutBatteryE = PropertyPage(u"Battery", nullptr, 0);
const DLGTEMPLATEW kAboutBatteryJ = PropertyPage(u"ﾊﾞｯﾃﾘ", nullptr, 0);

// The size in each row is that of the DLGTEMPLATEW alone; the controls are reached through the
// pointer inside it.
const QEV_RESOURCE kAboutPages[] = {
    {RT_DIALOG, u"FAboutApp_E", &kAboutAppE, sizeof(kAboutAppE)},
    {RT_DIALOG, u"FAboutApp_J", &kAboutAppJ, sizeof(kAboutAppJ)},
    {RT_DIALOG, u"FAboutMemory_E", &kAboutMemoryE, sizeof(kAboutMemoryE)},
    {RT_DIALOG, u"FAboutMemory_J", &kAboutMemoryJ, sizeof(kAboutMemoryJ)},
    {RT_DIALOG, u"FAboutBattery_E", &kAboutBatteryE, sizeof(kAboutBatteryE)},
    {RT_DIALOG, u"FAboutBattery_J", &kAboutBatteryJ, sizeof(kAboutBatteryJ)},
};

}  // namespace

void RegisterAboutPages(HINSTANCE instance)
{
    QevRegisterResources(instance, kAboutPages, std::size(kAboutPages));
}
