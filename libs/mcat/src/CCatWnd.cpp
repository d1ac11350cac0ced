/*
 * Draws the attached catalogue as a grid of cells and turns mouse, menu and clipboard input into
 * actions on its objects. GetItemRect defines the grid, and painting, hit testing and label
 * editing all take their positions from it. Menu choices and routed commands meet in OnCommandId,
 * which passes on to the manager what the window does not handle. Renaming and deleting remember
 * the objects through the manager, change them, save, and undo when the save fails. The catalogue
 * and manager are borrowed; the label edit is the window's own.
 */
#include "mcat/CCatWnd.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <string>

#include "afxui/Controls.h"
#include "mcat/CCatManager.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "win32ui/gdi_dib.h"

namespace {

constexpr const char* kWindowClass = "PavCatWindow";
// Pixels the mouse may move on either axis before a press becomes a drag: 4 is still a click, 5
// starts the drag.
constexpr int kDragDistance = 4;
constexpr int kLabelEditId = 101;
constexpr int kWheelStep = 40;

void registerWindowClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kWindowClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kWindowClass;
    // Without this style Windows sends no WM_LBUTTONDBLCLK, and a double click would not start
    // label editing.
    windowClass.style = CS_DBLCLKS;
    RegisterClass(&windowClass);
}

