// The controller-reference operations of the button kinds: which references
// each operation takes, in which order, and the embedded reference of the
// page-object head that the touch base adds after them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "model/fields/RefField.h"
#include "modelservices/FieldHost.h"
#include "modelservices/TagServices.h"
#include "model/touch/SwitchTouchCellData.h"
#include "model/touch/TouchButtonData.h"
#include "model/touch/TouchPageList.h"

namespace {

constexpr WORD kFirstProtocol = 0x1000;
// The swap is recognised by this code: Mark gives each reference the first protocol, and a swapped
// one carries the second.
constexpr WORD kSecondProtocol = 0x2000;
// Reference i of an object is marked 10 + i; the embedded reference 99.
constexpr WORD kFirstMark = 10;
// Lies clear of the slot marks, which reach 13 for the four slots of the switch, so it cannot be
// mistaken for one.
constexpr WORD kEmbeddedMark = 99;

// Tag number n is named "T<n>".
class NamingFieldHost : public model::FieldHost {
public:
    std::string TagName(int number) const override { return "T" + std::to_string(number); }
};

// A database with one dictionary that has none of the tags asked for, so
// every bound address is reported; the tag at an address is "A<offset>".
class EmptyDictionary : public model::TagManager {
public:
    // The same name that OneDictionaryDatabase accepts, so a lookup gets past the dictionary and
    // fails at the tag itself.
    std::string GetDictionary() const override { return "Line1"; }
    bool GetGroupId(const std::string&, long&) const override { return false; }
    std::optional<model::TagItem> GetTagItem(long, const std::string&) const override { return std::nullopt; }
};

class OneDictionaryDatabase : public model::TagDatabase {
public:
    bool IsValidDatabase() const override { return true; }
    bool Init(const std::string&) override { return true; }
    void RefreshDatabase() override {}
    bool IsDictionaryExists(const std::string& name) const override { return name == "Line1"; }
    std::optional<model::TagDictionaryItem> GetDicItem(const std::string&) const override { return std::nullopt; }
};

class AddressTagHost : public model::TagHost {
public:
    model::TagDatabase* GetTagDatabase() override { return &database; }
    model::TagManager* GetNodeTagMgr(WORD, WORD) override { return &dictionary; }
    // Offset 0 answers an empty name, which stands for an address without a tag.
    std::string FindTagNameForAddress(const uPLCADR& address) override {
        return address.common.offset ? "A" + std::to_string(address.common.offset) : std::string{};
    }
    OneDictionaryDatabase database;
    EmptyDictionary dictionary;
};

// Tags are numbered in the order they are first asked for.
class NameList : public CTagVector {
public:
    // Answers numbers from 1, which leaves 0 free to mean no tag. A repeated name gets its first
    // number again: after "T10" and "T11", asking for "T10" answers 1. The flag is logged before
    // the search, so repeats are logged too.
    int FindOrAddTag(const std::string& name, WORD, WORD, const uPLCADR&, BYTE flag) override {
        flags.push_back(flag);
        const auto it = std::find(names.begin(), names.end(), name);
        if (it != names.end()) return static_cast<int>(it - names.begin()) + 1;
        names.push_back(name);
        return static_cast<int>(names.size());
    }
    // Takes the same numbers from 1; 0 or a number past the end throws from at().
    std::string GetItemName(int index) const override { return names.at(static_cast<std::size_t>(index - 1)); }
    void DeleteAll() override { names.clear(); }
    // Adds nothing, so whatever is in names came through FindOrAddTag.
    int AddTag(const std::string& name, const uPLCADR&, WORD, BYTE) override { return 0; }
    int GetCount() const override { return static_cast<int>(names.size()); }
    std::optional<Tag> GetTag(int) const override { return std::nullopt; }
    std::vector<std::string> names;
    std::vector<BYTE> flags;
};

struct AddressCheck {
    WORD mark;
    int mode, value;
    BYTE network;
};

class CheckingDocument : public FakeDocument {
public:
    // The address arrives as raw bytes and is copied into a local union, which avoids reading it
    // through a pointer that may not be aligned. The offset recovered from it is the mark. The
    // answer is 0 for any address.
    int ValidatePlcAddress(sPROJECT*, BYTE* address, int mode, int value, BYTE network) override {
        uPLCADR checked;
        std::memcpy(&checked, address, sizeof checked);
        checks.push_back({checked.common.offset, mode, value, network});
        return 0;
    }
    std::vector<AddressCheck> checks;
};

// Packed record fields are compared by value, never bound to a reference.
template <class T>
T Value(T value) {
    return value;
}

WORD MarkOf(const tagFIELDREC& record) { return record.address.common.offset; }

// The mark goes into both the offset and the tag number, so slot 0 is "T10" when named by its
// number and "A10" when named by its address. The offset still identifies the reference after an
// operation has rewritten the number.
void Mark(uPLCADR& address, WORD mark) {
    address.common.offset = mark;
    address.record.protocolCode = kFirstProtocol;
    address.record.tagListIndex = mark;
}

// Marks every reference slot of an object and gives its head an embedded
// reference; answers the number of slots.
int MarkReferences(CTouchCellData& object) {
    // GetRefAddress answers null past the last slot, which ends the loop and gives the count. The
    // const_cast is needed because the accessor gives read access only.
    int slots = 0;
    while (const uPLCADR* address = object.GetRefAddress(slots)) {
        Mark(*const_cast<uPLCADR*>(address), static_cast<WORD>(kFirstMark + slots));
        ++slots;
    }
    sOBHDR& head = object.GetTouchRecord().head;
    // This flag decides whether the base takes the embedded reference. GetFieldRef answers the
    // embedded bytes whether it is set or not.
    head.refFlags |= OBHDR_REF_PRESENT;
    Mark(object.GetFieldRef()->address, kEmbeddedMark);
    return slots;
}

// The list is taken by value, so the 99 is added to a copy and the table of cases stays as it is.
std::vector<WORD> Marks(std::vector<WORD> references, bool embedded) {
    if (embedded) references.push_back(kEmbeddedMark);
    return references;
}

std::vector<std::string> Names(const char* prefix, const std::vector<WORD>& marks) {
    std::vector<std::string> names;
    for (WORD mark : marks) names.push_back(prefix + std::to_string(mark));
    return names;
}

class TouchButtonReferences : public testing::Test {
protected:
    // The members exist by the time this body runs, so the globals can point at them. It takes the
    // place of the document that env installed. The network kind 2 should come back in each logged
    // address check.
    TouchButtonReferences() {
        model::SetCurrentFieldHost(&fields);
        model::SetCurrentTagHost(&tagHost);
        model::SetCurrentDoc(&document);
        project.targetSetup.networkKind = 2;
        document.project = &project;
        document.tags = &projectTags;
    }
    // Runs while all members are still alive. The document goes back to the one in env, which is
    // destroyed last because it is declared first.
    ~TouchButtonReferences() override {
        model::SetCurrentDoc(&env.document);
        model::SetCurrentTagHost(nullptr);
        model::SetCurrentFieldHost(nullptr);
    }

