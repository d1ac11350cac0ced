/*
 * Fills two image tables of a project, one for TrueType texts and messages, one for touch cells. A
 * Prepare function walks the page objects, looks for an equal one already drawn, has the renderer
 * draw the rest and writes the resulting number into the object. Both append one entry per
 * language at index count and then raise the count, so the language arrays stay parallel. Text
 * numbers are the count after the append and start at 1; touch cell numbers are the count before
 * it and start at 0. The project holds both tables until they are freed.
 */
#include "encoding/ImagePreparation.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "encoding/MirTTFMLStr.h"
#include "model/chunks/ObDataChunk.h"
#include "model/chunks/ProjectImageRelease.h"
#include "model/text/StaticText.h"
#include "model/fields/MsgTextField.h"
#include "model/touch/TouchCellData.h"
#include "win32/memory.h"

namespace encoding {

namespace {

// Spare entries added whenever an array is full, so that not every append has to move the array.
constexpr DWORD kGrowth = 16;

// The count and the first `languages` array pointers as raw bytes. Callers take an empty span to
// mean that the table is absent or too short for that many languages.
std::span<BYTE> TableHead(VADDR table, int languages) {
    return win32::resolve(table, offsetof(sIMAGETABLE, languages) + sizeof(VADDR) * static_cast<std::size_t>(languages));
}

// Gives 0 both for a table that cannot be reached and for a language that has no array yet;
// AppendImage checks the head first to tell the two apart.
VADDR LanguageArray(VADDR table, int language) {
    const auto head = TableHead(table, language + 1);
    if (head.empty()) return 0;
    VADDR array;
    std::memcpy(&array, head.data() + offsetof(sIMAGETABLE, languages) + sizeof(VADDR) * language, sizeof array);
    return array;
}

void SetLanguageArray(VADDR table, int language, VADDR array) {
    const auto head = TableHead(table, language + 1);
    if (!head.empty())
        std::memcpy(head.data() + offsetof(sIMAGETABLE, languages) + sizeof(VADDR) * language, &array, sizeof array);
}

// The images of one key: one per language, every language array as long as
// the count. A key whose content is the same in every language has its image
// in language 0 only.
template <typename Render>
bool RenderKey(VADDR table, const model::Rect& rect, int languages, bool perLanguage, Render render) {
    for (int language = 0; language < languages; ++language) {
        // The graphics coder and the alarm pictures read the entry's bytes
        // 17 and 19 as the picture's size.
        sIMAGEENTRY entry{};
        // Both sizes are stored as 16-bit values, and every language gets the object's rectangle,
        // even where no image is drawn.
        entry.x = static_cast<WORD>(rect.Width());
        entry.y = static_cast<WORD>(rect.Height());
        // A language without its own image still gets an entry, with handle 0, so that an index
        // means the same image in every array.
        entry.image = language == 0 || perLanguage ? render(language) : 0;
        if (!AppendImage(table, language, entry)) {
            // AppendImage does not take over the image when it fails, so it is released here.
            if (entry.image) GlobalFree(entry.image);
            return false;
        }
    }
    // The count goes up only after the last language: AppendImage writes at index count, so
    // raising it inside the loop would put the languages' entries at different indexes.
    auto* head = win32::resolveAs<sIMAGETABLE>(table);
    if (head) ++head->count;
    return head != nullptr;
}

// What the collection of one pass shares: the table, the keys met so far and
// how images are drawn.
struct KeyPass {
    VADDR table;
    int languages;
    CMirTTFMLStrVector keys;
    TrueTypeImageRenderer& renderer;
};

// The number of a message's image: an equal key's, else the number of
// images drawn for it now; 0 when they could not be kept.
DWORD MessageNumber(KeyPass& pass, const CTTFMsgTextField& field, int list, int message, bool perLanguage) {
    auto key = std::make_unique<CMirTTFMLStr>(field, list, message);
    if (const CMirTTFMLStr* same = pass.keys.FindSame(*key)) return same->imageNumber;
    const auto render = [&](int language) { return pass.renderer.RenderMessage(field, list, message, language); };
    if (!RenderKey(pass.table, field.GetRect(), pass.languages, perLanguage, render)) return 0;
    // Read after the append, so it is the new entry's index plus one: with 4 images in the table
    // the new one sits at index 4 and gets number 5. That leaves 0 free to mean no image.
    key->imageNumber = ImageCount(pass.table);
    const DWORD number = key->imageNumber;
    // The key joins the list only once its image is in the table. After a failure the next equal
    // message is therefore drawn again instead of taking over number 0.
    pass.keys.Add(std::move(key));
    return number;
}

// A global block of the numbers of one list's messages; 0 for an empty
// list or when memory runs out (the count then goes to 0 too).
HGLOBAL NumberBlock(KeyPass& pass, const CTTFMsgTextField& field, int list, bool perLanguage, DWORD& count) {
    // `list` must be a valid index, which both callers ensure; the list pointer itself may be null
    // and then counts as having no messages.
    const auto& lists = field.GetMessageLists();
    const DWORD messages = lists[list] ? static_cast<DWORD>(lists[list]->GetStringVector().size()) : 0;
    count = 0;
    if (messages == 0) return 0;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, messages * sizeof(DWORD));
    const auto numbers = win32::resolve(block, messages * sizeof(DWORD));
    if (numbers.empty()) {
        if (block) GlobalFree(block);
        return 0;
    }
    for (DWORD i = 0; i < messages; ++i) {
        // A message whose image could not be kept leaves 0 in its slot; the block still has one
        // number per message, so positions match the list.
        const DWORD number = MessageNumber(pass, field, list, static_cast<int>(i), perLanguage);
        std::memcpy(numbers.data() + i * sizeof number, &number, sizeof number);
    }
    count = messages;
    return block;
}

// A field of one list: a number per message of its first list, the
// languages drawn only when the field shows several.
void CollectMessageField(KeyPass& pass, CTTFMsgTextField& field) {
    if (field.GetMessageLists().empty()) return;
    DWORD count = 0;
    const HGLOBAL block = NumberBlock(pass, field, 0, field.UsesSeveralLanguages() != 0, count);
    // The field holds the block from here on; FreeMessageFieldImageNumbers releases it.
    field.SetTrueTypeImageNumbers(count, block);
}

// A field of several lists: an entry per list with its block of numbers,
// every language drawn.
void CollectMessageLists(KeyPass& pass, CTTFMsgTextField& field) {
    const DWORD lists = static_cast<DWORD>(field.GetMessageLists().size());
    if (lists == 0) return;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, lists * sizeof(sMSGIMAGELIST));
    const auto entries = win32::resolve(block, lists * sizeof(sMSGIMAGELIST));
    if (entries.empty()) {
        if (block) GlobalFree(block);
        return;
    }
    // An empty or null list still gets its entry, with count 0 and no block, so that entry i
    // always belongs to list i.
    for (DWORD list = 0; list < lists; ++list) {
        sMSGIMAGELIST entry{};
        entry.numbers = NumberBlock(pass, field, static_cast<int>(list), true, entry.count);
        std::memcpy(entries.data() + list * sizeof entry, &entry, sizeof entry);
    }
    // The last argument marks the block as holding list entries rather than plain numbers. The
    // release depends on this to find the inner blocks.
    field.SetTrueTypeImageNumbers(lists, block, true);
}

