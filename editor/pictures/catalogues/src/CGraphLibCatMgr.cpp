/*
 * Lists a folder's catalogues in a combo box and shows one of them at a time in the window below.
 * A combo index is used directly as a list index, so the combo box has to be refilled after the
 * list changes. Activate does the switch: it empties the open catalogue, opens the chosen one from
 * its file and notes it in m_pOpenCatalogue. That pointer owns nothing and must be cleared before
 * its catalogue leaves the list. A catalogue without a file stands in when there is nothing else
 * to list, and goes once a real one arrives.
 */
#include "catalogues/CGraphLibCatMgr.h"

#include <cstring>
#include <vector>

#include "afxui/CFileDialog.h"
#include "catalogues/CGraphLibCatWnd.h"
#include "mdutil/CDib.h"
#include "paint/CPntIconEditDlg.h"
#include "catalogues/CatalogueString.h"
#include "catalogues/resource.h"
#include "win32/file.h"
#include "win32/memory.h"
#include "win32/user_settings.h"
#include "win32ui/clipboard.h"

namespace {

constexpr int kComboWidth = 200;
// The height given to a drop-down combo box includes its opened list; the closed box stays one
// line high.
constexpr int kComboListHeight = 200;
// The strip between the combo box and the catalogue window.
constexpr int kStripTop = 1;
constexpr int kStripBottom = 7;
constexpr int kCatWndGap = 6;
constexpr COLORREF kTransparentGreen = RGB(0, 255, 0);

// The last path component without its extension.
CString baseNameOf(const CString& path) {
    // Without a separator both searches give -1, so Mid starts at 0 and keeps the whole text. Only
    // the last point counts: "pumps.old.pca" becomes "pumps.old".
    CString name = path.Mid(std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1);
    const int point = name.ReverseFind('.');
    return point >= 0 ? name.Left(point) : name;
}

// The catalogue-file filter of the file dialogs: "name|pattern||".
CString catalogueFilter() {
    return CatalogueString(IDS_CATALOG_FILTER_NAME) + "|" + CatalogueString(IDS_CATALOG_FILTER_PATTERN) + "||";
}

// Loads a packed DIB's bytes into the picture object.
bool loadPacked(CDib& dib, const std::vector<BYTE>& bytes) {
    // An object without a mask has no bytes here; EditIcon relies on this FALSE to turn to the
    // opaque mask.
    if (bytes.empty()) return false;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block) return false;
    std::copy(bytes.begin(), bytes.end(), win32::resolve(block, bytes.size()).begin());
    const bool loaded = dib.Init(block) != FALSE;
    GlobalFree(block);
    return loaded;
}

// A 1-bit mask that shows every pixel of a picture of the size: the icon
// editor needs one, and a bitmap's icon has none.
std::vector<BYTE> opaqueMask(int width, int height) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 1;
    // Rows of a DIB are padded to 32 bits: a width of 50 gives (50 + 31) / 32 = 2 words, so 8
    // bytes. A 50 by 50 mask takes 40 + 8 + 400 = 448 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    std::vector<BYTE> bytes(sizeof header + 2 * sizeof(RGBQUAD) + stride * static_cast<std::size_t>(height));
    std::memcpy(bytes.data(), &header, sizeof header);
    // White is colour 1. Colour 0 stays black from the vector's zero fill, and so do all pixels;
    // black in an icon mask means that the picture shows.
    const RGBQUAD white{255, 255, 255, 0};
    std::memcpy(bytes.data() + sizeof header + sizeof(RGBQUAD), &white, sizeof white);
    return bytes;
}

}  // namespace

CCatAttributes WorkspaceCatAttributes() {
    CCatAttributes attributes;
    attributes.m_nCellWidth = 60;
    attributes.m_nCellHeight = 80;
    attributes.m_nLabelWidth = 60;
    attributes.m_nIconCell = 60;
    attributes.m_nMarginX = 0;
    attributes.m_nMarginY = 0;
    attributes.m_nIconSize = 50;
    attributes.m_crBackground = RGB(255, 255, 255);
    attributes.m_bShowLabels = TRUE;
    return attributes;
}

