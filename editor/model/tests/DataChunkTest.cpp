#include <gtest/gtest.h>

#include <cstring>

#include "ModelTestSupport.h"
#include "afx/Exceptions.h"
#include "model/chunks/ChunkNumbering.h"
#include "model/chunks/DataChunk.h"
#include "model/project/TypeTags.h"

namespace {

TEST(DataChunk, NewChunkTakesTheCounterWithoutAdvancingIt) {
    model::ResetChunkNumbering();
    model::SetNextChunkNumber(42);
    CDataChunk first, second;
    EXPECT_EQ(first.GetNumber(), 42u);
    EXPECT_EQ(second.GetNumber(), 42u);
    EXPECT_EQ(model::NextChunkNumber(), 42u);
    EXPECT_TRUE(first.IsValid());
    EXPECT_EQ(first.GetVersion(), 0x0101);
    EXPECT_EQ(first.GetFontKind(), CHUNK_FONT_PANEL);
}

TEST(DataChunk, BaseArchiveFormIsTheVersionWord) {
    CDataChunk chunk;
    EXPECT_EQ(SerializeToBytes(chunk), (std::vector<BYTE>{0x01, 0x01}));

    CDataChunk loaded;
    SerializeFromBytes(loaded, {0x03, 0x02});
    EXPECT_EQ(loaded.GetVersion(), 0x0203);
    EXPECT_EQ(SerializeToBytes(loaded), (std::vector<BYTE>{0x03, 0x02}));
}

TEST(DataChunk, TruncatedArchiveRaisesEndOfFile) {
    CDataChunk chunk;
    try {
        SerializeFromBytes(chunk, {0x03});
        FAIL() << "a one-byte archive was read";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
}

TEST(DataChunk, CopyTakesNumbersOnly) {
    CDataChunk source;
    source.SetNumber(17);
    source.SetAuxNumber(-4);
    source.SetValid(FALSE);
    source.SetAttribute(99);

    CDataChunk copy;
    copy.CopyNumbers(source);
    EXPECT_EQ(copy.GetNumber(), 17u);
    EXPECT_EQ(copy.GetAuxNumber(), -4);
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.GetAttribute(), 0);

    CDataChunk constructed(source);
    EXPECT_EQ(constructed.GetNumber(), 17u);
}

TEST(DataChunk, BlankAttributedText) {
    struct Case {
        const char* name;
        std::vector<BYTE> text;
        bool blank;
    };
    const Case cases[] = {
        {"absent", {}, true},
        {"escape, attribute, blank", {3, 0, 0, 0, 0xFF, 0x41, 0x20}, true},
        {"blank then letter", {2, 0, 0, 0, 0x20, 0x41}, false},
        {"escape as last byte", {1, 0, 0, 0, 0xFF}, true},
        {"count past the bytes", {200, 0, 0, 0, 0x20, 0x20}, true},
        {"count stops before a letter", {1, 0, 0, 0, 0x20, 0x41}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(CDataChunk::IsBlankAttributedText(c.text), c.blank) << c.name;
}

TEST(DataChunk, CreatedDynamicallyFromItsRuntimeClass) {
    CObject* created = RUNTIME_CLASS(CDataChunk)->CreateObject();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CDataChunk)));
    EXPECT_EQ(static_cast<CDataChunk*>(created)->GetTypeTag(), model::tags::kNone);
    delete created;
}

TEST(TypeTags, PageTagIsTwoLettersAndANumber) {
    EXPECT_EQ(model::tags::kPage, 0x50470045u);
    EXPECT_EQ(model::tags::kPage >> 16, static_cast<DWORD>('P' << 8 | 'G'));
}

// The face name field holds 32 bytes with its terminator.
std::string FaceOf(const model::LogFontBytes& font) {
    const char* face = reinterpret_cast<const char*>(font.data() + model::kLogFontFaceOffset);
    return std::string(face, strnlen(face, model::kLogFontFaceSize));
}

TEST(DataChunk, ObjectFontTakesTheLanguageFaceOnlyForLanguageFonts) {
    ModelEnvironment env;
    env.document.faces = {{1, {"Kyrill Sans", 204}}, {2, {std::string(40, 'W'), 238}}, {3, {"", 0}}};
    model::LogFontBytes logFont{};
    std::memcpy(logFont.data() + model::kLogFontFaceOffset, "Arial", 5);
    logFont[model::kLogFontCharSetOffset] = 0;

    struct Case {
        const char* name;
        SHORT fontKind;
        int language;
        std::string face;
        BYTE charSet;
    };
    const Case cases[] = {
        {"panel font ignores the language table", CHUNK_FONT_PANEL, 1, "Arial", 0},
        {"language font takes the face", CHUNK_FONT_LANGUAGE, 1, "Kyrill Sans", 204},
        {"long face name is cut with its terminator", CHUNK_FONT_LANGUAGE, 2, std::string(31, 'W'), 238},
        {"language without a face name", CHUNK_FONT_LANGUAGE, 3, "Arial", 0},
        {"language outside the table", CHUNK_FONT_LANGUAGE, 7, "Arial", 0},
    };
    CDataChunk chunk;
    int made = 0;
    for (const auto& c : cases) {
        chunk.SetFontKind(c.fontKind);
        chunk.CreateObjectFont(chunk.GetFont(), logFont, c.language);
        ASSERT_EQ(env.fonts.made.size(), static_cast<std::size_t>(++made)) << c.name;
        EXPECT_EQ(FaceOf(env.fonts.made.back()), c.face) << c.name;
        EXPECT_EQ(env.fonts.made.back()[model::kLogFontCharSetOffset], c.charSet) << c.name;
        EXPECT_EQ(env.fonts.deleted, made - 1) << c.name << ": the font held before is deleted";
        EXPECT_NE(chunk.GetFont().GetSafeHandle(), nullptr) << c.name;
    }
}

TEST(DataChunk, ObjectFontStaysEmptyWithoutTheWindowLayer) {
    ModelEnvironment env;
    CDataChunk chunk;
    chunk.CreateObjectFont(chunk.GetFont(), {}, 0);
    ASSERT_NE(chunk.GetFont().GetSafeHandle(), nullptr);
    model::SetCurrentFontFactory(nullptr);
    chunk.CreateObjectFont(chunk.GetFont(), {}, 0);
    EXPECT_EQ(chunk.GetFont().GetSafeHandle(), nullptr);
    EXPECT_EQ(env.fonts.deleted, 1);
}

}  // namespace
