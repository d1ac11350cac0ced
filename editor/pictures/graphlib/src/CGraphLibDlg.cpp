/*
 * Lets the user pick a picture from the project's bitmaps, the symbol library or the disk, shown
 * on three tabs beside a viewer. A selection in a list arrives as a notification, loads the
 * viewer, and UpdateSelectionInfo then refreshes the name, the size and the buttons. Run through
 * DoModal, the dialog keeps the picture on OK for DetachImage to hand over; run modeless, it sends
 * pictures to the installed importer or the active page. It observes the project to refill the
 * project list and to close when the project is unloaded. The parts are heap objects that
 * DestroyParts takes down in a fixed order.
 */
#include "graphlib/CGraphLibDlg.h"

#include <filesystem>
#include <utility>

#include "afxui/CMDIFrameWnd.h"
#include "afxui/CTabWnd.h"
#include "afxui/CWaitCursor.h"
#include "afxui/CWinApp.h"
#include "afxui/SECMenuImages.h"
#include "drawcore/PanelColours.h"
#include "graphlib/CProjBmpList.h"
#include "mec/CFileListTree.h"
#include "mec/CMainViewerWnd.h"
#include "mec/CViewerList.h"
#include "mec/CViewerPps.h"
#include "mec/FileListIds.h"
#include "model/pages/BitmapData.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PavimoDocServices.h"
#include "pageview/commands/NotificationCmds.h"
#include "pageview/commands/PageEditHost.h"
#include "pageview/views/PageView.h"
#include "graphlib/resource.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/user_settings.h"
#include "win32/resources.h"
#include "win32ui/clipboard.h"
#include "win32ui/commctrl.h"
#include "win32ui/menus.h"
#include "win32ui/shellapi.h"

namespace {

const int kModuleAnchor = 0;
constexpr DWORD kDefaultViewerStyle = 0x1000000;
constexpr UINT kIdleUpdateMessage = 0x0363;  // WM_IDLEUPDATECMDUI
constexpr DWORD kHelpContext = 98337;
constexpr int kSheetGap = 10;
constexpr WORD kInactive = 0;  // WA_INACTIVE
constexpr int kTreeContextMenu = 0;
constexpr int kFolderContextMenu = 1;
constexpr int kImageContextMenu = 0;
// The document changes after which the project list is filled again.
constexpr UINT kProjectChangeHints[] = {80, 84, 86, 97};
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kLastFolderEntry = "LastSelectedFolder";

CString ModuleString(UINT id) {
    char text[1024] = {};
    ::LoadString(win32::moduleOfAddress(&kModuleAnchor), id, text, sizeof text);
    return CString(text);
}

// The dialog's window icon: the module's picture at the system size for the
// title bar and made small for the task list. Both are shared, so the
// dialog never destroys them.
void GiveWindowIcon(CWnd& dialog) {
    const HINSTANCE module = win32::moduleOfAddress(&kModuleAnchor);
    const LPCSTR name = MAKEINTRESOURCE(IDI_GRAPHLIB_DIALOG);
    dialog.SetIcon(::LoadIcon(module, name), TRUE);
    dialog.SetIcon(static_cast<HICON>(::LoadImage(module, name, IMAGE_ICON, 16, 16, LR_SHARED)), FALSE);
}

// One importer shared by all dialogs of this kind. As a local static it exists from the first call
// on, whatever order other statics are built in.
CGraphLibDlg::Importer& InstalledImporter() {
    static CGraphLibDlg::Importer importer;
    return importer;
}

// The file's base name without folder and extension.
CString BaseName(const CString& path) {
    // For example "C:/symbols/pump.bmp" gives "pump".
    return CString(std::filesystem::path(path.GetString()).stem().string().c_str());
}

CString FolderOf(const CString& path) {
    return CString(std::filesystem::path(path.GetString()).parent_path().string().c_str());
}

// The page view the user works in: the active child's view.
CPageView* ActivePageView() {
    CWnd* main = AfxGetMainWnd();
    // In an MDI program the page belongs to the active child window. Without an active child the
    // main frame's own view is asked, and a view of another type gives null through the cast.
    if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(main))
        if (CMDIChildWnd* child = mdi->MDIGetActive()) return dynamic_cast<CPageView*>(child->GetActiveView());
    if (auto* frame = dynamic_cast<CFrameWnd*>(main)) return dynamic_cast<CPageView*>(frame->GetActiveView());
    return nullptr;
}

// Takes over the picture: it is freed here when there is no page view, otherwise it goes to the
// view.
BOOL ImportIntoActivePage(HGLOBAL dib, const std::string& name) {
    CPageView* view = ActivePageView();
    if (!view) {
        GlobalFree(dib);
        return FALSE;
    }
    return view->ImportPicture(dib, name);
}

// A file list on the clipboard whose first name is not empty, or without a
// file list a picture.
BOOL ClipboardOffersPasteData(HWND owner) {
    // A file list decides alone: if its first name is empty the answer is FALSE, even when the
    // clipboard also holds a picture.
    if (::IsClipboardFormatAvailable(CF_HDROP)) {
        if (!::OpenClipboard(owner)) return FALSE;
        // The handle belongs to the clipboard, so it is not freed; the names are read out before
        // the clipboard is closed.
        const auto paths = win32::ui::readDropFiles(::GetClipboardData(CF_HDROP));
        ::CloseClipboard();
        return paths && !paths->empty() && !paths->front().empty();
    }
    return ::IsClipboardFormatAvailable(CF_DIB) || ::IsClipboardFormatAvailable(CF_BITMAP);
}

}  // namespace

