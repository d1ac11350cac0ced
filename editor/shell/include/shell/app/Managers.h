// The command-target managers under the main frame. The communication
// manager handles no command of its own; the transfer, options, project,
// page, panel and controller managers grow with the commands they carry.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pavimoshell_export.h"
#include "afx/CString.h"
#include "controllers/TagDictionaries.h"
#include "modelservices/ControllerMgr.h"
#include "pageview/commands/ProjectSettingsCmds.h"
#include "shell/controllers/EditorControllerCommandHost.h"
#include "shell/project/EditorTagHost.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "shell/app/PavMgr.h"
#include "projecttext/NiceFont.h"
#include "projecttext/SystemFonts.h"
#include "win32ui/gdi.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"

class CCmdUI;
class CFieldRec;
class CGraphLibDlg;
class CLayersDlg;
class CPavimoApp;
class CPavimoDoc;
class CPlcAddress;
class CPlcInfo;
class CPlcInfoList;
class CTagVector;
class MDCTagMgr;
class MECPlcDriver;

class CCommMgr : public CPavMgr {
    DECLARE_DYNAMIC(CCommMgr)

public:
    using CPavMgr::CPavMgr;
};

// The commands that move data between the editor and a panel (the
// Transfers menu, its keys and buttons); each runs its checks and then the
// dialog that does the work (TransferMgr.cpp).
class PAVIMOSHELL_EXPORT CTransferMgr : public CPavMgr {
    DECLARE_DYNAMIC(CTransferMgr)
    DECLARE_MESSAGE_MAP()

public:
    using CPavMgr::CPavMgr;
    // The main window closes: a dialled modem connection is hung up when
    // the options ask for it.
    ~CTransferMgr() override;
    // Set while a project uploaded from a panel waits to be saved.
    BOOL m_bUploadedProject = FALSE;
    // Set from the commit of a download until its dialog has closed.
    BOOL m_bDownloadRunning = FALSE;
    // The telephone number the modem dial dialog dialled last.
    CString m_strLastDialled;

    // The link probe before a download (mode 0) or an upload (mode 1): TRUE
    // when a panel answers on the configured link; a failure has been shown.
    // An Ethernet probe waits under the transfer dialog of the mode.
    BOOL ProbeLink(int mode = 0);

    void OnDownload();
    void OnUpload();
    // "Check Firmware Versions" of the document: the firmware check over the
    // panel link in the transfer dialog.
    void CheckFirmwareVersions(CPavimoDoc& document);
    void OnGetPanelResources();
    void OnUpdateGetPanelResources(CCmdUI* ui);
    void OnSwitchToConfiguration();
    void OnSwitchToOperation();
    void OnStartPanel();
    void OnPickPanel();
    void OnEraseProtocols();
    void OnEraseNiceFonts();
    void OnFirmwareRescue();
    void OnPassThroughConfig();
    void OnPassThroughStart();
    void OnPassThroughStop();
    void OnUpdatePassThrough(CCmdUI* ui);
    void OnDialModem();
    void OnHangUpModem();
    void OnUpdateModem(CCmdUI* ui);
    void OnUpdateDownload(CCmdUI* ui);
    void OnUpdateNetworkLink(CCmdUI* ui);
    void OnUpdatePickPanel(CCmdUI* ui);
    void OnUpdateCardDownload(CCmdUI* ui);
    void OnUpdateCardFormat(CCmdUI* ui);
    void OnUpdateUsbDownload(CCmdUI* ui);
    void OnUpdateFirmwareRescue(CCmdUI* ui);
    // The USB stick's project files and panel code files, and the project
    // read back from a stick.
    void OnDownloadToUsb();
    void OnUploadFromUsb();
    // The user memory card through the card program.
    void OnDownloadToCard();
    void OnFormatCard();
};

#include "shell/options/OptionsMgr.h"

#include "shell/document/PageMgr.h"

#include "sIOMODULE.h"

// A panel-network node as the panel setup sheet lists it (134 bytes): node
// key (u16 at 0), protocol number (u16 at 2), special flag (4), driver name
// (char[64] at 6, "Unknown" without a plug-in) and model name (char[64] at 70).
using sNETNODEID = std::array<BYTE, 134>;