void CollectText(KeyPass& pass, CTTFText& text) {
    auto key = std::make_unique<CMirTTFMLStr>(text);
    // An equal text drawn earlier lends its number, and nothing is added to the table.
    if (const CMirTTFMLStr* same = pass.keys.FindSame(*key)) {
        text.SetTrueTypeTextNumber(static_cast<WORD>(same->imageNumber));
        return;
    }
    const auto render = [&](int language) { return pass.renderer.Render(text, language); };
    if (!RenderKey(pass.table, text.GetRect(), pass.languages, text.IsLanguageDependent(), render)) return;
    key->imageNumber = ImageCount(pass.table);
    text.SetTrueTypeTextNumber(static_cast<WORD>(key->imageNumber));
    pass.keys.Add(std::move(key));
}

// Visits the message fields of every kind code; null pointers and objects of other classes fail
// the cast and are passed over.
void ForEachMessageField(const std::vector<std::vector<CObDataChunk*>>& pages,
                         const std::function<void(CTTFMsgTextField&)>& visit) {
    for (const std::vector<CObDataChunk*>& objects : pages)
        for (CObDataChunk* object : objects)
            if (auto* field = dynamic_cast<CTTFMsgTextField*>(object)) visit(*field);
}

}  // namespace

VADDR NewImageTable(int languages) {
    const std::size_t bytes = offsetof(sIMAGETABLE, languages) + sizeof(VADDR) * static_cast<std::size_t>(languages);
    // The block starts zeroed, which means count 0 and no arrays; each language's array is made by
    // its first AppendImage.
    return win32::heapCalloc(bytes);
}

