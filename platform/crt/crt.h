// Text conversions between the platform's UTF-16 and the host's UTF-8, for
// every module that hands text to the host (paths, terminals, SQLite).
#pragma once

#include <string>
#include <string_view>

namespace qev::crt {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; every invalid or truncated sequence becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

// A host file name (bytes) as the device's UTF-16 name: valid UTF-8 reads
// as its characters, and every byte that is not part of it as the lone
// surrogate U+DC00 + byte, so that no two names read alike.
std::u16string FromFileName(std::string_view name);

// The host file name of a device name, the inverse of FromFileName: the
// lone surrogates U+DC80 to U+DCFF become their bytes again; any other
// unpaired surrogate has none and becomes U+FFFD.
std::string ToFileName(std::u16string_view name);

}  // namespace qev::crt
