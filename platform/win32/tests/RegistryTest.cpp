/*
 * Drives the registry calls against stores kept in files under a temporary folder. Most tests
 * write through a key handle, then either query it again or reload the stores, which stands in for
 * a restart and forces the answer to come from the file. Others replace or damage the file
 * directly to see how the calls react. The fixture's helpers create keys, write strings and list
 * names, so that the tests can compare whole lists.
 */
#include <gtest/gtest.h>

#include "PrivateRegistry.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "testsupport/TempFolder.h"
#include "win32/registry.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that comparisons see the exact bytes. A missing file gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces a file the way another process saving the store would.
void replaceFile(const fs::path& path, const std::string& bytes) {
    // The temporary name lies in the same folder, so the rename stays on one file system and swaps
    // the file in one step. A reader sees the old store or the new one, never half of either.
    fs::path temporary = path.string() + ".other";
    std::ofstream(temporary, std::ios::binary) << bytes;
    fs::rename(temporary, path);
}

// Leaves out the terminator, for values that are stored without one.
std::vector<BYTE> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// All bytes of a literal, its final NUL included.
template <std::size_t N>
std::vector<BYTE> terminated(const char (&text)[N]) {
    // The length comes from the array and not from a search for a NUL, so inner NULs survive:
    // `one\0two\0` gives nine bytes, the last being the one the compiler adds.
    return {text, text + N};
}

// Each test gets empty stores of its own, and leaves the process's as it found them.
class Registry : public PrivateRegistryTest {
protected:
    // Opens the key when it already exists. A failure is recorded but does not stop the test, and
    // the result is then null. The caller closes the handle.
    static HKEY create(HKEY parent, const char* path, REGSAM access = KEY_ALL_ACCESS) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr),
                  ERROR_SUCCESS)
            << path;
        return key;
    }
    // Counts the terminator into the size, so `abc` is stored as four bytes. A failed assertion
    // leaves only this helper, and the test itself goes on.
    static void setString(HKEY key, const char* name, const std::string& text) {
        ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1)),
                  ERROR_SUCCESS);
    }
    static std::vector<std::string> subkeyNames(HKEY key) {
        std::vector<std::string> names;
        char name[256];
        for (DWORD i = 0; RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) names.emplace_back(name);
        return names;
    }
    static std::vector<std::string> valueNames(HKEY key) {
        std::vector<std::string> names;
        char name[256];
        DWORD length = sizeof name;
        // `length` goes in as the room in the buffer and comes out as the length of the name, so
        // each pass resets it. Otherwise a short name would leave too little room for a longer one
        // after it.
        for (DWORD i = 0; RegEnumValue(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
             ++i, length = sizeof name) {
            names.emplace_back(name, length);
        }
        return names;
    }
    // Asks for the size first and then fetches the data into a buffer of just that size. A missing
    // value gives no result, which keeps it apart from a value that exists with no bytes.
    static std::optional<std::pair<DWORD, std::vector<BYTE>>> query(HKEY key, const char* name) {
        DWORD type = 0, size = 0;
        if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
        std::vector<BYTE> data(size);
        EXPECT_EQ(RegQueryValueEx(key, name, nullptr, &type, data.data(), &size), ERROR_SUCCESS);
        return std::make_pair(type, data);
    }
    // Opens without creating, so looking for a key does not change the store.
    static bool exists(HKEY root, const char* path) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }

};

// The data is held as raw bytes, so a row can pair a type with contents that do not fit it.
struct StoredValue {
    const char* label;
    std::string name;
    DWORD type;
    std::vector<BYTE> data;
};

