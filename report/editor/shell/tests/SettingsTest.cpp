// Stored settings against the test's own registry store, and the stopwatch
// on a tick source of the test's.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "reportshell/CMultiTimer.h"
#include "reportshell/CStoredSetting.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Checks how stored settings behave on an empty, a filled, an overlong and an unreadable registry
// store, and how a stopwatch counts on ticks the test supplies. The fixture clears the report's
// key before each test, so each starts without values. store() and present() go to the registry
// directly, past CStoredSetting, to plant odd data or to see whether a read wrote something. The
// timer tests need no registry and advance the time by changing a variable. The path below ends
// with a separator because group names are appended to it.
constexpr LPCSTR kBase = "Software\\Quen\\Report\\";

// False means that the key does not open, the value is missing, or it is longer than the buffer.
// The number is copied from the first four bytes whatever the type is, and is left alone when
// nothing was found.
bool present(LPCSTR group, LPCSTR name, DWORD* number = nullptr) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, (std::string(kBase) + group).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    BYTE data[1024];
    DWORD size = sizeof data, type = 0;
    const bool found = RegQueryValueEx(key, name, nullptr, &type, data, &size) == ERROR_SUCCESS;
    if (found && number) std::memcpy(number, data, 4);
    RegCloseKey(key);
    return found;
}

// Writes exactly the bytes given, with no terminator added, and creates the key when it is
// missing. It returns nothing because ASSERT_EQ can only be used in a void function.
void store(LPCSTR group, LPCSTR name, DWORD type, const std::string& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, (std::string(kBase) + group).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
    }
    void TearDown() override {
        const std::string file = win32::registryStoreFile(HKEY_CURRENT_USER);
        // The broken file must go, and the store be loaded again, or the tests that follow would
        // find it broken as well.
        if (damaged) {
            std::remove(file.c_str());
            win32::registryReloadForTesting();
        }
    }
    // Every key of the user's store fails from now on.
    void damageStore() {
        win32::registryReloadForTesting();
        // The stream is a temporary and closes with this statement, so the text is complete on
        // disk before the reload that follows.
        std::ofstream(win32::registryStoreFile(HKEY_CURRENT_USER)) << "not a store {{{";
        win32::registryReloadForTesting();
        damaged = true;
    }
    bool damaged = false;
};

TEST_F(SettingsTest, AReadOnAnEmptyStoreWritesTheDefaultsThatAreWrittenBack) {
    CStoredSetting settings;
    EXPECT_EQ(settings.GetBasePath(), "Software\\Quen\\Report");
    EXPECT_TRUE(settings.GetHideEmptyTables());
    DWORD value = 0;
    // The getter did more than answer: the default it gave is now stored as 1.
    EXPECT_TRUE(present("CommonPrintDialogOptions", "HideEmptyTables", &value));
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(settings.GetInitialTemplateSelection(), 2);
    EXPECT_EQ(settings.GetSaveChanges(), 0);
    int zoom = 0;
    EXPECT_TRUE(settings.GetZoom(zoom));
    EXPECT_EQ(zoom, 100);
    CString text;
    for (auto getter : {&CStoredSetting::GetTemplateDirectory, &CStoredSetting::GetProjectDirectory,
                        &CStoredSetting::GetBitmapDirectory}) {
        // Emptied each time, so the text can only come from the getter under test. It hands out
        // the default folder and still returns false to say that nothing was stored.
        text.Empty();
        EXPECT_FALSE((settings.*getter)(text));
        EXPECT_EQ(text, "c:\\");
    }
    EXPECT_FALSE(settings.GetDefaultTemplate(text));
    EXPECT_FALSE(settings.GetLastUsedTemplate(text));
    WINDOWPLACEMENT placement{};
    EXPECT_FALSE(settings.GetPosition(placement));
    // These must stay absent after the reads above. A default written back would look like a
    // folder the user had chosen at the next read.
    for (const char* name : {"TemplateDirectory", "ProjectDirectory", "DefaultTemplate", "LastUsedTemplate", "BitmapDirectory"})
        EXPECT_FALSE(present("Preferences", name)) << name;
    EXPECT_FALSE(present("CommonPrintDialogOptions", "SaveChanges"));
    EXPECT_FALSE(present("ViewAndPageLayout", "Position"));
    EXPECT_TRUE(present("Preferences", "InitialTemplateSelection"));

    // The font folder is the program's, ending with a separator, and is written.
    EXPECT_FALSE(settings.GetFontDirectory(text));
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(text[text.GetLength() - 1], '/');
    EXPECT_TRUE(present("Preferences", "FontDirectory"));
    CString again;
    EXPECT_TRUE(settings.GetFontDirectory(again));
    EXPECT_EQ(again, text);
}