// A "Panels" folder lies in the program folder.
BOOL PanelsFolderExists(const std::string& programFolder);

class PAVIMOSHELL_EXPORT CPanelMgr : public CPavMgr {
    DECLARE_DYNAMIC(CPanelMgr)
    DECLARE_MESSAGE_MAP()

public:
    // Reads the panel I/O modules of the main INI file.
    explicit CPanelMgr(CWnd* owner = nullptr);

    // "code,name,input bytes,output bytes" (code in four digits, the name
    // cut to 31 characters); a missing or malformed part stays 0 or empty.
    static sIOMODULE ParseIOModule(const std::string& text);
    // NumModules entries named "0", "1", ... of [IOModules] in the file.
    static std::vector<sIOMODULE> ReadIOModules(const std::string& iniFile);
    const std::vector<sIOMODULE>& GetIOModules() const { return m_ioModules; }
    // The first firmware type the current panel model file lists; 0 without
    // a model file or a listed type.
    WORD GetFirmwareType() const;
    // The model file of the current panel model in the program's "Panels"
    // folder; empty when the model names none that exists.
    std::string GetModelFilePath() const;
    // The memory block size of the current panel model: the default item of
    // its "BlockSize" list for the panel's firmware version, n, gives
    // (n + 1) x 32768 bytes; 0 without a model file or the key.
    int GetBlockSize() const;
    // "&Panel Font...": the open edits are finished, then "Select Font" runs.
    void OnPanelFont();
    // "Panel &Setup...": the sheet on working copies, taken as one panel
    // setup command; without a "Panels" folder 9939 is shown instead.
    void OnPanelSetup();
    // "&Network Setup...": the network configuration, or the new-network
    // wizard for a project without nodes; offered with feature bit 0x02.
    void OnNetworkSetup();
    void OnUpdateNetworkSetup(CCmdUI* ui);
    // The project's network nodes, each with its plug-in's driver and model
    // names (nodes that cannot be read are left out).
    static std::vector<sNETNODEID> BuildNetNodeIds(const sPROJECT& project);
    // The plug-in of the protocol code becomes the first protocol's and
    // gives the project's first protocol its defaults (and the second's,
    // when the code names one the panel allows); always TRUE.
    static BOOL ReloadProtocolDrivers(sPROJECT& project, WORD protocolCode);
    // The project is addressed anew with the protocol word; with the network
    // enabled the drivers follow the panel's code.
    static BOOL ApplyNetworkChange(sPROJECT& project, WORD protocolWord, BYTE networkEnabled, WORD panelCode);
    // "Panel Controller &Interface...": the interface sheet on the project;
    // offered while a controller of the project allows reserved areas.
    void OnPanelControllerInterface();
    void OnUpdatePanelControllerInterface(CCmdUI* ui);
    // The smooth fonts the transfer sends; their blocks go with the manager.
    text::CNiceFont& GetNiceFont() { return *m_pNiceFont; }

private:
    std::unique_ptr<text::CNiceFont> m_pNiceFont = std::make_unique<text::CNiceFont>();
    std::vector<sIOMODULE> m_ioModules;

public:
    // The application's touch level and touch bit, derived from the panel
    // display setup; with a panel's 65-byte identification reply, the
    // setup's touch bits are first set from the reply. They start at level
    // 3 with the bit set.
    static void UpdateTouchLevel(const BYTE* identification);
    static int GetTouchLevel();
    static int GetTouchBit();
    // The touch folder code the project data file stores for them.
    static int GetTouchFolderCode(int level, int bit);
    // The level and bit of a touch folder code an opened project stored, so
    // that its next save stores the same code; a code no level gives leaves
    // them as they are.
    static void TakeTouchFolderCode(int code);
};

// The controller side of the project: the installed driver list, the
// preparation of a caller's driver object for a field or a protocol code,
// the switch of the first protocol's plug-in and the pair checks. It is the
// data model's controller manager while it lives.
class PAVIMOSHELL_EXPORT CControllerMgr : public CPavMgr, public model::ControllerMgr {
    DECLARE_DYNAMIC(CControllerMgr)
    DECLARE_MESSAGE_MAP()

public:
    explicit CControllerMgr(CWnd* owner = nullptr);
    ~CControllerMgr() override;

