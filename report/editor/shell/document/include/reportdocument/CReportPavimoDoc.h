// The report editor's one document: the report template being edited (its
// tree and structure object, stored as a .tpl file) and the panel project it
// is printed with, decoded from its data file by the disk project codec and
// read through the reader library's project object.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "reportdocument_export.h"
#include "afx/TypedArrays.h"
#include "afxui/CDocument.h"
#include "reportitemdialogs/TableDialogs.h"
#include "reportlayout/CTableContainer.h"
#include "reportlayout/ReportTree.h"
#include "reporttables/CTableReportContents.h"
#include "win32/memory.h"
#include "win32ui/commctrl.h"

class CFieldContainer;
class CFile;
class CFontContainer;
class CCmdUI;
class CProject;
struct sPROJECT;

// What the program's command line gave the document: the template to open
// instead of the initial selection (emptied when it could not be used), and
// whether a template and a project were both named (an unattended print).
struct ReportCommandLine {
    CString templatePath;
    bool templateAndProject = false;
    // A print that ends the program (/quit without /preview): nobody is
    // there to answer, so the run takes what each question offers first.
    bool asksNothing = false;
};

// The window messages the document sends.
constexpr UINT WM_SHOW_PRINTED_PAGE = 9729;  // to the layout view: wParam the printed page, lParam 1 lay out
constexpr UINT WM_SHOW_SECTION = 9730;       // to the layout view: wParam the section
constexpr UINT WM_REBUILD_REPORT_TREE = 9234;  // to the main frame

// The recent lists of the document template.
enum RecentList { kRecentTemplates = 0, kRecentProjects = 1 };

class REPORTDOCUMENT_EXPORT CReportPavimoDoc : public CDocument {
    DECLARE_DYNCREATE(CReportPavimoDoc)

public:
    // The selection values of InitialTemplateSelection.
    enum InitialTemplate { kLastUsedTemplate = 0, kDefaultTemplate = 1, kNoTemplate = 2 };
    static constexpr BYTE kBodyEnd = 0x1A;

    CReportPavimoDoc();
    ~CReportPavimoDoc() override;

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR path) override;
    void Serialize(CArchive& ar) override;
    void ReportSaveLoadException(LPCSTR path, CException* failure, BOOL saving, UINT defaultPrompt) override;
    // Refused (and asked again afterwards) while the project is being made.
    BOOL SaveModified() override;
    // The title (the template's file name) names the print job, but never
    // reaches the frame: the caption shows m_strName.
    void SetTitle(LPCSTR title) override { m_strTitle = title != nullptr ? title : ""; }
    // Sets the flag, then the main window's caption follows.
    void SetModifiedFlag(BOOL modified = TRUE) override;
    // Marks the template changed when what a save would write differs from
    // what it held when it was last opened, made or saved. The program calls
    // it whenever its queue is empty, after each command.
    void NoteChanges();
    // Runs the layout's fill of the tables from the project (it answers the
    // pages), which changes no template.
    int FillTables(const std::function<int()>& fill);
    // Runs a fit of the view to a line or a picture: placed in its band as
    // it is drawn, which changes no template either.
    void FitToBand(const std::function<void()>& fit);
    // The application sets how the caption shows the name and the flag.
    using CaptionSink = std::function<void(const CString& name, BOOL modified)>;
    static void SetCaptionSink(CaptionSink sink);

    int NewReport();
    BOOL OpenProject(LPCSTR path);
    // The decoded project's handle, or 0 after the message of what failed.
    HGLOBAL LoadProjectFile(CFile& file);
    // The bytes after the first end-of-head byte; null when there is none.
    static const BYTE* FindProjectBody(const BYTE* buffer, std::size_t length);
    void RefreshReport(bool force);
    void ResetItemsOfType(int type);
    void RememberFile(const CString& path, int list);
    // Writes the template to the chosen path, which becomes the document's
    // and the stored template path, a recent entry and the last used template.
    BOOL SaveTemplateAs(const CString& path);
    void OnSelectLanguage();
    // Command 605: a decoded project in more than one language.
    bool CanSelectLanguage() const;
    // Command 633: a loaded project.
    bool CanSelectPanelPages() const;

    // The preferences sheet, first showing the page the number names (1 or 2
    // directories, 3 styles, 4 fields, 5 paper, 7 panel pages, else general).
    INT_PTR ShowPreferences(int page);

    void SetCommandLine(ReportCommandLine* commandLine) { m_pCommandLine = commandLine; }
    const ReportCommandLine& GetCommandLine() const { return m_pCommandLine != nullptr ? *m_pCommandLine : m_ownCommandLine; }
    // The file name of the disk project codec; tests name another.
    static void SetProjectCodecFile(const char* file);
    // The document of the program, or null.
    static CReportPavimoDoc* Current();

    CReport* m_pReport = nullptr;
    CProject* m_pProject = nullptr;
    CReportGraph* m_pGraph = nullptr;
    sPROJECT* m_pProjectImage = nullptr;
    HGLOBAL m_hProjectImage = 0;
    std::vector<BYTE> m_fileBuffer;
    bool m_bCanSave = true;
    bool m_bViewReady = false;
    // The controller libraries' scan hands window messages on; a close that
    // comes meanwhile waits for the project to be whole.
    bool m_bMakingProject = false;
    bool m_bCloseAsked = false;
    // True while the project is being made: the report is about to be
    // replaced and the tree shows it still.
    bool IsMakingProject() const { return m_bMakingProject; }
    // A menu command, key command or tool button given while the project is
    // made waits: it is kept (true) and posted to the main window, in the
    // order given, once the project is whole. False when it may run now.
    bool DeferCommand(WPARAM wParam, LPARAM lParam);
    CString m_strName;
    CString m_strProgramFolder;
    CString m_strTemplatePath;
    // The pages of the open project, all selected when it opens.
    CPanelPageList m_panelPages;
    // The numbers of the chosen pages as the cross reference table reads
    // them; kept here, with the tables, so that it lives as long as they do.
    CUIntArray m_chosenPanelPages;
    // The report contents table's inputs: the entries pagination collects
    // for the whole report, and the placed tables while pages are counted.
    cont_desc m_contents;
    CPreviewList m_contentsPreview;

    // Commands.
    void OnNewTemplate();
    void OnOpenProject();
    void OnSaveTemplateAs();
    void OnPreferences(UINT command);
    void OnUpdateSelectLanguage(CCmdUI* ui);
    void OnUpdateSelectPanelPages(CCmdUI* ui);

