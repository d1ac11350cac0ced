/*
 * Changes a project's languages as one undoable step: CMLConfLangCmd runs a list of small
 * sub-commands and then sets the language fonts. A sub-command that adds, deletes or moves a
 * language changes the table first and then brings the texts of the pages and alarms into the same
 * order. Undo runs the list backwards, since each index holds only for the state that the earlier
 * sub-commands left behind. Fonts travel by language name, not by index, so reordering does not
 * mix them up.
 */
#include "text/MLConfCmds.h"

#include <cstring>

#include "model/DataChunk.h"
#include "model/MLImp.h"
#include "model/ObDataChunk.h"
#include "model/PageData.h"
#include "model/alarms/AlarmData.h"
#include "pageview/PageCmdHost.h"
#include "pageview/PageEditHost.h"

// The fonts are copied with memcpy in both directions, which needs equal sizes.
static_assert(sizeof(LOGFONT) == TTF_LOGFONT_SIZE, "a language font is stored as a LOGFONT");

namespace {

CMLImp* TableOf(PageCmdHost* document) { return document ? document->GetTextTable() : nullptr; }

// Every page and special page of the project.
std::vector<CPageData*> PagesOf(PageCmdHost* document) {
    // A host that is no PageEditHost yields no pages; its table and alarms still change.
    auto* pages = dynamic_cast<PageEditHost*>(document);
    return pages ? pages->GetAllPages() : std::vector<CPageData*>{};
}

// The texts of the objects and the alarms follow a change of the table.
void InsertInTexts(PageCmdHost* document, int position, int source) {
    // The callers get here only after TableOf found a table, so document is not null.
    for (CPageData* page : PagesOf(document))
        if (page) page->InsertLanguage(position, source);
    if (CAlarmData* alarms = document->GetAlarmData()) alarms->InsertLanguage(position, source);
}

void DeleteFromTexts(PageCmdHost* document, int index) {
    for (CPageData* page : PagesOf(document))
        if (page) page->DeleteLanguage(index);
    if (CAlarmData* alarms = document->GetAlarmData()) alarms->DeleteLanguage(index);
}

void MoveInTexts(PageCmdHost* document, int from, int to) {
    for (CPageData* page : PagesOf(document))
        if (page) page->MoveLanguage(from, to, to > from ? 1 : 0);
    if (CAlarmData* alarms = document->GetAlarmData()) alarms->MoveLanguage(from, to, to > from);
}

// Inserts a language at `position` (the count: after the last) copying
// the default language's texts.
BOOL InsertLanguageAt(PageCmdHost* document, int position, const std::string& name) {
    CMLImp* table = TableOf(document);
    if (!table) return FALSE;
    const int count = table->GetLanguageCount();
    const int source = table->GetLanguageOption();
    // An index of -1 stands for "after the last": with two languages, position 2 becomes -1 and
    // position 1 stays 1.
    const int index = position >= count ? -1 : position;
    // The table comes first: if it refuses, no text has been touched and both still agree on the
    // languages.
    if (!table->InsertLanguage(index, name, source)) return FALSE;
    InsertInTexts(document, index, source);
    return TRUE;
}

BOOL DeleteLanguageAt(PageCmdHost* document, int index) {
    CMLImp* table = TableOf(document);
    if (!table || !table->DeleteLanguage(index)) return FALSE;
    DeleteFromTexts(document, index);
    return TRUE;
}

BOOL MoveLanguage(PageCmdHost* document, int from, int to, const std::string& name) {
    CMLImp* table = TableOf(document);
    if (!table || !table->MoveLanguage(from, to, name)) return FALSE;
    // With equal positions the order of the texts stays, though the table has still been given the
    // name.
    if (from != to) MoveInTexts(document, from, to);
    return TRUE;
}

// Every object chunk of the project.
template <typename Visit>
void ForEachObject(PageCmdHost* document, Visit visit) {
    for (CPageData* page : PagesOf(document)) {
        if (!page) continue;
        for (int kind = 0; kind < static_cast<int>(model::PageList::Count); ++kind)
            for (CObDataChunk* object : page->GetList(static_cast<model::PageList>(kind)))
                if (object) visit(*object);
    }
}

}  // namespace

// ---- the sub-commands -------------------------------------------------------

BOOL CMLConfInslangCmd::Execute() {
    CMLImp* table = TableOf(m_pDoc);
    if (!table) return FALSE;
    const int count = table->GetLanguageCount();
    // The position is worked out before the count grows, so that Unexecute deletes the very
    // language that was added: -1 with two languages gives 2.
    m_nInsertedAt = m_nPosition < 0 || m_nPosition >= count ? count : m_nPosition;
    return InsertLanguageAt(m_pDoc, m_nInsertedAt, m_strName);
}

BOOL CMLConfInslangCmd::Unexecute() { return m_nInsertedAt >= 0 && DeleteLanguageAt(m_pDoc, m_nInsertedAt); }

BOOL CMLConfDelLangCmd::Execute() { return DeleteLanguageAt(m_pDoc, m_nIndex); }

BOOL CMLConfDelLangCmd::Unexecute() { return InsertLanguageAt(m_pDoc, m_nIndex, m_strName); }

BOOL CMLConfMovlangCmd::Execute() { return MoveLanguage(m_pDoc, m_nFrom, m_nTo, m_strName); }

BOOL CMLConfMovlangCmd::Unexecute() { return MoveLanguage(m_pDoc, m_nTo, m_nFrom, m_strName); }

