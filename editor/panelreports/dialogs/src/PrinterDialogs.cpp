#include "panelreportdialogs/PrinterDialogs.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <strings.h>

#include "PanelBaudCode.h"
#include "ReportDialogStrings.h"
#include "controls/CInputString.h"
#include "panelreports/PrinterFile.h"
#include "panelreportdialogs/ReportDialogIds.h"
#include "win32ui/commctrl.h"

namespace {

constexpr int kBaudRateCount = kPanelBaudCodeCount;
constexpr int kSlotNames = 13;  // "Initial Settings" ... "Graphic LF"; then "Font 1" to "Font 8"
constexpr char kForbiddenInFileName[] = ".;:\\/";

constexpr int kParity[] = {IDC_PRINTER_PARITY_NONE, IDC_PRINTER_PARITY_ODD, IDC_PRINTER_PARITY_EVEN};
constexpr int kDataBits[] = {IDC_PRINTER_DATA_7, IDC_PRINTER_DATA_8};
constexpr int kStopBits[] = {IDC_PRINTER_STOP_1, IDC_PRINTER_STOP_2};
constexpr int kProtocol[] = {IDC_PRINTER_PROTOCOL_NONE, IDC_PRINTER_PROTOCOL_XON, IDC_PRINTER_PROTOCOL_RTS};
constexpr int kEditableProperties[] = {IDOK, IDC_PRNPROP_SEQUENCE, IDC_PRNPROP_CR, IDC_PRNPROP_CRLF,
                                       IDC_PRNPROP_FORM_FEED, IDC_PRNPROP_DELAY, IDC_PRNPROP_GRAPHICS,
                                       IDC_PRNPROP_CODE, IDC_PRNPROP_RATIO_TEXT, IDC_PRNPROP_RATIO_GRAPHIC,
                                       IDC_PRNPROP_REVERSE};

// A decimal number of a box; 0 for text that is not a number.
int NumberOf(const CWnd& dialog, int id) {
    CString text;
    dialog.GetDlgItemText(id, text);
    return std::atoi(text.GetString());
}

void SetNumber(CWnd& dialog, int id, int value) { dialog.SetDlgItemText(id, std::to_string(value).c_str()); }

template <std::size_t N>
void CheckRadio(CWnd& dialog, const int (&ids)[N], int value) {
    for (std::size_t i = 0; i < N; ++i) dialog.CheckDlgButton(ids[i], static_cast<int>(i) == value);
}

template <std::size_t N>
WORD CheckedRadio(const CWnd& dialog, const int (&ids)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (dialog.IsDlgButtonChecked(ids[i])) return static_cast<WORD>(i);
    return 0;
}

std::string SlotName(int slot) {
    if (slot < kSlotNames) return LoadReportString(9782 + static_cast<UINT>(slot));
    return LoadReportString(9812) + " " + std::to_string(slot - kSlotNames + 1);
}

}  // namespace

const char* PanelPrinterBaudRate(int index) {
    return index >= 0 && index < kBaudRateCount ? kPanelBaudNames[index] : "";
}

// ---- Printer Properties

BEGIN_MESSAGE_MAP(CPrinterPropDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_PRNPROP_SEQUENCES, OnSequenceChosen)
    ON_EN_KILLFOCUS(IDC_PRNPROP_SEQUENCE, OnSequenceLeft)
END_MESSAGE_MAP()

CPrinterPropDlg::CPrinterPropDlg(CWnd* parent) : CDialog(IDD_PRINTER_PROPERTIES, parent) {}

