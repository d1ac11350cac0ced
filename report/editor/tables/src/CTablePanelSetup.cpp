/*
 * Fills a two-column table of panel settings, grouped under headings for the model, the settings,
 * external devices and miscellaneous items. Values are printed as text or, for switches, as a yes
 * or no bitmap whose style is saved with the table. writeRows sets the order of the rows and
 * passes each to a small helper; the helpers get their row from takeRow, which hands out the spare
 * row 1 first and appends after that.
 */
#include "reporttables/CTablePanelSetup.h"

#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

IMPLEMENT_SERIAL(CTablePanelSetup, CRpTable, 1)

namespace {

// The mask printed for a set upload password; the password itself never is.
constexpr char kPasswordMask[] = "********";

}  // namespace

// Codes 4 and 8 give "16" and "256", which is two to the power of the code. Code 16 gets a text
// from the resources, and any other value, zero included, falls back to "B/W".
CString PanelColoursText(int code) {
    switch (code) {
        case 4: return "16";
        case 8: return "256";
        case 16: return LoadReportText(IDS_HIGH_COLOUR);
        default: return "B/W";
    }
}

// Recognises a disabled setting by its displayed text, so the value must have been produced from
// the same wording and language as IDS_DISABLED. The comparison is exact and case-sensitive.
bool IsDisabledSetting(const CString& text) { return text == LoadReportText(IDS_DISABLED); }

CTablePanelSetup::CTablePanelSetup() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

// Saves the two symbol styles after the base class data. Loading has to read them in the same
// order, yes before no, or the archive would be read out of step.
void CTablePanelSetup::Serialize(CArchive& ar) {
    CRpTable::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nYesSymbolStyle << m_nNoSymbolStyle;
        return;
    }
    // Templates older than kStylesVersion do not hold these two bytes. Reading them anyway would
    // consume data belonging to whatever follows in the archive, so the defaults are set and
    // nothing is read.
    if (GetTemplateFileVersion() < kStylesVersion) {
        m_nYesSymbolStyle = kDefaultYesStyle;
        m_nNoSymbolStyle = kDefaultNoStyle;
        return;
    }
    BYTE yes = 0, no = 0;
    ar >> yes >> no;
    // Stored values pass through StoredSymbolStyle together with the default for that symbol
    // instead of being taken over directly.
    m_nYesSymbolStyle = static_cast<BYTE>(StoredSymbolStyle(yes, kDefaultYesStyle));
    m_nNoSymbolStyle = static_cast<BYTE>(StoredSymbolStyle(no, kDefaultNoStyle));
}

UINT CTablePanelSetup::GetSymbolBitmap(bool value) const {
    return value ? GetYesSymbolBitmap(m_nYesSymbolStyle) : GetNoSymbolBitmap(m_nNoSymbolStyle);
}

BOOL CTablePanelSetup::CheckEmpty(CProject* project) {
    m_bEmpty = datatable::IsLoaded(project) ? 0 : 1;
    return m_bEmpty;
}

void CTablePanelSetup::FillFromProject(CProject* project) {
    m_nNotFilled = 0;
    // Row 1 exists in both cases: it holds the notice when no project is loaded and otherwise
    // becomes the first heading through takeRow.
    CreateGrid(2, 2);
    for (int row = 0; row < 2; ++row) SetRowHeight(row, 6, 0);
    SetRowHeight(0, 20, 0);
    SetColumnWidth(0, 80);
    SetColumnWidth(1, 80);
    MergeCells(0, 0, 0, 1);
    datatable::PostTitle(*this, GetTableTypeName(kKind));
    datatable::BordersOff(*this);
    if (!project || project->IsProjectLoaded() == 0) datatable::WriteMergedNotice(*this, kNotLoadedText);
    else writeRows(*project);
    datatable::FinishTitleRow(*this);
    datatable::FinishSettings(*this, 1);
}

