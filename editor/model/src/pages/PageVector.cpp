/*
 * Keeps the project's page arrays and the list of page objects in step, and converts cells and
 * stored tables into page objects and back. Inserting, deleting and moving change the project's
 * arrays first and the list after, so a refused change leaves the list as it was. Page numbers
 * start at 1, while record indexes and list slots start at 0. The Build and Load methods fill
 * pages that LoadPages has made, and character shapes must be on a page before its static texts
 * are read from the same cells. The Store methods for tables build the new table first and then
 * replace the old one.
 */
#include "model/pages/PageVector.h"

#include "model/text/FontData.h"

#include "model/text/LanguagePageTables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>

#include "CLightMLStringBasic.h"
#include "StringFolder.h"
#include "model/pages/BitmapData.h"
#include "model/pages/CharShapeData.h"
#include "model/pages/ShapeData.h"
#include "model/project/GroupData.h"
#include "model/project/ModelStrings.h"
#include "model/pages/PageLayers.h"
#include "model/chunks/ProjectImage.h"
#include "model/pages/SpecialPages.h"
#include "model/text/StaticTextVector.h"
#include "modelservices/LanguageHost.h"
#include "modelservices/EditorState.h"
#include "modelservices/PageListHost.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PavimoDocServices.h"
#include "model/touch/MeterInstrumentData.h"
#include "model/touch/TrendBufferVector.h"
#include "model/touch/TrendWndData.h"
#include "model/TrendResource.h"
#include "model/resource.h"
#include "sPAGEITEMTABLE.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace model {
namespace {

PageListHost defaultHost;
// Held as a plain pointer and not deleted here, so a host must stay alive while it is set. Null
// makes CurrentPageListHost fall back on defaultHost, which gives callers a valid reference before
// a host is set.
PageListHost* currentHost = nullptr;

constexpr int kLongestText = 16386;

// Rebuilds an array of `size`-byte entries with one entry inserted (zeroed)
// at `insertAt` or removed at `removeAt`; 0 when memory runs out.
VADDR Respliced(VADDR entries, int count, std::size_t size, int insertAt, int removeAt) {
    // Pass -1 for the change that is not wanted. The old block is left allocated and unchanged, so
    // the caller frees it once the new one can take its place.
    const int newCount = count + (insertAt >= 0 ? 1 : 0) - (removeAt >= 0 ? 1 : 0);
    // At least one byte is requested, so an empty result is still a block and 0 keeps its meaning
    // of a failed allocation.
    const VADDR fresh = win32::heapCalloc(std::max<std::size_t>(1, newCount * size));
    if (!fresh) return 0;
    const auto old = win32::resolve(entries);
    BYTE* out = win32::resolve(fresh).data();
    int written = 0;
    // The loop runs one step past the last entry so that an entry can be inserted at the end. With
    // count 3 and insertAt 3, three entries are copied, then `written` goes to 4 and the break
    // leaves the fourth entry zeroed.
    for (int i = 0; i <= count; ++i) {
        if (i == insertAt) ++written;  // stays zero
        if (i == count) break;
        if (i == removeAt) continue;
        // An entry that reaches past the end of the old block is not read. Its place in the new
        // array stays zero and the entries behind it keep their positions.
        if ((i + 1) * size <= old.size()) std::memcpy(out + written * size, old.data() + i * size, size);
        ++written;
    }
    return fresh;
}

// Applies the same change to every language's page entries.
bool ResplicePageEntries(sPROJECT& project, int insertAt, int removeAt) {
    if (!project.languages) return true;
    const int records = static_cast<int>(win32::resolve(project.languages).size() / sizeof(sLANGREC));
    std::vector<VADDR> fresh;
    // All new arrays are made before an old one is touched. If memory runs out at a later
    // language, the arrays made so far are freed and the project keeps its old entries in all
    // languages.
    for (int language = 0; language < records; ++language) {
        auto* record = win32::resolveAs<sLANGREC>(project.languages + language * sizeof(sLANGREC));
        const VADDR entries =
            Respliced(record->pageEntries, project.languagePageEntries, sizeof(sLANGTEXTENTRY), insertAt, removeAt);
        if (!entries) {
            for (VADDR block : fresh) win32::heapFree(block);
            return false;
        }
        fresh.push_back(entries);
    }
    for (int language = 0; language < records; ++language) {
        auto* record = win32::resolveAs<sLANGREC>(project.languages + language * sizeof(sLANGREC));
        if (removeAt >= 0) {
            // The layer addresses are held in the entry being dropped, so the layers are freed
            // before the array that contains it.
            if (auto* entry = win32::resolveAs<sLANGTEXTENTRY>(record->pageEntries + removeAt * sizeof(sLANGTEXTENTRY))) {
                FreeLayer(entry->charLayer);
                FreeLayer(entry->attributeLayer);
            }
        }
        win32::heapFree(record->pageEntries);
        record->pageEntries = fresh[language];
    }
    project.languagePageEntries =
        static_cast<WORD>(project.languagePageEntries + (insertAt >= 0 ? 1 : 0) - (removeAt >= 0 ? 1 : 0));
    return true;
}

}  // namespace

PageListHost& CurrentPageListHost() { return currentHost ? *currentHost : defaultHost; }
void SetCurrentPageListHost(PageListHost* host) { currentHost = host; }

// The first special page number gives the first text and the number eight above it the last; a
// command outside that range gives an empty string. The texts still carry their menu mnemonics,
// which GetPageDisplayName takes out.
std::string PageListHost::MenuText(int command) const {
    static const char* const kScreens[] = {"Data &Entry Screen", "&Command Menu",  "&System",
                                           "&Password",          "Direct &Access", "Direct Page &Selection",
                                           "&Time && Date",      "A&larm Page",    "E&vent Page"};
    const int index = command - FIRST_SPECIAL_PAGE_NUMBER;
    return index >= 0 && index < 9 ? kScreens[index] : std::string();
}

namespace {

// Keeps every language's page entries in step with the page records: the
// language tables' own operations while the project has several languages;
// the one-language table that exists while languages are being switched on
// is spliced directly.
bool SpliceLanguagePages(sPROJECT& project, int insertAt, int removeAt) {
    if (!HasLanguageTable(project)) return ResplicePageEntries(project, insertAt, removeAt);
    return insertAt >= 0 ? InsertPageIntoLanguages(&project, insertAt) != 0
                         : RemovePageFromLanguages(&project, removeAt) != 0;
}

}  // namespace

