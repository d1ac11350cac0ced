/*
 * Holds the macros of one key, one for each of four event types, and passes changes and queries on
 * to them. The macros are reached through macros_, whose order matches the event type and image
 * tables here, so a position means the same event in all three. Most calls skip empty macros. The
 * remaining functions turn key codes, event types and node images into names and tree images by
 * range or table lookup.
 */
#include "model/macros/MacroKeyData.h"

#include "afx/CString.h"
#include "afx/TypedArrays.h"
#include "model/project/ModelStrings.h"

IMPLEMENT_SERIAL(CMacroKeyData, CDataChunk, 0)

namespace {

constexpr WORD kArchiveVersion = 0x0100;
constexpr int kMacroCount = 4;
constexpr UINT kFunctionKeyFormat = 9040;
constexpr UINT kPowerUpText = 10430;

// The string of each named panel key.
struct KeyNameRow {
    WORD first, last;
    UINT firstString;
};
// A row maps a range of codes to consecutive strings: code 12 lies in 10 to 17 and gives 9047 + 2
// = 9049. Function keys are missing because GetKeyName formats them.
constexpr KeyNameRow kKeyNames[] = {
    {1, 1, 9867}, {2, 2, 9868}, {3, 3, 9870}, {4, 4, 9869}, {5, 5, 9076},
    {9, 9, 9074}, {10, 17, 9047}, {18, 18, 9075}, {19, 19, 9046}, {20, 20, 9045},
    {25, 30, 9068}, {31, 31, 9041}, {32, 32, 9077}, {97, 100, 10025}, {101, 101, 10039},
};

// Tree images of the panel keys.
struct KeyImageRow {
    WORD first, last;
    int firstImage;
};
// Works like the name ranges: code 99 gives 145 + 2 = 147. GetKeyImage handles function and touch
// keys before it searches here.
constexpr KeyImageRow kKeyImages[] = {
    {1, 1, 141}, {2, 2, 142}, {3, 3, 144}, {4, 4, 143}, {5, 5, 122},   {9, 18, 125},
    {19, 19, 124}, {20, 20, 123}, {25, 30, 135}, {31, 31, 120}, {32, 32, 121}, {97, 101, 145},
};

// Must stay in step with macros_ and kEventImages, since all three are indexed by the same
// position.
constexpr int kEventTypes[kMacroCount] = {KEY_EVENT_PRESSED, KEY_EVENT_RELEASED, KEY_EVENT_FAST_AUTOREPEAT,
                                          KEY_EVENT_POWER_UP};
constexpr int kEventImages[kMacroCount] = {17, 18, 19, 25};

}  // namespace

CMacroKeyData::CMacroKeyData(WORD keyCode) : keyCode_(keyCode) {
    for (int i = 0; i < kMacroCount; ++i) macros_[i]->SetEventType(static_cast<BYTE>(kEventTypes[i]));
}

// The archive holds a version word, the key code and then the macros in macros_ order. There are
// no event tags in between at this level, so changing that order would load macros under the wrong
// event.
void CMacroKeyData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kArchiveVersion << keyCode_;
    } else {
        WORD version = 0;
        ar >> version >> keyCode_;
    }
    for (CPrimitiveDataVector* macro : macros_) macro->Serialize(ar);
}

// Expands to a loop that makes the given call on each macro with content. The argument is pasted
// as text, so it is evaluated once per non-empty macro.
#define FOR_NON_EMPTY(call)                         \
    for (CPrimitiveDataVector * macro : macros_)    \
        if (!macro->IsEmpty()) macro->call;

void CMacroKeyData::OnPageDeleted(int pageNumber) { FOR_NON_EMPTY(OnPageDeleted(pageNumber)) }
void CMacroKeyData::OnPageInserted(int pageNumber) { FOR_NON_EMPTY(OnPageInserted(pageNumber)) }
void CMacroKeyData::OnReportDeleted(int reportNumber) { FOR_NON_EMPTY(OnReportDeleted(reportNumber)) }
void CMacroKeyData::OnFieldDeleted(int fieldNumber) { FOR_NON_EMPTY(OnFieldDeleted(fieldNumber)) }
void CMacroKeyData::OnFieldInserted(int fieldNumber) { FOR_NON_EMPTY(OnFieldInserted(fieldNumber)) }
void CMacroKeyData::CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display) {
    FOR_NON_EMPTY(CheckPanelCapabilities(document, display))
}
void CMacroKeyData::CollectTags(CTagVector* tags) { FOR_NON_EMPTY(CollectTags(tags)) }
void CMacroKeyData::AddTagsToProject() { FOR_NON_EMPTY(AddTagsToProject()) }
void CMacroKeyData::CollectAddresses(std::vector<std::unique_ptr<CRefField>>& references) {
    FOR_NON_EMPTY(CollectAddresses(references))
}
void CMacroKeyData::CollectFieldRecords(std::vector<tagFIELDREC*>& records) { FOR_NON_EMPTY(CollectFieldRecords(records)) }
void CMacroKeyData::ValidateAddresses(int networkNode) { FOR_NON_EMPTY(ValidateAddresses(networkNode)) }
void CMacroKeyData::RefreshAddresses() { FOR_NON_EMPTY(RefreshAddresses()) }
void CMacroKeyData::OnLanguageInserted(int index, int source) { FOR_NON_EMPTY(OnLanguageInserted(index, source)) }
void CMacroKeyData::OnLanguageDeleted(int index) { FOR_NON_EMPTY(OnLanguageDeleted(index)) }

#undef FOR_NON_EMPTY

// Adds up the results of the macros, so that a total of 0 tells the caller that nothing was
// affected.
int CMacroKeyData::OnObjectDeleted(DWORD objectId) {
    int count = 0;
    for (CPrimitiveDataVector* macro : macros_)
        if (!macro->IsEmpty()) count += macro->OnObjectDeleted(objectId);
    return count;
}

