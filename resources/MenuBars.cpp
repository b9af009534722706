#include "resources/MenuBars.h"

#include <iterator>

#include <aygshell.h>
#include <qev/resources.h>

namespace {

// The dialogs add their Cancel and OK buttons themselves.
const SHMENUBARRESOURCE kDialogMenuBar = {0, 0, nullptr};

const QEV_RESOURCE kMenuBars[] = {
    {RT_RCDATA, MAKEINTRESOURCEW(IDR_DIALOG_MENUBAR), &kDialogMenuBar, sizeof(kDialogMenuBar)},
};

}  // namespace

void RegisterMenuBars(HINSTANCE instance)
{
    QevRegisterResources(instance, kMenuBars, std::size(kMenuBars));
}