TEST_F(Registry, EveryValueReadsBackByteForByteAfterARestart) {
    // Several rows break the usual form of their type on purpose: a string without a terminator, a
    // number of three bytes, a list with an empty item. They must come back as given and not be
    // tidied up. The names must differ in more than case, or one row would overwrite another.
    const std::vector<StoredValue> cases = {
        {"string", "Text", REG_SZ, terminated("hello")},
        {"string needing escapes", "Odd", REG_SZ, terminated("a\"%[]\\=\n\t\xe9\x7f z")},
        {"expandable string", "Path", REG_EXPAND_SZ, terminated("%TEMP%\\x")},
        {"string list", "List", REG_MULTI_SZ, terminated("one\0two\0")},
        {"empty string list", "NoItems", REG_MULTI_SZ, {0}},
        {"number", "Count", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {"binary", "Blob", REG_BINARY, {0x00, 0xff, 0x10, 0x22}},
        {"empty binary", "Nothing", REG_BINARY, {}},
        {"string without terminator", "Raw", REG_SZ, bytesOf("abc")},
        {"string with inner terminator", "Split", REG_SZ, terminated("a\0b\0")},
        {"short number", "Short", REG_DWORD, {1, 2, 3}},
        {"list with an empty item", "Gap", REG_MULTI_SZ, terminated("a\0\0b\0\0")},
        {"64-bit number", "Wide", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"unknown type", "Custom", 0xFEDCBA98u, {9, 8}},
        {"default value", "", REG_SZ, terminated("default")},
        {"name with quotes and separators", "say \"hi\" = a\\b [x] %41", REG_DWORD, {1, 0, 0, 0}},
    };
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Quen\\Values");
    for (const auto& value : cases) {
        ASSERT_EQ(RegSetValueEx(key, value.name.c_str(), 0, value.type, value.data.data(),
                                static_cast<DWORD>(value.data.size())),
                  ERROR_SUCCESS)
            << value.label;
    }
    RegCloseKey(key);
    // Drops what is held in memory, so the reads below depend on what reached the file.
    win32::registryReloadForTesting();

    // If the key had been lost, this would quietly make an empty one, and the check that each
    // value exists would catch it.
    key = create(HKEY_CURRENT_USER, "Software\\Quen\\Values");
    for (const auto& value : cases) {
        auto stored = query(key, value.name.c_str());
        ASSERT_TRUE(stored) << value.label;
        EXPECT_EQ(stored->first, value.type) << value.label;
        EXPECT_EQ(stored->second, value.data) << value.label;
    }
    RegCloseKey(key);
}

TEST_F(Registry, QueryReportsSizesAndRefusesShortBuffers) {
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Sizes");
    setString(key, "Name", "abc");
    setString(key, nullptr, "dflt");

    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    // `abc` and its terminator make four bytes.
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(type, REG_SZ);

    char buffer[8] = "zzzzzzz";
    size = 3;
    type = 0;
    // With room for three of the four bytes the call still reports the type and the size needed,
    // so a caller can enlarge its buffer and ask again. Nothing is copied, not even the part that
    // would fit.
    EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::string(buffer), "zzzzzzz") << "a short buffer is left alone";

    size = 4;
    EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(buffer), "abc");

    // A null name and an empty name both mean the key's default value.
    for (const char* defaultName : {static_cast<const char*>(nullptr), ""}) {
        size = sizeof buffer;
        EXPECT_EQ(RegQueryValueEx(key, defaultName, nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(std::string(buffer), "dflt");
    }
    EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    DWORD reserved = 0;
    // The reserved argument has to be null, even when what it points to is zero.
    EXPECT_EQ(RegQueryValueEx(key, "Name", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
    // A buffer without a size is refused, as there is nothing to say how much it holds.
    EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), nullptr),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(Registry, NamesMatchWhateverTheCaseAndKeepTheirFirstSpelling) {
    HKEY key = create(HKEY_CURRENT_USER, "Software\\MixedCase");
    setString(key, "Count", "1");
    // Finds the value written as `Count` and replaces only its data, so the list still shows one
    // value under its first spelling.
    setString(key, "COUNT", "2");
    EXPECT_EQ(valueNames(key), std::vector<std::string>{"Count"});
    auto stored = query(key, "count");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->second, terminated("2"));
    RegCloseKey(key);

    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\mixedcase", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             &disposition),
              ERROR_SUCCESS);
    // Tells whether the differently spelled path reached the existing key or made a second one
    // beside it.
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
    HKEY software = create(HKEY_CURRENT_USER, "software");
    EXPECT_EQ(subkeyNames(software), std::vector<std::string>{"MixedCase"});
    RegCloseKey(software);
    EXPECT_TRUE(exists(HKEY_CURRENT_USER, "SoFtWaRe\\MIXEDCASE"));
}