TEST_F(SettingsTest, ValuesWrittenReadBackAndNumbersIgnoreTheirType) {
    CStoredSetting settings;
    EXPECT_TRUE(settings.SetSupressPagebreak(false));
    EXPECT_FALSE(settings.GetSupressPagebreak());
    EXPECT_TRUE(settings.SetTemplateDirectory("/templates"));
    CString text;
    EXPECT_TRUE(settings.GetTemplateDirectory(text));
    EXPECT_EQ(text, "/templates");
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    placement.showCmd = 3;
    EXPECT_TRUE(settings.SetPosition(placement));
    WINDOWPLACEMENT read{};
    EXPECT_TRUE(settings.GetPosition(read));
    EXPECT_EQ(read.showCmd, 3u);
    // The length is given because the text contains zero bytes. The first four, lowest first, make
    // 0x4B, which is 75; the binary type and the two extra bytes are ignored.
    store("Preferences", "Zoom", REG_BINARY, std::string("\x4B\x00\x00\x00\x01\x02", 6));
    int zoom = 0;
    EXPECT_TRUE(settings.GetZoom(zoom));
    EXPECT_EQ(zoom, 75);
    // Three bytes without an end mark, so the reader has to end the text itself.
    store("Preferences", "ProjectDirectory", REG_SZ, "abc");  // no terminator
    EXPECT_TRUE(settings.GetProjectDirectory(text));
    EXPECT_EQ(text, "abc");
}

// A folder to enter is one the user chose: the default "c:\" and a drive
// root stored back by the preference sheet name none.
TEST_F(SettingsTest, OnlyAChosenFolderIsOneToEnter) {
    CStoredSetting settings;
    CString folder;
    for (auto getter : {&CStoredSetting::GetTemplateDirectory, &CStoredSetting::GetProjectDirectory})
        EXPECT_FALSE(settings.GetChosenFolder(getter, folder)) << "nothing stored";
    struct Case {
        const char* stored;
        bool chosen;
    };
    // A drive alone is no chosen folder, with either separator or none, and neither is an empty
    // text. A real folder comes back as stored, with its last separator.
    for (const Case& c : {Case{"c:\\", false}, Case{"C:", false}, Case{"d:/", false}, Case{"", false},
                          Case{"/srv/projects/", true}, Case{"c:\\Projects\\", true}}) {
        ASSERT_TRUE(settings.SetProjectDirectory(c.stored));
        EXPECT_EQ(settings.GetChosenFolder(&CStoredSetting::GetProjectDirectory, folder), c.chosen) << c.stored;
        if (c.chosen) EXPECT_EQ(folder, c.stored);
    }
}

TEST_F(SettingsTest, TooLongValuesReadAsMissing) {
    CStoredSetting settings;
    // 600 characters are more than the reader accepts, so both values count as missing.
    const std::string longText(600, 'x');
    store("Preferences", "TemplateDirectory", REG_SZ, longText);
    store("Preferences", "FontDirectory", REG_SZ, longText);
    CString text;
    EXPECT_FALSE(settings.GetTemplateDirectory(text));
    EXPECT_EQ(text, "c:\\");
    EXPECT_FALSE(settings.GetFontDirectory(text));
    CString font;
    // True now: unlike the template folder, the font folder has been replaced in the store by the
    // read before.
    EXPECT_TRUE(settings.GetFontDirectory(font));
    EXPECT_EQ(font, text);  // rewritten with the program folder
    HKEY key = nullptr;
    RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Quen\\Report\\Preferences", 0, KEY_READ, &key);
    DWORD size = 0;
    // Without a buffer the call reports only the size, which shows that the overlong text is still
    // there.
    RegQueryValueEx(key, "TemplateDirectory", nullptr, nullptr, nullptr, &size);
    RegCloseKey(key);
    EXPECT_EQ(size, 600u);  // left as it was
}