    ModelEnvironment env;
    NamingFieldHost fields;
    AddressTagHost tagHost;
    CheckingDocument document;
    sPROJECT project{};
    NameList projectTags;
};

// Each kind's references in the order of each operation (by their marks),
// followed by the embedded reference where the operation calls the base.
// The switch has three positions in use of its four.
TEST_F(TouchButtonReferences, EachOperationTakesTheKindsOrderThenTheEmbeddedReference) {
    // One object can have up to three orders. tagChecks is for collecting tag changes,
    // addressChecks for both validations, and others for the field references, registration,
    // binding and swap. The switch has four slots and three positions in use: its address checks
    // take all four marks, the rest stop at 12.
    const struct {
        BYTE kind;
        int slots;
        int usage;
        std::vector<WORD> tagChecks, addressChecks, others;
        bool pageTextOnFirstOnly;
    } cases[] = {
        {model::kTouchPanelKey, 0, 0, {}, {}, {}, false},
        {model::kTouchPushButton, 1, 1, {10}, {10}, {10}, false},
        // Button (slot 0) and lamp (slot 1): tag checks take the lamp first.
        {model::kTouchIlluminatedButton, 2, 2, {11, 10}, {10, 11}, {10, 11}, true},
        {model::kTouchSelectorSwitch, 4, 3, {10, 11, 12}, {10, 11, 12, 13}, {10, 11, 12}, false},
        {model::kTouchIndicatorLight, 1, 4, {10}, {10}, {10}, false},
    };
    for (const auto& c : cases) {
        // The plus turns the byte into an int, so a failure prints the kind as a number instead of
        // a character.
        SCOPED_TRACE(+c.kind);
        std::unique_ptr<CTouchCellData> object(model::CreateTouchObjectOfKind(c.kind));
        ASSERT_NE(object, nullptr);
        // Set before any operation runs, since the number of positions decides how many references
        // most of them take. The cast gives null for the other kinds, which are left alone.
        if (auto* sw = dynamic_cast<CSwitchTouchCellData*>(object.get())) sw->GetSwitchRecord().stateCount = 3;
        object->SetRectExact({12, 16, 60, 48});
        EXPECT_EQ(MarkReferences(*object), c.slots);

        std::vector<CRefField*> references;
        object->CollectFieldRefs(references);
        std::vector<WORD> marks;
        for (CRefField* reference : references) marks.push_back(MarkOf(*reference->GetFieldRecord()));
        // Compared without the 99: collecting field references does not add the embedded one.
        EXPECT_EQ(marks, c.others) << "field references";

        model::RefTagContext report;
        object->CollectTagChanges(report, "page 3");
        marks.clear();
        std::vector<std::string> texts;
        for (const auto& entry : report.entries) {
            const auto* change = dynamic_cast<const model::TagChangeRecord*>(entry.get());
            // The embedded reference is reported as another type of entry, so a failed cast
            // identifies it. It adds no text, which leaves texts with the entries of the kind
            // itself.
            if (!change) {
                marks.push_back(kEmbeddedMark);  // the embedded reference's entry
                continue;
            }
            marks.push_back(MarkOf(*change->field->GetFieldRecord()));
            texts.push_back(change->pageText);
            EXPECT_EQ(change->usage, c.usage);
            EXPECT_EQ(change->rowText, std::to_string(object->GetPositionInCells().y));
            EXPECT_EQ(change->columnText, std::to_string(object->GetPositionInCells().x));
        }
        EXPECT_EQ(marks, Marks(c.tagChecks, true)) << "tag checks";
        // The one field is the embedded reference; without its flag the list stays empty, as the
        // next test shows.
        EXPECT_EQ(report.fields.size(), 1u);
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i], i > 0 && c.pageTextOnFirstOnly ? "" : "page 3") << i;

