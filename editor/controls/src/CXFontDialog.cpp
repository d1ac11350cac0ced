/*
 * Runs a font chooser on a dialog template and writes the outcome into the owner's font, colour
 * and point size. DoModal builds a FontWindow that works on copies of the owner's font and colour.
 * OnInitDialog fills the controls from these copies; selections, edits and clicks then pass
 * through readChoice into the copies and on to showSample. OnOK copies them back, so a cancelled
 * dialog leaves the owner as it was. While the dialog runs, a file-wide pointer names its owner.
 */
#include "controls/CXFontDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>
#include <string>

#include "afxui/Controls.h"
#include "win32ui/controls.h"
#include "win32ui/gdi.h"
#include "win32ui/window.h"

namespace {

struct Script {
    int code;
    const char* name;
};
// The Windows font character sets by name.
constexpr Script kScripts[] = {
    {0, "Western"},     {1, "Default"},     {2, "Symbol"},     {77, "Mac"},           {128, "ShiftJis"},
    {129, "Hanguel"},   {130, "Johab"},     {134, "GB2312"},   {136, "ChineseBig5"},  {161, "Greek"},
    {162, "Turkish"},   {163, "Vietnamese"}, {177, "Hebrew"},  {178, "Arabic"},       {186, "Baltic"},
    {204, "Cyrillic"},  {222, "Thai"},      {238, "Central European"}, {255, "OEM"},
};

struct Colour {
    COLORREF value;
    const char* name;
};
constexpr Colour kColours[] = {
    {RGB(0, 0, 0), "Black"},      {RGB(128, 0, 0), "Maroon"}, {RGB(0, 128, 0), "Green"},
    {RGB(128, 128, 0), "Olive"},  {RGB(0, 0, 128), "Navy"},   {RGB(128, 0, 128), "Purple"},
    {RGB(0, 128, 128), "Teal"},   {RGB(128, 128, 128), "Gray"}, {RGB(192, 192, 192), "Silver"},
    {RGB(255, 0, 0), "Red"},      {RGB(0, 255, 0), "Lime"},   {RGB(255, 255, 0), "Yellow"},
    {RGB(0, 0, 255), "Blue"},     {RGB(255, 0, 255), "Fuchsia"}, {RGB(0, 255, 255), "Aqua"},
    {RGB(255, 255, 255), "White"},
};

// The index is a pair of flags, 1 for italic and 2 for bold; styleIndex and readChoice rely on
// this order.
constexpr const char* kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// Point sizes at the screen's 96 pixels per inch.
constexpr int kScreenDpi = 96;

// The dialog whose DoModal was entered last and still runs, or null; not owned.
CXFontDialog* g_shown = nullptr;

// The set sorts the names and drops duplicates. A return of 0 would end the enumeration.
int CollectFamily(const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM data) {
    reinterpret_cast<std::set<std::string>*>(data)->insert(font->lfFaceName);
    return 1;
}

// The dialog on the template; its start handler is the hook of the locks.
class FontWindow : public CDialog {
public:
    FontWindow(CXFontDialog& owner, UINT templateId, CWnd* parent)
        : CDialog(templateId, parent), m_owner(owner), m_font(owner.m_lf), m_colour(owner.m_cf.rgbColors) {}
    ~FontWindow() override {
        if (m_sample) DeleteObject(reinterpret_cast<HGDIOBJ>(m_sample));
    }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        fillFaces();
        fillList(IDC_XFONT_STYLE, std::begin(kStyles), std::end(kStyles), styleIndex());
        fillSizes();
        fillColours();
        fillScripts();
        showPitch();
        CheckDlgButton(IDC_XFONT_UNDERLINE, m_font.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_XFONT_STRIKEOUT, m_font.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
        // The locks: the language configuration decides face and script.
        if (CWnd* face = GetDlgItem(IDC_XFONT_FACE)) face->EnableWindow(!(m_owner.m_dwLockFlags & CXFontDialog::kLockFace));
        if (CWnd* script = GetDlgItem(IDC_XFONT_SCRIPT))
            script->EnableWindow(!(m_owner.m_dwLockFlags & CXFontDialog::kLockScript));
        showSample();
        return TRUE;
    }

