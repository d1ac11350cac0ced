// Writes the seed corpora of the graphics fuzz targets from what the writers
// produce: graphics files of kinds 0 and 2 (coded and raw, colour and
// monochrome) for the reader, and rank-coded picture streams for the decoder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GraphicsTestProject.h"
#include "RankCoding.h"

namespace {

using namespace xsgtest;

std::filesystem::path corpusFolder(const char* target) {
    // XSG_CORPUS_DIR picks the root; without it the corpora go to a folder relative to the working
    // directory.
    const char* root = std::getenv("XSG_CORPUS_DIR");
    std::filesystem::path folder = std::filesystem::path(root ? root : "graphics-fuzz-corpus") / target;
    std::filesystem::create_directories(folder);
    return folder;
}

void writeFile(const std::filesystem::path& path, const std::vector<BYTE>& head, const std::vector<BYTE>& body) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
}

HGLOBAL squares(DWORD width, DWORD height, WORD bits, unsigned seed) {
    return makePicture(width, height, bits, 0, [=](DWORD x, DWORD y) { return (x / 4 + y / 2 + seed) % 3 + ((x * y + seed) % 29 == 0); });
}

TEST(XsgFuzz, Corpus) {
    const auto files = corpusFolder("GetProject");
    const auto streams = corpusFolder("DecodeGraphicBlock");
    Coder coder;
    // One counter numbers both corpora and runs on across the two projects, so no name repeats:
    // the colour pass writes file0 to file5 and stream6 to stream8, the monochrome pass file9 to
    // file14 and stream15 to stream17.
    int index = 0;
    for (bool colour : {true, false}) {
        TestProject project;
        project.setFont(8, 8, 2);
        project.setColour(colour);
        project.setLanguages(2);
        const std::vector<HGLOBAL> pictures = {squares(32, 16, 1, 1), squares(16, 16, colour ? 4 : 1, 2), squares(24, 8, colour ? 8 : 1, 3)};
        project.setSecondTable({{pictures[0], 4, 2}, {pictures[1], 2, 2}});
        // The zero handle covers a later language without a picture of its own, whose table entry
        // falls back to language 0.
        project.setLanguageLists(1, {{pictures[2]}, {0}});
        for (DWORD flags : {0U, DWORD{GFX_FLAG_PIXEL_FORMAT}, DWORD{GFX_FLAG_PIXEL_FORMAT | GFX_FLAG_ONE_PIXEL_BYTE}}) {
            for (bool compress : {false, true}) {
                auto p = coder.params(project, flags | GFX_FLAG_KEEP_7_AND_8, compress);
                ASSERT_NE(coder.saveProject(p), 0U);
                // First byte of the four that GetProjectFuzzer.cpp takes off before the file: a
                // colour project in pixel format gives 1 | 2 = 3. The order of the four must match
                // that target.
                const BYTE kind = static_cast<BYTE>((flags & GFX_FLAG_PIXEL_FORMAT ? 1 : 0) | (colour ? 2 : 0));
                writeFile(files / ("file" + std::to_string(index++)), {kind, 3, 8, 8}, coder.takeFile());
            }
        }
        for (HGLOBAL picture : pictures) {
            const auto pixels = pixelsOf(picture);
            const auto table = xsg::BuildRankTable(pixels);
            std::vector<BYTE> coded(xsg::MaxCodedLength(pixels.size()));
            // The buffer starts at the worst-case length because the coder writes into it, then
            // shrinks to the length returned.
            coded.resize(xsg::CodeGraphicBlock(pixels, table, coded));
            // Low byte first, as the decoder's target copies these two bytes straight into a u16;
            // the rank table must follow directly.
            std::vector<BYTE> head = {static_cast<BYTE>(pixels.size()), static_cast<BYTE>(pixels.size() >> 8)};
            head.insert(head.end(), table.begin(), table.end());
            writeFile(streams / ("stream" + std::to_string(index++)), head, coded);
        }
    }
}

}  // namespace
