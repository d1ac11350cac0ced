// The imaging kit's control: a child window that holds a picture and paints
// it with the kit's paint settings. The picture operations themselves are the
// kit's (imaging/...); the control keeps the picture, a user palette and the
// settings, and draws.
#pragma once

#include <QRgb>
#include <vector>

#include "afxui/CWnd.h"
#include "imaging/ImageFile.h"
#include "imaging/Picture.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT CKitImageCtrl : public CWnd {
    DECLARE_DYNAMIC(CKitImageCtrl)

public:
    CKitImageCtrl() = default;

    // A child window of the kit's class; visible when asked.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, BOOL visible);

    // Paint settings.
    BOOL m_bAutoRepaint = TRUE;
    BOOL m_bAutoSetRects = FALSE;
    BOOL m_bAutoSize = FALSE;
    BOOL m_bBackErase = TRUE;
    COLORREF m_crBackColor = 0xFFFFFF;
    BOOL m_bPaintDither = FALSE;
    BOOL m_bPaintPalette = TRUE;
    // 0: the picture at its size from the top left; 1 and 3: fitted into the
    // client area keeping its proportions; others: stretched over it.
    int m_nPaintSizeMode = 0;
    // The palette used by the foreground palette mode.
    BOOL m_bForegroundPalette = FALSE;

    // The picture.
    const imaging::Picture& GetPicture() const { return m_picture; }
    imaging::Picture& Picture() { return m_picture; }
    void SetPicture(const imaging::Picture& picture);
    BOOL HasPicture() const { return !m_picture.isNull(); }
    int GetBitmapWidth() const { return m_picture.width(); }
    int GetBitmapHeight() const { return m_picture.height(); }
    int GetBitsPerPixel() const { return m_picture.bits; }

    BOOL Load(LPCSTR path);
    // Metafiles load at this resolution (dots per inch; 0 for their own).
    void SetMetafileResolution(int resolution) { m_nMetafileResolution = resolution; }
    int GetMetafileResolution() const { return m_nMetafileResolution; }
    BOOL GetFileInfo(LPCSTR path, imaging::FileInfo& info) const;
    BOOL SetDib(HGLOBAL dib);
    // A new packed DIB of the picture, which the caller owns; 0 without one.
    HGLOBAL GetDib() const;
    void CopyFrom(const CKitImageCtrl& source) { SetPicture(source.m_picture); }

    // The user palette (entries past the end grow it with black).
    void SetUserPaletteEntry(int index, COLORREF color);
    const std::vector<QRgb>& GetUserPalette() const { return m_userPalette; }

    // Drawing may be held back while several operations run.
    void SuspendDrawing() { ++m_nSuspended; }
    void ResumeDrawing();
    void ForceRepaint();

protected:
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM);
    void PostNcDestroy() override;

    imaging::Picture m_picture;
    int m_nMetafileResolution = 0;
    std::vector<QRgb> m_userPalette;
    int m_nSuspended = 0;

    DECLARE_MESSAGE_MAP()
};
