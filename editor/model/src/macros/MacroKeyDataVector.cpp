/*
 * Owns the macro keys of one table as raw CMacroKeyData pointers and offers lookup by key code,
 * copying, pruning, renumbering and archiving. Document events are passed on to the keys one after
 * another, and each key updates its own actions. Copies are made with Clone, so two vectors do not
 * share a key, and the destructor deletes what is left. Touch keys are tied to the project's
 * trigger table by number: key code = KEY_CODE_USER_BASE + the number stored in the trigger
 * record. CompactTouchKeys changes both sides together, because writing only one of them would
 * break that link.
 */
#include "model/macros/MacroKeyDataVector.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "model/project/ModelStrings.h"
#include "model/touch/TouchCellVector.h"
#include "model/fields/FieldRecVector.h"
#include "model/macros/PrimitiveKinds.h"
#include "model/macros/MacroHost.h"
#include "modelservices/PavimoDocServices.h"
#include "model/touch/TouchCellData.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

constexpr WORD kArchiveVersion = 0x0100;
constexpr UINT kTouchKeyLimitText = 10454;
constexpr SHORT kSelectFieldOpcode = 89;
constexpr std::size_t kTriggerRecordSize = 61;
// Byte offset of the trigger number inside a record; the number of record 2 is thus at byte 2 * 61
// + 18 = 140.
constexpr std::size_t kTriggerKeyAt = 18;

// The trigger table: {DWORD count, address of count 61-byte records}.
std::span<BYTE> TriggerRecords(const sPROJECT* project) {
    // The returned span is a view of the project's own memory, not a copy, so writes through it
    // change the project. A missing project, table or header gives an empty span, which callers
    // treat as zero triggers.
    if (!project || !project->triggers) return {};
    auto head = win32::resolve(project->triggers, 2 * sizeof(DWORD));
    if (head.empty()) return {};
    DWORD count = 0;
    VADDR records = 0;
    std::memcpy(&count, head.data(), sizeof count);
    std::memcpy(&records, head.data() + sizeof count, sizeof records);
    if (count == 0) return {};
    // Only as many records as the block holds are read.
    auto bytes = win32::resolve(records);
    // With a count of 10 but a block of 200 bytes, 200 / 61 = 3 records are used and the span
    // covers 183 bytes, so its size is a whole multiple of the record size.
    const std::size_t whole = std::min<std::size_t>(count, bytes.size() / kTriggerRecordSize);
    return bytes.first(whole * kTriggerRecordSize);
}

// The index must be below records.size() / kTriggerRecordSize; it is not checked here. The bytes
// are copied with memcpy because 61-byte records leave the WORD at odd addresses for some of them.
WORD TriggerNumber(std::span<const BYTE> records, std::size_t index) {
    WORD number = 0;
    std::memcpy(&number, records.data() + index * kTriggerRecordSize + kTriggerKeyAt, sizeof number);
    return number;
}

void SetTriggerNumber(std::span<BYTE> records, std::size_t index, WORD number) {
    std::memcpy(records.data() + index * kTriggerRecordSize + kTriggerKeyAt, &number, sizeof number);
}

sPROJECT* CurrentProject() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

}  // namespace

namespace model {

// Gives the numbers in table order and without KEY_CODE_USER_BASE; a caller that wants key codes
// has to add it.
std::vector<WORD> TriggerKeyNumbers(const sPROJECT* project) {
    const auto records = TriggerRecords(project);
    std::vector<WORD> numbers;
    for (std::size_t i = 0; i < records.size() / kTriggerRecordSize; ++i) numbers.push_back(TriggerNumber(records, i));
    return numbers;
}

}  // namespace model

CMacroKeyDataVector::~CMacroKeyDataVector() { DeleteAll(); }

// Pointers handed out earlier, for example by FindKey, dangle after this call.
void CMacroKeyDataVector::DeleteAll() {
    for (CMacroKeyData* key : keys_) delete key;
    keys_.clear();
}

