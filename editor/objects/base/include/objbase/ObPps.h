// The property sheet of a page object: OK, Cancel and Help, no Apply. Its
// pages edit a working copy of the object's chunk and tell the sheet of
// every change; the page view turns an accepted sheet into one command.
#pragma once

#include <memory>

#include "pavimoobjectbase_export.h"
#include "afx/CString.h"
#include "mec/CPropertySheetExt.h"
#include "objbase/ObPreviewWnd.h"

class CObDataChunk;
class CPavOb;

// The change notice pages send their sheet (WM_NOTIFY code).
inline constexpr UINT kObFieldChanged = 0x0A01;

// A sheet that knows the window it was opened from (the page view, whose
// document holds the layers the Attributes page names).
class SheetOrigin {
public:
    virtual ~SheetOrigin() = default;
    virtual CWnd* GetOpenedFrom() const = 0;
};

class PAVIMOOBJECTBASE_EXPORT CObPps : public CPropertySheetExt, public SheetOrigin {
    DECLARE_DYNAMIC(CObPps)

public:
    CObPps(CPavOb* object, CObDataChunk* data, CWnd* parent);
    ~CObPps() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    // Called at the end of the initialisation and after every change notice.
    virtual void OnDataChanged() {}

    // The kind's name followed by " Properties".
    void GetCaption(CString* out) const;
    // The kind's tool command: the object's, else the kind table's row of
    // the working copy's class; 0 when neither names one.
    UINT GetHelpId() const;
    void OnHelp();
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    void OnChangeNotice(NMHDR* header, LRESULT* result);
    // A page's change notice arrives whatever its sender's control id.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnClose();
    // A page's language selector chose the language the preview shows.
    LRESULT OnLanguageSelected(WPARAM wParam, LPARAM lParam);

    // The preview of the sheet's object; null without an object.
    CObPreviewWnd* GetPreview() const { return m_pPreview.get(); }

    // The window the sheet was opened from (the page view), or null.
    CWnd* GetOpenedFrom() const override { return m_pParentWnd; }
    CObDataChunk* GetData() const { return m_pData; }
    CPavOb* GetObject() const { return m_pObject; }
    int GetLanguage() const { return m_nLanguage; }

    DECLARE_MESSAGE_MAP()

protected:
    CObDataChunk* m_pData;
    CPavOb* m_pObject;
    int m_nLanguage = 0;
    std::unique_ptr<CObPreviewWnd> m_pPreview;
};

// Pages tell their sheet that the working copy changed: a field-changed
// notice sent from the page.
PAVIMOOBJECTBASE_EXPORT void NotifyObSheet(CWnd* page);