BOOL CPrinterPropDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_bReadOnly)
        for (int id : kEditableProperties) GetDlgItem(id)->EnableWindow(FALSE);
    for (int slot = 0; slot < REPORT_SLOT_COUNT; ++slot) {
        const int entry = reportdlg::AddListText(*this, IDC_PRNPROP_SEQUENCES, SlotName(slot));
        SendDlgItemMessage(IDC_PRNPROP_SEQUENCES, LB_SETITEMDATA, static_cast<WPARAM>(entry), slot);
    }
    CheckDlgButton(IDC_PRNPROP_REVERSE, m_pDef->reverseBitmap != 0);
    CheckDlgButton(IDC_PRNPROP_CR, m_pDef->autoLineFeed == 0);
    CheckDlgButton(IDC_PRNPROP_CRLF, m_pDef->autoLineFeed != 0);
    CheckDlgButton(IDC_PRNPROP_FORM_FEED, m_pDef->formFeedEject != 0);
    CheckDlgButton(IDC_PRNPROP_GRAPHICS, m_pDef->graphicsEnabled != 0);
    SetDlgItemText(IDC_PRNPROP_NAME, m_pDef->name.c_str());
    SetNumber(*this, IDC_PRNPROP_DELAY, m_pDef->formFeedDelay);
    SetNumber(*this, IDC_PRNPROP_CODE, m_pDef->graphicsPrinterCode);
    SetNumber(*this, IDC_PRNPROP_RATIO_TEXT, m_pDef->ratioText);
    SetNumber(*this, IDC_PRNPROP_RATIO_GRAPHIC, m_pDef->ratioGraphic);
    return TRUE;
}

int CPrinterPropDlg::selectedSlot() const {
    const LRESULT entry = SendDlgItemMessage(IDC_PRNPROP_SEQUENCES, LB_GETCURSEL);
    if (entry < 0) return -1;
    return static_cast<int>(SendDlgItemMessage(IDC_PRNPROP_SEQUENCES, LB_GETITEMDATA, static_cast<WPARAM>(entry)));
}

void CPrinterPropDlg::OnSequenceChosen() {
    const int slot = selectedSlot();
    if (slot >= 0 && slot < REPORT_SLOT_COUNT)
        SetDlgItemText(IDC_PRNPROP_SEQUENCE, m_pDef->escapes[static_cast<std::size_t>(slot)].Format(10).c_str());
}

// A text with a number past 255 is refused: the box shows the sequence kept.
void CPrinterPropDlg::OnSequenceLeft() {
    const int slot = selectedSlot();
    if (m_bReadOnly || slot < 0 || slot >= REPORT_SLOT_COUNT) return;
    CString text;
    GetDlgItemText(IDC_PRNPROP_SEQUENCE, text);
    CEscSeq& sequence = m_pDef->escapes[static_cast<std::size_t>(slot)];
    if (!sequence.Parse(text.GetString(), 10)) SetDlgItemText(IDC_PRNPROP_SEQUENCE, sequence.Format(10).c_str());
}

void CPrinterPropDlg::OnOK() {
    if (m_bReadOnly) return;
    OnSequenceLeft();
    CString name;
    GetDlgItemText(IDC_PRNPROP_NAME, name);
    m_pDef->name = name.GetString();
    m_pDef->formFeedEject = IsDlgButtonChecked(IDC_PRNPROP_FORM_FEED) ? 1 : 0;
    m_pDef->graphicsEnabled = IsDlgButtonChecked(IDC_PRNPROP_GRAPHICS) ? 1 : 0;
    m_pDef->autoLineFeed = IsDlgButtonChecked(IDC_PRNPROP_CRLF) ? 1 : 0;
    m_pDef->reverseBitmap = IsDlgButtonChecked(IDC_PRNPROP_REVERSE) ? 1 : 0;
    m_pDef->ratioText = static_cast<SHORT>(NumberOf(*this, IDC_PRNPROP_RATIO_TEXT));
    m_pDef->ratioGraphic = static_cast<SHORT>(NumberOf(*this, IDC_PRNPROP_RATIO_GRAPHIC));
    m_pDef->graphicsPrinterCode = static_cast<SHORT>(NumberOf(*this, IDC_PRNPROP_CODE));
    m_pDef->formFeedDelay = static_cast<SHORT>(NumberOf(*this, IDC_PRNPROP_DELAY));
    EndDialog(IDOK);
}

// ---- Printer Setup

BEGIN_MESSAGE_MAP(CPrinterSetupDlg, CDialog)
    ON_BN_CLICKED(IDC_PRINTER_ADD, OnAdd)
    ON_BN_CLICKED(IDC_PRINTER_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_PRINTER_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_REPORT_HELP, OnHelp)
END_MESSAGE_MAP()

CPrinterSetupDlg::CPrinterSetupDlg(CWnd* parent) : CDialog(IDD_PRINTER_SETUP, parent) {}