UINT CMacroKeyDataVector::GetClipboardFormat() const {
    return model::CurrentMacroHost().ClipboardFormat("PavMacroKeyVector");
}

void CMacroKeyDataVector::OnPageDeleted(int pageNumber) {
    for (CMacroKeyData* key : keys_) key->OnPageDeleted(pageNumber);
}
void CMacroKeyDataVector::OnPageInserted(int pageNumber) {
    for (CMacroKeyData* key : keys_) key->OnPageInserted(pageNumber);
}
void CMacroKeyDataVector::OnReportDeleted(int reportNumber) {
    for (CMacroKeyData* key : keys_) key->OnReportDeleted(reportNumber);
}
// Returns the sum of what the keys report, so 0 means that no key reported a hit.
int CMacroKeyDataVector::OnObjectDeleted(DWORD objectId) {
    int count = 0;
    for (CMacroKeyData* key : keys_) count += key->OnObjectDeleted(objectId);
    return count;
}
int CMacroKeyDataVector::OnTrendBufferDeleted(LONG bufferId) {
    int count = 0;
    for (CMacroKeyData* key : keys_) count += key->OnTrendBufferDeleted(bufferId);
    return count;
}
void CMacroKeyDataVector::OnFieldDeleted(int fieldNumber) {
    for (CMacroKeyData* key : keys_) key->OnFieldDeleted(fieldNumber);
}
void CMacroKeyDataVector::OnFieldInserted(int fieldNumber) {
    for (CMacroKeyData* key : keys_) key->OnFieldInserted(fieldNumber);
}
void CMacroKeyDataVector::CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display) {
    for (CMacroKeyData* key : keys_) key->CheckPanelCapabilities(document, display);
}
void CMacroKeyDataVector::CheckTagBindings(std::vector<std::unique_ptr<model::TagBinding>>& changes,
                                           std::vector<CRefField*>& references, const std::string& label) {
    for (CMacroKeyData* key : keys_) key->CheckTagBindings(changes, references, label);
}
void CMacroKeyDataVector::CollectTags(CTagVector* tags) {
    for (CMacroKeyData* key : keys_) key->CollectTags(tags);
}
void CMacroKeyDataVector::AddTagsToProject() {
    for (CMacroKeyData* key : keys_) key->AddTagsToProject();
}
void CMacroKeyDataVector::CollectAddresses(std::vector<std::unique_ptr<CRefField>>& references) {
    for (CMacroKeyData* key : keys_) key->CollectAddresses(references);
}
void CMacroKeyDataVector::CollectFieldRecords(std::vector<tagFIELDREC*>& records) {
    for (CMacroKeyData* key : keys_) key->CollectFieldRecords(records);
}
void CMacroKeyDataVector::ValidateAddresses(int networkNode) {
    for (CMacroKeyData* key : keys_) key->ValidateAddresses(networkNode);
}
void CMacroKeyDataVector::RefreshAddresses() {
    for (CMacroKeyData* key : keys_) key->RefreshAddresses();
}
void CMacroKeyDataVector::OnLanguageInserted(int index, int source) {
    for (CMacroKeyData* key : keys_) key->OnLanguageInserted(index, source);
}
void CMacroKeyDataVector::OnLanguageDeleted(int index) {
    for (CMacroKeyData* key : keys_) key->OnLanguageDeleted(index);
}

// Each key first prunes its own actions and is then judged as a whole, so a key can become invalid
// through that pruning.
void CMacroKeyDataVector::DeleteInvalid(model::PavimoDocServices* document) {
    // The index moves on only when a key is kept. With keys A, B, C and B invalid, erasing slot 1
    // moves C into it, and the next round looks at slot 1 again.
    for (std::size_t i = 0; i < keys_.size();) {
        CMacroKeyData* key = keys_[i];
        key->DeleteInvalid(document);
        if (key->IsValid()) {
            ++i;
            continue;
        }
        // The host is told while the key still exists, since it receives a reference to it; the
        // delete has to stay after this call.
        model::CurrentMacroHost().ChunkRemoved(document, *key);
        keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
        delete key;
    }
}

