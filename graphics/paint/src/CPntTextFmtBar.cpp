/*
 * Runs the text tool's formatting dialog, which collects text, font and alignment and hands them
 * to the canvas in m_pCanvas. Three edit controls, one per alignment, take turns: m_nAlignment
 * names the one in use, and SetAlignment moves text, selection and focus to the next. The canvas
 * holds the current font and text format, so button states and the saved font are read back from
 * it. OnInitDialog restores the stored settings, because DoChangeFont and SetAlignment do nothing
 * without a window. Closing only hides the window, so Show can bring it back with its text.
 */
#include "paint/CPntTextFmtBar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "afxui/CFontDialog.h"
#include "afxui/ResourceChain.h"
#include "paint/CPntCtrl.h"
#include "paint/resource.h"
#include "win32ui/clipboard.h"
#include "win32ui/logfont_numbers.h"
#include "win32ui/messages.h"

IMPLEMENT_DYNAMIC(CPntTextFmtBar, CPntDlg)

namespace {

constexpr const char* kSection = "Text Tool";
constexpr const char* kFontKey = "Font";
constexpr const char* kAlignmentKey = "Alignment";
// Has the layout that formatFont writes: thirteen numbers, then the face name. parseFont turns it
// into a zeroed LOGFONT with the face System.
constexpr const char* kDefaultFont = "0,0,0,0,0,0,0,0,0,0,0,0,0,System";
// The low two bits of the canvas text format hold the alignment: 0 left, 1 centre, 2 right.
// SetAlignment must leave the other bits as they are.
constexpr UINT kAlignmentBits = 0x3;
// Runs parallel to kBitmapIds and m_hButtonBitmaps. SetButtonBitmaps uses one index for all three,
// so they have to be reordered together.
constexpr int kButtonIds[6] = {IDC_PNT_ALIGN_LEFT, IDC_PNT_ALIGN_CENTRE, IDC_PNT_ALIGN_RIGHT,
                               IDC_PNT_BOLD,       IDC_PNT_ITALIC,       IDC_PNT_UNDERLINE};
constexpr int kBitmapIds[6] = {IDB_PNT_ALIGN_LEFT, IDB_PNT_ALIGN_CENTRE, IDB_PNT_ALIGN_RIGHT,
                               IDB_PNT_BOLD,       IDB_PNT_ITALIC,       IDB_PNT_UNDERLINE};

// The edits' font, shared by every bar of the process.
HFONT sharedEditFont = nullptr;

// A null font, or one without a handle, gives a zeroed LOGFONT, so callers can read the fields
// without a test.
LOGFONT logFontOf(CFont* font) {
    LOGFONT logFont{};
    if (font && font->m_hObject) ::GetObject(font->m_hObject, sizeof(logFont), &logFont);
    return logFont;
}

// A bitmap resource with its light grey shown in the button-face colour.
HBITMAP loadMappedBitmap(int id) {
    const LPCSTR name = MAKEINTRESOURCE(id);
    // LR_CREATEDIBSECTION makes a DIB section, whose own colour table can be edited below. A
    // device-dependent bitmap would have none.
    const auto bitmap = static_cast<HBITMAP>(
        LoadImage(AfxFindResourceHandle(name, RT_BITMAP), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    // The colour table calls act on the DIB section selected into the DC. It is deselected again
    // before the DC goes and the bitmap is handed out.
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
    RGBQUAD table[256];
    const UINT count = GetDIBColorTable(dc, 0, 256, table);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (UINT i = 0; i < count; ++i) {
        // Only entries of exactly 192,192,192 change. RGBQUAD stores blue first, so a face colour
        // of RGB(240,230,220) is written as {220,230,240,0}.
        if (table[i].rgbRed == 192 && table[i].rgbGreen == 192 && table[i].rgbBlue == 192)
            table[i] = RGBQUAD{GetBValue(face), GetGValue(face), GetRValue(face), 0};
    }
    // The count is 0 for a bitmap without a colour table, which is then returned with its colours
    // unchanged.
    if (count) SetDIBColorTable(dc, 0, count, table);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// The thirteen numbers of a stored font, then the face name after the last
// comma; numbers that do not parse are 0.
LOGFONT parseFont(const CString& value) {
    LOGFONT font{};
    long numbers[kLogFontNumberCount] = {};
    const char* cursor = value.GetString();
    // A short value is accepted: for "-16,0,Arial" the first two passes store -16 and 0, the third
    // finds no comma and stops, and the other numbers stay 0.
    for (long& number : numbers) {
        const char* comma = std::strchr(cursor, ',');
        if (!comma) break;
        number = std::strtol(cursor, nullptr, 10);
        cursor = comma + 1;
    }
    SetLogFontNumbers(font, numbers);
    const int comma = value.ReverseFind(',');
    if (comma >= 0) {
        const CString face = value.Mid(comma + 1);
        // The size limit cuts an overlong name and still leaves a terminating null.
        std::snprintf(font.lfFaceName, sizeof(font.lfFaceName), "%s", face.GetString());
    }
    return font;
}

// The field order must match what parseFont reads back. Arial, 16 pixels high, bold and italic,
// gives "-16,0,0,0,700,1,0,0,0,0,0,0,0,Arial" when the remaining fields are 0.
CString formatFont(const LOGFONT& f) {
    CString text;
    text.Format("%d,%d,%d,%d,%d,%u,%u,%u,%u,%u,%u,%u,%u,%s", static_cast<int>(f.lfHeight), static_cast<int>(f.lfWidth),
                static_cast<int>(f.lfEscapement), static_cast<int>(f.lfOrientation), static_cast<int>(f.lfWeight),
                f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                f.lfQuality, f.lfPitchAndFamily, f.lfFaceName);
    return text;
}

}  // namespace

// The cast leaves m_pCanvas null when the parent is not a CPntCtrl; methods that need the canvas
// test for that.
CPntTextFmtBar::CPntTextFmtBar(CWnd* parent)
    : CPntDlg(IDD_PNT_TEXTFMTBAR, parent), m_pCanvas(dynamic_cast<CPntCtrl*>(parent)) {}

CPntTextFmtBar::~CPntTextFmtBar() { DeleteButtonBitmaps(); }

BOOL CPntTextFmtBar::Create(CPntCtrl* canvas) {
    m_pCanvas = canvas;
    m_bHidden = FALSE;
    return CPntDlg::Create(IDD_PNT_TEXTFMTBAR, canvas);
}

// The window is made on the first call. While it exists, later calls only show it again, and
// `canvas` is not used.
BOOL CPntTextFmtBar::Show(CPntCtrl* canvas) {
    m_bHidden = FALSE;
    if (!m_hWnd) return Create(canvas);
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CPntTextFmtBar::Hide() {
    if (m_hWnd) ShowWindow(SW_HIDE);
    m_bHidden = TRUE;
}

BOOL CPntTextFmtBar::IsVisible() const { return m_hWnd && !m_bHidden; }

void CPntTextFmtBar::Clear() {
    if (!m_hWnd) return;
    for (const int id : {IDC_PNT_EDIT_LEFT, IDC_PNT_EDIT_CENTRE, IDC_PNT_EDIT_RIGHT}) ::SetDlgItemText(m_hWnd, id, "");
}

// Relies on the three edit ids being consecutive in the order left, centre, right. Returns null
// without a window or for an alignment above 2.
HWND CPntTextFmtBar::GetEditControl(UINT alignment) const {
    if (!m_hWnd || alignment > 2) return nullptr;
    return ::GetDlgItem(m_hWnd, IDC_PNT_EDIT_LEFT + static_cast<int>(alignment));
}

void CPntTextFmtBar::Copy() {
    if (const HWND edit = GetEditControl(m_nAlignment)) ::SendMessage(edit, WM_COPY, 0, 0);
}

void CPntTextFmtBar::Cut() {
    if (const HWND edit = GetEditControl(m_nAlignment)) ::SendMessage(edit, WM_CUT, 0, 0);
}

void CPntTextFmtBar::Paste() {
    if (const HWND edit = GetEditControl(m_nAlignment)) ::SendMessage(edit, WM_PASTE, 0, 0);
}

// Windows also reports CF_TEXT when the clipboard holds Unicode text, since it converts between
// the two.
BOOL CPntTextFmtBar::IsDataAvailable() const { return IsClipboardFormatAvailable(CF_TEXT); }

void CPntTextFmtBar::SetFocusOnEdit() {
    const HWND edit = GetEditControl(m_nAlignment);
    if (edit && ::GetFocus() != edit) ::SetFocus(edit);
}

BOOL CPntTextFmtBar::OnInitDialog() {
    const BOOL result = CPntDlg::OnInitDialog();
    SetButtonBitmaps();
    RestoreFont();
    RestoreAlignment();
    return result;
}

// Clearing each handle lets this run repeatedly: WM_DESTROY calls it first and the destructor
// again later.
void CPntTextFmtBar::DeleteButtonBitmaps() {
    for (HBITMAP& bitmap : m_hButtonBitmaps) {
        if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        bitmap = nullptr;
    }
}

void CPntTextFmtBar::SetButtonBitmaps() {
    if (!m_hWnd) return;
    DeleteButtonBitmaps();
    for (int i = 0; i < 6; ++i) {
        m_hButtonBitmaps[i] = loadMappedBitmap(kBitmapIds[i]);
        SendDlgItemMessage(kButtonIds[i], BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_hButtonBitmaps[i]));
    }
}

// Writes the font the canvas reports, not the one in the edits, so nothing is stored without a
// canvas.
void CPntTextFmtBar::SaveFont() {
    CWinApp* app = AfxGetApp();
    if (app && m_pCanvas) app->WriteProfileString(kSection, kFontKey, formatFont(logFontOf(m_pCanvas->GetTextFont())));
}

void CPntTextFmtBar::RestoreFont() {
    CWinApp* app = AfxGetApp();
    const CString value = app ? app->GetProfileString(kSection, kFontKey, kDefaultFont) : CString(kDefaultFont);
    DoChangeFont(parseFont(value), TRUE);
}

void CPntTextFmtBar::SaveAlignment() {
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(kSection, kAlignmentKey, static_cast<int>(m_nAlignment));
}

void CPntTextFmtBar::RestoreAlignment() {
    CWinApp* app = AfxGetApp();
    UINT alignment = app ? app->GetProfileInt(kSection, kAlignmentKey, 0) : 0;
    // A stored negative number also ends up here, because it turns into a very large UINT.
    if (alignment > 2) alignment = 0;
    for (UINT i = 0; i < 3; ++i) {
        ::ShowWindow(GetEditControl(i), SW_HIDE);
        ::EnableWindow(GetEditControl(i), FALSE);
    }
    ::EnableWindow(GetEditControl(alignment), TRUE);
    ::ShowWindow(GetEditControl(alignment), SW_SHOW);
    // The edit shown is the one the alignment names from the start.
    m_nAlignment = alignment;
    // As m_nAlignment already equals `alignment`, this call only updates the canvas format and the
    // buttons. It copies no text, takes no focus and saves nothing.
    SetAlignment(alignment);
}

// Gives the edits a new font and, if `setCanvasFont` is set, the canvas too. The caption and the
// saved setting follow from the canvas font, so the canvas must be updated before them.
void CPntTextFmtBar::DoChangeFont(const LOGFONT& font, BOOL setCanvasFont) {
    if (!m_hWnd) return;
    if (sharedEditFont) DeleteObject(reinterpret_cast<HGDIOBJ>(sharedEditFont));
    sharedEditFont = CreateFontIndirect(&font);
    for (UINT i = 0; i < 3; ++i) ::SendMessage(GetEditControl(i), WM_SETFONT, reinterpret_cast<WPARAM>(sharedEditFont), TRUE);
    if (m_pCanvas && setCanvasFont) {
        CFont canvasFont;
        // The CFont only borrows the shared handle. Without the Detach below, its destructor would
        // delete the font the edits are using.
        canvasFont.Attach(reinterpret_cast<HGDIOBJ>(sharedEditFont));
        m_pCanvas->SetTextFont(&canvasFont);
        canvasFont.Detach();
    }
    UpdateButtonStates();
    if (!m_pCanvas) return;
    const LOGFONT canvasFont = logFontOf(m_pCanvas->GetTextFont());
    const HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    CString caption;
    // A negative lfHeight is a character height in pixels. At 96 pixels per inch, -16 gives
    // -MulDiv(-16, 72, 96) = 12 points.
    caption.Format("%s [%s, %dpt]", m_strTitle.GetString(), font.lfFaceName,
                   -MulDiv(canvasFont.lfHeight, 72, pixelsPerInch));
    SetWindowText(caption);
    SaveFont();
}

BOOL CPntTextFmtBar::SetAlignment(UINT alignment) {
    if (!m_hWnd) return FALSE;
    if (alignment > 2) alignment = 0;
    // Replaces just the alignment bits: a format of 0x12 with alignment 1 becomes (0x12 & ~0x3) |
    // 1 = 0x11.
    if (m_pCanvas) m_pCanvas->SetTextFormat((m_pCanvas->GetTextFormat() & ~kAlignmentBits) | alignment);
    UpdateButtonStates();
    // From here on the edits are swapped. With the alignment unchanged, `from` and `to` would be
    // the same window, and hiding and re-enabling it would be pointless.
    if (alignment == m_nAlignment) return TRUE;
    const HWND from = GetEditControl(m_nAlignment), to = GetEditControl(alignment);
    CString text;
    text.GetBufferSetLength(::GetWindowTextLength(from));
    text.ReleaseBuffer();
    CWnd::FromHandle(from)->GetWindowText(text);
    DWORD start = 0, end = 0;
    ::SendMessage(from, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    ::SetWindowText(to, text);
    ::SendMessage(to, EM_SETSEL, start, end);
    ::ShowWindow(from, SW_HIDE);
    ::EnableWindow(from, FALSE);
    ::EnableWindow(to, TRUE);
    ::ShowWindow(to, SW_SHOW);
    ::InvalidateRect(to, nullptr, TRUE);
    ::SetFocus(to);
    // Changed only after the copy, so an EN_CHANGE raised while `to` is being filled still makes
    // OnTextChanged read `from`, which holds the full text.
    m_nAlignment = alignment;
    SaveAlignment();
    return TRUE;
}

// Buttons are disabled without a canvas. Otherwise their checks are derived afresh from the
// canvas, so call this after any change to its font or format.
void CPntTextFmtBar::UpdateButtonStates() {
    if (!m_hWnd) return;
    for (const int id : kButtonIds) ::EnableWindow(::GetDlgItem(m_hWnd, id), m_pCanvas != nullptr);
    if (!m_pCanvas) return;
    const UINT format = m_pCanvas->GetTextFormat();
    const LOGFONT font = logFontOf(m_pCanvas->GetTextFont());
    CheckDlgButton(IDC_PNT_ALIGN_LEFT, (format & kAlignmentBits) == 0);
    CheckDlgButton(IDC_PNT_ALIGN_CENTRE, (format & 1) != 0);
    CheckDlgButton(IDC_PNT_ALIGN_RIGHT, (format & 2) != 0);
    CheckDlgButton(IDC_PNT_BOLD, font.lfWeight > 400);
    CheckDlgButton(IDC_PNT_ITALIC, font.lfItalic != 0);
    CheckDlgButton(IDC_PNT_UNDERLINE, font.lfUnderline != 0);
}

void CPntTextFmtBar::OnStyleButton(int id) {
    if (!m_pCanvas) return;
    LOGFONT font = logFontOf(m_pCanvas->GetTextFont());
    if (id == IDC_PNT_BOLD) font.lfWeight = font.lfWeight == 400 ? 700 : 400;
    else if (id == IDC_PNT_ITALIC) font.lfItalic = font.lfItalic == 1 ? 0 : 1;
    else font.lfUnderline = font.lfUnderline == 1 ? 0 : 1;
    DoChangeFont(font, TRUE);
    SetFocusOnEdit();
}

void CPntTextFmtBar::OnFontButton() {
    if (!m_pCanvas) return;
    const LOGFONT current = logFontOf(m_pCanvas->GetTextFont());
    CFontDialog dialog(&current, CF_EFFECTS | CF_SCREENFONTS, nullptr, this);
    dialog.m_cf.rgbColors = m_pCanvas->GetDrawColor();
    // Cancelling leaves both colour and font as they were; the canvas is touched only after OK.
    if (dialog.DoModal() != IDOK) return;
    m_pCanvas->SetDrawColor(dialog.GetColor());
    LOGFONT chosen{};
    dialog.GetCurrentFont(&chosen);
    DoChangeFont(chosen, TRUE);
}

void CPntTextFmtBar::OnTextChanged() {
    if (!m_hWnd || !m_pCanvas) return;
    CString text;
    if (CWnd* edit = CWnd::FromHandle(GetEditControl(m_nAlignment))) edit->GetWindowText(text);
    m_pCanvas->SetUserText(text);
}

// Hides instead of destroying, then sends the focus to the main window and switches the canvas
// from the text tool to area selection.
void CPntTextFmtBar::OnClose() {
    Hide();
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) main->SetFocus();
    if (m_pCanvas) m_pCanvas->SetToolMode(CPntCtrl::modeSelectArea);
}

void CPntTextFmtBar::LayoutEdits() {
    const HWND first = GetEditControl(0);
    if (!first) return;
    CRect edit;
    ::GetWindowRect(first, &edit);
    ScreenToClient(&edit);
    CRect client;
    GetClientRect(&client);
    // The left gap of the first edit serves as right and bottom margin too. With the edit at
    // (7,40) in a 300 by 200 client area, the edits become 300-7-7 = 286 wide and 200-7-40 = 153
    // high.
    const int margin = edit.left;
    for (UINT i = 0; i < 3; ++i)
        ::MoveWindow(GetEditControl(i), edit.left, edit.top, std::max<int>(client.right - margin - edit.left, 0),
                     std::max<int>(client.bottom - margin - edit.top, 0), TRUE);
}

void CPntTextFmtBar::PassKeyToEdit(WPARAM key, LPARAM repeat) {
    SetFocusOnEdit();
    if (const HWND edit = GetEditControl(m_nAlignment)) ::SendMessage(edit, WM_KEYDOWN, key, repeat);
}

BOOL CPntTextFmtBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_PNT_FONT: OnFontButton(); return TRUE;
        case IDC_PNT_ALIGN_LEFT:
        case IDC_PNT_ALIGN_CENTRE:
        case IDC_PNT_ALIGN_RIGHT:
            // Subtracting the first id gives the alignment 0, 1 or 2, which needs consecutive
            // button ids in that order.
            if (m_pCanvas) SetAlignment(static_cast<UINT>(id - IDC_PNT_ALIGN_LEFT));
            UpdateButtonStates();
            return TRUE;
        case IDC_PNT_BOLD:
        case IDC_PNT_ITALIC:
        case IDC_PNT_UNDERLINE: OnStyleButton(id); return TRUE;
        // A dialog turns the Escape key into IDCANCEL, so Escape hides the bar just as the close
        // box does.
        case IDCANCEL: OnClose(); return TRUE;
        default: break;
        }
    }
    if (code == EN_CHANGE && id >= IDC_PNT_EDIT_LEFT && id <= IDC_PNT_EDIT_RIGHT) {
        OnTextChanged();
        return TRUE;
    }
    return CPntDlg::OnCommand(wParam, lParam);
}

LRESULT CPntTextFmtBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Returning here keeps the message from the default handling, which would do more than hide
    // the window.
    case WM_CLOSE: OnClose(); return 0;
    case WM_SETFOCUS: SetFocusOnEdit(); return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
        if (::GetFocus() == m_hWnd) {
            PassKeyToEdit(wParam, LOWORD(lParam));
            return 0;
        }
        break;
    case WM_SIZE: {
        const LRESULT result = CPntDlg::WindowProc(message, wParam, lParam);
        LayoutEdits();
        return result;
    }
    // The button-face colour is written into the bitmaps when they load, so a change of system
    // colours means loading them again.
    case WM_SYSCOLORCHANGE: SetButtonBitmaps(); break;
    case WM_DESTROY: DeleteButtonBitmaps(); break;
    default: break;
    }
    return CPntDlg::WindowProc(message, wParam, lParam);
}
