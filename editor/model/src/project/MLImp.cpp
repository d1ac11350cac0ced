/*
 * Manages the languages of a project: their table, names and fonts, and the page titles and report
 * texts that hold a part for each language. CMLImp works directly on the project given to
 * LoadFromImage and keeps copies of names, titles and count; CEnhMLImp adds the fonts. A language
 * is known by its position, so the structural edits change table and texts together, shift the
 * start and current language, and end by rebuilding the copies with LoadLanguageTexts. Record and
 * ReadText depend on languageCount_, so the point at which an edit changes it matters.
 */
#include "model/project/MLImp.h"

#include "model/project/ReportTexts.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "StringFolder.h"
#include "model/text/LanguagePageTables.h"
#include "model/project/ModelStrings.h"
#include "model/pages/PageLayers.h"
#include "model/chunks/ProjectImage.h"
#include "modelservices/EditorState.h"
#include "modelservices/LanguageHost.h"
#include "model/resource.h"
#include "win32/memory.h"

IMPLEMENT_DYNAMIC(CMLImp, CDataChunk)
IMPLEMENT_DYNAMIC(CEnhMLImp, CMLImp)

namespace model {

// Maps the charset number of a Windows font to a code page, for example 204 to 1251. A charset
// that is not listed, 0 included, gives 0, which Windows functions take as the system's ANSI code
// page.
UINT CharsetToCodePage(BYTE charSet) {
    switch (charSet) {
        case 2: return 42;
        case 128: return 932;
        case 129: return 949;
        case 130: return 1361;
        case 134: return 20936;
        case 136: return 950;  // Big5 (traditional Chinese)
        case 161: return 1253;
        case 162: return 1254;
        case 163: return 1258;
        case 177: return 1255;
        case 178: return 1256;
        case 186: return 1257;
        case 204: return 1251;
        case 222: return 874;
        case 238: return 1250;
        case 255: return 437;
        default: return 0;
    }
}

}  // namespace model

namespace {

// The largest packed multi-language text.
constexpr int kLongestText = 16386;

// The buffers in which the names and titles are read for display: room for
// 260 bytes of each language's name and 44 of each page title (46 bytes for
// a title of one language); longer texts show cut. The structural edits,
// which store what they read, read whole texts.
int NameBufferSize(int languages) { return std::min(kLongestText + 1, languages * 260 + 1); }
int TitleBufferSize(int languages) { return languages <= 1 ? 46 : std::min(kLongestText + 1, languages * 44 + 3); }

}  // namespace

// ---- texts ------------------------------------------------------------------

CLightMLStringBasic CMLImp::ReadText(WORD id, bool release) const {
    std::vector<char> buffer(kLongestText + 1, '\0');
    // No id, no project or a failed read gives an empty text of at least one language, so callers
    // need no check. With release set the stored string is given up, and the caller must replace
    // the old id.
    if (!id || !project_ || !RemoveString(id, project_, buffer.data(), kLongestText, release ? TRUE : FALSE))
        return CLightMLStringBasic(std::max(1, languageCount_));
    // The text is split by languageCount_, which must match the count it was packed with unless
    // the caller corrects it, as InsertLanguage does.
    return CLightMLStringBasic(CString(buffer.data()), std::max(1, languageCount_));
}

// Returns the id of the stored string. A text of one language is stored plain, without the packed
// form used for several.
WORD CMLImp::StoreText(const CLightMLStringBasic& text) const {
    if (text.NumLanguages() <= 1) return CheckStringIn(text.GetLanguage(0).GetString(), project_);
    return CheckStringIn(text.GetNormalized().GetString(), project_);
}

// Each part gets the same name, so LoadLanguageTexts can read part 0, and deleting any one
// language does not lose the name.
WORD CMLImp::StoreName(const std::string& name, int count) const {
    CLightMLStringBasic text(count);
    for (int i = 0; i < count; ++i) text.PutLanguage(i, CString(name.c_str()));
    return StoreText(text);
}

// The pointer leads into the language table itself: writing through it changes the project, and
// ResizeLanguageTable makes it stale by freeing that table. The range check uses the cached
// languageCount_, so edits refresh that first.
sLANGREC* CMLImp::Record(int index) const {
    if (!project_ || project_->languages == 0 || index < 0 || index >= languageCount_) return nullptr;
    return win32::resolveAs<sLANGREC>(project_->languages + static_cast<VADDR>(index) * sizeof(sLANGREC));
}

