// The field property sheet: the tabbed host in which a data field's
// controller reference is edited. It works on a field-page context and its
// field record, carries the controller page (the plug-in's own field dialog
// inside it) or the tag reference page, the network node page and the pages
// its caller adds, and reports changes with the field notifications.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "fieldsheet_export.h"
#include "FieldRecordFollower.h"
#include "_tagDEFIELD.h"
#include "fieldsheet/FieldSheetServices.h"
#include "mec/CPropertySheetExt.h"
#include "mec/CTabCtrlEx.h"
#include "tagFIELDREC.h"

class CFieldPropertySheet;
class MECPlcDriver;

// Page types by which the sheet finds its pages.
namespace fieldsheet {
inline constexpr unsigned long kControllerPage = 1;
inline constexpr unsigned long kNetNodePage = 2;
inline constexpr unsigned long kTagPage = 6;
// The sheet ends with this when the user confirmed deleting the field.
inline constexpr INT_PTR kDeleteField = 0x8000;
// The button that asks to delete the field.
inline constexpr int kDeleteFieldButton = 555;
// Bit 2 of the record's format flags, bit 1 of its option byte.
inline constexpr BYTE kDisplayFormatChoice = 0x02;
// Window-procedure hooks the plug-in may set, one per page type.
inline constexpr int kHookCount = 8;
}  // namespace fieldsheet

class FIELDSHEET_EXPORT CFieldPropertyPage : public CPropertyPageExt {
    DECLARE_DYNAMIC(CFieldPropertyPage)

public:
    CFieldPropertyPage(UINT templateId, _tagDEFIELD* context);

    unsigned long GetPageType() override = 0;
    virtual void OnInitPage() {}
    virtual void OnActivatePage() {}

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL PreTranslateMessage(MSG* message) override;

    CFieldPropertySheet* GetFieldSheet() const;
    tagFIELDREC* GetRecord() const;
    _tagDEFIELD* GetContext() const { return m_pContext; }
    void AddHelpFlag() { m_dwPageFlags |= 0x20; }
    DWORD GetPageFlags() const { return m_dwPageFlags; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    _tagDEFIELD* m_pContext;
    DWORD m_dwPageFlags = 0;
};

// The controller address page: the plug-in's field dialog, made from the
// plug-in's own resources, with the signedness and display-format controls.
class FIELDSHEET_EXPORT CFieldDriverPpg : public CFieldPropertyPage {
    DECLARE_DYNAMIC(CFieldDriverPpg)

public:
    CFieldDriverPpg(_tagDEFIELD* context, MECPlcDriver* driver, BOOL showSigned);
    CFieldDriverPpg(UINT templateId, _tagDEFIELD* context, MECPlcDriver* driver, BOOL showSigned);
    ~CFieldDriverPpg() override;

    unsigned long GetPageType() override { return fieldsheet::kControllerPage; }
    void OnInitPage() override;
    void OnActivatePage() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* message) override;

    virtual void DestroyDriverDialog(BOOL repaint);
    // Group, a point and tag on a tag page with a tag; empty here.
    virtual CString GetTagName() { return CString(); }
    virtual void RecreateDriverDialog();
    virtual void UpdateSignControls();

    // What the plug-in handed in through the sheet's dialog callback.
    void SetDriverDialogTemplate(HINSTANCE module, LPCSTR templateName, DLGPROC procedure, LPARAM parameter);
    bool HasDriverDialogTemplate() const { return m_pDriverProc != nullptr; }
    HWND GetDriverDialog() const { return m_hDriverDialog; }
    MECPlcDriver* GetDriver() const { return m_pDriver; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Makes the plug-in's dialog as a child of the page; false without one.
    bool CreateDriverDialog();
    void FillDisplayFormats();
    void SelectDisplayFormat();
    void OnSignedUnsigned(bool makeSigned);
    // Remembers in bit 30 of each plug-in control's user data whether it is
    // enabled, and enables (each as remembered) or disables them; a control
    // with bit 26 set is left alone.
    void RememberDriverControls();
    void EnableDriverControls(bool enable);

    MECPlcDriver* m_pDriver;
    HINSTANCE m_hDriverModule = nullptr;
    CString m_strDriverTemplate;
    bool m_bTemplateByNumber = false;
    DLGPROC m_pDriverProc = nullptr;
    LPARAM m_lDriverParam = 0;
    HWND m_hDriverDialog = nullptr;
    BOOL m_bShowSigned;
};

class FIELDSHEET_EXPORT CFieldPropertySheet : public CPropertySheetExt {
    DECLARE_DYNAMIC(CFieldPropertySheet)

public:
    CFieldPropertySheet(_tagDEFIELD* context, MECPlcDriver* driver, UINT captionId, CWnd* parent = nullptr,
                        UINT firstPage = 0, fieldsheet::FieldSheetServices* services = nullptr);
    CFieldPropertySheet(_tagDEFIELD* context, MECPlcDriver* driver, LPCSTR caption, CWnd* parent = nullptr,
                        UINT firstPage = 0, fieldsheet::FieldSheetServices* services = nullptr);
    ~CFieldPropertySheet() override;

