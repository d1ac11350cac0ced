// The editor's open-file dialog for images: the file dialog's choice of a
// file with a "Preview" check box, a preview of the chosen picture and two
// lines of information (pixel size, colours). The window layer's file dialog
// hosts no child template, so the dialog is template 171 of its own: the
// standard part (file name, file types, "Browse..." to the layer's file
// dialog) stands in the frame 1119, the preview beside it.
#pragma once

#include <memory>

#include "pavimocontrols_export.h"
#include "afxui/CDialog.h"
#include "afxui/CFileDialog.h"
#include "afxui/CKitImageCtrl.h"

class PAVIMOCONTROLS_EXPORT CDIBFileOpenDialog : public CFileDialog {
public:
    // Open dialog; the filter becomes the image formats of string 1227 and
    // the default extension string 1226 (empty) whatever the caller gave;
    // callers may replace both before DoModal.
    explicit CDIBFileOpenDialog(BOOL openFileDialog = TRUE, LPCSTR defaultExt = nullptr, LPCSTR fileName = nullptr,
                                DWORD flags = 0, LPCSTR filter = nullptr, CWnd* parent = nullptr);
    ~CDIBFileOpenDialog() override;

    INT_PTR DoModal() override;

    // 0 when the picture is in the preview control, else an error code.
    virtual int LoadPreview(const CString& path);
    virtual void ShowPreview();
    virtual void ShowImageInfo();
    virtual void UpdatePreview();
    virtual void FitPreview();
    virtual void ShowPreviewControl();
    virtual void HidePreview();

    // The file-name change of the standard part.
    void OnFileNameChange();

    // The preview control's rectangle for a w x h picture in the area: a
    // picture larger than the area shrinks by the larger excess (the
    // height's when both are equal), centred on the area's centre.
    static RECT FitPreviewRect(SIZE picture, const RECT& area);

    // The path the standard part shows now; the dialog's window, while open.
    CString GetSelectedPath() const;
    CDialog* GetDialogWindow() { return m_pWindow.get(); }
    CKitImageCtrl* GetPreviewControl() { return m_pPreview.get(); }

    // A filter text whose fields are separated by tabs or bars.
    void SetFilterFromTabs(const CString& filter);

private:
    class Window;
    CRect PreviewArea() const;
    BOOL PreviewChecked() const;
    void OnBrowse();
    BOOL ConfirmChoice();

    CString m_strLoadedPath;
    std::unique_ptr<CKitImageCtrl> m_pPreview;
    std::unique_ptr<CDialog> m_pWindow;
};