        // The document and the controllers are shared by all cases, so their logs are emptied
        // before each use.
        document.checks.clear();
        object->ValidateAddresses(5);
        marks.clear();
        for (const AddressCheck& check : document.checks) {
            marks.push_back(check.mark);
            EXPECT_EQ(check.mode, 5);
            EXPECT_EQ(check.value, 0);
            EXPECT_EQ(check.network, 2);
        }
        EXPECT_EQ(marks, Marks(c.addressChecks, true)) << "address checks";

        env.controllers.validated.clear();
        env.controllers.driversFreed = 0;
        object->ValidateOnPlcSetupChange();
        marks.clear();
        for (const tagFIELDREC* record : env.controllers.validated) marks.push_back(MarkOf(*record));
        EXPECT_EQ(marks, Marks(c.addressChecks, true)) << "revalidation";
        // One driver is given back for each reference validated, the embedded one included.
        EXPECT_EQ(env.controllers.driversFreed, static_cast<int>(marks.size()));

        NameList registered;
        object->RegisterTags(registered);
        EXPECT_EQ(registered.names, Names("T", Marks(c.others, true))) << "registration";
        EXPECT_TRUE(std::all_of(registered.flags.begin(), registered.flags.end(), [](BYTE f) { return f == 0; }));
        for (int slot = 0; slot < c.slots; ++slot) {
            const uPLCADR& address = *object->GetRefAddress(slot);
            // Read from the offset, because registration has just overwritten the tag number. For
            // the illuminated button 10 becomes 1, 11 becomes 2 and the embedded reference 3; slot
            // 3 of the switch is not registered and still holds 13.
            const WORD mark = address.common.offset;
            const bool taken = std::find(c.others.begin(), c.others.end(), mark) != c.others.end();
            const auto position = std::find(registered.names.begin(), registered.names.end(), "T" + std::to_string(mark));
            // A registered reference now holds its number in the new list;
            // one past the count keeps its old number.
            EXPECT_EQ(Value(address.record.tagListIndex),
                      taken ? static_cast<WORD>(position - registered.names.begin() + 1) : mark)
                << slot;
        }

