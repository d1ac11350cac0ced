#include "projecttext/TagDbConnectDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "afxui/CFileDialog.h"
#include "afxui/ResourceChain.h"
#include "projecttext/resource.h"
#include "win32/file.h"

namespace {

constexpr const char* kExtension = ".mdb";

std::string Text(UINT id) {
    char text[512] = {};
    AfxLoadString(id, text, sizeof text);
    return text;
}

// The text with the name in place of its "%s" (the name is never a format).
std::string WithName(UINT id, const std::string& name) {
    std::string text = Text(id);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

bool EndsWithExtension(const std::string& name) {
    const std::string ext = kExtension;
    if (name.size() < ext.size()) return false;
    return std::equal(ext.begin(), ext.end(), name.end() - static_cast<std::ptrdiff_t>(ext.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool NamesFolder(const std::string& name) { return name.find_first_of("/\\") != std::string::npos; }

std::string Trimmed(const CString& text) {
    std::string value = text.GetString();
    const auto first = value.find_first_not_of(" \t");
    const auto last = value.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CTagDbConnectDlg, CDialog)
    ON_BN_CLICKED(IDC_TAG_DB_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CTagDbConnectDlg::CTagDbConnectDlg(const std::string& fileName, bool databaseMissing, Services services, CWnd* parent)
    : CDialog(IDD_TAG_DB_CONNECT, parent),
      m_strFileName(fileName),
      databaseMissing_(databaseMissing),
      services_(std::move(services)) {}

BOOL CTagDbConnectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    std::string explanation;
    if (databaseMissing_) explanation = WithName(IDS_TAG_DB_MISSING, m_strFileName);
    else explanation = Text(m_bCompatibleTags ? IDS_TAG_DB_COMPATIBLE : IDS_TAG_DB_OLDER_PROJECT);
    SetDlgItemText(IDC_TAG_DB_EXPLAIN, explanation.c_str());
    // Only a project whose database went missing can locate one.
    if (CWnd* locate = GetDlgItem(IDC_TAG_DB_LOCATE)) locate->EnableWindow(databaseMissing_ ? TRUE : FALSE);
    m_nChoice = kCreate;
    CheckRadioButton(IDC_TAG_DB_LOCATE, IDC_TAG_DB_CREATE, IDC_TAG_DB_CREATE);
    SetDlgItemText(IDC_TAG_DB_FILE, "");
    updateOk();
    return TRUE;
}

BOOL CTagDbConnectDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const BOOL handled = CDialog::OnCommand(wParam, lParam);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) updateOk();
    return handled;
}

void CTagDbConnectDlg::updateOk() {
    CString name;
    GetDlgItemText(IDC_TAG_DB_FILE, name);
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(Trimmed(name).empty() ? FALSE : TRUE);
}

void CTagDbConnectDlg::OnBrowse() {
    std::string chosen;
    if (IsDlgButtonChecked(IDC_TAG_DB_CREATE) == BST_CHECKED) {
        if (services_.askNewName) chosen = services_.askNewName();
    } else {
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                           Text(IDS_TAG_DB_FILTER).c_str(), this);
        dialog.m_strTitle = Text(IDS_TAG_DB_LOCATE_TITLE).c_str();
        if (dialog.DoModal() == IDOK) chosen = dialog.GetPathName().GetString();
    }
    if (chosen.empty()) return;
    SetDlgItemText(IDC_TAG_DB_FILE, chosen.c_str());
    updateOk();
}

std::string CTagDbConnectDlg::targetName() const {
    CString typed;
    GetDlgItemText(IDC_TAG_DB_FILE, typed);
    std::string name = Trimmed(typed);
    if (!EndsWithExtension(name)) name += kExtension;
    return name;
}

void CTagDbConnectDlg::showMessage(const std::string& text) {
    ::MessageBox(GetSafeHwnd(), text.c_str(), nullptr, MB_OK | MB_ICONWARNING);
}

bool CTagDbConnectDlg::createDatabase(const std::string& path) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (!std::filesystem::is_directory(folder, error)) {
            showMessage(WithName(IDS_TAG_DB_INVALID_PATH, path));
            return false;
        }
    }
    if (!std::filesystem::exists(path, error) && !win32::copyFileContents(services_.templatePath, path)) {
        showMessage(Text(IDS_TAG_DB_CREATE_FAILED));
        return false;
    }
    const ExportKind kind = databaseMissing_   ? ExportKind::MissingDatabase
                            : m_bCompatibleTags ? ExportKind::CompatibleTags
                                                : ExportKind::OlderProject;
    if (services_.exportTags) services_.exportTags(path, kind);
    return true;
}

void CTagDbConnectDlg::OnOK() {
    std::string path = targetName();
    const bool create = IsDlgButtonChecked(IDC_TAG_DB_CREATE) == BST_CHECKED;
    if (create) {
        if (!NamesFolder(path)) path = (std::filesystem::path(services_.projectFolder) / path).string();
        if (!createDatabase(path)) return;
    } else {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            showMessage(WithName(IDS_TAG_DB_NOT_FOUND, path));
            return;
        }
    }
    m_strFileName = path;
    m_nChoice = create ? kCreate : kLocate;
    CDialog::OnOK();
}
