// PropertySheetW: the sheet window, a dialog holding a tab control and the
// pages, run in a nested modal loop until OK or Cancel ends it. A program
// whose callback answers PSCB_GETVERSION with the Pocket PC common controls'
// version gets the Pocket PC sheet: its title above the pages, the tabs at
// the bottom, a link text under them; with PSH_MAXIMIZE the sheet fills
// the screen between the navigation bar and the menu bar. Every sheet has
// the navigation bar's OK button.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include <aygshell.h>

#include "controls/controls.h"
#include "controls/propsheet.h"

namespace qev::controls {

namespace {

// Design lengths at 96 dpi.
constexpr int kTitleHeight = 24;   // the title and the line under it
constexpr int kTitleLeft = 4;
constexpr int kTitleTop = 6;
// The title's layout from top to bottom: text between 6 and 20, the line at 23, its last row, and
// the tabs from 24 (kTitleHeight). These values move together.
constexpr int kTitleBottom = 20;
constexpr int kTitleLineY = 23;
constexpr int kLinkHeight = 20;    // the line of link text under the tabs
constexpr COLORREF kTitleColour = RGB(0x00, 0x00, 0x8B);
constexpr COLORREF kLinkColour = RGB(0x00, 0x00, 0xFF);
constexpr WORD kTabControlId = 0x3020;
constexpr WORD kTitleId = 0x3021;
constexpr int kMaxCallbackText = 256;  // characters of a title or link text from the callback

// Maps a sheet window to its running Sheet. The pointers are not owned: each Sheet is a local of
// PropertySheetW, entered by InitSheet and taken out at WM_NCDESTROY.
std::unordered_map<HWND, Sheet*>& Sheets()
{
    static std::unordered_map<HWND, Sheet*> sheets;
    return sheets;
}

// Answers 0 when the header has no callback, so a program without one is asked for nothing and
// gets the ordinary sheet.
int Callback(const Sheet& sheet, HWND hwnd, UINT message, LPARAM lParam)
{
    if (!(sheet.header.dwFlags & PSH_USECALLBACK) || !sheet.header.pfnCallback)
        return 0;
    return sheet.header.pfnCallback(hwnd, message, lParam);
}

std::u16string AskText(const Sheet& sheet, HWND hwnd, UINT message)
{
    // Zeroed first, so an unanswered question reads as an empty text, which the layout takes as no
    // title or no link. The zero set after the call cuts a longer answer at 256 characters.
    WCHAR text[MAX_PATH] = {};
    Callback(sheet, hwnd, message, reinterpret_cast<LPARAM>(text));
    text[kMaxCallbackText] = 0;
    return text;
}

// The link text as shown: "<file:target{label}>" shows its label. Sets
// the span of the label within the shown text.
std::u16string ShownLink(const std::u16string& text, size_t* linkStart, size_t* linkEnd)
{
    *linkStart = *linkEnd = 0;
    size_t open = text.find(u'<');
    size_t brace = open == std::u16string::npos ? open : text.find(u'{', open);
    size_t close = brace == std::u16string::npos ? brace : text.find(u"}>", brace);
    if (close == std::u16string::npos)
        return text;
    std::u16string shown = text.substr(0, open);
    *linkStart = shown.size();
    shown += text.substr(brace + 1, close - brace - 1);
    *linkEnd = shown.size();
    return shown + text.substr(close + 2);
}

// The heights of the title above the tabs and of the link text under them:
// nothing for a sheet without one.
int TitleHeight(const Sheet& sheet)
{
    return sheet.title.empty() ? 0 : ScaledToScreen(kTitleHeight);
}

int LinkHeight(const Sheet& sheet)
{
    return sheet.link.empty() ? 0 : ScaledToScreen(kLinkHeight);
}

RECT TitleRect(const Sheet& sheet, const RECT& client)
{
    return RECT{0, 0, client.right, TitleHeight(sheet)};
}

RECT LinkRect(const Sheet& sheet, const RECT& client)
{
    // Without a link text the height is 0 and the rectangle is empty at the client's bottom edge,
    // so its top still serves LayoutSheet as the lower limit of the tabs.
    return RECT{0, client.bottom - LinkHeight(sheet), client.right, client.bottom};
}

// The screen a maximised sheet fills: the work area down to its menu bar.
RECT MaximisedRect(HWND hwnd)
{
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    HWND bar = SHFindMenuBar(hwnd);
    RECT barRect;
    // A hidden bar takes no room. With a work area ending at 320 and a visible bar whose top is at
    // 294, the sheet ends at 294; a bar below the work area changes nothing.
    if (bar && IsWindowVisible(bar) && GetWindowRect(bar, &barRect))
        work.bottom = std::min(work.bottom, barRect.top);
    return work;
}

// A sheet that is not maximised is as large as its largest page.
RECT FittedRect(Sheet& sheet)
{
    RECT display{0, 0, 0, 0};
    for (HPROPSHEETPAGE handle : sheet.pages) {
        SheetPage* page = FindPage(handle);
        if (!page)
            continue;
        // Template sizes are in dialog units, which MapDialogRect turns into pixels by the sheet's
        // own font; SheetTemplate gives the sheet the first page's font for that reason. Width and
        // height are maximised separately: pages of 200x100 and 150x180 give 200x180.
        RECT r{0, 0, page->tmpl.cx, page->tmpl.cy};
        MapDialogRect(sheet.hwnd, &r);
        display.right = std::max(display.right, r.right);
        display.bottom = std::max(display.bottom, r.bottom);
    }
    // TRUE goes from the wanted page area to the tab control's outer rectangle. That can move left
    // and top below 0, so only the differences are used afterwards.
    SendMessageW(sheet.tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int height = (display.bottom - display.top) + TitleHeight(sheet) + LinkHeight(sheet);
    return RECT{work.left, work.top, work.left + (display.right - display.left), work.top + height};
}

void AddTabs(Sheet& sheet)
{
    for (size_t i = 0; i < sheet.pages.size(); ++i)
        AddTab(sheet, i);
}

// The page to show first, by tab title with PSH_USEPSTARTPAGE and by index otherwise. An index out
// of range, a null title or one that matches no page falls back to page 0.
int StartPage(const Sheet& sheet)
{
    if (!(sheet.header.dwFlags & PSH_USEPSTARTPAGE))
        return sheet.header.nStartPage < sheet.pages.size() ? int(sheet.header.nStartPage) : 0;
    for (size_t i = 0; sheet.header.pStartPage && i < sheet.pages.size(); ++i) {
        SheetPage* page = FindPage(sheet.pages[i]);
        if (page && page->title == sheet.header.pStartPage)
            return int(i);
    }
    return 0;
}

// The focus goes to the first control of the page shown, else to the tabs.
void FirstFocus(const Sheet& sheet)
{
    HWND page = PageWindow(sheet, sheet.current);
    HWND first = page ? GetNextDlgTabItem(page, nullptr, FALSE) : nullptr;
    // The IsChild test keeps the focus from going to a window outside the page when the search
    // finds no control in it.
    SetFocus(first && IsChild(page, first) ? first : sheet.tab);
}

// The title is a static text of the sheet in the bold form of its font,
// so that it reads like any text on the screen.
void MakeTitle(Sheet& sheet)
{
    // Starts from the font the dialog already uses and changes only its weight, so face and size
    // follow the sheet. The control is made without a size; LayoutSheet places it.
    LOGFONTW bold{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(sheet.hwnd, WM_GETFONT, 0, 0)), sizeof bold, &bold);
    bold.lfWeight = FW_BOLD;
    sheet.titleFont = CreateFontIndirectW(&bold);
    sheet.titleText = CreateWindowExW(0, WC_STATIC, sheet.title.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX,
                                      0, 0, 0, 0, sheet.hwnd, reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(kTitleId)),
                                      nullptr, nullptr);
    SendMessageW(sheet.titleText, WM_SETFONT, reinterpret_cast<WPARAM>(sheet.titleFont), FALSE);
}

// The title's colours; the page area's white behind it.
INT_PTR TitleColours(const Sheet& sheet, HDC dc, HWND control)
{
    // An untitled sheet has a null titleText, so a null control must be turned away before the
    // comparison. Answering 0 leaves other static texts with the dialog's default colours.
    if (!control || control != sheet.titleText)
        return 0;
    SetTextColor(dc, kTitleColour);
    SetBkColor(dc, GetSysColor(COLOR_STATIC));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_STATIC));
}

