// A data field's kind and record size are its class's. Bytes that name
// another kind (an archive, an image record, another field copied from) are
// refused or ignored, so that the field never reads or writes its record,
// nor lays it into a page, as another kind's. Each case runs every field
// class against every other kind byte.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ModelTestSupport.h"
#include "model/fields/FieldKinds.h"

namespace {

// The archive form of a field begins with the version word and the 54-byte
// head, whose byte 2 is the kind.
constexpr std::size_t kHeadKind = 2 + 2;

struct FieldClass {
    const char* name;
    std::function<std::unique_ptr<CFieldRec>()> make;
    // The kinds the class lays into a page; the first is a new field's.
    std::vector<BYTE> kinds;
    UINT recordSize;
};

template <typename Field>
std::function<std::unique_ptr<CFieldRec>()> Maker() {
    return [] {
        auto field = std::make_unique<Field>();
        field->Init();
        field->SetRectExact({0, 0, 24, 8});
        return field;
    };
}

const std::vector<FieldClass>& FieldClasses() {
    static const std::vector<FieldClass> classes = {
        {"numeric", Maker<CNumericField>(), {29}, 174},
        {"time", Maker<CTimeField>(), {24}, 174},
        {"date", Maker<CDateField>(), {23}, 174},
        {"message", Maker<CMsgTextField>(), {30}, 174},
        {"TrueType message", Maker<CTTFMsgTextField>(), {30, 38, 39}, 256},
        {"dynamic graphic", Maker<CDynGraphicField>(), {25}, 172},
        {"touch graphic", Maker<CTouchGraphicField>(), {29}, 174},
        {"bar graph", Maker<CBarGraphField>(), {27}, 172},
        {"attribute", Maker<CAttributeField>(), {26}, 174},
        {"recipe menu", Maker<CRecipeMenuField>(), {31}, 174},
    };
    return classes;
}

bool IsOwn(const FieldClass& c, int kind) {
    return std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end();
}

void ExpectOwnKind(const CFieldRec& field, const FieldClass& c) {
    EXPECT_TRUE(IsOwn(c, field.GetKindCode())) << int{field.GetKindCode()};
    EXPECT_TRUE(IsOwn(c, field.GetRecord()->type)) << int{field.GetRecord()->type};
    EXPECT_EQ(field.GetRecordSize(), c.recordSize);
}

class FieldIdentity : public testing::Test {
protected:
    ModelEnvironment env;
};

TEST_F(FieldIdentity, AnArchiveNamingAnotherKindIsRefused) {
    for (const FieldClass& c : FieldClasses()) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> bytes = SerializeToBytes(*c.make());
        ASSERT_GT(bytes.size(), kHeadKind);
        ASSERT_EQ(bytes[kHeadKind], c.kinds.front());

        for (int kind = 0; kind <= 0xFF; ++kind) {
            SCOPED_TRACE(testing::Message() << "as kind " << kind);
            std::vector<BYTE> relabelled = bytes;
            relabelled[kHeadKind] = static_cast<BYTE>(kind);
            std::unique_ptr<CFieldRec> target = c.make();
            EXPECT_EQ(RefusedAsArchiveError(*target, relabelled), !IsOwn(c, kind));
            ExpectOwnKind(*target, c);
            // What the field writes again carries its own kind.
            EXPECT_TRUE(IsOwn(c, SerializeToBytes(*target)[kHeadKind]));
        }
    }
}

TEST_F(FieldIdentity, AnImageRecordOfAnotherKindIsNotLoaded) {
    constexpr LONG kStoredX = 40;
    for (const FieldClass& c : FieldClasses()) {
        SCOPED_TRACE(c.name);
        for (int kind = 0; kind <= 0xFF; ++kind) {
            SCOPED_TRACE(testing::Message() << "as kind " << kind);
            std::vector<BYTE> record(c.recordSize, 0);
            auto& head = *reinterpret_cast<sOBHDR*>(record.data());
            head.x = kStoredX;
            head.width = head.height = 16;
            head.type = static_cast<BYTE>(kind);

            std::unique_ptr<CFieldRec> target = c.make();
            target->LoadObjectRecord(record, nullptr, 1);
            EXPECT_EQ(LONG{target->GetRecord()->x} == kStoredX, IsOwn(c, kind));
            ExpectOwnKind(*target, c);

            // The record it lays into a page is of its own kind.
            std::vector<BYTE> stored(target->GetRecordSize(), 0);
            target->StoreObjectRecord(stored, nullptr, 1);
            EXPECT_TRUE(IsOwn(c, stored[0])) << int{stored[0]};
        }
    }
}

TEST_F(FieldIdentity, ACopyFromAnotherKindKeepsTheKind) {
    for (const FieldClass& c : FieldClasses()) {
        for (const FieldClass& other : FieldClasses()) {
            SCOPED_TRACE(testing::Message() << c.name << " from " << other.name);
            std::unique_ptr<CFieldRec> target = c.make();
            std::unique_ptr<CFieldRec> source = other.make();
            source->SetPosition({32, 16});
            target->CopyFrom(*source);
            EXPECT_EQ(target->GetPosition(), source->GetPosition());
            ExpectOwnKind(*target, c);
        }
    }
}

}  // namespace
