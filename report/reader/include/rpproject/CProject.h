// The report editor's view of one packed project image: settings, texts and
// languages read in place. The image is never copied, changed or freed here.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rpproject_export.h"
#include "afx/CString.h"
#include "afx/TypedArrays.h"
#include "rpproject/CDisplaysInfo.h"
#include "rpproject/CGraphicObjectArray.h"
#include "rpproject/CMacroPosDesc.h"
#include "rpproject/CPLCData.h"
#include "rpproject/CTouchDesc.h"
#include "rpproject/PackedImageView.h"
#include "sNETNODEREC.h"
#include "sOBHDR.h"
#include "sPAGEREC.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "win32/file_stamp.h"
#include "win32/types.h"
#include "win32ui/gdi.h"

class CLanguageSelectorDlg;
class CLightMLStringBasic;

enum eRPPROJECTERRORCODE { RPPROJECT_NO_ERROR = 0, RPPROJECT_NO_PANEL_MODEL = 1 };

struct CLngDesc {
    BYTE selected = 0;
    CString name;
};

// One controller of the project: the project's own (and its second protocol)
// in a stand-alone project. The report editor reads the members in order.
class CPLCDesc {
public:
    virtual ~CPLCDesc() = default;
    DWORD protocol = 0;
    CString name;
    CString versions;
    CString model;
    DWORD unused = 0;
};

// One node of the panel network.
class CNetPLCDesc : public CPLCDesc {
public:
    CString port;
    DWORD node = 0;
    DWORD printoutNode = 0;
    DWORD retries = 0;
    CString timeout;
    CString ipAddress;
    DWORD networkPort = 0;
    BYTE undeclaredAccessDisabled = 0;
    BYTE internalControllerAttached = 0;
    BYTE ipConfigured = 0;
};

enum RDASECTIONTYPE { RDA_KEYS = 0, RDA_PANEL = 1, RDA_PLC = 2, RDA_MAILBOX = 3, RDA_ALARM = 4 };

struct RPSize {
    int first = 0;
    int second = 0;
};

class CRPFont;

// One character cell of a page as the page picture decodes it.
struct MirakPageObject {
    WORD kind = 0;          // 4: part of a double-size character
    BYTE character = 0x20;
    BYTE attribute = 0x20;  // bits 4-6: the size part code
    WORD reserved = 0;
    BYTE colour = 0;        // low nibble background, high nibble foreground
};

// Page objects of page-object projects, by how the drawers treat them. Each
// draws itself into a page picture at its pixel position.
class RPPROJECT_EXPORT CGraphicObject : public CTouchDesc {
public:
    // Set anew before every drawing.
    int language = 0;
    int page = 0;
    CProject* project = nullptr;
    CRPFont* panelFont = nullptr;
    // The object rectangle with the current pen and brush.
    virtual void Draw(CDC* dc, int x, int y);

protected:
    // A text in the object rectangle at (x, y), one panel-font cell per character.
    void drawObjectText(HDC dc, int x, int y, CString text, bool multiLanguage, int size, int cellWidth,
                        int cellHeight);
    COLORREF objectColour(int number) const;
    RECT objectRect(int x, int y) const;
};
class RPPROJECT_EXPORT CTextBasedFieldObject : public CGraphicObject {
public:
    int textSize = 0;
    int scale = 1;
    BYTE scaledWidth = 0;
    BYTE scaledHeight = 0;
    void Draw(CDC* dc, int x, int y) override;
};
class RPPROJECT_EXPORT CAreaBasedFieldObject : public CGraphicObject {
public:
    void Draw(CDC* dc, int x, int y) override;
};
class RPPROJECT_EXPORT CObjectShape : public CGraphicObject {
public:
    void Draw(CDC* dc, int x, int y) override;
};

// One use of a picture variant; the report editor reads the members in order.
class bmp_desc : public CObject {
public:
    bmp_desc() = default;
    // The wrapper only names the picture's handle, which the image owns.
    ~bmp_desc() override {
        if (bitmap) bitmap->Detach();
        delete bitmap;
    }
    bmp_desc(const bmp_desc&) = delete;
    bmp_desc& operator=(const bmp_desc&) = delete;
    const BYTE* variant = nullptr;
    DWORD pictureIndex = 0;
    DWORD width = 0;
    DWORD height = 0;
    DWORD x = 0;
    DWORD y = 0;
    DWORD pictureHandle = 0;
    CBitmap* bitmap = nullptr;
    char name[16] = {};
    char description[128] = {};
    DWORD useKind = 0;
};

