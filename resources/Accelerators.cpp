#include "resources/Accelerators.h"

#include <iterator>

#include <qev/resources.h>

#include "resources/Commands.h"

namespace {

// The documented RT_ACCELERATOR form: flags, key, command and padding, one
// word each, 0x80 in the flags of the last entry.
struct AcceleratorEntry {
    WORD flags;
    WORD key;
    WORD command;
    WORD padding;
};

constexpr WORD kKey = FVIRTKEY | FNOINVERT;  // virtual keys; the menu does not flash
constexpr WORD kLast = 0x80;

const AcceleratorEntry kMainAccelerators[] = {
    {kKey, VK_F1, IDM_HELP_ABOUT, 0},
    {kKey, VK_F3, IDM_EDIT_FINDNEXT, 0},
    {kKey | FSHIFT, VK_DELETE, IDM_EDIT_CUT, 0},
    {kKey | FCONTROL, VK_INSERT, IDM_EDIT_COPY, 0},
    {kKey | FSHIFT, VK_INSERT, IDM_EDIT_PASTE, 0},
    {kKey | FCONTROL, 'A', IDM_EDIT_SELECTALL, 0},
    {kKey | FCONTROL, 'C', IDM_EDIT_COPY, 0},
    {kKey | FCONTROL, 'F', IDM_EDIT_FIND, 0},
    {kKey | FCONTROL, 'Q', IDM_FILE_EXIT, 0},
    {kKey | FCONTROL, 'V', IDM_EDIT_PASTE, 0},
    {kKey | FCONTROL | kLast, 'X', IDM_EDIT_CUT, 0},
};

const QEV_RESOURCE kAccelerators[] = {
    {RT_ACCELERATOR, MAKEINTRESOURCEW(IDR_ACCELERATOR_MAIN), kMainAccelerators, sizeof(kMainAccelerators)},
};

}  // namespace

void RegisterAccelerators(HINSTANCE instance)
{
    QevRegisterResources(instance, kAccelerators, std::size(kAccelerators));
}
