// Tag bindings of controller addresses: the check against the tag database
// that feeds the tag validation report, re-binding to a new tag list and
// binding an address to the database tag with its address.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ModelTestSupport.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/NumericFields.h"
#include "model/fields/RefField.h"
#include "modelservices/FieldHost.h"
#include "modelservices/TagServices.h"
#include "win32/memory.h"
#include "model/alarms/AlarmBlock.h"

namespace {

// Addresses read "DB<offset>"; format 2 is ASCII; "ascii" and "INT" are the
// format names.
class TagDriver : public model::FieldDriver {
public:
    void SetPlcSetup(const uPLCSETUP&) override {}
    // The text depends on the offset alone, so offset 7 reads "DB7" in any format.
    std::string GetLogicalAddress(uPLCADR& a) override { return "DB" + std::to_string(a.common.offset); }
    std::string GetLogicalAddressFull(uPLCADR& a, BYTE, int, int) override { return GetLogicalAddress(a); }
    WORD GetDataFormat(uPLCADR& a) override { return a.common.format; }
    std::string GetDataFormatName(WORD f) override { return f == 2 ? "ascii" : "INT"; }
    bool IsInternalDriver() override { return false; }
    BYTE GetPlcType() override { return 1; }
    void InitPlcDefaults(sTARGSETUP&, tagFIELDREC&) override {}
    void SetFullRange(sDISPFORMAT&, uPLCADR&) override {}
    void FixNumericBase(tagFIELDREC&) override {}
    WORD GetPreferredDataFormat(uPLCADR&) override { return 1; }
    void SetDataFormat(uPLCADR&, WORD) override {}
    bool IsValidAddressAndDataFormat(tagFIELDREC&, WORD) override { return true; }
    WORD GetDataFormatIdFromString(const std::string& name) override {
        // Both spellings of ASCII give 2, the number IsASCIIDataFormat accepts; an unknown name
        // gives 9, which matches neither known format.
        return name == "ascii" || name == "ASCII" ? 2 : name == "INT" ? 1 : 9;
    }
    bool UseTagforAllFormats() override { return allFormats; }
    bool UseCustomTagValidation() override { return custom; }
    bool IsCompatibleTag(const std::string& address, WORD, uPLCADR&) override {
        // Keeps the address text handed in, so a test can see which of the two addresses, the
        // field's or the tag's, was asked about.
        askedAddress = address;
        return compatible;
    }
    bool IsASCIIDataFormat(WORD format) override { return format == 2; }