// ---- reading ----------------------------------------------------------------

int CMLImp::GetLanguageCount() const { return project_ ? model::LanguageCount(*project_) : 1; }

int CMLImp::GetLanguageOption() const { return GetLanguageCount() >= 2 ? project_->startLanguage : 0; }

BOOL CMLImp::SetStartLanguage(int index) {
    if (!project_ || index < 0 || index >= GetLanguageCount()) return FALSE;
    project_->startLanguage = static_cast<BYTE>(index);
    return TRUE;
}

BOOL CMLImp::SetCurrentLanguage(int index) {
    // Choosing the language that is already current also gives FALSE, so TRUE means a real change.
    if (index < 0 || index >= GetLanguageCount() || index == currentLanguage_) return FALSE;
    currentLanguage_ = index;
    model::CurrentLanguageGlobals().current = index;
    return TRUE;
}

std::string CMLImp::GetDefaultLanguageName() { return model::LoadModelString(IDS_DEFAULT_LANGUAGE); }

std::string CMLImp::GetCurrentLanguageName() {
    if (!project_) return {};
    if (GetLanguageCount() < 2) return GetDefaultLanguageName();
    LoadLanguageTexts();
    return currentLanguage_ < static_cast<int>(names_.size()) ? names_[currentLanguage_] : std::string();
}

BOOL CMLImp::LoadFromImage(sPROJECT* project) {
    // Only the pointer is kept, so the project must stay alive until Reset or another load.
    project_ = project;
    languageCount_ = GetLanguageCount();
    LoadLanguageTexts();
    return TRUE;
}

void CMLImp::LoadLanguageTexts() {
    names_.clear();
    languageCount_ = GetLanguageCount();
    if (!project_ || languageCount_ < 2) {
        names_.push_back(GetDefaultLanguageName());
    } else {
        for (int i = 0; i < languageCount_; ++i) {
            sLANGREC* record = Record(i);
            std::string name;
            if (record && record->nameText) {
                const int size = NameBufferSize(languageCount_);
                std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
                if (RemoveString(record->nameText, project_, buffer.data(), size, FALSE))
                    name = CLightMLStringBasic(CString(buffer.data()), languageCount_).GetLanguage(0).GetString();
                else
                    record->nameText = 0;  // a name that cannot be read is dropped
            }
            // A missing name still takes a place, because names_[i] must belong to language i.
            names_.push_back(name);
        }
    }
    LoadPageTitles();
}

void CMLImp::LoadPageTitles() {
    titles_.clear();
    if (!project_) return;
    // The title of page n lies at titles_[n - 1]. One that cannot be read is added empty to keep
    // that order, and the first missing page record ends the list.
    for (int number = 1; number <= project_->pageCount; ++number) {
        sPAGEREC* record = model::GetPageRecord(*project_, number);
        if (!record) break;
        const int size = TitleBufferSize(languageCount_);
        std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
        if (record->nameText && !RemoveString(record->nameText, project_, buffer.data(), size, FALSE))
            record->nameText = 0;
        titles_.push_back(std::make_unique<CLightMLStringBasic>(CString(buffer.data()), languageCount_));
    }
}

std::string CMLImp::GetPageTitle(int pageNumber) { return GetPageTitleIn(pageNumber, currentLanguage_); }

std::string CMLImp::GetPageTitleIn(int pageNumber, int language) {
    if (!project_) return {};
    // Page 0 stands for the editor's current page.
    if (pageNumber == 0) pageNumber = model::CurrentEditorState().CurrentPageNumber();
    // Pages may have been added since the last load, so the titles are read once more before an
    // empty one is returned.
    if (pageNumber < 1 || pageNumber > static_cast<int>(titles_.size())) LoadPageTitles();
    if (pageNumber < 1 || pageNumber > static_cast<int>(titles_.size())) return {};
    return titles_[pageNumber - 1]->GetLanguage(language).GetString();
}

void CMLImp::Reset() {
    names_.clear();
    titles_.clear();
    project_ = nullptr;
    currentLanguage_ = 0;
    languageCount_ = 1;
    model::CurrentLanguageGlobals().current = 0;
}

