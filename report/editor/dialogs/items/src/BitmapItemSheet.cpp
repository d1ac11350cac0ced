/*
 * Edits one bitmap item through a sheet of three pages: its picture file, its size and its
 * position. The sheet hands the same item pointer to each page. The size and position pages copy
 * the item's values into their own fields when they open, change those through the length fields,
 * and write them back in OnOK; a newly loaded picture changes the item at once. The size page
 * keeps the item's top left corner and the position page keeps its size, so each reads the current
 * rectangle from the item before writing. The resizing arithmetic and the alignment wording are
 * free functions that touch no window.
 */
#include "reportitemdialogs/BitmapItemSheet.h"

#include <algorithm>
#include <cmath>

#include "ItemDialogSupport.h"
#include "afxui/CFileDialog.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportlayout/ImageBMP.h"
#include "win32ui/gdi_dib.h"
#include "reportshell/CStoredSetting.h"
#include "reporteditor/resource.h"

using namespace itemdialogs;

IMPLEMENT_DYNAMIC(CBitmapPropFile, CPropertyPage)
IMPLEMENT_DYNAMIC(CBitmapPropSize, CPropertyPage)
IMPLEMENT_DYNAMIC(CBitmapPropPosition, CPropertyPage)
IMPLEMENT_DYNAMIC(CBitmapPropertiesDialog, CPropertySheet)

namespace {

// Lower limit for a requested dimension. The tests are written as !(x > kSmallest), so zero,
// negative and NaN requests end up here as well.
constexpr float kSmallest = 0.1f;
// Places count from 1, row by row from the top left: column (place - 1) % 3, row (place - 1) / 3.
// Place 6 is column 2, row 1: right, centred vertically.
constexpr int kPlaces = 9;

const char* const kColumnWords[3] = {"Align left", "Align center", "Align right"};
// The leading line break puts the vertical half of the description on a line of its own.
const char* const kRowWords[3] = {"\nAlign top", "\nCenter vertically", "\nAlign bottom"};

// The arrow a neighbour of the chosen place shows, pointing at it; by the
// step from the neighbour to the chosen place (dx, dy each -1 to 1).
UINT arrowTowards(int dx, int dy) {
    // Row dy + 1, column dx + 1. With place 5 chosen, place 9 has dx = -1 and dy = -1, so it shows
    // arrows[0][0], up and left. The middle entry (0, 0) is the chosen place itself. Larger steps
    // would leave the table; chooseAlignment filters them out first.
    static constexpr UINT arrows[3][3] = {{IDB_ARROW_UP_LEFT, IDB_ARROW_UP, IDB_ARROW_UP_RIGHT},
                                          {IDB_ARROW_LEFT, IDB_ALIGN_CHOSEN, IDB_ARROW_RIGHT},
                                          {IDB_ARROW_DOWN_LEFT, IDB_ARROW_DOWN, IDB_ARROW_DOWN_RIGHT}};
    return arrows[dy + 1][dx + 1];
}

// Needs the nine button ids to be consecutive; OnCommand relies on the same order to turn an id
// back into a place.
UINT placeButton(int place) { return static_cast<UINT>(IDC_BITMAP_ALIGN_1 + place - 1); }

CString fileNameOf(const CString& path) {
    const std::string text = path.GetString();
    // Accepts both kinds of slash. A path without one is returned whole, and one that ends in a
    // slash gives an empty name.
    const std::size_t cut = text.find_last_of("/\\");
    return CString(cut == std::string::npos ? text.c_str() : text.c_str() + cut + 1);
}

CString extensionOf(const CString& path) {
    // The directory is cut off first, so a dot in it is not taken for the start of an extension:
    // "a.b/picture" has none. Lower case lets callers compare with "bmp" and "dib" directly.
    const std::string name = fileNameOf(path).GetString();
    const std::size_t dot = name.rfind('.');
    CString extension(dot == std::string::npos ? "" : name.c_str() + dot + 1);
    extension.MakeLower();
    return extension;
}

}  // namespace