void CTablePanelSetup::writeRows(CProject& p) {
    // Reset on each fill. If it stayed true from an earlier one, the new grid's row 1 would be
    // left blank and the content would start at row 2.
    m_bRowOneTaken = false;
    header("Panel model");
    textRow(IDS_SETUP_MODEL, p.GPIDisplayModel());
    textRow(IDS_SETUP_PANEL_TYPE, p.GPIDisplayTypeName());
    textRow(IDS_SETUP_MEMORY_SIZE, p.GPIMemorySize());
    textRow(IDS_SETUP_MEMORY_TYPE, p.GPIMemoryType());

    header(IDS_SETUP_SETTING);
    // The project supplies this as text, so it is compared with the word for yes; any other text
    // shows the no symbol.
    symbolRow(IDS_SETUP_SCREEN_SAVER, p.GPIScreenSaver() == LoadReportText(IDS_YES));
    // The mask has a fixed length and so does not reveal how long the password is. An empty cell
    // means that no password is set.
    textRow(IDS_SETUP_UPLOAD_PASSWORD, p.PSGetUploadPassword().IsEmpty() ? CString() : CString(kPasswordMask));
    textRow(IDS_SETUP_DATE_FORMAT, p.PSGetDateFormat());
    textRow(IDS_SETUP_TIME_FORMAT, p.PSGetTimeFormat());
    textRow(IDS_SETUP_FONT_NAME, p.PSGetFontName());
    // Label and value pairs printed in this order by the loop below. A new switch needs just
    // another entry here.
    const struct {
        UINT label;
        bool value;
    } switches[] = {
        {IDS_SETUP_GRAPHICS, p.PanSetupGraphics()},
        {IDS_SETUP_TOUCH_SCREEN, p.PanSetupTouchScreen()},
        {IDS_SETUP_ENHANCED_FONTS, p.PanSetupEnchantedFonts()},
        {IDS_SETUP_DISABLE_BUZZER, p.PanSetupBuzzer()},
        {IDS_SETUP_RECIPE_BACKUP, p.PanSetupRecipeBackup()},
        {IDS_SETUP_EVENTS_BACKUP, p.PanSetupEventsBackup()},
        {IDS_SETUP_BATTERY_LED, p.PanSetupDisableBatteryLED()},
        {IDS_SETUP_MULTI_LANGUAGE, p.PanSetupMultiLanguage()},
        {IDS_SETUP_REPORT_PRINTOUT, p.PanSetupReportPrintout()},
        {IDS_SETUP_TOUCH_CELLS, p.PanSetupTouchCells()},
        {IDS_SETUP_OVERLAP_BITMAPS, p.PanSetupOverlapBitmaps()},
        {IDS_SETUP_TRENDS, p.PanSetupTrends()},
        {IDS_SETUP_INSTRUMENTS, p.PanSetupInstruments()},
        {IDS_SETUP_TEXT_OBJECTS, p.PanSetupTextObjects()},
        {IDS_SETUP_FORTH, p.PanSetupForth()},
        {IDS_SETUP_FIRMWARE_DOWNLOAD, p.PanSetupFirmwareDownload()},
        {IDS_SETUP_EXTENDED_DATA_ENTRY, p.PanSetupExtendedDataEntry()},
        {IDS_SETUP_DOUBLE_PROTOCOL, p.PanSetupDoubleProtocol()},
        {IDS_SETUP_PIXEL_POSITIONED, p.PanSetupPixelPosGraphics()},
        {IDS_SETUP_256_COLOUR_OBJECTS, p.PanSetup256ColorObjects() != 0},
    };
    for (const auto& s : switches) symbolRow(s.label, s.value);
    textRow(IDS_SETUP_NUMBER_OF_COLOURS, PanelColoursText(p.PanSetupGetNumColors()));
    textRow(IDS_SETUP_FIRMWARE_VERSION, p.PanSetupSoftwareVersion());

    header(IDS_SETUP_EXTERNAL_DEVICES);
    symbolRow(IDS_SETUP_TCPIP, p.TCPIP());
    // Address rows appear when TCP/IP is on, and the gateway and subnet mask when a gateway is set
    // as well. The symbol row above is written either way.
    if (p.TCPIP()) {
        textRow(IDS_SETUP_IP_ADDRESS, p.TCPIPAddress());
        if (p.TCPIPGateway()) {
            textRow(IDS_SETUP_GATEWAY_ADDRESS, p.TCPIPGatewayAddress());
            textRow(IDS_SETUP_SUBNET_MASK, p.TCPIPSubnetMask());
        }
    }

    header(IDS_SETUP_MISCELLANEOUS);
    settingRow(IDS_SETUP_COMM_ERROR_PAGE, p.PSPageOnCommError());
    settingRow(IDS_SETUP_TIMEOUT_DATA_ENTRY, p.PSTimeoutDataEntry());
    settingRow(IDS_SETUP_TIMEOUT_FIELD_SELECTION, p.PSTimeoutFieldSelDataEntry());
    settingRow(IDS_SETUP_TIMEOUT_COMMAND_MENU, p.PSTimeoutPanelCommandMenu());
    settingRow(IDS_SETUP_BACKLIGHT_SAVER, p.PSBackLightScreenSaver());
}

// Row 1 exists already; every later row is appended.
int CTablePanelSetup::takeRow() {
    if (!m_bRowOneTaken) {
        m_bRowOneTaken = true;
        return 1;
    }
    return datatable::AppendRow(*this);
}

void CTablePanelSetup::header(const char* text) {
    const int row = takeRow();
    MergeCells(row, 0, row, 1);
    SetTextStyle(kScopeRow, row, 0, 1);
    SetCellText(row, 0, text);
    // Asks for the heading to stay with the row after it, so that a page break does not part a
    // heading from its group.
    SetKeepWithNext(0, row, row, 1);
}

// The temporary string lives until the call ends, which keeps the pointer valid while the other
// overload uses it.
void CTablePanelSetup::header(UINT label) { header(LoadReportText(label).GetString()); }

// Takes the next row, writes its label and returns the index; textRow and symbolRow then fill
// column 1.
int CTablePanelSetup::valueRow(UINT label) {
    const int row = takeRow();
    SetCellTextId(row, 0, label);
    SetTextStyle(kScopeCell, row, 0, 2);
    return row;
}

void CTablePanelSetup::textRow(UINT label, const CString& value) {
    SetCellText(valueRow(label), 1, value.GetString());
}

void CTablePanelSetup::symbolRow(UINT label, bool value) {
    SetCellBitmapId(valueRow(label), 1, GetSymbolBitmap(value), CSimpleTableCell::kLineHigh, 4);
}

// Shows a disabled setting as the no symbol and any other value as its text, so a timeout prints
// its value until it is switched off.
void CTablePanelSetup::settingRow(UINT label, const CString& value) {
    if (IsDisabledSetting(value)) symbolRow(label, false);
    else textRow(label, value);
}