BOOL CPrinterSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    fillPrinterList();
    const CPortSettings& port = m_pSet->port;
    CheckRadio(*this, kParity, port.parity);
    CheckRadio(*this, kDataBits, port.dataBits);
    CheckRadio(*this, kProtocol, port.protocol);
    CheckRadio(*this, kStopBits, port.stopBits);
    SendDlgItemMessage(IDC_PRINTER_BAUD_SPIN, UDM_SETRANGE32, 0, kBaudRateCount - 1);
    SendDlgItemMessage(IDC_PRINTER_BAUD_SPIN, UDM_SETPOS32, 0, port.baudRate);
    showBaudRate(port.baudRate);
    SetNumber(*this, IDC_PRINTER_HEIGHT, m_pSet->paper.height);
    SetNumber(*this, IDC_PRINTER_WIDTH, m_pSet->paper.width);
    return TRUE;
}

void CPrinterSetupDlg::fillPrinterList() {
    addPrinterEntry(LoadReportString(9816), std::string());
    for (const std::filesystem::path& file : PrinterFiles()) {
        // A file whose head cannot be read is not offered.
        if (const auto name = ReadPrinterName(file)) addPrinterEntry(*name, file.string());
    }
    const std::string& current = m_pSet->printer.name;
    const int count = static_cast<int>(SendDlgItemMessage(IDC_PRINTER_LIST, CB_GETCOUNT));
    int chosen = 0;
    for (int entry = 0; entry < count && chosen == 0; ++entry) {
        char text[512] = {};
        SendDlgItemMessage(IDC_PRINTER_LIST, CB_GETLBTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(text));
        if (!current.empty() && strncasecmp(text, current.c_str(), current.size()) == 0) chosen = entry;
    }
    SendDlgItemMessage(IDC_PRINTER_LIST, CB_SETCURSEL, static_cast<WPARAM>(chosen));
}

int CPrinterSetupDlg::addPrinterEntry(const std::string& name, const std::string& path) {
    const int entry = reportdlg::AddComboText(*this, IDC_PRINTER_LIST, name);
    m_paths.push_back(path);
    SendDlgItemMessage(IDC_PRINTER_LIST, CB_SETITEMDATA, static_cast<WPARAM>(entry),
                       static_cast<LPARAM>(m_paths.size()));
    return entry;
}

std::string CPrinterSetupDlg::pathOf(int entry) const {
    const LRESULT data = SendDlgItemMessage(IDC_PRINTER_LIST, CB_GETITEMDATA, static_cast<WPARAM>(entry));
    return data >= 1 && static_cast<std::size_t>(data) <= m_paths.size() ? m_paths[static_cast<std::size_t>(data) - 1]
                                                                          : std::string();
}

void CPrinterSetupDlg::showBaudRate(int index) { SetDlgItemText(IDC_PRINTER_BAUD, PanelPrinterBaudRate(index)); }

