/*
 * Gives access to one loaded project: its texts, its languages, its fonts and the panel model it
 * was made for. setProjectHandle attaches a project image, and most methods then read from that
 * image, with fixed fallbacks while none is loaded. Texts are fetched through a function of a
 * helper library and pass through the shared buffer textBuffer_, so a returned pointer holds its
 * text just until the next fetch. The language list feeds the selection dialog and the loop over
 * the selected languages.
 */
#include "rpproject/CProject.h"

#include <cstring>
#include <string>

#include "CLanguageSelectorDlg.h"
#include "CLightMLStringBasic.h"
#include "LibraryResources.h"
#include "rpproject/CRPFont.h"
#include "rpproject/resource.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/resources.h"

using namespace projectrecord;
using rpproject::resourceText;

namespace {

void showLibraryNotLoaded(const char* fileName) {
    CString message;
    message.Format(resourceText(IDS_LIBRARY_NOT_LOADED), fileName);
    MessageBox(nullptr, message, nullptr, MB_OK | MB_ICONSTOP);
}

}  // namespace

// A missing library or model list does not stop construction. The user gets a message or
// lastError_ is set, and the methods concerned test their pointers later.
CProject::CProject() {
    displays_ = std::make_unique<CDisplaysInfo>();
    if (displays_->LoadModels() == 0) lastError_ = RPPROJECT_NO_PANEL_MODEL;
    setCharSize(cellWidth_, cellHeight_);

    mlStringModule_ = LoadLibrary("PAVUTIL2MFC.DLL");
    if (!mlStringModule_) showLibraryNotLoaded("PAVUTIL2MFC.DLL");
    else fetchString_ = reinterpret_cast<RemoveStringProc>(GetProcAddress(mlStringModule_, "RemoveString"));
    utilityModule_ = LoadLibrary("P32PAVUTIL1.DLL");
    if (!utilityModule_) showLibraryNotLoaded("P32PAVUTIL1.DLL");
    else netNodeLookup_ = reinterpret_cast<NetNodeProc>(GetProcAddress(utilityModule_, "ExpGetNetNodeData"));
    if (!fetchString_ || !netNodeLookup_)
        MessageBox(nullptr, resourceText(IDS_EXPORT_NOT_FOUND), nullptr, MB_OK | MB_ICONSTOP);
    languageSelector_ = std::make_unique<CLanguageSelectorDlg>();
    // The dialog is given the address of the list, which is why BuildLngList refills the same
    // vector.
    languageSelector_->SetLanguages(&languages_);
    addLanguageAfterNames_ = 1;
}

CProject::~CProject() {
    FreeRecipesPageList();
    FreeCrossReferenceData();
    if (mlStringModule_) FreeLibrary(mlStringModule_);
    if (utilityModule_) FreeLibrary(utilityModule_);
}

// loaded_ and image_ are set first because the calls below depend on them. A null project detaches
// the current one.
void CProject::setProjectHandle(sPROJECT* project) {
    loaded_ = project ? 1 : 0;
    project_ = project;
    image_ = rpproject::ImageView(project);
    multiPagePrepared = 0;
    if (loaded_) {
        const int protocol = image_.word(kProtocolNumber);
        // Tells the user early that no driver is registered for the project's protocol, before any
        // address text is asked for.
        if (plcData_.GetIndexOfPLCType(protocol) < 0) IsPLC_DLLNotFoundErrorReported(protocol);
    }
    BuildLngList();
    languageSelector_->SetDefaultLanguage(GetDefaultLanguage());
    // -1 stands for the project's own display type. If no model is found, the previous cell size
    // stays.
    if (const CDisplayParam* model = modelOf(-1)) {
        cellHeight_ = model->charHeight;
        cellWidth_ = model->charWidth;
        setCharSize(cellWidth_, cellHeight_);
    }
}

bool CProject::isPanelSetupFolderAvailable() const { return loaded_ && image_.hasPanelFolder(); }

void CProject::sortGraphicObjects() {
    // The touch objects keep their order for any other minor version of the panel folder.
    if (isPanelSetupFolderAvailable() && image_.follow(kPanelInfo).byte(kPanelFolderVersionMinor) == 40)
        touches_.sort();
}

// The sizes come from cellWidth_ and cellHeight_ and not from the arguments, so callers must set
// these members first. The four cells are 1, 2, 4 and 8 times the base: 8 by 16 gives 64 by 128 at
// index 3.
void CProject::setCharSize(int, int) {
    for (int i = 0; i < 4; ++i) cells_[i] = {0, 0, cellWidth_ << i, cellHeight_ << i};
}