    bool allFormats = false, custom = false, compatible = true;
    // Static because drivers are created and handed away by TagFieldHost; the value outlives the
    // driver and can be read without an instance.
    static inline std::string askedAddress;
};

// The answers live in the host and are copied into each driver as it is created, so a test has to
// set them before the code under test loads a driver.
struct DriverAnswers {
    bool allFormats = false, custom = false, compatible = true;
};

class TagFieldHost : public model::FieldHost {
public:
    std::unique_ptr<model::FieldDriver> LoadDriverForProtocol(WORD) override {
        auto driver = std::make_unique<TagDriver>();
        driver->allFormats = answers.allFormats;
        driver->custom = answers.custom;
        driver->compatible = answers.compatible;
        return driver;
    }
    std::string TagName(int number) const override {
        // Tag numbers start at 1, so number 1 is names[0]. Number 0 and numbers past the end give
        // an empty name, meaning no tag.
        return number >= 1 && number <= static_cast<int>(names.size()) ? names[number - 1] : std::string();
    }
    std::vector<std::string> names;
    DriverAnswers answers;
};

// Lookup takes two steps: the group name gives an id, then the id and the tag name together give
// the item. "Motors.Speed" is found as group "Motors", id 4, then key {4, "Speed"}.
class FakeTagManager : public model::TagManager {
public:
    std::string GetDictionary() const override { return dictionary; }
    bool GetGroupId(const std::string& group, long& id) const override {
        const auto it = groups.find(group);
        // On failure id is left as it was, so callers must look at the result first.
        if (it == groups.end()) return false;
        id = it->second;
        return true;
    }
    std::optional<model::TagItem> GetTagItem(long id, const std::string& tag) const override {
        const auto it = tags.find({id, tag});
        if (it == tags.end()) return std::nullopt;
        return it->second;
    }
    std::string dictionary = "Line1";
    std::map<std::string, long> groups;
    std::map<std::pair<long, std::string>, model::TagItem> tags;
};

class FakeTagDatabase : public model::TagDatabase {
public:
    bool IsValidDatabase() const override { return valid; }
    // Stores the outcome as well as returning it, so IsValidDatabase reports the last Init.
    bool Init(const std::string& path) override { return valid = path.ends_with(".mdb"); }
    void RefreshDatabase() override { ++refreshes; }
    bool IsDictionaryExists(const std::string& name) const override { return dictionaries.count(name) != 0; }
    std::optional<model::TagDictionaryItem> GetDicItem(const std::string& name) const override {
        const auto it = dictionaries.find(name);
        if (it == dictionaries.end()) return std::nullopt;
        return it->second;
    }
    bool valid = true;
    int refreshes = 0;
    std::map<std::string, model::TagDictionaryItem> dictionaries;
};

// A tag list in memory whose indexes start at 1; 0 stands for no tag. Entries are appended and
// never reordered, so an index stays valid until DeleteAll.
class FakeTagVector : public CTagVector {
public:
    int FindOrAddTag(const std::string& name, WORD protocol, WORD node, const uPLCADR& address, BYTE flag) override {
        // An empty name adds nothing and returns 0, which keeps an address without a tag unbound.
        if (name.empty()) return 0;
        // The same name matches only with the same protocol and node, and these are compared with
        // the address stored in the entry. The same name on another node therefore becomes a
        // second entry.
        for (std::size_t i = 0; i < tags.size(); ++i)
            if (tags[i].name == name && tags[i].address.record.protocolCode == protocol &&
                tags[i].address.record.nodeKey == node)
                return static_cast<int>(i + 1);
        tags.push_back({name, address, 0, flag});
        return static_cast<int>(tags.size());
    }
    std::string GetItemName(int index) const override {
        return index >= 1 && index <= GetCount() ? tags[index - 1].name : std::string();
    }
    void DeleteAll() override { tags.clear(); }
    int AddTag(const std::string& name, const uPLCADR& address, WORD kind, BYTE flag) override {
        // Here the name alone decides. An existing entry keeps its old address and kind, and its
        // index is returned.
        for (std::size_t i = 0; i < tags.size(); ++i)
            if (tags[i].name == name) return static_cast<int>(i + 1);
        tags.push_back({name, address, kind, flag});
        return GetCount();
    }
    int GetCount() const override { return static_cast<int>(tags.size()); }
    std::optional<Tag> GetTag(int index) const override {
        if (index < 1 || index > GetCount()) return std::nullopt;
        return tags[index - 1];
    }
    std::vector<Tag> tags;
};

class FakeTagHost : public model::TagHost {
public:
    model::TagDatabase* GetTagDatabase() override { return &database; }
    // A null manager stands for a node without a tag dictionary.
    model::TagManager* GetNodeTagMgr(WORD, WORD) override { return hasDictionary ? &manager : nullptr; }
    std::string FindTagNameForAddress(const uPLCADR& address) override {
        // Only offset 7 has a tag in the database, so other offsets exercise the case where no tag
        // is found.
        return address.common.offset == 7 ? "Motors.Speed" : std::string();
    }
    FakeTagDatabase database;
    FakeTagManager manager;
    bool hasDictionary = true;
};

class TagBinding : public ::testing::Test {
protected:
    TagBinding() {
        // The hosts are global pointers to members of this fixture; they are set before a test
        // runs and cleared in the destructor before those members go away.
        model::SetCurrentFieldHost(&fields);
        model::SetCurrentTagHost(&tagHost);
        model::SetCurrentRefFieldFactory(&model::FieldRefFieldFactory());
        // Code that works on the document's tag list reaches projectTags through this pointer, so
        // tests can look at the outcome there.
        env.document.tags = &projectTags;
        // Tag 1 is "Motors.Speed" and tag 2 is "Level". The second has no dot, so its group is the
        // empty name.
        fields.names = {"Motors.Speed", "Level"};
        tagHost.database.dictionaries["Line1"] = {"Driver A", "Model A"};
        tagHost.manager.groups = {{"Motors", 4}, {"", 5}};
        // This agrees with BoundRecord's defaults, DB7 and INT, so a check reports nothing until a
        // test changes one side.
        tagHost.manager.tags[{4, "Speed"}] = {"Speed", "DB7", "INT"};
    }
    ~TagBinding() override {
        model::SetCurrentTagHost(nullptr);
        model::SetCurrentFieldHost(nullptr);
    }

    // A numeric field at (row 3, column 12) on DB7, INT, bound to tag 1.
    static tagFIELDREC BoundRecord(WORD tag = 1, WORD offset = 7, BYTE format = 1) {
        // Zeroing the record leaves it without extra records or index flags; tests that need them
        // add them afterwards.
        tagFIELDREC r{};
        r.row = 3;
        r.column = 12;
        r.fieldClass = model::kFieldTypeValue;
        r.address.common.offset = offset;
        r.address.common.format = format;
        r.address.record.tagListIndex = tag;
        return r;
    }