// One data field of a page; the report editor reads the members in order.
class RPPROJECT_EXPORT CVariableDesc : public CObject {
public:
    CVariableDesc() = default;
    ~CVariableDesc() override;
    DWORD column = 0;
    DWORD row = 0;
    DWORD width = 0;
    DWORD height = 0;
    DWORD fieldKind = 0;
    DWORD flags62[4] = {};
    DWORD radix = 0;
    DWORD format = 0;
    DWORD scaling[3] = {};
    DWORD scalingEnabled = 0;
    DWORD flag7bit2 = 0;
    DWORD flag7bit1 = 0;
    DWORD floatingPoint = 0;
    DWORD flag7bits67 = 0;
    DWORD decimals = 0;
    DWORD limitsEnabled = 0;
    DWORD scalingFromVariables = 0;
    DWORD limitsFromVariables = 0;
    CString scalingReference[3];
    CString limitReference[2];
    DWORD minimum = 0;
    DWORD maximum = 0;
    DWORD storageKind = 0;
    CString address;
    CStringArray* indexAddresses = nullptr;
    CStringArray* messageList = nullptr;
    tagFIELDREC field{};
    CObArray messages;
    // The font of the page object that shows the field: its kind byte (37 a
    // TrueType text), its flags byte (bit 1: the project's language fonts) and,
    // when the object carries one, its own font.
    BYTE fontKind = 0;
    BYTE fontFlags = 0;
    bool hasFont = false;
    LOGFONT font{};
};

// One alarm block as the alarm list prints it; the caller owns it.
struct alarm_block_desc {
    DWORD valid = 0;
    CString node;
    CString reference;
    DWORD updateCycle = 0;
    DWORD alarmCount = 0;
    CString popupOption;
    DWORD timeAndDateDisplay = 0;
};

// One alarm of a block; the texts carry the language name after each text.
struct alarm_desc {
    DWORD number = 0;
    DWORD page = 0;
    DWORD acknowledgement = 0;
    DWORD printAcknowledgeTime = 0;
    DWORD logToEventList = 0;
    DWORD printAlarmOn = 0;
    DWORD printAlarmOff = 0;
    DWORD messageOnly = 0;
    CString text;
    CStringArray texts;
};

// One password record; the flags are bits 0-4, 6 and 7 of its flag byte.
struct pass_desc {
    CString password;
    DWORD flags[7] = {};
    DWORD firstPage = 0;
    DWORD lastPage = 0;
};

// One header or footer item of a printer report; the report editor reads the members in order.
class CRepHFItem : public CObject {
public:
    CRepHFItem() = default;
    ~CRepHFItem() override { delete languageTexts; }
    CString side;
    int unused = 0;
    CString firstPosition;
    CString secondPosition;
    CString position;
    CString type;
    CString argument;
    CStringArray* languageTexts = nullptr;  // user labels only, one per selected language
    BYTE argumentPresent = 0;
};

// One record (a panel page or part of one) of a printer report.
class CRepRecord : public CObject {
public:
    CRepRecord() = default;
    ~CRepRecord() override = default;
    CString panelPage;
    CString pageBreak;
    CString printMode;
    int pageNumber = 0;
    int fontNumber = 0;
    int spacingBefore = 0;
    int startLine = 0;
    int endLine = 0;
    int spacingAfter = 0;
};

// One page as the page table prints it; the caller owns it.
struct page_desc {
    int number = 0;
    int lines = 0;
    int fields = 0;
    CString name;
};

class RPPROJECT_EXPORT CProject {
public:
    CProject();
    virtual ~CProject();
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    void setProjectHandle(sPROJECT* project);
    int IsProjectLoaded() const { return loaded_; }
    eRPPROJECTERRORCODE getLastError() const { return lastError_; }
    bool isPanelSetupFolderAvailable() const;
    // Orders the touch list by drawing layer for panel software x.40.
    void sortGraphicObjects();
    CDisplaysInfo* GetDisplayInfo() const { return displays_.get(); }
    const rpproject::ImageView& image() const { return image_; }

