// The data field list of a page: one descriptor per field record, with the
// address texts of its index fields and its message texts.
#include <cstring>

#include "ProjectRecordOffsets.h"
#include "rpproject/CProject.h"

using rpproject::BlockView;
using namespace projectrecord;

namespace {

constexpr std::size_t kPageRecordSize = 76, kPageFieldCount = 50, kPageFields = 52;
constexpr std::size_t kFieldSize = sizeof(tagFIELDREC);
constexpr std::size_t kMessageRecordSize = 16;
// A message record names a range of values; a damaged range must not run
// the list into billions of entries.
constexpr std::size_t kMessageLimit = 65536;

tagFIELDREC fieldOf(const BlockView& record) {
    tagFIELDREC field{};
    if (record.holds(0, kFieldSize)) std::memcpy(&field, record.data(), kFieldSize);
    return field;
}

const BYTE* bytesOf(const tagFIELDREC& field) { return reinterpret_cast<const BYTE*>(&field); }
BYTE* bytesOf(tagFIELDREC& field) { return reinterpret_cast<BYTE*>(&field); }
BlockView viewOf(const tagFIELDREC& field) { return BlockView(std::span<const BYTE>(bytesOf(field), kFieldSize)); }

// The five 2-bit selectors of the first five index fields.
int selector(const BlockView& field, int index) {
    switch (index) {
        case 0: return (field.byte(96) >> 2) & 3;
        case 1: return (field.byte(96) >> 4) & 3;
        case 2: return (field.byte(96) >> 6) & 3;
        case 3: return field.byte(110) & 3;
        case 4: return (field.byte(110) >> 2) & 3;
        default: return 0;
    }
}

bool anySelector(const BlockView& field) {
    for (int i = 0; i < 5; ++i)
        if (selector(field, i)) return true;
    return false;
}

}  // namespace

CVariableDesc::~CVariableDesc() {
    delete indexAddresses;
    delete messageList;
    for (INT_PTR i = 0; i < messages.GetSize(); ++i) {
        auto* perLanguage = static_cast<CObArray*>(messages.GetAt(i));
        for (INT_PTR j = 0; j < perLanguage->GetSize(); ++j) delete perLanguage->GetAt(j);
        delete perLanguage;
    }
}

void CProject::appendMessageTexts(const BlockView& field, int language, CStringArray& texts) {
    const BlockView messages = field.follow(32);
    for (WORD m = 0; m < field.word(30); ++m) {
        const BlockView message = messages.record(m, kMessageRecordSize);
        if (message.empty()) break;
        for (unsigned v = message.word(0); v <= message.word(2); ++v) {
            if (static_cast<std::size_t>(texts.GetSize()) >= kMessageLimit) return;
            texts.Add(GetMLStringFromProject(message.word(4), language));
        }
    }
}

CString CProject::fieldAddressText(const tagFIELDREC& field) {
    uPLCADR address{};
    std::memcpy(&address, bytesOf(field) + 63, sizeof address);
    return plcData_.GetPLCAddress(image_.word(kProtocolNumber), project_, controllerSetup(), address, true, 0, 0, true,
                                  this, viewOf(field).byte(95));
}

int CProject::hasIndexes(const tagFIELDREC* field) {
    if (!field) return 0;
    const BlockView view = viewOf(*field);
    return (view.byte(96) & 1) && !anySelector(view) ? 1 : 0;
}

void CProject::ExtractFieldMessages(tagFIELDREC* field, CObArray* out) {
    if (!loaded_ || !field || !out) return;
    const BlockView view = viewOf(*field);
    const int languages = EnumSelectedLanguages();
    for (int n = 0; n < languages; ++n) {
        const int language = GetSelectedLanguage(n);
        auto* texts = new CStringArray;
        if (view.dword(32) != 0) appendMessageTexts(view, language, *texts);
        out->Add(texts);
    }
}