        projectTags.names.clear();
        // Names come from the offsets here, so the numbers changed by the registration above do
        // not matter.
        object->RebindTagsByAddress();
        EXPECT_EQ(projectTags.names, Names("A", Marks(c.others, true))) << "binding by address";

        object->SwapAddressDirection();
        // A set, because the slots are read in their own order and the order of swapping cannot be
        // seen. The unused fourth position of the switch keeps the first protocol and stays out.
        std::set<WORD> swapped;
        for (int slot = 0; slot < c.slots; ++slot) {
            const uPLCADR& address = *object->GetRefAddress(slot);
            if (address.record.protocolCode == kSecondProtocol) swapped.insert(Value(address.common.offset));
        }
        if (object->GetFieldRef()->address.record.protocolCode == kSecondProtocol) swapped.insert(kEmbeddedMark);
        const std::vector<WORD> expected = Marks(c.others, true);
        EXPECT_EQ(swapped, std::set<WORD>(expected.begin(), expected.end())) << "swap";
    }
}

// Without the head's flag the embedded bytes are no reference: the base
// leaves them alone.
TEST_F(TouchButtonReferences, TheBaseSkipsAnAbsentEmbeddedReference) {
    std::unique_ptr<CTouchCellData> object(model::CreateTouchObjectOfKind(model::kTouchPushButton));
    MarkReferences(*object);
    // Cleared after the marking, so the embedded bytes still hold a complete reference. If any
    // operation took it in spite of the flag, a second entry or a changed field would show it.
    object->GetTouchRecord().head.refFlags = 0;

    model::RefTagContext report;
    object->CollectTagChanges(report, "");
    object->ValidateAddresses(1);
    object->ValidateOnPlcSetupChange();
    NameList registered;
    object->RegisterTags(registered);
    object->RebindTagsByAddress();
    object->SwapAddressDirection();

    EXPECT_EQ(report.entries.size(), 1u);
    EXPECT_TRUE(report.fields.empty());
    EXPECT_EQ(document.checks.size(), 1u);
    EXPECT_EQ(env.controllers.validated.size(), 1u);
    EXPECT_EQ(registered.names, std::vector<std::string>{"T10"});
    EXPECT_EQ(projectTags.names, std::vector<std::string>{"A10"});
    // Swapping would have changed the protocol and registering the number; both still hold what
    // Mark wrote.
    const tagFIELDREC& embedded = *object->GetFieldRef();
    EXPECT_EQ(Value(embedded.address.record.protocolCode), kFirstProtocol);
    EXPECT_EQ(Value(embedded.address.record.tagListIndex), kEmbeddedMark);
}

// A reference without a tag name is not entered, and an address the tag
// database has no tag for keeps its number.
TEST_F(TouchButtonReferences, UnnamedReferencesAreSkipped) {
    std::unique_ptr<CTouchCellData> object(model::CreateTouchObjectOfKind(model::kTouchIndicatorLight));
    auto& address = *const_cast<uPLCADR*>(object->GetRefAddress(0));
    // NamingFieldHost would name number 0 "T0", so an empty list shows that registration goes by
    // the number before asking for a name. Offset 0 covers the other path, where the host answers
    // an empty name for the address.
    address.record.tagListIndex = 0;
    address.common.offset = 0;
    NameList registered;
    object->RegisterTags(registered);
    object->RebindTagsByAddress();
    EXPECT_TRUE(registered.names.empty());
    EXPECT_TRUE(projectTags.names.empty());
    EXPECT_EQ(Value(address.record.tagListIndex), 0);
}

}  // namespace