// `index` is the position the new record will have, from 0 up to the page count, which appends.
// The count is kept in a WORD, so a project with 65535 pages takes no more.
bool InsertPageRecord(sPROJECT& project, int index) {
    const int count = project.pageCount;
    if (index < 0 || index > count || count >= 0xFFFF) return false;
    // The language entries are spliced along only while they match the pages one to one. With a
    // different count, `index` would not point at the entry of the same page.
    const bool entries = project.languages && project.languagePageEntries == count;
    const VADDR records = Respliced(project.pages, count, sizeof(sPAGEREC), index, -1);
    if (!records) return false;
    // The new record array is not yet part of the project, so freeing it is enough to undo this
    // step when the language entries cannot follow.
    if (entries && !SpliceLanguagePages(project, index, -1)) {
        win32::heapFree(records);
        return false;
    }
    win32::heapFree(project.pages);
    project.pages = records;
    project.pageCount = static_cast<WORD>(count + 1);
    // The error page is a page number from 1, the index counts from 0. Inserting at index 2 turns
    // error page 3 into 4 and leaves error page 2 alone; 0 stays 0, as no index is below it.
    if (index < project.targetSetup.commErrorPage) ++project.targetSetup.commErrorPage;
    return true;
}

// The last remaining page cannot be removed, so a project that has pages keeps at least one. Both
// the record array and the language entries are rebuilt before anything of the removed page is
// freed, so a failure leaves its layers, fields and name intact.
bool RemovePageRecord(sPROJECT& project, int index) {
    const int count = project.pageCount;
    if (count <= 1 || index < 0 || index >= count) return false;
    const VADDR records = Respliced(project.pages, count, sizeof(sPAGEREC), -1, index);
    if (!records) return false;
    const bool entries = project.languages && project.languagePageEntries == count;
    if (entries && !SpliceLanguagePages(project, -1, index)) {
        win32::heapFree(records);
        return false;
    }
    // This has to happen while the project still holds the old array and count, because the
    // removed record is looked up there by its page number, index + 1.
    if (sPAGEREC* removed = GetPageRecord(project, index + 1)) {
        // The three layer addresses go through a set so that a block shared by two of them is
        // freed once.
        std::set<VADDR> layers{removed->charLayer, removed->attributeLayer, removed->colourLayer};
        for (VADDR layer : layers) FreeLayer(layer);
        win32::heapFree(removed->fields);
        if (removed->nameText) RemoveString(removed->nameText, &project, nullptr, 0, TRUE);
    }
    win32::heapFree(project.pages);
    project.pages = records;
    project.pageCount = static_cast<WORD>(count - 1);
    const WORD errorPage = project.targetSetup.commErrorPage;
    // An error page that is itself removed becomes 0, and one behind it moves down: removing index
    // 1, which is page 2, turns error page 5 into 4, while error page 1 stays.
    if (errorPage == index + 1)
        project.targetSetup.commErrorPage = 0;
    else if (errorPage > index + 1)
        project.targetSetup.commErrorPage = static_cast<WORD>(errorPage - 1);
    return true;
}

bool MovePageRecord(sPROJECT& project, int from, int to) {
    const int count = project.pageCount;
    if (from < 0 || to < 0 || from >= count || to >= count) return false;
    if (from == to) return true;
    // Works on a copy and writes the same number of bytes back in place, so the blocks keep their
    // addresses and the move needs no new project memory. An array that cannot be resolved is
    // passed over.
    auto move = [&](VADDR base, std::size_t size) {
        auto bytes = win32::resolve(base, count * size);
        if (bytes.empty()) return;
        std::vector<BYTE> moved(bytes.begin() + from * size, bytes.begin() + (from + 1) * size);
        std::vector<BYTE> all(bytes.begin(), bytes.end());
        all.erase(all.begin() + from * size, all.begin() + (from + 1) * size);
        // After the record that lay at `to`: its position moved down when it
        // lay behind the moved one.
        const int after = to > from ? to : to + 1;
        // With records A B C D, moving 0 to 2 erases A and inserts it at 2, giving B C A D. Moving
        // 3 to 1 erases D and inserts it at 2, giving A B D C. CPageVector::MovePage must arrive
        // at the same order.
        all.insert(all.begin() + after * size, moved.begin(), moved.end());
        std::memcpy(bytes.data(), all.data(), all.size());
    };
    move(project.pages, sizeof(sPAGEREC));
    if (project.languages && project.languagePageEntries == count) {
        const int records = static_cast<int>(win32::resolve(project.languages).size() / sizeof(sLANGREC));
        for (int language = 0; language < records; ++language)
            move(win32::resolveAs<sLANGREC>(project.languages + language * sizeof(sLANGREC))->pageEntries,
                 sizeof(sLANGTEXTENTRY));
    }
    return true;
}

// Decides how extras are matched to objects, so LoadObjectExtras and StoreObjectExtras both ask
// here. A project without a readable setup block counts as legacy.
bool UsesLegacyPlacementOrder(const sPROJECT& project) {
    constexpr std::size_t kMajor = 36, kMinor = 37, kBuild = 39;
    const auto setup = win32::resolve(project.setupBlock, kBuild + 1);
    if (setup.empty()) return true;
    // The tuple compares its parts from left to right: 6, 3, 200 is legacy because 3 is below 4,
    // 6, 4, 51 is the last legacy value, and 6, 4, 52 already uses the newer order.
    const std::tuple<int, int, int> version{setup[kMajor], setup[kMinor], setup[kBuild]};
    return version <= std::tuple<int, int, int>{6, 4, 51};
}

}  // namespace model

namespace {

constexpr int kLongestText = 16386;

// The objects of a page that take extras, in the order their items lie.
CObDataChunkVector ExtrasOrder(const CPageData& page, bool legacy) {
    // Stored extras hold no reference to their object and are matched by position alone. The sort
    // and the filter must therefore give the same sequence on loading as on storing; a change to
    // either would hand extras to the wrong objects.
    CObDataChunkVector objects, taking;
    page.CollectObjects(objects);
    if (legacy)
        objects.SortByPlacementLegacy();
    else
        objects.SortByPlacement();
    for (CObDataChunk* object : objects)
        if (object && object->TakesExtras()) taking.push_back(object);
    return taking;
}

// Fallback for a list that LoadPages has not tied to a project. It gives null when no document is
// current, which the callers test for.
sPROJECT* DocumentProject() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

// "A&larm Page" becomes "Alarm Page" and "&Time && Date" becomes "Time & Date". The second
// character of a doubled ampersand is skipped so that it is not taken for the start of another
// mnemonic.
std::string WithoutMnemonics(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            out.push_back('&');
            ++i;
        }
    }
    return out;
}

}  // namespace

CPageVector::~CPageVector() { DeleteAllPages(); }

// The list owns its pages, so pointers obtained from FindPage are invalid after this call.
void CPageVector::DeleteAllPages() {
    for (CPageData* page : *this) delete page;
    clear();
}

void CPageVector::RefreshAll() {
    for (CPageData* page : *this) SafeRefreshRecord(page);
}

void CPageVector::PrepareAllForStore() {
    for (CPageData* page : *this) SafePrepareForStore(page);
}

