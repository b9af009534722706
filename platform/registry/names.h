// Key and value names: their limits, how they compare (case-insensitively,
// by Unicode simple case folding) and how a subkey path splits into names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qev::registry {

constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;
constexpr size_t kMaxValueDataSize = size_t(16) << 20;
// Deeper paths are refused, as Windows limits the depth of its registry.
constexpr size_t kMaxKeyDepth = 512;

// The folded form of a name: what two names that compare equal share.
std::u16string FoldName(std::u16string_view name);

// A hash of the folded form, computed without building it.
size_t HashFolded(std::u16string_view name);

// True when the two names are the same name.
bool SameName(std::u16string_view a, std::u16string_view b);

// Splits a subkey path into its key names. One trailing backslash is
// allowed and ignored, as Windows allows it; a leading backslash, an empty
// name inside the path, a name longer than 255 characters or a path deeper
// than the registry may go make the path invalid (false).
bool SplitKeyPath(std::u16string_view path, std::vector<std::u16string_view>& names);

// The length of a terminated UTF-16 text, at most limit + 1 characters
// read, so that an overlong name is recognized without reading all of it.
size_t BoundedLength(const char16_t* text, size_t limit);

}  // namespace qev::registry
