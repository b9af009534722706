// The file dialogs' own texts in the device's two languages.
#include "commdlg/commdlg.h"
#include "system/system.h"

namespace qev::commdlg {

namespace {

// Holds the dialogs' captions and messages as one constant table per language, with DialogTexts
// choosing between them. The strings fill Texts by position, so both tables must keep the same
// order and change together.
const Texts kEnglish = {
    u"Open",
    u"Save As",
    u"Name:",
    u"Folder:",
    u"Type:",
    u"Cancel",
    u"Name",
    u"Size",
    u"My Device",
    u"All Files (*.*)",
    u"%s\nFile not found.\nCheck the file name and try again.",
    u"%s\nThe folder does not exist.\nCheck the path and try again.",
    u"%s\nThe file name is not valid.",
    u"%s already exists.\nDo you want to replace it?",
    u"%s\nThis file does not exist.\nDo you want to create it?",
};

// Each message keeps the single %s its English counterpart has.
const Texts kJapanese = {
    u"開く",
    u"名前を付けて保存",
    u"名前:",
    u"フォルダ:",
    u"種類:",
    u"キャンセル",
    u"名前",
    u"サイズ",
    u"マイ デバイス",
    u"すべてのファイル (*.*)",
    u"%s\nファイルが見つかりません。\nファイル名を確認してください。",
    u"%s\nフォルダが存在しません。\nパスを確認してください。",
    u"%s\nファイル名が正しくありません。",
    u"%s は既に存在します。\n置き換えますか?",
    u"%s\nこのファイルは存在しません。\n作成しますか?",
};

}  // namespace

const Texts& DialogTexts()
{
    // The locale is asked on each call, and the reference stays valid because both tables are
    // static.
    return system::IsJapaneseLocale() ? kJapanese : kEnglish;
}

}  // namespace qev::commdlg
