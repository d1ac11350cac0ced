// The report set: the editable form of a project's report image. A report
// command builds one from the image, its dialog edits it, and on OK the
// command frees the old image and stores the set's new one (ToImage).
// Texts that differ per project language hold the normalised multi-language
// form; the set knows the project's language count.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pavimoreportmodel_export.h"
#include "sREPORTIMAGE.h"

class CPanelReports;
class CReport;

// Multi-language helpers; a single-language project keeps plain texts.
namespace reporttext {
PAVIMOREPORTMODEL_EXPORT std::string SameInEveryLanguage(const std::string& text, int languages);
PAVIMOREPORTMODEL_EXPORT std::string LanguageOf(const std::string& normalized, int language, int languages);
std::string ReplaceLanguage(const std::string& normalized, int language, const std::string& text, int languages);
}  // namespace reporttext

// Loads a report text of the model's string table.
PAVIMOREPORTMODEL_EXPORT std::string LoadReportString(UINT id);

class PAVIMOREPORTMODEL_EXPORT CEscSeq {
public:
    std::vector<int> elements;  // one byte each, as entered

    // "27, 64"; empty for an empty sequence.
    std::string Format(int base = 10) const;
    // Each run of digits of the base is one element; a text without digits
    // that is not empty gives one element 0.
    // A number above 255 refuses the text (false, the old elements kept).
    bool Parse(const std::string& text, int base = 10);
    // length, and a buffer of length + 1 bytes ending in zero; false when
    // memory runs out.
    bool ToNode(sESCSEQ& node) const;
    static CEscSeq FromNode(const sESCSEQ& node);
    bool operator==(const CEscSeq&) const = default;
};

class PAVIMOREPORTMODEL_EXPORT CPrinterDef {
public:
    // A new definition with the defaults and the given name.
    explicit CPrinterDef(const std::string& name = std::string());
    explicit CPrinterDef(const sPRINTERDEF& block);

    SHORT autoLineFeed = 1;
    SHORT formFeedEject = 1;
    std::vector<CEscSeq> escapes = std::vector<CEscSeq>(REPORT_SLOT_COUNT);
    SHORT formFeedDelay = 0;
    SHORT graphicsPrinterCode = 0;
    SHORT graphicsEnabled = 0;
    SHORT ratioText = 1;
    SHORT ratioGraphic = 1;
    SHORT reverseBitmap = 1;
    BYTE printerFlags = 12;
    std::string name;
    DWORD reserved = 0;

    // Fills a block with its own sequence and name buffers; false (nothing
    // left allocated) when memory runs out.
    bool ToBlock(sPRINTERDEF& block) const;
    bool operator==(const CPrinterDef&) const = default;
};
// Frees the buffers a block owns.
PAVIMOREPORTMODEL_EXPORT void FreePrinterBlock(sPRINTERDEF& block);

struct PAVIMOREPORTMODEL_EXPORT CPaperSize {
    int width = 80;
    int height = 60;
    // Refused (0) when a report's sections and margins need more lines.
    int SetHeight(int height, const CPanelReports& reports);
    // Refused (0) for a negative width or one not above a report's left and
    // right margins; else every field's column follows the new width.
    int SetWidth(int width, CPanelReports& reports);
};

struct CPortSettings {
    WORD parity = 0;
    WORD dataBits = 1;
    WORD stopBits = 0;
    WORD protocol = 0;
    WORD baudRate = 6;
};

struct PAVIMOREPORTMODEL_EXPORT CTrigg {
    explicit CTrigg(int report = 0) : report(static_cast<WORD>(report)) {}
    WORD report = 0;
    WORD type = 0;
    WORD hours = 1;
    WORD minutes = 0;
    WORD reserved = 0;

    static CTrigg FromNode(const sTRIGGER& node);
    sTRIGGER ToNode() const;
    std::string GetTypeName() const;
    // String 9797 + type.
    static std::string TypeName(int type);
};

struct PAVIMOREPORTMODEL_EXPORT CMargins {
    int top = 1;
    int left = 1;
    int right = 1;
    int bottom = 1;
    // Each refuses (0, value kept) when the sections and margins would reach
    // the paper's height or width.
    int SetTop(int value, int paperHeight, int headerHeight, int footerHeight);
    int SetBottom(int value, int paperHeight, int headerHeight, int footerHeight);
    int SetLeft(int value, int paperWidth);
    int SetRight(int value, int paperWidth);
};