CGraphLibCatMgr::CGraphLibCatMgr() = default;

// Only the combo box is deleted here; m_pOpenCatalogue merely points into the list. Deleting null
// is harmless when OnCreate never made the box.
CGraphLibCatMgr::~CGraphLibCatMgr() { delete m_pCombo; }

CCatWnd* CGraphLibCatMgr::MakeCatWnd() { return new CGraphLibCatWnd; }

int CGraphLibCatMgr::OnCreate(LPCREATESTRUCT create) {
    // MakeCatWnd is virtual and called here rather than in the constructor, where a derived
    // manager's version would not be reached yet.
    SetCatWnd(MakeCatWnd());
    if (CCatManager::OnCreate(create) == -1) return -1;
    m_pCombo = new CComboBox;
    // The style leaves out CBS_SORT, so AddString appends and the box keeps the list order that
    // OnCommand depends on.
    if (!m_pCombo->CreateEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                            CRect(0, 0, kComboWidth, 0), this, GetComboId()))
        return -1;
    m_pCombo->SetFont(reinterpret_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT)));
    return 0;
}

void CGraphLibCatMgr::OnSize(UINT type, int cx, int cy) {
    CCatManager::OnSize(type, cx, cy);
    CRect client;
    GetClientRect(&client);
    // Widens the rectangle by a pixel on each side, so the children reach just past the client
    // edge. In a client area 400 high with a header of 24, bottom is 401 and the catalogue window
    // gets 401 - 24 - 6 = 371 rows.
    client.InflateRect(1, 1);
    if (m_pCombo && m_pCombo->m_hWnd) m_pCombo->MoveWindow(0, 0, client.right, kComboListHeight);
    if (m_pCatWnd && m_pCatWnd->m_hWnd)
        m_pCatWnd->MoveWindow(0, m_nHeaderHeight + kCatWndGap, client.right,
                              std::max(0, int(client.bottom) - m_nHeaderHeight - kCatWndGap));
}

void CGraphLibCatMgr::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    CRect client;
    GetClientRect(&client);
    // With a header of 24 the strip covers rows 25 to 30, as FillRect leaves out the bottom edge;
    // the catalogue window starts at row 30.
    RECT strip{client.left - 2, m_nHeaderHeight + kStripTop, client.right + 2, m_nHeaderHeight + kStripBottom};
    RECT painted{};
    if (::IntersectRect(&painted, &strip, &paint.rcPaint)) ::FillRect(dc, &painted, ::GetSysColorBrush(COLOR_BTNFACE));
    ::EndPaint(m_hWnd, &paint);
}

BOOL CGraphLibCatMgr::OnCommand(WPARAM wParam, LPARAM lParam) {
    // SetCurSel sends no CBN_SELCHANGE, so Activate can set the selection without being called
    // again from here.
    if (LOWORD(wParam) == GetComboId() && HIWORD(wParam) == CBN_SELCHANGE && m_pCombo) {
        Activate(m_pCombo->GetCurSel());
        return TRUE;
    }
    return CCatManager::OnCommand(wParam, lParam);
}

BOOL CGraphLibCatMgr::LoadCatalogueFolder(LPCSTR folder) {
    // The folder must end in a separator, because file names and the search pattern are simply
    // appended to it. The user's folder gets its "/" below for the same reason.
    const CString shipped = folder;
    // A folder of the program folder is only read once the suite is installed:
    // the user's catalogues live in the user's counterpart of it, are listed
    // after the shipped ones, and new ones are made there.
    const std::string users = win32::userDataCopyOf(shipped.GetString());
    m_strFolder = users.empty() ? shipped : CString((users + "/").c_str());
    if (auto* window = dynamic_cast<CPavCatWnd*>(m_pCatWnd)) window->SetFolder(m_strFolder);
    ResetCatalogueList();
    BOOL found = FALSE;
    std::vector<CString> folders{shipped};
    if (m_strFolder != shipped) folders.push_back(m_strFolder);
    for (const CString& listed : folders) {
        WIN32_FIND_DATA entry{};
        const HANDLE search = ::FindFirstFile((listed + "*.pca").GetString(), &entry);
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            auto* catalogue = new CCatalogue;
            catalogue->m_strPath = listed + entry.cFileName;
            catalogue->m_strTitle = baseNameOf(entry.cFileName);
            if (!found) RemoveNewCatalogues();
            AppendCatalogue(catalogue);
            found = TRUE;
        } while (::FindNextFile(search, &entry));
        ::FindClose(search);
    }
    FillCatalogueCombo();
    // The search only notes paths and titles; the first catalogue's contents are read here.
    Activate(0);
    return found;
}