int CProject::PreparePageVariablesList(int page, bool filter) {
    FreeVariablesList();
    if (!loaded_ || (page & 0x8000) || page < 0) return 0;
    const BlockView pageRecord = image_.tableEntry(kPageCount, true, kPages, static_cast<std::size_t>(page), kPageRecordSize);
    const BlockView fields = pageRecord.follow(kPageFields);
    auto addressText = [this](const tagFIELDREC& field) { return fieldAddressText(field); };
    for (WORD i = 0; i < pageRecord.word(kPageFieldCount); ++i) {
        const BlockView record = fields.record(i, kFieldSize);
        if (record.empty()) break;
        const WORD kind = record.word(4);
        const BYTE format = record.byte(6), flags7 = record.byte(7), flags62 = record.byte(62);
        if (filter && (kind == 0 || kind == 1 || (format == 3 && !(flags62 & 0x80)))) continue;

        auto desc = std::make_unique<CVariableDesc>();
        desc->field = fieldOf(record);
        const CTouchDesc* object = AreObjectsPresent() ? getObjectAssociatedWithField(i) : nullptr;
        if (object) {
            const BlockView header(object->Record());
            desc->column = header.dword(10);
            desc->row = header.dword(14);
            desc->width = header.dword(18);
            desc->height = header.dword(22);
            desc->fontKind = header.byte(0);
            desc->fontFlags = header.byte(3);
        } else {
            desc->column = record.byte(1);
            desc->row = record.byte(0);
            desc->width = record.byte(2);
            desc->height = record.byte(3);
        }
        desc->fieldKind = kind;
        const int flagBits[4] = {0, 1, 2, 7};
        for (int f = 0; f < 4; ++f) desc->flags62[f] = (flags62 >> flagBits[f]) & 1;
        desc->radix = (flags7 >> 3) & 3;
        desc->format = format;
        for (int s = 0; s < 3; ++s) desc->scaling[s] = record.dword(18 + 4 * s);
        desc->scalingEnabled = (flags7 >> 5) & 1;
        desc->flag7bit2 = (flags7 >> 2) & 1;
        desc->flag7bit1 = (flags7 >> 1) & 1;
        desc->floatingPoint = flags7 & 1;
        desc->flag7bits67 = (flags7 >> 6) & 3;
        desc->decimals = record.byte(8);
        desc->limitsEnabled = record.byte(9) & 1;
        const BYTE index96 = record.byte(96);
        desc->scalingFromVariables = ((index96 & 0xC0) || (record.byte(110) & 0x0F)) ? 1 : 0;
        desc->limitsFromVariables = (index96 & 0x3C) ? 1 : 0;
        desc->minimum = record.dword(10);
        desc->maximum = record.dword(14);
        desc->storageKind = record.byte(95);
        desc->address = addressText(desc->field);

        const bool indexed = index96 & 1;
        const bool selectors = anySelector(record);
        if (indexed) {
            delete desc->indexAddresses;
            desc->indexAddresses = new CStringArray;
            const BlockView indexFields = record.follow(99);
            const WORD indexCount = record.word(97);
            for (WORD n = 0; n < indexCount; ++n) {
                const BlockView indexRecord = indexFields.record(n, kFieldSize);
                if (indexRecord.empty()) break;
                tagFIELDREC indexField = fieldOf(indexRecord);
                const CString text = addressText(indexField);
                bool reference = false;
                if (selectors && n < 5) {
                    reference = true;
                    if (selector(record, n)) {
                        CString* targets[5] = {&desc->limitReference[0], &desc->limitReference[1],
                                               &desc->scalingReference[0], &desc->scalingReference[1],
                                               &desc->scalingReference[2]};
                        *targets[n] = text;
                    }
                } else {
                    desc->indexAddresses->Add(text);
                }
                if (!reference) {
                    auto* perLanguage = new CObArray;
                    ExtractFieldMessages(&indexField, perLanguage);
                    desc->messages.Add(perLanguage);
                }
            }
            if (selectors && indexCount == 5) {
                bytesOf(desc->field)[96] &= static_cast<BYTE>(~1u);
                const WORD zero = 0;
                std::memcpy(bytesOf(desc->field) + 97, &zero, sizeof zero);
            }
        } else {
            auto* perLanguage = new CObArray;
            ExtractFieldMessages(&desc->field, perLanguage);
            desc->messages.Add(perLanguage);
        }

        if (kind == 2 && format == 5 && record.word(36) == 3) {
            desc->messageList = new CStringArray;
            appendMessageTexts(record, 0, *desc->messageList);
        }
        variables_.push_back(std::move(desc));
    }
    return static_cast<int>(variables_.size());
}

CVariableDesc* CProject::GetNextVariableDescriptor() {
    return variableCursor_ < variables_.size() ? variables_[variableCursor_++].get() : nullptr;
}

int CProject::GetNumOfVariables() {
    int total = 0;
    for (int page = 0; page < GetNumOfPages(); ++page) total += PreparePageVariablesList(page, false);
    return total;
}

void CProject::FreeVariablesList() {
    variables_.clear();
    variableCursor_ = 0;
}

CVariableDesc* CProject::getVariableAssociatedWithObject(const sOBHDR* object) const {
    if (!object) return nullptr;
    WORD link = 0;
    std::memcpy(&link, reinterpret_cast<const BYTE*>(object) + 44, sizeof link);
    return link < variables_.size() ? variables_[link].get() : nullptr;
}
