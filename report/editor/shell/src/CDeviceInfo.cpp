#include "reportshell/CDeviceInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "win32/memory.h"

IMPLEMENT_DYNAMIC(CDeviceInfoException, CException)

namespace {

CString textOf(const BYTE* bytes, std::size_t size) {
    return CString(std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), size)).c_str());
}

// A DEVNAMES block: driver at offset 8, then device and port, each after
// the previous name's terminator.
HGLOBAL makeNames(const CString& driver, const CString& device, const CString& port) {
    std::vector<BYTE> bytes(sizeof(DEVNAMES));
    DEVNAMES header{};
    auto append = [&](const CString& text) {
        const WORD offset = static_cast<WORD>(bytes.size());
        const char* chars = static_cast<LPCSTR>(text);
        bytes.insert(bytes.end(), chars, chars + text.GetLength());
        bytes.push_back(0);
        return offset;
    };
    header.wDriverOffset = append(driver);
    header.wDeviceOffset = append(device);
    header.wOutputOffset = append(port);
    if (bytes.size() > 0xFFFF) return 0;
    std::memcpy(bytes.data(), &header, sizeof header);
    return win32::globalCopy(bytes);
}

}  // namespace

CDeviceInfo::CDeviceInfo() { EnumPrinters(); }

CDeviceInfo::~CDeviceInfo() { dropPrinter(); }

DEVMODEA* CDeviceInfo::lockedMode() const {
    // The settings are used in place, through the block's address.
    if (!m_hDevMode || GlobalSize(m_hDevMode) < sizeof(DEVMODEA)) return nullptr;
    return win32::resolveAs<DEVMODEA>(m_hDevMode);
}

void CDeviceInfo::dropPrinter() {
    if (m_hDevMode) GlobalFree(m_hDevMode);
    if (m_hDevNames) GlobalFree(m_hDevNames);
    m_hDevMode = m_hDevNames = 0;
}

void CDeviceInfo::takeNames() {
    m_strDriver.Empty();
    m_strDevice.Empty();
    m_strPort.Empty();
    const std::span<BYTE> block = win32::resolve(m_hDevNames);
    if (block.size() < sizeof(DEVNAMES)) return;
    DEVNAMES names;
    std::memcpy(&names, block.data(), sizeof names);
    auto nameAt = [&](WORD offset) {
        return offset < block.size() ? textOf(block.data() + offset, block.size() - offset) : CString();
    };
    m_strDriver = nameAt(names.wDriverOffset);
    m_strDevice = nameAt(names.wDeviceOffset);
    m_strPort = nameAt(names.wOutputOffset);
}

void CDeviceInfo::notify(int target, WPARAM value) const {
    if (target < 1 || target > kTargets) return;
    const Target& to = m_targets[target - 1];
    if (to.window) ::SendMessage(to.window, to.message, value, 0);
}

void CDeviceInfo::measurePrinter(bool notifyTarget) {
    LoadPaperLists();
    const HDC dc = CreatePrinterDC();
    ComputePageSize();
    ComputePixelSizes(dc);
    if (dc) DeleteDC(dc);
    if (notifyTarget) notify(3, static_cast<WPARAM>(GetPaperIndex()));
}

bool CDeviceInfo::UseDefaultPrinter() {
    if (!lockedMode() || !m_hDevNames) {
        dropPrinter();
        PRINTDLG dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.Flags = PD_RETURNDEFAULT;
        if (!PrintDlg(&dialog)) return false;
        m_hDevMode = dialog.hDevMode;
        m_hDevNames = dialog.hDevNames;
    }
    takeNames();
    if (m_strDevice.IsEmpty() || m_strDriver.IsEmpty()) return false;
    measurePrinter(true);
    return true;
}

void CDeviceInfo::FillPrintDialog(PRINTDLG& dialog) const {
    dialog.hDevMode = m_hDevMode ? win32::globalCopy(win32::resolve(m_hDevMode)) : 0;
    dialog.hDevNames = m_hDevNames ? win32::globalCopy(win32::resolve(m_hDevNames)) : 0;
    dialog.nFromPage = static_cast<WORD>(m_nFromPage);
    dialog.nToPage = static_cast<WORD>(m_nToPage);
}

