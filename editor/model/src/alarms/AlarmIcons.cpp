// The alarm set's icons (the eight pictures of the alarm list, from the
// model's icon strips or the alarm picture table of the image) and the text
// pictures and layout it hands to the panel image before a download.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/AlarmResource.h"
#include "DibFunctions.h"
#include "ProjectRecordOffsets.h"
#include "model/chunks/ChunkUtils.h"
#include "model/pages/DibLayout.h"
#include "model/project/ModelStrings.h"
#include "model/panel/PanelDisplayData.h"
#include "model/alarms/AlarmData.h"
#include "model/alarms/AlarmPanel.h"
#include "modelservices/AlarmHost.h"
#include "modelservices/PanelPalette.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"

using namespace model::alarms;
using projectrecord::readField;
using projectrecord::writeField;

namespace {

// Its address, not its value, matters: LoadStrip uses it to find the module whose resources hold
// the strips.
const int kModuleAnchor = 0;

// The entry count is at byte 4 and the address of the entry array at byte 8.
constexpr std::size_t kImageTableSize = 12;
// Here the DIB handle is written at byte 9, the width at 17 and the height at 19.
constexpr std::size_t kImageSetEntrySize = 31;
// An image set has its image count at byte 4 and from here one array address per language, so
// language 2 is found at byte 16.
constexpr std::size_t kImageSetLanguagesAt = 8;

struct StripIds {
    int large;
    int small;
};

// The strips of a colour mode: 4-bit for 16 and deep colours, 8-bit for
// eight colours, 1-bit for monochrome panels.
StripIds StripsForMode(BYTE mode) {
    if (mode == kModeEight) return {636, 637};
    if (mode == kModeMonochrome) return {634, 635};
    return {558, 557};
}

// The colours of a packed palette DIB (1, 4 or 8 bits, uncompressed), row by
// row from the top; empty when the DIB is damaged.
std::vector<LONG> DibColours(std::span<const BYTE> dib, int& width, int& height) {
    const auto layout = model::ReadDibLayout(dib);
    if (!layout || layout->compression != 0 || layout->headerSize != DIB_INFO_HEADER_SIZE) return {};
    const WORD bits = layout->bitCount;
    if (bits != 1 && bits != 4 && bits != 8) return {};
    // Checked before any pixel is read, so a truncated resource gives an empty result instead of a
    // read past its end.
    if (dib.size() < layout->TotalSize()) return {};
    const DWORD colours = model::DibNumColors(*layout);
    const BYTE* table = dib.data() + layout->headerSize;
    const BYTE* pixels = table + layout->paletteSize;
    width = layout->width;
    height = layout->height;
    // A positive height in the header means that rows are stored bottom up. With 15 rows, output
    // row 0 then comes from stored row 14.
    const LONG headerHeight = readField<LONG>(dib.data(), 8);
    std::vector<LONG> result(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const int row = headerHeight > 0 ? height - 1 - y : y;
        const BYTE* line = pixels + static_cast<std::size_t>(row) * layout->rowSize;
        for (int x = 0; x < width; ++x) {
            const int bitAt = x * bits;
            // Pixels are packed from the high bits down. At 4 bits, x = 3 starts at bit 12, so it
            // is the low half of byte 1; at 1 bit, x = 3 is shifted down by 4.
            const int index = (line[bitAt / 8] >> (8 - bits - bitAt % 8)) & ((1 << bits) - 1);
            // An index beyond the palette uses the last entry.
            const BYTE* entry = table + 4 * std::min<DWORD>(static_cast<DWORD>(index), colours ? colours - 1 : 0);
            // Palette entries are stored blue, green, red, while a colour value has red in its low
            // byte: {128,0,0} becomes 0x800000.
            result[static_cast<std::size_t>(y) * width + x] = entry[2] | (entry[1] << 8) | (entry[0] << 16);
        }
    }
    return result;
}

// Cuts a strip resource into eight icons of its height.
void LoadStrip(AlarmImageList& list, int id, int size) {
    // Cleared and sized before the resource is looked up. After a failure the list has no icons
    // but knows its size, and IconToDib answers 0 for it.
    list.Clear();
    list.width = size;
    list.height = size;
    const HMODULE module = win32::moduleOfAddress(&kModuleAnchor);
    const HRSRC resource = FindResource(module, MAKEINTRESOURCE(id), RT_BITMAP);
    if (!resource) return;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    if (!bytes) return;
    int width = 0, height = 0;
    const std::vector<LONG> strip = DibColours({bytes, SizeofResource(module, resource)}, width, height);
    // The strip must hold all eight icons side by side: size 30 needs at least 240 by 30 pixels. A
    // smaller strip loads none rather than some.
    if (strip.empty() || height < size || width < size * CAlarmData::kIconCount) return;
    for (int icon = 0; icon < CAlarmData::kIconCount; ++icon) {
        std::vector<LONG> pixels(static_cast<std::size_t>(size) * size);
        // Icon 2 of size 15 starts at strip column 30.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                pixels[static_cast<std::size_t>(y) * size + x] = strip[static_cast<std::size_t>(y) * width + icon * size + x];
        list.icons.push_back(std::move(pixels));
    }
}

std::string IconName(int number) {
    char name[24];
    // One digit makes exactly eight characters, as many as ImageEntry stores.
    std::snprintf(name, sizeof name, "ALM_ICO%d", number);
    return name;
}

VADDR ReadPointer(std::span<const BYTE> bytes, std::size_t at) { return readField<DWORD>(bytes.data(), at); }

void FreeImageTable(std::span<BYTE> extension) {
    // The table owns its DIBs, so they are freed first, then the entry array that lists them, then
    // the table itself.
    const VADDR table = ReadPointer(extension, model::alarmext::kImageTable);
    const auto tableBytes = win32::resolve(table, kImageTableSize);
    if (!tableBytes.empty()) {
        const DWORD count = readField<DWORD>(tableBytes.data(), 4);
        const VADDR entries = readField<DWORD>(tableBytes.data(), 8);
        const auto entryBytes = win32::resolve(entries);
        // The stored count is limited to the entries that the block really holds.
        const std::size_t held = std::min<std::size_t>(count, entryBytes.size() / sizeof(sALARMIMAGE));
        for (std::size_t i = 0; i < held; ++i) {
            const DWORD dib = readField<DWORD>(entryBytes.data(), i * sizeof(sALARMIMAGE) + 9);
            if (dib) GlobalFree(dib);
        }
        if (entries) win32::heapFree(entries);
    }
    if (table) win32::heapFree(table);
    writeField<DWORD>(extension.data(), model::alarmext::kImageTable, 0);
}

// A new image table with one entry per icon; false when no memory.
bool WriteImageTable(std::span<BYTE> extension, const std::vector<sALARMIMAGE>& entries) {
    // Takes over the DIB handles in the entries. On success they belong to the table until
    // FreeImageTable; on failure they are freed here, so the caller must not use them afterwards.
    const VADDR table = win32::heapCalloc(kImageTableSize);
    const VADDR array = entries.empty() ? 0 : win32::heapCalloc(entries.size() * sizeof(sALARMIMAGE));
    if (!table || (!entries.empty() && !array)) {
        if (table) win32::heapFree(table);
        for (const sALARMIMAGE& entry : entries)
            if (entry.dib) GlobalFree(entry.dib);
        return false;
    }
    if (array) std::memcpy(win32::resolve(array).data(), entries.data(), entries.size() * sizeof(sALARMIMAGE));
    const auto tableBytes = win32::resolve(table, kImageTableSize);
    writeField<DWORD>(tableBytes.data(), 4, static_cast<DWORD>(entries.size()));
    writeField<DWORD>(tableBytes.data(), 8, array);
    // The extension gets the address last, once count and array are in place.
    writeField<DWORD>(extension.data(), model::alarmext::kImageTable, table);
    return true;
}

sALARMIMAGE ImageEntry(const std::string& name, HGLOBAL dib, model::Size size) {
    sALARMIMAGE entry{};
    // At most eight characters are kept; LoadImages reads the name back with the same limit.
    std::memcpy(entry.name, name.data(), std::min<std::size_t>(name.size(), 8));
    entry.dib = dib;
    entry.width = static_cast<WORD>(size.cx);
    entry.height = static_cast<WORD>(size.cy);
    return entry;
}

// Inserts a 31-byte entry at `position` into a language's heap array.
bool InsertArrayElement(VADDR& array, std::size_t count, std::size_t position, const BYTE* entry) {
    // Builds a larger copy instead of growing in place, so a failed allocation leaves the old
    // array valid. With three entries and position 1, old entry 0 stays, the new one becomes 1,
    // and old 1 and 2 move to 2 and 3.
    const VADDR grown = win32::heapCalloc((count + 1) * kImageSetEntrySize);
    if (!grown) return false;
    const auto target = win32::resolve(grown);
    const auto source = win32::resolve(array);
    // The copy is bounded by the old block's real size, and an insert position beyond that moves
    // back to its end.
    const std::size_t kept = std::min(count, source.size() / kImageSetEntrySize);
    position = std::min(position, kept);
    if (position) std::memcpy(target.data(), source.data(), position * kImageSetEntrySize);
    std::memcpy(target.data() + position * kImageSetEntrySize, entry, kImageSetEntrySize);
    if (kept > position)
        std::memcpy(target.data() + (position + 1) * kImageSetEntrySize, source.data() + position * kImageSetEntrySize,
                    (kept - position) * kImageSetEntrySize);
    // Freed after both halves are copied. The caller must store the new address, because the old
    // one is now dead.
    if (array) win32::heapFree(array);
    array = grown;
    return true;
}

}  // namespace

