// One open dictionary of the tag editor: its groups with the dictionary's
// loaded controller driver, and the sheet in which that driver's own field
// page edits one tag's controller address.
#pragma once

#include "tagbench_export.h"
#include "afxui/CPropertySheet.h"
#include "afxui/TDialogEx.h"
#include "mdb/MDCGroupMgr.h"
#include "mdb/MDCPlcMgr.h"

class MECPlcDriver;
class CTabCtrlEx;

// The controller handle of a dictionary, with the address edit of one tag.
class TAGBENCH_EXPORT CPlcMgr : public MDCPlcMgr {
public:
    // Runs the driver's field page on the 32-byte address: 1 (OK, address
    // changed), 0 (cancelled, or no driver), 2 (invalid driver), -1 (the
    // driver's page failed).
    int EditAddress(uPLCADR* address, CWnd* owner = nullptr);
    _tagDEFIELD* GetFieldContext() { return m_pDeField; }
    tagFIELDREC* GetFieldRecord() { return m_pFieldRec; }
};

class TAGBENCH_EXPORT CGroupManager : public MDCGroupMgr {
    DECLARE_DYNCREATE(CGroupManager)
public:
    explicit CGroupManager(CString dictionary = CString()) : MDCGroupMgr(dictionary) {}

    // Loads the driver (a plug-in of the program folder) and the groups;
    // false when the driver file is missing or the dictionary cannot be read.
    bool InitWithDriver(const CString& dictionary, const CString& driverFile);
    void OpenGroup(MDCGroupItem* group);
    void CloseGroup(MDCGroupItem* group);
    void CloseAllGroups();
    bool RenameDictionary(const CString& newName);
    void SetGroupOpen(LONG groupId, BOOL open);
    CPlcMgr& GetPlcMgr() { return m_plcMgr; }
    using MDCGroupMgr::RemoveGroupItems;
    MDCDbMgr* GetDbMgr() const { return m_pDbMgr; }

private:
    CPlcMgr m_plcMgr;
};

// A page of the field sheet; every message is first shown to the sheet's
// message hook that the driver handed over.
class CFieldPropertyPage : public TDialogEx<CPropertyPage> {
public:
    CFieldPropertyPage(UINT templateId, _tagDEFIELD* context) : TDialogEx<CPropertyPage>(templateId), m_pContext(context) {}
    virtual void CreateControls() {}
    virtual void Activate() {}
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    _tagDEFIELD* m_pContext;
};

class CFieldPropertySheet;

// The "Reference" page that holds the driver's own dialog.
class CFieldDriverPpg : public CFieldPropertyPage {
public:
    CFieldDriverPpg(_tagDEFIELD* context, CFieldPropertySheet* sheet, HINSTANCE module, LPCSTR templateName,
                    DLGPROC procedure, LPARAM parameter);
    ~CFieldDriverPpg() override;
    void CreateControls() override;
    void Activate() override;
    HWND GetDriverDialog() const { return m_hDriverDialog; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CFieldPropertySheet* m_pSheet;
    HINSTANCE m_hModule;
    CString m_strTemplate;
    DLGPROC m_pProcedure;
    LPARAM m_lParameter;
    HWND m_hDriverDialog = nullptr;
};

class CFieldPropertySheet : public CPropertySheet {
public:
    CFieldPropertySheet(_tagDEFIELD* context, MECPlcDriver* driver, UINT captionId, CWnd* parent);
    ~CFieldPropertySheet() override;

    int AttachControllerPage();
    // 1 OK, 0 Cancel, -1 otherwise (also when the sheet cannot be made).
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;

    // The driver's callbacks; userData is the sheet's cookie.
    static int CALLBACK CreatePageCallback(HINSTANCE module, LPCSTR templateName, HWND parent, DLGPROC procedure,
                                           LPARAM parameter, DWORD userData);
    static int CALLBACK NotifyCallback(int code, LONG_PTR value, DWORD userData);

    WNDPROC GetMessageHook() const { return m_pMessageHook; }
    MECPlcDriver* GetDriver() const { return m_pDriver; }
    CFieldDriverPpg* GetDriverPage() const { return m_pDriverPage; }
    _tagDEFIELD* GetContext() const { return m_pContext; }

protected:
    void OnHelp();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    _tagDEFIELD* m_pContext;
    MECPlcDriver* m_pDriver;
    CFieldDriverPpg* m_pDriverPage = nullptr;
    CTabCtrlEx* m_pTabs = nullptr;
    WNDPROC m_pMessageHook = nullptr;
    DWORD m_dwCookie;
    bool m_bContextRefused = false;
};
