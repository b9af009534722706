/*
 * Queues a user's actions as script steps that run while a modal editor waits for input, and reads
 * back what its data edit shows. Begin sets the dialog and empties the script, and then the other
 * helpers append steps through Step before the test opens the editor. The steps look up dialog_
 * when they run, so an earlier step may still change it.
 */
#include "EditorSupport.h"

#include <cstdio>

#include <qev/script.h>

#include "TestDialogs.h"
#include "app/AppValues.h"
#include "resources/EditorDialogs.h"

namespace qev::test {

void EditorTest::SetUp()
{
    UseHeadlessScreen();
    DeviceTest::SetUp();
    StartProgram(false);
    device::SetScript("");
}

void EditorTest::StartProgram(bool japanese)
{
    StartTestProgram(japanese);
    RegisterEditorDialogs(AppInstance);
}

void EditorTest::Begin(FDialog* editor)
{
    dialog_ = editor;
    device::SetScript("");
}

void EditorTest::Step(std::function<void()> step)
{
    device::AddScriptStep(std::move(step));
}

void EditorTest::Command(const std::string& command)
{
    Step(Do(command));
}

void EditorTest::Type(const std::string& text)
{
    // Captures a copy of the text, because the step runs after Type has returned.
    Step([this, text] {
        HWND edit = GetDlgItem(dialog_->Handle(), IDC_VALUE_DATA);
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        // With nothing to type over the selection, the Delete key removes it.
        if (text.empty()) {
            device::RunCommand("key Delete");
            return;
        }
        size_t start = 0;
        // "x\n\ny" becomes x, Return, Return, y; the empty piece sends no type command.
        while (true) {
            size_t end = text.find('\n', start);
            std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!piece.empty()) {
                EXPECT_TRUE(device::RunCommand("type \"" + piece + "\""));
            }
            if (end == std::string::npos)
                break;
            EXPECT_TRUE(device::RunCommand("key Return"));
            start = end + 1;
        }
    });
}

void EditorTest::ExpectData(const std::string& text)
{
    Step([this, text] { EXPECT_EQ(U8(DataText(dialog_->Handle())), text); });
}

void EditorTest::ReadData(std::u16string* text)
{
    Step([this, text] { *text = DataText(dialog_->Handle()); });
}

std::u16string DataText(HWND dialog)
{
    HWND edit = GetDlgItem(dialog, IDC_VALUE_DATA);
    // One character more for the null that GetWindowTextW writes, cut off again by the resize.
    std::u16string text(size_t(GetWindowTextLengthW(edit)) + 1, u'\0');
    text.resize(size_t(GetWindowTextW(edit, text.data(), int(text.size()))));
    return text;
}

std::vector<BYTE> Bytes(std::initializer_list<int> values)
{
    std::vector<BYTE> bytes;
    for (int v : values)
        bytes.push_back(BYTE(v));
    return bytes;
}

std::string Hex(const std::vector<BYTE>& bytes)
{
    std::string out;
    // Two digits, a space and the terminating null.
    char piece[4];
    for (BYTE b : bytes) {
        std::snprintf(piece, sizeof piece, "%02X ", b);
        out += piece;
    }
    return out;
}

}  // namespace qev::test