// A packed DIB checked for its header, colour table and rows: where its
// bits start, or 0 when the bytes do not hold a whole picture.
std::size_t dibBitsOffset(const std::vector<BYTE>& dib, int& width, int& height) {
    if (dib.size() < sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPINFOHEADER header{};
    // The header is copied out because the byte vector promises no alignment for it.
    std::memcpy(&header, dib.data(), sizeof header);
    // A negative height is accepted, since it marks a picture stored top row first; the size limit
    // applies to its absolute value.
    if (header.biSize < sizeof header || header.biSize > dib.size() || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biWidth > 0x8000 || std::abs(header.biHeight) > 0x8000)
        return 0;
    // A zero biClrUsed means the full table for the depth: 256 entries at 8 bits, none above 8
    // bits.
    const std::uint64_t colours =
        header.biClrUsed ? header.biClrUsed : (header.biBitCount <= 8 ? (1u << header.biBitCount) : 0);
    // The three colour masks follow only the plain 40-byte header; longer headers contain them.
    const std::uint64_t masks = header.biCompression == BI_BITFIELDS && header.biSize == sizeof header ? 12 : 0;
    // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
    // so 16 bytes. The sums are done in 64 bits so that large header values cannot wrap round and
    // pass the size check below.
    const std::uint64_t stride = ((std::uint64_t(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    const std::uint64_t offset = header.biSize + masks + colours * 4;
    // Compressed pictures are refused, because their size does not follow from width and depth.
    if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) return 0;
    if (offset + stride * std::uint64_t(std::abs(header.biHeight)) > dib.size()) return 0;
    // The caller's width and height are written only on success. A 32 by 32 picture at 8 bits has
    // its bits at 40 + 1024 = 1064 and needs 2088 bytes in all.
    width = header.biWidth;
    height = std::abs(header.biHeight);
    return static_cast<std::size_t>(offset);
}

bool drawDib(HDC dc, const std::vector<BYTE>& dib, const RECT& target, DWORD rop) {
    int width = 0, height = 0;
    const std::size_t offset = dibBitsOffset(dib, width, height);
    if (offset == 0) return false;
    ::StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0, 0, width,
                    height, dib.data() + offset, reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, rop);
    return true;
}

// The picture's rectangle inside the square: shrunk to fit, never enlarged, centred.
RECT fittedRect(const std::vector<BYTE>& dib, const RECT& square) {
    int width = 0, height = 0;
    // For bytes that hold no whole picture the square comes back unchanged; drawDib then refuses
    // the same bytes and nothing is drawn.
    if (dibBitsOffset(dib, width, height) == 0) return square;
    const int side = square.right - square.left;
    if (width > side || height > side) {
        // The smaller ratio keeps the proportions: 64 by 16 in a square of 32 scales by 0.5 to 32
        // by 8 and sits 12 pixels down. At least one pixel is kept each way, so a very thin
        // picture does not vanish.
        const double scale = std::min(double(side) / width, double(side) / height);
        width = std::max(1, int(width * scale));
        height = std::max(1, int(height * scale));
    }
    const int left = square.left + (side - width) / 2;
    const int top = square.top + (square.bottom - square.top - height) / 2;
    return RECT{left, top, left + width, top + height};
}

// The label as it fits the cell: words wrap onto lines, and a word wider
// than the cell is cut and ends in "...".
std::string fittedLabel(HDC dc, const std::string& label, int width) {
    std::string fitted, word;
    auto widthOf = [dc](const std::string& text) {
        SIZE size{};
        ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    // Moves the collected word to the result, cutting it from the end until it fits together with
    // the dots. An empty word adds nothing, so several spaces in a row are kept as they are.
    auto flush = [&] {
        if (widthOf(word) > width) {
            while (!word.empty() && widthOf(word + "...") > width) word.pop_back();
            word += "...";
        }
        fitted += word;
        word.clear();
    };
    for (char ch : label) {
        if (ch == ' ') {
            flush();
            fitted += ch;
        } else {
            word += ch;
        }
    }
    // The last word has no space after it to trigger this.
    flush();
    return fitted;
}

}  // namespace

CCatWnd::CCatWnd() = default;

CCatWnd::~CCatWnd() { delete m_pLabelEdit; }

BOOL CCatWnd::Create(CCatManager* manager, const RECT& rect, UINT id) {
    registerWindowClass();
    // Stored before CreateEx, because messages sent during creation may already reach code that
    // reads the manager.
    m_pManager = manager;
    if (!CreateEx(0, kWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, manager, id)) return FALSE;
    if (!OnCreated()) {
        DestroyWindow();
        return FALSE;
    }
    // Registered last, so a window whose creation failed never becomes a drop target.
    m_dropTarget.Register(this);
    return TRUE;
}

// Must be called with null before the shown catalogue is deleted, because ending the label edit
// still looks up its object in the old catalogue. For the same reason the edit ends before the
// pointer changes. Also works before the window exists.
void CCatWnd::AttachCatalogue(CCatalogue* catalogue) {
    EndLabelEdit(FALSE);
    m_pCatalogue = catalogue;
    m_nSelected = -1;
    m_nScroll = 0;
    RecalcRows();
    if (m_hWnd) Invalidate();
}

BOOL CCatWnd::IsChangeable() const {
    return m_pCatalogue && !m_pCatalogue->m_bReadOnly && !m_pCatalogue->m_bLocked &&
           !(m_pManager && m_pManager->IsLockedAllTemp());
}

void CCatWnd::RecalcRows() {
    if (!m_hWnd || !m_pManager) return;
    const CCatAttributes& look = m_pManager->GetAttributes();
    RECT client{};
    GetClientRect(&client);
    // A client width of 200 with a margin of 4 and cells of 64 gives 196 / 64 = 3 columns. The
    // result is at least 1, since GetItemRect divides by it.
    m_nColumns = std::max(1, (client.right - look.m_nMarginX) / std::max(1, look.m_nCellWidth));
}

// Client coordinates with the scroll position taken off. With 3 columns and the default
// attributes, index 4 is column 1, row 1: left 4 + 64 = 68, top 4 + 84 = 88, or 48 when scrolled
// by 40. The index is not checked against the catalogue.
RECT CCatWnd::GetItemRect(int index) const {
    const CCatAttributes& look = m_pManager->GetAttributes();
    const int column = index % m_nColumns, row = index / m_nColumns;
    const int left = look.m_nMarginX + column * look.m_nCellWidth;
    const int top = look.m_nMarginY + row * look.m_nCellHeight - m_nScroll;
    return RECT{left, top, left + look.m_nCellWidth, top + look.m_nCellHeight};
}

int CCatWnd::HitTest(CPoint point) const {
    if (!m_pCatalogue || !m_pManager) return -1;
    for (int i = 0; i < m_pCatalogue->GetSize(); ++i) {
        const RECT cell = GetItemRect(i);
        // Right and bottom edges are left out, so a point on the border of two cells belongs to
        // one of them only.
        if (point.x >= cell.left && point.x < cell.right && point.y >= cell.top && point.y < cell.bottom) return i;
    }
    return -1;
}

void CCatWnd::SelectItem(int index) {
    const int count = m_pCatalogue ? m_pCatalogue->GetSize() : 0;
    // An index out of range clears the selection, which is how a click on empty space deselects.
    m_nSelected = (index >= 0 && index < count) ? index : -1;
    if (m_hWnd) Invalidate();
}

void CCatWnd::OnPaint() {
    PAINTSTRUCT paint{};
    CDC dc;
    dc.Attach(::BeginPaint(m_hWnd, &paint));
    PaintItems(&dc);
    // BeginPaint's device context must go back through EndPaint, so the CDC lets go of it first.
    dc.Detach();
    ::EndPaint(m_hWnd, &paint);
}

void CCatWnd::PaintItems(CDC* dc) {
    RECT client{};
    GetClientRect(&client);
    const COLORREF background = m_pManager ? m_pManager->GetAttributes().m_crBackground : RGB(255, 255, 255);
    // The whole client area is filled here because WM_ERASEBKGND is answered without erasing.
    dc->FillSolidRect(&client, background);
    if (!m_pCatalogue) return;
    for (int i = 0; i < m_pCatalogue->GetSize(); ++i) PaintItem(dc, i);
}

void CCatWnd::PaintItem(CDC* dc, int index) {
    const CCatAttributes& look = m_pManager->GetAttributes();
    const RECT cell = GetItemRect(index);
    PaintItemFrame(dc, index, cell);
    const int side = look.m_nIconSize;
    // Centres the icon square: a side of 32 in a cell 64 wide leaves 16 on the left. An icon
    // taller than its part of the cell starts at the cell's top.
    const int left = cell.left + (look.m_nCellWidth - side) / 2;
    const int top = cell.top + std::max(0, (look.m_nIconCell - side) / 2);
    PaintItemIcon(dc, index, RECT{left, top, left + side, top + side});
    if (look.m_bShowLabels)
        PaintItemLabel(dc, index, RECT{cell.left, cell.top + look.m_nIconCell, cell.right, cell.bottom});
}

void CCatWnd::PaintItemFrame(CDC* dc, int index, const RECT& cell) {
    if (index != m_nSelected) return;
    RECT frame{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
    ::FrameRect(dc->GetSafeHdc(), &frame, ::GetSysColorBrush(COLOR_HIGHLIGHT));
}

void CCatWnd::PaintItemIcon(CDC* dc, int index, const RECT& iconRect) {
    const CCatalogueOb* object = m_pCatalogue->GetAt(index);
    if (!object || object->GetIconImage().empty()) return;
    const HDC hdc = dc->GetSafeHdc();
    HPALETTE previous = nullptr;
    if (CCatalogueOb::ms_pPalette && CCatalogueOb::ms_pPalette->GetSafeHandle()) {
        previous = ::SelectPalette(hdc, *CCatalogueOb::ms_pPalette, TRUE);
        ::RealizePalette(hdc);
    }
    drawDib(hdc, object->GetIconImage(), fittedRect(object->GetIconImage(), iconRect), SRCCOPY);
    // The same device context goes on to the label and the next objects, so the palette is put
    // back.
    if (previous) ::SelectPalette(hdc, previous, TRUE);
}

void CCatWnd::PaintItemLabel(CDC* dc, int index, const RECT& labelRect) {
    const CCatalogueOb* object = m_pCatalogue->GetAt(index);
    if (!object) return;
    RECT text = labelRect;
    const HDC hdc = dc->GetSafeHdc();
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, RGB(0, 0, 0));
    // The font is selected before fittedLabel runs, because the words are measured with whatever
    // font the context holds.
    const HGDIOBJ font = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    const std::string label = fittedLabel(hdc, object->GetLabel().GetString(), labelRect.right - labelRect.left - 2);
    ::DrawText(hdc, label.c_str(), -1, &text, DT_CENTER | DT_TOP | DT_WORDBREAK);
    ::SelectObject(hdc, font);
}

// Blocks that are empty, have no format or cannot be allocated are skipped one by one, so TRUE
// means at least one format was cached. Each block is handed to the source and not freed here.
BOOL CCatWnd::DoCacheData(COleDataSource* source, CCatalogueOb* object) {
    if (!source || !object) return FALSE;
    BOOL cached = FALSE;
    for (const CCatalogueOb::Data& data : object->GetAllData()) {
        if (data.bytes.empty() || data.format == 0) continue;
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, data.bytes.size());
        if (!block) continue;
        std::copy(data.bytes.begin(), data.bytes.end(), win32::resolve(block, data.bytes.size()).begin());
        source->CacheGlobalData(data.format, block);
        cached = TRUE;
    }
    return cached;
}

DROPEFFECT CCatWnd::DragItem(int index) {
    CCatalogueOb* object = m_pCatalogue ? m_pCatalogue->GetAt(index) : nullptr;
    if (!object) return DROPEFFECT_NONE;
    COleDataSource source;
    if (!DoCacheData(&source, object)) return DROPEFFECT_NONE;
    // DoDragDrop returns only when the drag is over. Meanwhile OnDragOver sees this flag and
    // refuses the object over its own window. Only copying is offered, so a drag leaves the
    // catalogue unchanged.
    m_bDragging = true;
    const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY);
    m_bDragging = false;
    return effect;
}