TEST_F(Registry, SubkeysComeInUpperCaseOrderAndValuesInCreationOrder) {
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Order");
    for (const char* name : {"b", "_x", "A", "C", "a1"}) RegCloseKey(create(key, name));
    for (const char* name : {"zeta", "Alpha", "mid"}) setString(key, name, name);
    setString(key, "zeta", "again");  // rewriting keeps its place
    RegDeleteValue(key, "Alpha");
    setString(key, "alpha", "back");  // a deleted value comes back last

    // The underscore is 0x5F, above `Z` at 0x5A but below `a` at 0x61. Comparing in upper case
    // therefore puts `_x` last, where comparing in lower case would put it first.
    const std::vector<std::string> subkeys{"A", "a1", "b", "C", "_x"};  // '_' sorts after the letters
    // The list goes from zeta, Alpha, mid to zeta, mid after the deletion. The value written next
    // is a new one, so it takes the last place and the spelling `alpha`.
    const std::vector<std::string> values{"zeta", "mid", "alpha"};
    EXPECT_EQ(subkeyNames(key), subkeys);
    EXPECT_EQ(valueNames(key), values);
    RegCloseKey(key);

    // Both orders have to survive the file as well, so creation order cannot live in memory alone.
    win32::registryReloadForTesting();
    key = create(HKEY_CURRENT_USER, "Software\\Order");
    EXPECT_EQ(subkeyNames(key), subkeys);
    EXPECT_EQ(valueNames(key), values);
    RegCloseKey(key);
}

TEST_F(Registry, EnumerationAndKeyInfoHonourBufferSizes) {
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Enum");
    RegCloseKey(create(key, "Longer"));
    setString(key, "Name", "four");
    char name[16];
    // `Longer` has six characters, and the room must include the terminator, so 6 is refused and 7
    // is enough. The length that comes back leaves the terminator out and is 6 again.
    DWORD length = 6;
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    length = 7;
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(RegEnumKeyEx(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    BYTE data[8];
    DWORD type = 0, size = 2;
    length = sizeof name;
    EXPECT_EQ(RegEnumValue(key, 0, name, &length, nullptr, &type, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);
    // Both sizes are reset because the call before wrote to them; `size` now holds the 5 bytes
    // that `four` needs with its terminator.
    size = sizeof data;
    length = sizeof name;
    EXPECT_EQ(RegEnumValue(key, 0, name, &length, nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(name, length), "Name");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data)), "four");
    EXPECT_EQ(RegEnumValue(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    DWORD subkeys = 0, maxSubkey = 0, values = 0, maxValueName = 0, maxValue = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, nullptr, &values, &maxValueName,
                              &maxValue, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 1u);
    // The longest names are counted without a terminator, 6 for `Longer` and 4 for `Name`, while
    // the largest data counts its stored terminator: 5 for `four`. A caller has to add one to the
    // name lengths before making a buffer.
    EXPECT_EQ(maxSubkey, 6u);
    EXPECT_EQ(values, 1u);
    EXPECT_EQ(maxValueName, 4u);
    EXPECT_EQ(maxValue, 5u);
    RegCloseKey(key);
}

TEST_F(Registry, DeletingAKeyWithSubkeysNeedsTheRecursiveCalls) {
    HKEY parent = create(HKEY_CURRENT_USER, "Software\\Tree\\Parent");
    RegCloseKey(create(parent, "Child\\Grandchild"));
    setString(parent, "Value", "x");
    HKEY child = create(HKEY_CURRENT_USER, "Software\\Tree\\Parent\\Child");

    // The refusal must leave the whole tree alone, so the next line looks for the deepest key.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Tree\\Parent"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(exists(HKEY_CURRENT_USER, "Software\\Tree\\Parent\\Child\\Grandchild"));
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Tree\\Parent\\Child\\Grandchild"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Tree\\Parent\\Child\\Grandchild"), ERROR_FILE_NOT_FOUND);

    // Without a path the call removes what lies below the handle's key, and the handle stays
    // usable. With a path, as further down, the named key goes too.
    EXPECT_EQ(RegDeleteTree(parent, nullptr), ERROR_SUCCESS) << "empties the key and keeps it";
    EXPECT_TRUE(subkeyNames(parent).empty());
    EXPECT_TRUE(valueNames(parent).empty());
    EXPECT_TRUE(exists(HKEY_CURRENT_USER, "Software\\Tree\\Parent"));
    // `child` was opened before its key was removed. The handle still exists and has to be closed,
    // but writing through it reports the deletion instead of bringing the key back.
    EXPECT_EQ(RegSetValueEx(child, "Gone", 0, REG_BINARY, nullptr, 0), ERROR_KEY_DELETED);

    RegCloseKey(create(parent, "A\\B\\C"));
    EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software\\Tree\\Parent"), ERROR_SUCCESS);
    EXPECT_FALSE(exists(HKEY_CURRENT_USER, "Software\\Tree\\Parent"));
    RegCloseKey(create(HKEY_CURRENT_USER, "Software\\Tree\\Other\\Deep"));
    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "Software\\Tree"), ERROR_SUCCESS);
    EXPECT_FALSE(exists(HKEY_CURRENT_USER, "Software\\Tree"));
    EXPECT_TRUE(exists(HKEY_CURRENT_USER, "Software"));

    // An empty path names the predefined key itself, which cannot be removed.
    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED) << "a predefined key stays";
    EXPECT_EQ(SHDeleteKey(HKEY_LOCAL_MACHINE, "Software"), ERROR_ACCESS_DENIED) << "it holds the classes root";
    RegCloseKey(parent);
    RegCloseKey(child);
}

