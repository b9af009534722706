// The input panel never covers the data field being typed into: the
// editors with a tall data field shrink it above the raised panel and give
// it its height back when the panel goes down.
#include <string>

#include <sipapi.h>

#include "EditorSupport.h"
#include "editors/DlgEditBin.h"
#include "editors/DlgEditMStr.h"
#include "resources/EditorDialogs.h"

namespace qev::test {
namespace {

using InputPanelTest = EditorTest;

RECT DataRect(HWND dialog)
{
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, IDC_VALUE_DATA), &r);
    return r;
}

RECT PanelRect()
{
    SIPINFO sip{};
    sip.cbSize = sizeof sip;
    SipGetInfo(&sip);
    return sip.rcSipRect;
}

TEST_F(InputPanelTest, TheTallDataFieldsKeepAboveTheRaisedPanel)
{
    BYTE bytes[64] = {1, 2, 3};
    WCHAR text[64] = u"one\0two\0";
    for (const char* editor : {"binary", "multi-string"}) {
        SCOPED_TRACE(editor);
        RECT down{}, up{}, panel{}, back{};
        Begin(nullptr);
        Step([&] {
            HWND dialog = GetActiveWindow();
            SipShowIM(SIPF_OFF);
            down = DataRect(dialog);
            SipShowIM(SIPF_ON);
            up = DataRect(dialog);
            panel = PanelRect();
            SipShowIM(SIPF_OFF);
            back = DataRect(dialog);
        });
        Command("tap-text \"OK\"");
        DWORD size = 3;
        if (editor == std::string("binary")) {
            EXPECT_EQ(DlgEditBin().Edit(nullptr, u"Blob", bytes, &size, sizeof bytes), IDOK);
        } else {
            size = 18;
            EXPECT_EQ(DlgEditMStr().Edit(nullptr, u"List", text, &size, sizeof text), IDOK);
        }
        EXPECT_GT(down.bottom, panel.top) << "the panel would cover the field";
        EXPECT_LE(up.bottom, panel.top);
        EXPECT_EQ(up.top, down.top);
        EXPECT_EQ(up.left, down.left);
        EXPECT_EQ(up.right, down.right);
        EXPECT_GT(up.bottom - up.top, 0);
        EXPECT_TRUE(EqualRect(&back, &down));
    }
}

}  // namespace
}  // namespace qev::test