void CDeviceInfo::TakePrintDialogResult(PRINTDLG& dialog) {
    m_nFromPage = dialog.nFromPage;
    m_nToPage = dialog.nToPage;
    if (dialog.hDevMode && dialog.hDevNames) {
        dropPrinter();
        m_hDevMode = std::exchange(dialog.hDevMode, 0);
        m_hDevNames = std::exchange(dialog.hDevNames, 0);
    }
    takeNames();
    LoadPaperLists();
}

bool CDeviceInfo::PrintSetup(BYTE setupOnly, BYTE show, DWORD flags, int fromPage, int toPage) {
    if (show) {
        PRINTDLG dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.Flags = flags | (setupOnly ? PD_PRINTSETUP : 0);
        FillPrintDialog(dialog);
        if (!setupOnly) {
            dialog.nFromPage = dialog.nMinPage = static_cast<WORD>(fromPage);
            dialog.nToPage = dialog.nMaxPage = static_cast<WORD>(toPage);
        }
        if (!PrintDlg(&dialog)) {
            if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
            if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
            return false;
        }
        if (dialog.hDC) DeleteDC(dialog.hDC);
        TakePrintDialogResult(dialog);
    }
    measurePrinter(true);
    return true;
}

HDC CDeviceInfo::CreatePrinterDC() const {
    if (m_strDevice.IsEmpty()) return nullptr;
    return ::CreateDC(m_strDriver, m_strDevice, m_strPort, lockedMode());
}

void CDeviceInfo::SetScreenResolution(HDC screen) {
    m_nScreenDpiX = GetDeviceCaps(screen, LOGPIXELSX);
    m_nScreenDpiY = GetDeviceCaps(screen, LOGPIXELSY);
}

void CDeviceInfo::ComputePageSize() {
    float width = 0, height = 0;
    if (IsCustomPaper()) {
        width = static_cast<float>(GetCustomWidthTenths()) / 10.0f;
        height = static_cast<float>(GetCustomLengthTenths()) / 10.0f;
    } else {
        const CSize size = GetPaperSize(GetPaperSizeCode());
        width = static_cast<float>(size.cx / 10);
        height = static_cast<float>(size.cy / 10);
    }
    if (GetOrientation() == DMORIENT_PORTRAIT) {
        m_fPageWidth = width;
        m_fPageHeight = height;
    } else {
        m_fPageWidth = height;
        m_fPageHeight = width;
    }
    ComputePixelSizes(nullptr);
}

void CDeviceInfo::ComputePixelSizes(HDC printer) {
    if (printer) {
        m_nPrinterResX = GetDeviceCaps(printer, HORZRES);
        m_nPrinterResY = GetDeviceCaps(printer, VERTRES);
        m_nPrinterDpiX = GetDeviceCaps(printer, LOGPIXELSX);
        m_nPrinterDpiY = GetDeviceCaps(printer, LOGPIXELSY);
    }
    m_fScreenPageWidth = m_fPageWidth;
    m_fScreenPageHeight = m_fPageHeight;
    const int factor = m_nZoom / 100;
    m_nPageWidthPixels = static_cast<int>(factor * static_cast<double>(m_nScreenDpiX) / 25.4 * m_fScreenPageWidth);
    m_nPageHeightPixels = static_cast<int>(factor * static_cast<double>(m_nScreenDpiY) / 25.4 * m_fScreenPageHeight);
}

