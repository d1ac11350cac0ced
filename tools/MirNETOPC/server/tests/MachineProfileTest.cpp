// Profile settings in the machine's branch of the registry.
#include <opcserver/MachineProfile.h>

#include <afxui/CWinApp.h>
#include <win32/registry.h>

#include <gtest/gtest.h>

namespace {

// Writes, reads and deletes machine-wide profile entries through the profile functions and checks
// the results both through those functions and directly in HKEY_LOCAL_MACHINE. The fixture names
// the application and its registry key and clears that branch before each test, so no test sees
// another's values. This path is that registry key followed by the application name, and each
// section is a key below it.
constexpr const char kApplicationKey[] = "Software\\Quen.MirNETOPC\\MirNETOPC";

bool keyExists(const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool valueExists(const std::string& path, const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    // With no data buffer the query only reports whether the value is there, whatever its type.
    const bool found = RegQueryValueEx(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

class MachineProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        app.SetRegistryKey("Quen.MirNETOPC");
        HKEY software = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "Software", &software), ERROR_SUCCESS);
        RegCloseKey(software);
        // The result is not checked, since on a first run there is no branch to delete.
        RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\Quen.MirNETOPC");
    }
    CWinApp app{"MirNETOPC"};
};

TEST_F(MachineProfileTest, anUnwrittenEntryGivesTheDefaultAndCreatesOnlyTheSection)
{
    EXPECT_EQ(GetMachineProfileInt("Last configuration", "Optimized mode", 7), 7u);
    EXPECT_EQ(GetMachineProfileString("Recent File List", "File1", "none"), "none");
    EXPECT_EQ(GetMachineProfileString("Recent File List", "File1"), "");
    const std::string section = std::string(kApplicationKey) + "\\Last configuration";
    // Reading alone creates the section's key, but the default 7 is not stored in it.
    EXPECT_TRUE(keyExists(section));
    EXPECT_FALSE(valueExists(section, "Optimized mode"));
}

TEST_F(MachineProfileTest, valuesAreWrittenReadAndDeleted)
{
    ASSERT_TRUE(WriteMachineProfileInt("Last configuration", "Optimized mode", 1));
    EXPECT_EQ(GetMachineProfileInt("Last configuration", "Optimized mode", 0), 1u);
    ASSERT_TRUE(WriteMachineProfileString("Recent File List", "File1", "C:\\plant\\line.tdb"));
    // An empty text is stored as a value, so reading it back gives "" and not the default "x".
    ASSERT_TRUE(WriteMachineProfileString("Recent File List", "File2", ""));
    EXPECT_EQ(GetMachineProfileString("Recent File List", "File1", "x"), "C:\\plant\\line.tdb");
    EXPECT_EQ(GetMachineProfileString("Recent File List", "File2", "x"), "");
    // A text is not an integer.
    EXPECT_EQ(GetMachineProfileInt("Recent File List", "File1", 5), 5u);

    // A null text deletes this one entry; File2 beside it stays.
    ASSERT_TRUE(WriteMachineProfileString("Recent File List", "File1", nullptr));
    EXPECT_EQ(GetMachineProfileString("Recent File List", "File1", "gone"), "gone");
    EXPECT_EQ(GetMachineProfileString("Recent File List", "File2", "x"), "");

    const std::string section = std::string(kApplicationKey) + "\\Recent File List";
    // A null entry name deletes the whole section, while the neighbouring section written above
    // survives.
    ASSERT_TRUE(WriteMachineProfileString("Recent File List", nullptr, nullptr));
    EXPECT_FALSE(keyExists(section));
    EXPECT_TRUE(keyExists(std::string(kApplicationKey) + "\\Last configuration"));
}

}  // namespace