BOOL CPageVector::AdaptAllToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                       bool showMessage) {
    for (CPageData* page : *this)
        if (page) page->AdaptToPanelModel(document, panel, showMessage);
    return TRUE;
}

// Reads the count from the project and not from the list, so the two can differ until LoadPages
// has run. Without a project the result is 0.
int CPageVector::GetPageCount() const {
    const sPROJECT* project = project_ ? project_ : DocumentProject();
    return project ? project->pageCount : 0;
}

// Gives each page the number of its slot plus one after the list has changed. It goes through the
// two-argument SetPageNumber so that the bitmaps follow their page.
void CPageVector::RebindRecords() {
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i]) SetPageNumber(*(*this)[i], static_cast<int>(i + 1));
}

// The address of the project is kept for later calls, so the project must outlive their use of it.
// Pages are created in number order, which puts page n into slot n - 1, the layout that MovePage
// and RebindRecords count on.
void CPageVector::LoadPages(sPROJECT& project) {
    project_ = &project;
    DeleteAllPages();
    for (int number = 1; number <= project.pageCount; ++number) {
        auto* page = new CPageData(number);
        page->LoadFromImage(number);
        push_back(page);
    }
}

void CPageVector::StorePages(const sPROJECT& project) {
    for (CPageData* page : *this)
        if (page) page->StoreIntoImage(project);
}

// Searches by the number a page carries and not by slot, so it also works on lists with empty
// slots. Callers must expect null for a number that is not there.
CPageData* CPageVector::FindPage(int number) const {
    for (CPageData* page : *this)
        if (page && page->GetPageNumber() == number) return page;
    return nullptr;
}

int CPageVector::FindPageSlot(int number) const {
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i] && (*this)[i]->GetPageNumber() == number) return static_cast<int>(i);
    return -1;
}

// The bitmaps of the page keep a page number of their own and are updated along with it. Nothing
// is done when the number already fits, so pages in front of a change cost only the comparison.
void CPageVector::SetPageNumber(CPageData& page, int number) {
    if (page.GetPageNumber() == number) return;
    for (CObDataChunk* object : page.GetList(model::PageList::Bitmaps))
        if (auto* bitmap = dynamic_cast<CBitmapData*>(object)) bitmap->SetPageNumber(number);
    page.SetPageNumber(number);
}

// Calls the page's own setter directly, without the step for the bitmaps that RebindRecords
// includes.
void CPageVector::RenumberPages() {
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i]) (*this)[i]->SetPageNumber(static_cast<int>(i + 1));
}

// `index` is a slot counted from 0, and the list's size appends. The project's record is inserted
// first because that step can fail, and at that point the list is still unchanged.
BOOL CPageVector::InsertPage(int index) {
    sPROJECT* project = project_ ? project_ : DocumentProject();
    if (!project || index < 0 || index > static_cast<int>(size())) return FALSE;
    if (!model::InsertPageRecord(*project, index)) return FALSE;
    auto* page = new CPageData(index + 1);
    insert(begin() + index, page);
    // Until this call the new page and the one behind it carry the same number. It must come
    // before SetPageName and the host's notice, which both rely on settled numbers.
    RebindRecords();
    // A null name asks for the default one, built from the page number. The call also reports the
    // project as modified, so InsertPage does not do so itself.
    SetPageName(index + 1, nullptr);
    model::CurrentPageListHost().PageInserted(index);
    return TRUE;
}

BOOL CPageVector::DeletePage(int number) {
    sPROJECT* project = project_ ? project_ : DocumentProject();
    const int slot = FindPageSlot(number);
    if (!project || slot < 0) return FALSE;
    // RemovePageRecord refuses the last page, and then the page object is kept too. The object is
    // deleted only after its record has gone.
    if (!model::RemovePageRecord(*project, number - 1)) return FALSE;
    delete (*this)[slot];
    erase(begin() + slot);
    RebindRecords();
    model::CurrentPageListHost().PageRemoved(number - 1);
    model::CurrentPageListHost().SetModified();
    return TRUE;
}

BOOL CPageVector::MovePage(int from, int to) {
    sPROJECT* project = project_ ? project_ : DocumentProject();
    // Both numbers must belong to pages in the list. The slot is looked up before the records
    // move, while the pages still carry their old numbers.
    const int slot = FindPageSlot(from);
    if (!project || slot < 0 || FindPageSlot(to) < 0) return FALSE;
    if (from == to) return TRUE;
    if (!model::MovePageRecord(*project, from - 1, to - 1)) return FALSE;
    CPageData* page = (*this)[slot];
    erase(begin() + slot);
    // `to` counts from 1 and the moved page is already out of the list. Moving page 1 to 3 in A B
    // C D inserts at slot 2 and gives B C A D; moving page 4 to 2 also inserts at slot 2 and gives
    // A B D C, as MovePageRecord does.
    const int after = to > from ? to - 1 : to;  // the slot that follows the page numbered `to`
    insert(begin() + after, page);
    RebindRecords();
    model::CurrentPageListHost().PageMoved(from - 1, to - 1);
    return TRUE;
}

// A null `name` means the default name, the word for a page followed by its number. A negative
// `language` means the current one; the argument has no effect while the project has a single
// language.
void CPageVector::SetPageName(int number, const char* name, int language) {
    sPROJECT* project = project_ ? project_ : DocumentProject();
    sPAGEREC* record = project ? model::GetPageRecord(*project, number) : nullptr;
    if (!record) return;
    std::string text = name ? std::string(name) : [&] {
        char numbered[64];
        std::snprintf(numbered, sizeof numbered, "%s%d", model::LoadModelString(IDS_PAGE_WORD).c_str(), number);
        return std::string(numbered);
    }();
    // The limit counts bytes, and a longer name is cut without a message.
    if (text.size() > model::kLongestPageName) text.resize(model::kLongestPageName);
    const int count = model::LanguageCount(*project);
    std::vector<char> old(kLongestText + 1, '\0');
    // The old text is fetched before the record's reference is replaced, because it holds the
    // names in the other languages. When there was no name, the zeroed buffer stands for an empty
    // text.
    if (record->nameText) RemoveString(record->nameText, project, old.data(), kLongestText, TRUE);
    if (count <= 1) {
        record->nameText = CheckStringIn(text.c_str(), project);
    } else {
        // Starting from the old text and replacing one language keeps the translations of the name
        // that are already there.
        CLightMLStringBasic title(CString(old.data()), count);
        title.SetNumLangs(count);
        title.PutLanguage(language < 0 ? model::CurrentLanguageGlobals().current : language, CString(text.c_str()));
        record->nameText = CheckStringIn(title.GetNormalized().GetString(), project);
    }
    model::CurrentPageListHost().SetModified();
}