int CDeviceInfo::LoadPaperLists() {
    const int count = ::DeviceCapabilities(m_strDevice, m_strPort, DC_PAPERS, nullptr, nullptr);
    if (count < 0) return 0;
    std::vector<WORD> codes(static_cast<std::size_t>(count));
    std::vector<POINT> sizes(static_cast<std::size_t>(count));
    std::vector<std::array<char, kPaperNameLength>> names(static_cast<std::size_t>(count));
    if (count > 0) {
        ::DeviceCapabilities(m_strDevice, m_strPort, DC_PAPERS, reinterpret_cast<LPSTR>(codes.data()), nullptr);
        ::DeviceCapabilities(m_strDevice, m_strPort, DC_PAPERSIZE, reinterpret_cast<LPSTR>(sizes.data()), nullptr);
        ::DeviceCapabilities(m_strDevice, m_strPort, DC_PAPERNAMES, names.front().data(), nullptr);
    }
    for (auto& name : names) name.back() = '\0';
    m_paperCodes = std::move(codes);
    m_paperSizes = std::move(sizes);
    m_paperNames = std::move(names);
    m_nPaperCount = static_cast<int>(m_paperSizes.size());
    return m_nPaperCount;
}

CSize CDeviceInfo::GetPaperSize(int code) const {
    for (std::size_t i = 0; i < m_paperCodes.size() && i < m_paperSizes.size(); ++i)
        if (m_paperCodes[i] == code) return CSize(m_paperSizes[i].x, m_paperSizes[i].y);
    return CSize(0, 0);
}

int CDeviceInfo::GetPaperWidth(int index) const {
    return index >= 0 && index < m_nPaperCount ? m_paperSizes[static_cast<std::size_t>(index)].x : 0;
}

int CDeviceInfo::GetPaperLength(int index) const {
    return index >= 0 && index < m_nPaperCount ? m_paperSizes[static_cast<std::size_t>(index)].y : 0;
}

int CDeviceInfo::GetPaperCode(int index) const {
    return index >= 0 && index < m_nPaperCount ? m_paperCodes[static_cast<std::size_t>(index)] : 0;
}

CString CDeviceInfo::GetPaperName(int index) const {
    return index >= 0 && index < m_nPaperCount ? CString(m_paperNames[static_cast<std::size_t>(index)].data()) : CString();
}

int CDeviceInfo::FillPaperList(CListBox* list) const {
    if (!list) return 0;
    list->ResetContent();
    for (int i = 0; i < m_nPaperCount; ++i) list->AddString(GetPaperName(i));
    return m_nPaperCount;
}

int CDeviceInfo::FillPaperCombo(CComboBox* combo) const {
    if (!combo) return 0;
    combo->ResetContent();
    for (int i = 0; i < m_nPaperCount; ++i) combo->AddString(GetPaperName(i));
    return m_nPaperCount;
}

int CDeviceInfo::GetPaperIndex() const {
    const DEVMODEA* mode = lockedMode();
    if (!mode) return -1;
    const auto found = std::find(m_paperCodes.begin(), m_paperCodes.end(), static_cast<WORD>(mode->dmPaperSize));
    return found == m_paperCodes.end() ? -1 : static_cast<int>(found - m_paperCodes.begin());
}

void CDeviceInfo::SelectPaper(int index) {
    SetPaperSizeCode(GetPaperCode(index));
    notify(1, static_cast<WPARAM>(index));
}

int CDeviceInfo::GetPaperSizeCode() const {
    const DEVMODEA* mode = lockedMode();
    return mode ? mode->dmPaperSize : 0;
}

void CDeviceInfo::SetPaperSizeCode(int code) {
    if (DEVMODEA* mode = lockedMode()) {
        mode->dmPaperSize = static_cast<short>(code);
        mode->dmPaperLength = mode->dmPaperWidth = 0;
        mode->dmFields |= DM_PAPERSIZE;
    }
}

int CDeviceInfo::GetCustomWidthTenths() const {
    const DEVMODEA* mode = lockedMode();
    return mode ? mode->dmPaperWidth : 0;
}

int CDeviceInfo::GetCustomLengthTenths() const {
    const DEVMODEA* mode = lockedMode();
    return mode ? mode->dmPaperLength : 0;
}

float CDeviceInfo::GetCustomWidth() const { return static_cast<float>(GetCustomWidthTenths()) / 10.0f; }
float CDeviceInfo::GetCustomLength() const { return static_cast<float>(GetCustomLengthTenths()) / 10.0f; }

void CDeviceInfo::SetCustomWidth(float mm) {
    if (DEVMODEA* mode = lockedMode()) {
        mode->dmPaperWidth = static_cast<short>(std::clamp(mm * 10.0f, -32768.0f, 32767.0f));
        mode->dmPaperSize = 0;
        mode->dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH;
    }
}