    // Runs the full check of one field and returns plain pointers into context_. They stay valid
    // only until the next Check, which replaces the context.
    std::vector<model::TagChangeRecord*> Check(tagFIELDREC& record) {
        // The field object ends with this call, so tests compare an entry's field pointer with
        // null but do not follow it.
        CNumericField field;
        field.SetFieldRecord(&record);
        context_ = {};
        field.CheckAllTagBindings(context_, "P1");
        std::vector<model::TagChangeRecord*> entries;
        for (auto& entry : context_.entries) entries.push_back(dynamic_cast<model::TagChangeRecord*>(entry.get()));
        return entries;
    }

    ModelEnvironment env;
    TagFieldHost fields;
    FakeTagHost tagHost;
    FakeTagVector projectTags;

private:
    // A member rather than a local of Check, because it owns the entries that Check returns
    // pointers to.
    model::RefTagContext context_;
};

}  // namespace

TEST_F(TagBinding, FieldAddressAgainstTheDatabase) {
    // `entry` tells whether a report row is expected, and `withTag` whether that row carries the
    // database's tag. A row without a tag means the tag was not found.
    struct Case {
        const char* what;
        std::function<void(TagBinding&)> setUp;
        WORD tag;
        BYTE format;
        bool entry;
        bool withTag;
    };
    auto& host = tagHost;
    auto& answers = fields.answers;
    // Tag 2, "Level", resolves to the empty group with id 5, which holds no such tag, so it is
    // reported without one. Without a dictionary, or with one the database does not know, there is
    // nothing to compare against and no row appears.
    const std::vector<Case> cases = {
        {"same address and format", [](TagBinding&) {}, 1, 1, false, false},
        {"tag address changed", [&](TagBinding&) { host.manager.tags[{4, "Speed"}].address = "DB8"; }, 1, 1, true, true},
        {"tag format changed", [&](TagBinding&) { host.manager.tags[{4, "Speed"}].dataFormat = "ascii"; }, 1, 1, true, true},
        {"name without a dot has an empty group", [](TagBinding&) {}, 2, 1, true, false},
        {"group missing", [&](TagBinding&) { host.manager.groups.erase("Motors"); }, 1, 1, true, false},
        {"tag for all formats", [&](TagBinding&) {
             // The address differs, yet no row is expected: a driver that uses a tag for all
             // formats is not held to this comparison.
             host.manager.tags[{4, "Speed"}].address = "DB8";
             answers.allFormats = true;
         }, 1, 1, false, false},
        {"custom check fits", [&](TagBinding&) {
             // With a custom check the driver's answer replaces the comparison, so DB8 against DB7
             // is accepted.
             host.manager.tags[{4, "Speed"}].address = "DB8";
             answers.custom = true;
         }, 1, 1, false, false},
        {"custom check fails", [&](TagBinding&) {
             // The reverse case: address and format agree, but the driver's refusal alone produces
             // the row.
             answers.custom = true;
             answers.compatible = false;
         }, 1, 1, true, true},
        {"no tag", [](TagBinding&) {}, 0, 1, false, false},
        {"no dictionary", [&](TagBinding&) { host.hasDictionary = false; }, 1, 1, false, false},
        {"dictionary not in the database", [&](TagBinding&) { host.database.dictionaries.clear(); }, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        // The set-up steps change the shared fixture, so each case saves the tags and dictionaries
        // first and restores them at the end of the loop. Otherwise an erased group would carry
        // over into later cases.
        const auto saved = tagHost.manager;
        const auto savedDb = tagHost.database.dictionaries;
        c.setUp(*this);
        tagFIELDREC record = BoundRecord(c.tag, 7, c.format);
        // The driver answers must be in place by now, since they are copied when the check loads
        // its driver.
        const auto entries = Check(record);
        ASSERT_EQ(entries.size(), c.entry ? 1u : 0u) << c.what;
        if (c.entry) {
            const model::TagChangeRecord& e = *entries[0];
            EXPECT_EQ(e.usage, model::kUsageFieldData) << c.what;
            EXPECT_EQ(e.tag.has_value(), c.withTag) << c.what;
            // Row, column and page text come from BoundRecord and from the "P1" given to Check.
            // The address and format shown are those of the field, not of the database tag.
            EXPECT_EQ(e.rowText, "3");
            EXPECT_EQ(e.columnText, "12");
            EXPECT_EQ(e.pageText, "P1");
            EXPECT_EQ(e.addressText, "DB7");
            EXPECT_EQ(e.dataFormatText, "INT");
            EXPECT_EQ(e.dictionary, "Line1");
            EXPECT_NE(e.field, nullptr);
            EXPECT_EQ(e.tagName, c.tag == 1 ? "Motors.Speed" : "Level") << c.what;
            EXPECT_EQ(e.databaseUpdateAllowed, !fields.answers.custom) << "a driver's own check keeps the database";
            EXPECT_FALSE(e.updateField || e.updateDatabase || e.takenOver) << "a row starts without marks";
        }
        tagHost.manager = saved;
        tagHost.database.dictionaries = savedDb;
        tagHost.hasDictionary = true;
        fields.answers = {};
    }
}

TEST_F(TagBinding, AsciiAgreementOfTheEntry) {
    struct Case {
        BYTE fieldFormat;
        const char* tagFormat;
        bool custom;
        bool agrees;
    };
    const Case cases[] = {
        {1, "INT", false, true},    // address changed, formats agree
        {2, "ASCII", false, true},  // compared ignoring case
        {2, "INT", false, false},
        {1, "ascii", false, false},
        {2, "ascii", true, false},  // a failed custom check clears the flag
    };
    for (const Case& c : cases) {
        // DB8 differs from the field's DB7, so the first four cases produce an entry even when the
        // formats agree; asciiAgrees can then be tested on its own.
        tagHost.manager.tags[{4, "Speed"}] = {"Speed", "DB8", c.tagFormat};
        fields.answers = {};
        fields.answers.custom = c.custom;
        // This matters only for the custom case, where the driver has to refuse for an entry to
        // appear.
        fields.answers.compatible = false;
        tagFIELDREC record = BoundRecord(1, 7, c.fieldFormat);
        const auto entries = Check(record);
        ASSERT_EQ(entries.size(), 1u) << c.tagFormat;
        EXPECT_EQ(entries[0]->asciiAgrees, c.agrees) << int(c.fieldFormat) << c.tagFormat;
    }
    // The last case runs the custom check, which must be handed the address of the database tag
    // and not the field's DB7.
    EXPECT_EQ(TagDriver::askedAddress, "DB8");
}

TEST_F(TagBinding, ExtraRecordsReportUnderTheirRoles) {
    tagHost.manager.tags[{4, "Speed"}].address = "DB8";  // every binding to Speed is stale
    for (const bool indexed : {false, true}) {
        // The main record has no tag, so both expected rows come from the extra records.
        tagFIELDREC record = BoundRecord(0);
        // The block is zeroed, so the untouched slot 1 has tag index 0 and is not reported.
        const VADDR block = win32::heapCalloc(3 * sizeof(tagFIELDREC));
        auto* extras = reinterpret_cast<tagFIELDREC*>(win32::resolve(block).data());
        extras[0] = BoundRecord(1);  // minimum reference
        extras[2] = BoundRecord(1);  // A1
        record.extraCount = 3;
        // The record holds the block's handle, not the resolved pointer used above to fill it.
        record.extraRecords = block;
        // With the extra block flag set, the slots are reported as index records. Otherwise the
        // slot position gives the role: slot 0 is the minimum and slot 2 is A1.
        if (indexed) record.indexFlags = model::kExtraBlock;
        else model::SetRoleInUse(record, model::RefRole::Minimum, true);
        const auto entries = Check(record);
        ASSERT_EQ(entries.size(), 2u) << indexed;
        EXPECT_EQ(entries[0]->usage, indexed ? model::kUsageIndex : model::kUsageMinimum);
        EXPECT_EQ(entries[0]->extraIndex, 0);
        EXPECT_EQ(entries[1]->usage, indexed ? model::kUsageIndex : model::kUsageA1);
        // extraIndex is the slot in the block, not the position among the reports, so the second
        // row has 2.
        EXPECT_EQ(entries[1]->extraIndex, 2);
        win32::heapFree(block);
    }
}

TEST_F(TagBinding, AddressOfAnotherRecordUsesItsOwnUsage) {
    tagHost.manager.tags[{4, "Speed"}].address = "DB8";
    tagFIELDREC record = BoundRecord();
    CPlcAddress address(&record.address);
    // The address is checked without a field around it, so the usage passed in is reported
    // unchanged, the entry points at this address object and its field stays null.
    auto entry = address.CheckTagBinding(model::kUsageAlarms, 0, 0, "");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->usage, model::kUsageAlarms);
    EXPECT_EQ(entry->address, &address);
    EXPECT_EQ(entry->field, nullptr);
}

