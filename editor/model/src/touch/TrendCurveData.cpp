/*
 * Keeps one trend curve as a flat record whose six text fields hold heap addresses that this
 * object owns, along with preview samples and two references bound to fields inside that record.
 * Records come in through CopyFromRecord and go out through CopyRecordOut; both duplicate the
 * texts, so each side frees its own. Serialize writes the record with its addresses blanked and
 * the strings behind it. The two copying constructors run the default one first, so that the
 * references are bound before foreign data arrives.
 */
#include "model/touch/TrendCurveData.h"

#include <cstring>

#include "afx/CArchive.h"
#include "model/chunks/ChunkUtils.h"
#include "model/project/ModelStrings.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/TrendObjectSupport.h"
#include "model/TrendResource.h"
#include "win32/heaptext.h"
#include "win32/memory.h"

IMPLEMENT_SERIAL(CTrendCurveData, CDataChunk, 0)

namespace {

// Freeing, copying and serializing all walk this table. Its order is also the order of the strings
// in the archive, so a moved entry would put stored texts into the wrong fields.
constexpr std::size_t kCurveTexts[] = {offsetof(sTRENDCURVEREC, bufferName), offsetof(sTRENDCURVEREC, text6),
                                       offsetof(sTRENDCURVEREC, text10),     offsetof(sTRENDCURVEREC, yMinName),
                                       offsetof(sTRENDCURVEREC, yMaxName),   offsetof(sTRENDCURVEREC, yCurName)};
constexpr LONG kDefaultYMax = 50;
constexpr int kDrawStyles = 8;
constexpr int kSizes = 3;

BYTE* At(sTRENDCURVEREC& record, std::size_t offset) { return reinterpret_cast<BYTE*>(&record) + offset; }
const BYTE* At(const sTRENDCURVEREC& record, std::size_t offset) {
    return reinterpret_cast<const BYTE*>(&record) + offset;
}

// An empty text is kept as address 0, without a block. Otherwise the block is one byte longer than
// the text, which leaves room for the terminator.
VADDR CopyOf(const std::string& text) {
    if (text.empty()) return 0;
    const VADDR copy = win32::heapCalloc(text.size() + 1);
    if (auto bytes = win32::resolve(copy, text.size() + 1); !bytes.empty())
        std::memcpy(bytes.data(), text.data(), text.size());
    return copy;
}

}  // namespace

CTrendCurveData::CTrendCurveData() {
    record_.yMax = kDefaultYMax;
    ResetReferences();
    preview_.GenerateSamples();
}

CTrendCurveData::CTrendCurveData(const CTrendCurveData& other) : CTrendCurveData() { CopyFrom(other); }

CTrendCurveData::CTrendCurveData(const sTRENDCURVEREC& record) : CTrendCurveData() { CopyFromRecord(record); }

CTrendCurveData::~CTrendCurveData() { FreeRecord(record_); }

// The references work on fields of record_ by address, so each object has to bind its own and
// cannot take over those of another.
void CTrendCurveData::ResetReferences() {
    yMinRef_.SetFieldRecord(&record_.yMinRef);
    yMaxRef_.SetFieldRecord(&record_.yMaxRef);
    yMinRef_.SetDefaults();
    yMaxRef_.SetDefaults();
    model::SetTouchVariableDefaults(record_.yMinRef);
    model::SetTouchVariableDefaults(record_.yMaxRef);
}

std::string CTrendCurveData::GetTypeName() const { return model::LoadModelString(IDS_TREND_CURVE_TYPE_NAME); }

bool CTrendCurveData::UsesColour(int index) const {
    return index == record_.colour || index == record_.yGridColour || index == record_.colour98 ||
           index == record_.colour163;
}

// Storing 0 after each release makes a second call on the same record harmless. CTrendWndData also
// uses this on curve records that lie in a plain heap array.
void CTrendCurveData::FreeRecord(sTRENDCURVEREC& record) {
    for (std::size_t offset : kCurveTexts) {
        win32::heapFree(model::LoadAddress(At(record, offset)));
        model::StoreAddress(At(record, offset), 0);
    }
}

void CTrendCurveData::CopyFromRecord(const sTRENDCURVEREC& source) {
    // Without this test a self-copy would free the very texts it is about to duplicate.
    if (&source == &record_) return;
    FreeRecord(record_);
    // The byte copy brings in the source's text addresses. The loop below replaces each with a
    // duplicate before anything can free them twice.
    std::memcpy(&record_, &source, sizeof record_);
    for (std::size_t offset : kCurveTexts)
        model::StoreAddress(At(record_, offset), model::DuplicateHeapText(model::LoadAddress(At(source, offset))));
    model::ClearFieldRecordBlocks(record_.yMinRef);
    model::ClearFieldRecordBlocks(record_.yMaxRef);
    yMinRef_.LoadFromPageRecord(&record_.yMinRef, nullptr, nullptr);
    yMaxRef_.LoadFromPageRecord(&record_.yMaxRef, nullptr, nullptr);
}