protected:
    // A fresh project object with its controller libraries and font folder.
    void makeProject();
    // The template read from the open file; false when it failed and
    // nothing changed.
    bool readTemplate(CFile& file);
    void afterTemplateRead();
    void releaseFilledTables();
    void rebuildPanelPageList();
    void enterTemplateFolder();
    void updateCaption();
    HGLOBAL decodeBody(HMODULE codec, const BYTE* body, std::size_t length);
    std::vector<BYTE> storedForm();

    // The style and field containers this document made or read.
    std::unique_ptr<CFontContainer> m_pStyles;
    std::unique_ptr<CFieldContainer> m_pFields;
    ReportCommandLine* m_pCommandLine = nullptr;
    ReportCommandLine m_ownCommandLine;
    // The commands that wait for the project (WM_COMMAND's parameters).
    std::vector<std::pair<WPARAM, LPARAM>> m_deferredCommands;
    // What a save wrote or would have written when the flag was last cleared.
    std::vector<BYTE> m_storedForm;

    DECLARE_MESSAGE_MAP()
};

// Commands of the document.
constexpr UINT ID_NEW_TEMPLATE = 404;
constexpr UINT ID_OPEN_PROJECT = 406;
constexpr UINT ID_OPEN_PROJECT_TOOLBAR = 420;
constexpr UINT ID_SAVE_TEMPLATE_AS = 57604;
constexpr UINT ID_PREFERENCES = 229;
constexpr UINT ID_PREFERENCES_GENERAL = 600;
constexpr UINT ID_PREFERENCES_DIRECTORIES = 601;
constexpr UINT ID_PREFERENCES_STYLES = 602;
constexpr UINT ID_PREFERENCES_FIELDS = 603;
constexpr UINT ID_SELECT_LANGUAGE = 605;
constexpr UINT ID_PREFERENCES_HIDDEN = 630;
constexpr UINT ID_SELECT_PANEL_PAGES = 633;
constexpr UINT ID_PAGE_SETUP = 353;

// The image list of the report structure tree, one picture per kind of
// node; built once at start-up, deleted at exit.
REPORTDOCUMENT_EXPORT HIMAGELIST CreateTreeImages();
REPORTDOCUMENT_EXPORT HIMAGELIST GetTreeImages();
REPORTDOCUMENT_EXPORT void DestroyTreeImages();

// The report's window handles the document talks to; tests register their own.
REPORTDOCUMENT_EXPORT void SetReportMainWindow(HWND window);
HWND GetReportMainWindow();
