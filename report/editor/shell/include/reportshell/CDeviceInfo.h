// The printer a report is laid out for: its names and settings, the papers
// it offers, the chosen sheet in millimetres and in screen pixels, and the
// installed printers. Templates store its printer record, so a template
// reopens with the printer and paper it was made for.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "reportshell_export.h"
#include "afx/CArchive.h"
#include "afx/Exceptions.h"
#include "afxui/afxwin.h"
#include "win32ui/print.h"

// Neither the current printer nor a default printer exists.
class REPORTSHELL_EXPORT CDeviceInfoException : public CException {
    DECLARE_DYNAMIC(CDeviceInfoException)

public:
    CDeviceInfoException() : CException(TRUE) {}
};

class REPORTSHELL_EXPORT CDeviceInfo : public CObject {
public:
    // Notification targets: 1 paper selected, 3 page size computed.
    static constexpr int kTargets = 4;
    static constexpr int kPaperNameLength = 64;
    static constexpr UINT kStoredSettingsSize = sizeof(DEVMODEA);

    CDeviceInfo();
    ~CDeviceInfo() override;
    CDeviceInfo(const CDeviceInfo&) = delete;
    CDeviceInfo& operator=(const CDeviceInfo&) = delete;

    bool UseDefaultPrinter();
    bool PrintSetup(BYTE setupOnly, BYTE show, DWORD flags, int fromPage, int toPage);
    void FillPrintDialog(PRINTDLG& dialog) const;
    void TakePrintDialogResult(PRINTDLG& dialog);
    // The caller deletes it with DeleteDC; null without a printer.
    HDC CreatePrinterDC() const;
    void SetScreenResolution(HDC screen);
    int GetScreenDpiX() const { return m_nScreenDpiX; }
    void ComputePageSize();
    void ComputePixelSizes(HDC printer);

    float GetPageWidth() const { return m_fPageWidth; }
    float GetPageHeight() const { return m_fPageHeight; }
    int GetPageWidthPixels() const { return m_nPageWidthPixels; }
    int GetPageHeightPixels() const { return m_nPageHeightPixels; }
    int GetPrinterResolutionX() const { return m_nPrinterResX; }
    int GetPrinterResolutionY() const { return m_nPrinterResY; }
    int GetPrinterDpiX() const { return m_nPrinterDpiX; }
    int GetPrinterDpiY() const { return m_nPrinterDpiY; }
    int GetZoom() const { return m_nZoom; }
    void SetZoom(int zoom) { m_nZoom = zoom; }
    int GetFromPage() const { return m_nFromPage; }
    int GetToPage() const { return m_nToPage; }

    int LoadPaperLists();
    int GetPaperCount() const { return m_nPaperCount; }
    // Tenths of a millimetre; (0, 0) for a code the printer does not list.
    CSize GetPaperSize(int code) const;
    int GetPaperWidth(int index) const;
    int GetPaperLength(int index) const;
    int GetPaperCode(int index) const;
    CString GetPaperName(int index) const;
    int FillPaperList(CListBox* list) const;
    int FillPaperCombo(CComboBox* combo) const;
    int GetPaperIndex() const;
    void SelectPaper(int index);
    int GetPaperSizeCode() const;
    void SetPaperSizeCode(int code);
    bool IsCustomPaper() const { return GetPaperSizeCode() == 0; }
    float GetCustomWidth() const;
    float GetCustomLength() const;
    void SetCustomWidth(float mm);
    void SetCustomLength(float mm);
    int GetOrientation() const;
    void SetOrientation(int orientation);
    void SetNotifyTarget(int target, HWND window, UINT message);

    int EnumPrinters();
    int GetPrinterCount() const { return m_nPrinterCount; }
    bool IsPrinterInstalled(const CString& name) const;
    CString GetDescription() const;
    const CString& GetDeviceName() const { return m_strDevice; }
    const CString& GetDriverName() const { return m_strDriver; }
    const CString& GetPortName() const { return m_strPort; }

    // The printer record: device, an empty text, driver, port, then the
    // first 148 bytes of the settings. Loading throws CDeviceInfoException
    // when no printer exists at all.
    void Serialize(CArchive& ar) override;

private:
    DEVMODEA* lockedMode() const;
    int GetCustomWidthTenths() const;
    int GetCustomLengthTenths() const;
    void takeNames();
    void dropPrinter();
    // Paper lists, page size and pixel sizes on a printer context, target 3.
    void measurePrinter(bool notify);
    void notify(int target, WPARAM value) const;

    int m_nZoom = 100;
    float m_fPageWidth = 0, m_fPageHeight = 0;
    int m_nPrinterResX = 0, m_nPrinterResY = 0, m_nPrinterDpiX = 0, m_nPrinterDpiY = 0;
    float m_fScreenPageWidth = 0, m_fScreenPageHeight = 0;
    int m_nPageWidthPixels = 0, m_nPageHeightPixels = 0;
    int m_nScreenDpiX = 96, m_nScreenDpiY = 96;
    int m_nToPage = 0, m_nFromPage = 0;
    int m_nPaperCount = 0;
    std::vector<POINT> m_paperSizes;
    std::vector<std::array<char, kPaperNameLength>> m_paperNames;
    std::vector<WORD> m_paperCodes;
    CString m_strPort, m_strDriver, m_strDevice;
    HGLOBAL m_hDevMode = 0;
    HGLOBAL m_hDevNames = 0;
    struct Target {
        HWND window = nullptr;
        UINT message = 0;
    };
    Target m_targets[kTargets];
    int m_nPrinterCount = 0;
    std::vector<CString> m_printers;
};

REPORTSHELL_EXPORT CDeviceInfo& GetDeviceInfo();