DWORD ImageCount(VADDR table) {
    const auto* head = win32::resolveAs<sIMAGETABLE>(table);
    return head ? head->count : 0;
}

// Writes at index count but leaves the count alone; the caller raises it once every language has
// its entry.
bool AppendImage(VADDR table, int language, const sIMAGEENTRY& entry) {
    const DWORD count = ImageCount(table);
    // Checked before anything is allocated, since a new array could not be hung into a table
    // without a slot for this language.
    if (TableHead(table, language + 1).empty()) return false;
    VADDR array = LanguageArray(table, language);
    // No capacity is stored; it follows from the block's size. With 16 entries held (496 bytes)
    // and count 16 the array is full, so a block for 32 entries (992 bytes) replaces it and the
    // 496 bytes are copied over.
    const std::size_t held = win32::resolve(array).size() / sizeof(sIMAGEENTRY);
    if (array == 0 || held <= count) {
        // The arrays are heap blocks, as the release of the image frees them.
        const VADDR grown = win32::heapCalloc((count + kGrowth) * sizeof(sIMAGEENTRY));
        if (grown == 0) return false;
        const auto from = win32::resolve(array);
        const std::size_t kept = std::min(from.size(), count * sizeof(sIMAGEENTRY));
        if (kept > 0) std::memcpy(win32::resolve(grown).data(), from.data(), kept);
        // The old array goes only after its entries are copied. One that the heap does not
        // recognise is released as global memory. The image handles live on in the copy.
        if (array != 0 && !win32::heapFree(array)) GlobalFree(array);
        array = grown;
        SetLanguageArray(table, language, array);
    }
    const auto slot = win32::resolve(array, (count + 1) * sizeof(sIMAGEENTRY));
    if (slot.empty()) return false;
    std::memcpy(slot.data() + count * sizeof(sIMAGEENTRY), &entry, sizeof entry);
    return true;
}

// `index` counts from 0, so a text's number has to be lowered by one first. The pointer leads into
// the array itself and is valid only until an append moves that array or the table is freed.
const sIMAGEENTRY* ImageAt(VADDR table, int language, DWORD index) {
    if (index >= ImageCount(table)) return nullptr;
    return win32::resolveAs<sIMAGEENTRY>(LanguageArray(table, language) + index * static_cast<VADDR>(sizeof(sIMAGEENTRY)));
}

// `languages` must be the number the table was made with, or arrays of the remaining languages
// stay allocated. Images go first, then their array, then the table, because each is reachable
// only through the next.
void FreeImageTable(VADDR table, int languages) {
    if (table == 0) return;
    const DWORD count = ImageCount(table);
    for (int language = 0; language < languages; ++language) {
        const VADDR array = LanguageArray(table, language);
        if (array == 0) continue;
        const auto entries = win32::resolve(array);
        // Bounded by the count and by the block's real size, so an array shorter than the count is
        // not read past its end.
        for (std::size_t i = 0; i < count && (i + 1) * sizeof(sIMAGEENTRY) <= entries.size(); ++i) {
            sIMAGEENTRY entry;
            std::memcpy(&entry, entries.data() + i * sizeof entry, sizeof entry);
            if (entry.image) GlobalFree(entry.image);
        }
        if (!win32::heapFree(array)) GlobalFree(array);
    }
    if (!win32::heapFree(table)) GlobalFree(table);
}

