// The project document: the open project with its transaction model. Every
// change runs as a command through DoCommand and is kept for undo when it is
// undoable; views and observers hear of each command by its type number.
#pragma once

#include <memory>
#include <vector>

#include "pavimoshell_export.h"
#include "afxui/afxwin.h"
#include "model/touch/TrendBufferVector.h"
#include "model/macros/MacroChangeWalks.h"
#include "mvc/MvcTransactionModel.h"
#include "pageview/commands/MacroCmds.h"
#include "pageview/views/MirakWindow.h"
#include "pageview/commands/PageCmdHost.h"
#include "pageview/commands/PageEditHost.h"
#include "pageview/commands/PavCmd.h"
#include "pageview/commands/LanguageCmds.h"
#include "pageview/commands/SetupCmds.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/DocumentHosts.h"
#include "kernel/objects/LayerData.h"
#include "shell/app/LockFile.h"
#include "shell/project/ProjectHeaderFile.h"

class PAVIMOSHELL_EXPORT CPavimoDoc : public CDocument,
                                      public MvcTransactionModel,
                                      public virtual PavCommandHost,
                                      public PageEditHost,
                                      public PageCmdHost,
                                      public MacroCmdHost,
                                      public SetupCmdHost,
                                      public LanguageCmdHost {
    DECLARE_DYNCREATE(CPavimoDoc)

public:
    CPavimoDoc();
    ~CPavimoDoc() override;

    // Runs the command: nonzero when it executed. A command that did not run
    // stays with its creator.
    int DoCommand(CPavCmd* command);
    int Do(MvcCommand* command) override;

    void BroadcastCommand(CPavCmd* command) override;
    void NotifyObservers(void* sender, MvcCommand* message) override;
    void OnCommandExecuted(void* sender, CPavCmd* command, void* extra, int flag) override;
    // Marks the packed data for rewriting on save; TRUE also marks the document modified.
    void SetDataChanged(BOOL changed);
    BOOL IsDataChanged() const { return m_bDataChanged; }
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL modified = TRUE) override;
    // ROM and old-project paths never name the document (their import names
    // it after the ".ppr" it becomes); a changed name is broadcast; only
    // project files enter the recent list.
    void SetPathName(LPCSTR path, BOOL addToRecent = TRUE) override;
    // The frames of the document's views show the new title at once.
    void SetTitle(LPCSTR title) override;
    // The configured undo levels (the project manager's "UndoRedoSize").
    int GetUndoLevels() const { return m_nUndoLevels; }

    // Adds (removes) the model's observers that live beside the document:
    // the project workspace window of the main frame, when there is one.
    void RegisterObservers();
    void UnregisterObservers();

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR path) override;
    BOOL OnSaveDocument(LPCSTR path) override;
    void OnCloseDocument() override;
    // Opens a file of the project with writing by others denied and
    // registers it for the project's locks.
    CFile* GetFile(LPCSTR path, UINT openFlags, CFileException* error) override;

    void OnFileSave();
    void OnFileSaveAs();
    // The project's texts into a CSV file and back (the engine of editor/text).
    void OnExportStrings();
    void OnImportStrings();

    // The project's files and editor-side settings.
    const CString& GetProjectFolder() const { return m_strProjectFolder; }
    const CString& GetDataFilePath() const { return m_strDataFilePath; }
    // The next save then names its data file after its own target.
    void ClearDataFilePath() { m_strDataFilePath.Empty(); }
    // The data file's absolute path (relative ones lie in the project
    // folder); empty while the project has none.
    CString GetDataFileFullPath() const;
    const std::vector<CLayerData>& GetLayers() const { return m_layers; }
    const HeaderViewSettings& GetViewSettings() const { return m_viewSettings; }
    // The panel display model of the open project; null without one.
    CMirakWindow* GetMirakWindow() const { return m_pMirakWindow.get(); }
    BOOL IsParallelModeDisabled() const { return m_bParallelModeDisabled; }
    const CLockFileList& GetLockFiles() const { return m_lockFiles; }
    BOOL HasProject() const { return m_pProject != nullptr; }

    // The header file of a target, the data file beside it, and the backups
    // made before the data file is rewritten.
    // False when the header could not be written (the writer has said so).
    bool WriteHeaderFile(const CString& target);
    void BackupProjectFiles(const CString& headerPath);
    BOOL SaveDataFile(bool* told = nullptr);
    // The plug-in of a new project: the internal controller's or the one
    // "TargetLib" names, from the program folder.
    void LoadNewProjectDriver();

    // The data chunks of the open project; null without one.
    CDocumentChunks* GetChunks() const { return m_pChunks.get(); }
    // Builds every chunk from the image (the document's hosts are installed
    // first); quiet leaves out the information messages of a new project.
    // Always TRUE.
    BOOL BuildFromImage(sPROJECT* project, BOOL quiet);
    // Writes every chunk back into the image: target 4 for graphic panels, 3
    // for character panels (GetCommitTarget chooses by the panel model).
    // FALSE when a part could not be stored (memory ran out): the image is
    // then incomplete and must not be written anywhere.
    BOOL CommitToImage(int target);
    // Every page and special page passes its own check; a passed check is
    // kept until the panel model changes.
    BOOL AreAllPagesValid();
    // The panel model changed: the next save checks the pages again.
    void RecheckPages() { m_bPagesValid = FALSE; }
    // After every commit: the touch objects made only for the image (text
    // boxes on character panels, bitmap touch objects) leave the pages.
    void RemoveCommitTouchCells();
    int GetCommitTarget() const;
    // An image that leaves the editor: set by the ROM and USB writers, the
    // download and the memory-use display for the duration of their commit,
    // which then writes the tables that only such images carry. `noList`:
    // the export writes no SVG list file.
    void SetImageExport(BOOL on, LPCSTR exportPath = nullptr, BOOL noList = FALSE);
    BOOL IsImageExport() const { return m_bImageExport; }
    // On character panels: puts the marks of large texts and touch areas
    // into the pages' stored planes for the panel (flag TRUE, after the
    // commit of an image export) or takes them out again (FALSE, at the
    // export's end and when a project is built from an image).
    void UpdateTextModeCells(BOOL flag);
    // An image decoded from a ROM file: built as an opened project, then the
    // fields take their TrueType message texts back from it.
    BOOL BuildFromRomImage();
    // A project image uploaded from a panel or read from a USB stick (now
    // g_pProject) becomes the document's project: its panel model is settled
    // (the user picks one when none is installed), the panel on the
    // transfer link is asked for its touch and object capabilities, the
    // chunks are built and the project is saved at `target`, or through
    // Save As when the target is empty.
    void AdoptUploadedImage(LPCSTR target);
    // Replaces the open project (if any) with the project image of a USB
    // stick's transfer folder; FALSE, with the open project kept, when the
    // folder holds no image that can be read.
    BOOL UploadFromUsb(LPCSTR source);
    // A decoded project image (a movable block, now the document's) replaces
    // the open project as AdoptUploadedImage describes; FALSE, with the open
    // project kept and the block freed, when the block cannot be used.
    BOOL TakeOverProjectImage(HGLOBAL image, LPCSTR target);
    // Before an image is built for the panel (download, ROM or USB image,
    // memory use): the internal controller takes the protocol number its
    // driver runs under.
    // Before that, the tag folder of the image (+802) is built from the
    // project's tags for the panel-network nodes whose drivers read it, and
    // every reference bound to one of them gets its folder index. FALSE,
    // after a message, when the folder cannot hold the tags.
    BOOL PrepareControllerTags();
    // After the image left: the references lose their folder indices and,
    // when the first protocol's plug-in reads old tags, the folder goes.
    void ReleaseControllerTags();
    // The checks an image for the panel passes before it is written (the
    // old S5 protocol refused with 10226, the trend windows and trend
    // memory, the touch cell heights with 10412); FALSE stops the write.
    BOOL CheckImageWrite();
    // The project as a ROM file of the memory card: the checks, the commit
    // of an exported image, the image builder; FALSE when a check stopped
    // it or the file could not be written (the builder's message shown).
    BOOL WriteRomFile(LPCSTR name);
    // The save under a name with the ROM extension (DocumentRomFile.cpp):
    // 10372 when the upload information is not transferred, the folder
    // rule of the ROM file, the document's name unchanged.
    BOOL SaveAsRomFile(const std::string& target);
    // Graphic panels, before the commit: every attribute field learns the
    // objects it covers, and the pixel rectangles the field covering them.
    void LinkAttributeFields();
    // Export images carry the object link tables of the setup block (+44
    // graphic panels, +48 and +52 character panels), built from the pages of
    // both lists; an image from a ROM file gives the objects their entries
    // back.
    void StoreObjectLinks(int target);
    void LoadObjectLinks();
    // Before the commit: every bitmap of the database gets the name it is
    // stored under; a bitmap chained to one with the same picture takes that
    // one's name unless it keeps its own.
    void AssignBitmapNames();
    // The largest zoom (50 to 800 %) at which the page fits the frame of the
    // document's first view; 50 without one.
    int GetFitZoom() const;

    // The page editor's view of the document: its pages, the layer list and
    // the data services of the open project.
    CPageData* FindEntry(int pageNumber) override;
    std::vector<CPageData*> GetAllPages() override;
    CLayerList& GetLayerList() override { return m_layers; }
    model::PavimoDocServices* GetServices() override { return m_pChunks.get(); }
    int RunCommand(CPavCmd* command) override { return DoCommand(command); }
    int GetCurrentPageNumber() override;
    void AddModelObserver(IMvcObserver* observer) override { AddObserver(observer); }
    void RemoveModelObserver(IMvcObserver* observer) override { RemoveObserver(observer); }
    // The page commands' view of the document: the current page, the data
    // that names pages by number, the alarm documents and the page frame.
    int GetCurrentPage() const override { return m_nCurrentPage; }
    // A changed page becomes current and the title names it.
    void SetCurrentPage(int page) override;
    CPageVector* GetPageVector() override;
    sPROJECT* GetProject() override { return m_pProject; }
    CAlarmData* GetAlarmData() override;
    model::KeyMacroLists* GetKeyMacroLists() override;
    CMacroKeyDataVector* GetPageKeyMacros(int pageNumber) override;
    std::vector<std::vector<CMacroKeyData*>> GetKeyMacroTableKeys() override;
    // The global keys, every page's keys and the System page's keys drop
    // their references to the object; lists left with invalid keys are
    // purged.
    bool RemoveObjectKeyReferences(DWORD objectNumber) override;
    model::PavimoDocServices* GetDocServices() override { return m_pChunks.get(); }
    CMultiPageRecipeData* GetMultiPageRecipe() override;
    CTransferPlcData* GetTransferData() override;
    CMLImp* GetTextTable() override;
    void TellAlarmDocuments(CPavCmd* command) override;
    void CloseAlarmBlockDocument(CAlarmBlock* block) override;
    void ActivatePageFrame() override;
    int GetFitZoom() override;
    void RefreshPageNames() override;
    bool SpecialPageMenusEnabled() const override;
    // ---- what the setup commands ask (DocumentPanelAdapt.cpp) ----
    CPageVector* GetSpecialPageVector() override;
    CPanelDisplayData* GetPanelModelChunk() override;
    CPanelRPTData* GetReportChunk() override;
    void FollowPanelModel(const sDISPLAYREC& before) override;
    BOOL ReloadProtocolDrivers(WORD protocolCode) override;
    BOOL ApplyNetworkChange(WORD protocolWord, BYTE networkEnabled, WORD panelCode) override;
    void FollowNetworkChange() override;
    void CheckAlarmBufferLimit() override;
    // The project follows a changed panel model: fonts, recipe placement,
    // pages, special pages, character cells, alarms, passwords and the
    // macros' firmware-dependent actions.
    virtual void AdaptToDisplaySetup();
    // The resources a connected panel reported become the project's panel
    // model and setup, as one panel change.
    void ApplyPanelResources(const struct PanelResources& resources);

    // The title: the file title, " : " and the current page's name, with
    // "*" while the project is modified.
    void UpdatePageTitle();

    // The page views of the document: each ends its pending in-place edit,
    // so that what was typed becomes a command before an undo, a save or a
    // close, or before a page goes. A modified project is asked about only
    // after that, so no edit in progress is lost unasked.
    void CommitPendingEdits() override;
    BOOL SaveModified() override;

    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* ui);
    void OnUpdateEditRedo(CCmdUI* ui);
    void OnUpdateFileSave(CCmdUI* ui);
    void OnUpdateCheckFirmwareVersions(CCmdUI* ui);
    void OnCheckFirmwareVersions();
    void OnMemoryUse();
    void OnTimeSchedulerTriggers();
    void OnUpdateTimeSchedulerTriggers(CCmdUI* ui);
    void OnUpdateConfigureCameraChannels(CCmdUI* ui);

    // ---- what the page editor asks of the project (DocumentEditHooks.cpp) ----
    // The first protocol's plug-in is the old Simatic S5 driver.
    bool UsesOldControllerDriver() override;
    bool OffersSvgPictures() override;
    // Opens the trend buffer dialog on a new empty list; OK replaces the
    // project's buffers by it.
    void DefineTrendBuffers() override;
    // The same dialog on copies of the project's buffers.
    void EditTrendBuffers();
    // Every touch object of every page and special page takes the font; the
    // project's data is then changed.
    void ApplyTouchObjectFont(const LOGFONT& font) override;
    // The panel fonts are made again from their descriptions, then the
    // image's panel font bitmap is built anew where the panel shows one.
    void RebuildPanelFont(bool fontBitmap) override;
    // The ordinary page being edited, kept while a special page is shown.
    int GetDisplayPage() const override;
    // The project tree's selected item, as the page selection keeps it.
    long GetSelectedTreeItem() override;
    void SelectTreeItem(long item) override;
    // The project tree of the main frame's workspace selects the page's node.
    void SelectPageNode(int page) override;
    // The key-macro lists as the macro commands find them (DocumentMacroHosts.cpp).
    CMacroKeyDataVector* GetKeyMacroList(int listId) override;
    void MarkMacrosChanged() override { SetDataChanged(TRUE); }
    model::PavimoDocServices* GetMacroServices() override { return m_pChunks.get(); }
    // Nested pairs show one wait cursor until the outermost pair ends.
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    // Some object of the current page is a recipe menu field.
    bool CurrentPageHasRecipe() override;
    // The recipe window of the page (an open one comes forward); the
    // workspace node it yields, 0 for none.
    int OpenPageRecipe(int page, const CString& title) override;

