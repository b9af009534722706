/*
 * Registers the program's icons, each as one or two PNG images of type RT_ICON plus an
 * RT_GROUP_ICON record that lists them. A lookup by icon number finds the group, and the group's
 * entries lead by number to the images. The group records are constants at namespace scope, while
 * the table joining them to the embedded image bytes is built when RegisterIcons runs. A new icon
 * therefore needs a number, a group record and a table row for the group and for each image.
 */
#include "resources/Icons.h"

#include <iterator>

#include <qev/resources.h>

#include "about_icons.h"
#include "file_icons.h"
#include "pane_icons.h"

namespace {

// An icon group naming its one 16x16, 32-bit image; the image carries the
// group's number as its own.
constexpr QEV_ICON_GROUP<1> Group(WORD id)
{
    // The values follow the RT_GROUP_ICON layout: reserved 0, type 1 for icons and a count of one
    // image, then that image's width, height, planes, bit depth and number.
    return {0, 1, 1, {{16, 16, 0, 0, 1, 32, 0, id}}};
}

// A group of one 32x32 image carrying the group's number.
constexpr QEV_ICON_GROUP<1> LargeGroup(WORD id)
{
    return {0, 1, 1, {{32, 32, 0, 0, 1, 32, 0, id}}};
}

// Group(IDI_DEVICE) yields a group whose image number is 133, the same as the group's. The two do
// not collide, because RT_ICON and RT_GROUP_ICON are separate resource types.
const QEV_ICON_GROUP<1> kDevice = Group(IDI_DEVICE);
const QEV_ICON_GROUP<1> kFolderClosed = Group(IDI_FOLDER_CLOSED);
const QEV_ICON_GROUP<1> kFolderOpen = Group(IDI_FOLDER_OPEN);
const QEV_ICON_GROUP<1> kValueText = Group(IDI_VALUE_TEXT);
const QEV_ICON_GROUP<1> kValueMulti = Group(IDI_VALUE_MULTI);
const QEV_ICON_GROUP<1> kValueBinary = Group(IDI_VALUE_BINARY);
// Two images in one group cannot both have the group's number, so the 32x32 one is 100, like the
// group, and the 16x16 one is 1100. The count of 2 must match the number of entries that follow.
const QEV_ICON_GROUP<2> kProgram = {
    0, 1, 2, {{32, 32, 0, 0, 1, 32, 0, IDI_PROGRAM}, {16, 16, 0, 0, 1, 32, 0, IDI_PROGRAM_SMALL_IMAGE}}};
const QEV_ICON_GROUP<1> kAboutMemory = LargeGroup(IDI_ABOUT_MEMORY);
const QEV_ICON_GROUP<1> kAboutCard = LargeGroup(IDI_ABOUT_CARD);
const QEV_ICON_GROUP<1> kAboutBattery = LargeGroup(IDI_ABOUT_BATTERY);

// The .reg file icon: the shell and the page show the large image, a
// small view the 16x16 one.
const QEV_ICON_GROUP<2> kRegFile = {
    0, 1, 2, {{32, 32, 0, 0, 1, 32, 0, IDI_REG_FILE}, {16, 16, 0, 0, 1, 32, 0, IDI_REG_FILE_SMALL_IMAGE}}};

}  // namespace

void RegisterIcons(HINSTANCE instance)
{
    // Every image number used in a group record needs an RT_ICON row here with the same number.
    // Nine icons take two rows and the two with a second size take three, 24 rows in all.
    const QEV_RESOURCE icons[] = {
        {RT_ICON, MAKEINTRESOURCEW(IDI_DEVICE), pane_icons_device_16_png, pane_icons_device_16_png_size},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_DEVICE), &kDevice, sizeof kDevice},
        {RT_ICON, MAKEINTRESOURCEW(IDI_FOLDER_CLOSED), pane_icons_folder_closed_16_png, pane_icons_folder_closed_16_png_size},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_FOLDER_CLOSED), &kFolderClosed, sizeof kFolderClosed},
        {RT_ICON, MAKEINTRESOURCEW(IDI_FOLDER_OPEN), pane_icons_folder_open_16_png, pane_icons_folder_open_16_png_size},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_FOLDER_OPEN), &kFolderOpen, sizeof kFolderOpen},
        {RT_ICON, MAKEINTRESOURCEW(IDI_VALUE_TEXT), pane_icons_value_text_16_png, pane_icons_value_text_16_png_size},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_VALUE_TEXT), &kValueText, sizeof kValueText},
        {RT_ICON, MAKEINTRESOURCEW(IDI_VALUE_MULTI), pane_icons_value_multi_16_png, pane_icons_value_multi_16_png_size},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_VALUE_MULTI), &kValueMulti, sizeof kValueMulti},
        {RT_ICON, MAKEINTRESOURCEW(IDI_VALUE_BINARY), pane_icons_value_binary_16_png, pane_icons_value_binary_16_png_size},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_VALUE_BINARY), &kValueBinary, sizeof kValueBinary},
        {RT_ICON, MAKEINTRESOURCEW(IDI_PROGRAM), about_icons_program_32_png, about_icons_program_32_png_size},
        {RT_ICON, MAKEINTRESOURCEW(IDI_PROGRAM_SMALL_IMAGE), about_icons_program_16_png, about_icons_program_16_png_size},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_PROGRAM), &kProgram, sizeof kProgram},
        {RT_ICON, MAKEINTRESOURCEW(IDI_ABOUT_MEMORY), about_icons_about_memory_32_png, about_icons_about_memory_32_png_size},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_ABOUT_MEMORY), &kAboutMemory, sizeof kAboutMemory},
        {RT_ICON, MAKEINTRESOURCEW(IDI_ABOUT_CARD), about_icons_about_card_32_png, about_icons_about_card_32_png_size},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_ABOUT_CARD), &kAboutCard, sizeof kAboutCard},
        {RT_ICON, MAKEINTRESOURCEW(IDI_ABOUT_BATTERY), about_icons_about_battery_32_png, about_icons_about_battery_32_png_size},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_ABOUT_BATTERY), &kAboutBattery, sizeof kAboutBattery},
        {RT_ICON, MAKEINTRESOURCEW(IDI_REG_FILE), file_icons_reg_file_32_png, file_icons_reg_file_32_png_size},
        {RT_ICON, MAKEINTRESOURCEW(IDI_REG_FILE_SMALL_IMAGE), file_icons_reg_file_16_png, file_icons_reg_file_16_png_size},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_REG_FILE), &kRegFile, sizeof kRegFile},
    };
    QevRegisterResources(instance, icons, std::size(icons));
}