// Returns the first key with the code, still owned by the vector. The flag matters for
// KEY_CODE_POWER_UP alone: a missing power-up key is appended empty, while any other missing code
// gives null even with the flag set.
CMacroKeyData* CMacroKeyDataVector::FindKey(WORD keyCode, BOOL createPowerUp) {
    for (CMacroKeyData* key : keys_)
        if (key->GetKeyCode() == keyCode) return key;
    if (!createPowerUp || keyCode != KEY_CODE_POWER_UP) return nullptr;
    keys_.push_back(new CMacroKeyData(KEY_CODE_POWER_UP));
    return keys_.back();
}

// Removes the first match only; if several keys share the code, the later ones stay.
BOOL CMacroKeyDataVector::RemoveKey(WORD keyCode) {
    auto it = std::find_if(keys_.begin(), keys_.end(), [&](CMacroKeyData* k) { return k->GetKeyCode() == keyCode; });
    if (it == keys_.end()) return FALSE;
    delete *it;
    keys_.erase(it);
    return TRUE;
}

// Compares pointers, not key codes. A key that is not in this vector is left alone and not
// deleted.
void CMacroKeyDataVector::DeleteKeyData(CMacroKeyData* key) {
    auto it = std::find(keys_.begin(), keys_.end(), key);
    if (it == keys_.end()) return;
    delete *it;
    keys_.erase(it);
}

// Null is ignored. There is no check for an existing key with the same code, so duplicates are
// possible and FindKey then returns the earlier one.
void CMacroKeyDataVector::AppendCopy(const CMacroKeyData* key) {
    if (key) keys_.push_back(key->Clone());
}

void CMacroKeyDataVector::AppendCopiesOf(const CMacroKeyDataVector& other) {
    // Appending to the list while looping over it would invalidate the loop's iterators.
    if (&other == this) return;
    for (const CMacroKeyData* key : other.keys_) AppendCopy(key);
}

// Objects of other classes are skipped, and a touch object without a key macro adds nothing
// because AppendCopy ignores null.
void CMacroKeyDataVector::AppendTouchObjectKeys(CTouchCellVector& objects) {
    for (CObDataChunk* object : objects)
        if (auto* touchObject = dynamic_cast<CTouchCellData*>(object)) AppendCopy(touchObject->GetKeyMacro());
}

void CMacroKeyDataVector::RemoveKeysOf(const CMacroKeyDataVector& other) {
    // The codes are collected before anything is removed, so the loop does not run over a list
    // that RemoveKey is changing when the vector is passed to itself.
    std::vector<WORD> codes;
    for (const CMacroKeyData* key : other.keys_) codes.push_back(key->GetKeyCode());
    for (WORD code : codes) RemoveKey(code);
}

void CMacroKeyDataVector::CopyFrom(const CMacroKeyDataVector& other) {
    // Without this test a self-copy would delete its own keys before reading them.
    if (&other == this) return;
    DeleteAll();
    AppendCopiesOf(other);
    context_ = other.context_;
    tableId_ = other.tableId_;
    treeItem_ = other.treeItem_;
}

void CMacroKeyDataVector::KeepTouchKeys() {
    // The predicate deletes each key it rejects. This works because it is applied exactly once per
    // element and the erased slots are not dereferenced afterwards.
    std::erase_if(keys_, [](CMacroKeyData* key) {
        if (key->IsTouchKey()) return false;
        delete key;
        return true;
    });
}

BOOL CMacroKeyDataVector::HasPanelKeyOf(const CMacroKeyDataVector& other) const {
    // FindKey is not const because it can add a power-up key; passing FALSE below keeps the other
    // vector unchanged.
    auto& others = const_cast<CMacroKeyDataVector&>(other);
    for (const CMacroKeyData* key : keys_)
        if (!key->IsTouchKey() && others.FindKey(key->GetKeyCode(), FALSE)) return TRUE;
    return FALSE;
}

