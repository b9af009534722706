#include "resources/StringTable.h"

#include <iterator>

#include <qev/resources.h>

namespace {

const QEV_RESOURCE kStrings[] = {
    QEV_STRING(IDS_APP_CLASS_NAME, u"Qevlorn"),
    QEV_STRING(IDS_APP_NAME, u"Qev"),
};

}  // namespace

void RegisterStringTable(HINSTANCE instance)
{
    QevRegisterResources(instance, kStrings, std::size(kStrings));
}