std::string CPageVector::GetPageDisplayName(int number) const {
    // Special pages take their names from the host's menu texts, so no project is needed for them.
    // For ordinary pages an empty result stands for a missing project, record or name.
    if (number >= FIRST_SPECIAL_PAGE_NUMBER) return WithoutMnemonics(model::CurrentPageListHost().MenuText(number));
    const sPROJECT* project = project_ ? project_ : DocumentProject();
    const sPAGEREC* record = project ? model::GetPageRecord(*project, number) : nullptr;
    if (!record || !record->nameText) return {};
    std::vector<char> text(kLongestText + 1, '\0');
    // The const_cast is needed because RemoveString takes a changeable project; the same function
    // serves SetPageName, which passes TRUE as the last argument where this read passes FALSE.
    if (!RemoveString(record->nameText, const_cast<sPROJECT*>(project), text.data(), kLongestText, FALSE)) return {};
    const int count = model::LanguageCount(*project);
    if (count <= 1) return text.data();
    return CLightMLStringBasic(CString(text.data()), count)
        .GetLanguage(model::CurrentLanguageGlobals().current)
        .GetString();
}

// The list is filled further page by page, and the result is its whole size, so entries the caller
// had put there before are counted as well.
int CPageVector::CollectObjects(CObDataChunkVector& list) const {
    for (CPageData* page : *this)
        if (page) page->CollectObjects(list);
    return static_cast<int>(list.size());
}

int CPageVector::GetObjectCount() const {
    int count = 0;
    for (CPageData* page : *this)
        if (page) count += page->GetObjectCount();
    return count;
}

void CPageVector::RemoveInvalidObjects(model::PavimoDocServices* document) {
    for (CPageData* page : *this)
        if (page) page->RemoveInvalidObjects(document);
}

void CPageVector::ClearDanglingGroupRefs() {
    for (CPageData* page : *this) {
        if (!page) continue;
        // The objects are collected per page, so a group counts as present only when it is on the
        // same page as its member. An owner of 0 means no group and is left alone.
        CObDataChunkVector objects;
        page->CollectObjects(objects);
        for (CObDataChunk* object : objects) {
            sOBHDR* record = object ? object->GetRecord() : nullptr;
            if (record && record->ownerGroup && !objects.HasGroup(record->ownerGroup)) record->ownerGroup = 0;
        }
    }
}

BOOL CPageVector::CheckTrendBufferMemory() const {
    return CheckTrendMemoryNeeds(model::CurrentPageListHost().TrendBuffers());
}

BOOL CPageVector::CheckTrendBufferMemory(const CTrendBufferVector& buffers) const {
    return CheckTrendMemoryNeeds(buffers.GetMemoryNeeds());
}

BOOL CPageVector::CheckTrendMemoryNeeds(const std::vector<model::TrendBufferNeed>& needs) {
    const model::PageListHost& host = model::CurrentPageListHost();
    // The larger of the two sizes counts, so a host that can name only one of them may give 0 for
    // the other.
    const unsigned long long available = std::max(host.ModelTrendMemory(), host.PanelMemory());
    unsigned long long needed = 0;
    // With flag 0x800 set a sample takes sampleSize bytes, otherwise 4: 1000 samples of size 2
    // need 2000 bytes with the flag and 4000 without. The product is formed in 64 bits so that
    // large buffers do not wrap around.
    for (const model::TrendBufferNeed& buffer : needs)
        needed += static_cast<unsigned long long>(buffer.samples) * ((buffer.flags & 0x800) ? buffer.sampleSize : 4);
    if (needed <= available) return TRUE;
    char message[512];
    // The loaded text serves as the format, so it must hold one conversion for an unsigned long,
    // the number of bytes that are lacking.
    std::snprintf(message, sizeof message, model::LoadModelString(IDS_TREND_MEMORY_EXCEEDED).c_str(),
                  static_cast<unsigned long>(needed - available));
    MessageBox(nullptr, message, nullptr, MB_OK | MB_ICONWARNING);
    return FALSE;
}

