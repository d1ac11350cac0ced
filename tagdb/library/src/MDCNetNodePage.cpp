#include "mdb/MDCNetNodePage.h"

#include "MDBStrings.h"
#include "mdb/resource.h"
#include "win32/exports.h"
#include "win32/file.h"

IMPLEMENT_DYNAMIC(MDCNetNodePage, CPropertyPage)

BEGIN_MESSAGE_MAP(MDCNetNodePage, CPropertyPage)
    ON_CONTROL(EN_UPDATE, IDC_MDB_DATABASE_EDIT, OnUpdateDatabasename)
    ON_BN_CLICKED(IDC_MDB_REFRESH, OnRefreshDatabase)
    ON_BN_CLICKED(IDC_MDB_ENABLE_TAGS, OnEnablecheck)
END_MESSAGE_MAP()

namespace {

bool isExistingFile(const CString& path) {
    if (path.IsEmpty()) return false;
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Dictionaries of another driver name that still fit a brand.
bool fits(const CString& driver, const CString& brand) {
    if (driver == brand) return true;
    if (driver == "Internal controller" && brand == "dORO ISaGRAF") return true;
    return driver == "DORO CoDeSys" && brand == "dORO CoDeSys";
}

}  // namespace

MDCNetNodePage::MDCNetNodePage(CString databasePath, int tagsEnabled)
    : CPropertyPage(IDD_MDB_NET_NODES), m_pGrid(new CNetNodeGrid), m_bTagsEnabled(tagsEnabled) {
    InitDatabase(databasePath);
}

MDCNetNodePage::~MDCNetNodePage() { delete m_pGrid; }

void MDCNetNodePage::Init(MDCNetNodeVector& nodes) { m_NodeVector = nodes; }

bool MDCNetNodePage::InitDatabase(CString path) {
    m_BrowseEdit.SetFileFilter("Tag Database Files (*.mdb)|*.mdb||");
    m_BrowseEdit.SetDefaultExtension(".mdb");
    if (path.IsEmpty() || !m_DbMgr.Init(path)) return false;
    m_strDbPath = path;
    return true;
}

void MDCNetNodePage::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    DDX_Check(exchange, IDC_MDB_ENABLE_TAGS, m_bTagsEnabled);
}

BOOL MDCNetNodePage::OnInitDialog() {
    m_bInitialising = true;
    CPropertyPage::OnInitDialog();
    SetWindowText(m_strTitle);
    m_pGrid->SubclassDlgItem(IDC_MDB_NODE_GRID, this);
    m_pGrid->Init(m_NodeVector, 0);
    InitDictionaryInfo();
    m_BrowseEdit.Initialize(IDC_MDB_DATABASE_EDIT, this);
    m_BrowseEdit.SetWindowText(m_strDbPath);
    CheckDlgButton(IDC_MDB_ENABLE_TAGS, m_bTagsEnabled ? BST_CHECKED : BST_UNCHECKED);
    OnEnablecheck();
    m_bInitialising = false;
    return TRUE;
}

void MDCNetNodePage::OnEnablecheck() {
    m_bTagsEnabled = IsDlgButtonChecked(IDC_MDB_ENABLE_TAGS) == BST_CHECKED ? 1 : 0;
    const BOOL enable = m_bTagsEnabled != 0;
    if (CWnd* edit = GetDlgItem(IDC_MDB_DATABASE_EDIT)) edit->EnableWindow(enable);
    if (CWnd* refresh = GetDlgItem(IDC_MDB_REFRESH)) refresh->EnableWindow(enable);
    if (m_pGrid->m_hWnd != nullptr) m_pGrid->EnableWindow(enable);
}

void MDCNetNodePage::OnUpdateDatabasename() {
    if (m_bInitialising) return;
    CString text;
    GetDlgItemText(IDC_MDB_DATABASE_EDIT, text);
    // Text that names no existing file is ignored until it does.
    if (!isExistingFile(text)) return;
    CWaitCursor wait;
    if (!m_DbMgr.Init(text)) return;
    m_strDbPath = text;
    ReInitPage();
}

void MDCNetNodePage::ReInitPage() {
    m_pGrid->InsertNetNodes(0);
    InitDictionaryInfo();
}

std::vector<MDCDicItem*> MDCNetNodePage::MatchingDictionaries(const CString& brand) {
    std::vector<MDCDicItem*> matches;
    if (m_strDbPath.IsEmpty()) return matches;
    for (MDCDicItem* item : m_DbMgr.GetDictionaryVector())
        if (fits(item->m_strDriver, brand)) matches.push_back(item);
    return matches;
}

void MDCNetNodePage::InitDictionaryInfo() {
    const ROWCOL col = m_pGrid->GetDictionaryColumn();
    for (ROWCOL row = m_pGrid->GetTopRow(); row <= m_pGrid->GetRowCount(); ++row) {
        MDCNetNodeItem* node = m_pGrid->GetNode(row);
        if (node == nullptr) continue;
        CGXStyle style;
        style.control = IDS_CTRL_DICTIONARY_COMBO;
        bool current = false;
        for (const MDCDicItem* item : MatchingDictionaries(node->m_strBrand)) {
            if (!style.choiceList.IsEmpty()) style.choiceList += "\n";
            style.choiceList += item->m_strDictionary;
            if (item->m_strDictionary == node->m_strDictionary) current = true;
            if (style.value.IsEmpty()) style.value = item->m_strDictionary;
        }
        if (current) style.value = node->m_strDictionary;
        if (style.value.IsEmpty()) style.value = MDB_NO_MATCH;
        m_pGrid->SetStyleRange(row, col, style);
    }
}

void MDCNetNodePage::UpdateNetNodeVector() {
    const ROWCOL col = m_pGrid->GetDictionaryColumn();
    for (ROWCOL row = m_pGrid->GetTopRow(); row <= m_pGrid->GetRowCount(); ++row) {
        MDCNetNodeItem* node = m_pGrid->GetNode(row);
        if (node == nullptr) continue;
        const CString value = m_pGrid->GetValueRowCol(row, col);
        if (!value.IsEmpty() && value != MDB_NO_MATCH) {
            node->m_strDictionary = value;
            node->m_bDictionarySet = 1;
        } else {
            node->m_bDictionarySet = 0;
        }
    }
}

extern "C" __attribute__((visibility("default"))) void InitGrids() { GXInit(0x600, nullptr, nullptr); }

WIN32_ORDINAL_TABLE({2, "InitGrids"})