// ---- icons ---------------------------------------------------------------

void CAlarmData::DeleteIcons() { icons_.clear(); }

// The 32-pixel cell of styles 0 and 1 goes with the 30-pixel strip, the rest with the 15-pixel
// strip.
const AlarmImageList& CAlarmData::ListForStyle() const { return IconSize().cx == 32 ? largeIcons_ : smallIcons_; }

void CAlarmData::LoadIconBitmaps() {
    // Depends on colourMode_, which UpdateLineStyle sets.
    const StripIds ids = StripsForMode(colourMode_);
    LoadStrip(largeIcons_, ids.large, 30);
    LoadStrip(smallIcons_, ids.small, 15);
}

// Makes a new 4-bit DIB that the caller must free or hand on. Returns 0 for an index outside the
// list or when the memory cannot be locked.
HGLOBAL CAlarmData::IconToDib(const AlarmImageList& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.icons.size())) return 0;
    const HGLOBAL dib = CreateDIB(static_cast<DWORD>(list.width), static_cast<DWORD>(list.height), 4);
    auto* header = static_cast<BYTE*>(GlobalLock(dib));
    if (!header) {
        if (dib) GlobalFree(dib);
        return 0;
    }
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    BYTE* table = FindDIBPalette(header);
    for (int i = 0; i < 16; ++i) {
        // A negative palette answer becomes 0, which is black.
        const LONG colour = std::max<LONG>(0, palette.GetPaletteColor(i, kModeSixteen));
        const BYTE quad[4] = {static_cast<BYTE>(colour >> 16), static_cast<BYTE>(colour >> 8), static_cast<BYTE>(colour), 0};
        std::memcpy(table + 4 * i, quad, 4);
    }
    BYTE* bits = FindDIBBits(header);
    // DIB rows are padded to 4 bytes: 15 pixels take 8 bytes and 30 pixels take 16.
    const std::size_t rowSize = static_cast<std::size_t>((list.width * 4 + 31) / 32 * 4);
    const std::vector<LONG>& pixels = list.icons[static_cast<std::size_t>(index)];
    for (int y = 0; y < list.height; ++y) {
        // Rows are written bottom up, so the top row of the icon goes last in memory.
        BYTE* row = bits + static_cast<std::size_t>(list.height - 1 - y) * rowSize;
        // Needed because the pixels are ORed in below and the padding should be zero.
        std::memset(row, 0, rowSize);
        for (int x = 0; x < list.width; ++x) {
            LONG colour = pixels[static_cast<std::size_t>(y) * list.width + x];
            if (colour == kBlack) colour = kWhite;  // the mask shows the white fill
            const BYTE value = static_cast<BYTE>(palette.GetPaletteIndex(colour, kModeSixteen) & 0x0F);
            // The left pixel of a pair takes the high half: values 3 and 10 give 0x3A.
            row[x / 2] |= static_cast<BYTE>(x % 2 ? value : value << 4);
        }
    }
    GlobalUnlock(dib);
    return dib;
}

