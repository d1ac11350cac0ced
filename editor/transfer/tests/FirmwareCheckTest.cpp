// The firmware check without the link: the folder's list file, the panel's
// card list, version order, the proposal and the checks of a choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "transfer/FirmwareCheck.h"

using namespace transfer;
using Bytes = std::vector<BYTE>;

namespace {

// A card list record of a code file: head {length, 4, kind, 0}, byte 4
// zero, then the header with its name and version block.
Bytes CodeFileRecord(BYTE kind, const std::string& name, const std::string& version, const std::string& release,
                     const std::string& code, DWORD size) {
    Bytes header(13, 0);
    header[0] = 1;
    header[8] = header[9] = header[10] = 1;
    header[12] = static_cast<BYTE>(name.size());
    header.insert(header.end(), name.begin(), name.end());
    Bytes v(23, ' ');
    for (int i = 0; i < 4; ++i) v[4 + i] = static_cast<BYTE>(size >> (8 * i));
    v[10] = code[0];
    v[11] = code[1];
    v[13] = version[0];
    v[15] = version[1];
    v[16] = version[2];
    v[17] = version[3];
    v[19] = release[0];
    v[20] = release[1];
    header.insert(header.end(), v.begin(), v.end());
    Bytes record{0, 4, kind, 0, 0};
    record.insert(record.end(), header.begin(), header.end());
    record[0] = static_cast<BYTE>(record.size());
    return record;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

FirmwareRecord Folder(BYTE kind, SHORT type, const char* version, const char* code, const char* release = "00") {
    FirmwareRecord r;
    r.kind = kind;
    r.type = type;
    std::copy_n(version, 4, r.version.begin());
    r.compatibility = static_cast<WORD>(code[0] << 8 | code[1]);
    r.release = {release[0], release[1]};
    r.third = {'0', '0'};
    r.fileName = std::string(version) + code;
    return r;
}

PanelCardFile Panel(BYTE kind, SHORT type, const char* version, const char* code) {
    PanelCardFile file;
    file.record = Folder(kind, type, version, code);
    file.record.fileName.clear();
    file.record.third = {code[0], code[1]};
    file.record.size = 1000;
    return file;
}

class TempFolder {
public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() / ("fwcheck-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name, const std::string& contents = "x") const {
        std::ofstream(path_ / name, std::ios::binary) << contents;
        return (path_ / name).string();
    }
    std::string path() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

}  // namespace

TEST(FirmwareListFile, HoldsTheFolderCodeFilesSortedAndReadsThemBack) {
    TempFolder folder;
    folder.file("firm12-0566a1-07.bin");
    folder.file("Boot12-0102  -07.BIN");
    folder.file("BOOT12-010-01-07.bin");  // '-' at 10: a blank in the list
    folder.file("Xxxx12-0101aa-07.bin"); // no kind: skipped on reading
    folder.file("Firm00-0101aa-07.bin"); // type 0: skipped
    folder.file("Firm12-0101aa-07.bin.old");
    folder.file("Firm12-010aa-07.bin");  // 19 characters
    const std::string list = folder.path() + "fname.tmp";
    ASSERT_TRUE(WriteFirmwareListFile(folder.path(), list));

    std::ifstream in(list, std::ios::binary);
    DWORD head[3] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    EXPECT_EQ(head[0], 1u);
    EXPECT_EQ(head[1], 32u);
    EXPECT_EQ(head[2], 5u);
    std::string first(32, '\0');
    in.read(first.data(), 32);
    EXPECT_EQ(first.substr(0, 20), "BOOT12-010 01-07.BIN");

    auto records = ReadFirmwareListFile(list);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 3u);
    const FirmwareRecord& boot = (*records)[0];
    EXPECT_EQ(boot.kind, 1);
    EXPECT_EQ(boot.type, 12);
    EXPECT_EQ(boot.compatibility, ('0' << 8) | '7');
    EXPECT_EQ(std::string(boot.version.data(), 4), "010 ");
    EXPECT_EQ(std::string(boot.release.data(), 2), "01");
    EXPECT_EQ(std::string((*records)[1].release.data(), 2), "00") << "two blanks read as 00";
    const FirmwareRecord& firm = (*records)[2];
    EXPECT_EQ(firm.kind, 2);
    EXPECT_EQ(std::string(firm.version.data(), 4), "0566");
    EXPECT_EQ(std::string(firm.release.data(), 2), "A1");
    EXPECT_EQ(FindFolderFile(folder.path(), firm), folder.path() + "firm12-0566a1-07.bin")
        << "the folder's own spelling is found";
    EXPECT_EQ(FindFolderFile(folder.path(), boot), folder.path() + "BOOT12-010-01-07.bin");
}

TEST(FirmwareListFile, AForeignOrShortFileReadsAsFarAsItGoes) {
    TempFolder folder;
    EXPECT_FALSE(ReadFirmwareListFile(folder.path() + "missing.tmp"));
    const DWORD wrongHead[3] = {2, 32, 0};
    folder.file("bad.tmp", std::string(reinterpret_cast<const char*>(wrongHead), sizeof wrongHead));
    EXPECT_FALSE(ReadFirmwareListFile(folder.path() + "bad.tmp"));
    // The count claims three records; one and a half are there.
    const DWORD head[3] = {1, 32, 3};
    std::string body(reinterpret_cast<const char*>(head), sizeof head);
    body += FirmwareListRecord("FIRM12-0101AA-07.BIN") + "MIPS12-01";
    folder.file("short.tmp", body);
    auto records = ReadFirmwareListFile(folder.path() + "short.tmp");
    ASSERT_TRUE(records);
    EXPECT_EQ(records->size(), 1u);
}

TEST(PanelFileList, CodeFilesAndOtherFilesOfTheCard) {
    const Bytes list = Joined({CodeFileRecord(2, "FW12main", "5650", "  ", "07", 70000), Bytes{6, 1, 0, 0, 0, 0},
                               CodeFileRecord(3, "FW12wrong", "0101", "01", "07", 10)});
    auto files = ParsePanelFileList(list.data(), list.size(), false);
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 2u) << "a MIPS code record named like firmware does not count";
    const FirmwareRecord& firm = (*files)[0].record;
    EXPECT_EQ((*files)[0].name, "FW12main");
    EXPECT_EQ(firm.kind, 2);
    EXPECT_EQ(firm.type, 12);
    EXPECT_EQ(std::string(firm.version.data(), 4), "5650");
    EXPECT_EQ(std::string(firm.release.data(), 2), "00") << "two blanks read as 00";
    EXPECT_EQ(std::string(firm.third.data(), 2), "07");
    EXPECT_EQ(firm.size, 70000u);
    EXPECT_EQ((*files)[1].record.kind, kOtherCardFile);
}

