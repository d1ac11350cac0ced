// The print dialog and printer device contexts. PrintDlg asks for a printer
// (the system's printers, or a PDF file) and returns a DC on it; a document
// is drawn page by page between StartDoc and EndDoc. Printer DCs draw at
// screen resolution (96 dots per inch), so pictures keep the size they have
// on screen. Tests answer the dialog with a PrintDialogPresenter.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform_win32ui_export.h"
#include "win32ui/gdi.h"

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_RETURNDC 0x00000100
#define PD_PRINTSETUP 0x00000040
#define PD_RETURNDEFAULT 0x00000400
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_HIDEPRINTTOFILE 0x00100000
#define SP_ERROR (-1)

// A printer's settings, the public part that templates store byte for byte.
#define CCHDEVICENAME 32
#define CCHFORMNAME 32
#define DM_ORIENTATION 0x00000001
#define DM_PAPERSIZE 0x00000002
#define DM_PAPERLENGTH 0x00000004
#define DM_PAPERWIDTH 0x00000008
#define DM_COPIES 0x00000100
#define DM_PRINTQUALITY 0x00000400
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#pragma pack(push, 1)
struct DEVMODEA {
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;  // a paper code; 0 is the custom size below
    short dmPaperLength;  // tenths of a millimetre
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;  // dots per inch when positive
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
};
// Offsets of the three names from the record's start, then the names.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
#pragma pack(pop)
static_assert(sizeof(DEVMODEA) == 148 && sizeof(DEVNAMES) == 8);
using LPDEVMODEA = DEVMODEA*;
#define DN_DEFAULTPRN 0x0001

// EnumPrinters levels 4 and 5; the texts point into the caller's buffer.
#define PRINTER_ENUM_LOCAL 0x00000002
#define PRINTER_ENUM_CONNECTIONS 0x00000004
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040
struct PRINTER_INFO_4A {
    LPSTR pPrinterName;
    LPSTR pServerName;
    DWORD Attributes;
};
struct PRINTER_INFO_5A {
    LPSTR pPrinterName;
    LPSTR pPortName;
    DWORD Attributes;
    DWORD DeviceNotSelectedTimeout;
    DWORD TransmissionRetryTimeout;
};
// DeviceCapabilities.
#define DC_PAPERS 2
#define DC_PAPERSIZE 3
#define DC_PAPERNAMES 16

struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
};
using LPPRINTDLG = PRINTDLG*;

struct DOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;  // a file to print to, or null
    LPCSTR lpszDatatype;
    DWORD fwType;
};

extern "C" {
// TRUE after OK; with PD_RETURNDC, hDC holds the printer DC, which the
// caller deletes with DeleteDC. FALSE after Cancel.
// The dialog offers the page range nMinPage to nMaxPage unless
// PD_NOPAGENUMS is set; a range chosen there sets PD_PAGENUMS with
// nFromPage and nToPage, all pages clears it. The printer makes the copies
// chosen (dmCopies), so nCopies answers 1.
// hDevMode and hDevNames (movable blocks, or 0) give the printer and its
// paper and orientation going in; on OK they are replaced by new blocks of
// the chosen printer, which the caller frees. A PDF file chosen in the
// dialog is the printer "PDF" with the file as its port. PD_RETURNDEFAULT
// answers the default printer without a dialog (FALSE when none exists).
PLATFORM_WIN32UI_EXPORT BOOL PrintDlg(LPPRINTDLG dialog);
// The installed printers: always the virtual printer "PDF", which writes a
// PDF file (its port), then those of the system. With a buffer too small
// (or null) *needed tells the size and the result is FALSE.
PLATFORM_WIN32UI_EXPORT BOOL EnumPrinters(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD size,
                                          LPDWORD needed, LPDWORD returned);
// The papers of an installed printer: DC_PAPERS paper codes (WORD each),
// DC_PAPERSIZE sizes (POINT each, tenths of a millimetre), DC_PAPERNAMES
// names (64 bytes each); the count, written only when output is not null.
// -1 for a printer that is not installed or another capability.
PLATFORM_WIN32UI_EXPORT int DeviceCapabilities(LPCSTR device, LPCSTR port, WORD capability, LPSTR output,
                                               const DEVMODEA* mode);
// A printer DC for an installed printer, with the paper and orientation of
// the settings; the "PDF" printer writes to the port's file. Null for a
// printer that is not installed.
PLATFORM_WIN32UI_EXPORT HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode);
// The job's number (above 0), or SP_ERROR.
PLATFORM_WIN32UI_EXPORT int StartDoc(HDC dc, const DOCINFO* document);
PLATFORM_WIN32UI_EXPORT int StartPage(HDC dc);
PLATFORM_WIN32UI_EXPORT int EndPage(HDC dc);
PLATFORM_WIN32UI_EXPORT int EndDoc(HDC dc);
// Ends the document without printing it; a PDF file being written is removed.
PLATFORM_WIN32UI_EXPORT int AbortDoc(HDC dc);
}

namespace win32 {

struct PrintDialogRequest {
    HWND owner = nullptr;
    DWORD flags = 0;
    std::string printer;  // the printer the dialog starts on ("PDF" for a file)
    std::string outputFile;  // the PDF printer's file, when the settings name one
    int minPage = 1, maxPage = 1;  // the pages a range may name
    int fromPage = 1, toPage = 1;  // the range shown
    int copies = 1;
    // The settings' paper (a DMPAPER_ code) and orientation (DMORIENT_); 0 when none.
    short paperSize = 0;
    short orientation = 0;
};
struct PrintDialogAnswer {
    bool ok = false;
    std::string printer;     // a printer's name; empty for a PDF file
    std::string outputFile;  // the PDF file, when no printer is named
    bool pageRange = false;  // a range was chosen instead of all pages
    int fromPage = 0, toPage = 0;
    int copies = 1;
    // The paper (a DMPAPER_ code) and orientation (DMORIENT_) chosen in the
    // dialog's page setup; 0 keeps the caller's.
    short paperSize = 0;
    short orientation = 0;
};
using PrintDialogPresenter = std::function<PrintDialogAnswer(const PrintDialogRequest&)>;
// Replaces how the dialog is shown (the system's print dialog by default);
// returns the presenter in place, an empty function for the default.
PLATFORM_WIN32UI_EXPORT PrintDialogPresenter setPrintDialogPresenter(PrintDialogPresenter presenter);

// Tests give the machine a printer list of their own: names of virtual
// printers that write PDF files like "PDF" (the first is the default); an
// empty list is a machine without any printer. std::nullopt restores the
// real list.
PLATFORM_WIN32UI_EXPORT void setInstalledPrintersForTesting(std::optional<std::vector<std::string>> printers);

}  // namespace win32