    // Project texts; the buffer is overwritten by the next call of either.
    const char* GetStringFromProject(WORD id);
    const char* GetMLStringFromProject(WORD id, int language);
    char* mlBorrowString(WORD id, sPROJECT* project, char* destination, int length, int language);
    CString GetStringFromProjectStringFolder(int index) const;

    // Languages.
    void SetCurrentLanguage(int language) { currentLanguage_ = language; }
    int GetCurrentLanguage() const { return currentLanguage_; }
    int GetNumLanguages() const;
    bool IsMultilanguage() const { return GetNumLanguages() > 1; }
    int GetDefaultLanguage() const;
    CString* GetLanguages();
    CString GetLanguageName(int language, bool plain);
    CString GetLangString(const char* text, int language);
    bool BuildLngList();
    // Lets the user pick the languages of a multi-language project; true after OK.
    bool DoUserSelection();
    int EnumSelectedLanguages();
    int GetNextSelectedLanguage();
    int GetSelectedLanguage(int n) const;
    void AddLanguageAfterString(bool add) { addLanguageAfterNames_ = add ? 1 : 0; }
    // The font of a project language, owned here; null when it has none.
    const LOGFONT* GetLangFont(int language);
    std::vector<CLngDesc>& languageList() { return languages_; }

    // Controller data and missing plug-in reports.
    CPLCData& GetPLCData() { return plcData_; }
    bool IsPLC_DLLNotFoundErrorReported(int protocol);
    void ReportPLC_DLLNotFoundError(int protocol);
    // The 64-byte node record of a panel-network node, by node number.
    bool fetchNetNode(DWORD node, uPLCSETUP* out) const;
    // The address text of a controller reference of the project, as the report prints it.
    CString referenceText(const uPLCADR& address);

    // Transfer jobs (an index outside the jobs reads as empty).
    int TJOBGetJobs() const;
    int TJOBGetNumWords(int job) const;
    CString TJOBGetExecutionMode(int job) const;
    CString TJOBSourceReference(int job);
    CString TJOBDestinationReference(int job);
    CString TJOBSourceAddress(int job);
    CString TJOBDestinationAddress(int job);
    static CString ExecutionModeText(WORD mode);

    // Panel network.
    enum eIPLCMODE { IPLC_NONE = 0, IPLC_ONLY = 1, IPLC_MIXED = 2 };
    int RIZAVIGetPanelNodeID() const;
    CString RIZAVICommunicationPort() const;
    bool isDoubleProtocol() const;
    eIPLCMODE RIZAVIGetDOROMode() const;
    int RIZAVIEnumNodes();
    CPLCDesc* RIZAVIGetNextDescriptor();
    CPLCDesc* RIZAVIGetDescriptor(int node) const;
    void RIZAVIFreePLCDescList();

    // Reserved data areas.
    class RDASectionData {
    public:
        DWORD rows = 0;
        CString name = "N.A.";
        CString status = "Disabled";
        DWORD enabled = 0;
        CString node = "N.A.";
        CString reference = "N.A.";
        CString updateCycle = "N.A.";
        CString numberOfKeys = "N.A.";
        CString time = "N.A.";
        CString statusWord = "N.A.";
        CString currentPage = "N.A.";
        CString pageRequest = "N.A.";
        CString numberOfLeds = "N.A.";
        CString readMode = "N.A.";
    };
    RDASectionData RDAGetReservedArea(int type);

    // General project information (empty, false or 0 without a project).
    CString GPICommunicationPort();
    CString GPIPrinterPort();
    CString GPIPrinterType() const { return "N.A."; }
    CString GPIPageSize() const;
    CString GPIAutoLF() const;
    CString GPIUseFF() const;
    CString GPIPrinterProtocol() const;
    CString GPIDisplayModel() const;
    // The installed plug-in's name for the project's protocol.
    CString GPIPLCModel() const;
    CString GPIDisplayTypeName() const;
    CString GPIMemorySize() const;
    CString GPIMemoryType() const;
    CString GPIMemoryUsed() const;
    CString GPIPLCSlave() const;
    CString GPIDateFormat() const;
    CString GPITimeFormat() const;
    CString GPITouchScreen() const;
    CString GPIScreenSaver() const;
    CString GPIAlarmHistory() const { return "N.A."; }
    CString GetPavimoVersion() const { return "N.A."; }
    void GPIGetReservedArea(int area, BYTE* description) const;
    int GPIDisplayType() const;
    bool IsTouch() const;
    bool IsNetwork() const;
    bool AreObjectsPresent() const;

