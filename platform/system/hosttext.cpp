// The host's texts as the device spells them, for tools beside the device.
#include <qev/device.h>

#include "crt/crt.h"

namespace qev::device {

std::u16string FromHostText(std::string_view text)
{
    return crt::FromFileName(text);
}

std::string ToHostText(std::u16string_view text)
{
    return crt::ToFileName(text);
}

}  // namespace qev::device