BOOL CMLConfRenameCmd::Execute() {
    CMLImp* table = TableOf(m_pDoc);
    return table && table->RenameLanguage(m_nIndex, m_strName);
}

BOOL CMLConfRenameCmd::Unexecute() {
    CMLImp* table = TableOf(m_pDoc);
    return table && table->RenameLanguage(m_nIndex, m_strOldName);
}

BOOL CMLConfSetDLangCmd::Execute() {
    CMLImp* table = TableOf(m_pDoc);
    if (!table) return FALSE;
    // Kept before the change, because Unexecute needs the old default.
    m_nPrevious = table->GetLanguageOption();
    return table->SetStartLanguage(m_nIndex);
}

BOOL CMLConfSetDLangCmd::Unexecute() {
    CMLImp* table = TableOf(m_pDoc);
    return table && table->SetStartLanguage(m_nPrevious);
}

BOOL CMLConfSetObFlagCmd::Execute() {
    m_changed.clear();
    ForEachObject(m_pDoc, [this](CObDataChunk& object) {
        // Objects of another font kind stay out of m_changed, so undo does not turn one that
        // already used the language font into a TrueType one.
        if (object.GetFontKind() != CHUNK_FONT_TRUETYPE) return;
        object.SetFontKind(CHUNK_FONT_LANGUAGE);
        // These are plain pointers: the objects must still exist when Unexecute runs.
        m_changed.push_back(&object);
    });
    return TRUE;
}

BOOL CMLConfSetObFlagCmd::Unexecute() {
    for (CDataChunk* object : m_changed) object->SetFontKind(CHUNK_FONT_TRUETYPE);
    m_changed.clear();
    return TRUE;
}

// ---- the whole change -------------------------------------------------------

CMLConfLangCmd::CMLConfLangCmd(PageCmdHost* document, std::vector<std::unique_ptr<CMLConfSubCmd>> commands,
                               LanguageFontMap fonts)
    : m_pDoc(document), m_commands(std::move(commands)), m_fonts(std::move(fonts)) {
    m_bUndoable = 1;
    m_nLabelId = IDS_LABEL_CONFIGURE_LANGUAGES;
}

std::map<std::string, LOGFONT> CMLConfLangCmd::currentFonts() const {
    // Languages without a font get no entry.
    std::map<std::string, LOGFONT> fonts;
    auto* table = dynamic_cast<CEnhMLImp*>(TableOf(m_pDoc));
    if (!table) return fonts;
    const auto& names = table->GetLanguageNames();
    for (int language = 0; language < static_cast<int>(names.size()); ++language)
        if (const model::LogFontBytes* bytes = table->GetLanguageFont(language)) {
            LOGFONT font{};
            std::memcpy(&font, bytes->data(), sizeof font);
            fonts[names[language]] = font;
        }
    return fonts;
}

void CMLConfLangCmd::applyFonts(const std::map<std::string, LOGFONT>& fonts) {
    auto* table = dynamic_cast<CEnhMLImp*>(TableOf(m_pDoc));
    if (!table) return;
    std::map<std::string, model::LogFontBytes> bytes;
    for (const auto& [name, font] : fonts) {
        model::LogFontBytes stored{};
        std::memcpy(stored.data(), &font, sizeof font);
        bytes[name] = stored;
    }
    // The texts are loaded before the fonts are copied in, and the image is stored last so that it
    // takes in the new fonts.
    table->LoadLanguageTexts();
    table->CopyFontsByName(bytes);
    table->StoreIntoImage();
}

int CMLConfLangCmd::Execute() {
    CMLImp* table = TableOf(m_pDoc);
    if (!table) return 0;
    // Saved before the sub-commands run, while the names are still the old ones.
    m_oldFonts = currentFonts();
    m_bEnabled = table->GetLanguageCount() < 2;
    if (m_bEnabled && !table->EnableLanguages()) return 0;
    m_nRan = 0;
    while (m_nRan < m_commands.size() && m_commands[m_nRan]->Execute()) ++m_nRan;
    // Sub-commands from the first failure on are dropped, so undo and redo cover only those that
    // ran. The command as a whole still counts as executed.
    m_commands.resize(m_nRan);
    m_bDisabled = table->GetLanguageCount() < 2;
    if (m_bDisabled) table->DisableLanguages();
    // Comes after the sub-commands because the fonts are matched by the names these leave behind.
    applyFonts(m_fonts);
    m_nState = PAVCMD_EXECUTED;
    m_pDoc->OnCommandExecuted(this, this, nullptr, 1);
    return 1;
}

int CMLConfLangCmd::Unexecute() {
    CMLImp* table = TableOf(m_pDoc);
    if (!table) return 0;
    // Mirrors Execute from its end. Adding a second language to a project with one sets only
    // m_bEnabled; undo then deletes that language and switches languages off.
    if (m_bDisabled) table->EnableLanguages();
    // Counts down in an unsigned type without passing zero: three commands are undone as 2, 1, 0,
    // and with none the loop is skipped.
    for (std::size_t i = m_nRan; i-- > 0;) m_commands[i]->Unexecute();
    if (m_bEnabled) table->DisableLanguages();
    applyFonts(m_oldFonts);
    m_nState = PAVCMD_UNDONE;
    m_pDoc->OnCommandExecuted(this, this, nullptr, 1);
    return 1;
}