    // Panel network over TCP/IP.
    bool TCPIP() const;
    bool TCPIPGateway() const;
    CString TCPIPAddress() const;
    CString TCPIPGatewayAddress() const;
    CString TCPIPSubnetMask() const;
    WORD TCPIPMirNETPort() const;

    // Panel setup answers.
    bool PanSetupGraphics() const;
    bool PanSetupTouchScreen() const;
    bool PanSetupTouchCells() const;
    bool PanSetupDoubleProtocol() const;
    bool PanSetupPixelPosGraphics() const;
    bool PanSetupBuzzer() const;
    bool PanSetupDisableBatteryLED() const;
    bool PanSetupRecipeBackup() const;
    bool PanSetupEventsBackup() const;
    bool PanSetupOverlapBitmaps() const;
    bool PanSetupMultiLanguage() const;
    bool PanSetupReportPrintout() const;
    bool PanSetupTrends() const;
    bool PanSetupInstruments() const;
    bool PanSetupTextObjects() const;
    bool PanSetupForth() const;
    bool PanSetupEnchantedFonts() const;
    bool PanSetupFirmwareDownload() const;
    bool PanSetupExtendedDataEntry() const;
    bool PanSetupHardwareClock() const { return false; }
    bool PanSetupAuxiliaryPort() const { return false; }
    bool PanSetupPCPrinterPort() const { return false; }
    bool PanSetupPLCReferences() const { return false; }
    bool PanSetupPLCReferencePageUpdate() const { return false; }
    int PanSetupGetNumColors() const;
    int PanSetup256ColorObjects() const;
    CString PanSetupSoftwareVersion() const;

    // Panel setup texts.
    CString PSGetUploadPassword() const;
    CString PSGetFontName() const;
    CString PSGetDateFormat() const;
    CString PSGetTimeFormat() const;
    CString PSGetBuzzer() const;
    CString PSGetBaterryLED() const;
    CString PSPageOnCommError() const;
    CString PSTimeoutDataEntry() const;
    CString PSTimeoutFieldSelDataEntry() const;
    CString PSTimeoutPanelCommandMenu() const;
    CString PSBackLightScreenSaver() const;
    static CString ConvertUpdateCycleTime(BYTE value);
    // "9600 baud, 8 data bits, parity even, 1 stop bit" of a serial settings byte.
    static CString SerialSettingsText(BYTE settings);
    // The four texts of a serial port from its indexes ("Unknown" outside the tables).
    static CString SerialPortText(unsigned baud, unsigned dataBits, unsigned parity, unsigned stopBits);
    static CString ParityText(unsigned parity);
    RPSize GetDisplaySize() const;
    int GetCharHeight(int model) const;
    int GetCharWidthA(int model) const;
    bool IsColored(int model) const;
    DWORD GetDisplayColor(int kind, int model) const;
    void setCharSize(int width, int height);
    // Where a page picture puts its top-left cell (3, or 27 with the ruler);
    // the touch drawers add it to every object rectangle. 0 outside a picture.
    int GetPictureOrigin() const { return pictureOrigin_; }
    void SetPictureOrigin(int origin) { pictureOrigin_ = origin; }

    int GetNumOfPages() const { return loaded_ ? image_.word(projectrecord::kPageCount) : 0; }

    // Pictures of the pages.
    int GetNumOfPicturesInProject() const;
    int GetNumOfPicturesAtPage() const { return 0; }
    int PreparePagePicturesList(int page, int useKind, bool firstOnly, bool variantName);
    int GetNextBitmapDescriptor(bmp_desc& out);
    int GetBitmapDescriptor(int pictureIndex, bmp_desc& out) const;
    bmp_desc* GetBitmapDescByName(const CString& name) const;
    // The picture wrapper of a descriptor made for one page, and the handle of
    // the picture's bitmap block it wraps; null for none.
    CBitmap* GetBitmapByName(const CString& name) const;
    HGLOBAL GetHDIBByName(const CString& name) const;
    CString GetListOfPicturesPages(int entry, CUIntArray* pages) const;
    void FreeBitmapsList();