void CMLImp::FollowGlobalLanguage() {
    // Keeps the index inside the table: a global 3 with two languages gives 1. The inner max keeps
    // the bounds in order even for a count of 0.
    currentLanguage_ = std::clamp(model::CurrentLanguageGlobals().current, 0, std::max(0, languageCount_ - 1));
}

// ---- structural edits -----------------------------------------------------

template <typename Edit>
void CMLImp::EditPageTitles(Edit edit, bool plainWhenSingle) {
    for (int number = 1; number <= project_->pageCount; ++number) {
        sPAGEREC* record = model::GetPageRecord(*project_, number);
        if (!record) break;
        // This read releases the old string, so the record must get a new id below even if the
        // edit changes nothing.
        CLightMLStringBasic title = ReadText(record->nameText, true);
        edit(title);
        if (plainWhenSingle && title.NumLanguages() == 1)
            record->nameText = CheckStringIn(title.GetLanguage(0).GetString(), project_);
        else
            record->nameText = StoreText(title);
    }
}

// Builds a new table and swaps it in only when it is filled, so a failed allocation leaves the old
// one in use. languageCount_ must still hold the old count, because the loop and Record go by it,
// and count must be the number of records that result.
bool CMLImp::ResizeLanguageTable(int count, int insertAt, const sLANGREC* inserted, int removeAt) {
    const VADDR table = win32::heapCalloc(sizeof(sLANGREC) * std::max(1, count));
    if (!table) return false;
    int out = 0;
    // The loop goes one step past the last record to reach an insertion at the end. With three
    // records, insertAt 3 fills slot 3 after 0, 1 and 2, and removeAt 1 moves record 2 to slot 1.
    for (int in = 0; in <= languageCount_; ++in) {
        if (in == insertAt && inserted) {
            std::memcpy(win32::resolve(table + out * sizeof(sLANGREC)).data(), inserted, sizeof(sLANGREC));
            ++out;
        }
        if (in == languageCount_) break;
        if (in == removeAt) continue;
        const sLANGREC* record = Record(in);
        if (record) std::memcpy(win32::resolve(table + out * sizeof(sLANGREC)).data(), record, sizeof(sLANGREC));
        ++out;
    }
    // The records were copied with the addresses and ids in them, so only the table block is freed
    // here, not what they refer to.
    win32::heapFree(project_->languages);
    project_->languages = table;
    return true;
}

BOOL CMLImp::EnableLanguages() {
    if (!project_) return FALSE;
    if (GetLanguageCount() > 1) return TRUE;
    project_->languageCount = 1;
    project_->startLanguage = 0;
    // The later calls that set up, copy and free a language entry take their sizes from these two
    // counts.
    project_->languagePageEntries = project_->pageCount;
    const sOVLTABLE* overlays = model::GetOverlayTable(*project_);
    project_->languageSpecialEntries = overlays && overlays->count ? OVLTABLE_SCREENS : 0;
    const VADDR table = win32::heapCalloc(sizeof(sLANGREC));
    if (!table) return FALSE;
    win32::heapFree(project_->languages);
    project_->languages = table;
    // Record(0) gives null unless both the table address and the count are set before it.
    languageCount_ = 1;
    Record(0)->nameText = StoreName(GetDefaultLanguageName(), 1);
    currentLanguage_ = 0;
    model::CurrentLanguageGlobals().current = 0;
    return model::CurrentLanguageHost().DefaultToMultiLang(*project_) ? TRUE : FALSE;
}

BOOL CMLImp::DisableLanguages() {
    // Only a project down to one language can be turned back; the others have to be deleted first.
    if (!project_ || GetLanguageCount() >= 2) return FALSE;
    const bool done = model::CurrentLanguageHost().MultiLangToDefault(*project_);
    model::CurrentLanguageHost().SetModified();
    return done ? TRUE : FALSE;
}

BOOL CMLImp::InsertLanguageCopyingStart(int index, const std::string& name) {
    return InsertLanguage(index, name, project_ ? project_->startLanguage : 0);
}