TEST_F(Registry, KeysAndHandlesOutliveARestart) {
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Quen\\Pavimo\\Options");
    RegCloseKey(create(HKEY_CURRENT_USER, "Software\\Quen\\Empty"));
    // Written as it stands, this name would close its own key line, open a second key and add a
    // value to it. It also holds `%41`, which looks like an escape, and a byte outside ASCII, so
    // all of these have to be escaped for the name to come back whole.
    const std::string oddName = "Odd]\n[Software\n\"x\"=dword:00000001 %41\xff";
    RegCloseKey(create(HKEY_CURRENT_USER, ("Software\\Names\\" + oddName).c_str()));
    DWORD number = 38400;
    ASSERT_EQ(RegSetValueEx(key, "Baud", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);

    win32::registryReloadForTesting();
    // Uses the handle opened before the reload, which must still lead to its key in the store that
    // was read anew.
    auto stored = query(key, "Baud");
    ASSERT_TRUE(stored);
    // 38400 is 0x9600, and the low byte comes first: 00 96 00 00.
    EXPECT_EQ(stored->second, (std::vector<BYTE>{0x00, 0x96, 0, 0}));
    EXPECT_TRUE(exists(HKEY_CURRENT_USER, "Software\\Quen\\Empty"));
    HKEY names = create(HKEY_CURRENT_USER, "Software\\Names");
    EXPECT_EQ(subkeyNames(names), std::vector<std::string>{oddName}) << "a name cannot add lines to the store";
    RegCloseKey(names);
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A closed handle is recognised as such, so a second close reports an error.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, AChangeSavedByAnotherProcessIsSeen) {
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Shared");
    setString(key, "Mine", "1");
    fs::path file = win32::registryStoreFile(HKEY_CURRENT_USER);
    // Adds a key and a value in the store's own text format behind this process's back, with no
    // reload afterwards.
    replaceFile(file, readFile(file) + "[Software\\Shared\\New]\n\"Theirs\"=dword:00000007\n");

    EXPECT_TRUE(exists(HKEY_CURRENT_USER, "Software\\Shared\\New"));
    // Saving writes the store out again, so it has to start from the replaced file. Saving an
    // older copy from memory would erase the other process's value.
    setString(key, "After", "2");
    std::string saved = readFile(file);
    EXPECT_NE(saved.find("\"Theirs\"=dword:00000007"), std::string::npos) << "their change is kept when saving";
    RegCloseKey(key);
}

TEST_F(Registry, ClassesRootIsTheMachineClassesKey) {
    // A key made under the classes root must appear below `Software\Classes` of the machine store
    // and not of the user's, because both names lead to one place and one file.
    HKEY key = create(HKEY_CLASSES_ROOT, ".ppr\\ShellNew-");
    setString(key, "NullFile", "");
    RegCloseKey(key);
    EXPECT_TRUE(exists(HKEY_LOCAL_MACHINE, "Software\\Classes\\.ppr\\ShellNew-"));
    EXPECT_FALSE(exists(HKEY_CURRENT_USER, "Software\\Classes\\.ppr"));
    EXPECT_EQ(win32::registryStoreFile(HKEY_CLASSES_ROOT), win32::registryStoreFile(HKEY_LOCAL_MACHINE));

    HKEY users = nullptr;
    // This root is not supported. The call refuses it and leaves the handle null.
    EXPECT_EQ(RegOpenKeyEx(HKEY_USERS, "", 0, KEY_READ, &users), ERROR_INVALID_HANDLE);
    EXPECT_EQ(users, nullptr);
}

TEST_F(Registry, OldCallsUseTheDefaultValueOfASubkey) {
    // The length of 999 has no effect: the text is stored up to its terminator, and the query
    // below reports 7, six letters and the NUL.
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "QuenPavimo\\PLCDrivers\\P32MPLC101.DLL", REG_SZ, "Driver", 999),
              ERROR_SUCCESS);
    char text[16];
    LONG size = sizeof text;
    EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "QuenPavimo\\PLCDrivers\\P32MPLC101.DLL", text, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(text), "Driver");
    EXPECT_EQ(size, 7);
    // The call before left 7 here, so the room is set again. `QuenPavimo` exists only as a parent
    // of the driver's key and never got a default value.
    size = sizeof text;
    EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "QuenPavimo", text, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(text), "") << "no default value reads as empty";

    HKEY same = nullptr;
    // Without a path the call hands back the handle it was given and opens nothing new.
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, nullptr, &same), ERROR_SUCCESS);
    EXPECT_EQ(same, HKEY_CURRENT_USER);
}

