// An imported panel image is saved at once when its network block names a
// file that is not there; a relative name lies in the project folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/document/PavimoDoc.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"

namespace {

constexpr std::size_t kNetworkBlockSize = 64;
constexpr std::size_t kNetworkFileName = 14;

class ImportingDoc : public CPavimoDoc {
public:
    ImportingDoc(sPROJECT& project, const std::string& folder) {
        m_pProject = &project;
        m_strProjectFolder = folder.c_str();
    }
    ~ImportingDoc() override { m_pProject = nullptr; }
    using CPavimoDoc::networkFileMissing;
};

TEST(ImportSaveNowTest, TheNetworkFileDecides) {
    testsupport::TempFolder folder;
    folder.write("Net.dat", "x");
    const std::string project = folder.path().string() + "/";
    const struct {
        const char* name;
        std::string text;
        bool missing;
    } cases[] = {
        {"relative, in the project folder", "Net.dat", false},
        {"relative, missing", "Gone.dat", true},
        {"absolute, present", project + "Net.dat", false},
        {"absolute, missing", project + "Gone.dat", true},
        {"none named", "", false},
        {"name filling the block", std::string(kNetworkBlockSize - kNetworkFileName, 'N'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sPROJECT image{};
        image.networkTable = win32::heapCalloc(kNetworkBlockSize);
        BYTE* block = win32::resolve(image.networkTable, kNetworkBlockSize).data();
        std::memcpy(block + kNetworkFileName, c.text.data(), c.text.size());
        ImportingDoc doc(image, project);
        EXPECT_EQ(doc.networkFileMissing(), c.missing);
        win32::heapFree(image.networkTable);
    }
    sPROJECT withoutBlock{};
    EXPECT_FALSE(ImportingDoc(withoutBlock, project).networkFileMissing());
}

}  // namespace
