// Data fields: the packed record's conditions, the controller address texts,
// the field factory, storing a field into a page record, the field list of a
// page and a page with fields of every kind committed and rebuilt.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "ModelTestSupport.h"
#include "StringFolder.h"
#include "afx/Exceptions.h"
#include "model/chunks/ChunkUtils.h"
#include "model/chunks/ProjectChunks.h"
#include "model/project/ProjectRecordFinder.h"
#include "model/chunks/ProjectImage.h"
#include "model/fields/FieldDefaults.h"
#include "model/fields/FieldKinds.h"
#include "model/fields/FieldRecVector.h"
#include "model/fields/RefField.h"
#include "modelservices/FieldHost.h"
#include "win32/memory.h"

using model::RefRole;

namespace {

// A controller plug-in double: addresses read "DB<offset>", the data format
// is byte 1 of the address, and the full range of every format is -100..100.
class FakeDriver : public model::FieldDriver {
public:
    void SetPlcSetup(const uPLCSETUP&) override {}
    // The plain and the full text differ by a prefix, so a test can tell from the result alone
    // which of the two methods was asked.
    std::string GetLogicalAddress(uPLCADR& a) override { return "DB" + std::to_string(a.common.offset); }
    std::string GetLogicalAddressFull(uPLCADR& a, BYTE, int, int) override { return "full DB" + std::to_string(a.common.offset); }
    WORD GetDataFormat(uPLCADR& a) override { return a.common.format; }
    std::string GetDataFormatName(WORD f) override { return "F" + std::to_string(f); }
    bool IsInternalDriver() override { return internal; }
    BYTE GetPlcType() override { return type; }
    // These values are the ones tests look for: ValueField makes records 4 wide, so a width of 5
    // in a result shows that the record was filled here and not copied from a test record.
    void InitPlcDefaults(sTARGSETUP&, tagFIELDREC& field) override {
        field.fieldClass = 2;
        field.width = 5;
        field.height = 1;
        field.address.common.format = 3;
    }
    void SetFullRange(sDISPFORMAT& format, uPLCADR&) override {
        // The range members are unsigned, so -100 is held as 0xFFFFFF9C; tests cast the value back
        // to LONG before comparing.
        format.minimum = static_cast<DWORD>(-100);
        format.maximum = 100;
    }
    // The base is ORed in, so the result is exactly 2 only where the base bits were clear before
    // the call.
    void FixNumericBase(tagFIELDREC& field) override { field.display.flags |= 2 << kDispBaseShift; }
    // 7 differs from the format 3 that InitPlcDefaults sets, which lets a test tell a preferred
    // format from a default one.
    WORD GetPreferredDataFormat(uPLCADR&) override { return 7; }
    void SetDataFormat(uPLCADR& a, WORD format) override { a.common.format = format; }
    bool IsValidAddressAndDataFormat(tagFIELDREC&, WORD) override { return valid; }

    bool internal = false;
    BYTE type = 1;
    bool valid = true;
};

class FakeFieldHost : public model::FieldHost {
public:
    // Each call makes a new driver and copies the switches of the host into it. A test can
    // therefore flip a switch between two calls and the next driver loaded sees it, while a driver
    // handed out earlier keeps its old answers.
    std::unique_ptr<model::FieldDriver> LoadDriverForProtocol(WORD protocol) override {
        // A null result stands for a controller whose driver can't be loaded; callers have to cope
        // with it, as the end of the address text test checks.
        if (!driverLoads) return nullptr;
        auto driver = std::make_unique<FakeDriver>();
        driver->internal = internalProtocols;
        driver->type = plcType;
        driver->valid = addressesValid;
        return driver;
    }
    bool TagsInUse() const override { return tagsInUse; }
    // Number 2 is the one tag with a name. The empty string for other numbers is what makes the
    // address text fall back to the driver's text.
    std::string TagName(int number) const override { return number == 2 ? "Speed" : std::string{}; }
    bool SecondProtocolOn() const override { return secondProtocol; }
    std::vector<std::pair<WORD, WORD>> NetworkNodes() const override { return nodes; }
    bool HasNetworkNodes() const override { return !nodes.empty(); }

    bool driverLoads = true;
    bool internalProtocols = false;
    BYTE plcType = 1;
    bool addressesValid = true;
    bool tagsInUse = false;
    bool secondProtocol = false;
    std::vector<std::pair<WORD, WORD>> nodes;
};

class Fields : public ::testing::Test {
protected:
    // The current host and the default field record are shared by the whole process. The host is
    // set and the cached default dropped before each test, so a default built under another test's
    // switches can't leak in.
    Fields() {
        model::SetCurrentFieldHost(&host);
        model::InvalidateDefaultFieldRecord();
    }
    // Members are destroyed after this body has run, so the shared pointer is cleared while the
    // host it points to still exists.
    ~Fields() override { model::SetCurrentFieldHost(nullptr); }

    ModelEnvironment env;
    FakeFieldHost host;
};

// Builds a record that tests can load without a controller default: everything not set here is
// zero, so it has no roles, no extra records, no tag and protocol code 0.
tagFIELDREC ValueField(BYTE row, BYTE column, BYTE kind = model::kDisplayNumeric) {
    tagFIELDREC r{};
    r.row = row;
    r.column = column;
    r.width = 4;
    r.height = 1;
    r.fieldClass = model::kFieldTypeValue;
    r.display.displayType = kind;
    // Factors of 1/1 leave a value unchanged. Tests that need scaling set both the factors and the
    // scaling flag themselves.
    r.display.numerator = r.display.denominator = 1;
    return r;
}

// A heap block of `count` field records, each marked by its row.
VADDR ExtraBlock(int count) {
    // The block starts zeroed and belongs to the caller, who frees it or hands it to a record that
    // does. Members other than the row stay 0, which tests use to see whether storing touched a
    // record.
    const VADDR block = win32::heapCalloc(count * sizeof(tagFIELDREC));
    auto* records = reinterpret_cast<tagFIELDREC*>(win32::resolve(block).data());
    // The mark identifies a record after copying: index 1 carries row 101. It has to fit a byte,
    // so it is unique for blocks of up to 156 records.
    for (int i = 0; i < count; ++i) records[i].row = static_cast<BYTE>(100 + i);
    return block;
}

}  // namespace