namespace {

bool InsideAny(const std::vector<model::Rect>& boxes, int row, int column) {
    // Right and bottom lie outside the box: left 2, top 1, right 5, bottom 3 covers columns 2 to 4
    // and rows 1 to 2.
    return std::any_of(boxes.begin(), boxes.end(), [&](const model::Rect& r) {
        return column >= r.left && column < r.right && row >= r.top && row < r.bottom;
    });
}

// The box-drawing line style whose start character the cell holds; the
// ASCII styles ('-', '|', '.', ':') are left to the texts they may belong to.
const model::LineStyle* LineStyleStartingWith(BYTE character) {
    for (const model::LineStyle& style : model::LineShapeStyles())
        if (character >= 0x80 && style.chars[0] == character) return &style;
    return nullptr;
}

// The cells of the line that starts at (row, column): a horizontal line runs
// on with its middle and end characters to the right, a vertical one down.
model::Size LineCells(const CEditBuffer& buffer, const model::LineStyle& style, int row, int column) {
    // Odd style codes are vertical. ScanCharLines clears this bit before it sets the style and
    // lets the measured size carry the direction.
    const bool vertical = style.code & 1;
    const BYTE middle = vertical ? style.chars[7] : style.chars[1];
    const BYTE end = vertical ? style.chars[6] : style.chars[2];
    int length = 1;
    // The start character is counted already. Start, middle, middle, end and then a blank gives 4;
    // a start character on its own gives 1. The edge of the buffer ends the line as well, since
    // CellAt gives null there.
    for (;; ++length) {
        const model::EditCell* cell = buffer.CellAt(row + (vertical ? length : 0), column + (vertical ? 0 : length));
        if (!cell || (cell->character != middle && cell->character != end)) break;
    }
    return vertical ? model::Size{1, length} : model::Size{length, 1};
}

// Lines drawn with a box-drawing style's characters outside the boxes found:
// an upload brings the cells without the page's cell-shape records, and a
// line would be lost with them.
void ScanCharLines(CPageData& page, const std::vector<model::Rect>& boxes, int languages) {
    CEditBuffer& buffer = page.GetEditBuffer();
    const model::Size size = buffer.GetDimensions();
    std::vector<model::Rect> lines;
    for (int row = 0; row < size.cy; ++row) {
        for (int column = 0; column < size.cx; ++column) {
            const model::EditCell* cell = buffer.CellAt(row, column);
            const model::LineStyle* style = LineStyleStartingWith(cell->character);
            // Cells inside a rectangle belong to its frame, and cells of a line already found must
            // not start another one. Reading row by row from the left reaches the start of a line
            // before the rest of it.
            if (!style || InsideAny(boxes, row, column) || InsideAny(lines, row, column)) continue;
            const model::Size cells = LineCells(buffer, *style, row, column);
            auto* line = new CCharLineData();
            line->LoadFromCellRecord(buffer, nullptr, row, column);
            model::SetShapeStyle(*line, static_cast<BYTE>(style->code & ~1));
            line->ReadLineFromCells(nullptr, cell->character);
            // Size and position are set after the cells have been read, so the run measured by
            // LineCells has the last word.
            line->SetSizeInCells(cells);
            line->SetPositionInCells({column, row});
            // A set bit hides the line in that language. With three languages the mask is 7
            // without bit 0, that is 6, which hides it in the second and third; the cap at 8 keeps
            // the mask within a byte.
            line->SetLanguageMask(static_cast<BYTE>(((1u << std::min(languages, 8)) - 1) & ~1u));
            // When AddObject returns false the page has not taken the object, so it is deleted
            // here. The other callers in this code follow the same rule.
            if (!page.AddObject(nullptr, line, false, false)) {
                delete line;
                continue;
            }
            lines.push_back({column, row, column + cells.cx, row + cells.cy});
        }
    }
}

// A page without char-object records keeps its boxes, lines and colour
// areas in its cells only: boxes drawn with a style's characters become
// character rectangles, box-drawing lines outside them character lines, and
// runs of a colour other than the default become colour boxes.
void ScanCharObjects(CPageData& page, int languages) {
    CEditBuffer& buffer = page.GetEditBuffer();
    if (!buffer.HasText(0)) return;
    // The cells are read through the loaded language, so this comes before the first CellAt, and
    // StoreLanguage closes the work at the end. A page without text in the first language is left
    // as it is.
    buffer.LoadLanguage(0);
    const model::Size size = buffer.GetDimensions();
    std::vector<model::Rect> boxes;
    for (int row = 0; row < size.cy; ++row) {
        for (int column = 0; column < size.cx; ++column) {
            const BYTE c = buffer.CellAt(row, column)->character;
            if (c < 0x80 || CCharShapeData::StyleOfCell(c) < 0) continue;
            auto* shape = new CCharRectData();
            shape->LoadFromCellRecord(buffer, nullptr, row, column);
            // Found in the first language's cells: shown in that language only.
            shape->SetLanguageMask(static_cast<BYTE>(((1u << std::min(languages, 8)) - 1) & ~1u));
            const model::Rect cells = shape->GetRectInCells();
            // Several frame cells of one box can lead to the same rectangle. Comparing with those
            // already taken keeps one object per box.
            const bool taken = std::any_of(boxes.begin(), boxes.end(), [&](const model::Rect& r) { return r == cells; });
            if (cells.IsEmpty() || taken || !page.AddObject(nullptr, shape, false, false)) {
                delete shape;
                continue;
            }
            boxes.push_back(cells);
        }
    }
    // The lines come after the rectangles because they need the finished list of boxes; otherwise
    // the edges of a box would be read as lines.
    ScanCharLines(page, boxes, languages);
    const int defaultForeground = model::BlankCell().colour & 0x0F;
    std::vector<bool> coloured(static_cast<std::size_t>(size.cx) * size.cy, false);
    for (int row = 0; row < size.cy; ++row) {
        for (int column = 0; column < size.cx; ++column) {
            const model::EditCell* cell = buffer.CellAt(row, column);
            // The low four bits of the colour are compared with those of a blank cell. The flags
            // are laid out row by row, so with 40 columns the cell at row 2, column 5 has index
            // 85.
            if ((cell->colour & 0x0F) == defaultForeground || coloured[row * size.cx + column]) continue;
            auto* box = new CColorBoxData();
            box->LoadFromCellRecord(buffer, nullptr, row, column);
            const model::Size area = box->GetSizeInCells();
            // The whole area is marked even if the page refuses the box, so its other cells do not
            // start boxes of their own. The bounds test keeps an area that reaches past the page
            // from marking cells of the next row.
            for (int r = 0; r < area.cy; ++r)
                for (int c = 0; c < area.cx; ++c)
                    if (row + r < size.cy && column + c < size.cx) coloured[(row + r) * size.cx + column + c] = true;
            if (!page.AddObject(nullptr, box, false, false)) delete box;
        }
    }
    buffer.StoreLanguage(0);
}

}  // namespace

void CPageVector::ClearLanguageBuffers(const sPROJECT& project) {
    for (CPageData* page : *this) {
        if (!page) continue;
        CEditBuffer& buffer = page->GetEditBuffer();
        for (int language = 0; language < model::LanguageCount(project); ++language)
            if (buffer.GetLayer(model::LayerKind::Characters, page->GetPageNumber(), language))
                buffer.ClearLanguage(language);
    }
}

int CPageVector::RemoveTouchObjectsOfKind(BYTE kind) {
    int removed = 0;
    for (CPageData* page : *this) {
        if (!page) continue;
        CObDataChunkVector& cells = page->GetList(model::PageList::TouchCells);
        // A partition is used because the cells to go must still be valid pointers when they are
        // deleted; std::remove_if would leave unspecified values at the end. Cells of other kinds
        // keep their order, and empty slots stay.
        const auto gone = std::stable_partition(cells.begin(), cells.end(),
                                                [kind](const CObDataChunk* cell) { return !cell || cell->GetKindCode() != kind; });
        if (gone == cells.end()) continue;
        for (auto it = gone; it != cells.end(); ++it) delete *it;
        removed += static_cast<int>(cells.end() - gone);
        cells.erase(gone, cells.end());
        page->RebuildDrawList();
    }
    return removed;
}