// Shared by all dialogs, so the property sheet opens again where the last one stood. (-1, -1)
// means it has no position yet.
CPoint CGraphLibDlg::ms_sheetPosition{-1, -1};

BEGIN_MESSAGE_MAP(CGraphLibDlg, CDialog)
    ON_WM_INITMENUPOPUP()
    ON_COMMAND(ID_GRAPHLIB_PROPERTIES, OnProperties)
    ON_COMMAND(ID_GRAPHLIB_COPY, OnCopy)
    ON_COMMAND(ID_GRAPHLIB_CUT, OnCut)
    ON_COMMAND(ID_GRAPHLIB_PASTE, OnPaste)
    ON_COMMAND(ID_GRAPHLIB_RENAME, OnRename)
    ON_COMMAND(ID_GRAPHLIB_DELETE, OnDelete)
    ON_COMMAND(ID_GRAPHLIB_INSERT_FOLDER, OnInsertFolder)
    ON_UPDATE_COMMAND_UI(ID_GRAPHLIB_PROPERTIES, OnUpdateProperties)
    ON_UPDATE_COMMAND_UI(ID_GRAPHLIB_COPY, OnUpdateCopy)
    ON_UPDATE_COMMAND_UI(ID_GRAPHLIB_CUT, OnUpdateCut)
    ON_UPDATE_COMMAND_UI(ID_GRAPHLIB_PASTE, OnUpdatePaste)
    ON_UPDATE_COMMAND_UI(ID_GRAPHLIB_RENAME, OnUpdateRenameDelete)
    ON_UPDATE_COMMAND_UI(ID_GRAPHLIB_DELETE, OnUpdateRenameDelete)
    ON_UPDATE_COMMAND_UI(ID_GRAPHLIB_INSERT_FOLDER, OnUpdateInsertFolder)
    ON_BN_CLICKED(IDC_GRAPHLIB_IMPORT, OnImport)
    ON_BN_CLICKED(IDC_GRAPHLIB_EXIT, OnExit)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_MESSAGE(kIdleUpdateMessage, OnIdleUpdate)
    ON_MESSAGE(WM_CLOSE, OnClose)
    ON_MESSAGE(WM_ACTIVATE, OnActivate)
    ON_EN_CHANGE(IDC_GRAPHLIB_NAME, OnNameChange)
    ON_NOTIFY(TVN_SELCHANGED, IDC_GRAPHLIB_PROJECT_LIST, OnProjectSelChanged)
    ON_NOTIFY(FLTN_FILESELECTED, IDC_GRAPHLIB_LIBRARY_TREE, OnLibraryFileSelected)
    ON_NOTIFY(FLTN_FILESELECTED, IDC_GRAPHLIB_DISK_TREE, OnDiskFileSelected)
    ON_NOTIFY(FLTN_BEGINDRAG, IDC_GRAPHLIB_LIBRARY_TREE, OnLibraryBeginDrag)
    ON_NOTIFY(FLTN_BEGINDRAG, IDC_GRAPHLIB_DISK_TREE, OnDiskBeginDrag)
    ON_NOTIFY(FLTN_RCLICK, IDC_GRAPHLIB_LIBRARY_TREE, OnLibraryRClick)
    ON_NOTIFY(FLTN_RCLICK, IDC_GRAPHLIB_DISK_TREE, OnDiskRClick)
    ON_NOTIFY(VIEWER_NOTIFY_OPENED, IDC_GRAPHLIB_VIEWER, OnViewerOpened)
    ON_NOTIFY(VIEWER_NOTIFY_CLOSED, IDC_GRAPHLIB_VIEWER, OnViewerClosed)
    ON_NOTIFY(VIEWER_NOTIFY_CONTEXT_MENU, IDC_GRAPHLIB_VIEWER, OnViewerContextMenu)
END_MESSAGE_MAP()

CGraphLibDlg::CGraphLibDlg(PageEditHost* project, const model::PanelDescription* panel, UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_pProject(project), m_pPanel(panel) {
    // The panel model file's colour names are not kept by the editor yet:
    // the list and the sheet get an empty list.
    m_pPropSheet = new CViewerPps(&m_colourNames, ModuleString(IDS_GRAPHLIB_PROPERTIES).GetString(), nullptr);
}

// Observing ends first, so the project cannot call into a half-destroyed dialog. DestroyParts
// finds nothing left if the window's end has already run it, and the picture is freed unless
// DetachImage gave it away.
CGraphLibDlg::~CGraphLibDlg() {
    StopObserving();
    if (GetSafeHwnd()) DestroyWindow();
    DestroyParts();
    if (m_bOwnsImage && m_hPanelImage) GlobalFree(m_hPanelImage);
}

// Installing an empty importer brings back the import into the active page.
void CGraphLibDlg::SetImporter(Importer importer) { InstalledImporter() = std::move(importer); }

CPoint CGraphLibDlg::GetSheetPosition() { return ms_sheetPosition; }

void CGraphLibDlg::ResetSheetPosition() { ms_sheetPosition = CPoint(-1, -1); }

namespace {
CString& LibraryBase() {
    static CString base;
    return base;
}
}  // namespace

void CGraphLibDlg::SetLibraryBase(const CString& folder) { LibraryBase() = folder; }

// The base folder is the one set by SetLibraryBase, else the folder of the application's help
// file, else the program folder.
CString CGraphLibDlg::LibraryFolder() {
    CString base = LibraryBase();
    const CWinApp* app = AfxGetApp();
    if (base.IsEmpty() && app && !app->m_strHelpFilePath.IsEmpty()) base = FolderOf(app->m_strHelpFilePath);
    if (base.IsEmpty()) base = win32::programFolder().c_str();
    // Either slash counts as a separator: "C:/App" becomes "C:/App/", while "C:\App\" stays as it
    // is.
    if (base.Right(1) != "/" && base.Right(1) != "\\") base += "/";
    return base + ModuleString(IDS_GRAPHLIB_SYMBOLS_FOLDER);
}

INT_PTR CGraphLibDlg::DoModal() {
    // Must be set before the window is created, because OnInitDialog chooses the buttons by it.
    m_bModal = TRUE;
    return CDialog::DoModal();
}

// After this call the caller must free the picture; a second call returns 0.
HGLOBAL CGraphLibDlg::DetachImage() {
    m_bOwnsImage = FALSE;
    return std::exchange(m_hPanelImage, HGLOBAL{});
}

// The picture becomes the caller's: OnOK keeps and later frees it, and OnImport passes it on. 0
// means there is no viewer window or no picture.
HGLOBAL CGraphLibDlg::GetPanelImage() {
    return m_pViewerWnd && m_pViewerWnd->GetSafeHwnd() ? m_pViewerWnd->GetPanelImage() : HGLOBAL{};
}

void CGraphLibDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_GRAPHLIB_NAME, m_strImageName);
    DDV_MaxChars(exchange, m_strImageName, static_cast<int>(kNameLength));
}

