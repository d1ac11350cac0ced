#include "model/macros/PrimitiveDataVector.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "afx/TypedArrays.h"
#include "model/macros/MacroHost.h"
#include "model/macros/PrimitiveFactory.h"

namespace {

constexpr WORD kArchiveVersion = 0x0100;
constexpr SHORT kSetToggleKeyOpcode = 96;
// The length word counts the bytes after itself: the block size less the
// word and the 4 spare bytes that every allocation carries.
constexpr DWORD kBlockSpare = 6;
constexpr DWORD kBlockBase = 12;

WORD ReadWord(std::span<const BYTE> bytes, std::size_t at) {
    WORD value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

void WriteWord(std::span<BYTE> bytes, std::size_t at, WORD value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

}  // namespace

CPrimitiveDataVector::~CPrimitiveDataVector() { DeleteAll(); }

void CPrimitiveDataVector::DeleteAll() {
    for (CPrimitiveData* primitive : primitives_) delete primitive;
    primitives_.clear();
}

UINT CPrimitiveDataVector::GetClipboardFormat() const {
    return model::CurrentMacroHost().ClipboardFormat("PavMacroVector");
}

void CPrimitiveDataVector::OnReportDeleted(int reportNumber) {
    for (CPrimitiveData* p : primitives_) p->OnReportDeleted(reportNumber);
}
void CPrimitiveDataVector::OnPageDeleted(int pageNumber) {
    for (CPrimitiveData* p : primitives_) p->OnPageDeleted(pageNumber);
}
void CPrimitiveDataVector::OnPageInserted(int pageNumber) {
    for (CPrimitiveData* p : primitives_) p->OnPageInserted(pageNumber);
}
void CPrimitiveDataVector::OnFieldDeleted(int fieldNumber) {
    for (CPrimitiveData* p : primitives_) p->OnFieldDeleted(fieldNumber);
}
void CPrimitiveDataVector::OnFieldInserted(int fieldNumber) {
    for (CPrimitiveData* p : primitives_) p->OnFieldInserted(fieldNumber);
}
int CPrimitiveDataVector::OnObjectDeleted(DWORD objectId) {
    int count = 0;
    for (CPrimitiveData* p : primitives_) count += p->OnObjectDeleted(objectId) ? 1 : 0;
    return count;
}
int CPrimitiveDataVector::OnTrendBufferDeleted(LONG bufferId) {
    int count = 0;
    for (CPrimitiveData* p : primitives_) count += p->OnTrendBufferDeleted(bufferId) ? 1 : 0;
    return count;
}
void CPrimitiveDataVector::CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display) {
    for (CPrimitiveData* p : primitives_) p->CheckPanelCapabilities(document, display);
}
void CPrimitiveDataVector::CheckTagBindings(std::vector<std::unique_ptr<model::TagBinding>>& changes,
                                            std::vector<CRefField*>& references, const std::string& label) {
    for (CPrimitiveData* p : primitives_) p->CheckTagBindings(changes, references, label);
}
void CPrimitiveDataVector::CollectTags(CTagVector* tags) {
    for (CPrimitiveData* p : primitives_) p->CollectTags(tags);
}
void CPrimitiveDataVector::AddTagsToProject() {
    for (CPrimitiveData* p : primitives_) p->AddTagsToProject();
}
void CPrimitiveDataVector::CollectAddresses(std::vector<std::unique_ptr<CRefField>>& references) {
    for (CPrimitiveData* p : primitives_) p->CollectAddresses(references);
}
void CPrimitiveDataVector::CollectFieldRecords(std::vector<tagFIELDREC*>& records) {
    for (CPrimitiveData* p : primitives_) p->CollectFieldRecords(records);
}
void CPrimitiveDataVector::ValidateAddresses(int networkNode) {
    for (CPrimitiveData* p : primitives_) p->ValidateAddresses(networkNode);
}
void CPrimitiveDataVector::RefreshAddresses() {
    for (CPrimitiveData* p : primitives_) p->RefreshAddresses();
}
void CPrimitiveDataVector::OnLanguageInserted(int index, int source) {
    for (CPrimitiveData* p : primitives_) p->OnLanguageInserted(index, source);
}
void CPrimitiveDataVector::OnLanguageDeleted(int index) {
    for (CPrimitiveData* p : primitives_) p->OnLanguageDeleted(index);
}

int CPrimitiveDataVector::DeleteInvalid(model::PavimoDocServices* document) {
    int removed = 0;
    for (std::size_t i = 0; i < primitives_.size();) {
        if (primitives_[i]->IsValid()) {
            ++i;
            continue;
        }
        std::unique_ptr<CPrimitiveData> primitive(primitives_[i]);
        primitives_.erase(primitives_.begin() + static_cast<std::ptrdiff_t>(i));
        model::CurrentMacroHost().RecordDeletedPrimitive(document, *this, static_cast<int>(i), std::move(primitive));
        ++removed;
    }
    return removed;
}

void CPrimitiveDataVector::CopyFrom(const CPrimitiveDataVector& other) {
    if (&other == this) return;
    CopyFrom(other.primitives_);
    eventType_ = other.eventType_;
    blockNumber_ = other.blockNumber_;
    treeItem_ = other.treeItem_;
}

void CPrimitiveDataVector::CopyFrom(const std::vector<CPrimitiveData*>& primitives) {
    std::vector<CPrimitiveData*> copies;
    for (const CPrimitiveData* p : primitives)
        if (p)
            if (CPrimitiveData* copy = p->Clone()) copies.push_back(copy);
    DeleteAll();
    primitives_ = std::move(copies);
}

void CPrimitiveDataVector::Remove(CPrimitiveData* primitive) {
    auto it = std::find(primitives_.begin(), primitives_.end(), primitive);
    if (it == primitives_.end()) return;
    delete *it;
    primitives_.erase(it);
}

void CPrimitiveDataVector::AppendCopies(const CPrimitiveDataVector* other) {
    if (!other || other == this) return;
    for (const CPrimitiveData* p : other->primitives_) {
        if (!p) continue;
        std::unique_ptr<CPrimitiveData> copy(p->Clone());
        if (copy && CanAppend(copy.get())) primitives_.push_back(copy.release());
    }
}

BOOL CPrimitiveDataVector::CanAppend(CPrimitiveData* primitive) {
    if (!primitive || primitive->GetOpcode() != kSetToggleKeyOpcode) return TRUE;
    for (const CPrimitiveData* p : primitives_)
        if (p->GetOpcode() == kSetToggleKeyOpcode) return FALSE;
    primitive->NumberToggleKey(model::CurrentMacroHost().SystemMaxToggleKeyNumber() + 1);
    return TRUE;
}

void CPrimitiveDataVector::GetMaxToggleKeyNumber(int& number) const {
    for (const CPrimitiveData* p : primitives_)
        if (p->GetOpcode() == kSetToggleKeyOpcode) number = std::max(number, p->GetToggleKeyNumber());
}

void CPrimitiveDataVector::CollectByOpcode(std::vector<CPrimitiveData*>& list, SHORT opcode) const {
    for (CPrimitiveData* p : primitives_)
        if (p->GetOpcode() == opcode) list.push_back(p);
}

int CPrimitiveDataVector::IndexOf(const CPrimitiveData* primitive) const {
    auto it = std::find(primitives_.begin(), primitives_.end(), primitive);
    return it == primitives_.end() ? -1 : static_cast<int>(it - primitives_.begin());
}

BOOL CPrimitiveDataVector::RemoveNotAllowed(int context, int eventType) {
    std::erase_if(primitives_, [&](CPrimitiveData* p) {
        if (p->IsAllowedIn(context, eventType)) return false;
        delete p;
        return true;
    });
    return TRUE;
}

void CPrimitiveDataVector::GetDescriptions(CStringArray& descriptions) const {
    for (const CPrimitiveData* p : primitives_)
        if (p) descriptions.Add(p->GetDescription().c_str());
}

void CPrimitiveDataVector::PrepareForStore() {
    for (CPrimitiveData* p : primitives_) p->PrepareForStore();
}

DWORD CPrimitiveDataVector::GetBlockSize() const {
    DWORD size = kBlockBase;
    for (const CPrimitiveData* p : primitives_) size += static_cast<DWORD>(p->GetRecordSize());
    return size;
}

bool CPrimitiveDataVector::StoreToBlock(std::span<BYTE> block, WORD blockNumber) const {
    const DWORD size = GetBlockSize();
    if (size - kBlockSpare > MACRO_BLOCK_MAX_LENGTH || primitives_.size() > 0xFFFF) return false;
    if (block.size() < size - (kBlockBase - MACRO_BLOCK_HEAD_SIZE)) return false;
    WriteWord(block, 0, static_cast<WORD>(size - kBlockSpare));
    WriteWord(block, 2, eventType_);
    WriteWord(block, 4, blockNumber);
    WriteWord(block, 6, static_cast<WORD>(primitives_.size()));
    std::size_t at = MACRO_BLOCK_HEAD_SIZE;
    for (const CPrimitiveData* p : primitives_) {
        p->StoreAction(reinterpret_cast<sACTION*>(block.data() + at));
        at += p->GetRecordSize();
    }
    return true;
}

bool CPrimitiveDataVector::LoadFromBlock(std::span<const BYTE> block) {
    if (block.empty()) return true;
    if (block.size() < MACRO_BLOCK_HEAD_SIZE) return false;
    // The length word bounds the records; it may not claim more than the
    // block holds.
    const std::size_t end = std::size_t{2} + ReadWord(block, 0);
    if (end > block.size() || end < MACRO_BLOCK_HEAD_SIZE) return false;
    eventType_ = static_cast<BYTE>(ReadWord(block, 2));
    blockNumber_ = ReadWord(block, 4);
    const WORD count = ReadWord(block, 6);
    // Records are copied out so that each lies aligned and whole.
    std::vector<BYTE> record;
    std::size_t at = MACRO_BLOCK_HEAD_SIZE;
    for (WORD i = 0; i < count; ++i) {
        if (end - at < ACTION_HEADER_SIZE) return false;
        const std::size_t size = ACTION_HEADER_SIZE + std::size_t{ReadWord(block, at + 2)};
        if (end - at < size) return false;
        record.assign(block.begin() + static_cast<std::ptrdiff_t>(at),
                      block.begin() + static_cast<std::ptrdiff_t>(at + size));
        std::unique_ptr<CPrimitiveData> primitive(
            CPrimitiveFactory::CreateFromRecord(reinterpret_cast<const sACTION*>(record.data())));
        if (primitive && primitive->IsValid()) primitives_.push_back(primitive.release());
        at += size;
    }
    return true;
}

void CPrimitiveDataVector::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kArchiveVersion << eventType_ << blockNumber_ << static_cast<DWORD>(primitives_.size());
        for (CPrimitiveData* p : primitives_) p->SerializeAction(ar);
        return;
    }
    WORD version = 0;
    DWORD count = 0;
    ar >> version >> eventType_ >> blockNumber_ >> count;
    CDummyMacro scratch;
    for (DWORD i = 0; i < count; ++i)
        if (CPrimitiveData* primitive = scratch.SerializeAction(ar)) primitives_.push_back(primitive);
}

void CPrimitiveDataVector::TakeOver(CPrimitiveDataVector& other) {
    if (&other == this) return;
    DeleteAll();
    primitives_ = std::move(other.primitives_);
    other.primitives_.clear();
    eventType_ = other.eventType_;
    blockNumber_ = other.blockNumber_;
    treeItem_ = other.treeItem_;
}