BOOL CCatWnd::CopyItem(int index) {
    CCatalogueOb* object = m_pCatalogue ? m_pCatalogue->GetAt(index) : nullptr;
    COleDataSource source;
    if (!object || !DoCacheData(&source, object)) return FALSE;
    return source.SetClipboard();
}

// Gives an empty data object when there is no manager or the clipboard cannot be opened. The bytes
// are copied while it is open, because the handles stay the clipboard's and may not be used after
// it is closed.
COleDataObject CCatWnd::ClipboardData() const {
    COleDataObject data;
    if (!m_pManager || !::OpenClipboard(m_hWnd)) return data;
    for (UINT format : m_pManager->GetPasteFormats()) {
        if (!::IsClipboardFormatAvailable(format)) continue;
        if (format == CF_BITMAP) {
            // A device-dependent bitmap is only a handle: its presence is what counts.
            data.SetData(CF_BITMAP, {});
            continue;
        }
        const HGLOBAL block = ::GetClipboardData(format);
        const std::span<BYTE> bytes = block ? win32::resolve(block, GlobalSize(block)) : std::span<BYTE>{};
        if (!bytes.empty()) data.SetData(format, std::vector<BYTE>(bytes.begin(), bytes.end()));
    }
    ::CloseClipboard();
    return data;
}

