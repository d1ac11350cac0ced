// The alarm set: its blocks, classes, options and font, loaded from and
// stored into the project image.
#include "model/alarms/AlarmData.h"

#include <algorithm>
#include <cstring>

#include "ProjectRecordOffsets.h"
#include "StringFolder.h"
#include "model/project/MLImp.h"
#include "model/panel/PanelDisplayData.h"
#include "model/alarms/AlarmPanel.h"
#include "modelservices/PanelTextHost.h"
#include "modelservices/PavimoDocServices.h"
#include "win32/memory.h"

IMPLEMENT_DYNCREATE(CAlarmData, CDataChunk)

using namespace model::alarms;
using projectrecord::readField;
using projectrecord::writeField;

namespace {

// Offset in the setup block of the address that leads to the alarm extension.
constexpr std::size_t kSetupBlockAlarmExtension = 32;
constexpr BYTE kWindowsFontBit = 0x02;
constexpr int kBlockSizeStep = 16;

// Returns a copy of the header. Changes to it reach the image only through WriteHeader, which
// replaces the whole header, so a copy must not be held across other writes to it.
sALARMHEADER ReadHeader(const sPROJECT& project) {
    sALARMHEADER header;
    std::memcpy(&header, projectrecord::bytesOf(project) + ALARM_SETUP_OFFSET, sizeof header);
    return header;
}

void WriteHeader(sPROJECT& project, const sALARMHEADER& header) {
    std::memcpy(projectrecord::bytesOf(project) + ALARM_SETUP_OFFSET, &header, sizeof header);
}

// Adding 15 before the division rounds up: 17 becomes 32, while 16 stays 16 and 0 stays 0.
int RoundUpToBlockStep(int count) { return (count + kBlockSizeStep - 1) / kBlockSizeStep * kBlockSizeStep; }

// A block size from the image: a multiple of 16 from 16 to 256.
int SaneBlockSize(int size) {
    // A size of 20 gives 32 and 300 gives 256. Zero or a negative difference between two blocks'
    // first alarms ends up as 16.
    return std::clamp(RoundUpToBlockStep(size), kBlockSizeStep, static_cast<int>(CAlarmBlock::kMaxRecords));
}

// Drops the text references of a stored record array and frees it.
template <typename Record, std::size_t kTextAt>
void ReleaseRecordArray(sPROJECT& project, HGLOBAL array) {
    // The walk covers the whole allocation, not the record count. That works because StoreToRecord
    // allocates zeroed memory and more than it fills: the unused tail reads as text id 0, which is
    // skipped just like 0xFFFF.
    if (!array) return;
    const auto bytes = win32::resolve(array);
    for (std::size_t at = 0; at + sizeof(Record) <= bytes.size(); at += sizeof(Record)) {
        const WORD id = readField<WORD>(bytes.data(), at + kTextAt);
        if (id != 0 && id != 0xFFFF) RemoveString(id, &project, nullptr, 0, TRUE);
    }
    GlobalFree(array);
}

}  // namespace

CAlarmData::CAlarmData() {
    SetFontKind(CHUNK_FONT_PANEL);
    const char face[] = "Arial";
    // The size of the array includes the terminating zero, so the face name is complete.
    std::memcpy(logFont_.data() + model::kLogFontFaceOffset, face, sizeof face);
}

CAlarmData::~CAlarmData() {
    // The document's alarm set is a plain pointer kept elsewhere; it is reset here so that it
    // doesn't outlive the object it points to.
    if (model::DocumentAlarmSet() == this) model::SetDocumentAlarmSet(nullptr);
}

void CAlarmData::DeleteBlocks() { blocks_.clear(); }

// The part that Copy and Assign share. It leaves the blocks alone.
void CAlarmData::CopyCommon(const CAlarmData& other) {
    options_.CopyOptions(other.options_);
    SetFontKind(other.GetFontKind());
    iconsChanged = other.iconsChanged;
    optionA_ = other.optionA_;
    optionB_ = other.optionB_;
    windowsFont_ = other.windowsFont_;
    extensionByte_ = other.extensionByte_;
    logFont_ = other.logFont_;
    lineStyle_ = other.lineStyle_;
    colourMode_ = other.colourMode_;
    std::copy(std::begin(other.iconDepths_), std::end(other.iconDepths_), iconDepths_);
    std::copy(std::begin(other.rects_), std::end(other.rects_), rects_);
    CopyIcons(other);
}