    CPlcInfoList& GetPlcInfoList() { return *m_pPlcInfoList; }
    // [dORO] EnableiPLC, and that with the internal controller's plug-in
    // answering its proxy probe.
    int IsInternalControllerEnabled() const { return m_nInternalControllerEnabled; }
    BOOL IsInternalControllerAvailable() const { return m_bInternalControllerAvailable; }
    BOOL IsS5OldDriver() const { return m_bS5Old; }

    // Non-zero when `driver` now points at the loaded driver, with its
    // controller setup, that serves the code in the document (null: the
    // current one).
    int LoadDriverForProtocol(CPavimoDoc* document, WORD code, MECPlcDriver& driver);
    int LoadSpecialDriver(CPavimoDoc* document, MECPlcDriver& driver, WORD code);
    int LoadNetworkNodeDriver(CPavimoDoc* document, MECPlcDriver& driver, WORD code);
    int LoadProtocolDriver(CPavimoDoc* document, MECPlcDriver& driver, WORD code);
    // The panel's system-variable plug-in with the document's language
    // count, its internal-variable names and its controller setup.
    int LoadSysVarDriver(CPavimoDoc* document, MECPlcDriver& driver);
    // A field object: its system-variable driver, or the driver of its
    // protocol code (in a network project a code naming no node takes the
    // first controller node and keeps it); when none serves it, its address
    // flags are derived again from its node and the code is tried once more.
    int LoadDriverForField(CFieldRec* field, MECPlcDriver& driver);
    // A bare packed field record: its system-variable driver, or the driver
    // of its protocol code (0 takes the project network's first controller
    // node and is written back).
    int LoadDriverForFieldRecord(tagFIELDREC* field, MECPlcDriver& driver);
    // A controller address: its protocol code (0 takes the project
    // network's first controller node and is written back).
    int LoadDriverForAddress(CPlcAddress* address, MECPlcDriver& driver);
    // The installed driver of a project code after a reload of the list.
    CPlcInfo* FindPlcInfo(WORD projectCode, BOOL forceScan);
    // The plug-in file becomes the kept first-protocol module.
    BOOL LoadFirstProtocolModule(const CString& fileName, sTARGSETUP& workingCopy);
    // The panel's internal controller becomes the first protocol's plug-in
    // (its defaults fill the working copy); FALSE when it is already or
    // cannot be loaded.
    BOOL UseInternalDriverAsFirst(sTARGSETUP& workingCopy);

    // With a second protocol on, the first protocol's plug-in is loaded
    // again; 0 when the second protocol is off or the panel has none.
    int ReloadFirstProtocolModule();
    // The project's controllers changed: the network node list is rebuilt
    // and the old Simatic S5 protocol is announced.
    void OnControllerChanged() override;

    BOOL CheckNetworkPair(WORD code1, WORD code2, int networkKind, int order, CString* message);
    BOOL CheckNetworkControllers(WORD code1, WORD code2, BOOL checkSerialPort);
    BOOL UsesEthernet(WORD code);
    void SetSecondProtocol(WORD code);

    // The open tag managers of the project's dictionaries.
    controllers::TagDictionaries& GetTagDictionaries() { return m_tagDictionaries; }
    MDCTagMgr* FindTagMgr(const CString& dictionary) const;
    // The tag manager of the dictionary the network node list names for the
    // node; null without one.
    MDCTagMgr* GetNodeTagMgr(WORD protocolCode, WORD nodeCode) const;
    // "group.tag" of the dictionary tag with the address's address text and
    // data format, as the address's driver gives them; empty without one.
    CString FindTagNameForAddress(const uPLCADR& address);
    // The controller address, in the node driver's form, of the tag that a
    // full name ("group.tag" or "dictionary.group.tag") names in the node's
    // dictionary; zero when no tag has that name.
    uPLCADR ResolveTagAddress(const std::string& fullName, WORD protocolCode, WORD nodeCode);

    // Set when the user chose to bind the project's controllers to tag
    // dictionaries.
    BOOL AreTagDictionariesConfigured() const { return m_bTagDictionariesConfigured; }
    // Opens the dictionaries the node list names, closes the others and
    // validates the fields against their tags; 1.
    int RefreshTagDictionaries(BOOL showAllMatch);
    // Every page object, then the reserved areas and the other controller
    // addresses of the project, takes the tag its address has.
    void ConnectAllToTags();
    void ConnectReservedAreaTags();