int ImageLanguages(const sPROJECT& project) { return project.languageCount == 0 ? 1 : project.languageCount; }

VADDR TrueTypeImageTable(const sPROJECT& project) { return model::PanelPictureTable(project); }

int PrepareTTFImages(sPROJECT& project, const std::vector<std::vector<CObDataChunk*>>& pages,
                     TrueTypeImageRenderer& renderer) {
    // Numbers left from a pass that was not freed are not kept.
    ForEachMessageField(pages, FreeMessageFieldImageNumbers);
    // The project's picture table, made anew (the alarm pictures follow
    // these images in it); a project without an extension record has none.
    const VADDR table = model::NewPanelPictureTable(project);
    // The fields' old numbers are already cleared here, so they do not refer to a table that is
    // gone.
    if (table == 0) return 0;
    // One key list serves all pages, so equal texts on different pages share an image, and a
    // message can share one with a text.
    KeyPass pass{table, ImageLanguages(project), {}, renderer};
    for (const std::vector<CObDataChunk*>& objects : pages)
        for (CObDataChunk* object : objects) {
            if (auto* field = dynamic_cast<CTTFMsgTextField*>(object)) {
                // The kind code decides as well as the class: a message field of another kind gets
                // no numbers.
                if (field->GetKindCode() == TTF_MSG_FIELD_KIND) CollectMessageField(pass, *field);
                if (field->GetKindCode() == TTF_MSG_FIELD_INDEXED_KIND) CollectMessageLists(pass, *field);
                continue;
            }
            auto* text = dynamic_cast<CTTFText*>(object);
            if (text != nullptr && text->GetKindCode() == TTF_TEXT_KIND) CollectText(pass, *text);
        }
    return static_cast<int>(ImageCount(table));
}

void FreeMessageFieldImageNumbers(CTTFMsgTextField& field) {
    const HGLOBAL block = field.GetTrueTypeImageBlock();
    if (block == 0) return;
    // With several lists the inner blocks are freed first, as their handles are stored only in the
    // outer block.
    if (field.HoldsTrueTypeImageLists()) {
        const auto entries = win32::resolve(block);
        const std::size_t held = std::min<std::size_t>(field.GetTrueTypeImageCount(), entries.size() / sizeof(sMSGIMAGELIST));
        for (std::size_t i = 0; i < held; ++i) {
            sMSGIMAGELIST entry;
            std::memcpy(&entry, entries.data() + i * sizeof entry, sizeof entry);
            if (entry.numbers) GlobalFree(entry.numbers);
        }
    }
    GlobalFree(block);
    // Clearing the handle makes a second release of the same field do nothing.
    field.SetTrueTypeImageNumbers(0, 0);
}

void FreeTTFImages(sPROJECT& project, const std::vector<std::vector<CObDataChunk*>>& pages) {
    ForEachMessageField(pages, FreeMessageFieldImageNumbers);
    FreeTTFImages(project);
}

void FreeTTFImages(sPROJECT& project) { model::FreePanelPictureTable(project); }

