// The tag bindings of field and other controller addresses: their check
// against the tag database, their binding to a new tag list and the
// binding of an address to the database tag that has its address.
#include <algorithm>
#include <cstdio>

#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/RefField.h"
#include "modelservices/FieldHost.h"
#include "modelservices/PavimoDocServices.h"
#include "modelservices/TagServices.h"
#include "sOBHDR.h"

namespace {

// The tag's address text is read into a buffer of this size.
constexpr std::size_t kTagAddressBuffer = 260;
// Usage of each extra record of a field that is not indexed, by its position: record 0 is the
// minimum, record 1 the maximum.
constexpr int kRoleUsage[model::kReferenceRecords] = {model::kUsageMinimum, model::kUsageMaximum, model::kUsageA1,
                                                       model::kUsageA2, model::kUsageB};

std::string Decimal(BYTE value) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// The four-iterator form of equal also compares lengths, so "ascii" does not match "ascii2". The
// casts matter because tolower is undefined for negative char values.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
    const std::string other(b);
    return std::equal(a.begin(), a.end(), other.begin(), other.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) ==
                                                  std::tolower(static_cast<unsigned char>(y)); });
}

// The result may be null; the checks below then go on without a driver.
std::unique_ptr<model::FieldDriver> LoadDriverFor(const CPlcAddress& address) {
    return model::CurrentFieldHost().LoadNodeDriver(address.GetProtocolCode(), address.GetNodeCode());
}

// Whether a found tag still agrees with the address; `ascii` is the
// agreement of the two formats in being ASCII.
bool TagAgrees(model::FieldDriver* driver, const model::TagItem& tag, const CPlcAddress& address,
               const std::string& addressText, WORD format, bool& ascii) {
    // Without a driver both format numbers are 0 and the caller's address text is empty, so the
    // last comparison then holds only for a tag whose address is empty too.
    const WORD tagFormat = driver ? driver->GetDataFormatIdFromString(tag.dataFormat) : 0;
    if (driver && driver->UseCustomTagValidation()) {
        // Leaves room for a terminator: at most 259 characters reach the driver.
        const std::string tagAddress = tag.address.substr(0, kTagAddressBuffer - 1);
        uPLCADR part{};
        address.CopyTo(&part);
        const bool fits = driver->IsCompatibleTag(tagAddress, tagFormat, part);
        // On this path the flag is only ever lowered; a fitting tag leaves it as the caller had
        // it.
        if (!fits) ascii = false;
        return fits;
    }
    const bool tagIsAscii = EqualsIgnoringCase(tag.dataFormat, "ascii");
    // True when both sides are ASCII or neither is. An ASCII address format with a tag of format
    // "ASCII" agrees; a numeric one with that same tag does not.
    ascii = (driver && driver->IsASCIIDataFormat(format)) ? tagIsAscii : !tagIsAscii;
    return tag.address == addressText && tagFormat == format;
}

}  // namespace