    // "&Configure Controller...": with no project the installed drivers are
    // only listed; a network project runs the setup dialogs of its
    // protocols and rewrites the panel's own nodes; any other project
    // chooses its controller mode and protocols in "Configure Controllers".
    void ConfigureController();
    void OnConfigureController() { ConfigureController(); }
    // The default field record's node code names a node of its protocol's
    // setup.
    void UpdateDefaultFieldNode(tagFIELDREC& field);

    // "Configure &Tag Dictionaries...", "Tag &Validation", "Connect to Tags"
    // and "Personal Computer &Bridge Setup ...".
    void OnConfigureTagDictionaries();
    void OnTagValidation();
    void OnUpdateTagValidation(CCmdUI* ui);
    void OnConnectToTags();
    void OnUpdateConnectToTags(CCmdUI* ui);
    void OnBridgeSetup();
    void OnUpdateBridgeSetup(CCmdUI* ui);

    // model::ControllerMgr
    std::unique_ptr<model::PlcDriverSession> LoadDriverForField(model::PavimoDocServices* document,
                                                                const tagFIELDREC& field) override;

private:
    void ViewControllers();
    void ConfigureNetworkProject(CPavimoDoc& document);
    void ConfigureProjectControllers(CPavimoDoc& document);

    std::unique_ptr<CPlcInfoList> m_pPlcInfoList;
    int m_nInternalControllerEnabled = 0;
    BOOL m_bInternalControllerAvailable = FALSE;
    uPLCSETUP m_nodeSetup{};
    BOOL m_bS5Old = FALSE;
    BOOL m_bInternalSettingsChanged = FALSE;
    controllers::TagDictionaries m_tagDictionaries;
    std::unique_ptr<CEditorControllerCommandHost> m_pCommandHost;
    std::unique_ptr<CEditorTagHost> m_pTagHost;
    BOOL m_bTagDictionariesConfigured = FALSE;
    // The internal-variable names last handed to the system-variable
    // plug-in, which keeps the block's address until it is given another.
    VADDR m_sysVarNames = 0;
};

// Carries the project commands: asks its own map, then the page manager and,
// with a project open, the panel and controller managers. Reads the editor's
// switches from the main INI file when it is made.
class PAVIMOSHELL_EXPORT CProjectMgr : public CPavMgr {
    DECLARE_DYNAMIC(CProjectMgr)
    DECLARE_MESSAGE_MAP()

public:
    CProjectMgr(CWnd* owner, CWnd* hiddenStatic);
    ~CProjectMgr() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // [Pavimo] UndoRedoSize of the main INI file (0 when absent).
    int GetUndoLevels() const { return m_nUndoLevels; }
    // [Forth] EnableForth of the main INI file.
    BOOL IsForthEnabled() const { return m_bForthEnabled; }
    // The machine's installation has the SVG key (below the company key),
    // which offers SVG pictures on pages.
    BOOL IsSvgInstalled() const { return m_bSvgInstalled; }
    // [Pavimo] UsePrintPavimo: printing goes to the external report editor.
    BOOL UsesReportEditor() const { return m_bUseReportEditor; }
    // The installation's values below the company key of the machine
    // store: MirSSFDC FullPath and FWPath, DIVazire FullPath; empty when
    // missing.
    CString GetMirSSFDCPath() const { return m_strCardProgramPath; }
    CString GetFirmwarePath() const { return m_strFirmwarePath; }
    CString GetFirmwareRescuePath() const { return m_strFirmwareRescuePath; }
    // The font file of a face: the first entry of the installed-font map,
    // then of the TrueType family map, whose face equals `face` ignoring
    // case gives the face as listed and the file name; FALSE when none does.
    // The maps are filled on first use.
    BOOL FindFontFile(const std::string& face, std::string& listedFace, std::string& fileName);
    // The font file of a font description: the face with the bold style
    // suffix (weight exactly 700) and the italic one; then, bold and italic,
    // with the bold suffix alone; then, bold or italic, the bare face. When
    // every try fails, 59518 "Font File not Found" is shown and FALSE given.
    BOOL FindFontFileForLogFont(const LOGFONT& font, std::string& listedFace, std::string& fileName);
    // The same tries without the message: for lists of the project's font
    // files, where a font that is not installed is only left out.
    BOOL LookUpFontFileForLogFont(const LOGFONT& font, std::string& listedFace, std::string& fileName);
    // The style suffix a face has after its family: the face listed for the
    // file (as given, then in lower case) without the first
    // familyPrefix.size() - 1 characters (" Bold" for "Arial Bold" and the
    // prefix "Arial "); "" when the file is not listed.
    static std::string GetStyleSuffix(const text::FontNameMap& fonts, const std::string& fileName,
                                      const std::string& familyPrefix);
    // The bold, italic and bold-italic suffixes, from the Arial files, else
    // the Courier New ones.
    const std::string& GetBoldSuffix() { return fontMaps().bold; }
    const std::string& GetItalicSuffix() { return fontMaps().italic; }
    const std::string& GetBoldItalicSuffix() { return fontMaps().boldItalic; }
    // Fills the maps from these instead of the machine's fonts (kept until
    // the manager goes).
    void SetFontMaps(text::FontNameMap installed, text::FontNameMap families);

