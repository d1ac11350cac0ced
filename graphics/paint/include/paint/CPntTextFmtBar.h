// The text tool's small "Text Tool" window: the user types the text there,
// picks its font, style and alignment, and every change goes straight to the
// paint canvas, which draws the text into the image. The font and alignment
// are kept in the profile section "Text Tool".
#pragma once

#include "paint/CPntDlg.h"
#include "mpnt_export.h"

class CPntCtrl;

class MPNT_EXPORT CPntTextFmtBar : public CPntDlg {
    DECLARE_DYNAMIC(CPntTextFmtBar)

public:
    explicit CPntTextFmtBar(CWnd* parent = nullptr);
    ~CPntTextFmtBar() override;

    BOOL Create(CPntCtrl* canvas);
    BOOL Show(CPntCtrl* canvas);
    void Hide();
    BOOL IsVisible() const;
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    BOOL IsDataAvailable() const;
    void SetFocusOnEdit();
    CPntCtrl* GetCanvas() const { return m_pCanvas; }
    UINT GetAlignment() const { return m_nAlignment; }

    BOOL OnInitDialog() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void SaveFont();
    void RestoreFont();
    void SaveAlignment();
    void RestoreAlignment();
    void SetButtonBitmaps();
    void DeleteButtonBitmaps();
    HWND GetEditControl(UINT alignment) const;
    BOOL SetAlignment(UINT alignment);
    void DoChangeFont(const LOGFONT& font, BOOL setCanvasFont);
    void UpdateButtonStates();
    void OnFontButton();
    void OnStyleButton(int id);
    void OnTextChanged();
    void OnClose();
    void LayoutEdits();
    void PassKeyToEdit(WPARAM key, LPARAM repeat);

    HBITMAP m_hButtonBitmaps[6] = {};
    CString m_strTitle = "Text Tool";
    CPntCtrl* m_pCanvas = nullptr;
    UINT m_nAlignment = 0;
    BOOL m_bHidden = TRUE;
};
