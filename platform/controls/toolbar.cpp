// The "ToolbarWindow32" control: a row (or rows, at TBSTATE_WRAP) of
// image buttons and separators. A tap on an enabled button presses it
// while the stylus stays on it and, on release over it, checks a check
// button and sends WM_COMMAND with the button's command to the parent;
// TBN_BEGINDRAG and TBN_ENDDRAG frame the press. Disabled and
// indeterminate buttons are drawn grayed and ignore the stylus.
#include <algorithm>
#include <memory>
#include <vector>

#include "controls/bars.h"
#include "controls/controls.h"
#include "controls/toolbar.h"
#include "user/content.h"
#include "user/statetable.h"

namespace qev::controls {

namespace {

const HINSTANCE kCommonControlsInstance = reinterpret_cast<HINSTANCE>(INT_PTR(-1));

StateTable<Toolbar>& Toolbars()
{
    static StateTable<Toolbar>& toolbars = *new StateTable<Toolbar>;
    return toolbars;
}

void AutoSize(HWND hwnd, Toolbar& tb)
{
    Layout(hwnd, tb);
    PlaceBar(hwnd, ToolbarHeight(hwnd, tb), false);
    Layout(hwnd, tb);
}

int IndexOf(const Toolbar& tb, WPARAM command)
{
    for (size_t i = 0; i < tb.buttons.size(); ++i) {
        if (tb.buttons[i].idCommand == int(command))
            return int(i);
    }
    return -1;
}

// Gives the button at index its state, laying the buttons out again when
// it hides, shows or wraps.
LRESULT SetStateAt(HWND hwnd, Toolbar& tb, int index, BYTE state)
{
    if (index < 0)
        return FALSE;
    BYTE& current = tb.buttons[size_t(index)].fsState;
    bool relayout = (current ^ state) & (TBSTATE_HIDDEN | TBSTATE_WRAP);
    current = state;
    if (relayout)
        Layout(hwnd, tb);
    else
        InvalidateRect(hwnd, &tb.rects[size_t(index)], TRUE);
    return TRUE;
}

LRESULT SetState(HWND hwnd, Toolbar& tb, WPARAM command, BYTE state)
{
    return SetStateAt(hwnd, tb, IndexOf(tb, command), state);
}

// Sets or clears one state bit of the button with the command.
LRESULT ChangeState(HWND hwnd, Toolbar& tb, WPARAM command, BYTE bit, bool on)
{
    int index = IndexOf(tb, command);
    if (index < 0)
        return FALSE;
    BYTE state = tb.buttons[size_t(index)].fsState;
    return SetStateAt(hwnd, tb, index, BYTE(on ? (state | bit) : (state & ~bit)));
}

LRESULT HasState(const Toolbar& tb, WPARAM command, BYTE bit)
{
    int index = IndexOf(tb, command);
    return index >= 0 && (tb.buttons[size_t(index)].fsState & bit);
}

LRESULT GetState(const Toolbar& tb, WPARAM command)
{
    int index = IndexOf(tb, command);
    return index < 0 ? -1 : tb.buttons[size_t(index)].fsState;
}

LRESULT Insert(HWND hwnd, Toolbar& tb, size_t at, size_t count, const TBBUTTON* buttons)
{
    if (!buttons)
        return FALSE;
    at = std::min(at, tb.buttons.size());
    tb.buttons.insert(tb.buttons.begin() + std::ptrdiff_t(at), buttons, buttons + count);
    tb.tips.insert(tb.tips.begin() + std::ptrdiff_t(at), count, std::u16string());
    // An iString beyond the 16-bit range points to the button's own text.
    std::vector<std::u16string> texts;
    for (size_t i = 0; i < count; ++i) {
        bool pointer = buttons[i].iString > 0xFFFF && !IsSeparator(buttons[i]);
        texts.push_back(pointer ? std::u16string(reinterpret_cast<const WCHAR*>(buttons[i].iString)) : u"");
    }
    tb.texts.insert(tb.texts.begin() + std::ptrdiff_t(at), texts.begin(), texts.end());
    Layout(hwnd, tb);
    return TRUE;
}

LRESULT DeleteButton(HWND hwnd, Toolbar& tb, WPARAM index)
{
    if (index >= tb.buttons.size())
        return FALSE;
    tb.buttons.erase(tb.buttons.begin() + std::ptrdiff_t(index));
    tb.tips.erase(tb.tips.begin() + std::ptrdiff_t(index));
    tb.texts.erase(tb.texts.begin() + std::ptrdiff_t(index));
    if (tb.pressed == int(index))
        tb.pressed = -1;
    Layout(hwnd, tb);
    return TRUE;
}

LRESULT GetButton(const Toolbar& tb, WPARAM index, TBBUTTON* out)
{
    if (!out || index >= tb.buttons.size())
        return FALSE;
    *out = tb.buttons[index];
    return TRUE;
}

LRESULT ItemRect(const Toolbar& tb, WPARAM index, RECT* out)
{
    if (!out || index >= tb.buttons.size() || IsRectEmpty(&tb.rects[index]))
        return FALSE;
    *out = tb.rects[index];
    return TRUE;
}

LRESULT SetBitmapSize(Toolbar& tb, LPARAM size)
{
    // The image size is fixed once images were added.
    if (tb.images && ImageList_GetImageCount(tb.images) > 0)
        return FALSE;
    tb.bitmapCx = LOWORD(size);
    tb.bitmapCy = HIWORD(size);
    return TRUE;
}

LRESULT SetButtonSize(HWND hwnd, Toolbar& tb, LPARAM size)
{
    tb.buttonCx = LOWORD(size);
    tb.buttonCy = HIWORD(size);
    Layout(hwnd, tb);
    return TRUE;
}

// Adds the images of a bitmap to the toolbar's own image list, every image
// the strip holds; the index of the first of them.
LRESULT AddBitmap(HWND hwnd, Toolbar& tb, WPARAM count, const TBADDBITMAP* add)
{
    if (!add || count == 0 || add->hInst == kCommonControlsInstance)
        return -1;  // FIXME: the system's standard button images are not drawn yet
    HBITMAP bitmap = add->hInst ? LoadBitmapW(add->hInst, MAKEINTRESOURCEW(add->nID))
                                : reinterpret_cast<HBITMAP>(add->nID);
    if (!bitmap)
        return -1;
    if (!tb.images) {
        tb.images = ImageList_Create(tb.bitmapCx, tb.bitmapCy, ILC_COLOR32 | ILC_MASK, int(count), 4);
        tb.ownsImages = tb.images != nullptr;
    }
    int first = tb.images ? ImageList_Add(tb.images, bitmap, nullptr) : -1;
    if (add->hInst)
        DeleteObject(bitmap);
    InvalidateRect(hwnd, nullptr, TRUE);
    return first;
}

// The previous list goes back to the caller, who owns it from then on.
LRESULT SetImageList(HWND hwnd, Toolbar& tb, HIMAGELIST images)
{
    HIMAGELIST old = tb.images;
    tb.images = images;
    tb.ownsImages = false;
    int cx = 0, cy = 0;
    if (images && ImageList_GetIconSize(images, &cx, &cy)) {
        tb.bitmapCx = cx;
        tb.bitmapCy = cy;
    }
    Layout(hwnd, tb);
    return reinterpret_cast<LRESULT>(old);
}

// Adds texts for the buttons' iString: with a module, the string resource
// of that number; without, zero-terminated texts one after the other up to
// an empty one. The index of the first of them, or -1.
LRESULT AddStrings(HWND hwnd, Toolbar& tb, HINSTANCE module, LPARAM lParam)
{
    LRESULT first = LRESULT(tb.strings.size());
    if (module) {
        const WCHAR* text = nullptr;
        int length = LoadStringW(module, UINT(lParam), reinterpret_cast<LPWSTR>(&text), 0);
        if (length <= 0 || !text)
            return -1;
        tb.strings.emplace_back(text, size_t(length));
    } else {
        const auto* text = reinterpret_cast<const WCHAR*>(lParam);
        if (!text)
            return -1;
        for (; *text; text += tb.strings.back().size() + 1)
            tb.strings.emplace_back(text);
    }
    Layout(hwnd, tb);
    return first;
}

LRESULT SetDisabledImageList(HWND hwnd, Toolbar& tb, HIMAGELIST images)
{
    HIMAGELIST old = tb.disabled;
    tb.disabled = images;
    InvalidateRect(hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(old);
}

// Windows CE's form: the texts go to the buttons in order, separators
// left out. They are copied, so the caller's array need not outlive the
// call. The later form, a tooltip window in wParam and no texts, adds
// nothing here.
LRESULT SetTooltips(Toolbar& tb, WPARAM count, const WCHAR* const* texts)
{
    if (!texts)
        return 0;
    size_t next = 0;
    for (size_t i = 0; i < tb.buttons.size() && next < count; ++i) {
        if (IsSeparator(tb.buttons[i]))
            continue;
        const WCHAR* text = texts[next++];
        tb.tips[i] = text ? text : u"";
    }
    return 0;
}

// A button's index, or for a separator or empty place a negative number.
LRESULT HitTest(const Toolbar& tb, const POINT* pt)
{
    if (!pt)
        return -1;
    int index = HitButton(tb, *pt);
    if (index < 0 || IsSeparator(tb.buttons[size_t(index)]))
        return index < 0 ? -1 : -index - 1;
    return index;
}

void Destroy(HWND hwnd)
{
    Toolbar* tb = Toolbars().Find(hwnd);
    if (tb && tb->ownsImages)
        ImageList_Destroy(tb->images);
    Toolbars().Remove(hwnd);
}

LRESULT Size(HWND hwnd, Toolbar& tb)
{
    if (GetWindowLongW(hwnd, GWL_STYLE) & CCS_NORESIZE)
        Layout(hwnd, tb);
    else
        AutoSize(hwnd, tb);
    return 0;
}

LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Toolbar* tb = Toolbars().Find(hwnd);
    if (message == WM_NCCREATE) {
        Toolbars().Add(hwnd, std::make_unique<Toolbar>());
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (!tb)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY: Destroy(hwnd); return 0;
    case WM_CREATE: AutoSize(hwnd, *tb); return 0;
    case WM_SIZE: return Size(hwnd, *tb);
    case WM_PAINT: PaintToolbar(hwnd, *tb); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: tb->font = reinterpret_cast<HFONT>(wParam); Layout(hwnd, *tb); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(tb->font);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return StylusDown(hwnd, *tb, lParam);
    case WM_MOUSEMOVE: return StylusMove(hwnd, *tb, lParam);
    case WM_LBUTTONUP: return StylusUp(hwnd, *tb);
    case WM_CAPTURECHANGED: return CaptureLost(hwnd, *tb);
    case TB_BUTTONSTRUCTSIZE: return 0;  // the device knows one TBBUTTON layout, read as such
    case TB_ADDBUTTONSW: return Insert(hwnd, *tb, tb->buttons.size(), wParam, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_INSERTBUTTONW: return Insert(hwnd, *tb, wParam, 1, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_DELETEBUTTON: return DeleteButton(hwnd, *tb, wParam);
    case TB_BUTTONCOUNT: return LRESULT(tb->buttons.size());
    case TB_GETBUTTON: return GetButton(*tb, wParam, reinterpret_cast<TBBUTTON*>(lParam));
    case TB_COMMANDTOINDEX: return IndexOf(*tb, wParam);
    case TB_ENABLEBUTTON: return ChangeState(hwnd, *tb, wParam, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON: return ChangeState(hwnd, *tb, wParam, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON: return ChangeState(hwnd, *tb, wParam, TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON: return ChangeState(hwnd, *tb, wParam, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
    case TB_INDETERMINATE: return ChangeState(hwnd, *tb, wParam, TBSTATE_INDETERMINATE, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED: return HasState(*tb, wParam, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return HasState(*tb, wParam, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED: return HasState(*tb, wParam, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN: return HasState(*tb, wParam, TBSTATE_HIDDEN);
    case TB_ISBUTTONINDETERMINATE: return HasState(*tb, wParam, TBSTATE_INDETERMINATE);
    case TB_SETSTATE: return SetState(hwnd, *tb, wParam, BYTE(LOWORD(lParam)));
    case TB_GETSTATE: return GetState(*tb, wParam);
    case TB_GETITEMRECT: return ItemRect(*tb, wParam, reinterpret_cast<RECT*>(lParam));
    case TB_GETRECT: return ItemRect(*tb, WPARAM(IndexOf(*tb, wParam)), reinterpret_cast<RECT*>(lParam));
    case TB_HITTEST: return HitTest(*tb, reinterpret_cast<const POINT*>(lParam));
    case TB_GETROWS: return tb->rows;
    case TB_AUTOSIZE: AutoSize(hwnd, *tb); return 0;
    case TB_SETBITMAPSIZE: return SetBitmapSize(*tb, lParam);
    case TB_SETBUTTONSIZE: return SetButtonSize(hwnd, *tb, lParam);
    case TB_GETBUTTONSIZE: return MAKELONG(ButtonSize(*tb).cx, ButtonSize(*tb).cy);
    case TB_ADDBITMAP: return AddBitmap(hwnd, *tb, wParam, reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_SETIMAGELIST: return SetImageList(hwnd, *tb, reinterpret_cast<HIMAGELIST>(lParam));
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(tb->images);
    case TB_SETDISABLEDIMAGELIST: return SetDisabledImageList(hwnd, *tb, reinterpret_cast<HIMAGELIST>(lParam));
    case TB_ADDSTRINGW: return AddStrings(hwnd, *tb, reinterpret_cast<HINSTANCE>(wParam), lParam);
    case TB_SETTOOLTIPS: return SetTooltips(*tb, wParam, reinterpret_cast<const WCHAR* const*>(lParam));
    case TB_GETDISABLEDIMAGELIST: return reinterpret_cast<LRESULT>(tb->disabled);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The toolbar's part of the device script's window tree: its buttons with
// their commands and states.
class ToolbarContent : public user::ContentProvider {
public:
    // A button shows its text; an image button, what its tooltip says.
    void Items(HWND hwnd, std::vector<user::VisibleItem>& out) override
    {
        const Toolbar* tb = Toolbars().Find(hwnd);
        for (size_t i = 0; tb && i < tb->buttons.size(); ++i) {
            const std::u16string* text = TextOf(*tb, i);
            if (!text)
                text = &tb->tips[i];
            if (text->empty() || IsRectEmpty(&tb->rects[i]))
                continue;
            RECT r = tb->rects[i];
            MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
            out.push_back(user::VisibleItem{*text, r});
        }
    }
    void Describe(HWND hwnd, user::JsonWriter& json) override
    {
        json.Key("buttons");
        json.BeginArray();
        if (const Toolbar* tb = Toolbars().Find(hwnd)) {
            for (const TBBUTTON& b : tb->buttons)
                user::WriteButton(json, b.idCommand, b.fsState);
        }
        json.EndArray();
    }
};

}  // namespace

void RegisterToolbar()
{
    Toolbars().Purge();
    static ToolbarContent& content = *new ToolbarContent;
    user::RegisterContentProvider(TOOLBARCLASSNAMEW, &content);
    RegisterControlClass(TOOLBARCLASSNAMEW, ToolbarProc, CS_GLOBALCLASS);
}

}  // namespace qev::controls

int CommandBar_AddBitmap(HWND hwndCB, HINSTANCE hInst, int idBitmap, int iNumImages, int iImageWidth, int iImageHeight)
{
    SendMessageW(hwndCB, TB_SETBITMAPSIZE, 0, MAKELPARAM(iImageWidth, iImageHeight));
    TBADDBITMAP add{hInst, UINT_PTR(idBitmap)};
    return int(SendMessageW(hwndCB, TB_ADDBITMAP, WPARAM(iNumImages), reinterpret_cast<LPARAM>(&add)));
}