BOOL CGraphLibDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GiveWindowIcon(*this);
    m_pMenuImages = new SECMenuImages;
    m_pMenuImages->LoadToolBar(win32::moduleOfAddress(&kModuleAnchor), MAKEINTRESOURCE(IDR_GRAPHLIB_TOOLBAR));
    m_toolBar.CreateOver(this, IDC_GRAPHLIB_TOOLBAR_PLACE, IDR_GRAPHLIB_TOOLBAR);
    const auto show = [this](UINT id, bool visible) {
        if (CWnd* button = GetDlgItem(id)) button->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    };
    // A modeless dialog shows Import and Exit, a modal one OK and Cancel.
    show(IDC_GRAPHLIB_IMPORT, !m_bModal);
    show(IDC_GRAPHLIB_EXIT, !m_bModal);
    show(IDOK, m_bModal);
    show(IDCANCEL, m_bModal);
    // Both wait for a picture; UpdateSelectionInfo enables them once one has been chosen.
    for (UINT id : {UINT(IDOK), UINT(IDC_GRAPHLIB_IMPORT)})
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(FALSE);
    SendDlgItemMessage(IDC_GRAPHLIB_NAME, EM_LIMITTEXT, kNameLength, 0);
    // The viewer comes before the tabs, because the file trees filter by the patterns of the
    // viewer list it creates.
    CreateViewer();
    for (UINT id : {UINT(IDC_GRAPHLIB_NAME), UINT(IDC_GRAPHLIB_SIZE_TEXT), UINT(IDC_GRAPHLIB_IMAGE_TEXT)})
        SetDlgItemText(id, "");
    CreateTabs();
    if (m_pLibraryTree && m_pLibraryTree->GetSafeHwnd()) m_pLibraryTree->SetFocus();
    if (m_pProject) {
        // Registered last, when the project list that OnUpdate refills exists. m_bObserving
        // records that there is something to take back.
        m_pProject->AddModelObserver(this);
        m_bObserving = TRUE;
    }
    // FALSE tells the dialog manager that the focus has been set here and must stay.
    return FALSE;
}

// The tables are kept in members because the viewer gets pointers into them. An empty table is
// passed as null.
void CGraphLibDlg::GiveViewerPanelColours() {
    const bool colour = m_pPanel && m_pPanel->HasColour();
    const int depth = colour ? m_pPanel->ColourBits() : 1;
    const bool alternative = draw::PanelUsesAlternative256();
    m_colours16 = draw::GetPaletteTable(4, 1);
    m_colours256 = alternative ? draw::PanelColors332StdBox() : draw::PanelColors256Box();
    // The alternative table is meant for 256-colour panels; at other depths it stays empty.
    m_alternative = alternative && depth == 8 ? draw::Alternative256Colours() : model::ColourTable{};
    m_greys = draw::GreyLevels();
    const auto table = [](const model::ColourTable& t) {
        return t.empty() ? nullptr : reinterpret_cast<const COLORREF*>(t.data());
    };
    m_pViewerWnd->SetColorInfo(depth, table(m_colours16), table(m_colours256), table(m_alternative), table(m_greys));
}

void CGraphLibDlg::CreateViewer() {
    m_pViewers = new CViewerList(&m_colourNames);
    CString key = "Software\\";
    const CWinApp* app = AfxGetApp();
    key += app && app->m_pszAppName ? app->m_pszAppName : "Pavimo";
    key += "\\Viewers";
    // When the registry gives no viewers, one standard viewer with the filter from the string
    // table is added, so the trees still have file patterns.
    if (!m_pViewers->LoadFromRegistry(key.GetString()))
        m_pViewers->AddViewer(VIEWER_TYPE_LEAD, kDefaultViewerStyle, ModuleString(IDS_GRAPHLIB_IMAGE_FILTER).GetString());
    m_pViewerWnd = new CMainViewerWnd;
    // Leaves m_pCurViewer null when the control is missing, which makes UpdateSelectionInfo return
    // at once.
    if (!m_pViewerWnd->SubclassDlgItem(IDC_GRAPHLIB_VIEWER, this)) return;
    m_pViewerWnd->AddViewerList(*m_pViewers);
    GiveViewerPanelColours();
    m_pCurViewer = m_pViewerWnd->GetViewer(VIEWER_TYPE_LEAD);
}