// Works on an asked and an other dimension, so one path serves both height and width; the return
// puts them back in height, width order. Without the lock only the asked dimension changes.
PictureSize ResizePicture(PictureSize now, bool heightAsked, float wanted, bool lockRatio, PictureSize bounds) {
    const float oldAsked = heightAsked ? now.height : now.width;
    const float oldOther = heightAsked ? now.width : now.height;
    const float askedBound = heightAsked ? bounds.height : bounds.width;
    const float otherBound = heightAsked ? bounds.width : bounds.height;
    // A picture of no size has no ratio to keep.
    if (!lockRatio || !(oldAsked > 0) || !(oldOther > 0)) {
        // The bound is applied before the smallest size, so the smallest size wins where the bound
        // is lower still.
        float value = wanted > askedBound ? askedBound : wanted;
        if (!(value > kSmallest)) value = kSmallest;
        return heightAsked ? PictureSize{value, now.width} : PictureSize{now.height, value};
    }
    float asked = 0, other = 0;
    if (!(wanted > kSmallest)) {
        // The smaller dimension becomes the smallest size.
        const bool askedSmaller = oldAsked <= oldOther;
        // For a picture 40 high and 80 wide, asking for height 0 gives 0.1 by 0.2; asking for
        // width 0 gives the same pair, because the ratio is always scaled from the smaller side.
        asked = askedSmaller ? kSmallest : kSmallest * oldAsked / oldOther;
        other = askedSmaller ? kSmallest * oldOther / oldAsked : kSmallest;
    } else {
        asked = std::min(wanted, askedBound);
        other = oldOther * asked / oldAsked;
        // The other dimension may now pass its own bound, so the scale is taken from that one
        // instead. From 40 high and 80 wide, asking for height 60 within 100 by 100 gives width
        // 120; it is cut to 100 and the height becomes 40 * 100 / 80 = 50. This only lowers the
        // asked value, so its own bound still holds.
        if (other > otherBound) {
            other = otherBound;
            asked = oldAsked * other / oldOther;
        }
    }
    return heightAsked ? PictureSize{asked, other} : PictureSize{other, asked};
}

CString DescribeAlignment(int alignment, int horizontalFrom, int verticalFrom) {
    // Position without an alignment, 0 from unlock(), ends here; the test also keeps the word
    // table indexes in range.
    if (alignment < 1 || alignment > kPlaces) return "User defined";
    // Only index 1 stands for the page; any other value, CB_ERR included, gets the margins
    // wording.
    const auto suffix = [](int from) { return Text(from == 1 ? IDS_ON_PAGE : IDS_INSIDE_MARGINS); };
    return CString(kColumnWords[(alignment - 1) % 3]) + suffix(horizontalFrom) + kRowWords[(alignment - 1) / 3] +
           suffix(verticalFrom);
}

// The file page.

BEGIN_MESSAGE_MAP(CBitmapPropFile, CPropertyPage)
    ON_BN_CLICKED(IDC_BITMAP_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CBitmapPropFile::CBitmapPropFile() : CPropertyPage(IDD_BITMAP_FILE_PAGE) {}

BOOL CBitmapPropFile::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (m_pItem) SetDlgItemText(IDC_BITMAP_PATH, m_pItem->GetFilePath().GetString());
    return TRUE;
}

