// The program's own clipboard of values: references to the values that were
// selected when Cut or Copy ran, whose data is read from their key only
// when they are pasted. It shows nothing; the main window owns one and
// reports what pasting answers.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/FObject.h"

// One value on the clipboard: the root and path of its key and its name.
class FClipEntry : public FObject {
public:
    FClipEntry(HKEY root, const WCHAR* path, const WCHAR* name);
    ~FClipEntry() override = default;

    HKEY Root() const { return root_; }
    const WCHAR* Path() const { return path_.c_str(); }
    const WCHAR* Name() const { return name_.c_str(); }

private:
    HKEY root_;            // the predefined root of the value's key
    std::u16string path_;  // the key's path below the root, empty for the root
    std::u16string name_;  // the value's name
};

// What the command that filled the clipboard was.
enum ClipKind : int {
    ClipCut = 0,
    ClipCopy = 1,
};

class FValueClipboard {
public:
    FValueClipboard() = default;
    FValueClipboard(const FValueClipboard&) = delete;
    FValueClipboard& operator=(const FValueClipboard&) = delete;

    // Empties the clipboard for a new Cut or Copy of the kind.
    void Start(ClipKind kind);
    // Appends a value, in the order in which the values were selected.
    void Add(HKEY root, const WCHAR* path, const WCHAR* name);
    void Clear() { entries_.clear(); }

    bool IsEmpty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }
    const FClipEntry& Entry(size_t index) const { return *entries_[index]; }
    ClipKind Kind() const { return kind_; }

    // Pastes the values, in clipboard order, into the key destRoot\destPath
    // (created when missing; an empty path is the root itself), each under
    // its own name or, when the key holds that name, under MakeCopyName's.
    // After Copy the clipboard keeps its entries, so pasting can be
    // repeated. After Cut each value pasted is removed from its own key and
    // from the clipboard: the values move. A value cut from the destination
    // key itself is already there and stays as it is, on the clipboard too.
    // The first value that cannot be pasted (or, after Cut, removed from its
    // key) stops the paste: its error is the result, the values before it
    // stay pasted and it and the later ones stay on the clipboard.
    LONG Paste(HKEY destRoot, const WCHAR* destPath);

private:
    LONG PasteEntry(const FClipEntry& entry, HKEY destRoot, const WCHAR* destPath);

    std::vector<std::unique_ptr<FClipEntry>> entries_;  // first selected first
    ClipKind kind_ = ClipCopy;                          // the last Cut or Copy
};

// Writes into name (capacity NameBufferSize) the first of "Copy of %s",
// "Copy (2) of %s", "Copy (3) of %s", ... (in Japanese "ｺﾋﾟｰ ～ %s",
// "ｺﾋﾟｰ (2) %s", ...) that the key root\path does not hold.
void MakeCopyName(WCHAR* name, HKEY root, const WCHAR* path, const WCHAR* valueName);
