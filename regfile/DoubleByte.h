// Japanese double-byte characters (code page 932): a lead byte and the
// trail byte after it are one character, whatever the trail byte is.
#pragma once

#include <windows.h>

constexpr UINT JapaneseCodePage = 932;

constexpr bool IsJapaneseLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

constexpr bool IsJapaneseTrailByte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}
