/*
 * Lets the user choose a template, a folder and a name for a new document and joins them into one
 * path. The list is filled from the document manager's templates of the wanted kind, and changes
 * to the name or the selection refresh the sheet's OK button. Leaving the page does the real work:
 * folder and name are checked, the path is built, and template and path are handed to the sheet.
 * The project page fills the list with project templates and asks before an existing file is
 * taken.
 */
#include "shell/document/NewPage.h"

#include <array>
#include <cctype>
#include <filesystem>

#include "shell/resource.h"
#include "shell/app/Managers.h"
#include "shell/document/NewPropertySheet.h"
#include "shell/app/PavDocManager.h"
#include "shell/app/PavDocTemplate.h"
#include "shell/app/PavimoApp.h"
#include "win32/file.h"
#include "win32/path.h"

IMPLEMENT_DYNAMIC(CNewPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CNewProjectPage, CNewPage)

namespace {

constexpr DWORD kNewPageHelpTopic = 0x1E100;
constexpr UINT kNewPageHelpCommand = 15;
// Applies to the typed name alone, without folder or extension: 259 characters pass, 260 are
// refused.
constexpr int kMaxNameLength = 259;
constexpr int kImageWidth = 32;
constexpr COLORREF kImageMask = RGB(0, 255, 0);
constexpr const char* kNoTemplates = "No Document Servers of this type installed";

// True for a folder as well as for a file, since both have attributes.
bool exists(const CString& path) { return GetFileAttributes(path.GetString()) != INVALID_FILE_ATTRIBUTES; }

// Device names that no file may take, whatever its case.
bool isReservedName(const CString& name) {
    std::string upper = name.str();
    // The cast matters because toupper is undefined for negative values, which characters above
    // 127 have where char is signed.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int digit = 0; digit <= 8; ++digit)
        for (const char* device : {"COM", "LPT"})
            if (upper == device + std::to_string(digit)) return true;
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CLOCK$"})
        if (upper == device) return true;
    return false;
}

bool hasForbiddenCharacter(const CString& name) {
    for (const char c : name.str()) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 128 up pass, so accented letters are allowed in a name.
        if ((byte >= 1 && byte <= 31) || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) return true;
    }
    return false;
}

// The string resource is itself the format and takes one string argument. The result is the button
// pressed, which callers compare with IDYES.
int askUser(UINT id, const CString& argument, UINT type) {
    CString format, text;
    format.LoadString(id);
    text.Format(format.GetString(), argument.GetString());
    return MessageBox(nullptr, text.GetString(), PavGetCaption(), type);
}

CString currentFolder() {
    char current[4096] = "";
    GetCurrentDirectory(sizeof current, current);
    return current;
}

bool endsInSeparator(const CString& folder) {
    // The empty test comes first, because back() on an empty string is undefined.
    return !folder.IsEmpty() && (folder.str().back() == '\\' || folder.str().back() == '/');
}

// A template of another class yields 0, which matches no kind mask, and so it never gets into the
// list.
UINT kindOf(CDocTemplate* docTemplate) {
    auto* pav = dynamic_cast<CPavDocTemplate*>(docTemplate);
    return pav ? pav->GetKind() : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CNewPage, CPropertyPage)
    ON_NOTIFY(NM_CLICK, IDC_NEW_TEMPLATES, OnListClick)
    ON_NOTIFY(NM_DBLCLK, IDC_NEW_TEMPLATES, OnListDoubleClick)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CNewPage::CNewPage(UINT captionId, CPavDocManager* docManager, CNewPropertySheet* sheet)
    : CPropertyPage(IDD_NEW_PROJECT, captionId), m_pDocManager(docManager), m_pParentSheet(sheet) {}

BOOL CNewPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_list.SubclassDlgItem(IDC_NEW_TEMPLATES, this);
    m_location.Initialize(IDC_NEW_LOCATION, this);
    return TRUE;
}