void CAlarmData::Copy(const CAlarmData& other) {
    // Copying onto itself would delete the blocks before they could be read.
    if (&other == this) return;
    CopyNumbers(other);
    CopyCommon(other);
    blockCount_ = other.blockCount_;
    DeleteBlocks();
    for (const auto& block : other.blocks_) {
        if (!block) {
            // An empty entry stays an empty entry, so the block positions match those of the
            // source.
            blocks_.emplace_back();
            continue;
        }
        auto copy = std::make_unique<CAlarmBlock>();
        copy->Assign(*block);
        blocks_.push_back(std::move(copy));
    }
}

// Unlike Copy, this keeps the own blocks and doesn't call CopyNumbers.
void CAlarmData::Assign(const CAlarmData& other) {
    if (&other != this) CopyCommon(other);
}

// Follows two steps: the setup block holds the extension's address, and the extension must have at
// least the minimum size. An empty span means there is no extension, so callers test for that
// before they index into it.
std::span<BYTE> CAlarmData::FindExtension(const sPROJECT& project) {
    const auto setup = win32::resolve(project.setupBlock, kSetupBlockAlarmExtension + sizeof(DWORD));
    if (setup.empty()) return {};
    const VADDR extension = readField<DWORD>(setup.data(), kSetupBlockAlarmExtension);
    return win32::resolve(extension, model::alarmext::kMinimumSize);
}

void CAlarmData::ClearLayout() {
    std::fill(std::begin(iconDepths_), std::end(iconDepths_), 0);
    std::fill(std::begin(rects_), std::end(rects_), AlarmLineBox{});
}

// Reads the header and options first, then font and icons from the extension, and lays out the
// line once these are known. The blocks come last. Without an extension the panel font set below
// remains in force.
void CAlarmData::LoadFromProject(sPROJECT& project) {
    ClearLayout();
    const sALARMHEADER header = ReadHeader(project);
    optionA_ = header.optionA;
    optionB_ = header.optionB;
    blockCount_ = header.blockCount;
    windowsFont_ = (header.flags & kWindowsFontBit) ? 1 : 0;
    options_.LoadOptions(project);

    SetFontKind(CHUNK_FONT_PANEL);
    const std::span<BYTE> extension = FindExtension(project);
    if (!extension.empty()) {
        const BYTE fontFlags = extension[model::alarmext::kFontFlags];
        // The multilanguage bit wins if the custom font bit is set as well.
        if (fontFlags & model::alarmext::kFontMultilanguage) SetFontKind(CHUNK_FONT_LANGUAGE);
        else if (fontFlags & model::alarmext::kFontCustom) SetFontKind(CHUNK_FONT_TRUETYPE);
        std::memcpy(logFont_.data(), extension.data() + model::alarmext::kLogFont, logFont_.size());
        extensionByte_ = extension[model::alarmext::kExtensionByte];
        LoadImages(extension);
    }
    UpdateLineStyle();
    LayoutLine(0);
    classes_.LoadFromExtension(extension);
    LoadBlocks(project);
}

void CAlarmData::LoadBlocks(sPROJECT& project) {
    // A reload always starts from an empty list, also when the image has no
    // blocks.
    DeleteBlocks();
    const sALARMHEADER header = ReadHeader(project);
    if (header.blockCount == 0 || !header.blocks) return;
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(header.blocks));
    if (!bytes) return;
    // The records are copied out because the last block's record count is still needed after the
    // array is unlocked.
    std::vector<sALARMBLOCK> records(header.blockCount);
    // An array shorter than its count loads no blocks.
    if (GlobalSize(header.blocks) >= records.size() * sizeof(sALARMBLOCK)) {
        std::memcpy(records.data(), bytes, records.size() * sizeof(sALARMBLOCK));
        for (const sALARMBLOCK& record : records) blocks_.push_back(std::make_unique<CAlarmBlock>(record, this));
    }
    GlobalUnlock(header.blocks);
    // A block's size isn't read from a field but derived from the distance to the next block's
    // first alarm. With first alarms 1 and 33, the first block gets 32. The last block has no
    // successor, so its record count is rounded up instead: 20 stored records give 32.
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const bool last = i + 1 == blocks_.size();
        const int size = last ? records[i].recordCount
                              : static_cast<int>(blocks_[i + 1]->GetFirstAlarm()) - blocks_[i]->GetFirstAlarm();
        blocks_[i]->SetBlockSize(SaneBlockSize(size));
    }
}