TEST(FieldRecord, LayoutMatchesTheStoredRecord) {
    // Records are copied and stored as raw bytes, so a changed size or offset would misread the
    // stored ones. Inside the address part the protocol code lies at 85 - 63 = 22, the node key at
    // 26 and the tag index at 30. The odd offsets hold only while the record is packed without
    // padding.
    EXPECT_EQ(sizeof(tagFIELDREC), 111u);
    EXPECT_EQ(offsetof(tagFIELDREC, address), 63u);
    EXPECT_EQ(+(offsetof(tagFIELDREC, address) + offsetof(sPLCADRRECORD, protocolCode)), 85u);
    EXPECT_EQ(+(offsetof(tagFIELDREC, address) + offsetof(sPLCADRRECORD, nodeKey)), 89u);
    EXPECT_EQ(+(offsetof(tagFIELDREC, address) + offsetof(sPLCADRRECORD, tagListIndex)), 93u);
    EXPECT_EQ(offsetof(tagFIELDREC, extraCount), 97u);
    EXPECT_EQ(offsetof(tagFIELDREC, extraRecords), 99u);
    EXPECT_EQ(offsetof(tagFIELDREC, hostByte), 110u);
}

TEST(FieldRecord, ConditionsFollowTheFlagBytes) {
    // Read the rows as a truth table. Bits 0x01 and 0x02 of the index flags mean indexed with
    // extra records but no references; 0x08, 0x10 and 0x80 there, or 0x02 and 0x08 in the host
    // byte, mean references, which also count as having extra records. Bit 0x10 of the host byte
    // means none of the three.
    const struct {
        BYTE flags96;
        BYTE flags110;
        bool references, extras, indexed;
    } cases[] = {
        {0x00, 0x00, false, false, false}, {0x01, 0x00, false, true, true},  {0x02, 0x00, false, true, true},
        {0x08, 0x00, true, true, false},   {0x11, 0x00, true, true, false},  {0x00, 0x02, true, true, false},
        {0x00, 0x08, true, true, false},   {0x00, 0x10, false, false, false}, {0x80, 0x00, true, true, false},
    };
    for (const auto& c : cases) {
        tagFIELDREC r{};
        r.indexFlags = c.flags96;
        r.hostByte = c.flags110;
        SCOPED_TRACE(testing::Message() << std::hex << int{c.flags96} << "/" << int{c.flags110});
        EXPECT_EQ(model::UsesReferences(r), c.references);
        EXPECT_EQ(model::HasExtraRecords(r), c.extras);
        EXPECT_EQ(model::IsIndexed(r), c.indexed);
    }
    tagFIELDREC r{};
    model::SetRoleInUse(r, RefRole::B, true);
    EXPECT_EQ(r.hostByte, 0x04);
    // Bit 0x08 alone also counts as a reference, as the table above shows. Switching role B off
    // must clear it along with B's own 0x04: 0x0C becomes 0x00, not 0x08.
    r.hostByte |= 0x08;
    model::SetRoleInUse(r, RefRole::B, false);
    EXPECT_EQ(r.hostByte, 0x00);
}

TEST(FieldRecord, StoredRecordsAnnouncingExtrasNeedTheirBlock) {
    // A record is refused when a flag, a role bit or a bare count announces extra records and the
    // block handle is 0. Index flag 0x02 with count 0 is accepted without a block, and so is host
    // byte 0x10. The handle 0x1234 isn't allocated here, so the check is about a handle being
    // present, not about what it leads to.
    const struct {
        BYTE flags96;
        BYTE flags110;
        WORD count;
        VADDR block;
        bool loadable;
    } cases[] = {
        {0x01, 0, 3, 0, false}, {0x01, 0, 3, 0x1234, true}, {0x02, 0, 0, 0, true},
        {0x04, 0, 0, 0, false}, {0x00, 0x01, 0, 0, false},  {0x00, 0x10, 0, 0, true}, {0x00, 0, 2, 0, false},
    };
    for (const auto& c : cases) {
        tagFIELDREC r{};
        r.indexFlags = c.flags96;
        r.hostByte = c.flags110;
        r.extraCount = c.count;
        r.extraRecords = c.block;
        EXPECT_EQ(model::IsLoadableStoredRecord(r), c.loadable) << int{c.flags96} << " " << c.count;
    }
}

TEST(FieldRecord, EmptyAddressIsAllZeroControllerBytes) {
    tagFIELDREC r{};
    // The protocol code starts at byte 22 of the address part, just behind the bytes that decide
    // emptiness. A code alone leaves the address empty, whereas a single bit in byte 21, the last
    // one before it, does not.
    r.address.record.protocolCode = 0x1000;
    EXPECT_TRUE(model::IsPlcAddressEmpty(r));
    r.address.bytes[21] = 1;
    EXPECT_FALSE(model::IsPlcAddressEmpty(r));
}

TEST_F(Fields, ControllerTextPrefixesFollowTheProtocolCode) {
    // The high bits pick the prefix and the low ones don't matter here. 0x8000 together with
    // 0x2000 gives another text than 0x8000 with neither direction bit. 0x1000 and 0x2000 alone
    // name a direction, and 0x1000 is silent while no second protocol is on. A code without high
    // bits gives no text even then.
    const struct {
        WORD protocol;
        bool secondProtocol;
        const char* text;
    } cases[] = {
        {0x8005, false, "(dORO)"},   {0x4003, false, "(iM)"},       {0xA000, false, "(FORTH)"},
        {0x1001, false, ""},         {0x1001, true, "(Primary)"},   {0x2001, true, "(Secondary)"},
        {0x0001, true, ""},
    };
    for (const auto& c : cases) {
        host.secondProtocol = c.secondProtocol;
        uPLCADR part{};
        part.record.protocolCode = c.protocol;
        // The node format passed in shows up in none of the expected texts: the node key is 0 and
        // the host has no network nodes.
        EXPECT_EQ(CPlcAddress(&part).GetControllerText("\r\n Node# : %d "), c.text) << std::hex << c.protocol;
    }
}

