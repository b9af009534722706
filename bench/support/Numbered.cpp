/*
 * Turns a number into decimal digits, last digit first, behind a prefix.
 */
#include "Numbered.h"

namespace qev::bench {

std::u16string Numbered(const char16_t* prefix, int n)
{
    std::u16string digits;
    // Runs at least once, so 0 gives "0".
    do {
        digits.insert(digits.begin(), char16_t(u'0' + n % 10));
        n /= 10;
    } while (n > 0);
    return prefix + digits;
}

}  // namespace qev::bench
