// The file-name dialogs' pieces as their files share them: the filters and
// device paths they work on, the texts in both languages, and the dialog
// window that lets the user choose. Internal to the platform; the dialog
// is built of the device's controls through the public API.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace qev::commdlg {

// One entry of lpstrFilter: what the Type chooser shows, and the patterns
// (separated by ';' in the record) whose files the list shows.
struct Filter {
    std::u16string description;
    std::vector<std::u16string> patterns;
};

// A text without its leading and trailing blanks.
std::u16string_view Trimmed(std::u16string_view text);
// The patterns of a text that separates them with ';', blanks trimmed.
std::vector<std::u16string> SplitPatterns(std::u16string_view patterns);
// The filters of a record's list, read up to its empty text.
std::vector<Filter> ReadFilters(LPCWSTR list);

// Device paths: backslashes, "\" the root, no trailing backslash elsewhere.
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);
// The folder that holds a path ("\" for the root's entries and the root).
std::u16string FolderOf(std::u16string_view path);
// The last name of a path.
std::u16string_view NameOf(std::u16string_view path);
// A typed name as a full path: from the root when it starts with a
// backslash, else from the folder; "." and ".." steps are taken.
std::u16string ResolvePath(std::u16string_view folder, std::u16string_view typed);
// The folders from the root down to the path's own ("\" first).
std::vector<std::u16string> FolderChain(std::u16string_view folder);
// True when a typed name holds wildcards, asking for a list rather than a file.
bool IsPattern(std::u16string_view typed);
// True when a name holds a character no device file name may hold
// (control characters, < > : " / | and wildcards).
bool HasBadCharacter(std::u16string_view typed);
// True when the name carries a dot: an extension, or a trailing dot that
// asks for none.
bool HasExtension(std::u16string_view name);
// nFileOffset and nFileExtension of a full path.
WORD FileOffset(std::u16string_view path);
WORD ExtensionOffset(std::u16string_view path);
bool IsFolder(std::u16string_view path);
bool IsFile(std::u16string_view path);

// The dialog's own texts, English or Japanese by the device's language.
struct Texts {
    const WCHAR* open;          // the title when the program gives none
    const WCHAR* saveAs;
    const WCHAR* name;          // labels
    const WCHAR* folder;
    const WCHAR* type;
    const WCHAR* cancel;        // the menu bar's button
    const WCHAR* nameColumn;    // the list's columns
    const WCHAR* sizeColumn;
    const WCHAR* device;        // the root folder as the folder chooser names it
    const WCHAR* allFiles;      // the one filter of a record without any
    const WCHAR* fileNotFound;  // message boxes, each with the name as its %s
    const WCHAR* pathNotFound;
    const WCHAR* badName;
    const WCHAR* replace;
    const WCHAR* create;
};
const Texts& DialogTexts();

// What the dialog is asked for, and what the user chose there.
struct Request {
    const OPENFILENAMEW* record;
    bool save;
    std::vector<Filter> filters;  // never empty
    size_t filter;                // the one shown
    std::u16string folder;        // the folder shown
    std::u16string name;          // the Name box's text
    std::u16string extension;     // lpstrDefExt without a leading dot, empty for none
};

// Shows the dialog; true when the user chose a file (its full path in
// *chosen, the filter then shown in request.filter), false when the user
// cancelled or closed it, *failed set when the dialog could not be made.
bool RunFileDialog(Request& request, std::u16string* chosen, bool* failed);

}  // namespace qev::commdlg