// Returns a pointer to a copy kept in languageFonts_, which the next call for the same language
// writes again. Null when there is no project, no such language or no full record.
const LOGFONT* CProject::GetLangFont(int language) {
    if (!loaded_ || language < 0) return nullptr;
    const rpproject::BlockView table = image_.follow(kSetupBlock).follow(kSetupLanguageFonts);
    if (static_cast<DWORD>(language) >= table.dword(kLanguageFontCount)) return nullptr;
    const rpproject::BlockView font =
        table.follow(kLanguageFontRecords).record(static_cast<std::size_t>(language), kLanguageFontSize);
    if (font.empty()) return nullptr;
    // The record is copied byte for byte, which works only while both have the same size.
    static_assert(sizeof(LOGFONT) == kLanguageFontSize);
    LOGFONT& copy = languageFonts_[language];
    std::memcpy(&copy, font.data(), sizeof copy);
    // A face name that fills its whole field in the project would otherwise have no end.
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';
    return &copy;
}

// ---- project texts

const char* CProject::GetStringFromProject(WORD id) {
    // Cleared first, so the caller gets an empty string and not null or an older text when nothing
    // can be fetched.
    textBuffer_[0] = '\0';
    if (loaded_ && fetchString_) fetchString_(id, project_, textBuffer_, sizeof textBuffer_, 0);
    return textBuffer_;
}

const char* CProject::GetMLStringFromProject(WORD id, int language) {
    if (!loaded_) {
        textBuffer_[0] = '\0';
        return textBuffer_;
    }
    // The null result can be ignored, because the buffer is then all zeros.
    mlBorrowString(id, project_, textBuffer_, sizeof textBuffer_, language);
    return textBuffer_;
}

// Fetches the raw text of all languages and copies out the one asked for. Null means no text came.
char* CProject::mlBorrowString(WORD id, sPROJECT* project, char* destination, int length, int language) {
    if (!destination || length < 1) return nullptr;
    // The destination is left all zeros when no text comes; a text is copied
    // with the zeros after it up to the length.
    auto nothing = [&]() -> char* {
        std::memset(destination, 0, static_cast<std::size_t>(length));
        return nullptr;
    };
    if (!project || !fetchString_) return nothing();
    const int count = static_cast<int>(languageCount(*project));
    // The fetch cuts the raw text at 260 characters a language. Its buffer
    // and the text object are kept between calls: the fetch clears what it
    // fills, and putting a text replaces every language of the last one.
    const std::size_t rawSize = static_cast<std::size_t>(count) * 260 + 1;
    if (rawText_.size() < rawSize) rawText_.resize(rawSize);
    if (!fetchString_(id, project, rawText_.data(), static_cast<int>(rawSize), 0)) return nothing();
    if (!mlText_) mlText_ = std::make_unique<CLightMLStringBasic>();
    mlText_->SetDocumentNumLang(count, count > 1);
    mlText_->PutNormalized(CString(rawText_.data()));
    const CString chosen = mlText_->GetLanguage(language);
    // A longer text is cut: a length of 10 leaves nine characters and the terminator.
    std::strncpy(destination, chosen, static_cast<std::size_t>(length - 1));
    destination[length - 1] = '\0';
    return destination;
}

CString CProject::GetStringFromProjectStringFolder(int index) const {
    if (!loaded_ || index < 0) return "";
    const rpproject::BlockView entry =
        image_.tableEntry(kStringCount, true, kStringTable, static_cast<std::size_t>(index), kStringEntrySize);
    if (entry.empty()) return "";
    return entry.follow(kStringEntryText).text(0, SIZE_MAX).c_str();
}

// ---- languages

int CProject::GetNumLanguages() const { return loaded_ ? static_cast<int>(image_.byte(kLanguageCount)) : 1; }

// Without a project this is 0, which fits the single language that GetNumLanguages then reports.
int CProject::GetDefaultLanguage() const { return loaded_ ? image_.byte(kCurrentLanguage) : 0; }

CString* CProject::GetLanguages() {
    if (loaded_) {
        const int count = GetNumLanguages();
        for (int i = 0; i < count; ++i) {
            const rpproject::BlockView entry =
                image_.tableEntry(kLanguageCount, false, kLanguages, static_cast<std::size_t>(i), kLanguageEntrySize);
            // The first word of an entry is the id of the text with the language's name. The name
            // is copied into the array at once, since the next round reuses the text buffer.
            languageNames_[i] = GetMLStringFromProject(entry.word(0), currentLanguage_);
        }
    }
    return languageNames_;
}

// The plain form is the bare name; the other is ready to be put after a text, such as " (German)",
// and is empty while addLanguageAfterNames_ is off.
CString CProject::GetLanguageName(int language, bool plain) {
    if (!loaded_ || !IsMultilanguage() || language < 0 || language >= GetNumLanguages()) return "";
    const rpproject::BlockView entry = image_.tableEntry(kLanguageCount, false, kLanguages,
                                                         static_cast<std::size_t>(language), kLanguageEntrySize);
    if (entry.empty()) return "";
    const CString name = GetMLStringFromProject(entry.word(0), currentLanguage_);
    if (plain) return name;
    if (!addLanguageAfterNames_) return "";
    return CString(" (") + name + ")";
}

