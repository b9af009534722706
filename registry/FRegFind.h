// Finding a text in the registry: key names, value names and value data,
// in the order the key tree and the value list show them, read through the
// registry API alone and never written.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "app/FObject.h"

// The limits of what the panes can show, which the search keeps to: key
// names, paths and value names shorter than this many characters, and value
// data of at most this many bytes.
constexpr DWORD FindNameSize = 260;
constexpr DWORD FindDataSize = 8192;

// What a search looks for.
struct FindSettings {
    std::u16string text;  // compared without regard to case
    bool keys = true;     // key names
    bool values = true;   // value names
    bool data = true;     // string data and DWORD numbers
    bool whole = false;   // the whole string, not a part of it
};

// A place in the search order: a key's name, or a value of the key (its
// name, then its data). The search starts just after the place it is given.
struct FindPlace {
    HKEY root = nullptr;     // null: before the first root's name
    std::u16string path;     // the key below the root
    bool isValue = false;    // false: the key's name itself
    std::u16string value;    // the value's name when isValue (the default value's is empty)
};

// Told of each key the search enters; false stops the search.
class FFindProgress {
public:
    virtual ~FFindProgress() = default;
    virtual bool Continue(HKEY root, const WCHAR* path) = 0;
};

// How a search ended.
enum class FindResult { Found, Finished, Stopped };

class FRegFind : public FObject {
public:
    explicit FRegFind(const FindSettings& settings);
    ~FRegFind() override;
    FRegFind(const FRegFind&) = delete;
    FRegFind& operator=(const FRegFind&) = delete;

    // Searches from just after the place; on Found, match is the key or
    // the value that matched.
    FindResult Find(const FindPlace& after, FFindProgress* progress, FindPlace* match);

    // Whether the text matches a name or string as the settings say.
    bool Matches(const WCHAR* text, size_t length) const;
    // Whether a value's data matches: each string of its text types, a
    // DWORD's number in hexadecimal ("%08X") or in decimal ("%d").
    bool DataMatches(DWORD type, const BYTE* data, DWORD size) const;

private:
    // One key on the way down: its open handle and its subkeys in the
    // tree's order, with the next one to enter.
    struct Level {
        HKEY handle = nullptr;
        std::u16string path;
        std::vector<std::u16string> subKeys;
        size_t next = 0;
    };

    // Opens a key below the parent and makes its level; false when it
    // cannot be opened.
    bool Enter(HKEY parent, const WCHAR* name, const std::u16string& path);
    void Leave();
    // The values of the top level's key from the one after the named value
    // (all of them for null). Finished when none matched.
    FindResult SearchValues(const std::u16string* afterValue, FFindProgress* progress, FindPlace* match);
    // Walks down from the levels entered, then the roots after the current
    // one.
    FindResult Walk(int rootIndex, FFindProgress* progress, FindPlace* match);
    // Enters a key (the parent itself for a null subkey) and looks at its
    // name, shown as the label, and its values. Finished when none matched.
    FindResult Visit(HKEY parent, const WCHAR* subKey, const std::u16string& path, const WCHAR* label,
                     FFindProgress* progress, FindPlace* match);
    // The levels from the root down to the key of the place, each one's next
    // subkey the one after the way down; false when the key is gone.
    bool Descend(const FindPlace& place);

    FindSettings m_settings;
    HKEY m_root = nullptr;       // the root being searched
    std::vector<Level> m_levels;  // the keys entered, the root first
    std::vector<WCHAR> m_data;    // the data of one value, with room for a terminator
};
