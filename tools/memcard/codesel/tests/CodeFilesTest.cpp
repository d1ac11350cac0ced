// The code file lists: their order, the file behind an entry, the search.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "codesel/CodeFiles.h"
#include "testsupport/TempFolder.h"

namespace {

// Pins down how code file names become list texts, how a list is ordered and how an entry leads
// back to a file. CCodeFileDesc takes each name apart: firm05-310a01-07.bin shows as
// 05/310a-07-01, where the digits after the mark move to the end and are left out when they are
// 00. The order test reads the sorted texts through this helper, while the other two query an
// unsorted list and search a real folder.
std::vector<std::string> sortedTexts(const std::vector<const char*>& names) {
    CCodeFiles files;
    for (const char* name : names) files.Add(new CCodeFileDesc(name));
    files.Sort();
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < files.GetSize(); ++i) texts.emplace_back(files.descriptor(i)->m_versionText.GetString());
    return texts;
}

TEST(CodeFileLists, NewestComeFirst) {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"a marked file before the unmarked one of its version",
         {"firm05-309b00-07.bin", "firm05-310 00-07.bin", "firm05-310a00-07.bin"},
         {"05/310a-07", "05/310 -07", "05/309b-07"}},
        {"the higher build first", {"firm05-310a01-07.bin", "firm05-310a02-07.bin"}, {"05/310a-07-02", "05/310a-07-01"}},
        {"the version before the subversion", {"firm05-210 99-07.bin", "firm05-305 00-07.bin"}, {"05/305 -07", "05/210 -07-99"}},
        {"the firmware type last", {"firm05-310a00-07.bin", "firm06-310a00-07.bin"}, {"06/310a-07", "05/310a-07"}},
    };
    for (const Case& c : cases) EXPECT_EQ(sortedTexts(c.files), c.order) << c.name;
}

// All three names give the text 05/310a-07, so the file added first must win. A text without a
// file and the entry for no update both come back as kDoNotUpdate.
TEST(CodeFileLists, AnEntryGivesTheFirstFileWithItsText) {
    CCodeFiles files;
    for (const char* name : {"firm05-310a00-07.bin", "FIRM05-310A00-07.BIN"}) files.Add(new CCodeFileDesc(name));
    files.Add(new CCodeFileDesc("firm05-310a00-07.old"));
    EXPECT_EQ(std::string(files.GetDiskFilename("05/310a-07").GetString()), "firm05-310a00-07.bin");
    EXPECT_EQ(std::string(files.GetDiskFilename("05/311a-07").GetString()), kDoNotUpdate);
    EXPECT_EQ(std::string(files.GetDiskFilename(kDoNotUpdate).GetString()), kDoNotUpdate);
    EXPECT_EQ(files.GetSelectedFile(0, 0), nullptr);
    EXPECT_EQ(files.GetSelectedFile(1, 0), files.descriptor(0));
    EXPECT_EQ(files.GetSelectedFile(3, 1), nullptr);
    // Both numbers come out of the file name: 7 from -07 and 5 from firm05.
    EXPECT_EQ(files.GetCompID(1), 7);
    EXPECT_EQ(files.GetFWType(2), 5);
}

TEST(CodeFileLists, SearchesMatchWithoutCaseAndRefuseLongPaths) {
    testsupport::TempFolder folder;
    for (const char* name : {"BOOT05-100 00-07.BIN", "boot06-100 00-07.bin", "firm05-100 00-07.bin"})
        folder.write(name, "x");
    std::vector<std::string> found;
    _find_t record;
    const std::string pattern = (folder.path() / "boot*.bin").string();
    // FindFirst and FindNext return true when nothing was found, hence the negated condition. The
    // record carries the search from call to call.
    for (bool none = CCodeFiles::FindFirst(pattern.c_str(), &record); !none; none = CCodeFiles::FindNext(&record))
        found.emplace_back(record.name);
    CCodeFiles::FindProcessClose(&record);
    // The folder search promises no order. Sorting by bytes puts the upper case name first.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"BOOT05-100 00-07.BIN", "boot06-100 00-07.bin"}));

    const std::string tooLong = folder.path().string() + "/" + std::string(255, 'x') + "*.bin";
    EXPECT_TRUE(CCodeFiles::FindFirst(tooLong.c_str(), &record));
    EXPECT_TRUE(CCodeFiles::FindFirst((folder.path() / "none*.bin").c_str(), &record));
}

}  // namespace