void CAlarmData::CreateDefaultIcons() {
    // A negative style means none has been chosen yet. The call also sets the colour mode that
    // picks the strips.
    if (lineStyle_ < 0) UpdateLineStyle();
    LoadIconBitmaps();
    const AlarmImageList& list = ListForStyle();
    DeleteIcons();
    // Creates eight icons even when the strip could not be loaded; their handles are then 0.
    for (int i = 0; i < kIconCount; ++i) {
        auto icon = std::make_unique<CBitmapData>();
        icon->SetBitmapName(IconName(i + 1));
        icon->SetDibHandle(IconToDib(list, i));
        icons_.push_back(std::move(icon));
    }
}

bool CAlarmData::StoreDefaultIcons(std::span<BYTE> extension) {
    if (extension.empty()) return false;
    // Replaces the icons of this object as well, not just those in the extension.
    CreateDefaultIcons();
    FreeImageTable(extension);
    std::vector<sALARMIMAGE> entries;
    // The table gets DIB copies because FreeImageTable frees the handles it finds there, while
    // icons_ goes on using its own.
    for (std::size_t i = 0; i < icons_.size(); ++i)
        entries.push_back(ImageEntry(IconName(static_cast<int>(i) + 1), model::CopyDibHandle(icons_[i]->GetDibHandle()),
                                     icons_[i]->GetDibSize()));
    return WriteImageTable(extension, entries);
}

