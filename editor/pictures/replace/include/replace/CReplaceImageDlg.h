// "Replace Project Images": the project's bitmaps as pictures. Each can be
// replaced from an image file or drawn in the bitmap editor, or all of them
// from a folder of files named after them. The replacements are collected
// in the caller's vector without touching the project; the caller runs
// them as one undoable command after OK.
#pragma once

#include <memory>

#include "pavimoimagereplace_export.h"
#include "afxui/afxwin.h"
#include "controls/CDlgToolBar.h"
#include "model/pages/BitmapData.h"
#include "pageview/commands/ProjectSettingsCmds.h"
#include "replace/CReplaceImageListBox.h"

class PAVIMOIMAGEREPLACE_EXPORT CReplaceImageDlg : public CDialog {
public:
    static constexpr UINT kHelpContext = 98709;

    // bitmaps: the project's bitmap list (the heads of their chains).
    CReplaceImageDlg(const CBitmapDB* bitmaps, CReplaceBmpDataVector& records, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnCancel() override;

    // Stores a replacement: a bitmap replaced again keeps one record, with
    // the newer image. The vector takes the image over.
    void AddReplacement(CBitmapData* bitmap, HGLOBAL image);
    // Takes over a record of the confirm dialog in place of any for its bitmap.
    void MergeReplacement(std::unique_ptr<CReplaceBmpData> record);

    CReplaceImageListBox& GetList() { return m_list; }
    CDlgToolBar& GetToolBar() { return m_toolBar; }
    // The folder "Replace All Images" starts in.
    const CString& GetLastFolder() const { return m_strLastFolder; }

protected:
    void OnSelChange();
    void OnEditImage();
    void OnReplaceImage();
    void OnReplaceAllImages();
    void OnUpdateNeedsSelection(CCmdUI* ui);
    void OnUpdateReplaceAllImages(CCmdUI* ui);
    LRESULT OnIdleUpdate(WPARAM wParam, LPARAM lParam);
    void OnHelp();
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);

private:
    CBitmapData* SelectedBitmap() const;
    void ShowBitmapInfo();
    // The list item of the bitmap shows the image, which becomes its
    // replacement; the item is selected.
    void ShowReplacement(int index, HGLOBAL image);
    void UpdateToolBar();

    const CBitmapDB* m_pBitmaps;
    CReplaceBmpDataVector& m_records;
    CReplaceImageListBox m_list;
    CDlgToolBar m_toolBar;
    CString m_strLastFolder;

    DECLARE_MESSAGE_MAP()
};