// Builds the sheet in its WM_INITDIALOG: texts, tab control, title, tabs, early pages, then the
// start page. It returns FALSE because FirstFocus sets the focus itself. Trouble is passed on in
// sheet->failed, as the dialog's creation still yields a window in that case.
BOOL InitSheet(HWND hwnd, Sheet* sheet)
{
    sheet->hwnd = hwnd;
    // Registered before anything else, because the callbacks and page notifications below can send
    // messages back to the sheet, and SheetProc ignores them until SheetOf finds it.
    Sheets()[hwnd] = sheet;
    if (sheet->pocketPc) {
        // Asked before the first layout, since whether these texts are empty decides the heights
        // left for the tabs.
        sheet->title = AskText(*sheet, hwnd, PSCB_GETTITLE);
        sheet->link = AskText(*sheet, hwnd, PSCB_GETLINKTEXT);
    }
    DWORD tabStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | (sheet->pocketPc ? TCS_BOTTOM : 0);
    sheet->tab = CreateWindowExW(0, WC_TABCONTROLW, u"", tabStyle, 0, 0, 0, 0, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(kTabControlId)), nullptr, nullptr);
    if (!sheet->tab) {
        sheet->failed = true;
        return FALSE;
    }
    SendMessageW(sheet->tab, WM_SETFONT, WPARAM(SendMessageW(hwnd, WM_GETFONT, 0, 0)), FALSE);
    if (!sheet->title.empty())
        MakeTitle(*sheet);
    for (HPROPSHEETPAGE handle : sheet->pages) {
        // Marks the pages as taken: CollectPages and AddPage refuse a page whose sheet is set.
        if (SheetPage* page = FindPage(handle))
            page->sheet = hwnd;
    }
    AddTabs(*sheet);
    LayoutSheet(*sheet);
    for (size_t i = 0; i < sheet->pages.size(); ++i) {
        SheetPage* page = FindPage(sheet->pages[i]);
        // PSP_PREMATURE pages get their windows now; the others wait until ActivatePage first
        // shows them. The layout after this loop puts the new windows into the tab control's page
        // area.
        if (page && (page->Record()->dwFlags & PSP_PREMATURE) && !page->window)
            CreatePageWindow(*page, hwnd);
    }
    LayoutSheet(*sheet);
    if (!ActivatePage(*sheet, StartPage(*sheet), 1)) {
        sheet->failed = true;
        return FALSE;
    }
    Callback(*sheet, hwnd, PSCB_INITIALIZED, reinterpret_cast<LPARAM>(sheet->given));
    // The callback may have destroyed the sheet window. The Sheet itself still exists, being held
    // by PropertySheetW, but there is nothing left to lay out or focus.
    if (Sheets().count(hwnd)) {
        LayoutSheet(*sheet);
        FirstFocus(*sheet);
    }
    return FALSE;
}