// Frees the block array in the image together with the record lists it refers to. The blocks in
// memory are not touched.
void CAlarmData::ReleaseStoredBlocks(sPROJECT& project) {
    sALARMHEADER header = ReadHeader(project);
    if (header.blocks) {
        const auto bytes = win32::resolve(header.blocks);
        // The header's count is limited to the blocks the array really holds, so the loop doesn't
        // read past its end.
        const std::size_t held = std::min<std::size_t>(header.blockCount, bytes.size() / sizeof(sALARMBLOCK));
        for (std::size_t i = 0; i < held; ++i) {
            sALARMBLOCK block;
            std::memcpy(&block, bytes.data() + i * sizeof block, sizeof block);
            // The editor's two lists share their texts' references, which go
            // with the 12-byte list; a 16-byte list alone holds its own.
            if (block.records) {
                if (block.records16) GlobalFree(block.records16);
            } else {
                ReleaseRecordArray<sALARMREC16, 2>(project, block.records16);
            }
            ReleaseRecordArray<sALARMREC, 0>(project, block.records);
        }
        GlobalFree(header.blocks);
    }
    // The handle is cleared in the image too, otherwise the next load or store would use freed
    // memory.
    header.blocks = 0;
    WriteHeader(project, header);
}

// Writes the blocks that contain text and numbers their alarms anew from 1. Expects the old array
// to have been released, since the handle in the header is simply replaced. A false result means
// that a list is missing, but the remaining blocks are still written.
bool CAlarmData::StoreBlocks(sPROJECT& project) {
    sALARMHEADER header = ReadHeader(project);
    HGLOBAL array = 0;
    if (!blocks_.empty()) {
        array = GlobalAlloc(GHND, blocks_.size() * sizeof(sALARMBLOCK));
        if (!array) return false;
    }
    header.blocks = array;
    header.optionA = optionA_;
    header.optionB = optionB_;
    header.blockCount = blockCount_;
    header.flags = static_cast<BYTE>(GetFontKind() != CHUNK_FONT_PANEL ? header.flags | kWindowsFontBit
                                                                        : header.flags & ~kWindowsFontBit);
    WriteHeader(project, header);
    options_.StoreOptions(project);
    // StoreOptions works on the project image, so the header is read again. Otherwise the last
    // WriteHeader would put back the state from before that call.
    header = ReadHeader(project);
    auto* bytes = array ? static_cast<BYTE*>(GlobalLock(array)) : nullptr;
    int stored = 0;
    WORD firstAlarm = 1;
    bool complete = true;
    for (const auto& block : blocks_) {
        // A block without any text is left out and uses up no alarm numbers, so the stored numbers
        // can differ from those in memory.
        if (!bytes || !block || block->GetLastUsedIndex() == 0) continue;
        sALARMBLOCK record{};
        const int size = block->StoreToRecord(record, firstAlarm, this);
        if (size < 0 || (record.recordCount > 0 && !record.records16)) complete = false;
        std::memcpy(bytes + stored * sizeof record, &record, sizeof record);
        // Advances by the block size, not by the stored records: sizes 32 and 16 give first alarms
        // 1 and 33, and 49 for the next block. A failed block returns -1 and counts as 0.
        firstAlarm = static_cast<WORD>(firstAlarm + std::max(size, 0));
        ++stored;
    }
    if (array) GlobalUnlock(array);
    // Replaces the count written above, which included the blocks that were left out. With three
    // blocks, one of them blank, it becomes 2.
    header.blockCount = static_cast<BYTE>(stored);
    WriteHeader(project, header);
    return complete;
}

bool CAlarmData::StoreToProject(sPROJECT& project) {
    // The old blocks give back their records' text references first, so
    // that every stored record holds exactly one.
    ReleaseStoredBlocks(project);
    bool complete = StoreBlocks(project);
    const std::span<BYTE> extension = FindExtension(project);
    if (!extension.empty()) {
        BYTE flags = model::alarmext::kFontFixed;
        if (GetFontKind() == CHUNK_FONT_LANGUAGE) flags = model::alarmext::kFontMultilanguage;
        else if (GetFontKind() == CHUNK_FONT_TRUETYPE) flags = model::alarmext::kFontCustom;
        extension[model::alarmext::kFontFlags] = flags;
        std::memcpy(extension.data() + model::alarmext::kLogFont, logFont_.data(), logFont_.size());
        extension[model::alarmext::kExtensionByte] = extensionByte_;
        // Taken from the header and not from blockCount_, because StoreBlocks counts just the
        // blocks it wrote.
        extension[model::alarmext::kBlockCount] = ReadHeader(project).blockCount;
        // The call stands before the && so that it also runs when an earlier step was incomplete.
        complete = StoreImages(extension) && complete;
        complete = classes_.StoreToExtension(extension) && complete;
    }
    return complete;
}

// ---- blocks --------------------------------------------------------------

CAlarmBlock* CAlarmData::GetBlock(int position) const {
    if (position < 1 || position > GetBlockCount()) return nullptr;
    return blocks_[static_cast<std::size_t>(position - 1)].get();
}