void CPageVector::BuildCharObjects(const sPROJECT& project) {
    const auto* table = win32::resolveAs<sPAGEITEMTABLE>(project.charObjectTable);
    // The cells are scanned only on panels that are not pixel addressed, and only for pages the
    // table does not list. A listed page gets its objects from the table below.
    if (!model::CurrentPanelDescription().IsPixelAddressed()) {
        for (CPageData* page : *this) {
            const bool listed = table && page && page->FindPageEntry(*table);
            if (page && !listed) {
                ScanCharObjects(*page, model::LanguageCount(project));
                page->RebuildDrawList();
            }
        }
    }
    if (!table) return;
    // The count in the table is limited by what its block can hold, so a count that is too large
    // does not lead past the end. The items of each page are limited in the same way.
    const std::size_t entries =
        std::min<std::size_t>(table->entryCount, win32::resolve(table->entries).size() / sizeof(sPAGEITEMENTRY));
    for (std::size_t e = 0; e < entries; ++e) {
        const auto* entry = win32::resolveAs<sPAGEITEMENTRY>(table->entries + static_cast<VADDR>(e * sizeof(sPAGEITEMENTRY)));
        CPageData* page = FindPage(entry->pageNumber);
        if (!page) continue;
        const auto itemBytes = win32::resolve(entry->items);
        const std::size_t items = std::min<std::size_t>(entry->itemCount, itemBytes.size() / model::kCharObjectItemSize);
        const CEditBuffer& buffer = page->GetEditBuffer();
        for (std::size_t i = 0; i < items; ++i) {
            const BYTE* item = itemBytes.data() + i * model::kCharObjectItemSize;
            CObDataChunk* object = nullptr;
            switch (item[0]) {
                case CELLSHAPE_KIND_RECTANGLE: {
                    auto* shape = new CCharRectData();
                    shape->LoadFromCellRecord(buffer, item, 0, 0);
                    object = shape;
                    break;
                }
                case CELLSHAPE_KIND_LINE: {
                    auto* line = new CCharLineData();
                    line->LoadLineFromCellRecord(buffer, item);
                    object = line;
                    break;
                }
                case CELLSHAPE_KIND_COLOUR_BOX: {
                    auto* box = new CColorBoxData();
                    box->LoadFromCellRecord(buffer, item, 0, 0);
                    object = box;
                    break;
                }
                case GROUP_CELL_RECORD_KIND: {
                    auto* group = new CGroupData();
                    group->LoadFromCellRecord(item);
                    object = group;
                    break;
                }
                // A kind without a case leaves `object` null and the item is passed over. The
                // entries for static texts share these lists and are read by TextRunEntries.
                default: break;
            }
            // A record that repeats a shape already on the page adds nothing.
            const bool repeated = object && (item[0] == CELLSHAPE_KIND_RECTANGLE || item[0] == CELLSHAPE_KIND_LINE) &&
                                  page->OverlapsCharShape(*object);
            if (object && (repeated || !page->AddObject(nullptr, object, false, false))) delete object;
        }
        page->RebuildDrawList();
    }
}

namespace {

// BuildStaticTexts and StoreStaticTexts do nothing on pixel-addressed panels, and StoreCharObjects
// adds no text entries there.
bool StoresTextsInCells() { return !model::CurrentPanelDescription().IsPixelAddressed(); }

// The languages whose cells of the page hold anything but spaces.
std::vector<int> LanguagesWithText(const CEditBuffer& buffer, int languages) {
    std::vector<int> found;
    for (int language = 0; language < languages; ++language)
        if (buffer.HasText(language)) found.push_back(language);
    return found;
}

// The static texts' run entries that the last commit listed for the page:
// they keep what the cells cannot, such as the size of a text on a panel
// without an attribute plane or with a font descriptor.
std::vector<BYTE> TextRunEntries(const sPROJECT& project, const CPageData& page) {
    constexpr BYTE kRunEntryText = 0;
    const auto* table = win32::resolveAs<sPAGEITEMTABLE>(project.charObjectTable);
    const sPAGEITEMENTRY* entry = table ? page.FindPageEntry(*table) : nullptr;
    // No table or no entry for the page gives an empty result, and the texts are then built from
    // the cells alone. The entries are returned as one run of bytes, each kCharObjectItemSize
    // long.
    if (!entry) return {};
    const auto bytes = win32::resolve(entry->items);
    const std::size_t items = std::min<std::size_t>(entry->itemCount, bytes.size() / model::kCharObjectItemSize);
    std::vector<BYTE> texts;
    for (std::size_t i = 0; i < items; ++i) {
        const BYTE* item = bytes.data() + i * model::kCharObjectItemSize;
        if (item[0] == kRunEntryText) texts.insert(texts.end(), item, item + model::kCharObjectItemSize);
    }
    return texts;
}

}  // namespace

void CPageVector::BuildStaticTexts(const sPROJECT& project, const CFontData* font, bool untextedOnly) {
    if (!StoresTextsInCells()) return;
    const int languages = model::LanguageCount(project);
    for (CPageData* page : *this) {
        // With `untextedOnly` set, pages that already have static texts are left out, so their
        // texts are not built a second time.
        if (!page || (untextedOnly && !page->GetList(model::PageList::StaticTexts).empty())) continue;
        CEditBuffer& buffer = page->GetEditBuffer();
        const std::vector<int> withText = LanguagesWithText(buffer, languages);
        if (withText.empty()) continue;
        std::vector<const CCharShapeData*> shapes;
        // The frames to erase come from the page's shape objects, so BuildCharObjects has to run
        // first. Without the shapes, frame characters would stay in the cells and be read as text.
        for (CObDataChunk* object : page->GetList(model::PageList::SvgObjects))
            if (auto* shape = dynamic_cast<CCharShapeData*>(object); shape && shape->IsCharacterMode())
                shapes.push_back(shape);
        CStaticTextVector texts;
        bool first = true;
        for (int language : withText) {
            buffer.LoadLanguage(language);
            // A shape's frame characters are the shape's, not a text.
            for (const CCharShapeData* shape : shapes) {
                const model::Point at = shape->GetPositionInCells();
                shape->EraseFromBuffer(buffer, at.y, at.x);
            }
            if (font) buffer.CompressLargeCharacters(*font);
            // The first language that has text creates the text objects, and the later ones add
            // their translations to them. The stored run entries are therefore passed in once,
            // with the first language.
            if (first) {
                texts.BuildFromCells(language, buffer, TextRunEntries(project, *page), true);
                texts.SetLanguageCountAll(languages);
                // Texts found first in a later language are empty in the
                // languages before it.
                if (language > 0)
                    for (CStaticText* text : texts) text->GetRecord()->emptyLanguages |= static_cast<BYTE>((1u << std::min(language, 8)) - 1);
                first = false;
            } else {
                // A translation may run longer than the first language.
                texts.AddLanguageFromCells(language, languages, buffer, true);
            }
            buffer.StoreLanguage(language);
        }
        for (CStaticText* text : texts)
            if (!page->AddObject(nullptr, text, false, false)) delete text;
        // By now each text belongs to the page or has been deleted, so the list must let go of the
        // pointers before it is destroyed.
        texts.clear();
        page->RebuildDrawList();
    }
}

void CPageVector::StoreStaticTexts(const sPROJECT& project, const CFontData* font) const {
    if (!StoresTextsInCells()) return;
    const int languages = model::LanguageCount(project);
    for (CPageData* page : *this) {
        if (!page) continue;
        std::vector<CStaticText*> texts;
        for (CObDataChunk* object : page->GetList(model::PageList::StaticTexts))
            if (auto* text = dynamic_cast<CStaticText*>(object)) texts.push_back(text);
        CEditBuffer& buffer = page->GetEditBuffer();
        // A page that has lost its last text is still worked on while its cells hold something,
        // since the old characters have to be taken out.
        if (texts.empty() && LanguagesWithText(buffer, languages).empty()) continue;
        for (int language = 0; language < languages; ++language) {
            buffer.LoadLanguage(language);
            // What an earlier commit of this session wrote: its texts may
            // have moved or gone since. Its large texts are blocks of block
            // glyphs, taken out whole as the text they show.
            if (font) buffer.CompressLargeCharacters(*font);
            CStaticTextVector written;
            // The list is not used afterwards. The call is made to take the old texts out of the
            // cells before the current ones are written.
            written.BuildFromCells(language, buffer, {}, true);
            for (CStaticText* text : texts) text->WriteToCells(buffer, language);
            // Large characters are expanded again after writing, the counterpart of the
            // compression above, so the stored cells hold their blocks.
            if (font) buffer.ExpandLargeCharacters(*font, model::CurrentPanelDescription().HasCharAttributes());
            buffer.StoreLanguage(language);
        }
    }
}