    // Touch objects and page objects of the pages.
    bool IsTouches() const;
    bool IsOOTC() const;
    bool IsPageObjects() const;
    bool AreTrendBuffersSupported() const;
    int PreparePageTouchesListEx(int page, bool common);
    int PreparePageTouchesList(int page, bool) { return PreparePageTouchesListEx(page, false); }
    CTouchDesc* GetNextTouchDescriptor();
    CTouchDesc* GetNextCommonObject();
    int GetNumOfTouches();
    void FreeTouchesList();
    void FreeCommonTouchesList();
    int GetNumOfCommonObjects() const { return static_cast<int>(commonObjects_.size()); }
    CTouchDesc* GetCommonObject(unsigned long id) const;
    int PrepareCommonTrendBufferList();
    int PreparePageTrendBufferList(int page);
    int PrepareAllTrendBufferList();
    CTouchDesc* getObjectAssociatedWithField(int field) const;
    // Data fields of the pages.
    int PreparePageVariablesList(int page, bool filter);
    CVariableDesc* GetNextVariableDescriptor();
    int GetNumOfVariables();
    int GetNumOfProjectVariables() const { return 0; }
    void FreeVariablesList();
    void ExtractFieldMessages(tagFIELDREC* field, CObArray* out);
    static int hasIndexes(const tagFIELDREC* field);
    CVariableDesc* getVariableAssociatedWithObject(const sOBHDR* object) const;

    // Pages and special pages.
    CString GetPageName(int page);
    CStringArray* GetPageNameExt(int page);
    page_desc* GetPageData(int index, page_desc* desc);
    static CString GetSpecialPageName(int page);
    bool IsSpecialPageDefined(int page) const;
    int GetSpecialPagesMask() const;
    const BYTE* GetOverlayRecord(int page) const;
    const BYTE* GetOverlayRecord(int page, int language) const;

    // Key macros of the pages.
    bool IsMacrosDefined() const;
    int GetNumberOfPages(int type) const;
    bool SelectPage(int page, int type);
    int GetNumOfKeysOnPage() const;
    int GetNumberOfKeys() const { return GetNumOfKeysOnPage(); }
    bool SelectKey(int key);
    WORD GetKeyCode() const;
    CString GetKeyCodeString() const;
    static CString KeyName(WORD code);
    bool Update();
    int GetNumOfKeyStates() const { return static_cast<int>(stateNames_.size()); }
    CString GetStateName(int state) const;
    int GetNumberOfDefinedPrimitives(int state) const;
    CString GetPrimitiveName(int state, int n) const;
    CString GetPrimitiveVariableName(int state, int n) const;
    // The commands of one action record of `size` bytes.
    void GetAllPrimitivesStrings(const BYTE* action, std::size_t size, CStringArray* names, CStringArray* variables);
    // One command record of `size` bytes; the caller owns the two strings.
    void GetPrimitiveStringDefinition(const BYTE* command, std::size_t size, CString*& description,
                                      CString*& variable);
    void FreeMacrosPageList();

    // Printer reports; report, trigger and escape indexes outside the folder answer empty texts.
    bool REPIsReportFolder() const;
    int REPGetNumOfReports() const;
    CString REPGetPrinterName() const;
    CString REPGraphicCapabilities() const;
    CString REPPaperDimensions() const;
    CString REPCommunicationPort() const;
    CString REPLineTermination() const;
    CString REPAutoLF() const;
    CString REPGraphicsToTextRatio() const;
    int REPGetNumOfEscapeSequences() const { return 21; }
    CString REPEscapeSequenceName(int index) const;
    CString REPEscapeSequence(int index, int mode) const;
    int REPGetNumOfTriggers() const;
    CString REPGetTriggerType(int trigger) const;
    CString REPGetTriggerTime(int trigger) const;
    int REPGetAttachedReport(int trigger) const;
    CString REPGetAttachedReportName(int trigger);
    CStringArray* REPGetAttachedReportNameExt(int trigger);
    CString REPGetReportName(int report);
    CStringArray* REPGetReportNameExt(int report);
    CString REPGetFormFeed(int report) const;
    CString REPGetSpecialFormats(int report) const;
    CString REPGetNonPrintableTrans(int report) const;
    CString REPGetMargins(int report) const;
    CString REPGetSeparator(int report) const;
    CString REPGetWrapping(int report) const;
    CString REPGetPacking(int report) const;
    CString REPGetAttrTrans(int report, int kind) const;
    CString REPGetHeight(int report, int which) const;
    int REPEnumHeaderItems(int report, int which);
    CRepHFItem* REPGetNextHFItem();
    void REPFreeHFItemsList();
    int REPEnumReportRecords(int report);
    CRepRecord* REPGetNextReportRecord();
    void REPFreeReportRecordsList();
    // The texts of one escape sequence: mode 0 hexadecimal, 1 decimal, 2 as a label shows it.
    static CString EscapeSequenceText(const BYTE* bytes, std::size_t length, int mode);