void CAlarmData::LoadImages(std::span<BYTE> extension) {
    // A text panel draws no icons, so nothing is loaded for it.
    if (GetFontKind() == CHUNK_FONT_PANEL || extension.empty()) return;
    const auto table = win32::resolve(ReadPointer(extension, model::alarmext::kImageTable), kImageTableSize);
    if (!table.empty()) {
        // Old icons are dropped once a table has been found. Without one they stay.
        DeleteIcons();
        const DWORD count = readField<DWORD>(table.data(), 4);
        // A count beyond the entry array loads no icons.
        const auto entries = win32::resolve(readField<DWORD>(table.data(), 8), count * sizeof(sALARMIMAGE));
        for (DWORD i = 0; !entries.empty() && i < count; ++i) {
            sALARMIMAGE entry;
            std::memcpy(&entry, entries.data() + i * sizeof entry, sizeof entry);
            auto icon = std::make_unique<CBitmapData>();
            // The extension keeps its handle; the icon works on a copy.
            if (entry.dib) icon->SetDibHandle(model::CopyDibHandle(entry.dib));
            icon->SetBitmapName(std::string(entry.name, strnlen(entry.name, 8)));
            icons_.push_back(std::move(icon));
        }
    }
    // Reached with no icons when there was no table to replace an empty list, or when the table
    // had no readable entries.
    if (icons_.empty()) CreateDefaultIcons();
}

bool CAlarmData::StoreImages(std::span<BYTE> extension) {
    if (extension.empty()) return true;
    // Runs before the font check, so a text panel ends up without an image table, which counts as
    // success.
    FreeImageTable(extension);
    if (GetFontKind() == CHUNK_FONT_PANEL) return true;
    std::vector<sALARMIMAGE> entries;
    // Names are rebuilt from the position, starting at ALM_ICO0, whatever name the icon carries;
    // StoreDefaultIcons starts at ALM_ICO1.
    for (std::size_t i = 0; i < icons_.size(); ++i)
        entries.push_back(ImageEntry(IconName(static_cast<int>(i)), model::CopyDibHandle(icons_[i]->GetDibHandle()),
                                     icons_[i]->GetDibSize()));
    return WriteImageTable(extension, entries);
}

model::Size CAlarmData::GetIconTargetSize() const {
    const AlarmImageList& list = ListForStyle();
    // Stands in while the strips have not been loaded and the list has no size.
    const int side = IconSize().cx == 32 ? 30 : 15;
    return {list.width ? list.width : side, list.height ? list.height : side};
}

void CAlarmData::ResizeIcons() {
    if (GetFontKind() == CHUNK_FONT_PANEL) return;
    const model::Size target = GetIconTargetSize();
    for (auto& icon : icons_) {
        if (!icon->GetDibHandle() || icon->GetDibSize() == target) continue;
        const HGLOBAL resized = model::CurrentAlarmHost().ResizeDib(icon->GetDibHandle(), target.cx, target.cy);
        // If resizing fails, the icon keeps its picture at the old size.
        if (resized) icon->SetDibHandle(resized);
    }
}

HGLOBAL CAlarmData::GetIconDib(int index) const {
    if (index < 0 || index >= static_cast<int>(icons_.size())) return 0;
    return icons_[static_cast<std::size_t>(index)]->GetDibHandle();
}

// Renders fresh DIBs from the strips, not from icons_, so replaced icons do not show here. The
// caller owns the handles, unlike the one from GetIconDib, which the icon keeps.
std::vector<HGLOBAL> CAlarmData::GetIconDibs() const {
    std::vector<HGLOBAL> dibs;
    const AlarmImageList& list = ListForStyle();
    for (int i = 0; i < kIconCount; ++i) dibs.push_back(IconToDib(list, i));
    return dibs;
}

