#include "controls/CDIBFileOpenDialog.h"

#include <filesystem>
#include <string>

#include "controls/resource.h"
#include "controls/ChainString.h"
#include "controls/ImageFileLoading.h"
#include "imaging/ImageFile.h"
#include "win32/messagebox.h"
#include "win32ui/styles.h"

namespace {

constexpr int kPreviewMargin = 2;

CRect Shrunk(CRect rect, int by) {
    rect.DeflateRect(by, by);
    return rect;
}

BOOL HasExtension(const CString& path) {
    return !std::filesystem::path(std::string(path.GetString())).extension().empty();
}

}  // namespace

// Template 171 as a dialog of its own; its commands go to the owner.
class CDIBFileOpenDialog::Window : public CDialog {
public:
    Window(CDIBFileOpenDialog& owner, CWnd* parent) : CDialog(IDD_DIB_FILE_OPEN, parent), m_owner(owner) {}

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (const auto& [name, pattern] : m_owner.m_filters)
            SendDlgItemMessage(IDC_DIB_FILE_TYPES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
        const int index = m_owner.m_nFilterIndex > 0 ? m_owner.m_nFilterIndex - 1 : 0;
        SendDlgItemMessage(IDC_DIB_FILE_TYPES, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SetDlgItemText(IDC_DIB_FILE_NAME, m_owner.m_strFileName);
        if (!m_owner.m_strTitle.IsEmpty()) SetWindowText(m_owner.m_strTitle);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == IDC_DIB_FILE_NAME && code == EN_CHANGE) {
            m_owner.OnFileNameChange();
            return TRUE;
        }
        if (id == IDC_DIB_PREVIEW_CHECK && code == BN_CLICKED) {
            m_owner.UpdatePreview();
            return TRUE;
        }
        if (id == IDC_DIB_BROWSE && code == BN_CLICKED) {
            m_owner.OnBrowse();
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    void OnOK() override {
        if (m_owner.ConfirmChoice()) CDialog::OnOK();
    }

private:
    CDIBFileOpenDialog& m_owner;
};

CDIBFileOpenDialog::CDIBFileOpenDialog(BOOL openFileDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags,
                                       LPCSTR filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags, filter, parent) {
    SetFilterFromTabs(controls::LoadChainString(IDS_DIB_FILTER));
    m_strDefExt = controls::LoadChainString(IDS_DIB_DEFAULT_EXT);
    m_dwFlags |= OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
}

CDIBFileOpenDialog::~CDIBFileOpenDialog() = default;

// Tabs (as the string table keeps the list) or bars separate the fields;
// the list ends at the first empty description.
void CDIBFileOpenDialog::SetFilterFromTabs(const CString& filter) {
    std::string text = filter.GetString();
    for (char& c : text)
        if (c == '\t') c = '|';
    SetFilterText(text.c_str());
}

INT_PTR CDIBFileOpenDialog::DoModal() {
    m_pWindow = std::make_unique<Window>(*this, m_pParentWnd);
    const INT_PTR result = m_pWindow->DoModal();
    if (m_pPreview && m_pPreview->GetSafeHwnd()) m_pPreview->DestroyWindow();
    m_pPreview.reset();
    m_pWindow.reset();
    m_strLoadedPath.Empty();
    return result;
}

CString CDIBFileOpenDialog::GetSelectedPath() const {
    CString path;
    if (m_pWindow && m_pWindow->GetSafeHwnd()) m_pWindow->GetDlgItemText(IDC_DIB_FILE_NAME, path);
    return path;
}

BOOL CDIBFileOpenDialog::PreviewChecked() const {
    return m_pWindow && m_pWindow->IsDlgButtonChecked(IDC_DIB_PREVIEW_CHECK) == BST_CHECKED;
}

CRect CDIBFileOpenDialog::PreviewArea() const {
    CRect area;
    CWnd* frame = m_pWindow ? m_pWindow->GetDlgItem(IDC_DIB_PREVIEW_AREA) : nullptr;
    if (!frame) return area;
    frame->GetWindowRect(&area);
    m_pWindow->ScreenToClient(&area);
    return Shrunk(area, kPreviewMargin);
}

void CDIBFileOpenDialog::OnFileNameChange() {
    if (PreviewChecked()) ShowPreview();
}

void CDIBFileOpenDialog::UpdatePreview() {
    if (!PreviewChecked()) {
        HidePreview();
        return;
    }
    if (!m_pPreview) {
        m_pPreview = std::make_unique<CKitImageCtrl>();
        m_pPreview->m_nPaintSizeMode = 2;  // stretched over the control, which FitPreview sizes
        if (!m_pPreview->Create(PreviewArea(), m_pWindow.get(), 0, FALSE)) {
            m_pPreview.reset();
            return;
        }
    }
    ShowPreview();
}

void CDIBFileOpenDialog::ShowPreview() {
    const CString path = GetSelectedPath();
    if (!HasExtension(path)) {
        HidePreview();
        return;
    }
    if (!m_pPreview) return;
    if (LoadPreview(path) != 0) {
        HidePreview();
        return;
    }
    ShowImageInfo();
    FitPreview();
    ShowPreviewControl();
}

// The image open dialog reads what the imaging kit decodes, metafiles at
// the size of the panel display; the other vector formats of the list are
// not among them and fail like any unreadable file.
int CDIBFileOpenDialog::LoadPreview(const CString& path) {
    if (!m_pPreview) return -1;
    if (!m_strLoadedPath.IsEmpty() && path == m_strLoadedPath) return 0;
    m_pPreview->SetMetafileResolution(0);
    imaging::FileInfo info;
    if (!m_pPreview->GetFileInfo(path, info)) return -2;
    m_pPreview->SetMetafileResolution(MetafileResolutionForPanel(info));
    if (!m_pPreview->Load(path)) return -3;
    m_strLoadedPath = path;
    return 0;
}

void CDIBFileOpenDialog::ShowImageInfo() {
    if (!m_pPreview || !m_pWindow) return;
    CString format, size;
    format = controls::LoadChainString(IDS_DIB_PIXEL_SIZE);
    size.Format(format, m_pPreview->GetBitmapWidth(), m_pPreview->GetBitmapHeight());
    m_pWindow->SetDlgItemText(IDC_DIB_PIXEL_SIZE, size);
    CString colours;
    const int bits = m_pPreview->GetBitsPerPixel();
    switch (bits) {
    case 4:
    case 8:
        format = controls::LoadChainString(IDS_DIB_COLOURS);
        colours.Format(format, 1 << bits);
        break;
    case 15:
    case 16: colours = controls::LoadChainString(IDS_DIB_HI_RES); break;
    case 24:
    case 32: colours = controls::LoadChainString(IDS_DIB_TRUE_COLOR); break;
    default: break;  // 1 and 2 bits: the empty string 9631
    }
    m_pWindow->SetDlgItemText(IDC_DIB_COLOURS, colours);
}

RECT CDIBFileOpenDialog::FitPreviewRect(SIZE picture, const RECT& area) {
    const double areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    double width = picture.cx, height = picture.cy;
    if ((width > areaWidth || height > areaHeight) && width > 0 && height > 0) {
        // Both sides are multiplied by 1 - excess / side of the deciding
        // side, written as kept / side so that the deciding side comes out
        // whole.
        const bool widthDecides = width - areaWidth > height - areaHeight;
        const double side = widthDecides ? width : height, kept = widthDecides ? areaWidth : areaHeight;
        width = width * kept / side;
        height = height * kept / side;
    }
    const int centreX = (area.left + area.right) / 2, centreY = (area.top + area.bottom) / 2;
    const int left = static_cast<int>(centreX - width / 2), top = static_cast<int>(centreY - height / 2);
    return RECT{left, top, left + static_cast<int>(width), top + static_cast<int>(height)};
}

void CDIBFileOpenDialog::FitPreview() {
    if (!m_pPreview) return;
    const RECT placed =
        FitPreviewRect(SIZE{m_pPreview->GetBitmapWidth(), m_pPreview->GetBitmapHeight()}, PreviewArea());
    m_pPreview->MoveWindow(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, TRUE);
}

void CDIBFileOpenDialog::ShowPreviewControl() {
    if (m_pPreview) m_pPreview->ShowWindow(SW_SHOW);
}

void CDIBFileOpenDialog::HidePreview() {
    if (m_pPreview && m_pPreview->GetSafeHwnd()) m_pPreview->ShowWindow(SW_HIDE);
    if (!m_pWindow || !m_pWindow->GetSafeHwnd()) return;
    m_pWindow->SetDlgItemText(IDC_DIB_PIXEL_SIZE, "");
    m_pWindow->SetDlgItemText(IDC_DIB_COLOURS, "");
}

// The layer's own file dialog picks the file; its path goes into the name
// field, which previews it.
void CDIBFileOpenDialog::OnBrowse() {
    CFileDialog browse(TRUE, m_strDefExt.IsEmpty() ? nullptr : m_strDefExt.GetString(), nullptr, m_dwFlags, nullptr,
                       m_pWindow.get());
    browse.m_filters = m_filters;
    browse.m_strTitle = m_strTitle;
    const LRESULT type = m_pWindow->SendDlgItemMessage(IDC_DIB_FILE_TYPES, CB_GETCURSEL, 0, 0);
    browse.m_nFilterIndex = type >= 0 ? static_cast<int>(type) + 1 : 1;
    const CString current = GetSelectedPath();
    if (!current.IsEmpty())
        browse.m_strInitialDir = std::filesystem::path(std::string(current.GetString())).parent_path().string().c_str();
    if (browse.CFileDialog::DoModal() != IDOK) return;
    m_pWindow->SetDlgItemText(IDC_DIB_FILE_NAME, browse.GetPathName());
}

// The chosen file must exist; the dialog then answers its path.
BOOL CDIBFileOpenDialog::ConfirmChoice() {
    const CString path = GetSelectedPath();
    std::error_code error;
    if (path.IsEmpty() || !std::filesystem::is_regular_file(std::string(path.GetString()), error)) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_strFileName = path;
    const LRESULT type = m_pWindow->SendDlgItemMessage(IDC_DIB_FILE_TYPES, CB_GETCURSEL, 0, 0);
    if (type >= 0) m_nFilterIndex = static_cast<int>(type) + 1;
    return TRUE;
}