BOOL CPrinterSetupDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == IDC_PRINTER_BAUD_SPIN && header->code == UDN_DELTAPOS) {
        const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
        const int index = change->iPos + change->iDelta;
        if (index >= 0 && index < kBaudRateCount) showBaudRate(index);
        if (result) *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

bool CPrinterSetupDlg::askFileName(std::string& name) {
    for (;;) {
        CInputString input(reportdlg::DialogString(IDS_INSERT_FILE_NAME).c_str());
        if (input.DoModal() != IDOK) return false;
        name = input.m_strText.GetString();
        if (name.find_first_of(kForbiddenInFileName) == std::string::npos) return true;
        MessageBox(reportdlg::DialogString(IDS_BAD_FILE_NAME).c_str());
    }
}

void CPrinterSetupDlg::OnAdd() {
    CPrinterDef definition(reportdlg::DialogString(IDS_NEW_PRINTER));
    CPrinterPropDlg properties(this);
    properties.SetDefinition(&definition);
    if (properties.DoModal() != IDOK) return;
    std::string name;
    if (!askFileName(name)) return;
    const std::filesystem::path path = UserPrinterFile(name + ".prn");
    if (!writeDefinition(path, definition)) return;
    const int entry = addPrinterEntry(definition.name, path.string());
    SendDlgItemMessage(IDC_PRINTER_LIST, CB_SETCURSEL, static_cast<WPARAM>(entry));
}

void CPrinterSetupDlg::OnEdit() {
    const int entry = static_cast<int>(SendDlgItemMessage(IDC_PRINTER_LIST, CB_GETCURSEL));
    if (entry < 0) return;
    const std::string path = pathOf(entry);
    const auto definition = ReadPrinterFile(path);
    CPrinterPropDlg properties(this);
    properties.SetDefinition(definition.get());
    properties.SetReadOnly(path.empty());
    if (properties.DoModal() != IDOK || path.empty()) return;
    // A shipped definition stays as shipped: the change is the user's copy.
    const std::filesystem::path changed = UserPrinterFile(std::filesystem::path(path).filename().string());
    if (!writeDefinition(changed, *definition)) return;
    const LRESULT data = SendDlgItemMessage(IDC_PRINTER_LIST, CB_GETITEMDATA, static_cast<WPARAM>(entry));
    m_paths[static_cast<std::size_t>(data) - 1] = changed.string();
    reportdlg::ReplaceComboText(*this, IDC_PRINTER_LIST, entry, definition->name);
}

bool CPrinterSetupDlg::writeDefinition(const std::filesystem::path& path, const CPrinterDef& definition) {
    if (WritePrinterFile(path, definition)) return true;
    tellFailure(IDS_PRINTER_NOT_WRITTEN, path.string());
    return false;
}

void CPrinterSetupDlg::tellFailure(UINT text, const std::string& path) {
    CString told;
    told.Format(reportdlg::DialogString(text).c_str(), path.c_str());
    MessageBox(told.GetString(), reportdlg::DialogString(IDS_PRINTER_CAPTION).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void CPrinterSetupDlg::OnDelete() {
    const int entry = static_cast<int>(SendDlgItemMessage(IDC_PRINTER_LIST, CB_GETCURSEL));
    if (entry <= 0) return;
    if (MessageBox(reportdlg::DialogString(IDS_DELETE_PRINTER).c_str(),
                   reportdlg::DialogString(IDS_PRINTER_CAPTION).c_str(), MB_YESNO) != IDYES)
        return;
    // A file that stays would bring its entry back on the next start.
    const std::string path = pathOf(entry);
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) {
        tellFailure(IDS_PRINTER_NOT_DELETED, path);
        return;
    }
    SendDlgItemMessage(IDC_PRINTER_LIST, CB_DELETESTRING, static_cast<WPARAM>(entry));
    SendDlgItemMessage(IDC_PRINTER_LIST, CB_SETCURSEL, 0);
}

void CPrinterSetupDlg::storePort() {
    CPortSettings& port = m_pSet->port;
    port.parity = CheckedRadio(*this, kParity);
    port.dataBits = CheckedRadio(*this, kDataBits);
    port.stopBits = CheckedRadio(*this, kStopBits);
    port.protocol = CheckedRadio(*this, kProtocol);
    const LRESULT position = SendDlgItemMessage(IDC_PRINTER_BAUD_SPIN, UDM_GETPOS32);
    port.baudRate = static_cast<WORD>(std::clamp<LRESULT>(position, 0, kBaudRateCount - 1));
}

void CPrinterSetupDlg::OnOK() {
    const int entry = static_cast<int>(SendDlgItemMessage(IDC_PRINTER_LIST, CB_GETCURSEL));
    if (entry < 0) return;
    storePort();
    m_pSet->paper.SetHeight(NumberOf(*this, IDC_PRINTER_HEIGHT), *m_pSet);
    m_pSet->paper.SetWidth(NumberOf(*this, IDC_PRINTER_WIDTH), *m_pSet);
    // The copy goes through the image's form, as the project will hold it.
    const auto definition = ReadPrinterFile(pathOf(entry));
    sPRINTERDEF block{};
    if (definition->ToBlock(block)) {
        m_pSet->printer = CPrinterDef(block);
        FreePrinterBlock(block);
    }
    EndDialog(IDOK);
}

void CPrinterSetupDlg::OnHelp() { reportdlg::ShowCommandHelp(ID_REPORT_PRINTER_SETUP); }
