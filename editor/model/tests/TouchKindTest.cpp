// A touch object's kind is its class's. Bytes that name another kind (an
// archive, an image record, a clipboard record of the previous generation,
// another object copied from) are refused or ignored, so that the object
// never reads, writes or frees its record by another kind's layout. Each
// case runs every touch class against every other kind; under the
// sanitizers a record taken by the wrong layout shows as a heap overflow.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ModelTestSupport.h"
#include "model/touch/TouchKinds.h"
#include "sTOUCHARCHIVE.h"

namespace {

// The archive form of a new touch object: the version word, the 54-byte
// head (kind at 2), the reference block, an empty reference text and the
// field reference of the current head format, then the touch block (kind
// word at 0).
constexpr std::size_t kHeadKind = 2 + 2;
constexpr std::size_t kBlockKind = 2 + 54 + 116 + 4 + OBHDR_FIELDREF_SIZE;

// Every kind other than `kind`, and two that no class has.
std::vector<int> OtherKinds(int kind) {
    std::vector<int> kinds;
    for (int other = 0; other <= model::kLastTouchKind; ++other)
        if (other != kind) kinds.push_back(other);
    kinds.push_back(model::kLastTouchKind + 1);
    kinds.push_back(0xFF);
    return kinds;
}

void ExpectOwnKind(const CTouchCellData& object, int kind) {
    EXPECT_EQ(object.GetKindCode(), kind);
    EXPECT_EQ(object.GetRecordSize(), model::GetTouchRecordSize(kind));
    EXPECT_EQ(BYTE{object.GetTouchRecord().head.type}, kind);
}

class TouchKind : public testing::Test {
protected:
    ModelEnvironment env;
};

TEST_F(TouchKind, AnArchiveNamingAnotherKindIsRefused) {
    for (int kind = 0; kind <= model::kLastTouchKind; ++kind) {
        SCOPED_TRACE(kind);
        auto source = NewTouchObjectOfClass(kind);
        ASSERT_NE(source, nullptr);
        const std::vector<BYTE> bytes = SerializeToBytes(*source);
        ASSERT_GT(bytes.size(), kBlockKind + 1);
        // The trend buffer, meter, text box and time box write a block of
        // their own in place of the common one.
        const bool commonBlock = kind != model::kTouchTrendBuffer && kind != model::kTouchMeter &&
                                 kind != model::kTouchTextBox && kind != model::kTouchTimeBox;
        std::vector<std::size_t> kindBytes = {kHeadKind};
        if (commonBlock) kindBytes.push_back(kBlockKind);
        for (std::size_t at : kindBytes) ASSERT_EQ(bytes[at], kind) << at;

        auto sound = NewTouchObjectOfClass(kind);
        EXPECT_FALSE(RefusedAsArchiveError(*sound, bytes));
        ExpectOwnKind(*sound, kind);

        for (int other : OtherKinds(kind)) {
            for (std::size_t at : kindBytes) {
                SCOPED_TRACE(testing::Message() << "as kind " << other << " at " << at);
                std::vector<BYTE> relabelled = bytes;
                relabelled[at] = static_cast<BYTE>(other);
                auto target = NewTouchObjectOfClass(kind);
                EXPECT_TRUE(RefusedAsArchiveError(*target, relabelled));
                ExpectOwnKind(*target, kind);
            }
        }
    }
}

TEST_F(TouchKind, AnImageRecordOfAnotherKindIsNotLoaded) {
    constexpr LONG kStoredX = 40;
    for (int kind = 0; kind <= model::kLastTouchKind; ++kind) {
        SCOPED_TRACE(kind);
        std::vector<BYTE> record(model::GetTouchRecordSize(kind), 0);
        auto& head = reinterpret_cast<sTOUCHREC*>(record.data())->head;
        head.x = kStoredX;
        head.width = head.height = 16;
        head.type = static_cast<BYTE>(kind);

        auto sound = NewTouchObjectOfClass(kind);
        sound->LoadObjectRecord(record, nullptr, 1);
        EXPECT_EQ(LONG{sound->GetTouchRecord().head.x}, kStoredX);
        ExpectOwnKind(*sound, kind);

        for (int other : OtherKinds(kind)) {
            SCOPED_TRACE(testing::Message() << "as kind " << other);
            head.type = static_cast<BYTE>(other);
            auto target = NewTouchObjectOfClass(kind);
            target->LoadObjectRecord(record, nullptr, 1);
            EXPECT_NE(LONG{target->GetTouchRecord().head.x}, kStoredX);
            ExpectOwnKind(*target, kind);
        }
    }
}

TEST_F(TouchKind, ACopyFromAnotherKindKeepsTheKind) {
    for (int kind = 0; kind <= model::kLastTouchKind; ++kind) {
        for (int other = 0; other <= model::kLastTouchKind; ++other) {
            SCOPED_TRACE(testing::Message() << kind << " from " << other);
            auto target = NewTouchObjectOfClass(kind);
            auto source = NewTouchObjectOfClass(other);
            source->SetText(0, "copied");
            target->CopyFrom(*source);
            EXPECT_EQ(target->GetText(0), "copied");
            ExpectOwnKind(*target, kind);
        }
    }
}

TEST_F(TouchKind, AnOlderClipboardRecordOfAnotherKindIsNotRead) {
    // The common block, a text and what the keys read after it: reserved
    // word, code and four empty texts.
    auto clipRecord = [](int kind) {
        std::vector<BYTE> bytes(sizeof(sTOUCHARCHIVE), 0);
        const WORD word = static_cast<WORD>(kind);
        std::memcpy(bytes.data(), &word, sizeof word);
        bytes.insert(bytes.end(), {BYTE{'O'}, BYTE{'K'}, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        return bytes;
    };
    for (int kind = 0; kind <= model::kLastTouchKind; ++kind) {
        SCOPED_TRACE(kind);
        auto sound = NewTouchObjectOfClass(kind);
        EXPECT_GT(sound->ReadFromClipBuffer(clipRecord(kind), 1), 0u);
        EXPECT_EQ(sound->GetText(0), "OK");
        ExpectOwnKind(*sound, kind);
        for (int other : OtherKinds(kind)) {
            SCOPED_TRACE(testing::Message() << "as kind " << other);
            auto target = NewTouchObjectOfClass(kind);
            EXPECT_EQ(target->ReadFromClipBuffer(clipRecord(other), 1), 0u);
            EXPECT_NE(target->GetText(0), "OK");
            ExpectOwnKind(*target, kind);
        }
    }
}

}  // namespace