TEST_F(SettingsTest, AKeyThatCannotBeOpenedGivesTheFixedAnswersAndWritesNothing) {
    damageStore();
    win32::MessageBoxSink boxes;
    CStoredSetting settings;
    EXPECT_TRUE(settings.GetSupressPagebreak());
    EXPECT_TRUE(settings.GetHideEmptyTables());
    EXPECT_FALSE(settings.GetViewPageGridlines());
    // A store that cannot be opened is not the same as an empty one, where this answer is 2 and
    // gets written.
    EXPECT_EQ(settings.GetInitialTemplateSelection(), 0);
    EXPECT_EQ(settings.GetPagesSelection(), 0);
    // The caller's value must survive a failed read: 42 stays, and the folder text below stays
    // "kept" instead of turning into the default.
    int zoom = 42;
    EXPECT_FALSE(settings.GetZoom(zoom));
    EXPECT_EQ(zoom, 42);
    CString text = "kept";
    EXPECT_FALSE(settings.GetTemplateDirectory(text));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(settings.SetZoom(50));
    // The failures are told through return values alone; no message box may appear.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SettingsTest, WithoutTheAboutLibraryTheMakerIsQuen) {
    // A library name that cannot be loaded must still lead to a complete path, the same one as in
    // the tests above.
    CStoredSetting settings("NoSuchAboutLibrary.dll");
    EXPECT_EQ(settings.GetBasePath(), "Software\\Quen\\Report");
}

TEST(MultiTimerTest, ReportsMillisecondsBelowASecondAndSecondsFromOne) {
    DWORD tick = 5000;
    CMultiTimer timer(16, [&] { return tick; });
    timer.StartTimer(0, "SetPosition");
    // One below the limit, so the report is in milliseconds. At 1000 the text changes to seconds,
    // while the returned number remains in milliseconds.
    tick += 999;
    EXPECT_EQ(timer.StopTimer(0, false), 999u);
    EXPECT_EQ(timer.GetLastReport(), "Timer `SetPosition` count is  999.000 [ms]");
    tick += 1000;  // the stop restarted the slot
    EXPECT_EQ(timer.StopTimer(0, false), 1000u);
    EXPECT_EQ(timer.GetLastReport(), "Timer `SetPosition` count is    1.000 [sec]");
}

TEST(MultiTimerTest, AWrappedTickCountAndUnstartedOrMissingSlots) {
    DWORD tick = 0xFFFFFF00u;
    CMultiTimer timer(16, [&] { return tick; });
    timer.StartTimer(15, "<unknown>");
    // The tick count has passed its 32-bit end. Unsigned subtraction still gives the right span:
    // 0x100 - 0xFFFFFF00 = 0x200, or 512 ms.
    tick = 0x100;
    EXPECT_EQ(timer.StopTimer(15, false), 0x200u);
    EXPECT_EQ(timer.StopTimer(3, false), 0x100u);  // measured from tick 0
    // With 16 slots the last is 15. A slot outside the range gives 0, and starting one, as below,
    // must do nothing.
    EXPECT_EQ(timer.StopTimer(16, false), 0u);
    EXPECT_EQ(timer.StopTimer(-1, false), 0u);
    timer.StartTimer(99, "ignored");
}

TEST(MultiTimerTest, ShowPutsTheReportInAMessageBox) {
    win32::ensureGuiApplication();
    // Catches the box so that nobody has to close it, and keeps its text for the check.
    win32::MessageBoxSink boxes;
    DWORD tick = 0;
    CMultiTimer timer(4, [&] { return tick; });
    timer.StartTimer(1, "ProcessSection");
    tick = 12;
    timer.StopTimer(1, true);
    // Stops the test when no box was shown, before the first one is read.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Timer `ProcessSection` count is   12.000 [ms]");
}

}  // namespace
