// The print dialog and printer device contexts. PrintDlg asks for a printer
// (the system's printers, or a PDF file) and returns a DC on it; a document
// is drawn page by page between StartDoc and EndDoc. Printer DCs draw at
// screen resolution (96 dots per inch), so pictures keep the size they have
// on screen. Tests answer the dialog with a PrintDialogPresenter.
#pragma once

#include <functional>
#include <string>

#include "win32ui/gdi.h"

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_RETURNDC 0x00000100
#define PD_PRINTSETUP 0x00000040
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_HIDEPRINTTOFILE 0x00100000
#define SP_ERROR (-1)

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
BOOL PrintDlg(LPPRINTDLG dialog);
// The job's number (above 0), or SP_ERROR.
int StartDoc(HDC dc, const DOCINFO* document);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
// Ends the document without printing it; a PDF file being written is removed.
int AbortDoc(HDC dc);
}

namespace win32 {

struct PrintDialogRequest {
    HWND owner = nullptr;
    DWORD flags = 0;
};
struct PrintDialogAnswer {
    bool ok = false;
    std::string printer;     // a printer's name; empty for a PDF file
    std::string outputFile;  // the PDF file, when no printer is named
};
using PrintDialogPresenter = std::function<PrintDialogAnswer(const PrintDialogRequest&)>;
// Replaces how the dialog is shown (the system's print dialog by default);
// returns the presenter in place, an empty function for the default.
PrintDialogPresenter setPrintDialogPresenter(PrintDialogPresenter presenter);

}  // namespace win32