// The target is overwritten without being freed, so it must own no texts beforehand. Afterwards it
// owns duplicates, which FreeRecord releases.
void CTrendCurveData::CopyRecordOut(sTRENDCURVEREC& target) const {
    std::memcpy(&target, &record_, sizeof target);
    for (std::size_t offset : kCurveTexts)
        model::StoreAddress(At(target, offset), model::DuplicateHeapText(model::LoadAddress(At(record_, offset))));
}

void CTrendCurveData::CopyFrom(const CTrendCurveData& other) {
    CopyNumbers(other);
    CopyFromRecord(other.record_);
    preview_ = other.preview_;
}

void CTrendCurveData::SetDefaults() {
    FreeRecord(record_);
    std::memset(&record_, 0, sizeof record_);
    record_.yMax = kDefaultYMax;
    ResetReferences();
}

// The style byte holds the draw style in its upper four bits and the size in its lower four: 0x52
// gives draw style 5 and size 2. With the top bit set the draw style reads as 0.
int CTrendCurveData::GetDrawStyle() const {
    if (record_.style & 0x80) return 0;
    const int style = record_.style >> 4;
    return style < kDrawStyles ? style : 0;
}

int CTrendCurveData::GetSize() const {
    const int size = record_.style & 0x0F;
    return size < kSizes ? size : 0;
}

// Keeps the size bits: with 0x52 stored, style 3 gives 0x32, and an out-of-range style such as 8
// gives 0x02.
void CTrendCurveData::SetDrawStyle(int style) {
    if (style < 0 || style >= kDrawStyles) style = 0;
    record_.style = static_cast<BYTE>((record_.style & 0x0F) | (style << 4));
}

void CTrendCurveData::SetSize(int size) {
    if (size < 0 || size >= kSizes) size = 0;
    record_.style = static_cast<BYTE>((record_.style & 0xF0) | size);
}

void CTrendCurveData::SetBuffer(WORD id, const std::string& name) {
    record_.bufferId = id;
    win32::heapFree(record_.bufferName);
    record_.bufferName = CopyOf(name);
}

std::string CTrendCurveData::GetBufferName() const { return win32::textAt(record_.bufferName); }
std::string CTrendCurveData::GetYMinName() const { return win32::textAt(record_.yMinName); }
std::string CTrendCurveData::GetYMaxName() const { return win32::textAt(record_.yMaxName); }
std::string CTrendCurveData::GetYCurName() const { return win32::textAt(record_.yCurName); }

// The arguments run yMin, yCur, yMax. All are strings, so a call with two of them swapped still
// compiles.
void CTrendCurveData::SetVariableNames(const std::string& yMin, const std::string& yCur, const std::string& yMax) {
    win32::heapFree(record_.yMinName);
    win32::heapFree(record_.yCurName);
    win32::heapFree(record_.yMaxName);
    record_.yMinName = CopyOf(yMin);
    record_.yCurName = CopyOf(yCur);
    record_.yMaxName = CopyOf(yMax);
}

void CTrendCurveData::Serialize(CArchive& ar) {
    CDataChunk::Serialize(ar);
    VADDR texts[std::size(kCurveTexts)] = {};
    if (ar.IsStoring()) {
        // Only this local copy gets its addresses blanked; record_ goes on owning the texts that
        // are written after the block.
        sTRENDCURVEREC block = record_;
        for (std::size_t offset : kCurveTexts) model::StoreAddress(At(block, offset), 0);
        ar.Write(&block, sizeof block);
        for (std::size_t i = 0; i < std::size(kCurveTexts); ++i)
            texts[i] = model::LoadAddress(At(record_, kCurveTexts[i]));
        model::SerializeCharStringArray(texts, static_cast<int>(std::size(kCurveTexts)), ar);
        return;
    }
    sTRENDCURVEREC block{};
    // Reading into a local block means that a short archive throws while record_ is still intact.
    model::ReadArchiveBlock(ar, &block, sizeof block);
    // Addresses in the bytes read name nothing of this process.
    for (std::size_t offset : kCurveTexts) model::StoreAddress(At(block, offset), 0);
    model::ClearFieldRecordBlocks(block.yMinRef);
    model::ClearFieldRecordBlocks(block.yMaxRef);
    FreeRecord(record_);
    record_ = block;
    yMinRef_.SetFieldRecord(&record_.yMinRef);
    yMaxRef_.SetFieldRecord(&record_.yMaxRef);
    try {
        model::SerializeCharStringArray(texts, static_cast<int>(std::size(kCurveTexts)), ar);
    } catch (...) {
        // Strings read before the failure are handed to record_, so the destructor releases them.
        for (std::size_t i = 0; i < std::size(kCurveTexts); ++i)
            model::StoreAddress(At(record_, kCurveTexts[i]), texts[i]);
        throw;
    }
    for (std::size_t i = 0; i < std::size(kCurveTexts); ++i) model::StoreAddress(At(record_, kCurveTexts[i]), texts[i]);
}
