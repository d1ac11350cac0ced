/*
 * Tests how a CPlcInfoList fills itself from the registry or from a scan of a plug-in folder, and
 * how the two are kept in step. The fixture gives a test its own folder and registry key, load()
 * points a list at that folder and loads it, and the registry helpers read or alter the stored
 * entries behind the list's back. A restart is played by building a second list, in some tests
 * after the registry has been reloaded from its store file. The later tests turn to DeleteItem, to
 * the way plug-in paths are stored, and to the older machine-wide layout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "mec/CPlcInfoList.h"
#include "testsupport/TempFolder.h"
#include "win32/path.h"
#include "win32/registry.h"

namespace {

namespace fs = std::filesystem;

// A plug-in folder of its own with copies of the test plug-ins, and a
// registry key of its own for each test.
class PlcInfoListTest : public ::testing::Test {
protected:
    // The application key is static state of CPlcInfoList, so it is set before the test body makes
    // a list and put back in TearDown; otherwise lists made later in the same process would keep
    // using this test's key.
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // For a test named X this sets "MecTest\X\", and the lists then work under
        // "Software\MecTest\X\PLC Drivers".
        CPlcInfoList::SetApplicationRegistryKey(CString(("MecTest\\" + test + "\\").c_str()));
        // P32MPLC932 is the odd one out: it is no loadable module, so a scan of these four files
        // yields three drivers. The files end in .so on disk, while the list and the registry name
        // them with .dll.
        for (const char* file : {"P32MPLC930.so", "P32MPLC931.so", "P32MPLC932.so", "P32MPLC933.so"}) copyPlugin(file, file);
        // The closing slash belongs to the value: the stored FullPath is later compared with the
        // slash still attached.
        folderText = CString((folder.path().string() + "/").c_str());
    }
    void TearDown() override { CPlcInfoList::SetApplicationRegistryKey(CString("Quen\\")); }

    void copyPlugin(const char* from, const char* to) {
        fs::copy_file(fs::path(win32::programFolder()) / from, folder.path() / to, fs::copy_options::overwrite_existing);
    }
    // A fresh list over the test's folder, as a newly started program has it.
    void load(CPlcInfoList& list, BOOL fromDisk, BOOL expected = TRUE) {
        // The folder has to be set before Load, which may scan it. With fromDisk FALSE a usable
        // registry list wins and the folder is the fallback; TRUE forces the scan. A failed ASSERT
        // here leaves just this helper, and the calling test carries on.
        list.SetDLLPath(folderText);
        ASSERT_EQ(list.Load(fromDisk), expected);
    }
    // The two markers keep a missing key and a missing value apart from a value that is stored but
    // empty, which comes back as "".
    std::string registryValue(const CPlcInfoList& list, const char* dll, const char* value) {
        const std::string path = list.GetRegistryKey().str() + "\\" + dll;
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
        char text[260] = {};
        // The size goes in as the buffer's capacity and comes back as the number of bytes stored.
        DWORD size = sizeof text;
        DWORD type = 0;
        const LONG status = RegQueryValueEx(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? std::string(text) : "<no value>";
    }
    // Creates the subkey if it is not there yet, so a test can plant an entry for a plug-in that
    // has no file, or under a name that is no plug-in at all.
    void writeRegistryValue(const CPlcInfoList& list, const char* dll, const char* value, const char* text) {
        const std::string path = list.GetRegistryKey().str() + "\\" + dll;
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, path.c_str(), &key), ERROR_SUCCESS);
        // The byte count includes the terminating zero, as REG_SZ data requires.
        RegSetValueEx(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(strlen(text) + 1));
        RegCloseKey(key);
    }

    testsupport::TempFolder folder;
    CString folderText;
};

TEST_F(PlcInfoListTest, DiskScanDescribesEveryModuleAndFillsTheRegistry) {
    // The name given here does not reach the key checked below: the application key set in SetUp
    // takes its place.
    CPlcInfoList list("QUEN\\");
    load(list, FALSE);
    EXPECT_EQ(list.GetCount(), 3) << "the file that is no module is left out";
    CPlcInfo* full = list.FindVersion(30);
    ASSERT_NE(full, nullptr);
    CString version;
    full->GetVersionStr(&version);
    EXPECT_EQ(version, "4.00");
    // File names are matched without regard to case, and the lookup returns the same object that
    // FindVersion found.
    EXPECT_EQ(list.FindDLL(CString("p32mplc930.DLL")), full);
    EXPECT_EQ(list.FindDLL(CString("P32MPLC932.dll")), nullptr);
    EXPECT_EQ(list.GetRegistryKey(), "Software\\MecTest\\DiskScanDescribesEveryModuleAndFillsTheRegistry\\PLC Drivers");

    struct Expected {
        const char* value;
        const char* text;
    } values[] = {{"Driver_Name", "Test Full Driver"}, {"Firmware_Ver", "4.00"}, {"Project_Code", "30"},
                  {"DLL_Ver", "2.50"}, {"Compatibility", "TESTCLASS"}, {"DProto", "1"}, {"TagSupport", "1"},
                  {"OldTagSupport", "1"}, {"SpecialImport", "1"}};
    for (const Expected& e : values) EXPECT_EQ(registryValue(list, "P32MPLC930.dll", e.value), e.text) << e.value;
    // The full folder is stored because the test's folder is not the program folder; for plug-ins
    // of the program folder the value is empty.
    EXPECT_EQ(registryValue(list, "P32MPLC930.dll", "FullPath"), folder.path().string() + "/");
}

TEST_F(PlcInfoListTest, RegistryListSurvivesARestart) {
    {
        CPlcInfoList list;
        load(list, FALSE);
    }
    // Makes the registry read its store file again, so the second list sees what was really
    // written and not values still held in memory.
    win32::registryReloadForTesting();
    // With the files gone, only the registry can answer.
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
    CPlcInfoList list;
    load(list, FALSE);
    ASSERT_EQ(list.GetCount(), 3);
    CPlcInfo* full = list.FindVersion(30);
    ASSERT_NE(full, nullptr);
    CString version;
    full->GetVersionStr(&version);
    EXPECT_EQ(version, "4.00");
    EXPECT_EQ(full->GetName(), "Test Full Driver");
    EXPECT_EQ(full->IsDProto(), 1);
    ASSERT_NE(list.FindVersion(5), nullptr);
}

TEST_F(PlcInfoListTest, RescanFindsANewlyCopiedPlugin) {
    CPlcInfoList list;
    load(list, FALSE);
    copyPlugin("P32MPLC931.so", "P32MPLC934.so");
    // Loading a list a second time replaces its entries instead of adding to them: the count stays
    // at 3 and does not become 6.
    load(list, FALSE);
    EXPECT_EQ(list.GetCount(), 3) << "the registry list is read in preference";
    load(list, TRUE);
    // The new file is a copy of P32MPLC931, so two modules now report the same project code; both
    // are kept as separate entries.
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_NE(list.FindDLL(CString("P32MPLC934.dll")), nullptr);
    CPlcInfoList restarted;
    load(restarted, FALSE);
    EXPECT_EQ(restarted.GetCount(), 4) << "the scan rewrote the registry";
}

// One bad entry is enough to reject the whole registry list. The cases are a project code that is
// no number, one too large for a byte (4000 against 255), and a subkey whose name is no plug-in
// file.
TEST_F(PlcInfoListTest, DamagedRegistryListIsRebuiltFromDisk) {
    struct Damage {
        const char* key;
        const char* value;
        const char* text;
    } damages[] = {{"P32MPLC930.dll", "Project_Code", "thirty"},
                   {"P32MPLC930.dll", "Project_Code", "4000"},
                   {"not a plug-in.txt", "Project_Code", "30"}};
    for (const Damage& d : damages) {
        SCOPED_TRACE(std::string(d.key) + " " + d.text);
        CPlcInfoList list;
        // Scanning first gives every round a sound registry list, so that the damage written next
        // is the sole difference.
        load(list, TRUE);
        writeRegistryValue(list, d.key, d.value, d.text);
        CPlcInfoList restarted;
        // The registry is asked for, but the damaged list makes Load scan the folder and write the
        // result back. That restores Project_Code to "30" and also drops the foreign subkey.
        load(restarted, FALSE);
        EXPECT_EQ(restarted.GetCount(), 3);
        ASSERT_NE(restarted.FindVersion(30), nullptr);
        EXPECT_EQ(registryValue(restarted, "P32MPLC930.dll", "Project_Code"), "30");
        EXPECT_EQ(registryValue(restarted, "not a plug-in.txt", "Project_Code"), "<no key>");
    }
}

TEST_F(PlcInfoListTest, DamagedStoreIsRewrittenAfterTheRescan) {
    const fs::path store = win32::registryStoreFile(HKEY_CURRENT_USER);
    const std::string damage = "not a registry store\n";
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the registry reads it again.
        std::ofstream(store, std::ios::binary | std::ios::trunc) << damage;
    }
    win32::registryReloadForTesting();
    ::testing::internal::CaptureStderr();
    CPlcInfoList list;
    load(list, FALSE);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(registryValue(list, "P32MPLC930.dll", "Project_Code"), "30");

    // The next start reads the rewritten list and never needs the folder.
    for (const char* file : {"P32MPLC930.so", "P32MPLC931.so", "P32MPLC932.so", "P32MPLC933.so"}) {
        fs::remove(folder.path() / file);
    }
    win32::registryReloadForTesting();
    CPlcInfoList restarted;
    load(restarted, FALSE);
    EXPECT_EQ(restarted.GetCount(), 3);
    // The unreadable store is set aside under its own name with ".damaged" appended, and its bytes
    // must be unchanged.
    std::ifstream keptFile(store.string() + ".damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptFile), {}), damage) << "the damaged file is kept";
}

// The writer is never loaded; it merely supplies the registry key. The single planted entry counts
// as a usable list, so the four plug-ins in the folder are not scanned and the count is 1.
TEST_F(PlcInfoListTest, MissingValuesReadAsEmpty) {
    CPlcInfoList writer;
    writeRegistryValue(writer, "P32MPLC940.dll", "Driver_Name", "Sparse");
    CPlcInfoList list;
    load(list, FALSE);
    ASSERT_EQ(list.GetCount(), 1);
    CPlcInfo* info = list.FindDLL(CString("P32MPLC940.dll"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetProjectCode(), 0);
    EXPECT_EQ(info->GetDLLVersion(), "");
    // A missing value reads as 0 here, although a newly made CPlcInfo starts with tag support set
    // to 1.
    EXPECT_EQ(info->IsTagSupported(), 0);
}

TEST_F(PlcInfoListTest, NetworkClientIsHiddenUnlessAskedFor) {
    CPlcInfoList writer;
    writeRegistryValue(writer, "P32MPLC900.dll", "Project_Code", "2");
    writeRegistryValue(writer, "P32MPLC930.dll", "Project_Code", "30");
    for (const BOOL insert : {FALSE, TRUE}) {
        CPlcInfoList list;
        // The choice has to be made before Load, because it decides whether the entry with project
        // code 2 is taken into the list. Code 30 is listed either way.
        list.InsertClientInfo(insert);
        load(list, FALSE);
        EXPECT_EQ(list.FindVersion(2) != nullptr, insert == TRUE);
        EXPECT_NE(list.FindVersion(30), nullptr);
    }
}

TEST_F(PlcInfoListTest, EmptyFolderFindsNothingAndKeepsTheRegistry) {
    CPlcInfoList list;
    load(list, FALSE);
    testsupport::TempFolder empty;
    CPlcInfoList scan;
    scan.SetDLLPath(CString((empty.path().string() + "/").c_str()));
    // A scan that finds nothing reports failure and leaves the list empty, but it must not wipe
    // the stored list, which the first load wrote under the same key.
    EXPECT_FALSE(scan.Load(TRUE));
    EXPECT_EQ(scan.GetCount(), 0);
    EXPECT_EQ(registryValue(scan, "P32MPLC930.dll", "Project_Code"), "30");
}

// With FALSE the entry leaves the list and the registry while the file stays; with TRUE the file
// goes as well. The entry is named .dll, yet the file deleted is the matching .so. The count goes
// from 3 to 2 to 1.
TEST_F(PlcInfoListTest, DeleteItemRemovesEntryAndOptionallyTheFile) {
    CPlcInfoList list;
    load(list, FALSE);
    EXPECT_TRUE(list.DeleteItem(list.FindDLL(CString("P32MPLC931.dll")), FALSE));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(registryValue(list, "P32MPLC931.dll", "Project_Code"), "<no key>");
    EXPECT_TRUE(fs::exists(folder.path() / "P32MPLC931.so"));

    EXPECT_TRUE(list.DeleteItem(list.FindDLL(CString("P32MPLC933.dll")), TRUE));
    EXPECT_FALSE(fs::exists(folder.path() / "P32MPLC933.so"));
    EXPECT_EQ(list.GetCount(), 1);
}

// Program folders that share one user's registry each load their own
// plug-ins: one of the program folder is stored relative to it and read back
// in the folder of the program that reads the list.
TEST_F(PlcInfoListTest, PluginsOfTheProgramFolderAreStoredRelativeToIt) {
    {
        CPlcInfoList list;
        list.SetDLLPath(CString((win32::programFolder() + "/").c_str()));
        ASSERT_TRUE(list.Load(TRUE));
        EXPECT_EQ(registryValue(list, "P32MPLC930.dll", "FullPath"), "");
    }
    CPlcInfoList list;
    // This list is pointed at the test's folder, yet the empty stored path resolves to the program
    // folder, not to the folder set on the list.
    load(list, FALSE);
    const CPlcInfo* full = list.FindVersion(30);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetFullPath().str(), win32::programFolder() + "/");
}

// The stored path is changed to a second folder holding a file of the same name, so following it
// would succeed and be noticed. The deletion has to take the file in the list's own folder
// instead.
TEST_F(PlcInfoListTest, DeleteItemNeverFollowsTheStoredPath) {
    testsupport::TempFolder elsewhere;
    fs::copy_file(folder.path() / "P32MPLC930.so", elsewhere.path() / "P32MPLC930.so");
    {
        CPlcInfoList list;
        load(list, FALSE);
        writeRegistryValue(list, "P32MPLC930.dll", "FullPath", (elsewhere.path().string() + "/").c_str());
    }
    CPlcInfoList list;
    load(list, FALSE);
    CPlcInfo* full = list.FindVersion(30);
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(list.DeleteItem(full, TRUE));
    EXPECT_TRUE(fs::exists(elsewhere.path() / "P32MPLC930.so"));
    EXPECT_FALSE(fs::exists(folder.path() / "P32MPLC930.so"));
}

TEST_F(PlcInfoListTest, DeleteItemRefusesNamesThatAreNoPluginFile) {
    fs::create_directories(folder.path() / "sub");
    fs::copy_file(folder.path() / "P32MPLC930.so", folder.path() / "sub" / "P32MPLC930.so");
    CPlcInfoList list;
    // Joining an empty name adds the closing separator. The list works in "sub", so
    // "../P32MPLC931.dll" would reach a plug-in that really exists one level up.
    list.SetDLLPath(CString((folder.path() / "sub" / "").string().c_str()));
    for (const char* name : {"../P32MPLC931.dll", "P32MPLC930.dll/../../P32MPLC931.dll", "..\\P32MPLC931.dll",
                             "P32MPLC930.so", "other.dll"}) {
        // The description lives on the stack and was never added to the list, so DeleteItem must
        // refuse it by its name alone. The names climb out of the folder with either kind of
        // slash, carry the wrong extension, or lack the plug-in prefix.
        CPlcInfo stray;
        stray.SetDLLName(CString(name));
        EXPECT_FALSE(list.DeleteItem(&stray, TRUE)) << name;
    }
    EXPECT_TRUE(fs::exists(folder.path() / "P32MPLC931.so"));
    EXPECT_TRUE(fs::exists(folder.path() / "sub" / "P32MPLC930.so"));
}

// The older machine-wide layout, reached through a list of our own.
class MachineWideList : public CPlcInfoList {
public:
    using CPlcInfoList::IsRegInfoValid16;
    using CPlcInfoList::SaveToRegistry16;
};

// In this layout the driver's name is the unnamed value of the plug-in's key, and a property such
// as Project_Code is a subkey with an unnamed value of its own. RegQueryValue reads exactly those
// unnamed values.
TEST_F(PlcInfoListTest, MachineWideCopy) {
    MachineWideList list;
    load(list, FALSE);
    ASSERT_TRUE(list.SaveToRegistry16());
    EXPECT_TRUE(list.IsRegInfoValid16());
    char text[64] = {};
    LONG size = sizeof text;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "QuenPavimo\\PLCDrivers\\P32MPLC930.dll", text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "Test Full Driver");
    // The call above overwrote size with the length it returned, so the full 64 bytes have to be
    // offered again.
    size = sizeof text;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "QuenPavimo\\PLCDrivers\\P32MPLC930.dll\\Project_Code", text, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text, "30");
}

}  // namespace