    // Pass-through communication texts.
    CString RPTCommunicationPort() const;
    CString RPTOptions() const;
    CString RPTModemConnection() const;
    CString RPTMirNETDelay() const;
    CString RPTDialString();
    CString RPTEscapeString();
    CString RPTHangoffString();
    CString RPTStartResponseString();
    CString RPTStartRequestString();
    CString RPTStopResponseString();
    CString RPTStopRequestString();
    CString RPTConfigurationModeResponse();
    CString RPTConfigurationModeRequest();

    // Cross references of the controller variables.
    void PrepareVariablesCrossReference(CUIntArray* pages, CMacroPosDescArray& refs);
    void AddTouchesReferencesToList(CMacroPosDescArray& refs);
    void AddMacrosReferencesToList(CMacroPosDescArray& refs);
    void AddRecipeReferencesToList(CMacroPosDescArray& refs);
    void AddAlarmReferencesToList(CMacroPosDescArray& refs);
    void AddRDAReferencesToList(CMacroPosDescArray& refs);
    void AddTJobReferencesToList(CMacroPosDescArray& refs);
    CObArray* GetVariableListArray() { return &variableList_; }
    void FreeCrossReferenceData();
    void SortReferencesList(CObArray* lines);
    static bool isStringBefore(CString a, CString b);
    int GetNumOfDiffVariables() const;
    CString GetDiffVariableName(int i) const;
    CString GetDiffVariablePages(int i) const;

    // Alarms and passwords (indexes outside the tables answer null or do nothing).
    int GetNumOfAlarmBlocks() const;
    int GetNumOfAlarms(int block) const;
    alarm_block_desc* GetAlarmBlockData(int block, alarm_block_desc* desc);
    alarm_desc* GetAlarmData(int block, int alarm, alarm_desc* desc);
    CString AlarmPopupText() const;
    bool ExtendedAlarmUsed() const;
    const LOGFONT* GetAlarmCustomFont();
    int GetNumOfPasswords() const;
    void GetPasswordData(int index, pass_desc* desc) const;
    int GetPasswordTimeout() const;

    // Recipes. The report editor reads the lists below directly.
    bool RCPPrepareAll();
    bool RCPPrepareMultipageRecipes();
    int RCPGetNumOfPagesWithRecipes() const { return static_cast<int>(recipePages.GetSize()); }
    int RCPGetNumOfFieldsOnPage(int recipePage) const;
    CStringArray* RCPGetListOfDefinedValues(int recipePage, int field) const;
    int RCPGetNumOfMultiPageGroups() const { return static_cast<int>(multiPageGroups.GetSize()); }
    CStringArray* RCPGetMultiPageGroup(int group) const;
    bool RCPIsPageInMultiPageGroup(int page) const;
    int GetRecipeParameterSet(tagFIELDREC* field, CStringArray* values, sPAGEREC* page, int sets);
    // `address` is the generic address room of kGenericAddressSize bytes (null: a scratch one).
    int GetTypeAndIndex(unsigned char* type, unsigned char* index, tagFIELDREC* field, BYTE* address);
    CString GetRecipeType2String(tagFIELDREC* field);
    void FreeRecipesPageList();
    static constexpr std::size_t kGenericAddressSize = 32;

