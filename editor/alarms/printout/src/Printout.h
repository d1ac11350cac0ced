// The running printout: the line model (line counter, line height, lines
// per sheet, sheet number), the two printer fonts, the page-break routine
// with its footer, the print request handed to the controller plug-ins, and
// the sections that print through them.
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "PlcPrintRequest.h"
#include "model/alarms/AlarmRecords.h"
#include "printout/ProjectPrintout.h"
#include "win32ui/gdi.h"

namespace printout {

// A text of the printout's own string table; empty when missing.
std::string OwnText(UINT id);
// A text of the about-box library; empty when missing.
std::string AboutText(UINT id);
HINSTANCE OwnInstance();

// printf into a string.
template <typename... Values>
std::string Formatted(const std::string& format, Values... values) {
    const int length = std::snprintf(nullptr, 0, format.c_str(), values...);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), values...);
    return text;
}
template <typename... Values>
std::string FormattedOwn(UINT id, Values... values) {
    return Formatted(OwnText(id), values...);
}

// Tabs shown as blanks.
std::string TabsAsBlanks(std::string text);

// The blocks of the print request and the buffers it points at, on the
// host heap that the plug-ins resolve.
class RequestBlocks {
public:
    RequestBlocks();
    ~RequestBlocks();
    RequestBlocks(const RequestBlocks&) = delete;
    RequestBlocks& operator=(const RequestBlocks&) = delete;

    bool valid() const { return valid_; }
    PlcPrintRequest& request() { return *request_; }
    VADDR requestAddress() const { return blocks_[0]; }
    int& lineCounter() { return *lineCounter_; }
    int& lineHeight() { return *lineHeight_; }
    // A 40-byte text buffer of the request (offsets 32 to 52) or the
    // 256-byte output buffer (56).
    char* text(VADDR block);
    void setText(VADDR block, const std::string& text);
    std::string readText(VADDR block);
    // The field and node setup blocks the request points at.
    void setField(const tagFIELDREC& field);
    void setNodeSetup(const uPLCSETUP& setup);
    void setRunningNumber(int number);

private:
    VADDR add(std::size_t size);
    bool valid_ = false;
    std::vector<VADDR> blocks_;
    PlcPrintRequest* request_ = nullptr;
    int* lineCounter_ = nullptr;
    int* lineHeight_ = nullptr;
};

class Printout {
public:
    Printout(HDC dc, PrintoutHost& host, int sections, const PrintMode& mode);

    // Fonts: the normal (about 80 across) and the wide (125 to 200 across)
    // printer fonts; false when the enumeration could not be stored.
    bool chooseFonts();
    void releaseFonts();
    bool hasWideFont() const { return wide_ != nullptr; }
    void selectNormalFont();
    void selectWideFont();
    // How many characters of the selected font fit across the sheet.
    int charactersAcross() const;

    // The request with its blocks; false when it could not be allocated.
    bool prepareRequest(HINSTANCE instance);
    RequestBlocks& blocks() { return blocks_; }
    // The page-break routine: nonzero when printing must stop. It ends the
    // full sheet; the next one starts when something is printed on it, so
    // that a printout whose last lines end a sheet leaves no empty sheet.
    int pageBreak();
    // Starts the sheet that a break left pending; false when printing must stop.
    bool openSheet();
    // Prints at the counter's line, moves on and looks for a page break;
    // true when printing must stop.
    bool line(const std::string& text);
    bool blank() { return step(); }
    bool step();
    // Keeps the next k lines on one sheet; true when printing must stop.
    bool keepTogether(int k, int takeBack = -1);
    bool dashes(int count) { return line(std::string(static_cast<std::size_t>(count), '-')); }
    // Sends the request to a plug-in's PlcPrint with a section code.
    DWORD callDriver(PlcPrintProc print, WORD section);
    // Ends the last sheet with its footer.
    void finish();

    bool aborted() const { return abort_; }
    void setAborted() { abort_ = true; }
    HDC dc() const { return dc_; }
    PrintoutHost& host() { return host_; }
    int sections() const { return sections_; }
    const PrintMode& mode() const { return mode_; }
    void disableGraphicMode() { mode_.graphic = false; }
    int& counter() { return blocks_.lineCounter(); }
    int lineHeight() { return blocks_.lineHeight(); }
    int linesPerSheet() const { return linesPerSheet_; }
    int sheet() const { return sheet_; }
    void setPageRange(int first, int last) { firstPage_ = first, lastPage_ = last; }
    int firstPage() const { return firstPage_; }
    int lastPage() const { return lastPage_; }
    // The application description of the header and the footer.
    std::string description();

    // Sections.
    void printHeader();
    void printSummary();
    void printAlarms();
    void printPasswords();
    void printMacros();
    void printPages();
    void printVariables();

private:
    void setColours();
    void footer();
    void applyLineModel();
    // Summary parts.
    void printControllers();
    void printControllerBlock(std::unique_ptr<PrintDriver> driver);
    void printNetworkAndAreas();
    bool printArea(UINT label, bool enabled, const uPLCADR& address, int width, bool withLabel = true);
    void printPageTable();
    // Alarm parts.
    bool printAlarmBlock(const sALARMBLOCK& block, int number);
    bool printOldAlarms(std::span<const sALARMREC16> alarms);
    // Page parts.
    bool printPageImage(int page, bool graphic);
    bool drawGraphicRows(const std::vector<std::string>& rows, int n);
    bool printFieldList(int page);
    bool printFieldHeader();
    bool printField(const tagFIELDREC& field, int index);
    bool printMessageList(const tagFIELDREC& field);
    bool printRecipeTable(int page);

    HDC dc_;
    PrintoutHost& host_;
    int sections_;
    PrintMode mode_;
    RequestBlocks blocks_;
    HFONT normal_ = nullptr;
    HFONT wide_ = nullptr;
    HGDIOBJ original_ = nullptr;
    HGDIOBJ current_ = nullptr;
    int linesPerSheet_ = 1;
    int sheet_ = 1;
    bool abort_ = false;
    bool inFieldList_ = false;
    bool reprintingHeader_ = false;
    bool sheetOpen_ = true;   // the job starts with its first sheet open
    bool headerDue_ = false;  // the field list's header comes before its next row
    int firstPage_ = 1;
    int lastPage_ = 0;
};

// The printout that runs; null when none runs.
Printout* RunningPrintout();
void SetRunningPrintout(Printout* printout);

}  // namespace printout
