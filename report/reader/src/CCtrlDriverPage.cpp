#include "CCtrlDriverPage.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "LibraryResources.h"
#include "codesel/PathDialog.h"
#include "rpproject/resource.h"
#include "rpproject/CPLCData.h"
#include "win32/messagebox.h"
#include "win32/path.h"

IMPLEMENT_DYNAMIC(CCtrlDriverPage, CPropertyPage)

namespace {

// The folder browser starts at an absolute folder: the folder text's when it
// names one, else the current folder.
std::string startFolder(const CString& folder) {
    std::error_code error;
    std::filesystem::path start(win32::resolvePath(folder.GetString()));
    if (folder.IsEmpty() || !std::filesystem::is_directory(start, error)) start = ".";
    std::string absolute = std::filesystem::absolute(start, error).lexically_normal().string();
    if (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    return absolute;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCtrlDriverPage, CPropertyPage)
    ON_BN_CLICKED(IDC_DRIVER_FIND_ALL, OnFindAll)
END_MESSAGE_MAP()

CCtrlDriverPage::CCtrlDriverPage() : CPropertyPage(IDD_DRIVER_PAGE) {}

void CCtrlDriverPage::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_DRIVER_LIST, m_list);
    DDX_Text(exchange, IDC_DRIVER_FOLDER, m_folder);
}

BOOL CCtrlDriverPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The scan writes a line per plug-in into the list while the page exists.
    m_list.ResetContent();
    if (m_data) m_data->FindAllLibraries(m_folder);
    return TRUE;
}

void CCtrlDriverPage::OnOK() { CPropertyPage::OnOK(); }

void CCtrlDriverPage::OnFindAll() {
    const char title[] = "Select directory with 32-bit PLC drivers";
    const std::string start = startFolder(m_folder);  // the browser keeps the pointer
    CPathDialog chooser(title, title, start.c_str(), this);
    if (chooser.DoModal() != IDOK) return;
    m_folder = chooser.GetPathName();
    m_list.ResetContent();
    if (m_data) m_data->FindAllLibraries(m_folder);
    UpdateData(FALSE);
    if (m_list.GetCount() == 0)
        ::MessageBox(m_hWnd, rpproject::resourceText(IDS_NEED_DIRECTORY_WITH_DRIVERS), nullptr, MB_OK | MB_ICONEXCLAMATION);
}