TEST_F(Fields, AddressTextIsTheTagWhileTagsAreInUse) {
    uPLCADR part{};
    part.common.offset = 12;
    CPlcAddress address(&part);
    EXPECT_EQ(address.GetAddressText(nullptr, 1, 0, 0), "DB12");
    host.tagsInUse = true;
    EXPECT_EQ(address.GetAddressText(nullptr, 1, 0, 0), "DB12");  // tag number 0
    part.record.tagListIndex = 2;
    // A named tag replaces the driver's address text completely; the offset 12 no longer appears.
    EXPECT_EQ(address.GetAddressText(nullptr, 1, 0, 0), "Speed");
    part.record.tagListIndex = 9;  // out of the tag list
    EXPECT_EQ(address.GetAddressText(nullptr, 1, 0, 0), "DB12");
    host.tagsInUse = false;
    // A nonzero third argument selects the driver's full text.
    EXPECT_EQ(address.GetAddressText(nullptr, 1, 1, 0), "full DB12");

    host.driverLoads = false;
    std::string text = "kept", format = "kept";
    // Failure is reported by the return value and leaves both output strings as they were, so a
    // caller must not take them for a fresh result. GetAddressText has no such signal and returns
    // an empty string instead.
    EXPECT_FALSE(address.FormatWithDriver(text, format, nullptr, 1, 0, 0));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(address.GetAddressText(nullptr, 1, 0, 0), "");
}

TEST_F(Fields, AddressObjectsAttachOwnAndCopy) {
    uPLCADR part{};
    part.bytes[0] = 7;
    {
        // An address built from a pointer works on the caller's memory, while a default-built one
        // starts empty and gets storage of its own when something is assigned to it.
        CPlcAddress attached(&part);
        CPlcAddress empty;
        attached = empty;  // nothing to take
        EXPECT_EQ(part.bytes[0], 7);
        CPlcAddress owner;
        // Assigning copies the bytes into owned storage, so the two objects don't share a part
        // afterwards, although the source was merely attached to one.
        owner = attached;
        ASSERT_TRUE(owner.IsOwned());
        EXPECT_NE(owner.GetPart(), &part);
        EXPECT_EQ(owner.GetPart()->bytes[0], 7);
        uPLCADR other{};
        other.bytes[0] = 9;
        owner.Attach(&other);  // copies, the pointer is not kept
        EXPECT_NE(owner.GetPart(), &other);
        EXPECT_EQ(owner.GetPart()->bytes[0], 9);
    }
    EXPECT_EQ(part.bytes[0], 7);  // destroying an attached address leaves it
}

TEST_F(Fields, DriverFlagsComeFromTheController) {
    uPLCADR part{};
    part.record.protocolCode = 0x1000;
    // The update asks the freshly loaded driver and adds a flag to the code: an internal driver
    // gives 0x1000 + 0x8000 = 0x9000.
    host.internalProtocols = true;
    UpdateAddressDriverFlags(part);
    // The unary plus makes a plain value of the member. The EXPECT macros take their arguments by
    // reference, and a member of a packed record can't be bound that way.
    EXPECT_EQ(+(part.record.protocolCode), 0x9000);
    // Internal is switched off first so that the controller type alone decides; 0x1000 + 0x4000
    // then gives 0x5000.
    host.internalProtocols = false;
    host.plcType = kMemoryBufferPlcType;
    part.record.protocolCode = 0x1000;
    UpdateAddressDriverFlags(part);
    EXPECT_EQ(+(part.record.protocolCode), 0x5000);
    host.plcType = 1;
    host.secondProtocol = true;
    // A code with no direction bit becomes 0x1000, the primary one, once a second protocol is on,
    // so that the address names one of the two.
    part.record.protocolCode = 0;
    UpdateAddressDriverFlags(part);
    EXPECT_EQ(+(part.record.protocolCode), 0x1000);
}