// The file patterns of every viewer, in list order.
CString CGraphLibDlg::ViewerFilter() const {
    CString filter;
    if (m_pViewers)
        for (POSITION at = m_pViewers->GetHeadPosition(); at;) {
            const CViewerWnd* viewer = m_pViewers->GetNext(at);
            if (!viewer) continue;
            // A separator is added where the text does not already end in one: "*.bmp" followed by
            // "*.jpg;" gives "*.bmp;*.jpg;".
            if (!filter.IsEmpty() && filter.Right(1) != ";") filter += ";";
            filter += viewer->GetExt();
        }
    return filter;
}

// Without a document given (the field pages give none) the current one's.
const CBitmapDB* CGraphLibDlg::ProjectBitmaps() const {
    model::PavimoDocServices* services = m_pProject ? m_pProject->GetServices() : model::GetCurrentDoc();
    return services ? services->GetBitmapDB() : nullptr;
}

void CGraphLibDlg::CreateTabs() {
    CRect place;
    if (CWnd* placeholder = GetDlgItem(IDC_GRAPHLIB_TABS_PLACE)) {
        // The hidden placeholder control marks where the tabs go. Its rectangle comes in screen
        // coordinates and must be turned into the dialog's own before it is used.
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
        placeholder->ShowWindow(SW_HIDE);
    }
    m_pTabWnd = new CTabWnd;
    if (!m_pTabWnd->Create(this, WS_CHILD | WS_VISIBLE, IDC_GRAPHLIB_TABS_PLACE)) return;
    m_pTabWnd->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(), SWP_NOZORDER);
    const CString filter = ViewerFilter();
    const DWORD treeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                            TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    const CRect inside(0, 0, place.Width(), place.Height());

    m_pProjectList = new CProjBmpList;
    m_pProjectList->Create(treeStyle, inside, m_pTabWnd, IDC_GRAPHLIB_PROJECT_LIST);
    m_pProjectList->PlugInTo(this);
    // Fill reads the list given here, so the bitmaps must be set first.
    m_pProjectList->SetBitmaps(ProjectBitmaps());
    m_pProjectList->Fill();
    m_pTabWnd->AddTab(m_pProjectList, ModuleString(IDS_GRAPHLIB_PROJECT).GetString());

    m_pLibraryTree = new CFileListTree;
    m_pLibraryTree->CreateEx(WS_EX_ACCEPTFILES, treeStyle | TVS_EDITLABELS, inside, m_pTabWnd, IDC_GRAPHLIB_LIBRARY_TREE);
    m_pLibraryTree->PlugInTo(this);
    // The filter is set before LoadTree, so that the first load already goes by it.
    m_pLibraryTree->SetFilterExt(filter);
    m_pLibraryTree->LoadTree(LibraryFolder());
    // The user's pictures beside the shipped ones: the shipped folder is only read once installed.
    if (const std::string users = win32::userDataCopyOf(LibraryFolder().GetString()); !users.empty()) {
        std::error_code ignored;
        // The error code overload keeps a folder that cannot be created from throwing out of the
        // dialog's start.
        std::filesystem::create_directories(users, ignored);
        m_pLibraryTree->AddRootFolder(users.c_str());
    }
    m_pTabWnd->AddTab(m_pLibraryTree, ModuleString(IDS_GRAPHLIB_LIBRARY).GetString());

    m_pDiskTree = new CFileListTree;
    m_pDiskTree->CreateEx(WS_EX_ACCEPTFILES, treeStyle | TVS_EDITLABELS, inside, m_pTabWnd, IDC_GRAPHLIB_DISK_TREE);
    m_pDiskTree->PlugInTo(this);
    m_pDiskTree->SetFilterExt(filter);
    m_pDiskTree->LoadTree();
    // The window layer reports an older system than Windows 7, so the disk
    // tab opens where the user last chose a file.
    const CWinApp* app = AfxGetApp();
    const CString last = app ? const_cast<CWinApp*>(app)->GetProfileString(kSettingsSection, kLastFolderEntry, "")
                             : CString();
    if (!last.IsEmpty()) m_pDiskTree->TunnelTree(last);
    m_pTabWnd->AddTab(m_pDiskTree, ModuleString(IDS_GRAPHLIB_DISK).GetString());

    // The kFrom values serve as tab indices as well as sources, so the AddTab calls above must
    // stay in the order project, library, disk.
    m_pTabWnd->SetTabIcon(kFromProject, IDB_GRAPHLIB_PROJECT_TAB);
    m_pTabWnd->SetTabIcon(kFromLibrary, IDB_GRAPHLIB_LIBRARY_TAB);
    m_pTabWnd->SetTabIcon(kFromDisk, IDB_GRAPHLIB_DISK_TAB);
    m_pTabWnd->SetTabFont(reinterpret_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT)));
    m_pTabWnd->ActivateTab(kFromLibrary);
}