TEST(PanelFileList, BrokenListsAreRefused) {
    const Bytes good = CodeFileRecord(1, "BT12", "0101", "00", "07", 10);
    struct Case {
        const char* what;
        Bytes list;
    };
    Bytes byte3 = good;
    byte3[3] = 1;
    Bytes byte4 = good;
    byte4[4] = 1;
    Bytes past = good;
    past[0] = static_cast<BYTE>(good.size() + 1);
    Bytes tooShort = good;
    tooShort[0] = 3;
    const Case cases[] = {
        {"byte 3 of the head set", byte3},
        {"byte 4 set", byte4},
        {"a length past the list", past},
        {"a record shorter than its head", tooShort},
        {"bytes left after the records", Joined({good, Bytes{9, 9, 9}})},
    };
    for (const Case& c : cases) EXPECT_FALSE(ParsePanelFileList(c.list.data(), c.list.size(), true)) << c.what;
    const BYTE one = 0;
    EXPECT_TRUE(ParsePanelFileList(&one, 1, true));
    EXPECT_FALSE(ParsePanelFileList(&one, 1, false));
    // A header that claims a name past its record is no code file.
    Bytes longName = good;
    longName[5 + 12] = 200;
    auto files = ParsePanelFileList(longName.data(), longName.size(), true);
    ASSERT_TRUE(files);
    EXPECT_TRUE(files->empty());
}

