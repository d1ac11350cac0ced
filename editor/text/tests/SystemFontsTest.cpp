// The Windows version name, the registry walk behind the font maps, and the
// family name read from TrueType files written here (and from the machine's
// DejaVu files, judged by fontconfig's own fc-query).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "testsupport/TempFolder.h"
#include "projecttext/PanelFontServices.h"
#include "projecttext/SystemFonts.h"
#include "win32/registry.h"
#include "win32/sysinfo.h"

namespace {

// The path is relative to HKEY_LOCAL_MACHINE. The tests delete and refill this key, so each has to
// leave it removed for the next.
constexpr const char* kFontsKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

// TrueType numbers are stored high byte first: 300 (0x012C) becomes 01 2C. Bits above the low
// sixteen are dropped.
void be16(std::string& out, unsigned v) {
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}
// The high half goes first, so the four bytes also run from highest to lowest.
void be32(std::string& out, unsigned v) {
    be16(out, v >> 16);
    be16(out, v & 0xFFFF);
}

struct NameRecord {
    unsigned platform, id;
    std::string text;
};

// A TrueType file holding only a name table with these records.
std::string trueTypeFile(const std::vector<NameRecord>& records, unsigned major = 1) {
    // The layout is a 12-byte header, two 16-byte directory entries, the name table and last the
    // texts. Nothing pads the parts, so every offset follows from these sizes.
    std::string file;
    be16(file, major);
    be16(file, 0);
    be16(file, 2);  // two tables: "head" first, then "name"
    be16(file, 0), be16(file, 0), be16(file, 0);
    // The name table starts right behind the directory, at 12 + 32 = 44.
    const unsigned nameAt = 12 + 2 * 16;
    // The tag is in capitals here, while the DejaVu files carry the standard lower-case "name".
    // Families are expected from both kinds, so the reader has to match the tag without regard to
    // case.
    for (const char* tag : {"head", "NAME"}) {
        file += tag;
        be32(file, 0);
        be32(file, std::string(tag) == "head" ? 0 : nameAt);
        // Checksums and table lengths stay zero in both entries; only the offset leads to the name
        // table.
        be32(file, 0);
    }
    std::string storage;
    std::string table;
    be16(table, 0);
    be16(table, static_cast<unsigned>(records.size()));
    // Where the texts begin, counted from the start of the name table: 6 bytes of table header
    // plus 12 for each record, so 42 for three records.
    be16(table, static_cast<unsigned>(6 + 12 * records.size()));
    for (const NameRecord& r : records) {
        // Fields of a record in file order: platform, encoding, language, name id, then the text's
        // length and offset. Encoding and language stay zero.
        be16(table, r.platform), be16(table, 0), be16(table, 0), be16(table, r.id);
        be16(table, static_cast<unsigned>(r.text.size()));
        // The offset is taken before the text is appended, so it points at the text's first byte.
        // In the three-record file below, the texts start at 0, 8 and 15, since "Wide" takes 8
        // bytes in UTF-16 and "Regular" takes 7.
        be16(table, static_cast<unsigned>(storage.size()));
        storage += r.text;
    }
    return file + table + storage;
}

// Puts a zero byte before each character, which is correct for ASCII only: "Hi" becomes 00 48 00
// 69. The one-character string is needed because a "\0" literal would append nothing.
std::string utf16be(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string(1, '\0') + c;
    return out;
}

TEST(SystemFontsTest, TheVersionIsWindowsXp) {
    char name[64];
    int code = 0;
    EXPECT_TRUE(text::GetWindowsVersionName(name, sizeof name, &code));
    EXPECT_STREQ(name, "Windows XP");
    EXPECT_EQ(code, 104);
    // Five bytes hold four characters and the terminator, so the name is cut to "Wind" and still
    // ends properly.
    char shortName[5];
    text::GetWindowsVersionName(shortName, sizeof shortName, &code);
    EXPECT_STREQ(shortName, "Wind");
}

TEST(SystemFontsTest, TheFamilyRecordOfTheFileIsItsName) {
    testsupport::TempFolder folder;
    // The wanted record comes last, behind one with the right name id but platform 3 and one with
    // platform 1 but another id. A reader that checks only one of the two fields would return the
    // wrong text.
    const std::string mac = trueTypeFile({{3, 1, utf16be("Wide")}, {1, 2, "Regular"}, {1, 1, "Mac Family"}});
    // An empty family is the answer for every file that yields no name. Cutting 6 bytes leaves
    // "Mac " of "Mac Family", and a partial name must not be returned; cutting to 40 bytes ends
    // the file inside the second directory entry, before the name table at 44.
    const struct {
        const char* name;
        std::string bytes;
        const char* family;
    } cases[] = {{"mac.ttf", mac, "Mac Family"},
                 {"wide.ttf", trueTypeFile({{3, 1, utf16be("Wide")}, {0, 1, utf16be("Uni")}}), ""},
                 {"cut.ttf", mac.substr(0, mac.size() - 6), ""},
                 {"cut-table.ttf", mac.substr(0, 40), ""},
                 {"version2.ttf", trueTypeFile({{1, 1, "Mac Family"}}, 2), ""},
                 {"empty.ttf", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder.write(c.name, c.bytes);
        EXPECT_EQ(std::string(text::ReadTrueTypeFamilyName(path.c_str()).str()), c.family);
    }
    EXPECT_EQ(std::string(text::ReadTrueTypeFamilyName((folder.path() / "none.ttf").c_str()).str()), "");
}

// Returns the families as fc-query prints them, separated by commas. The result is empty if the
// pipe cannot be opened or the tool prints nothing, as its error output is discarded.
std::string fcQueryFamilies(const std::string& path) {
    std::string out;
    const std::string command = "fc-query --format='%{family}' '" + path + "' 2>/dev/null";
    // The deleter is pclose, so the pipe is closed on return; unique_ptr does not call it for a
    // null pipe.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    return out;
}

TEST(SystemFontsTest, EachDejaVuFilesFamilyIsOneFontconfigNames) {
    const std::filesystem::path folder = "/usr/share/fonts/truetype/dejavu";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no DejaVu fonts installed";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".ttf") continue;
        SCOPED_TRACE(entry.path().string());
        const std::string family = text::ReadTrueTypeFamilyName(entry.path().c_str()).str();
        // Commas on both ends make the search match whole names only: ",DejaVu Sans," is not found
        // in ",DejaVu Sans Mono,".
        const std::string names = "," + fcQueryFamilies(entry.path().string()) + ",";
        ASSERT_FALSE(family.empty());
        EXPECT_NE(names.find("," + family + ","), std::string::npos) << names;
        ++files;
    }
    // A folder without .ttf files would otherwise pass with nothing compared.
    EXPECT_GT(files, 0);
}

// The machine's TrueType files reach the maps through the registry key that
// fontconfig's list fills.
TEST(SystemFontsTest, FontconfigsTrueTypeFilesFillTheMaps) {
    const std::filesystem::path sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(sans)) GTEST_SKIP() << "no DejaVu Sans installed";
    // Old entries are removed first, so that what the maps show comes from the fill that follows.
    RegDeleteKey(HKEY_LOCAL_MACHINE, kFontsKey);
    EXPECT_GT(FillFontsRegistryKey(), 0);
    text::FontNameMap installed, families;
    ASSERT_TRUE(text::FillInstalledFontMap(installed));
    ASSERT_TRUE(text::FillTrueTypeFamilyMap(families));
    // The installed map takes its names from the registry entries, style included, while the
    // family map reads them from the files. The bold file therefore has "DejaVu Sans Bold" in one
    // and "DejaVu Sans" in the other.
    EXPECT_EQ(installed["DejaVuSans.ttf"], "DejaVu Sans");
    EXPECT_EQ(installed["DejaVuSans-Bold.ttf"], "DejaVu Sans Bold");
    EXPECT_EQ(families["DejaVuSans-Bold.ttf"], "DejaVu Sans");
    RegDeleteKey(HKEY_LOCAL_MACHINE, kFontsKey);
}