void CGraphLibDlg::UpdateSelectionInfo() {
    if (!m_pViewerWnd || !m_pViewerWnd->GetSafeHwnd() || !m_pCurViewer) return;
    // Without a tab window the picture is described as coming from the library.
    const int tab = m_pTabWnd ? m_pTabWnd->GetActiveTab() : kFromLibrary;
    const CString file = m_pCurViewer->GetFileName();
    CString name, text;
    switch (tab) {
        case kFromProject:
            // A project bitmap has no file, so its name is the one OnProjectSelChanged gave the
            // viewer.
            name = m_pCurViewer->GetImageName();
            text.Format("[%s] %s", ModuleString(IDS_GRAPHLIB_PROJECT).GetString(), name.GetString());
            break;
        case kFromLibrary:
            // For "C:/symbols/pump.bmp" the name is "pump" here and on the disk tab; the text
            // shows "pump.bmp" for the library and the full path for the disk.
            name = BaseName(file);
            text.Format("[%s] %s", ModuleString(IDS_GRAPHLIB_LIBRARY).GetString(),
                        win32::fileNameOf(file.GetString()).c_str());
            break;
        default:
            name = BaseName(file);
            text.Format("[%s] %s", ModuleString(IDS_GRAPHLIB_DISK).GetString(), file.GetString());
            break;
    }
    SetDlgItemText(IDC_GRAPHLIB_IMAGE_TEXT, text);
    const CSize size = m_pCurViewer->GetImageSize();
    CString sizeText;
    sizeText.Format(ModuleString(IDS_GRAPHLIB_SIZE_FORMAT).GetString(), static_cast<int>(size.cx),
                    static_cast<int>(size.cy));
    SetDlgItemText(IDC_GRAPHLIB_SIZE_TEXT, sizeText);
    // The field takes 8 characters, so a longer file name is cut here too and the member matches
    // what is shown.
    m_strImageName = name.Left(static_cast<int>(kNameLength));
    SetDlgItemText(IDC_GRAPHLIB_NAME, m_strImageName);
    for (UINT id : {UINT(IDOK), UINT(IDC_GRAPHLIB_IMPORT)})
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(TRUE);
}

// A file the viewer cannot load leaves the selection and texts as they were.
void CGraphLibDlg::TakeFile(CFileListTree* tree, const CString& path) {
    if (!m_pViewerWnd || !m_pViewerWnd->GetSafeHwnd()) return;
    if (!m_pViewerWnd->LoadFile(path.GetString())) return;
    m_pCurViewer = m_pViewerWnd->GetCurViewer();
    // A file counts as the user's choice if it comes from the tree on the active tab; otherwise
    // the source, the texts and the other lists keep their state.
    const int tab = m_pTabWnd ? m_pTabWnd->GetActiveTab() : -1;
    CFileListTree* other = tree == m_pLibraryTree ? m_pDiskTree : m_pLibraryTree;
    if (tab == kFromLibrary && tree == m_pLibraryTree) {
        m_nSource = kFromLibrary;
    } else if (tab == kFromDisk && tree == m_pDiskTree) {
        m_nSource = kFromDisk;
        // Remembered across runs: CreateTabs opens the disk tree at this folder next time.
        if (CWinApp* app = AfxGetApp()) app->WriteProfileString(kSettingsSection, kLastFolderEntry, FolderOf(path));
    } else {
        return;
    }
    UpdateSelectionInfo();
    // The other lists go back to their roots, so that one choice is marked at a time. The
    // project's root has no bitmap, so the notification this raises ends early in
    // OnProjectSelChanged.
    if (m_pProjectList) m_pProjectList->SelectItem(m_pProjectList->GetRootItem());
    if (other) other->SelectItem(other->GetRootItem());
}

void CGraphLibDlg::OnLibraryFileSelected(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* selected = reinterpret_cast<const NMFILELISTTREE*>(header);
    if (selected->path) TakeFile(m_pLibraryTree, selected->path);
}

void CGraphLibDlg::OnDiskFileSelected(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* selected = reinterpret_cast<const NMFILELISTTREE*>(header);
    if (selected->path) TakeFile(m_pDiskTree, selected->path);
}

void CGraphLibDlg::OnProjectSelChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* change = reinterpret_cast<const NMTREEVIEW*>(header);
    // The list can be null here, since DestroyParts clears the member before deleting the control.
    // The root item gives a null bitmap and leaves the viewer as it is.
    CBitmapData* bitmap = m_pProjectList ? m_pProjectList->GetItemBitmap(change->itemNew.hItem) : nullptr;
    if (!bitmap || !bitmap->GetDibHandle() || !m_pViewerWnd || !m_pViewerWnd->GetSafeHwnd()) return;
    CViewerWnd* viewer = m_pViewerWnd->GetViewer(VIEWER_TYPE_LEAD);
    if (!viewer) return;
    m_pViewerWnd->SetViewer(viewer);
    // Clears the name of a file shown before, which no longer belongs to the picture.
    viewer->SetFileName("");
    if (!m_pViewerWnd->SetImage(bitmap->GetDibHandle())) return;
    m_pCurViewer = viewer;
    // Set before UpdateSelectionInfo, which reads the name back from the viewer for the project
    // tab.
    viewer->SetImageName(bitmap->GetBitmapName().c_str());
    m_strImageName = bitmap->GetBitmapName().c_str();
    UpdateSelectionInfo();
    m_nSource = kFromProject;
}

// Keeps the typed name, cut to 8 characters, so Import and the frame dialog use what the user
// wrote and not the picture's own name.
void CGraphLibDlg::OnNameChange() {
    CString typed;
    GetDlgItemText(IDC_GRAPHLIB_NAME, typed);
    m_strImageName = typed.Left(static_cast<int>(kNameLength));
}

// The dialog closes with its project, which it must not outlive.
void CGraphLibDlg::OnUpdate(void*, MvcCommand* message) {
    if (!message) return;
    const UINT type = message->GetTypeID();
    if (type == PAVCMD_PROJECT_UNLOAD) {
        // Observing ends before the dialog closes: a modal dialog's window goes later than the
        // EndDialog call, when the project may already be gone.
        StopObserving();
        if (GetSafeHwnd()) CloseDialog();
        return;
    }
    if (!m_pProjectList || !m_pProjectList->GetSafeHwnd()) return;
    for (UINT hint : kProjectChangeHints)
        if (type == hint) {
            // The bitmap list is fetched again, so Refill does not depend on a pointer kept from
            // before the change.
            m_pProjectList->SetBitmaps(ProjectBitmaps());
            m_pProjectList->Refill();
            return;
        }
}