BOOL CMLImp::InsertLanguage(int index, const std::string& name, int source) {
    if (!project_ || project_->languages == 0) return FALSE;
    languageCount_ = GetLanguageCount();
    // An index of -1 appends; 0 to count - 1 puts the new language before the one at that place.
    if (index != -1 && (index < 0 || index >= languageCount_)) return FALSE;
    const sLANGREC* sourceRecord = Record(source);
    if (!sourceRecord) return FALSE;
    const int at = index == -1 ? languageCount_ : index;
    const int count = languageCount_ + 1;

    const int pageEntries = project_->languagePageEntries, specialEntries = project_->languageSpecialEntries;
    // The entry is completed before the table changes, as sourceRecord points into the old table.
    // Starting from zeros, a partly set up entry holds no stray addresses when it is freed.
    sLANGREC added{};
    if (!model::InitLanguageEntry(&added, pageEntries, specialEntries) ||
        !model::CopyLanguageEntry(&added, sourceRecord, pageEntries, specialEntries)) {
        model::FreeLanguageEntry(project_, &added, pageEntries, specialEntries);
        return FALSE;
    }
    // This name already has a part for the new language, so the loop over the names below leaves
    // the record at this place out.
    added.nameText = StoreName(name, count);
    if (!ResizeLanguageTable(count, at, &added, -1)) {
        model::FreeLanguageEntry(project_, &added, pageEntries, specialEntries);
        return FALSE;
    }
    const int oldCount = languageCount_;
    // This has to follow ResizeLanguageTable, which copies by the old count, and precede the loop
    // over the names, which needs Record to accept the last index.
    languageCount_ = count;
    project_->languageCount = static_cast<BYTE>(count);
    const auto insert = [&](CLightMLStringBasic& text) {
        // ReadText wraps the title with the new count although it is still packed for the old one,
        // so the old count is put back before a part is inserted.
        text.SetNumLangs(oldCount);
        text.InsertLanguage(at >= oldCount ? -1 : at, source);
    };
    EditPageTitles(insert, false);
    model::EditReportTexts(*project_, oldCount, insert);
    // Every language name shows its first language in all languages.
    for (int i = 0; i < count; ++i) {
        sLANGREC* record = Record(i);
        if (!record || i == at) continue;
        const CLightMLStringBasic old = ReadText(record->nameText, true);
        record->nameText = StoreName(old.GetLanguage(0).GetString(), count);
    }
    model::CurrentLanguageHost().SetModified();
    if (index != -1) {
        // With start language 1, inserting at 0 or 1 makes it 2 and inserting at 2 leaves it.
        // Appending moves no language, so -1 skips this.
        if (project_->startLanguage >= at) ++project_->startLanguage;
        model::AdjustCurrentLanguageOnInsert(at);
        FollowGlobalLanguage();
    }
    model::CurrentLanguageHost().PushInsertLanguage(index, name);
    LoadLanguageTexts();
    return TRUE;
}

BOOL CMLImp::DeleteLanguage(int index) {
    if (!project_ || project_->languages == 0) return FALSE;
    languageCount_ = GetLanguageCount();
    // The start and the current language cannot be deleted, so both indexes still name the same
    // language after the shift.
    if (index < 0 || index >= languageCount_ || index == project_->startLanguage || index == currentLanguage_)
        return FALSE;
    const int count = languageCount_ - 1;
    const auto remove = [&](CLightMLStringBasic& text) { text.DeleteLanguage(index); };
    // The texts are edited while languageCount_ has the old value, since ReadText splits them by
    // it.
    EditPageTitles(remove, true);
    model::EditReportTexts(*project_, languageCount_, remove);
    for (int i = 0; i < languageCount_; ++i) {
        sLANGREC* record = Record(i);
        if (!record) continue;
        CLightMLStringBasic name = ReadText(record->nameText, true);
        if (i == index) {
            // The read above has released this string; with 0 here, the copy in removed carries no
            // dead id into FreeLanguageEntry.
            record->nameText = 0;
            continue;
        }
        name.DeleteLanguage(index);
        record->nameText = StoreText(name);
    }
    sLANGREC removed{};
    // The record is saved before its table is freed, because its contents are released only after
    // the new table is in place.
    if (sLANGREC* record = Record(index)) std::memcpy(&removed, record, sizeof removed);
    if (!ResizeLanguageTable(count, -1, nullptr, index)) return FALSE;
    model::FreeLanguageEntry(project_, &removed, project_->languagePageEntries, project_->languageSpecialEntries);
    // With start language 2, deleting 0 makes it 1; an equal index was refused above.
    if (project_->startLanguage > index) --project_->startLanguage;
    model::AdjustCurrentLanguageOnDelete(index);
    languageCount_ = count;
    project_->languageCount = static_cast<BYTE>(count);
    FollowGlobalLanguage();
    if (count == 1) {
        if (sLANGREC* record = Record(0)) {
            // The last language takes the default name. No buffer is passed, as the old text is
            // only released and not read.
            RemoveString(record->nameText, project_, nullptr, 0, TRUE);
            record->nameText = StoreName(GetDefaultLanguageName(), 1);
        }
    }
    model::CurrentLanguageHost().SetModified();
    model::CurrentLanguageHost().PushDeleteLanguage(index);
    LoadLanguageTexts();
    return TRUE;
}

