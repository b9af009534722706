#include "resources/Menus.h"

#include <iterator>
#include <span>
#include <vector>

#include <qev/resources.h>

#include "resources/Commands.h"

namespace {

// One item of a menu template with its English and Japanese text. Popups
// are followed by their items; MF_END marks the last item of each level.
struct MenuRow {
    WORD flags;
    WORD id;
    const WCHAR* english;
    const WCHAR* japanese;
};

constexpr MenuRow kSeparator = {0, 0, u"", u""};

// Items that the menu bar and the popups share.
constexpr MenuRow kModify = {0, IDM_EDIT_MODIFY, u"Modify", u"変更"};
constexpr MenuRow kDelete = {0, IDM_EDIT_DELETE, u"Delete", u"削除"};
constexpr MenuRow kRename = {0, IDM_EDIT_RENAME, u"Rename", u"名前の変更"};
constexpr MenuRow kCut = {0, IDM_EDIT_CUT, u"Cut", u"切り取り"};
constexpr MenuRow kCopy = {0, IDM_EDIT_COPY, u"Copy", u"コピー"};
constexpr MenuRow kPaste = {0, IDM_EDIT_PASTE, u"Paste", u"張り付け"};

// The same item closing its level.
constexpr MenuRow Last(MenuRow row)
{
    row.flags |= MF_END;
    return row;
}

const MenuRow kMainMenu[] = {
    {MF_POPUP, 0, u"File", u"ﾌｧｲﾙ"},
        {0, IDM_FILE_IMPORT, u"Import Registry ...", u"ﾚｼﾞｽﾄﾘの取り込み..."},
        {0, IDM_FILE_EXPORT, u"Export Registry ...", u"ﾚｼﾞｽﾄﾘの書き出し..."},
        kSeparator,
        {MF_END, IDM_FILE_EXIT, u"Exit", u"終了"},
    {MF_POPUP, 0, u"Edit", u"編集"},
        kModify,
        kSeparator,
        kDelete,
        kRename,
        kSeparator,
        kCut,
        kCopy,
        kPaste,
        kSeparator,
        {MF_END, IDM_EDIT_SELECTALL, u"Select All", u"全てを選択"},
    {MF_POPUP, 0, u"New", u"新規"},
        {0, IDM_NEW_KEY, u"Key", u"ｷｰ"},
        kSeparator,
        {0, IDM_NEW_STRING, u"String", u"文字列"},
        {0, IDM_NEW_DWORD, u"Dword", u"DWORD 値"},
        {0, IDM_NEW_BINARY, u"Binary", u"ﾊﾞｲﾅﾘ"},
        {MF_END, IDM_NEW_MULTISTRING, u"Multi String", u"複数文字列"},
    {MF_POPUP | MF_END, 0, u"View", u"表示"},
        {0, IDM_VIEW_VERTICAL, u"Vertical", u"縦表示"},
        {0, IDM_VIEW_OPTIONS, u"Options...", u"ｵﾌﾟｼｮﾝ..."},
        kSeparator,
        {0, IDM_VIEW_REFRESH, u"Refresh", u"最新の情報に更新"},
        kSeparator,
        {MF_END, IDM_HELP_ABOUT, u"About...", u"ﾊﾞｰｼﾞｮﾝ情報..."},
};

// The popups' own names are never shown: the panes open them by position.
const MenuRow kValuePopups[] = {
    {MF_POPUP, 0, u"Background", u"Background"},
        kPaste,
        kSeparator,
        {0, IDM_NEW_STRING, u"New String", u"新規 文字列(&S)"},
        {0, IDM_NEW_DWORD, u"New Dword", u"新規 DWORD 値(&W)"},
        {0, IDM_NEW_BINARY, u"New Binary", u"新規 ﾊﾞｲﾅﾘ(&B)"},
        {MF_END, IDM_NEW_MULTISTRING, u"New Multi String", u"新規 複数文字列(&M)"},
    {MF_POPUP | MF_END, 0, u"Row", u"Row"},
        kModify,
        kSeparator,
        kDelete,
        kRename,
        kSeparator,
        kCut,
        Last(kCopy),
};

const MenuRow kKeyPopups[] = {
    {MF_POPUP, 0, u"Background", u"Background"},
        {MF_END, IDM_NEW_KEY, u"New Key", u"新規 ｷｰ"},
    {MF_POPUP | MF_END, 0, u"Item", u"Item"},
        kDelete,
        Last(kRename),
};

// The documented RT_MENU form: a header of two zero words, then per item
// its flags, its id (command items only) and its zero-terminated text.
std::vector<BYTE> Encode(std::span<const MenuRow> rows, bool japanese)
{
    std::vector<BYTE> bytes;
    auto word = [&bytes](WORD value) {
        bytes.push_back(BYTE(value & 0xFF));
        bytes.push_back(BYTE(value >> 8));
    };
    word(0);
    word(0);
    for (const MenuRow& row : rows) {
        word(row.flags);
        if (!(row.flags & MF_POPUP))
            word(row.id);
        for (const WCHAR* c = japanese ? row.japanese : row.english; *c; ++c)
            word(WORD(*c));
        word(0);
    }
    return bytes;
}

QEV_RESOURCE MenuResource(UINT id, const std::vector<BYTE>& bytes)
{
    return {RT_MENU, MAKEINTRESOURCEW(id), bytes.data(), DWORD(bytes.size())};
}

}  // namespace

void RegisterMenus(HINSTANCE instance)
{
    // Encoded once, on the first call: the resource table keeps pointing at
    // the bytes.
    static const std::vector<BYTE> mainJ = Encode(kMainMenu, true);
    static const std::vector<BYTE> mainE = Encode(kMainMenu, false);
    static const std::vector<BYTE> valueJ = Encode(kValuePopups, true);
    static const std::vector<BYTE> valueE = Encode(kValuePopups, false);
    static const std::vector<BYTE> keyJ = Encode(kKeyPopups, true);
    static const std::vector<BYTE> keyE = Encode(kKeyPopups, false);
    const QEV_RESOURCE menus[] = {
        MenuResource(IDR_MAIN_MENU_J, mainJ),
        MenuResource(IDR_MAIN_MENU_E, mainE),
        MenuResource(IDR_VALUE_POPUP_J, valueJ),
        MenuResource(IDR_VALUE_POPUP_E, valueE),
        MenuResource(IDR_KEY_POPUP_J, keyJ),
        MenuResource(IDR_KEY_POPUP_E, keyE),
    };
    QevRegisterResources(instance, menus, std::size(menus));
}