void CDeviceInfo::SetCustomLength(float mm) {
    if (DEVMODEA* mode = lockedMode()) {
        mode->dmPaperLength = static_cast<short>(std::clamp(mm * 10.0f, -32768.0f, 32767.0f));
        mode->dmPaperSize = 0;
        mode->dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH;
    }
}

int CDeviceInfo::GetOrientation() const {
    const DEVMODEA* mode = lockedMode();
    return mode ? mode->dmOrientation : DMORIENT_PORTRAIT;
}

void CDeviceInfo::SetOrientation(int orientation) {
    if (DEVMODEA* mode = lockedMode()) {
        mode->dmOrientation = static_cast<short>(orientation);
        mode->dmFields |= DM_ORIENTATION;
    }
}

void CDeviceInfo::SetNotifyTarget(int target, HWND window, UINT message) {
    if (target >= 1 && target <= kTargets) m_targets[target - 1] = Target{window, message};
}

int CDeviceInfo::EnumPrinters() {
    DWORD needed = 0, count = 0;
    std::vector<BYTE> buffer(2048);
    if (!::EnumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, buffer.data(),
                        static_cast<DWORD>(buffer.size()), &needed, &count)) {
        buffer.assign(needed, 0);
        if (!::EnumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, buffer.data(),
                            static_cast<DWORD>(buffer.size()), &needed, &count))
            count = 0;
    }
    m_printers.clear();
    for (DWORD i = 0; i < count; ++i)
        m_printers.emplace_back(reinterpret_cast<const PRINTER_INFO_4A*>(buffer.data())[i].pPrinterName);
    m_nPrinterCount = static_cast<int>(m_printers.size());
    return m_nPrinterCount;
}

bool CDeviceInfo::IsPrinterInstalled(const CString& name) const {
    return std::find(m_printers.begin(), m_printers.end(), name) != m_printers.end();
}

CString CDeviceInfo::GetDescription() const {
    if (m_strDevice.IsEmpty()) return CString();
    CString text;
    text.Format("%s on %s", static_cast<LPCSTR>(m_strDevice), static_cast<LPCSTR>(m_strPort));
    return text;
}

void CDeviceInfo::Serialize(CArchive& ar) {
    static_assert(kStoredSettingsSize == 148);
    if (ar.IsStoring()) {
        DEVMODEA stored{};
        if (const DEVMODEA* mode = lockedMode()) stored = *mode;
        ar << m_strDevice << CString() << m_strDriver << m_strPort;
        ar.Write(&stored, kStoredSettingsSize);
        return;
    }
    if ((!lockedMode() || !m_hDevNames) && !UseDefaultPrinter()) throw new CDeviceInfoException;
    CString device, unused, driver, port;
    ar >> device >> unused >> driver >> port;
    DEVMODEA stored;
    if (ar.Read(&stored, kStoredSettingsSize) != kStoredSettingsSize) AfxThrowArchiveException(CArchiveException::endOfFile);
    const HGLOBAL names = makeNames(driver, device, port);
    DEVMODEA* mode = lockedMode();
    if (!names || !mode) {
        if (names) GlobalFree(names);
        throw new CDeviceInfoException;
    }
    if (m_hDevNames) GlobalFree(m_hDevNames);
    m_hDevNames = names;
    // The record's own sizes stay: the block is only as large as they say.
    stored.dmSize = mode->dmSize;
    stored.dmDriverExtra = mode->dmDriverExtra;
    stored.dmDeviceName[CCHDEVICENAME - 1] = 0;
    stored.dmFormName[CCHFORMNAME - 1] = 0;
    *mode = stored;
    takeNames();
    EnumPrinters();
    if (!IsPrinterInstalled(m_strDevice)) {
        dropPrinter();
        if (!UseDefaultPrinter()) throw new CDeviceInfoException;
        return;
    }
    measurePrinter(true);
}

CDeviceInfo& GetDeviceInfo() {
    static CDeviceInfo device;
    return device;
}
