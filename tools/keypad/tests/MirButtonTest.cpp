/*
 * Checks keys on their own and as image records: a key yields one record for itself and two face
 * bitmaps, released and pressed, which it refers to by id. The tests read these records straight
 * from GetImageRecords, without the file prefix, so offsets count from the record's type byte. The
 * last group compares the plain symbol with the key and shows that both start from the same
 * template.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "keypad/MirButton.h"
#include "keypad/MirKeyModel.h"
#include "win32ui/application.h"

using namespace keypad;

namespace {

const diagram::CODViewport kViewport;

// Reads past the end are reported as a failure and return 0 instead of touching memory outside the
// record.
int32_t i32(const std::vector<uint8_t>& d, std::size_t offset) {
    int32_t v = 0;
    EXPECT_LE(offset + 4, d.size());
    if (offset + 4 <= d.size()) std::memcpy(&v, d.data() + offset, 4);
    return v;
}

int16_t i16(const std::vector<uint8_t>& d, std::size_t offset) {
    int16_t v = 0;
    EXPECT_LE(offset + 2, d.size());
    if (offset + 2 <= d.size()) std::memcpy(&v, d.data() + offset, 2);
    return v;
}

// Palette index of a pixel of a 16-colour face record.
int faceIndex(const KeypadImageRecord& face, int x, int y) {
    // The width comes from the record itself. Two pixels share a byte and an odd width rounds up
    // to a whole byte, so a row of 48 pixels takes 24 bytes; the even pixel is in the high half.
    const int width = i16(face.data, 21);
    const uint8_t byte = face.data[29 + static_cast<std::size_t>(y * ((width + 1) / 2) + x / 2)];
    return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

TEST(MirButton, NewKeyDefaults) {
    CMirButton key;
    key.InitSymbol(48, 32);  // 6 x 2 cells on grid 8 x 16
    const auto& p = key.Properties();
    EXPECT_EQ(p.GetInt(CMirButton::KeyCode), 65);
    EXPECT_EQ(p.GetText(CMirButton::Label), "MirButton");
    EXPECT_EQ(p.GetInt(CMirButton::FaceColor), 0xC0C0C0);
    EXPECT_EQ(p.GetInt(CMirButton::ShadowColor), 0x505050);
    ASSERT_TRUE(p.GetFont(CMirButton::LabelFont));
    EXPECT_EQ(p.GetFont(CMirButton::LabelFont)->faceName, "MS Sans Serif");
    EXPECT_EQ(p.GetFont(CMirButton::LabelFont)->pointSize, 16);  // the grid height
    EXPECT_EQ(key.GetState(), CMirButton::Released);
    key.ToggleState();
    EXPECT_EQ(key.GetState(), CMirButton::Pressed);
    key.ToggleState();
    EXPECT_EQ(key.GetState(), CMirButton::Released);
}

TEST(MirButton, KeyRecordNamesItsTwoFacesAndTheKeyEndsReleased) {
    win32::ensureGuiApplication();  // the label needs fonts
    CMirKeyModel model;
    // This key fixes the keypad's top-left corner at 8,16. Without it the second key would be the
    // corner itself and its relative position would be 0,0.
    auto first = std::make_unique<CMirButton>();
    first->InitSymbol(48, 32);
    first->SetBounds({8, 16, 56, 48});
    model.AppendChild(std::move(first));
    auto made = std::make_unique<CMirButton>();
    made->InitSymbol(48, 32);
    made->SetBounds({64, 48, 112, 80});
    // The code is wider than the record's two-byte field, so just the low 16 bits, 0x2345, may
    // arrive.
    made->Properties().Set(CMirButton::KeyCode, int32_t{0x12345});
    auto* key = static_cast<CMirButton*>(model.AppendChild(std::move(made)));
    // The key starts out pressed, so the later check for Released shows that drawing both faces
    // sets the state and doesn't merely leave it as it was.
    key->ToggleState();

    auto records = key->GetImageRecords(kViewport);
    ASSERT_EQ(records.size(), 3u);
    const auto& k = records[0]->data;
    ASSERT_EQ(k.size(), 35u);
    EXPECT_EQ(k[0], 17);
    EXPECT_EQ(i32(k, 3), records[0]->id);
    EXPECT_EQ(i16(k, 17), 64 - 8);   // from the keypad's corner
    EXPECT_EQ(i16(k, 19), 48 - 16);
    EXPECT_EQ(i16(k, 21), 48);
    EXPECT_EQ(i16(k, 23), 32);
    EXPECT_EQ(static_cast<uint16_t>(i16(k, 25)), 0x2345);
    EXPECT_EQ(i32(k, 27), records[1]->id);
    EXPECT_EQ(i32(k, 31), records[2]->id);
    EXPECT_NE(records[1]->id, records[2]->id);
    EXPECT_EQ(key->GetState(), CMirButton::Released);

    for (std::size_t i : {1u, 2u}) {
        const auto& face = records[i]->data;
        EXPECT_EQ(records[i]->type, 18);
        // A face has 29 bytes in front of its pixels, then 32 rows of 24 bytes at 4 bits per
        // pixel.
        ASSERT_EQ(face.size(), 29u + 32 * 24);
        EXPECT_EQ(i16(face, 17), 64);  // faces count from the panel's corner
        EXPECT_EQ(i16(face, 19), 48);
        EXPECT_EQ(face[25], 4);
    }
    // Released: face and white at the top-left, line and shadow at the
    // bottom-right; pressed the other way round.
    const KeypadImageRecord& released = *records[1];
    const KeypadImageRecord& pressed = *records[2];
    const struct {
        int x, y, released, pressed;
    } pixels[] = {
        {0, 5, 8, 0}, {1, 5, 15, 7}, {47, 5, 0, 8}, {46, 5, 7, 15}, {5, 31, 0, 8}, {5, 30, 7, 15},
    };
    for (const auto& p : pixels) {
        EXPECT_EQ(faceIndex(released, p.x, p.y), p.released) << p.x << "," << p.y;
        EXPECT_EQ(faceIndex(pressed, p.x, p.y), p.pressed) << p.x << "," << p.y;
    }
    // The label is drawn: some pixel inside is neither face nor edge.
    bool text = false;
    // The search stays clear of the rim, since the dark line there has index 0 too and would pass
    // for text.
    for (int y = 3; y < 29 && !text; ++y)
        for (int x = 3; x < 45 && !text; ++x) text = faceIndex(released, x, y) == 0;
    EXPECT_TRUE(text);
}

}  // namespace

namespace {

TEST(KeypadSymbol, NewSymbolsStartFromTheTemplateSymbol) {
    CODMirSymbol base;
    CMirButton key;
    // The cast gives both list entries the same pointer type, which the braced list needs for the
    // loop to compile.
    for (CODMirSymbol* symbol : {&base, static_cast<CODMirSymbol*>(&key)}) {
        ASSERT_TRUE(symbol->InitSymbol(48, 32));
        EXPECT_EQ(symbol->Properties().GetText(diagram::OD_PROP_NAME), "Symbol1");
        EXPECT_EQ(symbol->Properties().GetText(diagram::OD_PROP_TYPE), "Symbol");
        // The arguments of InitSymbol don't become the bounds: after it the symbol measures 12 x
        // 12 like its template. A test that needs a 48 x 32 key must call SetBounds afterwards, as
        // the key record test does.
        EXPECT_EQ(symbol->GetBounds(), (diagram::ODRect{0, 0, 12, 12}));
        ASSERT_EQ(symbol->ChildCount(), 2u);
        EXPECT_EQ(symbol->GetChild(0)->Properties().GetText(diagram::OD_PROP_NAME), "Rectangle");
        EXPECT_EQ(symbol->GetChild(0)->GetBounds(), (diagram::ODRect{0, 0, 12, 12}));
        EXPECT_EQ(symbol->GetChild(1)->Properties().GetText(diagram::OD_PROP_TYPE), "Port");
    }
}

}  // namespace