TEST_F(Fields, FactoryPicksTheKindOfTypeAndDisplay) {
    // The display matters only for type 2: date fields of type 0 give kind 23 for display 0 and 9
    // alike. Within type 2, displays 0 and 2 share kind 29 and displays 3 and 4 share kind 27.
    // Unsupported pairs give a null pointer, so callers must check before using the result.
    const struct {
        WORD type;
        BYTE display;
        BYTE kind;  // 0: no field
    } cases[] = {
        {0, 0, 23}, {0, 9, 23}, {1, 0, 24}, {2, 0, 29}, {2, 2, 29}, {2, 1, 30}, {2, 3, 27}, {2, 4, 27},
        {2, 5, 25}, {3, 0, 26}, {6, 0, 31}, {2, 6, 0},  {2, 9, 0},  {4, 0, 0},  {7, 0, 0},  {5, 0, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CFieldRec> field(CreateFieldForRecord(c.type, c.display));
        SCOPED_TRACE(testing::Message() << c.type << "/" << int{c.display});
        if (!c.kind) {
            EXPECT_EQ(field, nullptr);
            continue;
        }
        ASSERT_NE(field, nullptr);
        field->Init();
        EXPECT_EQ(field->GetKindCode(), c.kind);
    }
    std::unique_ptr<CFieldRec> date(CreateFieldForRecord(0, 0));
    // The class is checked besides the kind code, because code elsewhere may cast a field to its
    // class by relying on the kind.
    EXPECT_TRUE(date->IsKindOf(RUNTIME_CLASS(CDateField)));
    std::unique_ptr<CFieldRec> numeric(CreateFieldForRecord(2, 2));
    EXPECT_TRUE(numeric->IsKindOf(RUNTIME_CLASS(CNumericField)));
}

TEST_F(Fields, NewFieldsStartFromTheDriverDefaults) {
    TestImage image(env.document, 1);
    CNumericField field;
    field.Init();
    const tagFIELDREC& record = *field.GetFieldRecord();
    EXPECT_EQ(record.width, 5);
    EXPECT_EQ(static_cast<LONG>(record.display.minimum), -100);
    EXPECT_EQ(+(record.display.maximum), 100u);
    EXPECT_EQ(field.GetKindCode(), 29);
    // The address object is attached to the field's own record. Writing through either is seen by
    // the other, and anything that moves or replaces the record has to attach the address again.
    EXPECT_EQ(field.GetAddress().GetPart(), &field.GetFieldRecord()->address);
}

TEST_F(Fields, DefaultFromAnAsciiFieldIsNumericWithThePreferredFormat) {
    TestImage image(env.document, 1);
    tagFIELDREC ascii = ValueField(1, 1, model::kDisplayAscii);
    // The tag and the recipe mark belong to one particular field. They are set here to show that
    // they don't pass into new fields, which would otherwise refer to the same tag or recipe.
    ascii.address.record.tagListIndex = 4;
    ascii.recipeMark = 1;
    model::SetDefaultFieldRecord(ascii);
    tagFIELDREC out{};
    model::GetDefaultFieldRecord(out);
    EXPECT_EQ(+(out.display.displayType), model::kDisplayNumeric);
    // 7 comes from GetPreferredDataFormat: turning the display from ASCII to numeric also replaces
    // the data format.
    EXPECT_EQ(+(out.address.common.format), 7);
    EXPECT_EQ(+(out.address.record.tagListIndex), 0);
    EXPECT_EQ(out.recipeMark, 0);

    host.addressesValid = false;
    model::SetDefaultFieldRecord(ascii);
    // When the driver refuses the address with the new format, the record isn't kept; its row is
    // set to a marker value instead. Peek shows that marker as it is, whereas Get builds the
    // default anew.
    EXPECT_EQ(model::PeekDefaultFieldRecord().row, model::kDefaultNotBuilt);
    model::GetDefaultFieldRecord(out);  // rebuilt from the driver
    // 5 is the driver's width. The refused record was 4 wide, so nothing of it survived.
    EXPECT_EQ(out.width, 5);

    host.secondProtocol = true;
    model::SetDefaultFieldRecord(ValueField(0, 0));
    // The record passed in has protocol code 0 and is given the primary direction, just as
    // UpdateAddressDriverFlags does while a second protocol is on.
    EXPECT_EQ(+(model::PeekDefaultFieldRecord().address.record.protocolCode), 0x1000);
}

TEST_F(Fields, StoringARecordMendsWhatThePanelCannotShow) {
    struct Case {
        const char* name;
        tagFIELDREC record;
        LONG maximum;
        bool scaling;
    };
    tagFIELDREC message = ValueField(0, 0, model::kDisplayMessage);
    // A message is chosen by value and 1024 of them are allowed, 0 to 1023, so a maximum of 5000
    // is cut to 1023 when stored.
    message.display.maximum = 5000;
    tagFIELDREC sameScale = ValueField(0, 0);
    // 7/7 multiplies by one, so the scaling flag has no effect and is dropped. The copy below with
    // 7/1 really changes values and keeps it.
    sameScale.display.numerator = sameScale.display.denominator = 7;
    sameScale.display.flags = kDispScaling;
    tagFIELDREC realScale = sameScale;
    realScale.display.denominator = 1;
    tagFIELDREC scaleReference = sameScale;
    scaleReference.hostByte = 0x01;  // A2 from a reference, without records
    const Case cases[] = {
        {"message range cut to 1024 values", message, 1023, false},
        {"equal factors drop scaling", sameScale, 0, false},
        {"real factor keeps scaling", realScale, 0, true},
    };
    for (const Case& c : cases) {
        // The object is a CNumericField for all cases, including the message one, so the mending
        // goes by the display type in the record and not by the class of the field.
        CNumericField field;
        field.Init();
        field.LoadFromPageRecord(&c.record, nullptr, nullptr);
        tagFIELDREC target{};
        field.StoreToPageRecord(&target, nullptr);
        EXPECT_EQ(static_cast<LONG>(target.display.maximum), c.maximum) << c.name;
        EXPECT_EQ(+((target.display.flags & kDispScaling) != 0), c.scaling) << c.name;
    }
}

TEST_F(Fields, AReferenceWithoutRecordsIsStoredInAFormThatLoadsAgain) {
    tagFIELDREC record = ValueField(2, 3);
    // The role is switched on while the record has no extra block. That combination is refused by
    // IsLoadableStoredRecord, so storing it unchanged would lose the field at the next load.
    model::SetRoleInUse(record, RefRole::Minimum, true);
    CNumericField field;
    field.Init();
    field.LoadFromPageRecord(&record, nullptr, nullptr);
    tagFIELDREC target{};
    // Storing works on the copy in target: there the announcement of extra records is taken back,
    // while the field keeps the role and can still be given its records later.
    field.StoreToPageRecord(&target, nullptr);
    EXPECT_EQ(+(target.extraRecords), 0u);
    EXPECT_EQ(target.indexFlags & model::kExtraBlock, 0);
    EXPECT_TRUE(model::IsLoadableStoredRecord(target));
    EXPECT_TRUE(model::IsRoleInUse(*field.GetFieldRecord(), RefRole::Minimum));  // its own record is untouched
}

TEST_F(Fields, ReferenceRecordsTakeTheFieldsScalingAndTheFormatRange) {
    TestImage image(env.document, 1);
    tagFIELDREC record = ValueField(0, 0);
    record.display.flags = kDispScaling | kDispSigned;
    record.display.numerator = 3;
    record.display.denominator = 2;
    record.display.offset = 5;
    // Of the five reference records, index 1 belongs to Maximum and index 3 to A2; index 0 belongs
    // to Minimum, which stays off.
    model::SetRoleInUse(record, RefRole::Maximum, true);
    model::SetRoleInUse(record, RefRole::A2, true);
    // Flag, count and block go together. With one of them missing the record would either be
    // refused or its extra records not be found.
    record.indexFlags |= model::kExtraBlock;
    record.extraCount = model::kReferenceRecords;
    record.extraRecords = ExtraBlock(model::kReferenceRecords);
    CNumericField field;
    field.Init();
    field.LoadFromPageRecord(&record, nullptr, nullptr);
    // The field has made its own copy of the block on loading, so the test's block can go before
    // the field is used again.
    win32::heapFree(record.extraRecords);

    tagFIELDREC target{};
    field.StoreToPageRecord(&target, nullptr);
    // The stored record gets a third block, apart from the field's. Sharing one would have both
    // sides free it.
    ASSERT_NE(+(target.extraRecords), +(field.GetFieldRecord()->extraRecords));
    const auto extras = model::ExtraRecords(target);
    ASSERT_EQ(extras.size(), 5u);
    EXPECT_EQ(+(extras[0].display.numerator), 0u);  // minimum role off: ignored
    // The reference for the maximum is shown like the field's value and takes its 3/2 scaling, its
    // offset 5 and its sign.
    EXPECT_EQ(+(extras[1].display.numerator), 3u);
    EXPECT_EQ(+(extras[1].display.offset), 5u);
    EXPECT_TRUE(extras[1].display.flags & kDispSigned);
    // A2 doesn't take the field's scaling. It gets a factor of 1, no scaling flag and the driver's
    // full range of -100 to 100, so the record for it reads the raw value.
    EXPECT_EQ(+(extras[3].display.numerator), 1u);
    EXPECT_EQ(static_cast<LONG>(extras[3].display.minimum), -100);
    EXPECT_EQ(+(extras[3].display.maximum), 100u);
    EXPECT_FALSE(extras[3].display.flags & kDispScaling);
    // The target is a plain record that frees nothing by itself, so the parts that storing gave it
    // are released by hand.
    model::FreeOwnedParts(target, nullptr);
}

TEST_F(Fields, IndexEntriesTakeTheFieldsNumberForm) {
    tagFIELDREC record = ValueField(0, 0);
    record.display.decimals = 2;
    record.display.flags = kDispFixedPoint | (3 << kDispBaseShift);
    record.hostByte = model::kLeadingZeros;
    // The extra block is announced without a role, so its records are index entries. These take
    // over how numbers are written (decimals, fixed point, base and leading zeros), where
    // reference records take scaling and range.
    record.indexFlags = model::kExtraBlock;
    record.extraCount = 2;
    record.extraRecords = ExtraBlock(2);
    CNumericField field;
    field.Init();
    field.LoadFromPageRecord(&record, nullptr, nullptr);
    win32::heapFree(record.extraRecords);
    tagFIELDREC target{};
    field.StoreToPageRecord(&target, nullptr);
    for (const tagFIELDREC& entry : model::ExtraRecords(target)) {
        EXPECT_EQ(+(entry.display.decimals), 2);
        // The mask leaves out the other display flags, which this test makes no statement about.
        EXPECT_EQ(+(entry.display.flags & (kDispFixedPoint | kDispBaseMask)), kDispFixedPoint | (3 << kDispBaseShift));
        EXPECT_TRUE(entry.hostByte & model::kLeadingZeros);
    }
    model::FreeOwnedParts(target, nullptr);
}

TEST_F(Fields, ReferenceFieldsSwapAndDropOnTheCallersRecord) {
    // Swapping exchanges 0x1000 and 0x2000 and clears the rest of the code: 0x9001 becomes 0x2000,
    // losing both 0x8000 and the protocol number 1. A code with neither direction bit, such as
    // 0x0005, is left whole.
    const struct {
        WORD before, after;
    } swaps[] = {{0x9001, 0x2000}, {0x2003, 0x1000}, {0x0005, 0x0005}, {0x1000, 0x2000}};
    for (const auto& s : swaps) {
        tagFIELDREC record{};
        record.address.record.protocolCode = s.before;
        // The reference field is a temporary, yet the change stays, because it works directly on
        // the record passed in.
        CRefField(&record).SwapAddressDirection();
        EXPECT_EQ(+(record.address.record.protocolCode), s.after) << std::hex << s.before;
    }

    // A block is kept while exactly one of index flags 0x01 and 0x02 is set; with both or neither
    // it is dropped. Without a block, a leftover count or flag 0x04 still counts as something to
    // drop, and a record with nothing set reports that nothing was done.
    const struct {
        bool block;
        BYTE flags96;
        WORD count;
        bool dropped;
    } drops[] = {
        {true, 0x03, 5, true}, {true, 0x01, 5, false}, {true, 0x00, 5, true},  {true, 0x02, 5, false},
        {false, 0x00, 2, true}, {false, 0x04, 0, true}, {false, 0x00, 0, false},
    };
    for (const auto& d : drops) {
        tagFIELDREC record{};
        // The handle is kept separately because a drop sets the one in the record to 0. Dropping
        // only detaches the block, so without this copy the test could no longer free it.
        const VADDR block = d.block ? ExtraBlock(d.count) : 0;
        record.extraRecords = block;
        record.indexFlags = d.flags96;
        record.extraCount = d.count;
        CRefField reference(&record);
        EXPECT_EQ(reference.DropExtraRecords() != FALSE, d.dropped) << int{d.flags96} << " " << d.block;
        EXPECT_EQ(+(record.extraRecords == 0), d.dropped || !d.block);
        EXPECT_TRUE(win32::resolve(block).size() || !block);  // the block is the caller's
        win32::heapFree(block);
    }
}

TEST_F(Fields, NetworkNodeRepairMovesToTheFirstNode) {
    tagFIELDREC record{};
    record.address.record.protocolCode = 0x1000;
    record.address.record.nodeKey = 9;
    CRefField(&record).FixNetworkNode();  // no nodes: unchanged
    EXPECT_EQ(+(record.address.record.nodeKey), 9);
    // Nodes are matched as pairs of protocol code and key. Key 9 exists, but under 0x1001, so
    // 0x1000 with key 9 matches nothing and is moved to key 3.
    host.nodes = {{0x1000, 3}, {0x1001, 9}};
    CRefField(&record).FixNetworkNode();
    EXPECT_EQ(+(record.address.record.protocolCode), 0x1000);
    EXPECT_EQ(+(record.address.record.nodeKey), 3);
    // This pair is in the list, so the repair must leave its protocol code alone instead of moving
    // it to the first node.
    record.address.record.protocolCode = 0x1001;
    record.address.record.nodeKey = 9;
    CRefField(&record).FixNetworkNode();
    EXPECT_EQ(+(record.address.record.protocolCode), 0x1001);
}

TEST_F(Fields, ListStoresFieldsSortedWithTheirLinkWords) {
    TestImage image(env.document, 1);
    sPAGEREC& page = *model::GetPageRecord(image.Project(), 1);
    CFieldRecVector list;
    // Given out of order on purpose. Sorting goes by y first and then by x, so the two fields in
    // row 5 end up with x = 2 before x = 10.
    const std::pair<BYTE, BYTE> positions[] = {{10, 5}, {2, 5}, {0, 1}};  // (x, y)
    for (auto [x, y] : positions) {
        auto* field = new CNumericField;
        field->Init();
        field->GetFieldRecord()->column = x;
        field->GetFieldRecord()->row = y;
        // The list holds plain pointers to fields made with new, and DeleteAll releases them.
        list.push_back(field);
    }
    ASSERT_TRUE(list.StoreToPageRecord(page, nullptr, &image.Project()));
    ASSERT_EQ(+(page.fieldCount), 3);
    const CProjectData data(&image.Project());
    const std::pair<BYTE, BYTE> expected[] = {{0, 1}, {2, 5}, {10, 5}};
    for (int i = 0; i < 3; ++i) {
        // Storing also reorders the list itself and writes the position into the link word. List
        // index, link word and index in the page's block agree afterwards, and lookups in both
        // directions rely on that.
        EXPECT_EQ(+(list[i]->GetRecord()->link), static_cast<DWORD>(i));
        const tagFIELDREC* stored = data.GetObjectRecord(1, i);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->column, expected[i].first);
        EXPECT_EQ(stored->row, expected[i].second);
        EXPECT_EQ(data.FindObjectIndex(1, stored), i);
    }
    list.DeleteAll();
    // Storing an empty list must clear the count and the handle together; a leftover of either
    // would make the page claim fields it no longer has.
    ASSERT_TRUE(list.StoreToPageRecord(page, nullptr, &image.Project()));
    EXPECT_EQ(+(page.fieldCount), 0);
    EXPECT_EQ(+(page.fields), 0u);
}

