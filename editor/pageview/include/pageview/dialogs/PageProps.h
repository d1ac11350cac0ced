// CPageProps: the options of one page as the page options dialog edits them
// (its name in every language, its links to the previous and next page and
// its page scroll) and as the page options command writes them into the
// project image.
#pragma once

#include "pavimopageview_export.h"
#include "CLightMLStringBasic.h"
#include "afx/CString.h"

class CMLImp;
class CPageData;
struct sPROJECT;

class PAVIMOPAGEVIEW_EXPORT CPageProps {
public:
    // The longest page name the dialog lets a user type or drop.
    static constexpr int kNameLimit = 40;

    CPageProps() = default;
    // Takes the page's values, not the name-changed flag, tree item, saved
    // values or item text.
    void CopyFrom(const CPageProps& other);
    // The page's options as the image holds them: links from its page
    // record, the name from the text table (or the image), scroll from the
    // page-scroll table.
    void FillFromPage(sPROJECT* project, CMLImp* textTable, void* treeItem, CPageData* page, int pageNumber);

    void SetName(int language, const CString& name);
    // The name in the language as the tree shows it (at most 63 characters).
    const char* MakeItemText(int language);
    // Keeps the links and scroll as they are now, for a check box set back
    // to its indeterminate state.
    void SaveValues();
    // The scroll as the dialog's controls give it; the indeterminate state
    // (2) puts back the values saved.
    void UpdateScroll(int state, int frequency, int rows);
    CString GetName(int language) const { return m_name.GetLanguage(language); }
    // 3 both links, 1 previous only, 2 next only, 0 none.
    int GetLinkCode() const { return (m_bLinkPrev ? 1 : 0) | (m_bLinkNext ? 2 : 0); }

    // Writes the links into the page record and the scroll into the
    // page-scroll table; rows are held to the row limit.
    void ApplyLinksAndScroll(int rowLimit) const;
    // Pools the edited name (every language) as the page's name text.
    void ApplyName() const;

    int m_bNameChanged = 0;
    CMLImp* m_pTextTable = nullptr;
    void* m_hItem = nullptr;
    CLightMLStringBasic m_name;
    int m_nPage = 0;
    CPageData* m_pPage = nullptr;
    int m_bLinkPrev = 0;
    int m_bLinkNext = 0;
    int m_bSavedLinkPrev = 0;
    int m_bSavedLinkNext = 0;
    int m_bScroll = 0;
    int m_bSavedScroll = 0;
    int m_nFrequency = 0;
    int m_nRows = 1;
    int m_nSavedFrequency = 0;
    int m_nSavedRows = 1;
    sPROJECT* m_pProject = nullptr;
    char m_szItemText[64] = {};

private:
    int languageCount() const;
};