namespace model {

// Steps shared by every check of a tag binding; the caller fills in which
// field or address the entry speaks of.
std::unique_ptr<TagChangeRecord> CheckBinding(const CPlcAddress& address, int usage, BYTE row, BYTE column,
                                              const std::string& pageText) {
    // A null result means that there is nothing to report, which covers addresses that cannot be
    // checked as well as bindings that agree.
    if (!address.GetPart()) return nullptr;
    auto driver = LoadDriverFor(address);
    std::string addressText, formatText;
    if (driver) address.FormatWithDriver(addressText, formatText, driver.get(), 1, 0, 0);
    // The address format goes through the same driver lookup as the tag's format text, so
    // TagAgrees can compare the two as numbers.
    const WORD format = driver ? driver->GetDataFormatIdFromString(formatText) : 0;

    const std::string name = address.GetTagName();
    TagHost& host = CurrentTagHost();
    TagManager* dictionary = host.GetNodeTagMgr(address.GetProtocolCode(), address.GetNodeCode());
    TagDatabase* database = host.GetTagDatabase();
    // An address without a tag name, or one whose dictionary the database does not hold, has
    // nothing to be compared with.
    if (name.empty() || !dictionary || !database || !database->IsDictionaryExists(dictionary->GetDictionary()))
        return nullptr;

    auto entry = std::make_unique<TagChangeRecord>();
    entry->usage = usage;
    entry->pageText = pageText;
    entry->rowText = Decimal(row);
    entry->columnText = Decimal(column);
    entry->addressText = addressText;
    entry->dataFormatText = formatText;
    entry->dictionary = dictionary->GetDictionary();
    entry->tagName = name;
    entry->databaseUpdateAllowed = !(driver && driver->UseCustomTagValidation());

    // Splits at the first dot: "Pump.Speed" is tag "Speed" in group "Pump", "A.B.C" is tag "B.C"
    // in group "A", and "Speed" has the empty group name.
    const auto dot = name.find('.');
    const std::string group = dot == std::string::npos ? std::string() : name.substr(0, dot);
    const std::string tagName = dot == std::string::npos ? name : name.substr(dot + 1);
    long groupId = 0;
    // An unknown group leaves the tag unset, just like an unknown tag. Such an entry is returned
    // at once and reports a tag missing from the database.
    if (dictionary->GetGroupId(group, groupId)) entry->tag = dictionary->GetTagItem(groupId, tagName);
    if (!entry->tag) return entry;
    // For such a driver it is enough that the tag exists; neither address nor format is compared.
    if (driver && driver->UseTagforAllFormats()) return nullptr;
    if (TagAgrees(driver.get(), *entry->tag, address, addressText, format, entry->asciiAgrees)) return nullptr;
    return entry;
}

}  // namespace model

std::unique_ptr<model::TagChangeRecord> CPlcAddress::CheckTagBinding(int usage, BYTE row, BYTE column,
                                                                     const std::string& pageText) const {
    auto entry = model::CheckBinding(*this, usage, row, column, pageText);
    // The entry keeps a plain pointer, so it must not be used after this address is gone.
    if (entry) entry->address = this;
    return entry;
}

std::unique_ptr<model::TagChangeRecord> CRefField::CheckTagBinding(int usage, BYTE row, BYTE column,
                                                                   const std::string& pageText, int extraIndex) {
    const tagFIELDREC* record = GetFieldRecord();
    if (!record) return nullptr;
    std::unique_ptr<model::TagChangeRecord> entry;
    // Usages in this range look at the extra record chosen by extraIndex, and an index out of
    // range yields no entry. Any other usage looks at the field's own address.
    if (usage >= model::kUsageA1 && usage <= model::kUsageIndex) {
        const auto extras = model::ExtraRecords(*record);
        if (extraIndex < 0 || static_cast<std::size_t>(extraIndex) >= extras.size()) return nullptr;
        CPlcAddress extra;
        extra.SetRecord(&extras[static_cast<std::size_t>(extraIndex)].address);
        // Calls the shared check and not the member of CPlcAddress, which would leave the entry
        // pointing to the local extra after this function returns.
        entry = model::CheckBinding(extra, usage, row, column, pageText);
    } else {
        entry = model::CheckBinding(GetAddress(), usage, row, column, pageText);
    }
    if (!entry) return nullptr;
    entry->field = this;
    entry->extraIndex = extraIndex;
    return entry;
}

namespace {

// A reference field over the embedded field reference of a page object.
class EmbeddedRefField : public model::RefField {
public:
    explicit EmbeddedRefField(tagFIELDREC& record) : field_(&record) {}