// The kind is a bit mask, so a template is listed when it shares at least one bit with it. Unless
// one image serves all, the image index is the item's position, so the images must be in the order
// of the matching templates.
BOOL CNewPage::FillTemplateList(UINT kind, HIMAGELIST images, BOOL oneImage) {
    m_list.DeleteAllItems();
    m_list.SendMessage(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    int count = 0;
    if (m_pDocManager != nullptr) {
        for (CDocTemplate* docTemplate : m_pDocManager->GetTemplates()) {
            if ((kindOf(docTemplate) & kind) == 0) continue;
            CString name;
            docTemplate->GetDocString(name, CDocTemplate::fileNewName);
            LVITEM item{};
            item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
            item.iItem = count;
            // The list view copies the text on insertion, so the local string may go away; the
            // cast only satisfies the structure's non-const member.
            item.pszText = const_cast<LPSTR>(name.GetString());
            item.iImage = oneImage ? 0 : count;
            // The item carries its template pointer, which OnKillActive casts back; the templates
            // must outlive the list.
            item.lParam = reinterpret_cast<LPARAM>(docTemplate);
            m_list.InsertItem(&item);
            ++count;
        }
    }
    m_bHasTemplates = count > 0;
    if (m_bHasTemplates) {
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_bTemplateSelected = TRUE;
    } else {
        // With no template the list shows a message as its only row. m_bHasTemplates stays false,
        // so selecting that row does not count as a choice.
        m_list.ModifyStyle(LVS_TYPEMASK, LVS_LIST);
        m_list.InsertItem(0, kNoTemplates);
        m_bTemplateSelected = FALSE;
    }
    return m_bHasTemplates;
}

CString CNewPage::InitialFolder() const {
    CString folder;
    if (CPavimoApp* app = PavGetApp()) {
        const BOOL predefined = g_pOptionsMgr != nullptr && g_pOptionsMgr->bPredefinedDirectory;
        folder = app->GetProfileString("Settings", predefined ? "PredefinedDirectory" : "RecentFolder");
    }
    // A setting that is empty or names a folder no longer there falls back to the current
    // directory.
    return win32::isFolder(folder.GetString()) ? folder : currentFolder();
}

BOOL CNewPage::HasSelection() const { return m_bHasTemplates && m_list.GetSelectedCount() > 0; }

void CNewPage::UpdateFinishButton() {
    // The sheet's window may not exist yet, or no longer, when a page reports a change.
    if (m_pParentSheet != nullptr && m_pParentSheet->m_hWnd != nullptr)
        ::EnableWindow(::GetDlgItem(m_pParentSheet->m_hWnd, IDOK), CanFinish());
}

BOOL CNewPage::OnSetActive() {
    const BOOL active = CPropertyPage::OnSetActive();
    // Read anew at each activation, so the location field is overwritten while the typed name
    // stays. An accepted folder returns through RecentFolder unless the predefined directory is in
    // use.
    m_strFolder = InitialFolder();
    SetDlgItemText(IDC_NEW_LOCATION, m_strFolder.GetString());
    CString name;
    GetDlgItemText(IDC_NEW_NAME, name);
    m_bNameEntered = !name.IsEmpty();
    m_bTemplateSelected = HasSelection();
    UpdateFinishButton();
    return active;
}

BOOL CNewPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const BOOL handled = CPropertyPage::OnCommand(wParam, lParam);
    // The base class handles the command first and may have closed the window, hence the test
    // before the name is read.
    if (m_hWnd != nullptr) {
        CString name;
        GetDlgItemText(IDC_NEW_NAME, name);
        m_bNameEntered = !name.IsEmpty();
        UpdateFinishButton();
    }
    return handled;
}

void CNewPage::OnListClick(NMHDR*, LRESULT* result) {
    m_bTemplateSelected = HasSelection();
    UpdateFinishButton();
    *result = 0;
}

void CNewPage::OnListDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // A double click finishes only under the same condition that enables the OK button.
    if (CanFinish() && m_pParentSheet != nullptr) m_pParentSheet->FinishByDoubleClick();
}