void CAlarmData::CopyIcons(const CAlarmData& other) {
    // Copying onto itself would delete the source icons first.
    if (&other == this) return;
    DeleteIcons();
    for (const auto& icon : other.icons_) {
        auto copy = std::make_unique<CBitmapData>();
        copy->CopyNumbers(*icon);
        icons_.push_back(std::move(copy));
    }
}

// Takes the DIB over in every case: with a bad index it is freed here. A handle of 0 leaves the
// icon without a picture.
bool CAlarmData::ReplaceIcon(int index, HGLOBAL dib) {
    if (index < 0 || index >= static_cast<int>(icons_.size())) {
        if (dib) GlobalFree(dib);
        return false;
    }
    const model::Size target = GetIconTargetSize();
    CBitmapData& icon = *icons_[static_cast<std::size_t>(index)];
    // Set before the size test because GetDibSize measures the icon's own DIB. If resizing fails,
    // the picture stays at its original size.
    icon.SetDibHandle(dib);
    if (dib && icon.GetDibSize() != target)
        if (const HGLOBAL resized = model::CurrentAlarmHost().ResizeDib(dib, target.cx, target.cy))
            icon.SetDibHandle(resized);
    iconsChanged = TRUE;
    return true;
}

const CBitmapData* CAlarmData::GetIcon(int index) const {
    if (index < 0 || index >= static_cast<int>(icons_.size())) return nullptr;
    return icons_[static_cast<std::size_t>(index)].get();
}

// ---- text pictures -------------------------------------------------------

void CAlarmData::PrepareAlarmImages(int languages, VADDR imageSet, std::span<BYTE> extension) {
    // Renders one picture per distinct text and language, appends it to the image set and gives
    // the record the picture's number. Layout and index table are written afterwards.
    if (GetFontKind() == CHUNK_FONT_PANEL) return;
    languages = std::max(1, languages);
    // Three languages need 8 + 12 = 20 bytes; a smaller set is left untouched.
    const auto set = win32::resolve(imageSet, kImageSetLanguagesAt + 4u * static_cast<std::size_t>(languages));
    if (set.empty()) return;
    model::AlarmHost& host = model::CurrentAlarmHost();
    host.BeginProgress(model::LoadModelString(IDS_PREPARE_ALARM_IMAGES), 0, 100);
    // Numbering goes on from the pictures already in the set.
    DWORD count = readField<DWORD>(set.data(), 4);
    const AlarmLineBox& area = rects_[kRectText];
    int done = 0;
    for (auto& block : blocks_) {
        const int last = block ? block->GetLastUsedIndex() : 0;
        for (int i = 1; i <= last; ++i) {
            CAlarmRecord* record = block->GetRecord(i);
            if (!record) continue;
            const std::string normalized = record->text.GetNormalized().str();
            const CAlarmRecord* same = nullptr;
            // Looks for equal text among the earlier records of the same block. They have been
            // handled already, so their imageIndex is final and can be shared without rendering
            // again.
            for (int j = 1; j < i && !same; ++j) {
                const CAlarmRecord* earlier = block->GetRecord(j);
                if (earlier && earlier->text.GetNormalized().str() == normalized) same = earlier;
            }
            if (same) {
                record->imageIndex = same->imageIndex;
                continue;
            }
            for (int language = 0; language < languages; ++language) {
                record->SetImageRect(area.PackedOrigin(), area.PackedSize());
                BYTE entry[kImageSetEntrySize] = {};
                writeField<DWORD>(entry, 9, record->RenderTextImage(language, this));
                writeField<WORD>(entry, 17, area.width);
                writeField<WORD>(entry, 19, area.height);
                const std::size_t slot = kImageSetLanguagesAt + 4u * static_cast<std::size_t>(language);
                VADDR array = readField<DWORD>(set.data(), slot);
                // Inserting at count appends. If that fails, the set keeps its old array and the
                // new picture is freed, as nothing else refers to it.
                if (InsertArrayElement(array, count, count, entry)) writeField<DWORD>(set.data(), slot, array);
                else if (const DWORD dib = readField<DWORD>(entry, 9)) GlobalFree(dib);
            }
            ++count;
            writeField<DWORD>(set.data(), 4, count);
            // Assigned after the increment, so the first picture in an empty set is number 1.
            // StoreImageIndexes writes 0 where a record is missing.
            record->imageIndex = count;
        }
        // Four blocks report 25, 50, 75 and 100.
        host.SetProgress(++done * 100 / static_cast<int>(blocks_.size()));
    }
    host.EndProgress();
    StoreLayout(extension);
    // Must follow the loop above, which assigns the numbers it stores.
    StoreImageIndexes(extension);
}