// Picks one language from a text that holds several. The languages are either in the form
// CLightMLStringBasic reads or separated by 0xFF bytes; -1 means the current language.
CString CProject::GetLangString(const char* text, int language) {
    if (!text) return "";
    if (language == -1) language = currentLanguage_;
    const int count = GetNumLanguages();
    CLightMLStringBasic ml(count);
    ml.SetDocumentNumLang(count, count > 1);
    const CString whole(text);
    if (CLightMLStringBasic::IsBSTRString(whole)) {
        ml.PutBSTR(whole);
        return ml.GetLanguage(language);
    }
    if (count <= 1) return whole;
    // Each language keeps its place, empty ones included.
    const std::string cut(text, strnlen(text, 2047));
    // Skips one separator per language before the wanted one. With "On", "Ein" and "Acceso"
    // separated by 0xFF, language 1 gives "Ein" and language 3 gives an empty string.
    std::size_t at = 0;
    for (int i = 0; i < language; ++i) {
        at = cut.find('\xFF', at);
        if (at == std::string::npos) return "";
        ++at;
    }
    if (language < 0) return "";
    const std::size_t end = cut.find('\xFF', at);
    return cut.substr(at, end == std::string::npos ? std::string::npos : end - at).c_str();
}

// False means the project is not multilingual. With no project loaded it returns true and leaves
// the list as it was.
bool CProject::BuildLngList() {
    if (!IsMultilanguage()) return false;
    if (!loaded_) return true;
    languages_.clear();
    const int count = GetNumLanguages();
    const int defaultLanguage = GetDefaultLanguage();
    for (int i = 0; i < count; ++i) {
        const rpproject::BlockView entry =
            image_.tableEntry(kLanguageCount, false, kLanguages, static_cast<std::size_t>(i), kLanguageEntrySize);
        CLngDesc language;
        language.name = GetMLStringFromProject(entry.word(0), defaultLanguage);
        // At first just the default language is selected; the dialog can change that.
        language.selected = i == defaultLanguage ? 1 : 0;
        languages_.push_back(language);
    }
    return true;
}

// False covers both a cancelled dialog and a project with nothing to choose.
bool CProject::DoUserSelection() {
    if (!IsMultilanguage()) return false;
    return languageSelector_->DoModal() == IDOK;
}

// Starts a round: it resets the cursor and returns how often to call GetNextSelectedLanguage. With
// the first and third of three languages selected it returns 2, and the calls then give 0, 2 and
// after that -1.
int CProject::EnumSelectedLanguages() {
    if (!IsMultilanguage()) return 1;
    languageCursor_ = 0;
    int selected = 0;
    for (const CLngDesc& language : languages_) selected += language.selected ? 1 : 0;
    return selected;
}

int CProject::GetNextSelectedLanguage() {
    if (!IsMultilanguage()) return 0;
    return GetSelectedLanguage(languageCursor_++);
}

// n counts the selected languages, while the result is a position in the full list.
int CProject::GetSelectedLanguage(int n) const {
    if (!IsMultilanguage()) return 0;
    if (n < 0) return -1;
    int rank = 0;
    for (std::size_t i = 0; i < languages_.size(); ++i) {
        if (!languages_[i].selected) continue;
        if (rank++ == n) return static_cast<int>(i);
    }
    return -1;
}

// ---- panel model

CDisplayParam* CProject::modelOf(int model) const {
    if (!loaded_) return nullptr;
    // Null when there is no project or, as callers must expect, no matching model.
    return displays_->FindProjectModel(model == -1 ? GPIDisplayType() : model);
}

RPSize CProject::GetDisplaySize() const {
    const CDisplayParam* model = modelOf(-1);
    if (!model) return {32, 80};
    // The model's own rows count just for panels with touch cells; others use 32. The columns come
    // from the model in both cases.
    return {PanSetupTouchCells() ? model->rows : 32, model->columns};
}

// 0 means no model was found, so test it before dividing by it.
int CProject::GetCharHeight(int model) const {
    const CDisplayParam* found = modelOf(model);
    return found ? found->charHeight : 0;
}

int CProject::GetCharWidthA(int model) const {
    const CDisplayParam* found = modelOf(model);
    return found ? found->charWidth : 0;
}

bool CProject::IsColored(int model) const {
    const CDisplayParam* found = modelOf(model);
    return found && found->coloured;
}

// A result of 0 can also mean that no model was found.
DWORD CProject::GetDisplayColor(int kind, int model) const {
    const CDisplayParam* found = modelOf(model);
    return found ? found->color(kind) : 0;
}