// ---- import, OK and closing ------------------------------------------------------

void CGraphLibDlg::OnImport() {
    if (m_bModal) return;
    HGLOBAL image = GetPanelImage();
    if (!image) return;
    const std::string name(m_strImageName.Left(static_cast<int>(kNameLength)).GetString());
    const Importer& importer = InstalledImporter();
    // The importer gets the picture as its own; it is not freed here afterwards.
    if (importer) importer(image, name);
    else ImportIntoActivePage(image, name);
}

void CGraphLibDlg::OnOK() {
    // Enter sends IDOK even while the button is hidden, so in a modeless dialog it is ignored
    // here.
    if (!m_bModal) return;
    UpdateData(TRUE);
    if (m_bOwnsImage && m_hPanelImage) GlobalFree(m_hPanelImage);
    // Taken before EndDialog, because the viewer is deleted with the window. A picture left from
    // an earlier OK has just been freed.
    m_hPanelImage = GetPanelImage();
    m_bOwnsImage = m_hPanelImage != 0;
    KeepSheetPosition();
    EndDialog(IDOK);
}

void CGraphLibDlg::OnCancel() { CloseDialog(); }

void CGraphLibDlg::OnExit() { CloseDialog(); }

LRESULT CGraphLibDlg::OnClose(WPARAM, LPARAM) {
    CloseDialog();
    return 0;
}

// A modal dialog must be ended through EndDialog so that DoModal returns; a modeless one is
// destroyed directly. In both cases PostNcDestroy cleans up after the window.
void CGraphLibDlg::CloseDialog() {
    KeepSheetPosition();
    if (m_bModal) {
        EndDialog(IDCANCEL);
        return;
    }
    StopObserving();
    DestroyWindow();
}

// May be called repeatedly: the flag makes sure the observer is removed once for the one time it
// was added.
void CGraphLibDlg::StopObserving() {
    if (m_bObserving && m_pProject) m_pProject->RemoveModelObserver(this);
    m_bObserving = FALSE;
}

// Runs when the window is gone, however it was closed, so the parts are freed here even when
// CloseDialog was not used.
void CGraphLibDlg::PostNcDestroy() {
    StopObserving();
    DestroyParts();
    CDialog::PostNcDestroy();
}

// Remembers where the sheet stands and closes it. If it is not open, the last position is kept.
void CGraphLibDlg::KeepSheetPosition() {
    if (!m_pPropSheet || !m_pPropSheet->GetSafeHwnd()) return;
    CRect where;
    m_pPropSheet->GetWindowRect(&where);
    ms_sheetPosition = where.TopLeft();
    // The pages are taken out before the window goes, so that the sheet does not destroy them with
    // itself.
    m_pPropSheet->RemoveAllPages();
    m_pPropSheet->DestroyWindow();
}

// The sheet goes first, as it refers to a viewer. The lists go before the tab window that is their
// parent, and the viewer window before the viewer list it was filled from. Each member is set to
// null before its object is deleted, so notifications sent meanwhile find null and a second call
// does nothing.
void CGraphLibDlg::DestroyParts() {
    if (m_pPropSheet) {
        if (m_pPropSheet->GetSafeHwnd()) {
            m_pPropSheet->RemoveAllPages();
            m_pPropSheet->DestroyWindow();
        }
        delete std::exchange(m_pPropSheet, nullptr);
    }
    delete std::exchange(m_pProjectList, nullptr);
    delete std::exchange(m_pLibraryTree, nullptr);
    delete std::exchange(m_pDiskTree, nullptr);
    if (m_pViewerWnd) m_pViewerWnd->Reset();
    delete std::exchange(m_pViewerWnd, nullptr);
    // Points to a viewer reached through the window just deleted and owns nothing, so it is merely
    // cleared.
    m_pCurViewer = nullptr;
    if (m_pViewers) m_pViewers->DeleteAll();
    delete std::exchange(m_pViewers, nullptr);
    delete std::exchange(m_pTabWnd, nullptr);
    delete std::exchange(m_pMenuImages, nullptr);
}

LRESULT CGraphLibDlg::OnActivate(WPARAM wParam, LPARAM) {
    Default();
    // The low word holds the activation state and the high word whether the window is minimised,
    // so only the low word is compared.
    if (LOWORD(wParam) != kInactive && m_pViewerWnd && m_pViewerWnd->GetSafeHwnd()) m_pViewerWnd->Refresh();
    return 0;
}

// wParam says whether buttons without a handler are to be disabled, and is passed on to the
// toolbar as it came.
LRESULT CGraphLibDlg::OnIdleUpdate(WPARAM wParam, LPARAM) {
    if (m_toolBar.GetSafeHwnd()) m_toolBar.UpdateButtons(static_cast<BOOL>(wParam));
    return 0;
}

void CGraphLibDlg::OnHelp() {
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(kHelpContext);
}

LRESULT CGraphLibDlg::OnCommandHelp(WPARAM, LPARAM) {
    OnHelp();
    return TRUE;
}

// ---- viewer and property sheet ---------------------------------------------------