TEST_F(Registry, PathsAreCheckedBeforeUse) {
    // One character over the limit of 255 for a key name; the last row of the table has exactly
    // 255 and passes.
    const std::string tooLong(256, 'k');
    const struct {
        std::string path;
        LONG result;
    } cases[] = {
        {"Software\\Trailing\\", ERROR_SUCCESS},
        {"\\Software\\Leading", ERROR_BAD_PATHNAME},
        {"Software\\\\Double", ERROR_BAD_PATHNAME},
        {"Software\\" + tooLong, ERROR_INVALID_PARAMETER},
        {std::string(255, 'k'), ERROR_SUCCESS},
    };
    // One separator at the end is tolerated and dropped, whereas a leading or doubled one would
    // mean an empty key name and makes the path bad.
    for (const auto& c : cases) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, c.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                 nullptr),
                  c.result)
            << c.path;
        if (key) RegCloseKey(key);
    }
    EXPECT_TRUE(exists(HKEY_CURRENT_USER, "Software\\Trailing"));
}

TEST_F(Registry, AHandleAllowsOnlyWhatItWasOpenedFor) {
    RegCloseKey(create(HKEY_CURRENT_USER, "Software\\Rights"));
    HKEY reading = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_READ, &reading), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(reading, "X", 0, REG_BINARY, nullptr, 0), ERROR_ACCESS_DENIED);
    HKEY child = nullptr;
    // The rights of the parent handle decide. Asking for full access to the child does not help
    // when the parent was opened for reading.
    EXPECT_EQ(RegCreateKeyEx(reading, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(child, nullptr);
    EXPECT_FALSE(exists(HKEY_CURRENT_USER, "Software\\Rights\\Child"));
    RegCloseKey(reading);

    HKEY writing = create(HKEY_CURRENT_USER, "Software\\Rights", KEY_WRITE);
    setString(writing, "Y", "1");
    DWORD size = 0;
    // The value was just written through this handle, so the refusal is about reading and not
    // about a missing value.
    EXPECT_EQ(RegQueryValueEx(writing, "Y", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
    RegCloseKey(writing);
}

TEST_F(Registry, AFailedSaveIsReportedAndNotKept) {
    // A file size limit below the store's size makes its write fail, as a full disk would.
    RegCloseKey(create(HKEY_CURRENT_USER, "Software\\Before"));
    // Lowers the file size limit for the whole process and restores it, by hand through `lift` or
    // at the end of the scope. Running `lift` twice does no harm, since it sets the same saved
    // values again.
    struct SizeLimit {
        rlimit saved{};
        // This initialiser runs before the constructor's body, so the signal is already ignored
        // when the limit drops. By default it would end the process; ignored, it lets the write
        // fail with an error.
        void (*signal)(int) = std::signal(SIGXFSZ, SIG_IGN);
        SizeLimit()
        {
            getrlimit(RLIMIT_FSIZE, &saved);
            rlimit small = saved;
            // The header line of a store takes 18 bytes, so not even that fits. Only the soft
            // limit is lowered, because an ordinary process could not raise the hard one again.
            small.rlim_cur = 16;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        ~SizeLimit() { lift(); }
        void lift()
        {
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, signal);
        }
    } limit;
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Lost", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_CANTWRITE);
    EXPECT_EQ(key, nullptr);
    // The key was already entered in memory when the save failed, so it has to be taken out again,
    // or this process would see a key that no file holds.
    EXPECT_FALSE(exists(HKEY_CURRENT_USER, "Software\\Lost")) << "the change is undone";

    limit.lift();
    RegCloseKey(create(HKEY_CURRENT_USER, "Software\\Kept"));
    // After a save that worked, the reload shows what the file really contains: the failed key
    // must not have slipped in with the later one.
    win32::registryReloadForTesting();
    EXPECT_TRUE(exists(HKEY_CURRENT_USER, "Software\\Kept"));
    EXPECT_FALSE(exists(HKEY_CURRENT_USER, "Software\\Lost"));
}

TEST_F(Registry, AStoreThatCannotBeCreatedFailsToWrite) {
    // A plain file stands where the store's folder should be, so creating the folder fails
    // whatever rights the user has.
    const fs::path notAFolder = folder_.write("not-a-folder", "x");
    setenv("PAVIMO_REGISTRY_USER", (notAFolder / "user").c_str(), 1);
    // The new location counts only after a reload. `TearDown` sets the variable again for the next
    // test.
    win32::registryReloadForTesting();
    EXPECT_FALSE(exists(HKEY_CURRENT_USER, "Software")) << "reads as an empty store";
    HKEY key = nullptr;
    // The exact error is left open; what matters is that the call fails and returns no handle.
    EXPECT_NE(RegCreateKeyEx(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(key, nullptr);
    EXPECT_FALSE(exists(HKEY_CURRENT_USER, "Software"));
}

TEST_F(Registry, ConcurrentWritersLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Takes `t` by value, as the loop changes it while the threads run. Each thread has a key
        // of its own, but they share the parent key and the store file, so their saves compete.
        threads.emplace_back([t] {
            HKEY key = create(HKEY_CURRENT_USER, ("Software\\Threads\\T" + std::to_string(t)).c_str());
            for (int i = 0; i < 20; ++i) setString(key, ("V" + std::to_string(i)).c_str(), std::to_string(i));
            RegCloseKey(key);
        });
    }
    for (auto& thread : threads) thread.join();
    // Counts from the file and not from memory. A save based on an outdated copy would show here
    // as fewer than 20 values for some thread.
    win32::registryReloadForTesting();
    for (int t = 0; t < 4; ++t) {
        HKEY key = create(HKEY_CURRENT_USER, ("Software\\Threads\\T" + std::to_string(t)).c_str());
        EXPECT_EQ(valueNames(key).size(), 20u);
        RegCloseKey(key);
    }
}

// Every row spoils one thing in a store. Some sit just past a limit: 4294967296 is one more than a
// 32-bit type number can hold, and 256 characters is one more than a key name may have. `a` and
// `A` clash because names ignore case, and `%5C` is a backslash, which no key name may contain.
// The first row is also used by the test that sets a store aside.
const struct {
    const char* label;
    std::string text;
} kDamagedStores[] = {
    {"wrong header", "REGEDIT4\n[Software]\n"},
    {"bad escape", "PAVIMO-REGISTRY 1\n[Software]\n\"a%G1\"=sz:\"x\"\n"},
    {"truncated escape", "PAVIMO-REGISTRY 1\n[Software]\n\"a\"=sz:\"x%4\"\n"},
    {"raw non-ASCII byte", "PAVIMO-REGISTRY 1\n[Software]\n\"a\"=sz:\"\xe9\"\n"},
    {"raw control byte", "PAVIMO-REGISTRY 1\n[Soft\x01ware]\n"},
    {"unterminated string", "PAVIMO-REGISTRY 1\n[Software]\n\"a\"=sz:\"x\n"},
    {"short number", "PAVIMO-REGISTRY 1\n[Software]\n\"a\"=dword:1234567\n"},
    {"long number", "PAVIMO-REGISTRY 1\n[Software]\n\"a\"=dword:123456789\n"},
    {"odd hex digits", "PAVIMO-REGISTRY 1\n[Software]\n\"a\"=hex:01,2\n"},
    {"trailing comma", "PAVIMO-REGISTRY 1\n[Software]\n\"a\"=hex:01,\n"},
    {"type number too large", "PAVIMO-REGISTRY 1\n[Software]\n\"a\"=hex(4294967296):01\n"},
    {"unknown type", "PAVIMO-REGISTRY 1\n[Software]\n\"a\"=text:\"x\"\n"},
    {"value before any key", "PAVIMO-REGISTRY 1\n\"a\"=dword:00000001\n"},
    {"value given twice", "PAVIMO-REGISTRY 1\n[Software]\n\"a\"=dword:00000001\n\"A\"=dword:00000002\n"},
    {"empty key name", "PAVIMO-REGISTRY 1\n[Software\\\\Quen]\n"},
    {"key line not closed", "PAVIMO-REGISTRY 1\n[Software\n"},
    {"escaped separator in a key name", "PAVIMO-REGISTRY 1\n[Soft%5Cware]\n"},
    {"overlong key name", "PAVIMO-REGISTRY 1\n[" + std::string(256, 'k') + "]\n"},
    {"stray line", "PAVIMO-REGISTRY 1\n[Software]\njunk\n"},
};

TEST_F(Registry, ADamagedStoreFailsAndIsNeverWritten) {
    const fs::path file = folder_.path() / "user" / "user.reg";
    for (const auto& damaged : kDamagedStores) {
        SCOPED_TRACE(damaged.label);
        folder_.write("user/user.reg", damaged.text);
        // The reload makes the calls below read this row's file and lets the damage be reported
        // afresh for each row.
        win32::registryReloadForTesting();
        ::testing::internal::CaptureStderr();

        HKEY key = nullptr;
        // `Software` is readable in many of the rows, yet the whole store is refused and not just
        // the damaged part.
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_BADDB);
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                 nullptr),
                  ERROR_BADDB);
        // Goes through the predefined handle, so the check cannot depend on a key opened earlier.
        // The writing calls must fail before they save, or they would replace the damaged file.
        EXPECT_EQ(RegSetValueEx(HKEY_CURRENT_USER, "V", 0, REG_BINARY, nullptr, 0), ERROR_BADDB);
        EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, nullptr), ERROR_BADDB);
        EXPECT_EQ(RegQueryValueEx(HKEY_CURRENT_USER, "V", nullptr, nullptr, nullptr, nullptr), ERROR_BADDB);

        std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("user.reg"), std::string::npos);
        // The first and the last place of the file name are the same, so the five failing calls
        // produced a single report.
        EXPECT_EQ(message.find("user.reg"), message.rfind("user.reg")) << "reported once";
        EXPECT_EQ(readFile(file), damaged.text);
    }
    // The other store is unaffected, and a repaired file is read again.
    EXPECT_TRUE(exists(HKEY_LOCAL_MACHINE, "Software\\Classes"));
    replaceFile(file, "PAVIMO-REGISTRY 1\n[Software\\Fixed]\n");
    // No reload is needed: the replaced file is noticed, and the earlier failure does not stick.
    EXPECT_TRUE(exists(HKEY_CURRENT_USER, "Software\\Fixed"));
}

