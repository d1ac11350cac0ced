// The group windows: one document per open group of a dictionary, the
// template that opens, finds and closes them by group id, their frame and
// the view inside it.
#pragma once

#include "tagbench_export.h"
#include "afxui/CDocument.h"
#include "afxui/CMDIFrameWnd.h"
#include "grid/CGXRecordWnd.h"

class CGroupManager;
class MDCTagsOfGroupSet;

class CTagBenchDoc : public CDocument {
    DECLARE_DYNCREATE(CTagBenchDoc)
public:
    ~CTagBenchDoc() override;

    BOOL IsModified() override { return FALSE; }
    void SetModifiedFlag(BOOL) override {}
    BOOL SaveModified() override { return TRUE; }
    BOOL OnNewDocument() override { return TRUE; }
    BOOL OnOpenDocument(LPCSTR path) override;
    void OnCloseDocument() override;

    CString GetGroupName() const;
    CString GetDictionaryName() const;
    BOOL IsTagExists(const CString& name);
    void RefreshTitle();

    LONG m_lGroupId = -1;
    CGroupManager* m_pGroupManager = nullptr;
    MDCTagsOfGroupSet* m_pTagSet = nullptr;
    CObject* m_pGridParam = nullptr;
};

class TAGBENCH_EXPORT CProjTemplate : public CMultiDocTemplate {
public:
    CProjTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
    CTagBenchDoc* OpenGroup(const CString& pathName, CGroupManager* manager, LONG groupId);
    CTagBenchDoc* FindGroup(LONG groupId);
    BOOL CloseGroup(LONG groupId);
    void OnCloseAll();

    DECLARE_MESSAGE_MAP()
};

// The group window: its client area holds the record window around the view.
class TAGBENCH_EXPORT CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CGXRecordWnd& GetRecordWnd() { return m_wndRecord; }
    void RecalcLayout(BOOL notify = TRUE) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;

    CGXRecordWnd m_wndRecord;
};

// The first document template of the application (the group windows).
TAGBENCH_EXPORT CProjTemplate* TagBenchGroupTemplate();