// The query starts with kQueryIndex in its index, so a handler that gives no answer counts as a
// refusal.
BOOL CCatWnd::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
    CCatPasteQuery query;
    query.m_nID = ID_CAT_PASTE;
    query.m_pData = data;
    UpdateUI(ID_CAT_PASTE, &query);
    // The handler answers 1 in the query's index when it took the data.
    return query.m_nIndex == 1;
}

DROPEFFECT CCatWnd::OnDragOver(COleDataObject* data, DWORD, CPoint) {
    if (m_bDragging || !data || !m_pManager) return DROPEFFECT_NONE;
    CCatPasteQuery query;
    query.m_nID = ID_CAT_PASTE;
    // Sent without data, the query only asks whether the catalogue may be changed; whether the
    // data suits is then up to the manager's CanPaste.
    UpdateUI(ID_CAT_PASTE, &query);
    if (query.m_nIndex != 1) return DROPEFFECT_NONE;
    return m_pManager->CanPaste(data) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

DROPEFFECT CCatWnd::DropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, CPoint point) {
    return owner_.OnDragOver(data, keyState, point);
}

DROPEFFECT CCatWnd::DropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, CPoint point) {
    return owner_.OnDragOver(data, keyState, point);
}

BOOL CCatWnd::DropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) {
    return owner_.OnDrop(data, effect, point);
}