void DrawLink(HDC dc, const Sheet& sheet, RECT r)
{
    size_t start, end;
    std::u16string shown = ShownLink(sheet.link, &start, &end);
    r.left += ScaledToScreen(kTitleLeft);
    // Cuts the text into before, label and after. For "See help now" with the label at 4 to 8 the
    // marks are 0, 4, 8, 12 and give "See ", "help", " now"; only part 1 takes the link colour.
    // Without a label the first two parts are empty and the last is the whole text.
    const size_t marks[] = {0, start, end, shown.size()};
    for (int part = 0; part < 3; ++part) {
        std::u16string piece = shown.substr(marks[part], marks[part + 1] - marks[part]);
        if (piece.empty())
            continue;
        SetTextColor(dc, part == 1 ? kLinkColour : GetSysColor(COLOR_WINDOWTEXT));
        DrawTextW(dc, piece.c_str(), int(piece.size()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SIZE extent{};
        GetTextExtentPoint32W(dc, piece.c_str(), int(piece.size()), &extent);
        // The next piece begins where this one ended, so the three read as one line.
        r.left += extent.cx;
    }
}

void PaintSheet(HWND hwnd, const Sheet& sheet)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    if (!sheet.title.empty()) {
        // Only the line is painted here, one pixel high; the title's text is a child window and
        // paints itself.
        RECT line{0, ScaledToScreen(kTitleLineY), client.right, ScaledToScreen(kTitleLineY) + 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    if (!sheet.link.empty())
        DrawLink(dc, sheet, LinkRect(sheet, client));
    // The dialog's font was only borrowed for this drawing, so the old one goes back in before the
    // DC is released.
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

INT_PTR CALLBACK SheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Must come before the lookup: the sheet is not in the map until InitSheet enters it. Messages
    // that arrive earlier find no sheet and go to the dialog's default handling.
    if (message == WM_INITDIALOG)
        return InitSheet(hwnd, reinterpret_cast<Sheet*>(lParam));
    if (message == WM_NCDESTROY) {
        Sheets().erase(hwnd);
        return FALSE;
    }
    Sheet* sheet = SheetOf(hwnd);
    if (!sheet)
        return FALSE;
    if (message == WM_PAINT) {
        PaintSheet(hwnd, *sheet);
        return TRUE;
    }
    // The brush is returned directly, as a dialog procedure answers the WM_CTLCOLOR messages by
    // its return value and not through DWL_MSGRESULT.
    if (message == WM_CTLCOLORSTATIC)
        return TitleColours(*sheet, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    LRESULT result = 0;
    if (!SheetMessage(*sheet, message, wParam, lParam, &result))
        return FALSE;
    // Looked up again because handling the message can destroy the window, for instance from a
    // page's notification; the result is stored only while the sheet lives.
    if ((sheet = SheetOf(hwnd)) != nullptr)
        SetWindowLongW(hwnd, DWL_MSGRESULT, LONG(result));
    return TRUE;
}

// The sheet's dialog template, which PSCB_PRECREATE may change: a frameless
// window in the font of the first page.
DLGTEMPLATEW SheetTemplate(const Sheet& sheet, const std::u16string& caption)
{
    DLGTEMPLATEW tmpl{};
    tmpl.style = WS_POPUP | WS_CLIPCHILDREN | DS_SETFONT;
    tmpl.dwExtendedStyle = WS_EX_CONTROLPARENT | WS_EX_CAPTIONOKBTN;
    tmpl.title = caption.c_str();
    SheetPage* first = sheet.pages.empty() ? nullptr : FindPage(sheet.pages.front());
    if (first && (first->tmpl.style & DS_SETFONT)) {
        tmpl.pointSize = first->tmpl.pointSize;
        tmpl.typeface = first->tmpl.typeface;
    }
    return tmpl;
}

// Runs the sheet until it ends, as a modal dialog: its owner disabled,
// every message offered to the sheet first (PSM_ISDIALOGMESSAGE).
INT_PTR RunSheet(Sheet& sheet)
{
    HWND hwnd = sheet.hwnd;
    HWND owner = GetWindow(hwnd, GW_OWNER);
    bool disabled = owner && IsWindowEnabled(owner);
    // Shown before its owner is disabled, so the owner goes inactive with
    // its focus intact.
    ShowWindow(hwnd, SW_SHOW);
    if (disabled)
        EnableWindow(owner, FALSE);
    MSG msg;
    while (SheetOf(hwnd) == &sheet && !sheet.ended) {
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (!SendMessageW(hwnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&msg))) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    bool alive = SheetOf(hwnd) == &sheet;
    if (disabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (alive)
        DestroyWindow(hwnd);
    if (owner && IsWindow(owner) && !GetActiveWindow())
        SetActiveWindow(owner);
    return alive ? sheet.result : -1;
}

// The pages of the header: made from its records, or its handles.
bool CollectPages(const PROPSHEETHEADERW& header, std::vector<HPROPSHEETPAGE>& pages)
{
    // The handles and the records share a union in the header, so the null test on phpage covers
    // ppsp too.
    if (header.nPages > MAXPROPPAGES || (header.nPages && !header.phpage))
        return false;
    if (!(header.dwFlags & PSH_PROPSHEETPAGE)) {
        for (UINT i = 0; i < header.nPages; ++i) {
            // Refuses a handle that is not a live page or whose page already belongs to a running
            // sheet.
            if (!FindPage(header.phpage[i]) || FindPage(header.phpage[i])->sheet)
                return false;
            pages.push_back(header.phpage[i]);
        }
        return true;
    }
    auto* record = reinterpret_cast<const BYTE*>(header.ppsp);
    for (UINT i = 0; i < header.nPages; ++i) {
        auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(record);
        HPROPSHEETPAGE handle = CreatePropertySheetPageW(page);
        if (!handle) {
            for (HPROPSHEETPAGE made : pages)
                ReleasePage(made);
            pages.clear();
            return false;
        }
        pages.push_back(handle);
        // Steps by the record's own dwSize and not by sizeof, as a program may put data of its own
        // after each record.
        record += page->dwSize;
    }
    return true;
}

}  // namespace

// Null for a window that is no sheet or is gone. Code that has just called into a page or the
// callback uses this to learn whether the sheet survived, before it touches the sheet's windows
// again.
Sheet* SheetOf(HWND hwnd)
{
    auto& sheets = Sheets();
    auto it = sheets.find(hwnd);
    return it != sheets.end() && IsWindow(hwnd) ? it->second : nullptr;
}

// Works from the outside in: the window's frame, then title and tab control from its client area,
// then the pages from the tab control. It is repeated whenever a page window is made, and can be
// called before any exists.
void LayoutSheet(Sheet& sheet)
{
    RECT frame = (sheet.header.dwFlags & PSH_MAXIMIZE) ? MaximisedRect(sheet.hwnd) : FittedRect(sheet);
    SetWindowPos(sheet.hwnd, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(sheet.hwnd, &client);
    if (sheet.titleText)
        MoveWindow(sheet.titleText, ScaledToScreen(kTitleLeft), ScaledToScreen(kTitleTop),
                   client.right - 2 * ScaledToScreen(kTitleLeft), ScaledToScreen(kTitleBottom - kTitleTop), TRUE);
    // The tabs take what title and link leave. At 96 dpi, a client height of 300 with both texts
    // gives 24 to 280.
    RECT tabs{0, TitleRect(sheet, client).bottom, client.right, LinkRect(sheet, client).top};
    // A sheet too small for its title and link would give a negative height, so it is held at 0.
    MoveWindow(sheet.tab, tabs.left, tabs.top, tabs.right - tabs.left, std::max<LONG>(0, tabs.bottom - tabs.top), TRUE);
    RECT display = tabs;
    // FALSE goes the other way from FittedRect: from the control's outer rectangle to the page
    // area inside it.
    SendMessageW(sheet.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        if (HWND page = PageWindow(sheet, int(i))) {
            MoveWindow(page, display.left, display.top, display.right - display.left,
                       std::max<LONG>(0, display.bottom - display.top), TRUE);
            // Pages and tab control are siblings in the sheet, so a page has to lie above the
            // control to be seen.
            SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    InvalidateRect(sheet.hwnd, nullptr, TRUE);
}

std::u16string SheetCaption(HINSTANCE instance, LPCWSTR text, bool propertiesOf)
{
    WCHAR loaded[MAX_PATH] = {};
    // A null text also counts as an integer resource, so it is excluded first and becomes an empty
    // caption. A string that cannot be loaded leaves the zeroed buffer, also empty.
    if (text && IS_INTRESOURCE(text)) {
        LoadStringW(instance, UINT(reinterpret_cast<ULONG_PTR>(text)), loaded, MAX_PATH);
        text = loaded;
    }
    std::u16string caption = text ? text : u"";
    if (!propertiesOf)
        return caption;
    // The low ten bits are the primary language, so the region does not matter: 0x0411 gives 0x11,
    // Japanese. There the words follow the caption; otherwise they precede it, as in "Properties
    // for Ink".
    if ((GetUserDefaultLangID() & 0x3FF) == LANG_JAPANESE)
        return caption + u"のプロパティ";
    return u"Properties for " + caption;
}

void AddTab(const Sheet& sheet, size_t index)
{
    SheetPage* page = FindPage(sheet.pages[index]);
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = page ? page->title.data() : const_cast<WCHAR*>(u"");
    item.lParam = LPARAM(index);
    SendMessageW(sheet.tab, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

// Accepts an index out of range, so callers can pass sheet.current while it is -1. The IsWindow
// test also gives null for a page whose window has been destroyed.
HWND PageWindow(const Sheet& sheet, int index)
{
    if (index < 0 || index >= int(sheet.pages.size()))
        return nullptr;
    SheetPage* page = FindPage(sheet.pages[size_t(index)]);
    return page && page->window && IsWindow(page->window) ? page->window : nullptr;
}

}  // namespace qev::controls

using namespace qev::controls;

// Checks the header, collects the pages, settles manner and template with the callback, then
// creates and runs the sheet. The refusals up to CollectPages return at once since nothing is held
// yet; from there on every path passes the release at the end.
INT_PTR PropertySheetW(LPCPROPSHEETHEADERW lppsph)
{
    if (!lppsph || lppsph->dwSize != sizeof(PROPSHEETHEADERW) || (lppsph->dwFlags & (PSH_MODELESS | PSH_WIZARD))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (lppsph->hwndParent && !IsWindow(lppsph->hwndParent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    Sheet sheet;
    sheet.header = *lppsph;
    // The callback gets the program's own header at PSCB_INITIALIZED, while the sheet works from
    // its copy.
    sheet.given = lppsph;
    if (!CollectPages(sheet.header, sheet.pages) || sheet.pages.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    std::u16string caption =
        SheetCaption(sheet.header.hInstance, sheet.header.pszCaption, sheet.header.dwFlags & PSH_PROPTITLE);
    // The version decides the sheet's manner before there is a window.
    sheet.pocketPc = Callback(sheet, nullptr, PSCB_GETVERSION, 0) >= COMCTL32_VERSION;
    DLGTEMPLATEW tmpl = SheetTemplate(sheet, caption);
    Callback(sheet, nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(&tmpl));
    HWND hwnd = CreateDialogIndirectParamW(sheet.header.hInstance, &tmpl, sheet.header.hwndParent, SheetProc,
                                           reinterpret_cast<LPARAM>(&sheet));
    INT_PTR result = -1;
    // A window can exist although InitSheet failed, so both are tested. Such a sheet never enters
    // the loop, is destroyed here and gives -1.
    if (hwnd && !sheet.failed) {
        result = RunSheet(sheet);
    } else if (hwnd) {
        DestroyWindow(hwnd);
    }
    // Done after the window is gone, and for the list as it stands now: pages added while the
    // sheet ran are in it, removed ones were released by RemovePage.
    for (HPROPSHEETPAGE page : sheet.pages)
        ReleasePage(page);
    // The title's static text was using this font, so it is deleted only once that window no
    // longer exists.
    if (sheet.titleFont)
        DeleteObject(sheet.titleFont);
    return result;
}