BOOL CMLImp::RenameLanguage(int index, const std::string& name) {
    if (!project_) return FALSE;
    languageCount_ = GetLanguageCount();
    sLANGREC* record = Record(index);
    if (languageCount_ < 2 || !record) return FALSE;
    model::CurrentLanguageHost().SetModified();
    // The old string is released before its id is overwritten; id 0 has none.
    if (record->nameText) RemoveString(record->nameText, project_, nullptr, 0, TRUE);
    record->nameText = StoreName(name, languageCount_);
    LoadLanguageTexts();
    return TRUE;
}

// Gives the new place of language i when one language moves and those between shift by one. From 1
// to 3, 1 becomes 3, 2 becomes 1 and 3 becomes 2; from 3 to 1, 3 becomes 1, 1 becomes 2 and 2
// becomes 3.
int CMLImp::MovedIndex(int from, int to, int i) {
    if (i == from) return to;
    if (to < from && i >= to && i <= from - 1) return i + 1;
    if (to > from && i >= from + 1 && i <= to) return i - 1;
    return i;
}

BOOL CMLImp::MoveLanguage(int from, int to, const std::string& name) {
    if (!project_ || project_->languages == 0) return FALSE;
    languageCount_ = GetLanguageCount();
    if (from < 0 || to < 0 || from >= languageCount_ || to >= languageCount_) return FALSE;
    if (from == to) return TRUE;
    // Both indexes are worked out from the old order and written back only after table and texts
    // have been moved.
    const int start = MovedIndex(from, to, project_->startLanguage);
    const int current = MovedIndex(from, to, currentLanguage_);

    std::vector<sLANGREC> records(static_cast<std::size_t>(languageCount_));
    for (int i = 0; i < languageCount_; ++i) std::memcpy(&records[i], Record(i), sizeof(sLANGREC));
    const sLANGREC moved = records[from];
    records.erase(records.begin() + from);
    // The record was taken out first, so to is its final place: A B C D from 0 to 2 becomes B C D
    // and then B C A D.
    records.insert(records.begin() + to, moved);
    for (int i = 0; i < languageCount_; ++i) std::memcpy(Record(i), &records[i], sizeof(sLANGREC));

    const auto move = [&](CLightMLStringBasic& text) { text.MoveLang(from, to, to > from); };
    EditPageTitles(move, false);
    model::EditReportTexts(*project_, languageCount_, move);
    project_->startLanguage = static_cast<BYTE>(start);
    currentLanguage_ = current;
    model::CurrentLanguageGlobals().current = current;
    model::CurrentLanguageHost().SetModified();
    model::CurrentLanguageHost().PushMoveLanguage(from, to, name);
    LoadLanguageTexts();
    return TRUE;
}

// ---- fonts ------------------------------------------------------------------

namespace {

#pragma pack(push, 1)
// Overlays the table in the project image, so its layout is packed and the assertion holds it at 8
// bytes.
struct sLANGFONTTABLE {
    DWORD count;
    VADDR fonts;  // 60-byte logical fonts
};
#pragma pack(pop)
static_assert(sizeof(sLANGFONTTABLE) == 8);

constexpr std::size_t kSetupFontTableOffset = 24;

// The address of the language font table in the setup block; null when the
// project has no setup block.
BYTE* FontTableSlot(const sPROJECT& project) {
    // The result points to the place that holds the table's address, not to the table, so a caller
    // can read the address or store a new one.
    const auto setup = win32::resolve(project.setupBlock, kSetupFontTableOffset + sizeof(VADDR));
    return setup.empty() ? nullptr : setup.data() + kSetupFontTableOffset;
}

model::LogFontBytes DefaultLanguageFont() {
    model::LogFontBytes font{};
    // The five bytes carry no terminator; the zeros of the fresh font end the name.
    std::memcpy(font.data() + model::kLogFontFaceOffset, "Arial", 5);
    return font;
}

}  // namespace

