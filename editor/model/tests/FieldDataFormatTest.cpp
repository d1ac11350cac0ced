// The data format of a field's address through its controller driver.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "ModelTestSupport.h"
#include "modelservices/ControllerMgr.h"
#include "model/touch/FieldDataFormat.h"

namespace {

// Holds the script for the driver and what the driver saw. It lives in the controller manager,
// because the sessions are made per load and may be gone when the test looks at the result.
struct DriverAnswer {
    bool loads = true;
    std::optional<WORD> word;
    uPLCADR seenWork{};
};

class FormatDriver : public model::PlcDriverSession {
public:
    explicit FormatDriver(DriverAnswer& answer) : answer_(answer) {}
    bool IsFieldSaveReqd() override { return false; }
    void ValidateFieldOnPlcSetupChange(tagFIELDREC&) override {}
    std::optional<WORD> QueryDataFormatWord(uPLCADR& work, tagFIELDREC&) override {
        // Copies the work record as it arrives, so that the test can check what was prepared
        // before the driver was asked.
        answer_.seenWork = work;
        return answer_.word;
    }

private:
    DriverAnswer& answer_;
};

class FormatControllers : public model::ControllerMgr {
public:
    std::unique_ptr<model::PlcDriverSession> LoadDriverForField(model::PavimoDocServices*,
                                                                const tagFIELDREC&) override {
        if (!answer.loads) return nullptr;
        return std::make_unique<FormatDriver>(answer);
    }
    DriverAnswer answer;
};

class FieldDataFormat : public testing::Test {
protected:
    void SetUp() override { model::SetCurrentControllerMgr(&controllers); }
    // The fixture's own manager is destroyed before env, so the environment's manager is made
    // current again while both still exist.
    void TearDown() override { model::SetCurrentControllerMgr(&env.controllers); }
    ModelEnvironment env;
    TestImage image{env.document};
    FormatControllers controllers;
    tagFIELDREC field{};
};

TEST_F(FieldDataFormat, SampleSizesAndKindsFollowTheDriversFormat) {
    struct Case {
        const char* name;
        bool loads;
        std::optional<WORD> word;
        int bytes;
        bool kind3;
    };
    // The low bits give the size and the high byte the class. Kind 3 needs both 32 bits and class
    // 3: 0x0302 has class 3 but two bytes, 0x0183 has four bytes but class 1, and 0x0343 meets
    // both. Without an answer the size falls back to one byte.
    const Case cases[] = {
        {"16-bit", true, 0x0302, 2, false},
        {"16-bit signed", true, 0x0082, 2, false},
        {"32-bit of class 3, bit 6 ignored", true, 0x0343, 4, true},
        {"32-bit signed of class 1", true, 0x0183, 4, false},
        {"byte", true, 0x0001, 1, false},
        {"an export missing", true, std::nullopt, 1, false},
        {"no driver", false, 0x0303, 1, false},
    };
    for (const Case& c : cases) {
        controllers.answer.loads = c.loads;
        controllers.answer.word = c.word;
        EXPECT_EQ(model::GetDataTypeByteSize(field), c.bytes) << c.name;
        EXPECT_EQ(model::IsDataFormatKind3(field), c.kind3) << c.name;
    }
}

TEST_F(FieldDataFormat, ExtendedAddressingMarksTheWorkRecord) {
    auto* raw = reinterpret_cast<BYTE*>(&field);
    const WORD protocol = 0x2000;
    // Offset 85 is odd, so the word is copied bytewise and not stored through a WORD pointer.
    std::memcpy(raw + 85, &protocol, sizeof protocol);
    raw[88] = 0xC5;
    controllers.answer.word = 0x0002;
    BYTE format = 0, dataClass = 0;

    uPLCADR plain{};
    // The feature bit is still clear here. The same field bytes must then leave byte 10 of the
    // work record at 0.
    ASSERT_TRUE(model::QueryFieldDataFormat(image.Project(), format, dataClass, field, plain));
    EXPECT_EQ(controllers.answer.seenWork.bytes[10], 0);

    image.Project().targetSetup.features1 = 0x04;
    uPLCADR work{};
    ASSERT_TRUE(model::QueryFieldDataFormat(image.Project(), format, dataClass, field, work));
    // 0x80 | 0x45 is 0xC5, the value put at byte 88 of the field. With the feature bit set, the
    // protocol word also arrives, at byte 12.
    EXPECT_EQ(controllers.answer.seenWork.bytes[10], 0x80 | 0x45);
    WORD seenProtocol = 0;
    std::memcpy(&seenProtocol, controllers.answer.seenWork.bytes + 12, sizeof seenProtocol);
    EXPECT_EQ(seenProtocol, protocol);
    EXPECT_EQ(format, 2);
    EXPECT_EQ(dataClass, 0);
}

}  // namespace