void CAlarmData::StoreLayout(std::span<BYTE> extension) const {
    if (extension.size() < model::alarmext::kMinimumSize) return;
    for (int i = 0; i < kIconCount; ++i) {
        // Each pair takes 8 bytes: the icon number, counted from 1, then its depth. The depths and
        // the rectangles below come from LayoutLine, which has to run first.
        writeField<DWORD>(extension.data(), model::alarmext::kIconPairs + 8u * i, static_cast<DWORD>(i + 1));
        writeField<DWORD>(extension.data(), model::alarmext::kIconPairs + 8u * i + 4, iconDepths_[i]);
    }
    for (int r = 0; r < kRectCount; ++r) {
        writeField<DWORD>(extension.data(), model::alarmext::kRects + 8u * r, rects_[r].PackedOrigin());
        writeField<DWORD>(extension.data(), model::alarmext::kRects + 8u * r + 4, rects_[r].PackedSize());
    }
}

bool CAlarmData::StoreImageIndexes(std::span<BYTE> extension) const {
    if (extension.size() < model::alarmext::kMinimumSize) return false;
    // Must come before the block count is overwritten, because the old count tells how many index
    // arrays to free.
    FreeImageIndexes(extension);
    // One entry per block the image's block array holds: the blocks with
    // alarms, in list order.
    std::vector<const CAlarmBlock*> stored;
    for (const auto& block : blocks_)
        if (block && block->GetLastUsedIndex() > 0) stored.push_back(block.get());
    // The count is held in one byte, so it has room for at most 255 blocks.
    extension[model::alarmext::kBlockCount] = static_cast<BYTE>(stored.size());
    if (stored.empty()) return true;
    const VADDR table = win32::heapCalloc(stored.size() * model::alarmext::kIndexEntrySize);
    if (!table) return false;
    writeField<DWORD>(extension.data(), model::alarmext::kImageIndexTable, table);
    const auto entries = win32::resolve(table);
    bool complete = true;
    for (std::size_t b = 0; b < stored.size(); ++b) {
        const int last = stored[b]->GetLastUsedIndex();
        // Sized by the last used index, not by the number of records, because gaps keep their
        // place: record i goes to slot i - 1.
        const HGLOBAL numbers = GlobalAlloc(GHND, static_cast<SIZE_T>(last) * sizeof(DWORD));
        auto* bytes = static_cast<BYTE*>(GlobalLock(numbers));
        for (int i = 1; bytes && i <= last; ++i) {
            const CAlarmRecord* record = stored[b]->GetRecord(i);
            writeField<DWORD>(bytes, (i - 1) * sizeof(DWORD), record ? record->imageIndex : 0);
        }
        if (numbers) GlobalUnlock(numbers);
        // After a failed allocation the other blocks are still written; this one gets handle 0 and
        // the result is false.
        complete = complete && numbers;
        BYTE* entry = entries.data() + b * model::alarmext::kIndexEntrySize;
        writeField<DWORD>(entry, 0, static_cast<DWORD>(stored[b]->GetRecordCount()));
        writeField<DWORD>(entry, 4, numbers);
    }
    return complete;
}

void CAlarmData::FreeImageIndexes(std::span<BYTE> extension) {
    if (extension.size() < model::alarmext::kMinimumSize) return;
    const VADDR table = ReadPointer(extension, model::alarmext::kImageIndexTable);
    const auto entries = win32::resolve(table);
    // Frees no more arrays than the table has room for, even if the stored block count is larger.
    const std::size_t held =
        std::min<std::size_t>(extension[model::alarmext::kBlockCount], entries.size() / model::alarmext::kIndexEntrySize);
    for (std::size_t b = 0; b < held; ++b)
        if (const DWORD numbers = readField<DWORD>(entries.data(), b * model::alarmext::kIndexEntrySize + 4))
            GlobalFree(numbers);
    if (table) win32::heapFree(table);
    writeField<DWORD>(extension.data(), model::alarmext::kImageIndexTable, 0);
}
