/*
 * Opens a tag group as a document in its own MDI child window, finds it again by group id and
 * closes it. The template first looks for an open document of the group; otherwise it makes
 * document and frame, hands over the group id and manager, opens the document and then starts the
 * view. The document owns the tag recordset and the grid parameter object, which the view borrows.
 */
#include "tagbench/TagBenchDoc.h"

#include "afxui/CWaitCursor.h"
#include "afxui/CWinApp.h"
#include "mdb/MDCDbMgr.h"
#include "mdb/MDCTagSets.h"
#include "tagbench/resource.h"
#include "tagbench/GroupManager.h"
#include "tagbench/TagBenchFrame.h"
#include "tagbench/TagBench.h"

IMPLEMENT_DYNCREATE(CTagBenchDoc, CDocument)
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

namespace {

CString groupPathName(CGroupManager& manager, LONG groupId) {
    return manager.GetDatabasePath() + " : " + manager.GetDictionary() + " : " + manager.GetGroupName(groupId);
}

}  // namespace

// ------------------------------------------------------------ CChildFrame

// The client area is the record window, which makes the view.
BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
    CRect client;
    GetClientRect(&client);
    return m_wndRecord.Create(WS_CHILD | WS_VISIBLE | WS_HSCROLL, client, this, AFX_IDW_PANE_FIRST, context,
                              RUNTIME_CLASS(CGXRecordInfoBeam));
}

// Fills the client area with the record window; layout requests that come before that window
// exists are ignored.
void CChildFrame::RecalcLayout(BOOL) {
    if (m_wndRecord.m_hWnd == nullptr) return;
    CRect client;
    GetClientRect(&client);
    m_wndRecord.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

CProjTemplate* TagBenchGroupTemplate() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || app->m_pDocManager == nullptr || app->m_pDocManager->GetTemplates().empty()) return nullptr;
    return dynamic_cast<CProjTemplate*>(app->m_pDocManager->GetTemplates().front());
}

// ----------------------------------------------------------- CTagBenchDoc

CTagBenchDoc::~CTagBenchDoc() {
    if (m_pTagSet != nullptr && m_pTagSet->IsOpen()) m_pTagSet->Close();
    delete m_pTagSet;
    delete m_pGridParam;
}

// The path is not used: group id and manager must be set beforehand, or opening fails. This step
// makes the recordset and gives it the group id, but does not query it.
BOOL CTagBenchDoc::OnOpenDocument(LPCSTR) {
    if (m_pGroupManager == nullptr || m_lGroupId == -1) return FALSE;
    if (m_pTagSet == nullptr) m_pTagSet = new MDCTagsOfGroupSet(g_pDbMgr != nullptr ? g_pDbMgr->GetDatabase() : nullptr);
    m_pTagSet->m_GroupIdentParam = m_lGroupId;
    return TRUE;
}

void CTagBenchDoc::OnCloseDocument() {
    // The open mark is cleared before the base call, because closing may delete this document.
    if (m_pGroupManager != nullptr) m_pGroupManager->SetGroupOpen(m_lGroupId, FALSE);
    CDocument::OnCloseDocument();
}

CString CTagBenchDoc::GetGroupName() const {
    return m_pGroupManager != nullptr ? m_pGroupManager->GetGroupName(m_lGroupId) : CString();
}

CString CTagBenchDoc::GetDictionaryName() const {
    return m_pGroupManager != nullptr ? m_pGroupManager->GetDictionary() : CString();
}

BOOL CTagBenchDoc::IsTagExists(const CString& name) {
    if (m_pTagSet == nullptr || !m_pTagSet->IsOpen() || (m_pTagSet->IsBOF() && m_pTagSet->IsEOF())) return FALSE;
    // The search moves the shared recordset, so the tag it stood on is remembered and searched for
    // again afterwards.
    const CString current = m_pTagSet->IsEOF() || m_pTagSet->IsBOF() ? CString() : m_pTagSet->m_Tag;
    // The name is a bound value: quotes in it are part of the name.
    const BOOL found = m_pTagSet->FindFirst("Tag", COleVariant(name.GetString()));
    if (!current.IsEmpty()) m_pTagSet->FindFirst("Tag", COleVariant(current.GetString()));
    return found;
}

void CTagBenchDoc::RefreshTitle() {
    if (m_pGroupManager != nullptr) SetPathName(groupPathName(*m_pGroupManager, m_lGroupId).GetString(), FALSE);
}

// ---------------------------------------------------------- CProjTemplate

BEGIN_MESSAGE_MAP(CProjTemplate, CMultiDocTemplate)
    ON_COMMAND(ID_CLOSE_ALL_GROUPS, OnCloseAll)
END_MESSAGE_MAP()

CProjTemplate::CProjTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                             CRuntimeClass* viewClass)
    : CMultiDocTemplate(resourceId, docClass, frameClass, viewClass) {}

// Returns the group's document, activating its window if it is already open, or null when
// document, frame or opening fails.
CTagBenchDoc* CProjTemplate::OpenGroup(const CString& pathName, CGroupManager* manager, LONG groupId) {
    if (CTagBenchDoc* open = FindGroup(groupId)) return open;
    auto* doc = dynamic_cast<CTagBenchDoc*>(CreateNewDocument());
    if (doc == nullptr) {
        tagbench::showMessage("Failed to create empty document.", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    // With auto-delete off, a frame that fails halfway cannot delete the document along with its
    // view, so the delete below is the single one.
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (frame == nullptr) {
        tagbench::showMessage("Failed to create empty document.", MB_OK | MB_ICONEXCLAMATION);
        delete doc;
        return nullptr;
    }
    // OnOpenDocument refuses a missing manager or a group id of -1, so both are set first.
    doc->m_lGroupId = groupId;
    doc->m_pGroupManager = manager;
    BOOL opened = FALSE;
    {
        CWaitCursor wait;
        opened = doc->OnOpenDocument(pathName.GetString());
    }
    if (!opened) {
        // Auto-delete is on again here, so the document goes with the frame's view and needs no
        // delete.
        frame->DestroyWindow();
        return nullptr;
    }
    doc->SetPathName(pathName.GetString(), FALSE);
    // This starts the view's OnInitialUpdate, which uses the recordset and manager set above.
    InitialUpdateFrame(frame, doc, TRUE);
    return doc;
}

CTagBenchDoc* CProjTemplate::FindGroup(LONG groupId) {
    CTagBenchDoc* found = nullptr;
    for (CDocument* doc : m_docList)
        if (auto* group = dynamic_cast<CTagBenchDoc*>(doc); group != nullptr && group->m_lGroupId == groupId)
            found = group;
    if (found == nullptr) return nullptr;
    if (!found->GetViews().empty()) {
        if (auto* child = dynamic_cast<CMDIChildWnd*>(found->GetViews().front()->GetParentFrame())) child->MDIActivate();
    }
    return found;
}

BOOL CProjTemplate::CloseGroup(LONG groupId) {
    CTagBenchDoc* found = nullptr;
    for (CDocument* doc : m_docList)
        if (auto* group = dynamic_cast<CTagBenchDoc*>(doc); group != nullptr && group->m_lGroupId == groupId)
            found = group;
    if (found == nullptr) return FALSE;
    found->OnCloseDocument();
    return TRUE;
}

void CProjTemplate::OnCloseAll() {
    // Closing a document takes it out of m_docList, so the loop runs over a copy.
    const std::vector<CDocument*> docs = m_docList;
    for (CDocument* doc : docs) doc->OnCloseDocument();
}