// Needs an item. Returns false, after a message and with the item unchanged, when the file cannot
// be read or converted.
bool CBitmapPropFile::LoadPicture(const CString& path) {
    const CString extension = extensionOf(path);
    const bool dib = extension == "dib";
    // Width and height 0 without LR_DEFAULTSIZE keep the size stored in the file.
    const auto bitmap = static_cast<HBITMAP>(::LoadImage(nullptr, path.GetString(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    HGLOBAL picture = bitmap != nullptr ? DibFromBitmap(bitmap, BI_RGB, nullptr) : 0;
    // One branch covers both failures: no bitmap at all, or a bitmap that could not be turned into
    // a DIB and still has to be released.
    if (picture == 0) {
        if (bitmap != nullptr) ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        CString message;
        message.Format(Text(dib ? IDS_DIB_NOT_LOADED : IDS_BMP_NOT_LOADED).GetString(), path.GetString());
        ::MessageBox(m_hWnd, message.GetString(), nullptr, MB_OK | MB_ICONWARNING);
        return false;
    }
    // The pixel size has to be read before the handle is deleted.
    BITMAP size{};
    ::GetObject(reinterpret_cast<HGDIOBJ>(bitmap), sizeof size, &size);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    // The item gives up its old picture for the new one.
    m_pItem->SetEmbedded(0);
    SetDlgItemText(IDC_BITMAP_PATH, path.GetString());
    m_pItem->SetImageHeight(size.bmHeight);
    m_pItem->SetImageWidth(size.bmWidth);
    m_pItem->SetEmbedded(1);
    m_pItem->SetFilePath(path);
    m_pItem->SetFileKind(dib ? CBitmapItem::kDibFile : CBitmapItem::kBmpFile);
    m_pItem->SetImage(picture);
    float left, top, right, bottom;
    m_pItem->GetPosition(left, top, right, bottom);
    // The top left corner stays and the old frame size is dropped: a corner at 20, 30 and an
    // original size 50 wide and 40 high give right 70 and bottom 70.
    m_pItem->SetPosition(left, top, left + static_cast<float>(m_pItem->GetOriginalWidthMm()),
                         top + static_cast<float>(m_pItem->GetOriginalHeightMm()));
    m_pItem->SetName(fileNameOf(path));
    RedrawTreeNode();
    return true;
}

void CBitmapPropFile::OnBrowse() {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Bitmap (*.BMP)|*.bmp||", this);
    // The starting directory has to be in place before DoModal; without settings the file dialog
    // chooses its own.
    if (m_pSettings != nullptr) m_pSettings->GetBitmapDirectory(dialog.m_strInitialDir);
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    const CString extension = extensionOf(path);
    // Other kinds of file are not pictures this item can hold.
    if (extension == "bmp" || extension == "dib") LoadPicture(path);
    RelayoutReport(0);
    SetModified();
}

void CBitmapPropFile::OnOK() {
    // A page that was never shown has no window and so no text to read; the other pages' OnOK make
    // the same test. Only the path text is stored here, while the picture itself is set in
    // LoadPicture.
    if (m_pItem != nullptr && m_hWnd != nullptr) {
        CString path;
        GetDlgItemText(IDC_BITMAP_PATH, path);
        m_pItem->SetFilePath(path);
    }
    CPropertyPage::OnOK();
}

// The size page.

BEGIN_MESSAGE_MAP(CBitmapPropSize, CPropertyPage)
    ON_BN_CLICKED(IDC_BITMAP_LOCK_ASPECT, OnOptionClicked)
    ON_BN_CLICKED(IDC_BITMAP_FIT_TOP_BOTTOM, OnOptionClicked)
    ON_BN_CLICKED(IDC_BITMAP_FIT_LEFT_RIGHT, OnOptionClicked)
    ON_BN_CLICKED(IDC_BITMAP_ORIGINAL_SIZE, OnOriginalSize)
END_MESSAGE_MAP()

CBitmapPropSize::CBitmapPropSize() : WithLengthFields<CPropertyPage>(IDD_BITMAP_SIZE_PAGE) {
    // The length fields keep pointers to this page's members and lambdas holding this, so the page
    // must stay where it was constructed. Both edits go through resize() because, with the ratio
    // locked, changing one dimension changes the other.
    m_lengths.SetModifiedHook([this] { SetModified(); });
    m_lengths.Add(IDC_BITMAP_HEIGHT, IDC_BITMAP_HEIGHT_SPIN, &m_fHeight,
                  LengthFields::Apply([this](float wanted) { resize(true, wanted); }));
    m_lengths.Add(IDC_BITMAP_WIDTH, IDC_BITMAP_WIDTH_SPIN, &m_fWidth,
                  LengthFields::Apply([this](float wanted) { resize(false, wanted); }));
}

// The largest size that fits between the item's top left corner and the page's bottom and right
// edges. With a page 297 high and a top of 250, 47 is left; a corner beyond the edge leaves 0, not
// a negative size.
PictureSize CBitmapPropSize::bounds() const {
    float left = 0, top = 0, right = 0, bottom = 0;
    if (m_pItem) m_pItem->GetPosition(left, top, right, bottom);
    return {std::max(0.0f, PageHeight() - top), std::max(0.0f, PageWidth() - left)};
}

void CBitmapPropSize::resize(bool heightAsked, float wanted) {
    // The lock is read from the check box, since the item's own flag is only updated in OnOK.
    const PictureSize size = ResizePicture({m_fHeight, m_fWidth}, heightAsked, wanted,
                                           IsControlChecked(*this, IDC_BITMAP_LOCK_ASPECT), bounds());
    m_fHeight = size.height;
    m_fWidth = size.width;
}

BOOL CBitmapPropSize::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (m_pItem == nullptr) return TRUE;
    m_pItem->GetSize(m_fHeight, m_fWidth);
    m_lengths.ShowAll(*this);
    CheckControl(*this, IDC_BITMAP_FIT_TOP_BOTTOM, m_pItem->GetFitTopBottom() != 0);
    CheckControl(*this, IDC_BITMAP_FIT_LEFT_RIGHT, m_pItem->GetFitLeftRight() != 0);
    CheckControl(*this, IDC_BITMAP_LOCK_ASPECT, m_pItem->GetLockAspect() != 0);
    applyEnabling();
    // Comes last, because filling the controls may already have marked the page as changed.
    SetModified(FALSE);
    return TRUE;
}

// Derives the enabling from the three boxes alone, so it has to run after any of them changes.
// Setting a box from code sends no click, which is why OnInitDialog and OnOriginalSize call it
// themselves.
void CBitmapPropSize::applyEnabling() {
    const bool lock = IsControlChecked(*this, IDC_BITMAP_LOCK_ASPECT);
    const bool fitWidth = IsControlChecked(*this, IDC_BITMAP_FIT_LEFT_RIGHT);
    const bool fitHeight = IsControlChecked(*this, IDC_BITMAP_FIT_TOP_BOTTOM);
    // With the ratio locked, fitting one dimension fixes the other too.
    const bool heightFree = lock ? !(fitWidth || fitHeight) : !fitHeight;
    // Locked, either fit box closes both edits; unlocked, fitting left to right closes only the
    // width.
    const bool widthFree = lock ? !(fitWidth || fitHeight) : !fitWidth;
    EnableControls(*this, {IDC_BITMAP_HEIGHT, IDC_BITMAP_HEIGHT_SPIN}, heightFree);
    EnableControls(*this, {IDC_BITMAP_WIDTH, IDC_BITMAP_WIDTH_SPIN}, widthFree);
}

void CBitmapPropSize::OnOptionClicked() {
    applyEnabling();
    SetModified();
}

void CBitmapPropSize::OnOriginalSize() {
    // Needs an item. These values do not pass through ResizePicture; the page bounds are applied
    // to them in OnOK.
    m_fHeight = static_cast<float>(m_pItem->GetOriginalHeightMm());
    m_fWidth = static_cast<float>(m_pItem->GetOriginalWidthMm());
    m_lengths.ShowAll(*this);
    CheckControl(*this, IDC_BITMAP_FIT_TOP_BOTTOM, false);
    CheckControl(*this, IDC_BITMAP_FIT_LEFT_RIGHT, false);
    CheckControl(*this, IDC_BITMAP_LOCK_ASPECT, true);
    applyEnabling();
    SetModified();
}

void CBitmapPropSize::OnOK() {
    if (m_pItem != nullptr && m_hWnd != nullptr) {
        // Reads the edits once more, so that the text standing in them now is what gets written.
        for (const UINT edit : {IDC_BITMAP_HEIGHT, IDC_BITMAP_WIDTH}) {
            CString text;
            GetDlgItemText(static_cast<int>(edit), text);
            ReadLength(text, edit == IDC_BITMAP_HEIGHT ? m_fHeight : m_fWidth);
        }
        // Measured from the item's present corner: on a page 210 wide with the left edge at 180,
        // the width is cut to 30.
        const PictureSize bound = bounds();
        m_fHeight = std::min(m_fHeight, bound.height);
        m_fWidth = std::min(m_fWidth, bound.width);
        float left, top, right, bottom;
        m_pItem->GetPosition(left, top, right, bottom);
        m_pItem->SetPosition(left, top, left + m_fWidth, top + m_fHeight);
        m_pItem->SetFit(IsControlChecked(*this, IDC_BITMAP_FIT_TOP_BOTTOM), IsControlChecked(*this, IDC_BITMAP_FIT_LEFT_RIGHT));
        m_pItem->SetLockAspect(IsControlChecked(*this, IDC_BITMAP_LOCK_ASPECT));
    }
    CPropertyPage::OnOK();
}

// The position page.

CBitmapPropPosition::CBitmapPropPosition()
    : WithLengthFields<CPropertyPage>(IDD_BITMAP_POSITION_PAGE), m_pPictures(std::make_unique<PictureSet>()) {
    m_lengths.SetModifiedHook([this] { SetModified(); });
    // Asks the item each time limits are needed, so SetItem may follow construction. The limit
    // lambdas copy it because it is local to the constructor.
    const auto size = [this](bool vertical) {
        float height = 0, width = 0;
        if (m_pItem) m_pItem->GetSize(height, width);
        return vertical ? height : width;
    };
    m_lengths.Add(IDC_BITMAP_HORIZONTAL, IDC_BITMAP_HORIZONTAL_SPIN, &m_fX,
                  [size] { return LimitsFor(LengthKind::Position, PageWidth(), size(false)); });
    m_lengths.Add(IDC_BITMAP_VERTICAL, IDC_BITMAP_VERTICAL_SPIN, &m_fY,
                  [size] { return LimitsFor(LengthKind::Position, PageHeight(), size(true)); });
}

// Defined where PictureSet is a complete type, which unique_ptr needs in order to delete it.
CBitmapPropPosition::~CBitmapPropPosition() = default;

BOOL CBitmapPropPosition::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The lists need their selection before chooseAlignment, which reads it for the description.
    for (const int list : {IDC_BITMAP_HORZ_FROM, IDC_BITMAP_VERT_FROM}) {
        SendDlgItemMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Margin"));
        SendDlgItemMessage(list, CB_SETCURSEL, 0);
    }
    if (m_pItem == nullptr) return TRUE;
    m_nAlignment = m_pItem->GetAlignment();
    // Any other stored value counts as a free position, and unlock() turns it into 0, which OnOK
    // then writes.
    if (m_nAlignment >= 1 && m_nAlignment <= kPlaces) {
        chooseAlignment(m_nAlignment);
    } else {
        unlock();
    }
    float right, bottom;
    // Left and top go straight into the fields behind the two edits; right and bottom are not
    // used.
    m_pItem->GetPosition(m_fX, m_fY, right, bottom);
    m_lengths.ShowAll(*this);
    GetDlgItem(IDC_BITMAP_HORIZONTAL)->SetFocus();
    SetModified(FALSE);
    return TRUE;
}

// Expects a place from 1 to 9. While a place is chosen, the coordinate edits are closed.
void CBitmapPropPosition::chooseAlignment(int alignment) {
    m_nAlignment = alignment;
    CheckControl(*this, IDC_BITMAP_ALIGN_LOCK, true);
    EnableControls(*this, {IDC_BITMAP_ALIGN_LOCK}, true);
    EnableControls(*this, {IDC_BITMAP_HORIZONTAL, IDC_BITMAP_HORIZONTAL_SPIN, IDC_BITMAP_VERTICAL, IDC_BITMAP_VERTICAL_SPIN},
                   false);
    const int column = (alignment - 1) % 3, row = (alignment - 1) / 3;
    for (int place = 1; place <= kPlaces; ++place) {
        // The step from each place to the chosen one. With place 1 chosen, place 2 has dx = -1 and
        // shows the left arrow; place 3 has dx = -2, is no neighbour and shows the empty picture.
        const int dx = column - (place - 1) % 3, dy = row - (place - 1) / 3;
        const bool near = std::abs(dx) <= 1 && std::abs(dy) <= 1;
        m_pPictures->Show(*this, placeButton(place), near ? arrowTowards(dx, dy) : IDB_ALIGN_NONE);
        CheckControl(*this, placeButton(place), place == alignment);
    }
    const int horizontalFrom = static_cast<int>(SendDlgItemMessage(IDC_BITMAP_HORZ_FROM, CB_GETCURSEL));
    const int verticalFrom = static_cast<int>(SendDlgItemMessage(IDC_BITMAP_VERT_FROM, CB_GETCURSEL));
    SetDlgItemText(IDC_BITMAP_ALIGN_TEXT, DescribeAlignment(alignment, horizontalFrom, verticalFrom).GetString());
}

// The lock box is disabled together with being cleared, so only choosing a place can set it again.
void CBitmapPropPosition::unlock() {
    m_nAlignment = 0;
    CheckControl(*this, IDC_BITMAP_ALIGN_LOCK, false);
    EnableControls(*this, {IDC_BITMAP_ALIGN_LOCK}, false);
    EnableControls(*this, {IDC_BITMAP_HORIZONTAL, IDC_BITMAP_HORIZONTAL_SPIN, IDC_BITMAP_VERTICAL, IDC_BITMAP_VERTICAL_SPIN},
                   true);
    for (int place = 1; place <= kPlaces; ++place) {
        m_pPictures->Show(*this, placeButton(place), IDB_ALIGN_NONE);
        CheckControl(*this, placeButton(place), false);
    }
    SetDlgItemText(IDC_BITMAP_ALIGN_TEXT, DescribeAlignment(0, 0, 0).GetString());
}

BOOL CBitmapPropPosition::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // One range test serves all nine buttons, and the distance from the first id gives the place.
    if (HIWORD(wParam) == BN_CLICKED && id >= IDC_BITMAP_ALIGN_1 && id <= IDC_BITMAP_ALIGN_9) {
        chooseAlignment(static_cast<int>(id - IDC_BITMAP_ALIGN_1) + 1);
        SetModified();
        return TRUE;
    }
    // The box is enabled only while it is checked, so a click on it can only mean release.
    if (HIWORD(wParam) == BN_CLICKED && id == IDC_BITMAP_ALIGN_LOCK) {
        unlock();
        SetModified();
        return TRUE;
    }
    return WithLengthFields<CPropertyPage>::OnCommand(wParam, lParam);
}