// Positions count from 1, and -1 means not found. GetBlockPositionOrZero turns that into 0.
int CAlarmData::GetBlockPosition(const CAlarmBlock* block) const {
    for (std::size_t i = 0; i < blocks_.size(); ++i)
        if (blocks_[i].get() == block) return static_cast<int>(i) + 1;
    return -1;
}

int CAlarmData::GetBlockPositionOrZero(const CAlarmBlock* block) const { return std::max(0, GetBlockPosition(block)); }

CAlarmRecord* CAlarmData::GetRecordAt(int blockPosition, int index) const {
    const CAlarmBlock* block = GetBlock(blockPosition);
    return block ? block->GetRecord(index) : nullptr;
}

// Takes ownership of the block, which must not be null, and numbers it after the last one: if that
// starts at 17 and has size 32, the new block starts at 49.
int CAlarmData::AddBlock(CAlarmBlock* block) {
    const CAlarmBlock* last = blocks_.empty() ? nullptr : blocks_.back().get();
    block->SetFirstAlarm(last ? static_cast<WORD>(last->GetFirstAlarm() + last->GetBlockSize()) : 1);
    blocks_.emplace_back(block);
    blockCount_ = static_cast<BYTE>(blocks_.size());
    return 1;
}

// Deletes the block as well, so the caller's pointer is no longer valid after a result of 1. A
// block that isn't in the list gives 0 and changes nothing.
int CAlarmData::RemoveBlock(CAlarmBlock* block) {
    const int position = GetBlockPosition(block);
    if (position < 1) return 0;
    blocks_.erase(blocks_.begin() + (position - 1));
    blockCount_ = static_cast<BYTE>(blocks_.size());
    // The blocks that followed close up their alarm numbers.
    if (position > 1) RenumberBlocksAfter(GetBlock(position - 1));
    else if (CAlarmBlock* first = GetBlock(1)) {
        first->SetFirstAlarm(1);
        RenumberBlocksAfter(first);
    }
    return 1;
}

int CAlarmData::InsertBlock(CAlarmBlock* block, int position) {
    if (block == nullptr) return 0;
    // Positions count from 1. Values below 1 insert at the front, and values past the end append.
    const int index = std::clamp(position - 1, 0, GetBlockCount());
    blocks_.emplace(blocks_.begin() + index, block);
    blockCount_ = static_cast<BYTE>(blocks_.size());
    if (index > 0) {
        // As a position counted from 1, index names the block just before the new one, so the
        // renumbering covers the new block too. Inserting at position 3 gives index 2 and starts
        // from block 2.
        RenumberBlocksAfter(GetBlock(index));
    } else {
        block->SetFirstAlarm(1);
        RenumberBlocksAfter(block);
    }
    return 1;
}

void CAlarmData::RenumberBlocksAfter(const CAlarmBlock* block) {
    const int position = GetBlockPosition(block);
    if (position < 1) return;
    // The position counted from 1 is also the index from 0 of the block that follows. Each number
    // builds on the one before, so the loop has to run forwards, and it needs entries that aren't
    // empty.
    for (int i = position; i < GetBlockCount(); ++i) {
        const CAlarmBlock* before = blocks_[static_cast<std::size_t>(i - 1)].get();
        blocks_[static_cast<std::size_t>(i)]->SetFirstAlarm(
            static_cast<WORD>(before->GetFirstAlarm() + before->GetBlockSize()));
    }
}

int CAlarmData::GetTotalBlockSize() const {
    int total = 0;
    for (const auto& block : blocks_)
        if (block) total += block->GetBlockSize();
    return total;
}

void CAlarmData::InsertLanguage(int position, int source) {
    for (auto& block : blocks_)
        if (block) block->InsertLanguage(position, source);
}

void CAlarmData::DeleteLanguage(int index) {
    for (auto& block : blocks_)
        if (block) block->DeleteLanguage(index);
}

// The result is that of the last block, or FALSE if there are no blocks.
BOOL CAlarmData::MoveLanguage(int from, int to, bool after) {
    BOOL result = FALSE;
    for (auto& block : blocks_)
        if (block) result = block->MoveLanguage(from, to, after);
    return result;
}

void CAlarmData::LimitAllTexts() {
    for (auto& block : blocks_)
        for (int i = 1; block && i <= block->GetRecordCount(); ++i)
            if (CAlarmRecord* record = block->GetRecord(i)) record->LimitTextToPanel();
}