void CNewPage::OnHelp() {
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(kNewPageHelpTopic, kNewPageHelpCommand);
}

LRESULT CNewPage::OnCommandHelp(WPARAM, LPARAM) {
    OnHelp();
    return TRUE;
}

BOOL CNewPage::CheckName(const CString& name) {
    const int length = name.GetLength();
    if (length >= 1 && length <= kMaxNameLength && !hasForbiddenCharacter(name) && !isReservedName(name)) return TRUE;
    CString text;
    text.LoadString(IDS_INVALID_FILENAME);
    ::MessageBox(nullptr, text.GetString(), PavGetCaption(), MB_OK);
    return FALSE;
}

BOOL CNewPage::CheckFolder(const CString& folder) {
    if (win32::isFolder(folder.GetString())) return TRUE;
    if (askUser(IDS_CREATE_FOLDER, folder, MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
    std::error_code error;
    // The error code overload keeps a failure from throwing; whether it worked is judged by
    // looking for the folder again.
    std::filesystem::create_directories(win32::toNativeSeparators(folder.str()), error);
    if (win32::isFolder(folder.GetString())) return TRUE;
    askUser(IDS_FOLDER_NOT_CREATED, folder, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// FALSE keeps the page active. An empty location field leaves the earlier folder in force, and the
// folder is remembered only after both checks pass.
BOOL CNewPage::OnKillActive() {
    CString folder, name;
    GetDlgItemText(IDC_NEW_LOCATION, folder);
    if (!folder.IsEmpty()) m_strFolder = folder;
    GetDlgItemText(IDC_NEW_NAME, name);
    if (!CheckFolder(m_strFolder) || !CheckName(name)) return FALSE;
    if (CPavimoApp* app = PavGetApp()) app->WriteProfileString("Settings", "RecentFolder", m_strFolder.GetString());
    // Cleared before the selection is read, so that without one the sheet receives a null template
    // and an empty path instead of an earlier choice.
    m_pTemplate = nullptr;
    m_strPath.Empty();
    const int selected = m_bHasTemplates ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
    if (selected >= 0) {
        m_pTemplate = reinterpret_cast<CDocTemplate*>(m_list.GetItemData(selected));
        CString extension;
        m_pTemplate->GetDocString(extension, CDocTemplate::filterExt);
        CString folderPart = m_strFolder;
        // A separator is added only where missing, while the dot must come with the extension:
        // "C:\Work", "Line1" and ".ppr" give "C:\Work\Line1.ppr".
        if (!endsInSeparator(folderPart)) folderPart += "\\";
        if (!name.IsEmpty()) m_strPath = folderPart + name + extension;
    }
    if (m_pParentSheet != nullptr) m_pParentSheet->SetChoice(m_pTemplate, m_strPath);
    return CPropertyPage::OnKillActive();
}

CNewProjectPage::CNewProjectPage(CPavDocManager* docManager, CNewPropertySheet* sheet)
    : CNewPage(IDS_PROJECTS, docManager, sheet) {}

CNewProjectPage::~CNewProjectPage() {
    if (m_hImages != nullptr) ImageList_Destroy(m_hImages);
}

BOOL CNewProjectPage::OnInitDialog() {
    CNewPage::OnInitDialog();
    CString label;
    label.LoadString(IDS_PROJECT_NAME_LABEL);
    SetDlgItemText(IDC_NEW_LABEL, label.GetString());
    m_hImages = ImageList_LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_NEW_PROJECT), kImageWidth, 1, kImageMask);
    FillTemplateList(PAVDOC_KIND_PROJECT, m_hImages, FALSE);
    return TRUE;
}

BOOL CNewProjectPage::OnKillActive() {
    if (!CNewPage::OnKillActive()) return FALSE;
    // The base class has already passed the choice to the sheet here. Answering No, the default
    // button, keeps the page open, and the next successful attempt overwrites that choice.
    if (m_strPath.IsEmpty() || !exists(m_strPath)) return TRUE;
    return askUser(IDS_PROJECT_EXISTS, m_strPath, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}
