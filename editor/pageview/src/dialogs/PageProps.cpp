/*
 * Holds the properties of one panel page while they are edited, and carries them between the
 * project's page record, the pooled name text and the page scroll table. FillFromPage loads the
 * links, name and scroll settings. SaveValues then keeps a baseline to which UpdateScroll can
 * return, and the two Apply methods write the result back into the project. Page numbers are
 * 1-based here while the record stores 0-based indexes, so the link code shifts between the two.
 */
#include "pageview/dialogs/PageProps.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "StringFolder.h"
#include "model/project/MLImp.h"
#include "model/pages/PageLayers.h"
#include "model/chunks/ProjectImage.h"
#include "pageview/views/PageScrollTable.h"
#include "sPAGEREC.h"

namespace {

// Page indexes (0-based) of the panel's next-page and previous-page actions
// in the page record.
constexpr std::size_t kNextPageOffset = 41;
constexpr std::size_t kPreviousPageOffset = 43;
// Room for a pooled name: 44 characters a language and three more.
constexpr int kNameRoomPerLanguage = 44;

// Copies byte by byte because the link words lie at odd offsets (41 and 43), where a direct WORD
// access would be misaligned.
WORD ReadWord(const sPAGEREC& record, std::size_t offset) {
    WORD value = 0;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&record) + offset, 2);
    return value;
}

// Keeps the low 16 bits of the value, the width ReadWord takes back.
void WriteWord(sPAGEREC& record, std::size_t offset, int value) {
    const WORD word = static_cast<WORD>(value);
    std::memcpy(reinterpret_cast<BYTE*>(&record) + offset, &word, 2);
}

}  // namespace

// The tree item, the name-changed flag and the saved baseline are not copied; the target keeps its
// own.
void CPageProps::CopyFrom(const CPageProps& other) {
    m_nPage = other.m_nPage;
    m_pPage = other.m_pPage;
    m_pProject = other.m_pProject;
    m_pTextTable = other.m_pTextTable;
    m_bLinkPrev = other.m_bLinkPrev;
    m_bLinkNext = other.m_bLinkNext;
    m_bScroll = other.m_bScroll;
    m_nFrequency = other.m_nFrequency;
    m_nRows = other.m_nRows;
    m_name = other.m_name;
}

// The text table decides first, then the project. With neither, the count is 1, so name buffers
// and loops still have one language.
int CPageProps::languageCount() const {
    if (m_pTextTable != nullptr) return m_pTextTable->GetLanguageCount();
    return m_pProject != nullptr ? model::LanguageCount(*m_pProject) : 1;
}

void CPageProps::FillFromPage(sPROJECT* project, CMLImp* textTable, void* treeItem, CPageData* page, int pageNumber) {
    m_pProject = project;
    m_nPage = pageNumber;
    m_pTextTable = textTable;
    m_hItem = treeItem;
    m_pPage = page;
    const int count = languageCount();
    m_name = CLightMLStringBasic(count);
    // Without a project the object still has its page number, its handles and an empty name of the
    // right language count.
    if (project == nullptr) return;
    if (const sPAGEREC* record = model::GetPageRecord(*project, pageNumber)) {
        // A link counts only if it leads to the direct neighbour. For page 5 the next index must
        // be 5 (page 6) and the previous index 3 (page 4), since 3 + 2 == 5.
        m_bLinkNext = ReadWord(*record, kNextPageOffset) == pageNumber;
        m_bLinkPrev = ReadWord(*record, kPreviousPageOffset) + 2 == pageNumber;
        if (textTable == nullptr && record->nameText != 0) {
            // Three languages give 3 * 44 + 3 = 135 bytes. The size passed on is one less, so the
            // last zero stays as terminator.
            std::vector<char> text(static_cast<std::size_t>(kNameRoomPerLanguage * count + 3), '\0');
            RemoveString(record->nameText, project, text.data(), static_cast<int>(text.size()) - 1, FALSE);
            m_name = CLightMLStringBasic(CString(text.data()), count);
        }
    }
    // With a text table the titles come from it, one per language, and the pooled name above is
    // not read.
    for (int language = 0; textTable != nullptr && language < count; ++language)
        m_name.PutLanguage(language, CString(textTable->GetPageTitleIn(pageNumber, language).c_str()));
    if (const pageview::sPAGESCROLL* entry = pageview::FindPageScroll(*project, pageNumber)) {
        m_bScroll = 1;
        m_nFrequency = entry->frequencyAgain;
        m_nRows = entry->rows;
    }
}