    void RebindFieldTag(CTagVector* tags) override {
        // Without a tag list the present binding stays.
        if (tags) field_.RebindTags(*tags);
    }
    std::unique_ptr<model::TagBinding> CheckTagBinding(model::RefTagContext&, int kind, model::Point cells) override {
        // The point carries the row in y and the column in x, both cut to a byte.
        return field_.CheckTagBinding(kind, static_cast<BYTE>(cells.y), static_cast<BYTE>(cells.x), {}, 0);
    }

private:
    CRefField field_;
};

class EmbeddedRefFieldFactory : public model::RefFieldFactory {
public:
    std::unique_ptr<model::RefField> CreateRefField(tagFIELDREC& record) override {
        return std::make_unique<EmbeddedRefField>(record);
    }
};

// The object's embedded field reference; null without one.
tagFIELDREC* EmbeddedReference(CFieldRec& field) {
    const sOBHDR* header = field.GetRecord();
    // The flag decides whether the reference counts; without it GetFieldRef is not asked.
    if (!header || !(header->refFlags & OBHDR_REF_PRESENT)) return nullptr;
    return field.GetFieldRef();
}

// Gives an address the tag number of `name` in `tags`; nothing for an
// empty name.
void BindAddress(uPLCADR& address, const std::string& name, CTagVector& tags) {
    if (name.empty()) return;
    const int index = tags.FindOrAddTag(name, address.record.protocolCode, address.record.nodeKey, address, 0);
    // The number is a position in the list given here, so it has no meaning with another tag list.
    address.record.tagListIndex = static_cast<WORD>(index);
}

}  // namespace

namespace model {
RefFieldFactory& FieldRefFieldFactory() {
    // One shared factory without state, created on first use; callers get a reference and must not
    // delete it.
    static EmbeddedRefFieldFactory factory;
    return factory;
}
}  // namespace model

void CFieldRec::CheckAllTagBindings(model::RefTagContext& context, const std::string& pageText) {
    auto& list = context.entries;
    tagFIELDREC* record = GetFieldRecord();
    if (!record) return;
    CRefField own(record);
    if (auto entry = own.CheckTagBinding(model::kUsageFieldData, record->row, record->column, pageText, 0)) {
        // Replaces the pointer to own, which is a local and ends with this function, by one to the
        // lasting object.
        entry->field = this;
        list.push_back(std::move(entry));
    }
    const bool indexed = model::IsIndexed(*record);
    const std::size_t extras = model::ExtraRecords(*record).size();
    for (std::size_t i = 0; i < extras; ++i) {
        // An indexed field may have any number of extra records, all with the index usage.
        // Otherwise records beyond the role table are passed over.
        if (!indexed && i >= std::size(kRoleUsage)) break;
        const int usage = indexed ? model::kUsageIndex : kRoleUsage[i];
        if (auto entry = own.CheckTagBinding(usage, record->row, record->column, pageText, static_cast<int>(i))) {
            entry->field = this;
            list.push_back(std::move(entry));
        }
    }
    CollectRefTags(context);
}

void CFieldRec::RebindTags(CTagVector& tags) {
    tagFIELDREC* record = GetFieldRecord();
    if (!record) return;
    // The name is looked up before BindAddress overwrites the tag number in the same record. An
    // address without a name keeps its old number.
    BindAddress(record->address, GetAddress().GetTagName(), tags);
    for (tagFIELDREC& extra : model::ExtraRecords(*record)) {
        CPlcAddress address;
        address.SetRecord(&extra.address);
        BindAddress(extra.address, address.GetTagName(), tags);
    }
    if (tagFIELDREC* reference = EmbeddedReference(*this)) CRefField(reference).RebindTags(tags);
}

// Works from address to name, the reverse of RebindTags: the tag host looks for a tag with this
// address, and if it gives no name the binding stays as it was. The extra records are not bound
// here.
void CFieldRec::ConnectToTag() {
    tagFIELDREC* record = GetFieldRecord();
    model::PavimoDocServices* document = model::GetCurrentDoc();
    CTagVector* tags = document ? document->GetTagVector() : nullptr;
    if (!record || !tags) return;
    BindAddress(record->address, model::CurrentTagHost().FindTagNameForAddress(record->address), *tags);
    if (tagFIELDREC* reference = EmbeddedReference(*this)) CRefField(reference).ConnectToTag();
}
