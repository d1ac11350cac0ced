// The font file: opening, the checks on the module, the cell table against an
// independent reader, saving in place and as a new file, and the copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <iterator>

#include "glyphs/FonWriter.h"
#include "testsupport/CutWrite.h"
#include "testsupport/FreeTypeReader.h"
#include "testsupport/TempFolder.h"
#include "glyphs/PanelFontFile.h"

namespace glyphs {
namespace {


std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

FonFontSpec fontOf(int version, int width, int height = 8) {
    FonFontSpec font;
    font.version = version;
    font.width = width;
    font.height = height;
    return font;
}

// The cells of characters hold the glyphs inverted; FreeType shows the glyphs.
void expectCellsMatchFreeType(const PanelFontFile& font, const std::string& path) {
    const int count = font.lastCode() - font.firstCode() + 1;
    const auto reference = testing::readWithFreeType(path, count);
    ASSERT_TRUE(reference.loaded);
    for (int i = 0; i < count; ++i) {
        const auto& rows = reference.glyphs[i];
        ASSERT_EQ(static_cast<int>(rows.size()), font.height()) << "character " << i;
        for (int r = 0; r < font.height(); ++r)
            for (int c = 0; c < font.byteColumns(); ++c)
                ASSERT_EQ(rows[r][c], static_cast<BYTE>(~font.cells()[i].bytes[2 * r + c]))
                    << "character " << i << " row " << r << " column " << c;
    }
}

TEST(PanelFontFileTest, OpensEachVersionAndWidthAsFreeTypeReadsIt) {
    testsupport::TempFolder folder;
    for (int version : {0x0200, 0x0300})
        for (int width : {6, 8, 12}) {
            SCOPED_TRACE(::testing::Message() << "version " << std::hex << version << std::dec << " width " << width);
            const auto path = folder.write("font.fon", writeFon(FonFileSpec{{fontOf(version, width)}}).bytes);
            PanelFontFile font;
            ASSERT_EQ(font.open(path.string()), FontOpenResult::Ok);
            EXPECT_EQ(font.width(), width);
            EXPECT_EQ(font.height(), 8);
            EXPECT_EQ(font.version(), version);
            EXPECT_EQ(font.firstCode(), 32);
            EXPECT_EQ(font.lastCode(), 127);
            EXPECT_EQ(font.faceName(), "TESTFONT");
            EXPECT_FALSE(font.hasSeveralFonts());
            EXPECT_EQ(font.title(), "font.fon");
            expectCellsMatchFreeType(font, path.string());
            // Rows below the height, and cells past the last character, are white.
            EXPECT_EQ(font.cells()[0].bytes[2 * 8], 0xFF);
            for (int i = 96; i < 256; ++i)
                for (BYTE b : font.cells()[i].bytes) ASSERT_EQ(b, 0xFF) << "cell " << i;
        }
}

TEST(PanelFontFileTest, ThreeFontsSetTheSeveralFontsFlagAndTheFirstIsRead) {
    testsupport::TempFolder folder;
    FonFontSpec first = fontOf(0x0300, 8);
    first.faceName = "FIRST";
    FonFontSpec other = fontOf(0x0300, 6);
    other.faceName = "OTHER";
    const auto path = folder.write("three.fon", writeFon(FonFileSpec{{first, other, other}}).bytes);
    PanelFontFile font;
    ASSERT_EQ(font.open(path.string()), FontOpenResult::Ok);
    EXPECT_TRUE(font.hasSeveralFonts());
    EXPECT_EQ(font.faceName(), "FIRST");
    EXPECT_EQ(font.width(), 8);
    EXPECT_EQ(testing::readWithFreeType(path.string(), 0).faces, 3);
}

TEST(PanelFontFileTest, RefusedFilesGiveTheirResultAndStatus) {
    testsupport::TempFolder folder;
    const auto fonts = writeFon(FonFileSpec{});
    const std::string good = fonts.bytes;
    auto patched = [&](std::size_t at, std::initializer_list<unsigned char> bytes) {
        std::string out = good;
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        return out;
    };
    FonFontSpec vector = fontOf(0x0300, 8);
    vector.vector = true;
    FonFileSpec oldVersion;
    oldVersion.expectedVersion = 0x0200;
    FonFileSpec newerThanSystem;
    newerThanSystem.expectedVersion = 0x0600;
    struct Case {
        const char* name;
        std::string bytes;
        FontOpenResult result;
        int status;
    } cases[] = {
        {"text file", "This is only text.\r\nNothing else.\r\n", FontOpenResult::CannotOpen, kFontReadFailure},
        {"long text file", std::string(200, 'x'), FontOpenResult::CannotOpen, kFontBadSignature},
        {"wrong MZ", patched(0, {'Z', 'M'}), FontOpenResult::CannotOpen, kFontBadSignature},
        {"NE offset 20", patched(60, {20, 0, 0, 0}), FontOpenResult::CannotOpen, kFontBadNeOffset},
        {"NE offset past the end", patched(60, {0xF0, 0xFF, 0, 0}), FontOpenResult::CannotOpen, kFontBadNeOffset},
        {"wrong NE", patched(64, {'N', 'X'}), FontOpenResult::CannotOpen, kFontBadSignature},
        {"not for Windows", patched(64 + 54, {1}), FontOpenResult::CannotOpen, kFontBadNeOffset},
        {"version below 3.0", writeFon(oldVersion).bytes, FontOpenResult::CannotOpen, kFontBadWindowsVersion},
        {"version above the system's", writeFon(newerThanSystem).bytes, FontOpenResult::CannotOpen,
         kFontBadWindowsVersion},
        {"no resource table", patched(64 + 36, {0, 0}), FontOpenResult::CannotOpen, kFontNoResourceTable},
        {"resource table past the end", patched(64 + 36, {0xFF, 0xFF}), FontOpenResult::NoFontData,
         kFontNoResourceList},
        {"alignment shift 17", patched(128, {17, 0}), FontOpenResult::NoFontData, kFontNoResourceList},
        {"vector fonts only", writeFon(FonFileSpec{{vector, vector}}).bytes, FontOpenResult::NoFontData,
         kFontNoFontResources},
        {"taller than a cell", writeFon(FonFileSpec{{fontOf(0x0300, 8, 17)}}).bytes, FontOpenResult::NoFontData,
         kFontNoFontResources},
        {"wider than a cell", writeFon(FonFileSpec{{fontOf(0x0300, 17)}}).bytes, FontOpenResult::NoFontData,
         kFontNoFontResources},
        {"cut after the headers", good.substr(0, 1100), FontOpenResult::NoFontData, kFontReadFailure},
        {"glyph past the end", patched(fonts.fontOffsets[0] + 148 + 6 * 5 + 2, {0xFF, 0xFF, 0, 0}),
         FontOpenResult::CannotReadCharacters, kFontReadFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder.write("x.fon", c.bytes);
        PanelFontFile font;
        EXPECT_EQ(font.open(path.string()), c.result);
        EXPECT_EQ(font.lastStatus(), c.status);
        EXPECT_FALSE(font.isOpen());
    }
    PanelFontFile font;
    EXPECT_EQ(font.open((folder.path() / "missing.fon").string()), FontOpenResult::CannotOpen);
    EXPECT_EQ(font.lastStatus(), kFontCannotOpen);
}

TEST(PanelFontFileTest, AFailedOpenKeepsTheOpenFont) {
    testsupport::TempFolder folder;
    const auto good = folder.write("good.fon", writeFon(FonFileSpec{}).bytes);
    const auto bad = folder.write("bad.fon", "text");
    PanelFontFile font;
    ASSERT_EQ(font.open(good.string()), FontOpenResult::Ok);
    const auto cells = font.cells();
    EXPECT_EQ(font.open(bad.string()), FontOpenResult::CannotOpen);
    EXPECT_TRUE(font.isOpen());
    EXPECT_EQ(font.path(), good.string());
    EXPECT_EQ(font.title(), "good.fon");
    EXPECT_EQ(0, std::memcmp(cells.data(), font.cells().data(), sizeof cells));
}

TEST(PanelFontFileTest, SaveWithoutEditsLeavesTheFileAsItWas) {
    testsupport::TempFolder folder;
    for (int version : {0x0200, 0x0300}) {
        const std::string bytes = writeFon(FonFileSpec{{fontOf(version, 12), fontOf(version, 6)}}).bytes;
        const auto path = folder.write("same.fon", bytes);
        PanelFontFile font;
        ASSERT_EQ(font.open(path.string()), FontOpenResult::Ok);
        ASSERT_TRUE(font.save());
        EXPECT_EQ(readAll(path), bytes) << "version " << version;
    }
}

TEST(PanelFontFileTest, OneToggledPixelChangesOnlyThatGlyph) {
    testsupport::TempFolder folder;
    const auto written = writeFon(FonFileSpec{{fontOf(0x0300, 12)}});
    const auto path = folder.write("edit.fon", written.bytes);
    PanelFontFile font;
    ASSERT_EQ(font.open(path.string()), FontOpenResult::Ok);
    const int index = 'A' - 32;
    font.cells()[index].bytes[pixelByte(3, 10)] ^= pixelMask(10);  // pixel 10 of row 3
    ASSERT_TRUE(font.save());
    const std::string after = readAll(path);
    ASSERT_EQ(after.size(), written.bytes.size());
    // Column 1 of the glyph holds pixels 8 to 15; row 3 is its fourth byte.
    const std::size_t changed = written.glyphOffsets[0][index] + 8 + 3;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (i == changed)
            EXPECT_EQ(static_cast<BYTE>(after[i]), static_cast<BYTE>(written.bytes[i] ^ 0x20));
        else
            ASSERT_EQ(after[i], written.bytes[i]) << "byte " << i;
}

TEST(PanelFontFileTest, SaveAsNamesTheFaceAfterTheNewFile) {
    testsupport::TempFolder folder;
    struct Case {
        const char* file;
        const char* face;
    } cases[] = {{"newname.fon", "NEWNAME"}, {"averylongtitle.fon", "AVERYLON"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string original = writeFon(FonFileSpec{}).bytes;
        const auto source = folder.write(std::string("source-") + c.file, original);
        // Saved as another file, the source is only read: an installed font is read-only.
        std::filesystem::permissions(source, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
        PanelFontFile font;
        ASSERT_EQ(font.open(source.string()), FontOpenResult::Ok);
        const auto target = folder.path() / c.file;
        ASSERT_TRUE(font.saveAs(target.string(), true));
        EXPECT_EQ(font.title(), c.file);
        EXPECT_EQ(font.path(), target.string());
        EXPECT_EQ(readAll(source), original);  // the source is untouched
        EXPECT_EQ(testing::readWithFreeType(target.string(), 0).family, c.face);
        PanelFontFile reread;
        ASSERT_EQ(reread.open(target.string()), FontOpenResult::Ok);
        EXPECT_EQ(reread.faceName(), c.face);
        const auto& directory = reread.directoryBlock();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(directory.data()) + 118), c.face);
        expectCellsMatchFreeType(reread, target.string());
    }
}

TEST(PanelFontFileTest, SaveAsWithoutRenamingUpperCasesTheFaceAndAFailureChangesNothing) {
    testsupport::TempFolder folder;
    FonFontSpec spec;
    spec.faceName = "Mixed.Case";
    const auto source = folder.write("source.fon", writeFon(FonFileSpec{{spec, spec, spec}}).bytes);
    PanelFontFile font;
    ASSERT_EQ(font.open(source.string()), FontOpenResult::Ok);
    EXPECT_FALSE(font.saveAs((folder.path() / "no" / "such" / "folder.fon").string(), true));
    EXPECT_EQ(font.lastStatus(), kFontWriteFailure) << "the failed copy is reported";
    EXPECT_EQ(font.faceName(), "Mixed.Case");
    EXPECT_EQ(font.path(), source.string());
    ASSERT_TRUE(font.saveAs((folder.path() / "kept.fon").string(), false));
    EXPECT_EQ(font.faceName(), "MIXED");
}

// A save the disk cuts short leaves the font file that was there byte for
// byte, in place and as another file; no glyph of the edit reaches it.
TEST(PanelFontFileTest, ASaveTheDiskCutsShortLeavesTheFontThatWasThere) {
    testsupport::TempFolder folder;
    const std::string original = writeFon(FonFileSpec{{fontOf(0x0300, 12)}}).bytes;
    const auto source = folder.write("source.fon", original);
    std::filesystem::create_directories(folder.path() / "saved");
    std::filesystem::create_directories(folder.path() / "saved as");
    // Round 0 puts the font there; round 1 saves it with another copyright
    // (in the head of the font) and every glyph inverted.
    const auto inverted = [](PanelFontFile& font) {
        font.setCopyright("Inverted");
        for (auto& cell : font.cells())
            for (auto& byte : cell.bytes) byte = static_cast<BYTE>(~byte);
    };
    const struct {
        const char* name;
        std::filesystem::path file;
        testsupport::FileWriter write;
    } rows[] = {
        {"saved in place", folder.path() / "saved" / "font.fon",
         [&](const std::string& path, int round) {
             if (round == 0) return static_cast<bool>(std::ofstream(path, std::ios::binary) << original);
             PanelFontFile font;
             if (font.open(path) != FontOpenResult::Ok) return false;
             inverted(font);
             const bool saved = font.save();
             EXPECT_EQ(font.lastStatus(), saved ? kFontOk : kFontWriteFailure);
             return saved;
         }},
        {"saved as another file", folder.path() / "saved as" / "font.fon",
         [&](const std::string& path, int round) {
             if (round == 0) return static_cast<bool>(std::ofstream(path, std::ios::binary) << original);
             PanelFontFile font;
             if (font.open(source.string()) != FontOpenResult::Ok) return false;
             inverted(font);
             const bool saved = font.saveAs(path, false);
             EXPECT_EQ(font.path(), saved ? path : source.string());
             return saved;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::expectACutWriteKeepsTheFile(row.file, row.write);
    }
    EXPECT_EQ(readAll(source), original);
}

// In a packed file each face name ends where the next font begins: Save as
// writes a new name only where the file has room for it, and the font after
// it stays as it was.
TEST(PanelFontFileTest, SaveAsInAPackedFileWritesOnlyANameThatFits) {
    testsupport::TempFolder folder;
    struct Case {
        const char* face;
        const char* file;
        bool rename;
        const char* newFace;  // nullptr: refused
    } cases[] = {
        {"AB", "newname.fon", true, nullptr},
        {"AB", "kept.fon", false, "AB"},
        {"ABCDEFG", "newname.fon", true, "NEWNAME"},
        {"ABCDEFGH", "longername.fon", true, "LONGERNA"},
        {"ABCDEFG", "longername.fon", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.face << " -> " << c.file);
        FonFontSpec first = fontOf(0x0300, 8);
        first.faceName = c.face;
        FonFontSpec second = fontOf(0x0300, 6);
        second.faceName = "OTHER";
        FonFileSpec spec{{first, second}};
        spec.packed = true;
        const auto written = writeFon(spec);
        ASSERT_EQ(written.faceOffsets[0] + std::strlen(c.face) + 1, written.fontOffsets[1]) << "the fixture is packed";
        const auto source = folder.write("source.fon", written.bytes);
        const auto target = folder.path() / c.file;
        std::filesystem::remove(target);
        PanelFontFile font;
        ASSERT_EQ(font.open(source.string()), FontOpenResult::Ok);
        EXPECT_EQ(font.faceNameFits(font.saveAsFaceName(target.string(), c.rename)), c.newFace != nullptr);
        const bool saved = font.saveAs(target.string(), c.rename);
        EXPECT_EQ(readAll(source), written.bytes);
        if (std::filesystem::exists(target)) {  // whatever was written left the second font whole
            const auto before = testing::readWithFreeType(source.string(), 96, 1);
            const auto after = testing::readWithFreeType(target.string(), 96, 1);
            EXPECT_TRUE(after.loaded) << "the second font can still be read";
            EXPECT_EQ(after.family, "OTHER");
            EXPECT_EQ(after.glyphs, before.glyphs);
            const std::string bytes = readAll(target);
            ASSERT_EQ(bytes.size(), written.bytes.size());
            const std::size_t second = written.fontOffsets[1];
            EXPECT_EQ(bytes.compare(second, std::string::npos, written.bytes, second), 0) << "the second font's bytes";
        }
        if (c.newFace == nullptr) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(font.lastStatus(), kFontWriteFailure);
            EXPECT_EQ(font.faceName(), c.face);
            EXPECT_EQ(font.path(), source.string());
            EXPECT_FALSE(std::filesystem::exists(target));
            continue;
        }
        ASSERT_TRUE(saved);
        EXPECT_EQ(testing::readWithFreeType(target.string(), 0).family, c.newFace);
        PanelFontFile reread;
        ASSERT_EQ(reread.open(target.string()), FontOpenResult::Ok);
        EXPECT_EQ(reread.faceName(), c.newFace);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(reread.directoryBlock().data()) + 118), c.newFace);
    }
}

// A face name that ends less than 32 bytes before the end of the file is read
// as far as the file goes, and a save leaves the file as it was.
TEST(PanelFontFileTest, AFaceNameAtTheEndOfTheFileIsRead) {
    testsupport::TempFolder folder;
    FonFileSpec spec;
    spec.fonts[0].faceName = "LAST";
    spec.packed = true;
    const auto written = writeFon(spec);
    ASSERT_EQ(written.faceOffsets[0] + 5, written.bytes.size()) << "the name ends the file";
    const auto path = folder.write("last.fon", written.bytes);
    PanelFontFile font;
    ASSERT_EQ(font.open(path.string()), FontOpenResult::Ok);
    EXPECT_EQ(font.faceName(), "LAST");
    EXPECT_EQ(font.faceName(), testing::readWithFreeType(path.string(), 0).family);
    expectCellsMatchFreeType(font, path.string());
    ASSERT_TRUE(font.save());
    EXPECT_EQ(readAll(path), written.bytes);
}

TEST(PanelFontFileTest, CopyNeedsEveryByteWritten) {
    testsupport::TempFolder folder;
    for (std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{4096}, std::size_t{8192 + 5}}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7);
        const auto source = folder.write("source.bin", bytes);
        const auto target = folder.path() / "target.bin";
        ASSERT_TRUE(PanelFontFile::copyFile(source.string(), target.string())) << size;
        EXPECT_EQ(readAll(target), bytes);
    }
    EXPECT_FALSE(PanelFontFile::copyFile((folder.path() / "missing").string(), (folder.path() / "t").string()));
    EXPECT_FALSE(PanelFontFile::copyFile(folder.write("s", "abc").string(), (folder.path() / "x" / "t").string()));
}

}  // namespace
}  // namespace glyphs