namespace {

// The touch-cell table's pointer in the project record.
constexpr std::size_t kTouchCellTable = 730;
// A cell kind whose looks the panel draws itself.
constexpr BYTE kUndrawnCellKind = 8;

VADDR ReadTouchTable(const sPROJECT& project) {
    VADDR table;
    // Copied bytewise because offset 730 is not a multiple of 4.
    std::memcpy(&table, reinterpret_cast<const BYTE*>(&project) + kTouchCellTable, sizeof table);
    return table;
}

void WriteTouchTable(sPROJECT& project, VADDR table) {
    std::memcpy(reinterpret_cast<BYTE*>(&project) + kTouchCellTable, &table, sizeof table);
}

// Every state's images of a cell, numbered from the table's count.
bool RenderCell(VADDR table, CTouchCellData& cell, int languages, TouchCellImageRenderer& renderer) {
    sTOUCHREC& record = cell.GetTouchRecord();
    const bool perLanguage = renderer.HasLanguageImages(cell);
    // Capped at TOUCHREC_STATES, the limit for the numbers written into the record below.
    const int states = std::min(cell.GetStateCount(), static_cast<int>(TOUCHREC_STATES));
    for (int state = 0; state < states; ++state) {
        // Taken before the count goes up: with 6 images in the table, a cell of 3 states gets 6, 7
        // and 8.
        const DWORD number = ImageCount(table);
        for (int language = 0; language < languages; ++language) {
            sIMAGEENTRY entry{};
            entry.image = language == 0 || perLanguage ? renderer.Render(cell, state, language) : 0;
            // The size comes from the bitmap header, width at byte 4 and height at byte 8, hence
            // the 12 bytes needed. A negative height marks a top-down bitmap, so -48 is stored as
            // 48. Without an image both stay 0.
            if (const auto dib = win32::resolve(entry.image); dib.size() >= 12) {
                LONG width, height;
                std::memcpy(&width, dib.data() + 4, sizeof width);
                std::memcpy(&height, dib.data() + 8, sizeof height);
                entry.x = static_cast<WORD>(width);
                entry.y = static_cast<WORD>(height < 0 ? -height : height);
            }
            if (!AppendImage(table, language, entry)) {
                if (entry.image) GlobalFree(entry.image);
                return false;
            }
        }
        auto* head = win32::resolveAs<sIMAGETABLE>(table);
        if (head == nullptr) return false;
        ++head->count;
        record.stateImages[state] = static_cast<WORD>(number);
    }
    return true;
}

}  // namespace

VADDR TouchCellImageTable(const sPROJECT& project) { return ReadTouchTable(project); }

void FreeTouchCellBitmaps(sPROJECT& project) {
    FreeImageTable(ReadTouchTable(project), ImageLanguages(project));
    // Cleared so that the project does not keep pointing at freed memory and a repeated call finds
    // nothing to free.
    WriteTouchTable(project, 0);
}

int PrepareTouchCellBitmaps(sPROJECT& project, const std::vector<std::vector<CObDataChunk*>>& pages,
                            TouchCellImageRenderer& renderer) {
    FreeTouchCellBitmaps(project);
    const int languages = ImageLanguages(project);
    const VADDR table = NewImageTable(languages);
    if (table == 0) return 0;
    // Hung into the project before anything is drawn, so that FreeTouchCellBitmaps can still reach
    // the table after an early return.
    WriteTouchTable(project, table);
    std::vector<CTouchCellData*> processed;
    for (const std::vector<CObDataChunk*>& objects : pages)
        for (CObDataChunk* object : objects) {
            auto* cell = dynamic_cast<CTouchCellData*>(object);
            if (cell == nullptr || cell->GetKindCode() == kUndrawnCellKind) continue;
            // Only cells that were drawn themselves are compared, so the numbers copied below are
            // complete. The pointers are borrowed from the pages.
            const auto same = std::find_if(processed.begin(), processed.end(),
                                           [cell](const CTouchCellData* met) { return met->IsSameAs(*cell); });
            if (same != processed.end()) {
                sTOUCHREC& record = cell->GetTouchRecord();
                std::memcpy(record.stateImages, (*same)->GetTouchRecord().stateImages, sizeof record.stateImages);
                record.sharedImages = 0;
                continue;
            }
            // A failed append ends the whole pass; the images counted so far remain in the table.
            if (!RenderCell(table, *cell, languages, renderer)) return static_cast<int>(ImageCount(table));
            processed.push_back(cell);
        }
    return static_cast<int>(ImageCount(table));
}

CObDataChunk* CreateObjectOfSameClass(const CObDataChunk& object) {
    const CRuntimeClass* type = object.GetRuntimeClass();
    // A class without a creation function, such as an abstract one, cannot be made at run time.
    if (type == nullptr || type->m_pfnCreateObject == nullptr) return nullptr;
    CObject* made = type->CreateObject();
    auto* chunk = dynamic_cast<CObDataChunk*>(made);
    // An object that is no CObDataChunk is destroyed here; otherwise the caller owns the result.
    if (chunk == nullptr) delete made;
    return chunk;
}

}  // namespace encoding
