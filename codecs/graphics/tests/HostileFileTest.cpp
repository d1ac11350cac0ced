// GetProject on damaged and hostile graphics data: any bytes give 0 or a
// partly filled picture table, never a read outside the data block (the
// sanitizers watch every block) and never a bitmap the data cannot fill.
#include <gtest/gtest.h>

#include "GraphicsTestProject.h"
#include "testsupport/Mutations.h"

namespace {

using namespace xsgtest;

// Writes a valid graphics file with SaveProject, overwrites some of its bytes and has GetProject
// read the result into a new table of five records. The fixture supplies the project, written()
// makes the valid file, and read() loads a file and frees the pictures it made, so thousands of
// reads can follow each other. The tests look at the return value, the handles and the block
// sizes, not at the pixels.
HGLOBAL squares(DWORD width, DWORD height, WORD bits, unsigned seed) {
    return makePicture(width, height, bits, 0, [=](DWORD x, DWORD y) { return (x / 4 + y / 2 + seed) % 3 + ((x * y + seed) % 29 == 0); });
}

// Three fixed pictures and one for each of the two languages make five file entries, which is why
// the tests use a first table of five records.
class XsgHostileFile : public ::testing::Test {
protected:
    TestProject project;
    Coder coder;

    void SetUp() override {
        project.setFont(8, 8, 2);
        project.setColour(true);
        project.setLanguages(2);
        project.setSecondTable({{squares(32, 16, 1, 1), 4, 2}, {squares(32, 32, 4, 2), 4, 4}, {squares(24, 16, 8, 3), 3, 2}});
        project.setLanguageLists(1, {{squares(8, 8, 4, 4)}, {squares(16, 8, 8, 5)}});
    }

    std::vector<BYTE> written(DWORD flags, bool compress) {
        auto p = coder.params(project, flags | GFX_FLAG_KEEP_7_AND_8, compress);
        EXPECT_NE(coder.saveProject(p), 0U);
        return coder.takeFile();
    }

    // Reads `file` into a fresh first table of five records; the pictures
    // made are freed again.
    DWORD read(const std::vector<BYTE>& file, DWORD flags) {
        // The loop below frees the handles but leaves them in the records, so each read needs a
        // new table; a stale handle would be freed a second time.
        project.setFirstTable(5);
        coder.giveFile(file);
        auto p = coder.params(project, flags, false);
        const DWORD result = coder.getProject(p);
        for (std::size_t i = 0; i < 5; ++i)
            if (const HGLOBAL picture = project.firstRecord(i).picture) {
                // A BITMAPINFOHEADER alone takes 40 bytes, so a block that is no larger has no
                // room for colours or pixels.
                EXPECT_GT(GlobalSize(picture), 40U);
                GlobalFree(picture);
            }
        return result;
    }
};

TEST_F(XsgHostileFile, DamagedFilesNeverReachOutside) {
    for (DWORD flags : {0U, DWORD{GFX_FLAG_PIXEL_FORMAT}}) {
        for (bool compress : {false, true}) {
            SCOPED_TRACE(std::to_string(flags) + (compress ? " coded" : " raw"));
            const auto valid = written(flags, compress);
            // The undamaged file has to load first; otherwise a fault in the set-up would pass as
            // a tolerated result of the damage.
            ASSERT_EQ(read(valid, flags), 1U);
            testsupport::Mutator mutator(flags * 2 + compress);
            for (int round = 0; round < 1500; ++round) {
                // Each round starts again from the valid bytes, so damage does not pile up from
                // round to round.
                const DWORD result = read(mutator.mutate(valid), flags);
                ASSERT_LE(result, 1U);
            }
        }
    }
}

TEST_F(XsgHostileFile, HandMadeEntries) {
    const auto valid = written(GFX_FLAG_PIXEL_FORMAT, false);
    // In the pixel format the picture directory starts at byte 67. Within an entry the mode is at
    // +0, width at +6, height at +8, stored size at +11, data offset at +15 and rank table offset
    // at +19.
    const std::size_t entry0 = 67;
    struct Case {
        const char* what;
        std::size_t offset;
        DWORD value;
        int size;
    };
    const Case cases[] = {
        {"largest sides, no data", entry0 + 6, 0xFFFFFFFF, 4},
        {"largest sides in mode 16", entry0, 16, 2},
        {"data offset past the block", entry0 + 15, 0xFFFFFF00, 4},
        {"rank table past the block", entry0 + 19, 0xFFFFFFF0, 4},
        {"coded, stored size past the block", entry0 + 11, 0x7FFFFFFF, 4},
        {"mode 0", entry0, 0, 2},
        {"huge mode", entry0, 0xFFFF, 2},
        {"directory past the block", 40, 0xFFFF, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = valid;
        // Copies the low bytes of the value, which relies on little-endian order: 16 with size 2
        // becomes 10 00. Four FF bytes at +6 set width and height to 65,535 together.
        std::memcpy(file.data() + c.offset, &c.value, c.size);
        if (std::string(c.what).find("largest sides in mode 16") == 0) std::memset(file.data() + entry0 + 6, 0xFF, 4);
        // A rank table offset other than 0 marks an entry as coded, and this file was written raw.
        // Offset 100 lies inside the file, so only the stored size is out of range.
        if (std::string(c.what).find("coded") == 0) {
            const DWORD table = 100;
            std::memcpy(file.data() + entry0 + 19, &table, 4);
        }
        // One bad entry must not fail the whole read.
        EXPECT_EQ(read(file, GFX_FLAG_PIXEL_FORMAT), 1U);
    }
}

TEST_F(XsgHostileFile, SkippedPicturesLeaveNoHandle) {
    auto file = written(GFX_FLAG_PIXEL_FORMAT, false);
    // The file size is the first offset outside the block, so reading even one byte there would be
    // too far.
    const DWORD past = static_cast<DWORD>(file.size());
    std::memcpy(file.data() + 67 + 15, &past, 4);  // picture 0's data past the end
    project.setFirstTable(5);
    coder.giveFile(file);
    auto p = coder.params(project, GFX_FLAG_PIXEL_FORMAT, false);
    ASSERT_EQ(coder.getProject(p), 1U);
    EXPECT_EQ(project.firstRecord(0).picture, 0U);
    EXPECT_NE(project.firstRecord(1).picture, 0U);
}

// In the pixel format 66 bytes stop one short of the head, 67 hold the head alone and 90 add one
// entry of 23 bytes. Every field that can be read is FF, yet the read still reports 1.
TEST_F(XsgHostileFile, TinyBlocks) {
    for (DWORD flags : {0U, DWORD{GFX_FLAG_PIXEL_FORMAT}})
        for (std::size_t size : {1, 5, 11, 40, 66, 67, 90})
            EXPECT_EQ(read(std::vector<BYTE>(size, 0xFF), flags), 1U) << size;
}

}  // namespace