TEST_F(Registry, ADamagedStoreSetAsideStartsAgainEmpty) {
    const fs::path file = folder_.path() / "user" / "user.reg";
    // No damage means nothing to move, so the call succeeds without leaving a `.damaged` file
    // behind.
    ASSERT_EQ(win32::registrySetAsideDamagedStore(HKEY_CURRENT_USER), ERROR_SUCCESS) << "a sound store is left alone";
    EXPECT_FALSE(fs::exists(file.string() + ".damaged"));

    folder_.write("user/user.reg", kDamagedStores[0].text);
    win32::registryReloadForTesting();
    ::testing::internal::CaptureStderr();
    // Reading the damaged store may print a report, which is captured here to keep it out of the
    // test's output.
    EXPECT_EQ(win32::registrySetAsideDamagedStore(HKEY_CURRENT_USER), ERROR_SUCCESS);
    ::testing::internal::GetCapturedStderr();
    // The old bytes are kept under the new name, so nothing is lost by starting over.
    EXPECT_EQ(readFile(file.string() + ".damaged"), kDamagedStores[0].text);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\New", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    win32::registryReloadForTesting();
    // The fresh store has to be writable and reach the file, not only look empty in memory.
    EXPECT_TRUE(exists(HKEY_CURRENT_USER, "Software\\New"));
}

}  // namespace