TEST_F(TagBinding, RebindMovesEveryAddressToTheNewList) {
    tagFIELDREC record = BoundRecord(1);
    const VADDR block = win32::heapCalloc(2 * sizeof(tagFIELDREC));
    auto* extras = reinterpret_cast<tagFIELDREC*>(win32::resolve(block).data());
    extras[1] = BoundRecord(2);
    record.extraCount = 2;
    record.extraRecords = block;
    record.indexFlags = model::kExtraBlock;
    CNumericField field;
    field.SetFieldRecord(&record);

    FakeTagVector fresh;
    // "Other" takes index 1, so the rebound tags get new numbers and an index that was simply left
    // alone would be noticed.
    fresh.AddTag("Other", {}, 0, 0);
    field.RebindTags(fresh);
    // Old index 1 is turned into its name, "Motors.Speed", and that name is added to the new list
    // as number 2. "Level" follows from the second extra record as number 3.
    EXPECT_EQ(+record.address.record.tagListIndex, 2);
    EXPECT_EQ(+extras[0].address.record.tagListIndex, 0);  // had no tag
    EXPECT_EQ(+extras[1].address.record.tagListIndex, 3);
    EXPECT_EQ(fresh.GetItemName(3), "Level");
    win32::heapFree(block);
}

TEST_F(TagBinding, ConnectBindsTheAddressToTheDatabaseTag) {
    // Offset 7 has a database tag, which becomes entry 1 of the project list. Offset 9 has none,
    // so the record stays at 0 and the list does not grow.
    for (const WORD offset : {7, 9}) {
        tagFIELDREC record = BoundRecord(0, offset);
        CNumericField field;
        field.SetFieldRecord(&record);
        field.ConnectToTag();
        EXPECT_EQ(+record.address.record.tagListIndex, offset == 7 ? 1 : 0);
    }
    ASSERT_EQ(projectTags.GetCount(), 1);
    EXPECT_EQ(projectTags.GetItemName(1), "Motors.Speed");
}

