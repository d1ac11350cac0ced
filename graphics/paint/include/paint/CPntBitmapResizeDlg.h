// The "Enter Bitmap Dimensions" dialog: width, height and colour format of a
// new or resized bitmap, and whether to crop the image to its selection.
#pragma once

#include "paint/CPntDlg.h"
#include "mpnt_export.h"

class MPNT_EXPORT CPntBitmapResizeDlg : public CPntDlg {
    DECLARE_DYNAMIC(CPntBitmapResizeDlg)

public:
    explicit CPntBitmapResizeDlg(CWnd* parent = nullptr);

    // Width and height as given; the colour choice from the bits per pixel
    // (a depth the list does not hold offers 256 colours).
    void SetAttributes(int width, int height, int bitsPerPixel);
    void EnableCropButton(BOOL enable) { m_bCropAllowed = enable; }

    // The values after OK.
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    BOOL CropToSelection() const { return m_bCrop; }
    int GetBitsPerPixel() const;
    int GetColourChoice() const { return m_nColourChoice; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCropClicked();

    CComboBox m_ColourCombo;
    int m_nHeight = 0;
    int m_nWidth = 0;
    BOOL m_bCrop = FALSE;
    int m_nColourChoice = 1;
    BOOL m_bCropAllowed = FALSE;
};