    // Any page with a page type: the caller's own pages (range, scaling)
    // are switched by their types as the sheet's are.
    void AddPage(CPropertyPageExt* page);
    void RemovePage(CPropertyPageExt* page);
    void RemovePage(int index);
    // The sheet deletes the page when it goes.
    void OwnPage(CPropertyPageExt* page) { m_ownedPages.push_back(page); }
    CFieldDriverPpg* AddControllerPage(BOOL useTags, BOOL flags);
    // The OPC server's variant: the controller page alone, on the server's
    // own template of that number (an empty container for the plug-in's
    // dialog), with no tag page and no sign or format controls.
    CFieldDriverPpg* AddControllerPage();

    // 1 OK, 0 Cancel, 0x8000 delete the field, any other result unchanged.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;

    void ReattachDriverDialog();
    void AttachRecord(tagFIELDREC* record);
    void DetachRecord();
    // The caller's field (a reference field over the edited record), kept
    // without ownership.
    void SetRefField(FieldRecordFollower* field);
    void GetControllerTagName(CString& name);

    int FindPageIndex(unsigned long type) const;
    CPropertyPageExt* FindPage(unsigned long type) const;
    void EnablePage(unsigned long type, BOOL enable);
    BOOL IsPageEnabled(unsigned long type) const;
    BOOL ActivatePage(unsigned long type);

    // The plug-in's callbacks; `sheet` is the number the sheet handed it.
    static int DialogCallback(HINSTANCE module, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM parameter,
                              DWORD sheet);
    static int HookCallback(int pageType, LONG_PTR procedure, DWORD sheet);

    WNDPROC GetHook(unsigned long pageType) const;
    MECPlcDriver* GetDriver() const { return m_pDriver; }
    _tagDEFIELD* GetContext() const { return m_pContext; }
    tagFIELDREC* GetRecord() const;
    CFieldDriverPpg* GetControllerPage() const { return m_pControllerPage; }
    fieldsheet::FieldSheetServices& Services() const { return *m_pServices; }
    WORD GetProtocolCode() const { return m_wProtocolCode; }
    WORD GetNodeCode() const { return m_wNodeCode; }
    BYTE GetSavedDataFormat() const { return m_bDataFormat; }
    DWORD GetCallbackNumber() const { return m_dwNumber; }
    // Sends a plain message to every window below the sheet.
    void SendToDescendants(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void copyCodes();
    void init(fieldsheet::FieldSheetServices* services);
    CFieldDriverPpg* makeTagPage(BOOL flags);
    // Adds the page, hands the plug-in the sheet's callbacks, enables its tab.
    CFieldDriverPpg* attachControllerPage(CFieldDriverPpg* page);
    void refreshTagPage();

    _tagDEFIELD* m_pContext;
    MECPlcDriver* m_pDriver;
    std::vector<CPropertyPageExt*> m_fieldPages;
    std::unique_ptr<CTabCtrlEx> m_pTabs;
    std::vector<CPropertyPageExt*> m_ownedPages;
    CFieldDriverPpg* m_pControllerPage = nullptr;
    WORD m_wProtocolCode = 0;
    WORD m_wNodeCode = 0;
    FieldRecordFollower* m_pRefField = nullptr;
    BYTE m_bDataFormat = 0;
    std::array<WNDPROC, fieldsheet::kHookCount> m_hooks{};
    fieldsheet::FieldSheetServices* m_pServices = nullptr;
    DWORD m_dwNumber = 0;
};
