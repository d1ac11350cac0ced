// The property page on which the user picks the project's tag database and,
// for every network node, the dictionary of the node's controller.
#pragma once

#include "mdb_export.h"
#include "afxui/afxwin.h"
#include "grid/CBrowseFileEdit.h"
#include "mdb/CNetNodeGrid.h"
#include "mdb/MDCDbMgr.h"
#include "mdb/MDCNetNodeItem.h"

// Dialog 22002 and its controls.
#define IDD_MDB_NET_NODES 22002
#define IDC_MDB_DATABASE_EDIT 43512
#define IDC_MDB_NODE_GRID 43513
#define IDC_MDB_ENABLE_TAGS 43516
#define IDC_MDB_REFRESH 43517

// What a node's dictionary cell shows when no dictionary fits it.
#define MDB_NO_MATCH " < No Match > "

class MDB_EXPORT MDCNetNodePage : public CPropertyPage {
    DECLARE_DYNAMIC(MDCNetNodePage)
public:
    explicit MDCNetNodePage(CString databasePath = CString(), int tagsEnabled = 0);
    ~MDCNetNodePage() override;

    void Init(MDCNetNodeVector& nodes);
    bool InitDatabase(CString path);
    CString GetDbFilePath() { return m_strDbPath; }
    int IsTagEnabled() { return m_bTagsEnabled; }
    void UpdateNetNodeVector();
    BOOL OnInitDialog() override;
    virtual void ReInitPage();

    CNetNodeGrid* GetGrid() { return m_pGrid; }
    // The dictionaries of the page's database that fit a controller brand.
    std::vector<MDCDicItem*> MatchingDictionaries(const CString& brand);

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    void OnUpdateDatabasename();
    void OnRefreshDatabase() { OnUpdateDatabasename(); }
    void OnEnablecheck();
    void InitDictionaryInfo();

    MDCDbMgr m_DbMgr;
    CBrowseFileEdit m_BrowseEdit;
    CString m_strDbPath;
    CString m_strTitle = "Configure";
    CNetNodeGrid* m_pGrid;
    MDCNetNodeVector m_NodeVector;
    int m_bTagsEnabled;
    bool m_bInitialising = false;

    DECLARE_MESSAGE_MAP()
};

// Grid library initialisation (export ordinal 2).
extern "C" void InitGrids();