TEST_F(Fields, ListSkipsRecordsWithoutBlockOrKind) {
    TestImage image(env.document, 1);
    sPAGEREC& page = *model::GetPageRecord(image.Project(), 1);
    tagFIELDREC records[5] = {ValueField(0, 0), ValueField(1, 0), ValueField(2, 0), ValueField(3, 0), ValueField(4, 0)};
    records[0].indexFlags = model::kExtraBlock;  // claims 3 extra records without a block
    records[0].extraCount = 3;
    // The factory has no kind for type 4, so the record can't become a field.
    records[2].fieldClass = 4;
    records[3].fieldClass = model::kFieldTypeImageValue;
    records[3].indexFlags = model::kExtraImageValue;
    records[4].display.displayType = model::kDisplayTouchGraphics;
    // The page needs a heap block of its own here, as storing the list later replaces it; the
    // array on the stack couldn't serve for that.
    page.fields = model::DupBuffer(records, sizeof records);
    page.fieldCount = 5;
    CFieldRecVector list;
    list.LoadFromPageRecord(page, nullptr, nullptr);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetFieldRecord()->row, 1);
    // Skipped records aren't carried along: storing the list back shrinks the page from five
    // records to the one that was loaded.
    ASSERT_TRUE(list.StoreToPageRecord(page, nullptr, &image.Project()));
    EXPECT_EQ(+(page.fieldCount), 1);
    list.DeleteAll();

    // The count is not believed beyond the size of the block. 400 records would need 44,400 bytes,
    // while the block just stored holds one record of 111, so one field is loaded.
    page.fieldCount = 400;  // more records than the block holds
    CFieldRecVector again;
    again.LoadFromPageRecord(page, nullptr, nullptr);
    EXPECT_EQ(again.size(), 1u);
    again.DeleteAll();
}