    CObArray recipePages;          // per page: a CObArray of value lists (CStringArray)
    CStringArray recipePageNames;  // raw multi-language names, parallel to recipePages
    CWordArray recipePageIndexes;  // page table indexes, parallel to recipePages
    DWORD largestRecipeSetCount = 0;
    BYTE multiPagePrepared = 0;
    CObArray multiPageGroups;      // per group: a CStringArray of page identifiers

    // The page's character cells as the page drawing fills them.
    static constexpr std::size_t kEditBufferCells = 20000;
    MirakPageObject* editBuffer() { return editBuffer_; }
    void ErasePageObjectsArray();
    void RemoveTcTitleFromEditbuffer(int page);

    // Page pictures. The host writes the folder of the panel font files.
    CString displayFontFolder;
    // Draws a page (0-based, or a special page 1-9 with bit 15 set) into a new
    // bitmap of `target`; 0 without a project, else 1.
    int CreatePage(int page, CBitmap* target, CDC* reference, int language, int unused, bool withRuler);
    int CreatePage(int page, CBitmap* target, HDC reference, int language, bool withRuler);
    // Decodes one run-length string into the page cells from row `firstRow`:
    // kind 0 glyph mask, 1 text image, 2 colour image. 0 for no string.
    int ExplodeRLEString(const rpproject::BlockView& string, int kind, int firstRow);
    int GetTextImage(int page, int language);
    int GetColorImage(int page, int language);
    int GetGlyphsMask(int page, int language);
    CString getDisplayFontName();
    void DrawFrame(HDC dc);
    void DrawEmptyFrame(HDC dc);
    // The notice of a picture that cannot be drawn: the missing panel model
    // when the font was found, else the missing font file.
    CString noticeText(bool fontFound) const;
    void drawObjectFrame(HDC, CPoint, CSize) {}
    void drawTouchFrame(HDC, CPoint, CSize) {}
    void drawTouchFrameMark(HDC dc, int x, int y, int size);
    // The library's picture of a raised touch button stretched into (at moved by the picture origin, size).
    void DrawTouch(HDC dc, CSize size, CPoint at);
    // Stretches a packed DIB (a picture block of the image) into a rectangle;
    // false when the block holds no valid DIB. The image is never changed.
    bool PutBitmap(HDC dc, CPoint at, CSize size, HGLOBAL dib);
    bool GetBitmapSize(HGLOBAL dib, int& width, int& height) const;
    void GetOldTouchFont(LOGFONT* out) const;
    int GetPictureMargin() const { return pictureMargin_; }
    // The attribute-field rectangles of the picture being drawn.
    const std::vector<RECT>& attributeAreas() const { return attributeAreas_; }
    // One cell of page text, and one character of a data field.
    void DrawCharacter(CPoint at, const MirakPageObject& cell, HDC dc, bool fieldColour, const char* character);
    void DrawCharacter(CPoint at, const MirakPageObject& cell, HDC dc, char character, int index, int sizeCode,
                       bool fieldColour);

    // The report editor saves and restores the touch list cursor around a trend buffer preparation.
    std::size_t touchCursor = 0;

private:
    // The numbers of the macro pages of one type (0 ordinary, 1 special) that
    // the table holds, ascending, each once.
    std::vector<int> macroPageNumbers(int type) const;
    rpproject::BlockView touchBlock() const;
    rpproject::BlockView touchPageEntry(int page, bool trendBuffers) const;
    std::unique_ptr<CTouchDesc> pageObjectOf(const rpproject::BlockView& record);
    void ProcessPageTrendBufferList(int page);
    void setConversionRules(CTouchDesc& desc);
    rpproject::BlockView reportFolder() const;
    rpproject::BlockView REPReport(int report) const;
    rpproject::BlockView REPTrigger(int trigger) const;
    rpproject::BlockView REPRecord(int report, int record) const;
    rpproject::BlockView REPHFRecord(int report, int which, int item) const;
    CString rptString(std::size_t offset);
    // The address text of a data field's controller reference.
    CString fieldAddressText(const tagFIELDREC& field);
    // The project's controller setup, copied out of the root record.
    uPLCSETUP* controllerSetup();
    // One text per value of each message record of a field, in one language.
    void appendMessageTexts(const rpproject::BlockView& field, int language, CStringArray& texts);

