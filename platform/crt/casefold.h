// Case-insensitive comparison of UTF-16 text, shared by the CRT and the
// registry so that both agree on which names are the same.
#pragma once

namespace qev::crt {

// The simple case folding of one UTF-16 unit (its lower-case form for the
// letters that have one; every other unit unchanged).
char16_t FoldCase(char16_t c);

}  // namespace qev::crt