struct CReportSettings {
    BYTE format = 0x45;
    BYTE wrapPacking = 0;
    BYTE attributeStyles = 0;
    BYTE fieldKindStyles = 0;
    BYTE defaultFont = 1;
    BYTE separator = ' ';
    CMargins margins;
};

class PAVIMOREPORTMODEL_EXPORT CHFRecord {
public:
    CHFRecord(WORD type, int row, int alignment, int paperWidth, int leftMargin, int rightMargin,
              const std::optional<std::string>& text, int languages);
    static CHFRecord FromNode(const sHFRECORD& node, const std::string& text);

    unsigned row = 1;
    int column = 1;
    SHORT alignment = 0;
    WORD type = 0;
    std::optional<std::string> text;  // types 5 and 6 only

    void SetType(WORD type, int languages);
    void SetText(const std::string& text, int language, int languages, int paperWidth, int leftMargin,
                 int rightMargin);
    void SetAlignment(int alignment, int paperWidth, int leftMargin, int rightMargin);
    int SetRow(int row, int sectionHeight);
    int SetColumn(int column, int paperWidth, int leftMargin, int rightMargin);
    // The alignment rule with the field's width (`textWidth` for the text
    // types: the stored text's length unless a page shows one language).
    void Align(int paperWidth, int leftMargin, int rightMargin, std::optional<int> textWidth = std::nullopt);
    int Width(std::optional<int> textWidth = std::nullopt) const;
    std::string GetTypeName() const;
    std::optional<std::string> GetText(int language, int languages) const;
};

class PAVIMOREPORTMODEL_EXPORT CHFSection {
public:
    int height = 0;
    std::vector<CHFRecord> fields;
    int SetHeight(int height, int paperHeight, int otherHeight, int topMargin, int bottomMargin);
};

class PAVIMOREPORTMODEL_EXPORT CPrintRecord {
public:
    CPrintRecord(int page, int panelRows, int paperHeight, int topMargin, int bottomMargin, int headerHeight,
                 int footerHeight);
    explicit CPrintRecord(const sPRINTRECORD& node);
    virtual ~CPrintRecord() = default;
    // All but the page.
    virtual void CopyFrom(const CPrintRecord& other);

    int page = 0;
    int flags = PRINT_PAGE_BREAK;
    int spacingBefore = 0;
    int spacingAfter = 0;
    int reserved1 = 0;
    int reserved2 = 0;
    int rows = 0;
    int startRow = 1;
    int font = 0;

    void SetFont(int font);
    bool IsGraphicMode() const { return flags & PRINT_GRAPHIC_MODE; }
    void SetGraphicMode(bool on) { flags = on ? flags | PRINT_GRAPHIC_MODE : flags & ~PRINT_GRAPHIC_MODE; }
    bool IsPageBreak() const { return flags & PRINT_PAGE_BREAK; }
    void SetPageBreak(bool on) { flags = on ? flags | PRINT_PAGE_BREAK : flags & ~PRINT_PAGE_BREAK; }
    sPRINTRECORD ToNode() const;
};

class PAVIMOREPORTMODEL_EXPORT CReport {
public:
    // Report number `number` with the defaults for paper `paperWidth` wide.
    CReport(int number, int paperWidth, int languages);
    CReport(const sREPORT& node);

    std::string name;
    std::vector<std::unique_ptr<CPrintRecord>> printRecords;
    CReportSettings settings;
    CHFSection header;
    CHFSection footer;

    // A new node with its own texts, fields and records; 0 when memory runs
    // out (nothing left allocated).
    VADDR ToNode() const;
    bool HasPage(int page) const;
    void Rename(const std::string& text, int language, int languages);
};

class PAVIMOREPORTMODEL_EXPORT CPanelReports {
public:
    CPanelReports(const sREPORTIMAGE& image, int languages);
    ~CPanelReports();

    CPaperSize paper;
    CReport* current = nullptr;
    CPortSettings port;
    CPrinterDef printer;
    std::vector<CTrigg> triggers;
    std::vector<std::unique_ptr<CReport>> reports;
    int languages = 1;

    // A new image block built from the set; 0 when memory runs out.
    VADDR ToImage() const;
    // Removes report `index` with its triggers; later reports' triggers move
    // one down.
    void DeleteReport(int index);
};
