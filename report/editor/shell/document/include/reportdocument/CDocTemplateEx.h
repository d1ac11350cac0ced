// The report editor's document template: besides making the document, its
// frame and view, it keeps two recent lists of its own, the templates and
// the project files, shows them in their menus and opens a chosen entry.
#pragma once

#include <memory>

#include "reportdocument_export.h"
#include "afxui/CDocument.h"
#include "afxui/CRecentFileList.h"

class CCommandLineInfo;

class REPORTDOCUMENT_EXPORT CDocTemplateEx : public CSingleDocTemplate {
    DECLARE_DYNAMIC(CDocTemplateEx)

public:
    static constexpr int kLists = 2;
    static constexpr int kMaxDisplayLength = 30;
    // Each list owns this many commands from its first one.
    static constexpr UINT kCommandsPerList = 16;

    CDocTemplateEx(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass,
                   UINT firstTemplateCommand, UINT firstProjectCommand, int size);
    ~CDocTemplateEx() override;

    // The program's command line, which tells whether it unregisters itself.
    void SetCommandLineInfo(const CCommandLineInfo* info) { m_pCommandLineInfo = info; }
    void AddToRecent(const CString& path, int list);
    CRecentFileList* GetRecentList(int list) const;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

private:
    // The list whose commands hold the id, -1 for none.
    int listOf(UINT id) const;
    void updateMenu(int list, CCmdUI* ui) const;
    bool openEntry(int list, int entry);

    std::unique_ptr<CRecentFileList> m_lists[kLists];
    UINT m_firstCommands[kLists];
    const CCommandLineInfo* m_pCommandLineInfo = nullptr;
};