TEST_F(TagBinding, EmbeddedReferencesOfPageObjectsUseTheFieldChecks) {
    tagHost.manager.tags[{4, "Speed"}].address = "DB8";
    TestObject object(1, 1, {12, 24, 6, 8});
    // The flag marks the embedded reference as present; it is set before the reference is filled
    // in.
    object.GetRecord()->refFlags |= OBHDR_REF_PRESENT;
    *object.GetFieldRef() = BoundRecord(1);

    model::RefTagContext context;
    object.CollectRefTags(context);
    ASSERT_EQ(context.entries.size(), 1u);
    auto* entry = dynamic_cast<model::TagChangeRecord*>(context.entries[0].get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->addressText, "DB7");
    EXPECT_TRUE(entry->tag.has_value());

    // Re-binding takes the tag into the document's list.
    object.UpdateEmbeddedFieldRef();
    // The name is looked up through the record's new index, so both the index and the list entry
    // have to be right.
    EXPECT_EQ(projectTags.GetItemName(object.GetFieldRef()->address.record.tagListIndex), "Motors.Speed");
}

TEST_F(TagBinding, AlarmBlockAddressReportsUnderAlarmsAndRebinds) {
    CAlarmBlock block;
    block.Settings().address = BoundRecord().address;
    model::TagChangeList reports;
    std::vector<std::unique_ptr<CPlcAddress>> addresses;
    // Reports and address objects are appended as a pair, and only when the tag differs from the
    // database.
    block.AddToTagCheck(reports, addresses);
    EXPECT_TRUE(reports.empty());  // the tag agrees with the database
    EXPECT_TRUE(addresses.empty());

    tagHost.manager.tags[{4, "Speed"}].address = "DB8";
    block.AddToTagCheck(reports, addresses);
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(addresses.size(), 1u);
    auto* entry = dynamic_cast<model::TagChangeRecord*>(reports[0].get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->usage, model::kUsageAlarms);
    // The entry refers to the address object without owning it, so `addresses` must live as long
    // as the reports are used.
    EXPECT_EQ(entry->address, addresses[0].get());

    FakeTagVector fresh;
    fresh.AddTag("Other", {}, 0, 0);
    block.RebindTag(fresh);
    // The new list already holds "Other", so the alarm address moves from tag 1 to tag 2.
    EXPECT_EQ(+block.Settings().address.record.tagListIndex, 2);
    EXPECT_EQ(fresh.GetItemName(2), "Motors.Speed");
}