TEST_F(Fields, ProjectDataFindsRecordsInsideTheirBlocks) {
    TestImage image(env.document, 2);
    const CProjectData data(&image.Project());
    EXPECT_EQ(data.GetPageRecord(1), model::GetPageRecord(image.Project(), 1));
    EXPECT_EQ(data.GetPageRecord(2), model::GetPageRecord(image.Project(), 2));
    // Pages are numbered from 1. Numbers outside the project's two pages give a null pointer,
    // large ones included, so they can be passed in without a range check.
    for (int page : {0, 3, 32812, 32820, 40000}) EXPECT_EQ(data.GetPageRecord(page), nullptr) << page;
    sPAGEREC& page = *data.GetPageRecord(1);
    page.fields = win32::heapCalloc(2 * sizeof(tagFIELDREC));
    page.fieldCount = 2;
    const auto* first = data.GetObjectRecord(1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(data.GetObjectRecord(1, 2), nullptr);  // past the block
    // The address lies inside the block but 5 bytes into the first record. An index exists only
    // where the distance from the start is a multiple of 111, so the search answers -1 and doesn't
    // round down to 0.
    const auto* skewed = reinterpret_cast<const tagFIELDREC*>(reinterpret_cast<const BYTE*>(first) + 5);
    EXPECT_EQ(data.FindObjectIndex(1, skewed), -1);
    EXPECT_EQ(data.FindOverlayRecord(1), 0u);  // no overlay flags
    EXPECT_EQ(data.FindOverlayRecord(32812), 0u);
}

TEST_F(Fields, APageWithFieldsOfEveryKindIsCommittedAndRebuiltEqual) {
    TestImage image(env.document, 2);
    model::ProjectChunks first;
    first.Build(image.Project());
    CPageData& page = *first.pages[0];

    struct Spec {
        WORD type;
        BYTE display;
        BYTE row, column;
    };
    const Spec specs[] = {{0, 0, 0, 0}, {1, 0, 0, 20}, {2, 0, 1, 0}, {2, 2, 1, 20}, {2, 1, 2, 0},
                          {2, 3, 3, 0}, {2, 4, 3, 20}, {2, 5, 4, 0}, {3, 0, 5, 0}, {6, 0, 6, 0}};
    int n = 0;
    for (const Spec& s : specs) {
        CFieldRec* field = CreateFieldForRecord(s.type, s.display);
        ASSERT_NE(field, nullptr);
        // Init fills the record from the shared default, so it has to come before the test's
        // values, which it would otherwise overwrite.
        field->Init();
        tagFIELDREC& r = *field->GetFieldRecord();
        r.fieldClass = s.type;
        r.display.displayType = s.display;
        // Message and graphics fields show values unscaled: they drop a scaling.
        const bool scales = s.type != 2 || (s.display != 1 && s.display != 5);
        r.display.numerator = scales ? 2 : 1;
        r.display.denominator = 1;
        r.display.flags = scales ? kDispScaling : 0;
        // Offset and node key differ from field to field, so records that swapped places or were
        // mixed up would show in the comparison.
        r.address.common.offset = static_cast<WORD>(10 + n);
        r.address.record.protocolCode = 0x1000;
        r.address.record.nodeKey = static_cast<WORD>(n);
        r.hostByte = model::kLeadingZeros;
        field->SetPositionInCells({s.column, s.row});
        field->SetSizeInCells({4, 1});
        field->UpdateRecord();
        ++n;
        ASSERT_TRUE(page.AddObject(nullptr, field, false, false));
    }
    // A panel-variable field with its name, and a field with references.
    auto* named = static_cast<CFieldRec*>(CreateFieldForRecord(2, 0));
    named->Init();
    named->GetFieldRecord()->usage = model::kSourcePanelVariable;
    // Form 12 in this byte, together with the panel variable source, is the one under which a
    // field counts as a user of its named variable.
    named->GetFieldRecord()->address.bytes[3] = 12;
    named->GetFieldRecord()->variableName = model::DupSizedString("Counter", model::kWholeText);
    named->SetPositionInCells({0, 7});
    page.AddObject(nullptr, named, false, false);
    auto* referenced = static_cast<CFieldRec*>(CreateFieldForRecord(2, 0));
    referenced->Init();
    tagFIELDREC& refRecord = *referenced->GetFieldRecord();
    model::SetRoleInUse(refRecord, RefRole::Minimum, true);
    refRecord.indexFlags |= model::kExtraBlock;
    refRecord.extraCount = model::kReferenceRecords;
    // One role is in use, but the block has all five reference records, since each role has a
    // fixed place in it.
    refRecord.extraRecords = ExtraBlock(model::kReferenceRecords);
    referenced->SetPositionInCells({20, 7});
    page.AddObject(nullptr, referenced, false, false);

    ASSERT_TRUE(first.Commit(image.Project(), model::kCommitPerKind));

    // Turns a page into plain bytes that can be compared between builds. Heap handles differ from
    // one build to the next even for equal contents, so they are zeroed and the contents behind
    // them, extra records and name, are appended instead.
    auto recordsOf = [](const CPageData& p) {
        std::vector<std::pair<BYTE, std::vector<BYTE>>> out;
        for (const CObDataChunk* object : p.GetList(model::PageList::Fields)) {
            const auto* field = static_cast<const CFieldRec*>(object);
            // This copy is shallow and shares its blocks with the field, so it must not be freed.
            // Its handles stay intact, as zeroing happens in the byte vector, and ExtraRecords can
            // still follow them.
            tagFIELDREC copy = *field->GetFieldRecord();
            std::vector<BYTE> bytes(reinterpret_cast<BYTE*>(&copy), reinterpret_cast<BYTE*>(&copy) + sizeof copy);
            std::memset(bytes.data() + offsetof(tagFIELDREC, extraRecords), 0, sizeof(VADDR));
            std::memset(bytes.data() + offsetof(tagFIELDREC, variableName), 0, sizeof(VADDR));
            for (const tagFIELDREC& extra : model::ExtraRecords(copy))
                bytes.insert(bytes.end(), reinterpret_cast<const BYTE*>(&extra), reinterpret_cast<const BYTE*>(&extra + 1));
            const std::string name = field->GetVariableName();
            bytes.insert(bytes.end(), name.begin(), name.end());
            out.emplace_back(object->GetKindCode(), std::move(bytes));
        }
        return out;
    };
    // Taken after the commit, so that it holds what storing changed, such as link words and mended
    // values. Twelve are the ten from the table plus the named and the referenced field.
    const auto committed = recordsOf(page);
    ASSERT_EQ(committed.size(), 12u);

    model::ProjectChunks second;
    second.Build(image.Project());
    // The second set is built from the project alone, so equal bytes show that nothing was left
    // behind in the first set's objects.
    const auto rebuilt = recordsOf(*second.pages[0]);
    EXPECT_EQ(rebuilt, committed);
    EXPECT_TRUE(second.pages[1]->GetList(model::PageList::Fields).empty());

    // Committing the rebuilt project again writes the same records.
    ASSERT_TRUE(second.Commit(image.Project(), model::kCommitPerKind));
    model::ProjectChunks third;
    third.Build(image.Project());
    EXPECT_EQ(recordsOf(*third.pages[0]), committed);
}

TEST_F(Fields, ClipboardFormCarriesTheRecordWithItsHeapParts) {
    TestImage image(env.document, 1);
    CNumericField field;
    field.Init();
    tagFIELDREC& record = *field.GetFieldRecord();
    record.row = 3;
    record.usage = model::kSourceRecipe;
    record.recipeMark = 1;
    record.fieldClass = model::kFieldTypeValue;
    record.variableName = model::DupSizedString("Pressure", model::kWholeText);
    // The source is set to recipe before the folder is asked for. The pointer leads into the
    // record, so what is written through it is serialized with the field.
    sFOLDER* recipe = model::RecipeFolder(record);
    recipe->kind = FOLDER_KIND_TEXT;
    recipe->count = 2;
    // GHND gives zeroed memory. The size has to match the count set above, as both are used to
    // find the entries.
    recipe->block = GlobalAlloc(GHND, 2 * sizeof(sFOLDERREC));
    auto* entries = reinterpret_cast<sFOLDERREC*>(win32::resolve(recipe->block).data());
    // An entry holds a range of values and a handle to its text, which CheckStringIn puts into the
    // project; the second one covers 2 to 4.
    entries[0] = {0, 1, CheckStringIn("low", &image.Project()), 0, {}};
    entries[1] = {2, 4, CheckStringIn("high", &image.Project()), 0, {}};
    record.indexFlags = model::kExtraBlock;
    record.extraCount = 2;
    record.extraRecords = ExtraBlock(2);

    const std::vector<BYTE> bytes = SerializeToBytes(field);
    CNumericField copy;
    copy.Init();
    SerializeFromBytes(copy, bytes);
    const tagFIELDREC& loaded = *copy.GetFieldRecord();
    EXPECT_EQ(loaded.row, 3);
    // The mark isn't carried over: it was 1 in the source.
    EXPECT_EQ(loaded.recipeMark, 0);
    EXPECT_EQ(copy.GetVariableName(), "Pressure");
    // Name, recipe and extra records get new heap blocks in the copy. Equal handles would mean
    // that two fields own the same memory.
    EXPECT_NE(+loaded.variableName, +record.variableName);
    ASSERT_EQ(model::ExtraRecords(loaded).size(), 2u);
    EXPECT_EQ(model::ExtraRecords(loaded)[1].row, 101);
    const sFOLDER* loadedRecipe = model::RecipeFolder(const_cast<tagFIELDREC&>(loaded));
    ASSERT_EQ(+loadedRecipe->count, 2);
    ASSERT_NE(+loadedRecipe->block, +recipe->block);
    const auto* loadedEntries = reinterpret_cast<const sFOLDERREC*>(win32::resolve(loadedRecipe->block).data());
    char text[16] = {};
    // The entry holds a handle and not characters, so the text has to be fetched from the project
    // before it can be compared.
    RemoveString(loadedEntries[1].text, &image.Project(), text, sizeof text, FALSE);
    EXPECT_STREQ(text, "high");
    EXPECT_EQ(+loadedEntries[1].last, 4);
    // Loading fills the record of the copy, and its address object must still be attached there
    // and not to the record of the source.
    EXPECT_EQ(copy.GetAddress().GetPart(), &copy.GetFieldRecord()->address);

    // A cut archive is an error, never a read past its end.
    CNumericField damaged;
    damaged.Init();
    bool refused = false;
    try {
        SerializeFromBytes(damaged, std::vector<BYTE>(bytes.begin(), bytes.end() - 20));
    } catch (CArchiveException* e) {
        // The archive exception is thrown as a pointer, so whoever catches it has to delete it.
        e->Delete();
        refused = true;
    }
    EXPECT_TRUE(refused);
}

TEST_F(Fields, NamedVariableFieldsCountAsUsersOfTheirVariable) {
    // Records the calls in order as one string, so a missing, doubled or misplaced call changes
    // the text compared at the end.
    struct UseLog : FakeFieldHost {
        void AddVariableUse(const std::string& name) override { log += "+" + name; }
        void ReleaseVariableUse(const std::string& name) override { log += "-" + name; }
        void ReplaceVariableUse(const std::string& a, const std::string& b) override { log += a + ">" + b; }
        std::string log;
    } uses;
    model::SetCurrentFieldHost(&uses);
    auto named = [](const char* name, BYTE form) {
        auto field = std::make_unique<CNumericField>();
        field->Init();
        tagFIELDREC& r = *field->GetFieldRecord();
        r.fieldClass = model::kFieldTypeValue;
        r.usage = model::kSourcePanelVariable;
        r.address.bytes[3] = form;
        r.variableName = model::DupSizedString(name, model::kWholeText);
        return field;
    };
    auto a = named("A", 12), b = named("B", 12), eight = named("C", 8);
    CNumericField plain;
    plain.Init();
    a->AddToDocument(&env.document);
    eight->AddToDocument(&env.document);  // the second form names no user
    // CanReplace is more than a question: it moves the use from the variable of the field passed
    // in to that of the field it is called on. With a name on one side only, it becomes a plain
    // release or a plain add.
    b->CanReplace(&env.document, a.get());
    b->CanReplace(&env.document, b.get());  // same name: no change
    plain.CanReplace(&env.document, b.get());
    a->CanReplace(&env.document, &plain);
    a->RemoveFromDocument(&env.document);
    // Traced: adding a logs +A and adding eight logs nothing; b over a logs A>B and b over itself
    // nothing; plain over b logs -B, a over plain +A, and removing a logs -A.
    EXPECT_EQ(uses.log, "+AA>B-B+A-A");
    // The log is a local that is gone before the fixture ends, so the shared pointer goes back to
    // the fixture's host first.
    model::SetCurrentFieldHost(&host);
}