void CPageProps::SetName(int language, const CString& name) {
    m_name.PutLanguage(language, name);
    m_bNameChanged = 1;
}

// Cuts the name to fit the member buffer, with room for the terminator. The returned pointer is
// into this object, and the next call overwrites the text.
const char* CPageProps::MakeItemText(int language) {
    const CString name = m_name.GetLanguage(language);
    const std::size_t length = std::min(static_cast<std::size_t>(name.GetLength()), sizeof m_szItemText - 1);
    std::memcpy(m_szItemText, name.GetString(), length);
    m_szItemText[length] = '\0';
    return m_szItemText;
}

void CPageProps::SaveValues() {
    m_bSavedLinkPrev = m_bLinkPrev;
    m_bSavedLinkNext = m_bLinkNext;
    m_bSavedScroll = m_bScroll;
    m_nSavedFrequency = m_nFrequency;
    m_nSavedRows = m_nRows;
}

void CPageProps::UpdateScroll(int state, int frequency, int rows) {
    constexpr int kIndeterminate = 2;
    // The third checkbox state means "leave as it was": the values of the last SaveValues come
    // back and the passed frequency and rows are ignored.
    if (state == kIndeterminate) {
        m_bScroll = m_bSavedScroll;
        m_nFrequency = m_nSavedFrequency;
        m_nRows = m_nSavedRows;
        return;
    }
    m_bScroll = state != 0 ? 1 : 0;
    m_nFrequency = frequency;
    m_nRows = rows;
}

void CPageProps::ApplyLinksAndScroll(int rowLimit) const {
    if (m_pProject == nullptr) return;
    if (sPAGEREC* record = model::GetPageRecord(*m_pProject, m_nPage)) {
        // An unlinked side points at the page's own index. Page 5 stores 3 or 4 as previous and 5
        // or 4 as next, so FillFromPage reads the same flags back.
        WriteWord(*record, kPreviousPageOffset, m_bLinkPrev ? m_nPage - 2 : m_nPage - 1);
        WriteWord(*record, kNextPageOffset, m_bLinkNext ? m_nPage : m_nPage - 1);
    }
    if (m_bScroll)
        pageview::SetPageScroll(*m_pProject, m_nPage, static_cast<BYTE>(m_nFrequency), m_nRows, rowLimit);
    else
        pageview::ClearPageScroll(*m_pProject, m_nPage);
}

void CPageProps::ApplyName() const {
    if (m_pProject == nullptr) return;
    sPAGEREC* record = model::GetPageRecord(*m_pProject, m_nPage);
    if (record == nullptr) return;
    const int count = languageCount();
    // Sized as in FillFromPage. It stays an empty string when the record has no name yet.
    std::vector<char> text(static_cast<std::size_t>(kNameRoomPerLanguage * count + 3), '\0');
    if (record->nameText != 0)
        RemoveString(record->nameText, m_pProject, text.data(), static_cast<int>(text.size()) - 1, TRUE);
    // A project of one language pools its names as plain text.
    if (count < 2) {
        record->nameText = CheckStringIn(m_name.GetLanguage(0).GetString(), m_pProject);
        return;
    }
    // Starts from the old pooled text, then overwrites each language in the count before the
    // normalized whole goes back to the pool.
    CLightMLStringBasic name(CString(text.data()), count);
    name.SetNumLangs(count);
    for (int language = 0; language < count; ++language) name.PutLanguage(language, m_name.GetLanguage(language));
    record->nameText = CheckStringIn(name.GetNormalized().GetString(), m_pProject);
}