// Gives each test an empty fonts key, open for writing through value(), and a folder for the files
// its entries point to.
class FontMapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegDeleteKey(HKEY_LOCAL_MACHINE, kFontsKey);
        ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, kFontsKey, &key), ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(key);
        RegDeleteKey(HKEY_LOCAL_MACHINE, kFontsKey);
    }
    void value(const char* name, const std::string& data) {
        // The size of a REG_SZ value includes the terminating zero, hence the extra byte.
        RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                      static_cast<DWORD>(data.size() + 1));
    }
    HKEY key = nullptr;
    testsupport::TempFolder folder;
};

TEST_F(FontMapsTest, TheMapsAreKeyedByTheBareFileName) {
    const std::string sans = folder.write("Sans.TTF", trueTypeFile({{1, 1, "Test Sans"}})).string();
    // The entry's suffix in brackets is dropped from the name, and the folder from the path.
    // "Plain" shows that an entry without a suffix is kept as it is.
    value("Test Sans (TrueType)", sans);
    value("Plain", folder.write("plain.ttf", "").string());
    value("Panel Raster (Raster)", (folder.path() / "panel.fon").string());
    text::FontNameMap installed, families;
    EXPECT_TRUE(text::FillInstalledFontMap(installed));
    EXPECT_EQ(installed, (text::FontNameMap{{"Sans.TTF", "Test Sans"}, {"plain.ttf", "Plain"}, {"panel.fon", "Panel Raster"}}));
    EXPECT_TRUE(text::FillTrueTypeFamilyMap(families));
    // A ".TTF" file in upper case is TrueType, a ".fon" file is not; a file
    // that is no TrueType file keeps its entry with no family.
    EXPECT_EQ(families, (text::FontNameMap{{"Sans.TTF", "Test Sans"}, {"plain.ttf", ""}}));
}

