// The names of the benchmarks' many keys and values: a prefix and a number.
#pragma once

#include <string>

namespace qev::bench {

// The prefix followed by n (not negative) in decimal digits: "Key42".
std::u16string Numbered(const char16_t* prefix, int n);

}  // namespace qev::bench