void CBitmapPropPosition::OnOK() {
    if (m_pItem != nullptr && m_hWnd != nullptr) {
        for (const UINT edit : {IDC_BITMAP_HORIZONTAL, IDC_BITMAP_VERTICAL}) {
            CString text;
            GetDlgItemText(static_cast<int>(edit), text);
            ReadLength(text, edit == IDC_BITMAP_HORIZONTAL ? m_fX : m_fY);
        }
        m_pItem->SetAlignment(m_nAlignment);
        float height, width;
        m_pItem->GetSize(height, width);
        // The size comes from the item, so the move never stretches it. On a page 210 wide an item
        // 60 wide starts at 150 at most; one wider than the page gets a limit of 0.
        const float x = std::min(m_fX, std::max(0.0f, PageWidth() - width));
        const float y = std::min(m_fY, std::max(0.0f, PageHeight() - height));
        m_pItem->SetPosition(x, y, x + width, y + height);
    }
    CPropertyPage::OnOK();
}

// The sheet.

CBitmapPropertiesDialog::CBitmapPropertiesDialog(LPCSTR caption, CWnd* parent) : CPropertySheet(caption, parent) {
    // The order of these calls is the order of the tabs.
    AddPage(&m_filePage);
    AddPage(&m_sizePage);
    AddPage(&m_positionPage);
}

void CBitmapPropertiesDialog::SetItem(CBitmapItem* item) {
    m_pItem = item;
    m_filePage.SetItem(item);
    m_sizePage.SetItem(item);
    m_positionPage.SetItem(item);
}

INT_PTR CBitmapPropertiesDialog::DoModal() {
    // SetItem has to come first. Handlers such as OnOriginalSize use the item without testing it,
    // so the sheet does not open without one.
    if (m_pItem == nullptr) {
        ShowNullPointer(AfxHwndOf(m_pParentWnd));
        return IDCANCEL;
    }
    return CPropertySheet::DoModal();
}

BOOL CBitmapPropertiesDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Runs before the command itself is handled. Controls on a page send their commands to that
    // page, so this concerns the sheet's own buttons.
    RelayoutReport(0);
    return CPropertySheet::OnCommand(wParam, lParam);
}
