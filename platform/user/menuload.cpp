// LoadMenuW: a menu built from an RT_MENU resource of the module. Every
// read stays inside the resource's bytes; a template that ends early or
// nests too deep loads nothing.
#include "resource/resource.h"
#include "user/menu.h"

namespace qev::user {

namespace {

constexpr int kMaxTemplateDepth = 16;

// A forward cursor over the resource bytes. at_ never passes size_, so size_ - at_ cannot wrap,
// whereas at_ + bytes could.
class TemplateReader {
public:
    TemplateReader(const BYTE* data, DWORD size) : data_(data), size_(size) {}

    bool Skip(DWORD bytes)
    {
        if (size_ - at_ < bytes)
            return false;
        at_ += bytes;
        return true;
    }
    bool Word(WORD* out)
    {
        if (size_ - at_ < 2)
            return false;
        *out = WORD(data_[at_] | (data_[at_ + 1] << 8));
        at_ += 2;
        return true;
    }
    // Reads up to a zero word; running out of bytes before it is a failure, even if some
    // characters were read.
    bool Text(std::u16string* out)
    {
        out->clear();
        for (WORD ch; Word(&ch);) {
            if (ch == 0)
                return true;
            out->push_back(char16_t(ch));
        }
        return false;
    }

private:
    const BYTE* data_;
    DWORD size_;
    DWORD at_ = 0;
};

// Reads the items of one level into the menu, up to the item marked MF_END.
bool ReadLevel(TemplateReader& reader, Menu* menu, int depth)
{
    // The root is depth 0, so 17 levels load, well within the depth Destroy follows when a failed
    // load is undone.
    if (depth > kMaxTemplateDepth)
        return false;
    for (;;) {
        WORD flags = 0, id = 0;
        MenuItem item;
        if (!reader.Word(&flags))
            return false;
        bool popup = flags & MF_POPUP;
        // A popup entry has no id word; reading one would swallow the first character of its text.
        if ((!popup && !reader.Word(&id)) || !reader.Text(&item.text))
            return false;
        item.id = id;
        // MF_END shares its bit with MF_HILITE, so letting that through would highlight each
        // level's last item.
        item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        item.type = flags & (MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK);
        if (!popup && id == 0 && item.text.empty())
            item.type |= MFT_SEPARATOR;
        if (popup) {
            Menu* sub = NewMenu(true);
            if (!sub)
                return false;
            item.subMenu = sub->handle;
            // Attached before its own items are read, so that DestroyMenu on the root also frees a
            // half-read popup.
            menu->items.push_back(item);
            if (!ReadLevel(reader, sub, depth + 1))
                return false;
        } else {
            menu->items.push_back(item);
        }
        // Tested after the nested level, which ends at its own MF_END; a popup's flag closes the
        // level holding it.
        if (flags & MF_END)
            return true;
    }
}

}  // namespace

}  // namespace qev::user

using namespace qev::user;

HMENU LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName)
{
    const BYTE* data = nullptr;
    DWORD size = 0;
    if (!qev::resource::Find(hInstance, RT_MENU, lpMenuName, &data, &size))
        return nullptr;
    TemplateReader reader(data, size);
    WORD version = 0, offset = 0;
    Menu* menu = nullptr;
    if (reader.Word(&version) && reader.Word(&offset) && version == 0 && reader.Skip(offset) &&
        (menu = NewMenu(false)) != nullptr) {
        HMENU handle = menu->handle;
        if (ReadLevel(reader, menu, 0))
            return handle;
        DestroyMenu(handle);
    }
    // Set last, replacing any error left by NewMenu or the cleanup.
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
}