TEST(PanelFileList, KindsOnTheCardNeedPlausibleCodeFiles) {
    const Bytes boot = CodeFileRecord(1, "BT12", "0101", "00", "07", 10);
    const Bytes firm = CodeFileRecord(2, "FW12", "0101", "00", "07", 10);
    const std::string zeros(4, '\0');
    const Bytes noVersion = CodeFileRecord(2, "FW12", zeros, zeros, "07", 10);
    const Bytes noCode = CodeFileRecord(2, "FW12", "0101", "00", zeros, 10);
    const Bytes both = Joined({boot, firm});
    struct Case {
        Bytes list;
        WORD mask;
        bool holds;
    };
    const Case cases[] = {
        {Bytes{}, 0, true},
        {Bytes{}, 1, false},
        {both, 0x03, true},
        {both, 0x04, false},
        {boot, 0x02, false},
        {Joined({boot, noVersion}), 0x01, false},
        {Joined({boot, noCode}), 0x01, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardListHoldsKinds(c.list.data(), c.list.size(), c.mask), c.holds)
            << "mask " << c.mask << ", " << c.list.size() << " bytes";
}

TEST(FirmwareRecords, VersionOrderAndDisplayText) {
    const FirmwareRecord base = Folder(2, 12, "0566", "07");
    struct Case {
        FirmwareRecord other;
        int order;  // of base against other
    };
    const Case cases[] = {
        {Folder(2, 12, "0566", "07"), 0},  {Folder(2, 13, "0100", "07"), -1}, {Folder(2, 12, "0565", "07"), 1},
        {Folder(2, 12, "0566", "07", "01"), -1}, {Folder(2, 11, "0999", "07"), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(CompareFirmware(base, c.other), c.order) << FirmwareDisplayText(c.other);
    EXPECT_EQ(FirmwareDisplayText(base), "12/0566-07");
    FirmwareRecord full = Folder(2, 12, "0566", "07", "A1");
    full.third = {'0', '7'};
    EXPECT_EQ(FirmwareDisplayText(full), "12/0566-07-A1-07");
    EXPECT_EQ(FirmwareDisplayText(full, false), "12/0566-07-A1");
}

TEST(FirmwareRecords, CardQueriesAndTypeCharacters) {
    std::vector<PanelCardFile> files = {Panel(2, 12, "0101", "07")};
    files[0].record.size = 5000;
    const CardProperties card{1, 512, 100, 11, 22, 33};
    EXPECT_EQ(CardQueryValue(2, files, card), 5000u);
    EXPECT_EQ(CardQueryValue(1, files, card), 0u);
    EXPECT_EQ(CardQueryValue(128, files, card), 11u);
    EXPECT_EQ(CardQueryValue(130, files, card), 33u);
    EXPECT_EQ(CardQueryValue(131, files, card), 51200u);
    EXPECT_FALSE((CardProperties{0, 5, 0}).usable());

    BYTE identification[65] = {};
    identification[3] = 'H';
    identification[15] = 'p';
    EXPECT_EQ(PanelFirmwareType(identification), 'H');
    identification[15] = 'x';
    EXPECT_EQ(PanelFirmwareType(identification), 0);
    for (char c : {'F', 'Z', '8'}) EXPECT_TRUE(FirmwareTypeAtLeastF(c)) << c;
    for (char c : {'E', '7'}) EXPECT_FALSE(FirmwareTypeAtLeastF(c)) << c;
    for (char c : {'-', '6', '7', '8'}) EXPECT_TRUE(FirmwareTypeOfSeries6(c)) << c;
    EXPECT_FALSE(FirmwareTypeOfSeries6('9'));
}

TEST(FirmwareProposalTest, ExpectedTypesComeFromTheModelList) {
    EXPECT_FALSE(ExpectedTypes({}, 72));
    EXPECT_FALSE(ExpectedTypes({70, 12}, 72));
    auto expected = ExpectedTypes({72, 12, 13}, 72);
    ASSERT_TRUE(expected);
    EXPECT_EQ(*expected, (std::array<SHORT, 4>{72, 12, 13, 72}));
}

TEST(FirmwareProposalTest, NewerFolderFilesAreProposedAndNewerPanelFilesKept) {
    const std::array<SHORT, 4> expected{12, 12, 12, 12};
    const std::vector<PanelCardFile> panel = {Panel(1, 12, "0200", "07"), Panel(2, 12, "0500", "07")};
    const std::vector<FirmwareRecord> folder = {
        Folder(1, 12, "0100", "07"),  // older than the panel's boot
        Folder(2, 12, "0560", "07"),
        Folder(2, 12, "0566", "07"),  // the later one of the kind is the candidate
        Folder(2, 13, "0999", "07"),  // another type
    };
    const FirmwareProposal p = ProposeFirmware(expected, panel, folder, 0);
    EXPECT_TRUE(p.result[0].present());
    EXPECT_FALSE(p.result[0].selected()) << "the panel's boot is newer";
    EXPECT_FALSE(p.result[0].flags & kSlotFromFile);
    EXPECT_TRUE(p.result[1].selected());
    EXPECT_EQ(std::string(p.result[1].record.version.data(), 4), "0566");
    EXPECT_FALSE(p.result[2].present());
}

TEST(FirmwareProposalTest, MixedCodesFallBackToTheFilesBelowTheHighest) {
    const std::array<SHORT, 4> expected{12, 12, 12, 12};
    // The panel has nothing; boot exists only for code 07, firmware for 07
    // and 08: the proposal keeps both on 07.
    const std::vector<FirmwareRecord> folder = {Folder(1, 12, "0100", "07"), Folder(2, 12, "0500", "07"),
                                                Folder(2, 12, "0600", "08")};
    const FirmwareProposal p = ProposeFirmware(expected, {}, folder, 0x03);
    ASSERT_TRUE(p.result[1].present());
    EXPECT_EQ(std::string(p.result[1].record.version.data(), 4), "0500");
    EXPECT_TRUE(p.result[0].selected());
    EXPECT_TRUE(p.result[1].selected());
}

TEST(FirmwareProposalTest, NothingIsSelectedWhenNoChoiceIsComplete) {
    const std::array<SHORT, 4> expected{12, 12, 12, 12};
    // Firmware is required, the panel has none and the folder has none.
    const FirmwareProposal p =
        ProposeFirmware(expected, {Panel(1, 12, "0100", "07")}, {Folder(1, 12, "0200", "07")}, 0x02);
    for (const FirmwareSlot& slot : p.result) EXPECT_FALSE(slot.selected());
}

TEST(FirmwareChoice, CodesMustAgreeAndRequiredKindsBeThere) {
    FirmwareSlots panel;
    panel[0] = {kSlotPresent, Folder(1, 12, "0100", "07")};
    panel[3] = {kSlotPresent, Folder(4, 12, "0100", "07")};
    const FirmwareRecord firm07 = Folder(2, 12, "0566", "07");
    const FirmwareRecord firm08 = Folder(2, 12, "0566", "08");
    const FirmwareRecord boot08 = Folder(1, 12, "0200", "08");
    struct Case {
        const char* what;
        std::array<const FirmwareRecord*, 4> chosen;
        WORD required;
        ChoiceCheck check;
    };
    const Case cases[] = {
        {"nothing chosen", {}, 0, ChoiceCheck::kValid},
        {"a matching firmware", {nullptr, &firm07}, 0, ChoiceCheck::kValid},
        {"a firmware of another code", {nullptr, &firm08}, 0, ChoiceCheck::kIncompatible},
        {"a boot replaces the old one, the service file no longer counts", {&boot08, &firm08}, 0,
         ChoiceCheck::kValid},
        {"required firmware missing", {}, 0x02, ChoiceCheck::kIncomplete},
        {"required firmware chosen", {nullptr, &firm07}, 0x02, ChoiceCheck::kValid},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckFirmwareChoice(c.chosen, panel, c.required), c.check) << c.what;
}

TEST(FirmwareChoice, LargeVersionStepsOnOldPanelsWarn) {
    const FirmwareRecord big = Folder(2, 12, "5901", "07");
    const FirmwareRecord small = Folder(2, 12, "5890", "07");
    EXPECT_EQ(FirmwareWarningVersion(565, {nullptr, &big}), std::optional<std::string>("5.901"));
    EXPECT_FALSE(FirmwareWarningVersion(566, {nullptr, &big}));
    EXPECT_FALSE(FirmwareWarningVersion(500, {nullptr, &small}));
}

TEST(FirmwareChoice, OfferedFilesRunFromTheEndOfTheList) {
    const std::vector<FirmwareRecord> folder = {Folder(2, 12, "0100", "07"), Folder(2, 13, "0200", "07"),
                                                Folder(2, 12, "0300", "07"), Folder(1, 12, "0400", "07")};
    const auto offered = OfferedFiles(folder, 2, 12);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], &folder[2]);
    EXPECT_EQ(offered[1], &folder[0]);
}

TEST(FirmwareListFile, TheFirmwareFilesSizeIsTheLargestOfTheModelTypes) {
    TempFolder folder;
    folder.file("Boot72-0100  -07.bin", std::string(100, 'b'));
    folder.file("Firm12-0500  -07.bin", std::string(1000, 'f'));
    folder.file("Firm12-0400  -07.bin", std::string(5000, 'o'));  // older: not the candidate
    folder.file("Boot73-0100  -07.bin", std::string(300, 'c'));
    const auto lists = [](int type) {
        if (type == 72) return std::vector<WORD>{72, 12};
        if (type == 73) return std::vector<WORD>{73, 99};
        return std::vector<WORD>{};
    };
    const std::string list = folder.path() + "fname.tmp";
    EXPECT_EQ(FirmwareFilesSize(folder.path(), list, {72, 73, 74}, lists, 0x0F), 1100u);
    EXPECT_EQ(FirmwareFilesSize(folder.path(), list, {72, 73}, lists, 0x01), 300u);
    EXPECT_EQ(FirmwareFilesSize(folder.path(), list, {74}, lists, 0x0F), 0u);
}