    // The report editor's arguments: "/t", the template, the option, "/p",
    // the project's data file, and "/PREVIEW" when previewing. Each is one
    // argument, whatever blanks or quotes it holds.
    static std::vector<std::string> ReportEditorArguments(const std::string& reportTemplate,
                                                          const std::string& option,
                                                          const std::string& dataFile, BOOL preview);
    // Starts the report editor (Report FullPath) on the current project's
    // data file; a program that cannot be started is reported with 10045.
    // Nothing starts without a data file.
    void LaunchReportEditor(BOOL preview);
    CPageMgr* GetPageMgr() const { return m_pPageMgr; }
    CPanelMgr* GetPanelMgr() const { return m_pPanelMgr; }
    CControllerMgr* GetControllerMgr() const { return m_pControllerMgr; }
    // The modeless Layers dialog while it is open; null otherwise.
    CLayersDlg* GetLayersDialog() const;

    // "&Layers...": one Layers dialog, brought to the front when it is open.
    void OnProjectLayers();
    void OnUpdateProjectLayers(CCmdUI* ui);
    // "&Passwords...": the set is edited as a copy and taken as one
    // undoable command.
    void OnPasswords();
    // The trend buffer dialog on copies of the project's buffers.
    void OnTrendBuffers();
    void OnPrinterSetup();
    void OnReportTriggers();
    void OnReports();
    // The first alarm block's list, or the alarm setup when there is none.
    void OnAlarms();
    void OnUpdateProjectOpen(CCmdUI* ui);
    // "Configure Forth &Interpreter": offered while the INI file enables Forth.
    void OnConfigureForth();
    void OnUpdateConfigureForth(CCmdUI* ui);
    // "Swap Protocols": a project of a panel with two protocols, the second
    // in use and no panel network.
    void OnSwapProtocols();
    void OnUpdateSwapProtocols(CCmdUI* ui);
    // "Validate Project Data": one validation run as a command of the
    // document (ObValidateCmd.cpp); offered while a project is open.
    void OnValidateProjectData();
    // "Ne&xt Language": the language after the current one, the first after
    // the last; offered with more than one language.
    void OnNextLanguage();
    void OnUpdateNextLanguage(CCmdUI* ui);
    // "ReplaceImage(s)": the chooser fills the replacement records for the
    // document's bitmap list (FALSE: cancelled); they run as one undoable
    // command. Offered while the list has a bitmap and a chooser is set.
    using ReplaceImageChooser = std::function<BOOL(CPavimoDoc*, CReplaceBmpDataVector&)>;
    void SetReplaceImageChooser(ReplaceImageChooser chooser) { m_replaceImageChooser = std::move(chooser); }
    void OnReplaceImages();
    void OnUpdateReplaceImages(CCmdUI* ui);
    // "&Graphics Library Manager...": the one modeless graphics library
    // window, brought to the top when it is open; offered with a project on
    // a panel that shows graphic files.
    void OnGraphicsLibrary();
    void OnUpdateGraphicsLibrary(CCmdUI* ui);
    // The open graphics library window, or null.
    CGraphLibDlg* GetGraphicsLibraryDialog() const;
    // "&Languages...": the languages dialog (run by the runner, which gives
    // its result, IDOK or IDCANCEL) changes the language list itself; after
    // OK every view takes the languages again. Offered with a project, a
    // runner and no old S5 driver.
    using LanguagesDialogRunner = std::function<INT_PTR(CPavimoDoc&)>;
    void SetLanguagesDialogRunner(LanguagesDialogRunner runner) { m_languagesDialog = std::move(runner); }
    void OnLanguages();
    void OnUpdateLanguages(CCmdUI* ui);
    // "Print Pre&view" and "&Print..." through the report editor: an
    // unsaved project asks 10211 first and only Yes goes on.
    void OnPrintPreview();
    void OnPrint();
    void OnUpdateReportPrinting(CCmdUI* ui);
    // "&Print..." without the report editor: dialog 413 and the project
    // printout of the open project.
    void OnUpdatePrintProject(CCmdUI* ui);
    // The tag database commands and passes (ProjectMgrTagExport.cpp).
    // "Export to &TagDB": the database is chosen, then the project's tags
    // go into it by dictionary; offered while the project uses a tag
    // database and holds a tag.
    void OnExportToTagDb();
    void OnUpdateExportToTagDb(CCmdUI* ui);
    // "&Keyboard Macro Editor...": the frame removes the item; its
    // accelerator reaches this handler, which does nothing.
    void OnKeyboardMacroEditor();
    // The program folder's empty tag database; empty, after 10133, when missing.
    std::string GetTagDatabaseTemplate();
    // The project's database after No to 10132, else a file the user names
    // made from the template; empty when cancelled or failed.
    std::string ChooseTagDatabaseFile();
    // The exports into a database (the number of tags written, -1 when the
    // file is no tag database): the project's tags by dictionary, the tags
    // of every controller entry, the additional symbol file's tags.
    int ExportTagsToDatabase(const std::string& path);
    int ExportNodeTagsToDatabase(const std::string& path);
    int ImportAdditionalFileTags(const std::string& path);
    // The tags named by the addresses outside the pages join `tags`.
    void RegisterReservedAreaTags(CTagVector& tags);
    // Every address outside the pages validated against `code` (the
    // network re-validation).
    void ValidateAllAddresses(WORD code);

private:
    std::unique_ptr<CLayersDlg> m_pLayersDlg;
    std::unique_ptr<CGraphLibDlg> m_pGraphLibDlg;
    CWnd* m_pHiddenStatic;
    int m_nUndoLevels = 0;
    BOOL m_bForthEnabled = FALSE;
    BOOL m_bSvgInstalled = FALSE;
    CPageMgr* m_pPageMgr = nullptr;
    CPanelMgr* m_pPanelMgr = nullptr;
    CControllerMgr* m_pControllerMgr = nullptr;
    ReplaceImageChooser m_replaceImageChooser;
    LanguagesDialogRunner m_languagesDialog;
    BOOL m_bUseReportEditor = FALSE;
    CString m_strCardProgramPath;
    CString m_strFirmwarePath;
    CString m_strReportEditorPath;
    CString m_strReportTemplate;
    CString m_strReportOption;
    CString m_strFirmwareRescuePath;

    struct FontMaps {
        bool filled = false;
        text::FontNameMap installed;
        text::FontNameMap families;
        std::string bold, italic, boldItalic;
    };
    FontMaps m_fonts;
    FontMaps& fontMaps();
    void findTrueTypeStyles();

    void readInstallationKeys(const CPavimoApp* app);
    void printReport(BOOL preview);
    void printProject();
};

// Process-wide managers, set while the main frame lives.
extern PAVIMOSHELL_EXPORT CCommMgr* g_pCommMgr;
extern PAVIMOSHELL_EXPORT CTransferMgr* g_pTransferMgr;
extern PAVIMOSHELL_EXPORT CProjectMgr* g_pProjectMgr;
extern PAVIMOSHELL_EXPORT COptionsMgr* g_pOptionsMgr;
extern PAVIMOSHELL_EXPORT CCmdTarget* g_pWorkspaceMgr;
extern PAVIMOSHELL_EXPORT CControllerMgr* g_pControllerMgr;