int CGraphLibCatMgr::FillCatalogueCombo() {
    if (!m_pCombo || !m_pCombo->m_hWnd) return 0;
    // This drops the selection too, so callers select again after filling.
    m_pCombo->ResetContent();
    for (int i = 0; i < GetCatCount(); ++i) m_pCombo->AddString(GetCatTitle(i).GetString());
    return GetCatCount();
}

void CGraphLibCatMgr::ResetCatalogueList() {
    // Cleared before the deletion, or the next Activate would call Empty on a deleted catalogue.
    m_pOpenCatalogue = nullptr;
    DeleteAllCatalogues();
    AppendCatalogue(new CCatalogue);
}

void CGraphLibCatMgr::RemoveNewCatalogues() {
    // Runs backwards so that a removal shifts only entries already visited. The active index
    // follows: with 2 active, removing entry 0 makes it 1, and removing the active entry itself
    // makes it -1.
    for (int i = GetCatCount() - 1; i >= 0; --i) {
        if (!IsNew(i)) continue;
        if (GetCatalogue(i) == m_pOpenCatalogue) m_pOpenCatalogue = nullptr;
        if (m_nActive == i) m_nActive = -1;
        else if (m_nActive > i) --m_nActive;
        RemoveCatalogueAt(i);
    }
}

BOOL CGraphLibCatMgr::Activate(int index) {
    // GetCurSel gives -1 when nothing is selected.
    if (index < 0) return FALSE;
    CCatalogue* chosen = GetCatalogue(index);
    BOOL result = FALSE;
    // Choosing the catalogue that is already open reloads nothing and returns FALSE, so FALSE does
    // not have to mean a failure. The combo box is still set to the index.
    if (chosen && chosen != m_pOpenCatalogue) {
        if (m_pOpenCatalogue) m_pOpenCatalogue->Empty();
        if (!chosen->m_strPath.IsEmpty()) chosen->Open(chosen->m_strPath.GetString());
        m_pOpenCatalogue = chosen;
        result = CCatManager::Activate(index);
    }
    if (m_pCombo && m_pCombo->m_hWnd) m_pCombo->SetCurSel(index);
    return result;
}

BOOL CGraphLibCatMgr::NewCatalogue() {
    if (m_bNoNewCatalogues) return FALSE;
    auto* catalogue = new CCatalogue;
    RemoveNewCatalogues();
    AppendCatalogue(catalogue);
    Activate(GetCatCount() - 1);
    // Cancelling is not treated as a failure: the catalogue stays listed without a file, and the
    // first paste or import asks again through EnsureCatalogueFile.
    if (auto* window = dynamic_cast<CPavCatWnd*>(m_pCatWnd)) window->AskNewCatalogueFile(catalogue);
    // Filled only after the dialog, which sets the title.
    FillCatalogueCombo();
    if (m_pCombo && m_pCombo->m_hWnd) m_pCombo->SetCurSel(m_nActive);
    return TRUE;
}