void CGraphLibDlg::OnProperties() {
    if (!m_pPropSheet || !m_pViewerWnd || !m_pViewerWnd->GetCurViewer()) return;
    // The sheet is created once and then just shown; its window stays until KeepSheetPosition or
    // DestroyParts closes it.
    if (m_pPropSheet->GetSafeHwnd()) {
        m_pPropSheet->ShowWindow(SW_SHOW);
        return;
    }
    // Given before Create, so that the sheet knows its viewer while it is being built.
    m_pPropSheet->SetCurViewer(m_pViewerWnd->GetCurViewer());
    if (!m_pPropSheet->Create(this, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0)) return;
    if (ms_sheetPosition.x == -1 && ms_sheetPosition.y == -1) {
        CRect sheet, image;
        m_pPropSheet->GetWindowRect(&sheet);
        if (CWnd* area = GetDlgItem(IDC_GRAPHLIB_VIEWER)) area->GetWindowRect(&image);
        // The first time, the sheet goes to the left of the picture with a gap: a picture at x =
        // 500 and a sheet 300 wide give 500 - 10 - 300 = 190.
        ms_sheetPosition = CPoint(image.left - kSheetGap - sheet.Width(), image.top);
    }
    m_pPropSheet->SetWindowPos(nullptr, ms_sheetPosition.x, ms_sheetPosition.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_pPropSheet->ShowWindow(SW_SHOW);
}

void CGraphLibDlg::OnUpdateProperties(CCmdUI* ui) {
    ui->Enable(m_pViewerWnd && m_pViewerWnd->GetSafeHwnd() && m_pViewerWnd->GetCurViewer() != nullptr);
}

void CGraphLibDlg::OnViewerOpened(NMHDR* header, LRESULT* result) {
    *result = 0;
    // The sheet follows the viewer while it is open; when it is closed there is nothing to update,
    // as OnProperties sets the current viewer on opening.
    if (m_pPropSheet && m_pPropSheet->GetSafeHwnd())
        m_pPropSheet->OnOpenViewer(reinterpret_cast<const NMVIEWER*>(header)->viewer);
}

void CGraphLibDlg::OnViewerClosed(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (m_pPropSheet && m_pPropSheet->GetSafeHwnd())
        m_pPropSheet->OnCloseViewer(reinterpret_cast<const NMVIEWER*>(header)->viewer);
}

void CGraphLibDlg::OnViewerContextMenu(NMHDR* header, LRESULT* result) {
    *result = 0;
    // Focus moves first, because OnUpdateCopy enables the command by where the focus is when the
    // menu opens.
    if (m_pViewerWnd) m_pViewerWnd->SetFocus();
    ShowPopup(IDR_GRAPHLIB_IMAGE_MENU, kImageContextMenu, reinterpret_cast<const NMVIEWERPOINT*>(header)->point);
}

// ---- the file trees ----------------------------------------------------------------

CFileListTree* CGraphLibDlg::FocusedTree() const {
    const HWND focus = ::GetFocus();
    for (CFileListTree* tree : {m_pLibraryTree, m_pDiskTree})
        if (tree && tree->GetSafeHwnd() && tree->m_hWnd == focus) return tree;
    return nullptr;
}

HTREEITEM CGraphLibDlg::SelectedFileItem(CFileListTree* tree) const {
    const HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    // Items of type 2 are the files; folders and other items give null.
    return item && tree->GetItemType(item) == 2 ? item : nullptr;
}

void CGraphLibDlg::ShowPopup(UINT menuId, int index, POINT screen) {
    HMENU bar = ::LoadMenu(win32::moduleOfAddress(&kModuleAnchor), MAKEINTRESOURCE(menuId));
    if (HMENU popup = bar ? ::GetSubMenu(bar, index) : nullptr)
        ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
    // The popup belongs to the menu bar and goes with it. TrackPopupMenu has returned by then, and
    // the chosen command reaches the dialog as a message.
    if (bar) ::DestroyMenu(bar);
}

void CGraphLibDlg::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
    // The normal handling runs first and the pictures are added afterwards; the system menu gets
    // none.
    Default();
    if (m_pMenuImages && popup && !sysMenu) m_pMenuImages->ShowImagesIn(popup->m_hMenu);
}

void CGraphLibDlg::ShowTreeMenu(CFileListTree* tree, const NMHDR* header, LRESULT* result) {
    *result = 1;
    const auto* click = reinterpret_cast<const NMFILELISTCLICK*>(header);
    if (!click->item) return;
    // The commands of the menu find their tree through FocusedTree, so the clicked one must have
    // the focus before the menu opens.
    tree->SetFocus();
    const int type = tree->GetItemType(click->item);
    // Library files and library folders have menus of their own, while disk files share the
    // viewer's menu. Other items, such as disk folders, get none.
    if (tree == m_pLibraryTree && type == 2) ShowPopup(IDR_GRAPHLIB_TREE_MENU, kTreeContextMenu, click->point);
    else if (tree == m_pLibraryTree && type == 3) ShowPopup(IDR_GRAPHLIB_TREE_MENU, kFolderContextMenu, click->point);
    else if (tree == m_pDiskTree && type == 2) ShowPopup(IDR_GRAPHLIB_IMAGE_MENU, kImageContextMenu, click->point);
}

void CGraphLibDlg::OnLibraryRClick(NMHDR* header, LRESULT* result) { ShowTreeMenu(m_pLibraryTree, header, result); }

void CGraphLibDlg::OnDiskRClick(NMHDR* header, LRESULT* result) { ShowTreeMenu(m_pDiskTree, header, result); }