BOOL CEnhMLImp::LoadFromImage(sPROJECT* project) {
    // The base class goes first, as the language count used below comes from the project it sets.
    CMLImp::LoadFromImage(project);
    fonts_.clear();
    const sLANGFONTTABLE* table = nullptr;
    if (project) {
        if (BYTE* slot = FontTableSlot(*project)) {
            VADDR address = 0;
            std::memcpy(&address, slot, sizeof address);
            table = win32::resolveAs<sLANGFONTTABLE>(address);
        }
    }
    // Each language gets an entry, which StoreIntoImage requires. A table of 2 fonts in a project
    // of 3 languages leaves language 2 with the default font.
    for (int language = 0; language < GetLanguageCount(); ++language) {
        model::LogFontBytes font = DefaultLanguageFont();
        if (table && static_cast<DWORD>(language) < table->count) {
            const auto bytes = win32::resolve(table->fonts + language * TTF_LOGFONT_SIZE, TTF_LOGFONT_SIZE);
            if (!bytes.empty()) std::copy_n(bytes.begin(), TTF_LOGFONT_SIZE, font.begin());
        }
        fonts_[language] = font;
    }
    return TRUE;
}

BOOL CEnhMLImp::StoreIntoImage() {
    sPROJECT* project = Project();
    BYTE* slot = project ? FontTableSlot(*project) : nullptr;
    if (!slot) return FALSE;
    const int count = GetLanguageCount();
    // The fonts are checked before anything is allocated, so a gap in fonts_ leaves the image as
    // it was.
    for (int language = 0; language < count; ++language)
        if (!fonts_.count(language)) return FALSE;
    const VADDR fonts = win32::heapCalloc(static_cast<std::size_t>(count) * TTF_LOGFONT_SIZE);
    VADDR address = 0;
    std::memcpy(&address, slot, sizeof address);
    // An existing table is kept and only gets a new font array; a project without one gets a new
    // table, whose address is stored at the end.
    if (!address) address = win32::heapCalloc(sizeof(sLANGFONTTABLE));
    auto* table = win32::resolveAs<sLANGFONTTABLE>(address);
    if (!fonts || !table) {
        win32::heapFree(fonts);
        return FALSE;
    }
    for (int language = 0; language < count; ++language)
        std::memcpy(win32::resolve(fonts + language * TTF_LOGFONT_SIZE).data(), fonts_[language].data(),
                    TTF_LOGFONT_SIZE);
    // The old array is freed only now that the new one is filled.
    win32::heapFree(table->fonts);
    table->fonts = fonts;
    table->count = static_cast<DWORD>(count);
    std::memcpy(slot, &address, sizeof address);
    return TRUE;
}

// A language without a font gives 0, just like a font with charset 0, and its code page is then 0
// too.
BYTE CEnhMLImp::GetLanguageCharset(int language) const {
    const auto it = fonts_.find(language);
    return it == fonts_.end() ? 0 : it->second[model::kLogFontCharSetOffset];
}

UINT CEnhMLImp::GetLanguageCodePage(int language) const {
    return model::CharsetToCodePage(GetLanguageCharset(language));
}

// The pointer leads into fonts_, which LoadFromImage clears, so it must not be kept across a load.
const model::LogFontBytes* CEnhMLImp::GetLanguageFont(int language) const {
    const auto it = fonts_.find(language);
    return it == fonts_.end() ? nullptr : &it->second;
}

// Changes only the copy in memory; StoreIntoImage brings it into the project.
void CEnhMLImp::SetLanguageFont(int language, const model::LogFontBytes& font) { fonts_[language] = font; }

void CEnhMLImp::CopyFontsByName(const std::map<std::string, model::LogFontBytes>& fonts) {
    const auto& names = GetLanguageNames();
    for (int language = 0; language < static_cast<int>(names.size()); ++language) {
        // Names must match exactly. A language without a match keeps its font, and languages of
        // the same name get the same one.
        const auto it = fonts.find(names[language]);
        if (it != fonts.end()) fonts_[language] = it->second;
    }
}