BOOL CGraphLibCatMgr::OpenCatalogue(LPCSTR path) {
    auto* catalogue = new CCatalogue;
    if (path && *path) {
        catalogue->m_strPath = path;
        CString title = baseNameOf(path);
        // A name with a second point ("pumps.old.pca") is cut once more.
        if (title.ReverseFind('.') >= 0) title = title.Left(title.ReverseFind('.'));
        catalogue->m_strTitle = title;
    } else if (BrowseCatalogueFile(catalogue) != 0) {
        delete catalogue;
        return FALSE;
    }
    // Done before the search below, since removing entries would shift the index it finds.
    RemoveNewCatalogues();
    int index = -1;
    for (int i = 0; i < GetCatCount(); ++i)
        if (GetCatalogue(i)->m_strPath == catalogue->m_strPath) index = i;
    // A path already listed is not added twice: the new object is dropped and the listed one is
    // activated.
    if (index >= 0) {
        delete catalogue;
        catalogue = GetCatalogue(index);
    } else {
        AppendCatalogue(catalogue);
        index = GetCatCount() - 1;
    }
    if (IsLockedAllTemp()) catalogue->m_bLocked = TRUE;
    FillCatalogueCombo();
    Activate(index);
    return TRUE;
}

int CGraphLibCatMgr::BrowseCatalogueFile(CCatalogue* catalogue) {
    CFileDialog dialog(TRUE, CatalogueString(IDS_CATALOG_EXTENSION).GetString(), nullptr,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN, catalogueFilter().GetString(), this);
    dialog.m_strInitialDir = m_strFolder;
    if (dialog.DoModal() != IDOK) return -1;
    // Path and title are written only after OK, so a cancelled dialog leaves the caller's
    // catalogue as it was.
    catalogue->m_strPath = dialog.GetPathName();
    catalogue->m_strTitle = baseNameOf(dialog.GetPathName());
    return 0;
}

BOOL CGraphLibCatMgr::Close(int index) {
    // Cleared first because the base class may take this catalogue away. It is set again from the
    // active catalogue below, also when closing was refused.
    m_pOpenCatalogue = nullptr;
    const BOOL closed = CCatManager::Close(index);
    if (closed) {
        FillCatalogueCombo();
        if (m_pCombo && m_pCombo->m_hWnd) m_pCombo->SetCurSel(m_nActive);
    }
    if (GetCatCount() == 0) AppendCatalogue(new CCatalogue);
    // The library opened the catalogue now active; it is the open one.
    m_pOpenCatalogue = GetActiveCatalogue();
    return closed;
}

BOOL CGraphLibCatMgr::EditIcon(CCatalogue* catalogue, int index, int) {
    CCatalogueOb* object = catalogue ? catalogue->GetAt(index) : nullptr;
    if (!object || object->GetIconImage().empty()) return FALSE;
    CDib image, mask;
    if (!loadPacked(image, object->GetIconImage())) return FALSE;
    // The object's own mask comes first; the opaque one is built only when that is absent or
    // cannot be loaded.
    if (!loadPacked(mask, object->GetIconMask()) && !loadPacked(mask, opaqueMask(image.GetWidth(), image.GetHeight())))
        return FALSE;
    CPntIconEditDlg dialog(this);
    if (!dialog.SetIconFromDIBs(&image, &mask)) return FALSE;
    dialog.SetTransparent(TRUE);
    dialog.SetTransparentColor(kTransparentGreen);
    if (dialog.DoModal() != IDOK) return FALSE;
    CDib edited, editedMask;
    if (!dialog.GetPaintControl()->GetCDibFromBitmap(&edited, 0)) return FALSE;
    // A missing mask does not discard the edit: the icon is then set without one. Up to this point
    // each early return leaves the object's icon unchanged.
    const BOOL maskTaken = dialog.GetPaintControl()->GetCDibMask(&editedMask);
    return object->SetIcon(edited, maskTaken ? &editedMask : nullptr, edited.GetWidth());
}

BOOL CGraphLibCatMgr::CanPaste(COleDataObject* data) {
    // Null data answers FALSE. This is only the first check; the window's DoPasteItem decides what
    // is really inserted.
    return data && (data->IsDataAvailable(CF_DIB) || data->IsDataAvailable(CF_BITMAP));
}

std::vector<UINT> CGraphLibCatMgr::GetPasteFormats() const { return {CF_DIB, CF_BITMAP}; }