    CDisplayParam* modelOf(int model) const;
    // The panel font file of the pictures: the project's font, else its
    // panel model's.
    CString panelFontFile() const;
    // The font at that path, read again only when another file is named or
    // the file changed: a report draws all of its pages with one font.
    CRPFont& panelFont(const CString& path);
    bool bit(std::size_t offset, unsigned mask) const { return loaded_ && (image_.byte(offset) & mask) != 0; }
    bool folderOption(unsigned mask) const;
    CString timeoutText(std::size_t offset) const;

    using RemoveStringProc = LPSTR (*)(WORD, sPROJECT*, LPSTR, int, BOOL);
    using NetNodeProc = BOOL (*)(const sNETNODEREC*, BOOL, DWORD, sNETNODEREC*);

    BYTE addLanguageAfterNames_ = 0;
    std::vector<CLngDesc> languages_;
    int languageCursor_ = 0;
    std::unique_ptr<CLanguageSelectorDlg> languageSelector_;
    sPROJECT* project_ = nullptr;
    rpproject::ImageView image_;
    NetNodeProc netNodeLookup_ = nullptr;
    int loaded_ = 0;
    int currentLanguage_ = 0;
    CString languageNames_[256];
    HMODULE mlStringModule_ = nullptr;
    HMODULE utilityModule_ = nullptr;
    char scratch_[256] = {};
    char textBuffer_[1024] = {};
    RemoveStringProc fetchString_ = nullptr;
    // mlBorrowString's raw text and the text it is split into, kept between calls.
    std::vector<char> rawText_;
    std::unique_ptr<CLightMLStringBasic> mlText_;
    int cellWidth_ = 8;
    int cellHeight_ = 16;
    int pictureOrigin_ = 0;
    struct Cell { int left, top, right, bottom; } cells_[4] = {};
    std::vector<WORD> reportedDrivers_;
    std::vector<std::unique_ptr<CPLCDesc>> controllers_;
    std::size_t controllerCursor_ = 0;
    CPLCData plcData_;
    std::unique_ptr<CDisplaysInfo> displays_;
    eRPPROJECTERRORCODE lastError_ = RPPROJECT_NO_ERROR;
    uPLCSETUP controllerSetup_{};
    std::vector<std::unique_ptr<bmp_desc>> bitmaps_;
    std::size_t bitmapCursor_ = 0;
    CGraphicObjectArray touches_;
    CGraphicObjectArray commonObjects_;
    std::size_t commonCursor_ = 0;
    std::vector<std::unique_ptr<CVariableDesc>> variables_;
    std::size_t variableCursor_ = 0;
    rpproject::BlockView selectedMacroPage_;
    rpproject::BlockView selectedKey_;
    struct KeyState {
        CString name;
        std::vector<CString> commands;
        std::vector<CString> variables;
    };
    std::vector<KeyState> stateNames_;
    MirakPageObject editBuffer_[kEditBufferCells] = {};
    // The cells from the first that may differ from a blank cell; a blank
    // written anywhere keeps a cell blank. The buffer starts blank.
    std::size_t editBufferWritten_ = 0;
    void noteCellsWritten(long long cells);
    int pictureMargin_ = 0;
    int frameGap_ = 3;
    std::vector<RECT> attributeAreas_;
    CRPFont* currentFont_ = nullptr;
    std::unique_ptr<CRPFont> panelFont_;
    std::string panelFontPath_;
    std::optional<win32::FileStamp> panelFontStamp_;
    bool decodeRle(const rpproject::BlockView& string, int kind, int firstRow);
    void drawTextPass(HDC dc, bool spaces);
    void drawPagePictures(HDC dc, int page);
    void drawFields(HDC dc);
    void drawField(HDC dc, const CVariableDesc& field);
    void drawTouchObjects(HDC dc, int page, int language);
    void collectAttributeAreas(int page);
    COLORREF paletteColour(int index) const;
    LOGFONT alarmFont_{};
    std::map<int, LOGFONT> languageFonts_;  // node-based: the pointers handed out stay valid
    CObArray variableList_;  // CVarPagesList entries
    std::vector<std::unique_ptr<CRepHFItem>> hfItems_;
    std::size_t hfCursor_ = 0;
    std::vector<std::unique_ptr<CRepRecord>> reportRecords_;
    std::size_t recordCursor_ = 0;
};