    // OK and Cancel arrive as BN_CLICKED too, so the choice is read before the base class handles
    // them.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const UINT code = HIWORD(wParam);
        if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE || code == BN_CLICKED) {
            readChoice();
            showSample();
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    void OnOK() override {
        readChoice();
        // The owner changes only on OK.
        m_owner.m_lf = m_font;
        m_owner.m_cf.rgbColors = m_colour;
        // iPointSize counts tenths of a point: 12 points are stored as 120. Without a usable size
        // it keeps its old value.
        if (m_points > 0) m_owner.m_cf.iPointSize = m_points * 10;
        CDialog::OnOK();
    }

private:
    // The sample text in the font chosen so far.
    void showSample() {
        CWnd* sample = GetDlgItem(IDC_XFONT_SAMPLE);
        if (!sample) return;
        HFONT font = CreateFontIndirect(&m_font);
        // The control gets the new font before the old one is deleted, so it is not left drawing
        // with a deleted handle.
        sample->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        if (m_sample) DeleteObject(reinterpret_cast<HGDIOBJ>(m_sample));
        m_sample = font;
    }

    // Fields whose control gives no usable value keep what they had: an empty face, a size of 0 or
    // a list without a selection changes nothing in m_font.
    void readChoice() {
        CString face;
        GetDlgItemText(IDC_XFONT_FACE, face);
        // A longer name is cut to what lfFaceName holds, 31 characters and the terminator.
        if (!face.IsEmpty()) std::snprintf(m_font.lfFaceName, sizeof m_font.lfFaceName, "%s", face.GetString());
        const int style = static_cast<int>(SendDlgItemMessage(IDC_XFONT_STYLE, CB_GETCURSEL));
        // CB_GETCURSEL gives -1 when nothing is selected. Index 3 has both bits set and yields
        // bold italic.
        if (style >= 0) {
            m_font.lfItalic = (style & 1) ? 1 : 0;
            m_font.lfWeight = (style & 2) ? FW_BOLD : FW_NORMAL;
        }
        CString size;
        GetDlgItemText(IDC_XFONT_SIZE, size);
        // Text that does not start with a number gives 0, which the checks below ignore. With a
        // maximum of 20, an entry of 36 becomes 20.
        int points = std::atoi(size.GetString());
        if (m_owner.GetMaximumSize() > 0) points = std::min(points, m_owner.GetMaximumSize());
        // A negative height asks for the character height instead of the cell height: 12 points
        // give -(12 * 96 / 72) = -16.
        if (points > 0) m_font.lfHeight = -MulDiv(points, kScreenDpi, 72);
        const int script = static_cast<int>(SendDlgItemMessage(IDC_XFONT_SCRIPT, CB_GETCURSEL));
        // The character set is the item data, not the index, so the order of the list does not
        // matter.
        if (script >= 0) m_font.lfCharSet = static_cast<BYTE>(SendDlgItemMessage(IDC_XFONT_SCRIPT, CB_GETITEMDATA, script));
        const int colour = static_cast<int>(SendDlgItemMessage(IDC_XFONT_COLOUR, CB_GETCURSEL));
        if (colour >= 0) m_colour = static_cast<COLORREF>(SendDlgItemMessage(IDC_XFONT_COLOUR, CB_GETITEMDATA, colour));
        // Without this check box in the template the flag stays as the font brought it.
        if (GetDlgItem(IDC_XFONT_UNDERLINE)) m_font.lfUnderline = IsDlgButtonChecked(IDC_XFONT_UNDERLINE) == BST_CHECKED;
        if (GetDlgItem(IDC_XFONT_STRIKEOUT)) m_font.lfStrikeOut = IsDlgButtonChecked(IDC_XFONT_STRIKEOUT) == BST_CHECKED;
        if (points > 0) m_points = points;
    }

    // Weights from FW_SEMIBOLD (600) up count as bold, so a weight of 600 comes back from
    // readChoice as FW_BOLD (700).
    int styleIndex() const { return (m_font.lfItalic ? 1 : 0) + (m_font.lfWeight >= FW_SEMIBOLD ? 2 : 0); }

    // Selects by position, so the combo box must keep the order of insertion.
    template <typename It>
    void fillList(int id, It first, It last, int selected) {
        for (It it = first; it != last; ++it) SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(*it));
        SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(selected));
    }

    void fillFaces() {
        std::set<std::string> faces;
        HDC dc = GetDC(nullptr);
        // A null family name enumerates one font of each available family.
        EnumFontFamilies(dc, nullptr, &CollectFamily, reinterpret_cast<LPARAM>(&faces));
        ReleaseDC(nullptr, dc);
        for (const std::string& face : faces)
            SendDlgItemMessage(IDC_XFONT_FACE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
        SetDlgItemText(IDC_XFONT_FACE, m_font.lfFaceName);
    }

    // A maximum of 0 or less means no limit.
    void fillSizes() {
        for (int size : kSizes)
            if (m_owner.GetMaximumSize() <= 0 || size <= m_owner.GetMaximumSize())
                SendDlgItemMessage(IDC_XFONT_SIZE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(size).c_str()));
        // The reverse of readChoice: a height of -16 gives 16 * 72 / 96 = 12 points. A height of 0
        // leaves the size text alone.
        const LONG height = m_font.lfHeight < 0 ? -m_font.lfHeight : m_font.lfHeight;
        if (height > 0) SetDlgItemText(IDC_XFONT_SIZE, std::to_string(MulDiv(height, 72, kScreenDpi)).c_str());
    }

    void fillColours() {
        int selected = 0;
        for (const Colour& colour : kColours) {
            const int index = static_cast<int>(SendDlgItemMessage(IDC_XFONT_COLOUR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour.name)));
            // The value is stored at the index CB_ADDSTRING returned, so it stays with its name
            // even in a sorted list.
            SendDlgItemMessage(IDC_XFONT_COLOUR, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(colour.value));
            if (colour.value == m_colour) selected = index;
        }
        SendDlgItemMessage(IDC_XFONT_COLOUR, CB_SETCURSEL, static_cast<WPARAM>(selected));
    }

    void fillScripts() {
        // Stays -1 for a character set outside the table: nothing is selected, and readChoice then
        // keeps the font's own value.
        int selected = -1;
        for (const Script& script : kScripts) {
            const int index = static_cast<int>(SendDlgItemMessage(IDC_XFONT_SCRIPT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(script.name)));
            SendDlgItemMessage(IDC_XFONT_SCRIPT, CB_SETITEMDATA, static_cast<WPARAM>(index), script.code);
            if (script.code == m_font.lfCharSet) selected = index;
        }
        SendDlgItemMessage(IDC_XFONT_SCRIPT, CB_SETCURSEL, static_cast<WPARAM>(selected));
    }

    void showPitch() {
        // The low two bits hold the pitch and the higher ones the family, so the mask has to come
        // before the comparison.
        if (CWnd* note = GetDlgItem(IDC_XFONT_MONOSPACED)) note->ShowWindow((m_font.lfPitchAndFamily & 3) == FIXED_PITCH ? SW_SHOW : SW_HIDE);
    }

    CXFontDialog& m_owner;
    LOGFONT m_font;
    COLORREF m_colour;
    // The last usable size in points, 0 until readChoice has found one.
    int m_points = 0;
    // Owned: showSample deletes it when the next font replaces it, the destructor deletes the last
    // one.
    HFONT m_sample = nullptr;
};

}  // namespace

CXFontDialog::CXFontDialog(const LOGFONT* initial, DWORD flags, CDC* printer, CWnd* parent)
    : CFontDialog(initial, flags, printer, parent), m_pParent(parent) {}

// Keeps Shown from handing out a dialog that no longer exists.
CXFontDialog::~CXFontDialog() {
    if (g_shown == this) g_shown = nullptr;
}

CXFontDialog* CXFontDialog::Shown() { return g_shown; }

// 204 gives "Cyrillic"; a code outside the table gives "Other".
std::string CXFontDialog::ScriptName(int charSet) {
    for (const Script& script : kScripts)
        if (script.code == charSet) return script.name;
    return "Other";
}

// The previous pointer is put back afterwards, so a font dialog opened from inside another one
// returns Shown to the outer one.
INT_PTR CXFontDialog::DoModal() {
    CXFontDialog* const previous = std::exchange(g_shown, this);
    FontWindow window(*this, m_nTemplate, m_pParent);
    const INT_PTR result = window.DoModal();
    g_shown = previous;
    // Any result but IDOK, such as -1 for a dialog that could not be created, counts as a cancel.
    return result == IDOK ? IDOK : IDCANCEL;
}
