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

}  // namespace qev::crt