// The tree offers the file, the viewer its picture; Control makes it a move.
void CGraphLibDlg::StartDrag(CFileListTree* tree, const NMHDR* header) {
    const auto* drag = reinterpret_cast<const NMFILELISTTREE*>(header);
    if (!drag->path) return;
    COleDataSource source;
    BOOL cached = CFileListTree::CacheData(source, JoinFileList({drag->path}));
    // Either form is enough to start the drag: the file list from the tree, or the picture from
    // the viewer.
    if (m_pViewerWnd && m_pViewerWnd->CacheData(&source, drag->path)) cached = TRUE;
    if (!cached) return;
    // The top bit of the key state tells that Control is held down as the drag starts.
    const bool move = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    source.DoDragDrop(move ? DROPEFFECT_MOVE : DROPEFFECT_COPY);
    (void)tree;
}

void CGraphLibDlg::OnLibraryBeginDrag(NMHDR* header, LRESULT* result) {
    *result = 0;
    StartDrag(m_pLibraryTree, header);
}

void CGraphLibDlg::OnDiskBeginDrag(NMHDR* header, LRESULT* result) {
    *result = 0;
    StartDrag(m_pDiskTree, header);
}

// ---- clipboard and file commands ------------------------------------------------

void CGraphLibDlg::OnCopy() {
    // A new copy ends a pending cut, since the clipboard no longer stands for the cut item.
    m_bCut = FALSE;
    m_hCutItem = nullptr;
    // The clipboard gets copies; the source stays ours.
    COleDataSource source;
    CFileListTree* tree = FocusedTree();
    CString path;
    const HTREEITEM file = SelectedFileItem(tree);
    // A file selected in the focused tree comes before the viewer's picture. It is offered both as
    // a file and as a picture.
    if (file && tree->GetItemPath(file, path)) {
        CFileListTree::CacheData(source, JoinFileList({path.GetString()}));
        if (m_pViewerWnd) m_pViewerWnd->CacheData(&source, path);
    } else if (m_pViewerWnd && m_pViewerWnd->GetCurViewer()) {
        m_pViewerWnd->GetCurViewer()->CacheData(&source);
    }
    // With nothing to offer, the clipboard keeps its earlier content.
    if (source.GetFormatCount() > 0) source.SetClipboard();
}

void CGraphLibDlg::OnCut() {
    CFileListTree* tree = FocusedTree();
    const HTREEITEM file = SelectedFileItem(tree);
    if (!file) return;
    // OnCopy clears the cut marks, so they must be set after it.
    OnCopy();
    m_hCutItem = file;
    m_bCut = TRUE;
}

void CGraphLibDlg::OnPaste() {
    CFileListTree* tree = FocusedTree();
    const HTREEITEM target = tree ? tree->GetSelectedItem() : nullptr;
    if (!target) return;
    CString cutPath;
    // While a cut is pending and its item still has a path, the file is moved to the target;
    // otherwise the tree pastes from the clipboard.
    if (m_bCut && m_hCutItem && m_pLibraryTree->GetItemPath(m_hCutItem, cutPath))
        tree->MoveFileItems(JoinFileList({cutPath.GetString()}), {m_hCutItem}, target);
    else
        tree->DoPaste(target);
    // A cut holds for one paste; a second paste takes the clipboard's content.
    m_bCut = FALSE;
    m_hCutItem = nullptr;
}

void CGraphLibDlg::OnRename() {
    if (CFileListTree* tree = FocusedTree()) tree->DoRenameItem(tree->GetSelectedItem());
}

void CGraphLibDlg::OnDelete() {
    if (CFileListTree* tree = FocusedTree()) tree->DoDeleteItem(tree->GetSelectedItem());
}

void CGraphLibDlg::OnInsertFolder() {
    if (CFileListTree* tree = FocusedTree()) tree->DoNewFolder(tree->GetSelectedItem());
}

void CGraphLibDlg::OnUpdateCopy(CCmdUI* ui) {
    const bool viewerFocused = m_pViewerWnd && m_pViewerWnd->GetSafeHwnd() && m_pViewerWnd->HasFocus(CWnd::FromHandle(::GetFocus())) &&
                               m_pViewerWnd->GetCurViewer();
    // Matches the two sources OnCopy knows: a selected file, or the viewer when it has the focus.
    ui->Enable(SelectedFileItem(FocusedTree()) != nullptr || viewerFocused);
}

void CGraphLibDlg::OnUpdateCut(CCmdUI* ui) { ui->Enable(SelectedFileItem(FocusedTree()) != nullptr); }

void CGraphLibDlg::OnUpdatePaste(CCmdUI* ui) {
    CFileListTree* tree = FocusedTree();
    const HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    // The target must not be a file. The clipboard is asked last, so it is not opened when there
    // is no target.
    ui->Enable(item && !SelectedFileItem(tree) && ClipboardCanPaste());
}

BOOL CGraphLibDlg::ClipboardCanPaste() const { return ClipboardOffersPasteData(m_hWnd); }

// The library's root folder stays: only items with a parent are renamed or
// deleted.
void CGraphLibDlg::OnUpdateRenameDelete(CCmdUI* ui) {
    CFileListTree* tree = FocusedTree();
    // The extra null test matters when no tree has the focus and the library tree does not exist:
    // both pointers are then null and compare equal.
    const HTREEITEM item = tree == m_pLibraryTree && tree ? tree->GetSelectedItem() : nullptr;
    ui->Enable(item && tree->GetParentItem(item) != nullptr);
}

void CGraphLibDlg::OnUpdateInsertFolder(CCmdUI* ui) {
    CFileListTree* tree = FocusedTree();
    // New folders are offered in the library tree alone, and need a selected item to go by.
    ui->Enable(tree == m_pLibraryTree && tree && tree->GetSelectedItem() != nullptr);
}
