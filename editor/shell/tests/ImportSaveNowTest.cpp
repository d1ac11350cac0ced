// An imported panel image is saved at once when its network block names a
// tag database file that is not there; a relative name lies in the project
// folder. The block holds the name's address, not the name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/network/NetNodeImp.h"
#include "shell/document/PavimoDoc.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"

namespace {

class ImportingDoc : public CPavimoDoc {
public:
    ImportingDoc(sPROJECT& project, const std::string& folder) {
        m_pProject = &project;
        m_strProjectFolder = folder.c_str();
    }
    ~ImportingDoc() override { m_pProject = nullptr; }
    using CPavimoDoc::networkFileMissing;
};

// A heap block holding exactly the text's bytes, terminated only when asked.
VADDR heapText(const std::string& text, bool terminated) {
    const VADDR block = win32::heapCalloc(text.size() + (terminated ? 1 : 0));
    std::memcpy(win32::resolve(block).data(), text.data(), text.size());
    return block;
}

TEST(ImportSaveNowTest, TheNetworkFileDecides) {
    testsupport::TempFolder folder;
    folder.write("Net.dat", "x");
    const std::string project = folder.path().string() + "/";
    const struct {
        const char* name;
        std::string text;
        bool terminated;
        bool missing;
    } cases[] = {
        {"relative, in the project folder", "Net.dat", true, false},
        {"relative, missing", "Gone.dat", true, true},
        {"absolute, present", project + "Net.dat", true, false},
        {"absolute, missing", project + "Gone.dat", true, true},
        {"unterminated, read to its block's end", "Net.dat", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sPROJECT image{};
        image.networkTable = win32::heapCalloc(sizeof(sPROJECTTAGBLOCK));
        auto* block = win32::resolveAs<sPROJECTTAGBLOCK>(image.networkTable);
        block->path = heapText(c.text, c.terminated);
        EXPECT_EQ(ImportingDoc(image, project).networkFileMissing(), c.missing);
        win32::heapFree(block->path);
        win32::heapFree(image.networkTable);
    }
    // A block that names no file, or no block at all, asks for no save.
    sPROJECT unnamed{};
    unnamed.networkTable = win32::heapCalloc(sizeof(sPROJECTTAGBLOCK));
    EXPECT_FALSE(ImportingDoc(unnamed, project).networkFileMissing());
    win32::heapFree(unnamed.networkTable);
    sPROJECT withoutBlock{};
    EXPECT_FALSE(ImportingDoc(withoutBlock, project).networkFileMissing());
}

}  // namespace