// Copies only the non-touch keys, filtered for the target context and event type. Overwrite mode
// replaces the content of an existing key, skip mode leaves it as it is, and any other mode
// appends the copy even if the code is already present.
void CMacroKeyDataVector::CopyKeysFrom(const CMacroKeyDataVector& source, int mode, int context, int eventType) {
    if (&source == this) return;
    for (const CMacroKeyData* key : source.keys_) {
        if (key->IsTouchKey()) continue;
        // The smart pointer frees the clone on the paths that do not append it; release() hands it
        // to the vector on the one that does.
        std::unique_ptr<CMacroKeyData> copy(key->Clone());
        copy->RemoveNotAllowed(context, eventType);
        if (mode == COPY_KEYS_OVERWRITE || mode == COPY_KEYS_SKIP) {
            // TRUE makes FindKey add a missing power-up key, so in overwrite mode the power-up
            // actions reach the target through CopyFrom even when it had no such key.
            if (CMacroKeyData* target = FindKey(copy->GetKeyCode(), TRUE)) {
                if (mode == COPY_KEYS_OVERWRITE) target->CopyFrom(*copy);
                continue;
            }
        }
        keys_.push_back(copy.release());
    }
}

// Returns a free touch key number without KEY_CODE_USER_BASE. An empty vector gives 1, and touch
// keys 1 and 2 give 3.
int CMacroKeyDataVector::GetNextUserKeyCode() const {
    int highest = 0;
    int keyCount = 0;
    std::set<int> taken;
    for (const CMacroKeyData* key : keys_) {
        if (!key) continue;
        ++keyCount;
        if (!key->IsTouchKey()) continue;
        const int number = key->GetKeyCode() & ~KEY_CODE_USER_BASE;
        taken.insert(number);
        highest = std::max(highest, number);
    }
    // keyCount includes the panel keys. Gaps are searched only when the highest number exceeds
    // that count: touch keys 1 and 5 alone give a count of 2, below 5, and the search returns 2.
    if (keyCount >= highest) return highest + 1;
    for (int number = 1; number < highest; ++number)
        if (!taken.count(number)) return number;
    return highest + 1;
}

// Renumbers the triggers 1, 2, 3 and so on in table order and moves their keys along, so triggers
// 3 and 5 become 1 and 2. Returns TRUE if a key was deleted or a number changed on either side.
BOOL CMacroKeyDataVector::CompactTouchKeys() {
    const auto records = TriggerRecords(CurrentProject());
    const std::size_t triggers = records.size() / kTriggerRecordSize;
    bool changed = false;

    std::set<WORD> existing;
    for (std::size_t i = 0; i < triggers; ++i) existing.insert(static_cast<WORD>(KEY_CODE_USER_BASE + TriggerNumber(records, i)));
    const std::size_t before = keys_.size();
    // The key code alone decides, so a panel key that matches no trigger goes too, and an empty
    // trigger table empties the vector. Callers must pass a vector for which that is acceptable.
    std::erase_if(keys_, [&](CMacroKeyData* key) {
        if (existing.count(key->GetKeyCode())) return false;
        delete key;
        return true;
    });
    changed = keys_.size() != before;

    // Each trigger's key is found before any is renumbered, so a key that
    // takes a number another trigger had is not found again for that one.
    const std::size_t numbered = std::min<std::size_t>(triggers, USER_KEY_LIMIT);
    std::vector<CMacroKeyData*> owners(numbered, nullptr);
    std::set<CMacroKeyData*> claimed;
    for (std::size_t i = 0; i < numbered; ++i) {
        CMacroKeyData* key = FindKey(static_cast<WORD>(KEY_CODE_USER_BASE + TriggerNumber(records, i)), FALSE);
        // When two triggers carry the same number, the first one gets the key and the later one
        // has no owner, so a key is not renumbered twice.
        if (key && claimed.insert(key).second) owners[i] = key;
    }
    // With triggers numbered 2 and 1, the first key becomes 1 and the second 2. Looking up number
    // 1 at this stage would find the first key again, which is why the owners were stored
    // beforehand.
    for (std::size_t i = 0; i < numbered; ++i) {
        const WORD number = static_cast<WORD>(i + 1);
        if (TriggerNumber(records, i) != number) {
            SetTriggerNumber(records, i, number);
            changed = true;
        }
        const WORD code = static_cast<WORD>(KEY_CODE_USER_BASE + number);
        if (owners[i] && owners[i]->GetKeyCode() != code) {
            owners[i]->SetKeyCode(code);
            changed = true;
        }
    }
    if (triggers > USER_KEY_LIMIT)
        MessageBox(nullptr, model::LoadModelString(kTouchKeyLimitText).c_str(), nullptr, MB_OK);
    return changed ? TRUE : FALSE;
}