BOOL CCatWnd::BeginLabelEdit() {
    CCatalogueOb* object = m_pCatalogue ? m_pCatalogue->GetAt(m_nSelected) : nullptr;
    if (!object || !IsChangeable()) return FALSE;
    EndLabelEdit(FALSE);
    const CCatAttributes& look = m_pManager->GetAttributes();
    RECT cell = GetItemRect(m_nSelected);
    // The edit covers only the label part, below the icon.
    cell.top += look.m_nIconCell;
    m_pLabelEdit = new CEdit;
    if (!m_pLabelEdit->CreateEx(0, "EDIT", object->GetLabel().GetString(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                cell, this, kLabelEditId)) {
        // The pointer is cleared so that later calls do not take the failed edit for a running
        // one.
        delete m_pLabelEdit;
        m_pLabelEdit = nullptr;
        return FALSE;
    }
    // Kept apart from the selection, because a right click can select another object while the
    // edit is open.
    m_nEditing = m_nSelected;
    m_pLabelEdit->SetFocus();
    return TRUE;
}

// Closes the edit in every case; FALSE also means that the text was dropped, being unwanted, empty
// or unchanged, or that its object is gone.
BOOL CCatWnd::EndLabelEdit(BOOL keep) {
    if (!m_pLabelEdit) return FALSE;
    CEdit* edit = m_pLabelEdit;
    // Cleared before the window is destroyed: losing the focus sends EN_KILLFOCUS, which calls
    // this method again, and that call must find no edit and return.
    m_pLabelEdit = nullptr;
    CString text;
    edit->GetWindowText(text);
    edit->DestroyWindow();
    delete edit;
    CCatalogueOb* object = m_pCatalogue ? m_pCatalogue->GetAt(m_nEditing) : nullptr;
    m_nEditing = -1;
    if (!keep || !object || text.IsEmpty() || text == object->GetLabel()) return FALSE;
    m_pManager->PrepareForUndo();
    object->SetLabel(text.GetString());
    // Undo replaces all objects, so the object pointer must not be used after this.
    if (m_pManager->Save(-1) < 0) m_pManager->Undo();
    Invalidate();
    return TRUE;
}

void CCatWnd::DeleteSelected() {
    if (!m_pCatalogue || m_nSelected < 0 || !IsChangeable()) return;
    m_pManager->PrepareForUndo();
    m_pCatalogue->RemoveAt(m_nSelected);
    if (m_pManager->Save(-1) < 0) m_pManager->Undo();
    // Later objects have moved down by one index, so the old selection would point at a different
    // object.
    SelectItem(-1);
}

void CCatWnd::UpdateUI(UINT id, CCmdUI* cmdUI) {
    const bool selected = m_pCatalogue && m_pCatalogue->GetAt(m_nSelected) != nullptr;
    switch (id) {
    case ID_CAT_COPY:
    case ID_CAT_EXPORT: cmdUI->Enable(selected); break;
    case ID_CAT_DELETE:
    case ID_CAT_RENAME: cmdUI->Enable(selected && IsChangeable()); break;
    case ID_CAT_PASTE: cmdUI->Enable(IsChangeable()); break;
    case ID_CAT_IMPORT: cmdUI->Enable(IsChangeable()); break;
    case ID_CAT_EDIT_ICON: cmdUI->Enable(selected && IsChangeable() && m_pManager->CanEditIcons()); break;
    // New, open and close come here from the context menu and are answered by the manager.
    default: m_pManager->UpdateUI(id, cmdUI); break;
    }
}

void CCatWnd::OnCommandId(UINT id) {
    switch (id) {
    case ID_CAT_COPY: CopyItem(m_nSelected); break;
    case ID_CAT_PASTE: {
        COleDataObject data = ClipboardData();
        // Pastes at the selected object's index, or at the end with no selection: index 5 in a
        // catalogue of five.
        DoPasteItem(&data, m_nSelected >= 0 ? m_nSelected : (m_pCatalogue ? m_pCatalogue->GetSize() : 0));
        break;
    }
    case ID_CAT_DELETE: DeleteSelected(); break;
    case ID_CAT_RENAME: BeginLabelEdit(); break;
    case ID_CAT_IMPORT: Import(); break;
    case ID_CAT_EXPORT: Export(); break;
    case ID_CAT_EDIT_ICON:
        if (m_pManager->EditIcon(m_pCatalogue, m_nSelected, 0) && m_pManager->Save(-1) >= 0) Invalidate();
        break;
    default: m_pManager->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); break;
    }
}

namespace {
// Must match the cases of OnCommandId. New, open and close are left out, so OnCmdMsg passes them
// to the base class.
constexpr UINT kWindowCommands[] = {ID_CAT_COPY,   ID_CAT_PASTE,  ID_CAT_DELETE,    ID_CAT_RENAME,
                                    ID_CAT_IMPORT, ID_CAT_EXPORT, ID_CAT_EDIT_ICON};
bool isWindowCommand(UINT id) { return std::find(std::begin(kWindowCommands), std::end(kWindowCommands), id) != std::end(kWindowCommands); }
}  // namespace

