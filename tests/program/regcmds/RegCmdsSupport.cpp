/*
 * Starts a device and a program for a test and queues the steps that act as the user. SetUp writes
 * a document and calls StartProgram, which drops the old host before it restarts the device and
 * can be called again for the other language. Steps given to Then are stored and run later by the
 * device.
 */
#include "RegCmdsSupport.h"

#include <qev/script.h>

#include "TestDialogs.h"
#include "app/AppValues.h"
#include "resources/RegFileDialogs.h"

namespace qev::test {

void RegCmdsTest::SetUp()
{
    UseHeadlessScreen();
    DeviceTest::SetUp();
    docs_ = DeviceDir() + "/My Documents";
    WriteFile(Docs("readme.txt"), "not a registry file\r\n");
    StartProgram(false);
}

void RegCmdsTest::TearDown()
{
    host_.reset();
    IsJapanese = false;
    DeviceTest::TearDown();
}

void RegCmdsTest::StartProgram(bool japanese)
{
    host_.reset();
    StartDevice(japanese ? "ja_JP.UTF-8" : "C");
    StartPaneProgram(japanese);
    RegisterRegFileDialogs(AppInstance);
    device::SetScript("");
    host_ = std::make_unique<PaneHost>();
}

std::function<void()> RegCmdsTest::Refresh()
{
    return [this] {
        ++refreshes_;
        host_->Tree().Rebuild();
        host_->List().SetKey(nullptr, u"");
    };
}

void RegCmdsTest::Select(const std::vector<std::string>& labels)
{
    HWND tree = host_->Tree().Handle();
    HTREEITEM item = ExpandPath(tree, labels);
    // A failed assertion returns from Select alone; the calling test runs on.
    ASSERT_TRUE(item);
    TreeView_SelectItem(tree, item);
    device::PumpMessages();
}

void RegCmdsTest::Then(const std::string& command)
{
    device::AddScriptStep(Do(command));
}

void RegCmdsTest::Then(std::function<void()> check)
{
    device::AddScriptStep(std::move(check));
}

void RegCmdsTest::ReadTitle(std::string* title)
{
    // The step writes through the pointer later, so the string must outlive the script.
    Then([title] { *title = WindowText(GetActiveWindow()); });
}

void RegCmdsTest::ReadItem(int id, std::string* text)
{
    Then([id, text] { *text = ItemText(GetActiveWindow(), id); });
}

}  // namespace qev::test