protected:
    int m_nDisplayPage = 1;
    int m_nWaitCursorDepth = 0;
    std::unique_ptr<CWaitCursor> m_pWaitCursor;
    // ---- end of the page editor's requests ----

protected:
    // The Undo or Redo item text: "&" + the prompt's short form, the label
    // of the top command and the accelerator; the label only when enabled.
    void updateUndoRedoItem(CCmdUI* ui, MvcCommand* top, UINT promptId, LPCSTR accelerator);
    BOOL canReverse(MvcCommand* top) const;

    // The data file as a path to open (relative ones lie in the project folder).
    CString resolvedDataFilePath() const;
    void applyParallelMode();
    void writeClosingDefaults();
    void releaseProject();
    // A new panel display model with the INI files' settings and the
    // project's grid and zoom.
    void startPanelDisplay();
    // The panel model of a new project: the main INI file's model file, or
    // its display type (the first listed display when it names none).
    void loadNewProjectPanelModel();
    BOOL importOldProject(const std::string& path);
    bool mustSaveImportAtOnce() const;
    // The image's network block names a file that is not there.
    bool networkFileMissing() const;
    // A project without a header file: default layers and view settings and
    // a new panel display model.
    void startHeaderlessProject();
    // The open project and its plug-in released for an uploaded one.
    void releaseForUpload(HGLOBAL oldImage);
    // The plug-in of the project now in the image: loaded into the kept first-protocol module,
    // its file name kept for the next new project.
    void loadImagePlugin(sPROJECT& project);
    BOOL importRomFile(const std::string& path);
    // Build steps: the compatibility alarms become an alarm block (message
    // 9910); the old-tag step of PrepareControllerTags; the open step that
    // moves the tags of the image's tag folder, and of a CoDeSys
    // controller's symbol file, into the project's tag list.
    void convertCompatAlarms(sPROJECT& project);
    void settleCompatAlarms(sPROJECT& project);
    BOOL importControllerOldTags();
    void importLegacyTags(sPROJECT& project);

    int m_nUndoLevels = 0;
    BOOL m_bDataChanged = FALSE;
    BOOL m_bPagesValid = TRUE;
    struct sPROJECT* m_pProject = nullptr;
    CLockFileList m_lockFiles;
    BOOL m_bParallelModeDisabled = FALSE;
    std::vector<CLayerData> m_layers;
    HeaderViewSettings m_viewSettings;
    BOOL m_bSaveAsRunning = FALSE;
    CString m_strProjectFolder;
    CString m_strDataFilePath;
    std::unique_ptr<CMirakWindow> m_pMirakWindow;
    // Set while a project of the older generation is imported.
    BOOL m_bImporting = FALSE;
    // Set while an image the panel ran (a ROM file, an upload) is built: its
    // panel setup keeps the features the panel reported.
    BOOL m_bBuildingPanelImage = FALSE;
    BOOL m_bImageExport = FALSE;
    // The stored planes carry the panel's large-text and touch-area marks.
    BOOL m_bTextMarks = FALSE;
    BOOL m_bNoSvgList = FALSE;
    CString m_strExportPath;
    // The chunks of the open project, and the model's hosts they are seen
    // through while the project is open.
    std::unique_ptr<CDocumentChunks> m_pChunks;
    std::unique_ptr<CDocumentHosts> m_pHosts;
    std::unique_ptr<class CDocumentMacroHosts> m_pMacroHosts;
    void releaseChunks();
    // Before a commit: each page's SVG file, for an image that leaves the
    // editor on a graphic panel; none otherwise.
    void prepareSvgPages(int target);
    // The page being edited (from 1) or the command id of the special page shown.
    int m_nCurrentPage = 1;
    // The key-macro lists as the page commands last walked them.
    // Runs the trend buffer dialog on the list; OK runs the setup command.
    void RunTrendBufferDialog(std::unique_ptr<CTrendBufferVector> edited);
    std::unique_ptr<model::KeyMacroLists> m_pPageKeyLists;
    DECLARE_MESSAGE_MAP()
};