// A page moved from `from` to `to` (1-based): its links follow it, and the
// links to the pages it passed move one place towards where it was.
void CAlarmData::OnPageMoved(int from, int to) {
    if (from == to) return;
    for (auto& block : blocks_) {
        for (int i = 1; block && i <= block->GetRecordCount(); ++i) {
            CAlarmRecord* record = block->GetRecord(i);
            if (!record || record->GetLinkPage() == 0) continue;
            const int link = record->GetLinkPage();
            // Moving page 2 to 5 turns link 2 into 5 and links 3, 4 and 5 into 2, 3 and 4. Moving
            // 5 to 2 turns 5 into 2 and 2, 3 and 4 into 3, 4 and 5. The else branches keep a link
            // from being changed twice.
            if (link == from) record->SetLinkPage(static_cast<WORD>(to));
            else if (from < to && link > from && link <= to) record->SetLinkPage(static_cast<WORD>(link - 1));
            else if (to < from && link >= to && link < from) record->SetLinkPage(static_cast<WORD>(link + 1));
        }
    }
}

// For an insertion, page is the one the new page follows: with page 3, link 3 stays and link 4
// becomes 5. For a deletion of page 3, link 4 becomes 3.
void CAlarmData::OnPageInsertedOrDeleted(bool deleted, int page) {
    for (auto& block : blocks_) {
        for (int i = 1; block && i <= block->GetRecordCount(); ++i) {
            CAlarmRecord* record = block->GetRecord(i);
            if (!record) continue;
            const int link = record->GetLinkPage();
            if (deleted && link == page) {
                // The target is gone, so the link falls back to page 1 and its enable bit, the one
                // AnyPageLink tests, is cleared.
                record->SetLinkPage(1);
                record->SetFlags(record->GetFlags() & ~0x01);
            } else if (deleted && link > page) {
                record->SetLinkPage(static_cast<WORD>(link - 1));
            } else if (!deleted && link > page) {
                record->SetLinkPage(static_cast<WORD>(link + 1));
            }
        }
    }
}

BOOL CAlarmData::AdaptToPanel(model::PavimoDocServices* document, const sDISPLAYREC& newRecord, int flag) {
    if (!HasTrueTypeText(newRecord)) SetFontKind(CHUNK_FONT_PANEL);
    UpdateLineStyle();
    // The line width in pixels: 40 columns of 8 pixels make 320. Loading and Relayout pass 0
    // instead of a width.
    LayoutLine(newRecord.columns * newRecord.charWidth);
    ResizeIcons();
    classes_.AdaptToPanel(document, newRecord, flag);
    for (auto& block : blocks_)
        if (block) block->AdaptToPanel(document, newRecord, flag);
    // The firmware version is passed as one number: major 6 and minor 20 give 620.
    options_.AdaptToPanel(100 * newRecord.firmwareMajor + newRecord.firmwareMinor);
    return TRUE;
}

void CAlarmData::Relayout() {
    UpdateLineStyle();
    LayoutLine(0);
    ResizeIcons();
}

// ---- fonts ---------------------------------------------------------------

UINT CAlarmData::GetCodePage(int language) const {
    // The alarm font's own character set applies unless the font kind is by language and the
    // document has a face for that language.
    BYTE charSet = logFont_[model::kLogFontCharSetOffset];
    if (GetFontKind() == CHUNK_FONT_LANGUAGE) {
        model::PavimoDocServices* document = model::GetCurrentDoc();
        if (const auto face = document ? document->GetLanguageFace(language) : std::nullopt) charSet = face->charSet;
    }
    return model::CharsetToCodePage(charSet);
}

model::LogFontBytes CAlarmData::GetTextLogFont(int language) const {
    // The panel font comes from the text host; if it has none, the result is a zeroed font record.
    if (GetFontKind() == CHUNK_FONT_PANEL)
        return model::CurrentPanelTextHost().PanelDisplayFont().value_or(model::LogFontBytes{});
    // Works on a copy, so the language's face and character set don't change the stored font.
    model::LogFontBytes font = logFont_;
    model::PavimoDocServices* document = model::GetCurrentDoc();
    const auto face =
        GetFontKind() == CHUNK_FONT_LANGUAGE && document ? document->GetLanguageFace(language) : std::nullopt;
    if (face) {
        font[model::kLogFontCharSetOffset] = face->charSet;
        // The field is cleared first so that nothing of a longer old name remains. At most its
        // size less one is copied, which leaves room for the terminating zero.
        std::fill_n(font.begin() + model::kLogFontFaceOffset, model::kLogFontFaceSize, 0);
        std::memcpy(font.data() + model::kLogFontFaceOffset, face->faceName.data(),
                    std::min(face->faceName.size(), model::kLogFontFaceSize - 1));
    }
    return font;
}