BOOL CCatWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (isWindowCommand(nID)) {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra) {
            UpdateUI(nID, static_cast<CCmdUI*>(pExtra));
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            OnCommandId(nID);
            return TRUE;
        }
    }
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CCatWnd::ShowContextMenu(CPoint screen) {
    struct Item {
        UINT id;
        const char* text;
    };
    static constexpr Item kItems[] = {{ID_CAT_COPY, "&Copy"},          {ID_CAT_PASTE, "&Paste"},
                                      {ID_CAT_DELETE, "&Delete"},      {ID_CAT_RENAME, "&Rename"},
                                      {ID_CAT_EDIT_ICON, "Edit &Icon..."}, {0, nullptr},
                                      {ID_CAT_IMPORT, "&Import..."},   {ID_CAT_EXPORT, "&Export..."},
                                      {0, nullptr},                    {ID_CAT_NEW, "&New Catalog"},
                                      {ID_CAT_OPEN, "&Open Catalog..."}, {ID_CAT_CLOSE, "C&lose Catalog"}};
    const HMENU menu = ::CreatePopupMenu();
    for (const Item& item : kItems) {
        // An entry without text stands for a separator.
        if (!item.text) {
            ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        CCmdUI state;
        state.m_nID = item.id;
        // Asked each time the menu opens, so greyed items reflect the current selection and locks.
        UpdateUI(item.id, &state);
        ::AppendMenu(menu, MF_STRING | (state.m_bEnabled ? 0 : MF_GRAYED), item.id, item.text);
    }
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND; 0 means the
    // menu was dismissed. The command runs after the menu is destroyed.
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr));
    ::DestroyMenu(menu);
    if (chosen != 0) OnCommandId(chosen);
}

LRESULT CCatWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The macros keep the sign, which matters for positions left of or above the origin.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
        RecalcRows();
        Invalidate();
        break;
    case WM_LBUTTONDOWN:
        // The edit is finished before the new selection is made, because a failed save undoes the
        // rename and clears the selection.
        EndLabelEdit(TRUE);
        SelectItem(HitTest(point));
        m_bButtonDown = m_nSelected >= 0;
        m_downPoint = point;
        return 0;
    case WM_MOUSEMOVE:
        if (m_bButtonDown && (wParam & MK_LBUTTON) &&
            (std::abs(point.x - m_downPoint.x) > kDragDistance || std::abs(point.y - m_downPoint.y) > kDragDistance)) {
            // Cleared before the drag, which takes over the mouse, so the button's release may
            // never arrive here.
            m_bButtonDown = false;
            DragItem(m_nSelected);
        }
        return 0;
    case WM_LBUTTONUP: m_bButtonDown = false; return 0;
    case WM_LBUTTONDBLCLK:
        if (HitTest(point) >= 0) {
            SelectItem(HitTest(point));
            BeginLabelEdit();
        }
        return 0;
    // Selects on the press, so the context menu that follows the release acts on the object under
    // the pointer.
    case WM_RBUTTONDOWN: SelectItem(HitTest(point)); return 0;
    case WM_CONTEXTMENU: {
        CPoint screen = point;
        // A value of -1 means the menu was asked for from the keyboard; it then opens at the
        // client area's top left corner. Otherwise the point is already in screen coordinates.
        if (lParam == -1) {
            screen = CPoint(0, 0);
            ClientToScreen(&screen);
        }
        ShowContextMenu(screen);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // One notch towards the user is -120, so the position grows by 40; a notch away takes 40
        // off, stopping at 0. The cast to short keeps the sign, and a movement smaller than a full
        // notch divides to 0.
        m_nScroll = std::max(0, m_nScroll - static_cast<short>(HIWORD(wParam)) / 120 * kWheelStep);
        Invalidate();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kLabelEditId && HIWORD(wParam) == EN_KILLFOCUS) {
            // Clicking elsewhere keeps the typed text.
            EndLabelEdit(TRUE);
            return 0;
        }
        break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