bool CPageVector::StoreCharObjects(sPROJECT& project, const CPageVector* also) const {
    std::vector<std::pair<WORD, std::vector<BYTE>>> pagesWithItems;
    const int languages = model::LanguageCount(project);
    std::vector<CPageData*> all(begin(), end());
    if (also) all.insert(all.end(), also->begin(), also->end());
    for (CPageData* page : all) {
        if (!page) continue;
        std::vector<BYTE> items;
        std::vector<const CColorBoxData*> boxes;
        std::vector<const CCharShapeData*> shapes;
        auto append = [&](auto& object) {
            // The place is kept as an offset because the resize may move the vector's memory.
            const std::size_t at = items.size();
            items.resize(at + model::kCharObjectItemSize, 0);
            object.StoreToCellRecord(items.data() + at);
        };
        for (CObDataChunk* object : page->GetList(model::PageList::SvgObjects)) {
            if (auto* box = dynamic_cast<CColorBoxData*>(object)) boxes.push_back(box);
            // Pixel lines and rectangles are drawn from the page's SVG file, not from cells.
            if (auto* shape = dynamic_cast<CCharShapeData*>(object); shape && shape->IsCharacterMode())
                shapes.push_back(shape);
        }
        // Colour boxes are stored before shapes and shapes before groups, and the text entries
        // follow last.
        for (const CColorBoxData* box : boxes) append(*box);
        for (const CCharShapeData* shape : shapes) append(*shape);
        for (CObDataChunk* object : page->GetList(model::PageList::SvgObjects))
            if (auto* group = dynamic_cast<CGroupData*>(object)) append(*group);
        // Remembered before the text entries are added: a page that has texts only needs its
        // entries stored, but nothing coloured or drawn into its cells here.
        const bool hadCellObjects = !items.empty();
        if (StoresTextsInCells())
            for (CObDataChunk* object : page->GetList(model::PageList::StaticTexts))
                if (auto* text = dynamic_cast<CStaticText*>(object)) {
                    items.resize(items.size() + model::kCharObjectItemSize, 0);
                    text->StoreRunEntry(items.data() + items.size() - model::kCharObjectItemSize);
                }
        if (items.empty()) continue;
        CEditBuffer& buffer = page->GetEditBuffer();
        for (int language = 0; hadCellObjects && language < languages; ++language) {
            buffer.LoadLanguage(language);
            for (const CColorBoxData* box : boxes) box->ColourBuffer(buffer);
            for (const CCharShapeData* shape : shapes) shape->DrawIntoBuffer(buffer, language);
            buffer.StoreLanguage(language);
        }
        pagesWithItems.emplace_back(static_cast<WORD>(page->GetPageNumber()), std::move(items));
    }
    std::vector<model::PageItemBlock> blocks;
    // Braced initialisers are evaluated from left to right, so the item count is read before the
    // bytes are moved out.
    for (auto& [number, items] : pagesWithItems)
        blocks.push_back({number, static_cast<WORD>(items.size() / model::kCharObjectItemSize), std::move(items)});
    const VADDR table = model::BuildPageItemTable(blocks, model::kPageItemListsFollow);
    // The old table is freed only once the new one exists, so a failure leaves the project with
    // its previous table.
    if (!table) return false;
    model::FreePageItemTable(project.charObjectTable);
    project.charObjectTable = table;
    return true;
}

void CPageVector::LoadObjectExtras(const sPROJECT& project) {
    const auto* table = win32::resolveAs<sPAGEITEMTABLE>(project.objectExtrasTable);
    if (!table) return;
    const bool legacy = model::UsesLegacyPlacementOrder(project);
    const std::size_t entries =
        std::min<std::size_t>(table->entryCount, win32::resolve(table->entries).size() / sizeof(sPAGEITEMENTRY));
    for (std::size_t e = 0; e < entries; ++e) {
        const auto* entry = win32::resolveAs<sPAGEITEMENTRY>(table->entries + static_cast<VADDR>(e * sizeof(sPAGEITEMENTRY)));
        CPageData* page = FindPage(entry->pageNumber);
        if (!page) continue;
        const std::size_t items =
            std::min<std::size_t>(entry->itemCount, win32::resolve(entry->items).size() / sizeof(model::sOBJECTEXTRA));
        // The pages must hold the same objects as when the extras were stored, so this runs after
        // they have been filled. If the numbers differ, the shorter of the two sequences sets the
        // limit.
        const CObDataChunkVector order = ExtrasOrder(*page, legacy);
        for (std::size_t i = 0; i < std::min(items, order.size()); ++i) {
            const auto* item =
                win32::resolveAs<model::sOBJECTEXTRA>(entry->items + static_cast<VADDR>(i * sizeof(model::sOBJECTEXTRA)));
            CObDataChunk* object = order[i];
            if (sOBHDR* record = object->GetRecord()) {
                record->layer = item->layer;
                record->ownerGroup = item->ownerGroup;
            }
            // A stored number of 0 means that none was kept, and the object then gets a free one.
            object->SetNumber(item->number ? item->number : CObDataChunk::GetFreeObjectNumber(nullptr, 1));
        }
    }
}

bool CPageVector::StoreObjectExtras(sPROJECT& project) const {
    const bool legacy = model::UsesLegacyPlacementOrder(project);
    std::vector<std::pair<WORD, std::vector<model::sOBJECTEXTRA>>> pagesWithItems;
    for (CPageData* page : *this) {
        if (!page) continue;
        std::vector<model::sOBJECTEXTRA> items;
        for (CObDataChunk* object : ExtrasOrder(*page, legacy)) {
            const sOBHDR* record = object->GetRecord();
            // An object without a record still gets an item, with zeros for group and layer.
            // Leaving it out would shift the extras of the objects behind it.
            items.push_back({static_cast<BYTE>(record ? record->ownerGroup : 0),
                             static_cast<BYTE>(record ? record->layer : 0), object->GetNumber()});
        }
        if (!items.empty()) pagesWithItems.emplace_back(static_cast<WORD>(page->GetPageNumber()), std::move(items));
    }
    std::vector<model::PageItemBlock> blocks;
    for (const auto& [number, items] : pagesWithItems) {
        const auto* bytes = reinterpret_cast<const BYTE*>(items.data());
        blocks.push_back({number, static_cast<WORD>(items.size()),
                          std::vector<BYTE>(bytes, bytes + items.size() * sizeof(model::sOBJECTEXTRA))});
    }
    const VADDR table = model::BuildPageItemTable(blocks, model::kPageItemListsFollow);
    if (!table) return false;
    model::FreePageItemTable(project.objectExtrasTable);
    project.objectExtrasTable = table;
    return true;
}