// Actions hold a field as its 1-based position, which sorting changes. The record pointer is
// therefore noted for each action, the list is rebuilt, and the new position is written back: an
// action on field 3 gets 1 if that record ends up first.
void CMacroKeyDataVector::RenumberFieldReferences(CFieldRecVector& fields) {
    std::vector<CPrimitiveData*> actions;
    CollectByOpcode(actions, kSelectFieldOpcode);
    std::vector<std::pair<CPrimitiveGotoField*, CFieldRec*>> remembered;
    for (CPrimitiveData* action : actions) {
        auto* select = dynamic_cast<CPrimitiveGotoField*>(action);
        if (!select) continue;
        const int number = select->GetFieldNumber();
        // Numbers outside 1..size point to no record; such actions keep the number they have.
        if (number > 0 && static_cast<std::size_t>(number) <= fields.size())
            remembered.emplace_back(select, fields[static_cast<std::size_t>(number) - 1]);
    }
    std::vector<CFieldRec*> all(fields.begin(), fields.end());
    // The record pointers are inserted again right after this, so clear() must only empty the list
    // and not destroy the records.
    fields.clear();
    for (CFieldRec* field : all) fields.InsertByPosition(field);
    for (auto& [select, field] : remembered) {
        auto it = std::find(fields.begin(), fields.end(), field);
        if (it != fields.end()) select->SetFieldNumber(static_cast<int>(it - fields.begin()) + 1);
    }
}

int CMacroKeyDataVector::GetMaxToggleKeyNumber() const {
    int number = 0;
    for (const CMacroKeyData* key : keys_) key->GetMaxToggleKeyNumber(number);
    return number;
}

void CMacroKeyDataVector::CollectByOpcode(std::vector<CPrimitiveData*>& list, SHORT opcode) const {
    for (const CMacroKeyData* key : keys_) key->CollectByOpcode(list, opcode);
}

// Both branches must keep the same order: version, context, table id, key count, then the keys.
// treeItem_ is not archived, although CopyFrom copies it.
void CMacroKeyDataVector::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kArchiveVersion << static_cast<LONG>(context_) << static_cast<LONG>(tableId_)
           << static_cast<DWORD>(keys_.size());
        for (CMacroKeyData* key : keys_) key->Serialize(ar);
        return;
    }
    WORD version = 0;
    LONG context = 0, tableId = 0;
    DWORD count = 0;
    ar >> version >> context >> tableId >> count;
    context_ = context;
    tableId_ = tableId;
    // Loaded keys are added to those already held, so a caller that wants only the archived keys
    // has to start with an empty vector.
    for (DWORD i = 0; i < count; ++i) {
        // If reading throws, the smart pointer frees the unfinished key.
        auto key = std::make_unique<CMacroKeyData>();
        key->Serialize(ar);
        keys_.push_back(key.release());
    }
}
