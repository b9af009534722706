// Accelerator tables from the program's resources, the script's
// registration interface for what controls show, and the wait cursor on
// the screen.
#include "UserTest.h"

#include <qev/resources.h>
#include <qev/script.h>

#include "user/content.h"

namespace qev::test {
namespace {

class ResourcesAndScreenTest : public UserTest {
protected:
    void TearDown() override
    {
        // Drops the resources a test registered before the base class takes down the rest.
        QevClearResources();
        UserTest::TearDown();
    }
};

// Ctrl+Q -> 40103 and F1 -> 40901, the second entry marked last.
const WORD kAccelerators[] = {FVIRTKEY | FCONTROL, 'Q', 40103, 0, FVIRTKEY | 0x80, VK_F1, 40901, 0};

TEST_F(ResourcesAndScreenTest, AcceleratorsLoadFromTheResourceTableByIdAndByName)
{
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(0x400000);
    // The same accelerator data stands under a number and under a name, so both ways of loading
    // must give the same commands.
    QEV_RESOURCE table[] = {{RT_ACCELERATOR, MAKEINTRESOURCEW(100), kAccelerators, sizeof(kAccelerators)},
                            {RT_ACCELERATOR, u"MainKeys", kAccelerators, sizeof(kAccelerators)}};
    QevRegisterResources(instance, table, 2);
    HWND hwnd = MakeWindow(u"W", WS_VISIBLE, 0, 30, 50, 50);
    // The name is asked for in lower case although it was registered as "MainKeys": resource names
    // match without regard to case.
    for (HACCEL accel : {LoadAcceleratorsW(instance, MAKEINTRESOURCEW(100)), LoadAcceleratorsW(instance, u"mainkeys")}) {
        ASSERT_TRUE(accel);
        // Clears out waiting messages, so that the loop below handles only what the F1 key brings.
        device::PumpMessages();
        ASSERT_TRUE(device::RunCommand("key F1"));
        std::vector<WORD> commands;
        Log().Clear();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // TranslateAcceleratorW sends WM_COMMAND straight to the window, so the command is in
            // the log although the key itself is not dispatched.
            if (!TranslateAcceleratorW(hwnd, accel, &msg))
                DispatchMessageW(&msg);
        }
        for (const LoggedMsg& m : Log().Entries()) {
            if (m.message == WM_COMMAND)
                commands.push_back(LOWORD(m.wParam));
        }
        EXPECT_EQ(commands, std::vector<WORD>{40901});
        DestroyAcceleratorTable(accel);
    }
    // No table was registered under 101, and a failed lookup gives a null handle.
    EXPECT_EQ(LoadAcceleratorsW(instance, MAKEINTRESOURCEW(101)), nullptr);
}

// A control that shows two rows, as a list view would.
class TwoRows : public user::ContentProvider {
public:
    // The rectangles are in screen coordinates, taken from GetWindowRect. Each row is 10 high, so
    // the second covers 10 to 20 below the window's top and has its middle at 15.
    void Items(HWND hwnd, std::vector<user::VisibleItem>& out) override
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        out.push_back({u"First row", RECT{r.left, r.top, r.right, r.top + 10}});
        out.push_back({u"Second row", RECT{r.left, r.top + 10, r.right, r.top + 20}});
    }
    // Adds one key and its array to an object the caller has already opened, so it must not open
    // or close an object itself.
    void Describe(HWND, user::JsonWriter& json) override
    {
        json.Key("rows");
        json.BeginArray();
        json.String(std::string_view("First row"));
        json.String(std::string_view("Second row"));
        json.EndArray();
    }
};

TEST_F(ResourcesAndScreenTest, ControlsTellTheScriptWhatTheyShow)
{
    // Static, so that the registered pointer stays valid until it is taken out again at the end of
    // the test.
    static TwoRows rows;
    user::RegisterContentProvider(u"TestWindow", &rows);
    HWND parent = MakeWindow(u"P", WS_VISIBLE, 0, 30, 200, 200);
    MakeWindow(u"", WS_CHILD | WS_VISIBLE, 10, 50, 100, 20, parent, 5);
    device::PumpMessages();
    Log().Ignore(WM_NCHITTEST);
    Log().Clear();
    ASSERT_TRUE(device::RunCommand("tap-text \"Second row\""));
    device::PumpMessages();
    // Without this flag the test would pass when no button message arrived, since the check in the
    // loop would never run.
    bool tapped = false;
    for (const LoggedMsg& m : Log().Entries()) {
        if (m.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(GET_Y_LPARAM(m.lParam), 15);  // the second row's middle, client coordinates
            tapped = true;
        }
    }
    EXPECT_TRUE(tapped);
    std::string tree = device::WindowTreeJson();
    // The text is matched literally, so the spacing counts, and so does the place of the rows just
    // before the children.
    EXPECT_NE(tree.find("\"rows\": [\"First row\", \"Second row\"], \"children\""), std::string::npos) << tree;
    // Registering null takes the provider off the class, so that later tests with "TestWindow" do
    // not show these rows.
    user::RegisterContentProvider(u"TestWindow", nullptr);
}

TEST_F(ResourcesAndScreenTest, TheWaitCursorShowsOnTheScreenWhileItIsOn)
{
    MakeWindow(u"W", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    device::PumpMessages();
    std::string plain = DeviceDir() + "/plain.png", waiting = DeviceDir() + "/wait.png";
    ASSERT_TRUE(device::SaveScreenshot(plain));
    // The former cursor is kept, to be put back once the second picture is taken.
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // ShowCursor keeps a count, so this call needs the matching ShowCursor(FALSE) below.
    ShowCursor(TRUE);
    ASSERT_TRUE(device::SaveScreenshot(waiting));
    ShowCursor(FALSE);
    SetCursor(old);
    // Reads a whole file in binary; one that cannot be opened gives an empty string, because f is
    // tested before each read.
    auto bytes = [](const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "rb");
        std::string data;
        char buffer[4096];
        for (size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            data.append(buffer, n);
        if (f)
            std::fclose(f);
        return data;
    };
    EXPECT_NE(bytes(plain), bytes(waiting));
    // Read after the cursor has been hidden again, so a trace left in the screen's own pixels at
    // this point would show.
    EXPECT_EQ(Pixel(120, 160), 0xFFFFFFu) << "the cursor is drawn over the screen, not into it";
}

}  // namespace
}  // namespace qev::test