BOOL CPageVector::CheckAllOverlaps() const {
    for (CPageData* page : *this) {
        if (!page) continue;
        const int number = page->GetPageNumber();
        // An ordinary page named Pumps with number 3 is passed on as " 3: Pumps", a special page
        // with its name alone. The check ends at the first page that fails.
        const std::string text = page->IsSpecial() ? " " + GetPageDisplayName(number)
                                                   : " " + std::to_string(number) + ": " + GetPageDisplayName(number);
        if (!page->CheckOverlaps(text)) return FALSE;
    }
    return TRUE;
}

void CPageVector::LoadObjectLists(const sPROJECT& project, CSpecialPageVector* specials) {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    std::vector<model::PageObjects> lists = model::LoadObjectLists(project);
    for (model::PageObjects& list : lists) {
        // Lists of ordinary pages are matched by page number, the others by their kind among the
        // special screens. Objects of a list that finds no page are deleted, because nothing else
        // would take them.
        CPageData* page = list.kind == OBLIST_KIND_PAGE ? FindPage(list.pageNumber)
                                                        : (specials ? specials->FindScreen(list.kind) : nullptr);
        const LONG pageWidth = (page ? page->GetColumns() : panel.TextColumns()) * panel.CharWidth();
        const LONG pageHeight = model::GetPageRowCount() * panel.CharHeight();
        int position = 0;
        for (CObDataChunk* object : list.objects) {
            // Empty entries are counted too, so each object's place in the stored list becomes its
            // drawing order.
            ++position;
            if (!object) continue;
            if (!page) {
                delete object;
                continue;
            }
            if (sOBHDR* record = object->GetRecord()) {
                // With 40 columns of 8 pixels the width is 320: an x of 400 or -5 becomes 0, and a
                // width of 400 becomes 320. This comes before RefreshRecord so that the refresh
                // works with values in range.
                if (record->x > pageWidth || record->x < 0) record->x = 0;
                if (record->width > pageWidth || record->width < 0) record->width = pageWidth;
                if (record->y > pageHeight || record->y < 0) record->y = 0;
                if (record->height > pageHeight || record->height < 0) record->height = pageHeight;
            }
            object->SetZOrder(position);
            object->RefreshRecord();
            if (!page->AddObject(nullptr, object, false, false)) delete object;
        }
        // The objects now belong to pages or have been deleted, so the list gives up its pointers.
        list.objects.clear();
    }
    for (CPageData* page : *this)
        if (page) page->RebuildDrawList();
    if (specials)
        for (CPageData* page : *specials)
            if (page) page->RebuildDrawList();
}

bool CPageVector::StoreObjectLists(sPROJECT& project, const CSpecialPageVector* specials) const {
    std::vector<model::PageObjects> lists;
    auto gather = [&](const CPageData& page, WORD kind, WORD number) {
        model::PageObjects& list = lists.emplace_back();
        list.kind = kind;
        list.pageNumber = number;
        page.CollectObjects(list.objects);
        list.objects.SortByZOrder();
        // A list read back joins its objects in drawing-level order: stored
        // in that order, a page comes back as it was saved and saves again
        // to the same bytes.
        std::stable_sort(list.objects.begin(), list.objects.end(), [](const CObDataChunk* a, const CObDataChunk* b) {
            const sOBHDR* left = a ? a->GetRecord() : nullptr;
            const sOBHDR* right = b ? b->GetRecord() : nullptr;
            return (left ? left->drawingLevel : 0) < (right ? right->drawingLevel : 0);
        });
    };
    for (CPageData* page : *this)
        if (page && page->GetObjectCount()) gather(*page, OBLIST_KIND_PAGE, static_cast<WORD>(page->GetPageNumber()));
    if (specials) {
        for (CPageData* page : *specials) {
            // The cast is not checked at run time, so the special list must hold CSpecialPageData
            // objects or null. Their lists are stored with page number 0, as the type code
            // identifies the screen.
            auto* special = static_cast<CSpecialPageData*>(page);
            if (special && special->GetObjectCount())
                gather(*special, static_cast<WORD>(special->GetTypeCode()), 0);
        }
    }
    return model::StoreObjectLists(project, lists);
}

namespace {

// The trend windows and meters of the pages' touch lists.
template <class Kind, class Visit>
void ForEachOfKind(const CPageVector& pages, Visit visit) {
    // Only the touch cells are walked, and the visitor must not add or remove any while the loop
    // runs.
    for (CPageData* page : pages) {
        if (!page) continue;
        for (CObDataChunk* object : page->GetList(model::PageList::TouchCells))
            if (auto* kind = dynamic_cast<Kind*>(object)) visit(*kind, *page);
    }
}

bool AskToFixWindow(const CTrendWndData& window, int pageNumber, const std::string& bufferName) {
    const std::string format = model::LoadModelString(IDS_TREND_WINDOW_CHECK);
    const std::string name = window.GetDefaultName();
    // The 32 extra bytes leave room for the page number and the terminator. The loaded format must
    // take a string, an int and a string, in that order.
    std::vector<char> message(format.size() + name.size() + bufferName.size() + 32);
    std::snprintf(message.data(), message.size(), format.c_str(), name.c_str(), pageNumber, bufferName.c_str());
    return MessageBox(nullptr, message.data(), nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

BOOL CPageVector::CheckTrendWindows(const CTrendBufferVector& buffers, const CTrendBufferVector* previous) {
    BOOL passed = TRUE;
    ForEachOfKind<CTrendWndData>(*this, [&](CTrendWndData& window, CPageData& page) {
        int index = -1;
        // After a Yes the curve's variable is released and the window is tested again, so one
        // window can ask about several curves. The loop ends when the window passes or the user
        // declines.
        while (!window.CheckCurveBuffers(index, buffers, previous)) {
            const CTrendCurveData* curve = window.GetCurve(index);
            if (!curve || !AskToFixWindow(window, page.GetPageNumber(), curve->GetBufferName())) {
                passed = FALSE;
                // This leaves the visitor only: the result is FALSE from here on, but the
                // remaining windows are still checked.
                return;
            }
            window.ReleaseCurveVariable(index, true);
        }
    });
    return passed;
}

void CPageVector::UpdateMeterScales() {
    ForEachOfKind<CMeterInstrumentData>(*this, [](CMeterInstrumentData& meter, CPageData&) {
        meter.ComputeScaledRange();
    });
}
