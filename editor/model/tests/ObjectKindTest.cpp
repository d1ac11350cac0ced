// A page object's kind and record size are its class's. Bytes that name
// another kind (an archive, an image record, another field copied from) are
// refused or ignored, so that the object never reads or writes its record,
// nor lays it into a page, as another kind's. Each case runs every data
// field class and every other page object class against every kind byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "ModelTestSupport.h"
#include "model/pages/BitmapData.h"
#include "model/project/GroupData.h"
#include "model/pages/ShapeData.h"
#include "model/text/StaticText.h"
#include "model/fields/FieldKinds.h"

namespace {

// The archive form of a page object begins with the version word and the
// 54-byte head, whose byte 2 is the kind.
constexpr std::size_t kHeadKind = 2 + 2;

struct ObjectClass {
    const char* name;
    std::function<std::unique_ptr<CObDataChunk>()> make;
    // The kinds the class lays into a page; the first is a new object's.
    std::vector<BYTE> kinds;
};

template <typename Object>
std::function<std::unique_ptr<CObDataChunk>()> Maker() {
    return [] {
        auto object = std::make_unique<Object>();
        object->InitObject();
        object->SetRectExact({0, 0, 24, 8});
        return object;
    };
}

const std::vector<ObjectClass>& FieldClasses() {
    static const std::vector<ObjectClass> classes = {
        {"numeric", Maker<CNumericField>(), {29}},
        {"time", Maker<CTimeField>(), {24}},
        {"date", Maker<CDateField>(), {23}},
        {"message", Maker<CMsgTextField>(), {30}},
        {"TrueType message", Maker<CTTFMsgTextField>(), {30, 38, 39}},
        {"dynamic graphic", Maker<CDynGraphicField>(), {25}},
        {"touch graphic", Maker<CTouchGraphicField>(), {29}},
        {"bar graph", Maker<CBarGraphField>(), {27}},
        {"attribute", Maker<CAttributeField>(), {26}},
        {"recipe menu", Maker<CRecipeMenuField>(), {31}},
    };
    return classes;
}

const std::vector<ObjectClass>& PageObjectClasses() {
    static const std::vector<ObjectClass> classes = [] {
        std::vector<ObjectClass> all = FieldClasses();
        all.insert(all.end(), {
                                  {"bitmap", Maker<CBitmapData>(), {13}},
                                  {"group", Maker<CGroupData>(), {34}},
                                  {"oval", Maker<COvalData>(), {33}},
                                  {"rectangle", Maker<CRectData>(), {10, 33}},
                                  {"line", Maker<CLineData>(), {10, 33}},
                                  {"cell rectangle", Maker<CCharRectData>(), {10, 33}},
                                  {"cell line", Maker<CCharLineData>(), {10, 33}},
                                  {"colour box", Maker<CColorBoxData>(), {28}},
                                  {"static text", Maker<CStaticText>(), {10}},
                                  {"TrueType text", Maker<CTTFText>(), {10, 37}},
                              });
        return all;
    }();
    return classes;
}

bool IsOwn(const ObjectClass& c, int kind) { return std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end(); }

// The kind and the kind byte of the record are the class's.
void ExpectOwnKind(const CObDataChunk& object, const ObjectClass& c) {
    EXPECT_TRUE(IsOwn(c, object.GetKindCode())) << int{object.GetKindCode()};
    EXPECT_TRUE(IsOwn(c, object.GetRecord()->type)) << int{object.GetRecord()->type};
}

class ObjectKind : public testing::Test {
protected:
    ModelEnvironment env;
};

TEST_F(ObjectKind, AnArchiveNamingAnotherKindIsRefused) {
    for (const ObjectClass& c : PageObjectClasses()) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> bytes = SerializeToBytes(*c.make());
        ASSERT_GT(bytes.size(), kHeadKind);
        ASSERT_EQ(bytes[kHeadKind], c.kinds.front());

        for (int kind = 0; kind <= 0xFF; ++kind) {
            SCOPED_TRACE(testing::Message() << "as kind " << kind);
            std::vector<BYTE> relabelled = bytes;
            relabelled[kHeadKind] = static_cast<BYTE>(kind);
            std::unique_ptr<CObDataChunk> target = c.make();
            const UINT size = target->GetRecordSize();
            EXPECT_EQ(RefusedAsArchiveError(*target, relabelled), !IsOwn(c, kind));
            ExpectOwnKind(*target, c);
            EXPECT_EQ(target->GetRecordSize(), size);
            // What the object writes again carries its own kind.
            EXPECT_TRUE(IsOwn(c, SerializeToBytes(*target)[kHeadKind]));
        }
    }
}

TEST_F(ObjectKind, AnImageRecordOfAnotherKindIsNotLoaded) {
    constexpr LONG kStoredX = 40;
    for (const ObjectClass& c : PageObjectClasses()) {
        SCOPED_TRACE(c.name);
        for (int kind = 0; kind <= 0xFF; ++kind) {
            SCOPED_TRACE(testing::Message() << "as kind " << kind);
            std::unique_ptr<CObDataChunk> target = c.make();
            std::vector<BYTE> record(target->GetRecordSize(), 0);
            auto& head = *reinterpret_cast<sOBHDR*>(record.data());
            head.x = kStoredX;
            head.width = head.height = 16;
            head.type = static_cast<BYTE>(kind);

            target->LoadObjectRecord(record, nullptr, 1);
            EXPECT_EQ(LONG{target->GetRecord()->x} == kStoredX, IsOwn(c, kind));
            ExpectOwnKind(*target, c);
            // A shape's style, part of an accepted record, may change its
            // size; a refused record changes nothing.
            if (!IsOwn(c, kind)) EXPECT_EQ(target->GetRecordSize(), record.size());

            // The record it lays into a page is of its own kind.
            std::vector<BYTE> stored(target->GetRecordSize(), 0);
            target->StoreObjectRecord(stored, nullptr, 1);
            EXPECT_TRUE(IsOwn(c, stored[0])) << int{stored[0]};
        }
    }
}

TEST_F(ObjectKind, AFieldCopiedFromAnotherKindKeepsItsKind) {
    for (const ObjectClass& c : FieldClasses()) {
        for (const ObjectClass& other : FieldClasses()) {
            SCOPED_TRACE(testing::Message() << c.name << " from " << other.name);
            auto target = std::unique_ptr<CFieldRec>(static_cast<CFieldRec*>(c.make().release()));
            auto source = std::unique_ptr<CFieldRec>(static_cast<CFieldRec*>(other.make().release()));
            const UINT size = target->GetRecordSize();
            source->SetPosition({32, 16});
            target->CopyFrom(*source);
            EXPECT_EQ(target->GetPosition(), source->GetPosition());
            ExpectOwnKind(*target, c);
            EXPECT_EQ(target->GetRecordSize(), size);
        }
    }
}

}  // namespace