TEST_F(FontMapsTest, AKeyThatCannotBeOpenedLeavesTheMapsEmpty) {
    RegCloseKey(key);
    // Cleared so that TearDown does not close the same handle a second time.
    key = nullptr;
    RegDeleteKey(HKEY_LOCAL_MACHINE, kFontsKey);
    // The map starts with an entry to show that a failed fill also clears what was there.
    text::FontNameMap installed{{"old", "entry"}};
    EXPECT_FALSE(text::FillInstalledFontMap(installed));
    EXPECT_TRUE(installed.empty());
    char name[260], data[260];
    EXPECT_NE(text::EnumRegistryValues(HKEY_LOCAL_MACHINE, kFontsKey, name, data), ERROR_SUCCESS);
    EXPECT_NE(text::EnumRegistryValues(HKEY_LOCAL_MACHINE, "", name, data), ERROR_SUCCESS);
    EXPECT_EQ(text::EnumRegistryValues(nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
}

// A face's TrueType files are those whose family record names it; they load
// when every one can be added as a font resource. Each face is looked up once.
TEST_F(FontMapsTest, AFacesTrueTypeFilesLoadWhenEveryOneCanBeAdded) {
    const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu";
    if (!std::filesystem::exists(dejavu / "DejaVuSans-Bold.ttf")) GTEST_SKIP() << "no DejaVu Sans installed";
    value("DejaVu Sans (TrueType)", (dejavu / "DejaVuSans.ttf").string());
    value("DejaVu Sans Bold (TrueType)", (dejavu / "DejaVuSans-Bold.ttf").string());
    value("Test Sans (TrueType)", folder.write("Sans.ttf", trueTypeFile({{1, 1, "Test Sans"}})).string());
    value("Panel Raster (Raster)", (folder.path() / "panel.fon").string());
    // The face is given in lower case although the files say "DejaVu Sans", so the comparison
    // ignores case. The test does not rely on the order of the result and sorts it; "-" sorts
    // before ".", which puts the bold file first.
    std::vector<std::string> files = text::TrueTypeFilesOfFamily("dejavu sans");
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{(dejavu / "DejaVuSans-Bold.ttf").string(), (dejavu / "DejaVuSans.ttf").string()}));

    // One object serves all the calls below, because the remembered answers belong to it.
    text::CPanelFontServices services;
    const struct {
        const char* face;
        bool loads;
    } cases[] = {{"DejaVu Sans", true},
                 {"Test Sans", false},  // its only file holds no outlines
                 {"Panel Raster", false},
                 {"", false}};
    for (const auto& c : cases) EXPECT_EQ(services.LoadPanelTrueTypeFonts(c.face), c.loads) << c.face;
    RegDeleteValue(key, "DejaVu Sans (TrueType)");
    EXPECT_TRUE(services.LoadPanelTrueTypeFonts("DEJAVU SANS")) << "the answer of the first look-up stays";
}

}  // namespace