int CMacroKeyData::OnTrendBufferDeleted(LONG bufferId) {
    int count = 0;
    for (CPrimitiveDataVector* macro : macros_)
        if (!macro->IsEmpty()) count += macro->OnTrendBufferDeleted(bufferId);
    return count;
}

void CMacroKeyData::DeleteInvalid(model::PavimoDocServices* document) {
    for (CPrimitiveDataVector* macro : macros_) macro->DeleteInvalid(document);
}

void CMacroKeyData::CheckTagBindings(std::vector<std::unique_ptr<model::TagBinding>>& changes,
                                     std::vector<CRefField*>& references, const std::string& label) {
    for (int i = 0; i < kMacroCount; ++i) {
        if (macros_[i]->IsEmpty()) continue;
        // The power-up macro is reported under its own fixed text, the others under the caller's
        // label.
        const std::string text = macros_[i] == &powerUp_ ? model::LoadModelString(kPowerUpText) : label;
        macros_[i]->CheckTagBindings(changes, references, text);
    }
}

// The caller owns the copy.
CMacroKeyData* CMacroKeyData::Clone() const {
    auto* copy = new CMacroKeyData;
    copy->CopyFrom(*this);
    return copy;
}

void CMacroKeyData::CopyFrom(const CMacroKeyData& other) {
    if (&other == this) return;
    CopyNumbers(other);
    keyCode_ = other.keyCode_;
    // Copies macro by macro into this key's own vectors. The pointers in macros_ are not copied,
    // as they would then refer to the other key.
    for (int i = 0; i < kMacroCount; ++i) macros_[i]->CopyFrom(*other.macros_[i]);
    SetAuxNumber(other.GetAuxNumber());
}

// Returns null for any event type outside the four. The store and load loops use exactly these
// four and so do not test the result.
CPrimitiveDataVector* CMacroKeyData::GetPrimitiveList(int eventType) {
    for (int i = 0; i < kMacroCount; ++i)
        if (kEventTypes[i] == eventType) return macros_[i];
    return nullptr;
}

const CPrimitiveDataVector* CMacroKeyData::GetPrimitiveList(int eventType) const {
    return const_cast<CMacroKeyData*>(this)->GetPrimitiveList(eventType);
}

// With an unknown event type nothing happens and the caller's macro is left untouched.
void CMacroKeyData::SetPrimitiveList(int eventType, CPrimitiveDataVector& macro) {
    if (CPrimitiveDataVector* own = GetPrimitiveList(eventType)) own->TakeOver(macro);
}

std::string CMacroKeyData::GetKeyName() const {
    // Codes 33 to 68 are the function keys: 33 is shown as number 1, 68 as number 36.
    if (keyCode_ >= 33 && keyCode_ <= 68) {
        CString name;
        name.Format(model::LoadModelString(kFunctionKeyFormat).c_str(), keyCode_ - 32);
        return std::string(name.GetString());
    }
    for (const KeyNameRow& row : kKeyNames)
        if (keyCode_ >= row.first && keyCode_ <= row.last)
            return model::LoadModelString(row.firstString + (keyCode_ - row.first));
    // Codes outside all ranges have no name and give an empty string.
    return {};
}

void CMacroKeyData::GetDescriptions(CStringArray& descriptions) const {
    for (const CPrimitiveDataVector* macro : macros_)
        if (!macro->IsEmpty()) macro->GetDescriptions(descriptions);
}

void CMacroKeyData::CollectByOpcode(std::vector<CPrimitiveData*>& list, SHORT opcode) const {
    for (const CPrimitiveDataVector* macro : macros_)
        if (!macro->IsEmpty()) macro->CollectByOpcode(list, opcode);
}

void CMacroKeyData::GetMaxToggleKeyNumber(int& number) const {
    for (const CPrimitiveDataVector* macro : macros_)
        if (!macro->IsEmpty()) macro->GetMaxToggleKeyNumber(number);
}

void CMacroKeyData::RemoveNotAllowed(int context, int eventType) {
    for (CPrimitiveDataVector* macro : macros_)
        if (!macro->IsEmpty()) macro->RemoveNotAllowed(context, eventType);
}

// Counterpart of GetImageEventType. Both return 0 for no match, which is neither an event image
// nor one of the listed types.
int GetEventTypeImage(int eventType) {
    for (int i = 0; i < kMacroCount; ++i)
        if (kEventTypes[i] == eventType) return kEventImages[i];
    return 0;
}

int GetImageEventType(int image) {
    for (int i = 0; i < kMacroCount; ++i)
        if (kEventImages[i] == image) return kEventTypes[i];
    return 0;
}

int GetKeyImage(WORD keyCode) {
    // Code 33 gives image 84 and code 68 gives 119, just below the lowest image in kKeyImages.
    if (keyCode >= 33 && keyCode <= 68) return keyCode + 51;
    // All touch keys share one image.
    if (model::IsTouchKey(keyCode)) return 18;
    for (const KeyImageRow& row : kKeyImages)
        if (keyCode >= row.first && keyCode <= row.last) return row.firstImage + (keyCode - row.first);
    return 0;
}

// Images 17, 18, 19 and 25 are those in kEventImages and each has its own result. The order is not
// continuous, as 17 gives 74 but 18 gives 73, so it cannot be replaced by an offset.
int GetNodeImage(int nodeImage) {
    switch (nodeImage) {
    case 13: case 14: case 15: case 16: case 24: return 72;
    case 17: return 74;
    case 18: return 73;
    case 19: return 75;
    case 25: return 76;
    default: return 0;
    }
}
