// The document as the page editor sees it: pages by number over the chunks
// the document owns, project pages first, then the special pages.
#include "model/pages/PageData.h"
#include "modelservices/EditorState.h"
#include "shell/document/PavimoDoc.h"

CPageData* CPavimoDoc::FindEntry(int pageNumber) {
    if (!m_pChunks) return nullptr;
    if (pageNumber < FIRST_SPECIAL_PAGE_NUMBER) return m_pChunks->chunks.pages.FindPage(pageNumber);
    return m_pChunks->chunks.specialPages.FindPage(pageNumber);
}

std::vector<CPageData*> CPavimoDoc::GetAllPages() {
    std::vector<CPageData*> all;
    if (!m_pChunks) return all;
    for (CPageData* page : m_pChunks->chunks.pages)
        if (page) all.push_back(page);
    for (CPageData* page : m_pChunks->chunks.specialPages)
        if (page) all.push_back(page);
    return all;
}

int CPavimoDoc::GetCurrentPageNumber() { return model::CurrentEditorState().CurrentPageNumber(); }
