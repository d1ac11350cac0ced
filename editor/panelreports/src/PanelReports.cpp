/*
 * Converts a report image, made of heap blocks linked by address, into plain C++ objects and back,
 * and keeps the layout rules while those objects are edited. Loading walks the image's lists and
 * copies every value and text, so the set holds no address into the image; saving builds a
 * complete new image and leaves the set unchanged. A builder that runs out of memory frees what it
 * had allocated and reports failure, so a caller gets a whole image or none. The setters that
 * return an int check first and, on refusal, give 0 with the old value kept. Field columns are
 * derived from alignment, width and margins, and have to be recomputed when one of these changes.
 */
#include "panelreports/PanelReports.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "CLightMLStringBasic.h"
#include "ReportLists.h"
#include "panelreports/ReportStrings.h"
#include "panelreports/ReportImage.h"
#include "win32/heaptext.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"

using namespace reportimage;

namespace {

// Its address lies inside this module, which lets LoadReportString find the module whose string
// table holds the report texts, whichever program has loaded it.
const char kModuleAnchor = 0;

// The values of the low two bits of a field's alignment; Align masks the rest away.
constexpr int kLeftAligned = 0;
constexpr int kCentred = 1;
constexpr int kRightAligned = 2;
constexpr int kCustomAligned = 3;

// The two field types that carry a text of their own. Width, SetType and the conversions to and
// from nodes all depend on this test, so another type with a text has to be added here.
bool HasText(WORD type) { return type == REPORT_ITEM_LABEL || type == REPORT_ITEM_REPORT_NAME; }

std::string Numbered(const std::string& text, int number) { return text + " " + std::to_string(number); }

// The fields of a header or footer list, at most its count.
std::vector<CHFRecord> FieldsOf(const sHFLIST& list) {
    std::vector<CHFRecord> fields;
    // The count bounds the walk, so a list whose links run on past it gives no extra fields.
    for (VADDR address : Walk<sHFRECORD>(list.first, list.fieldCount)) {
        const sHFRECORD* node = At<sHFRECORD>(address);
        fields.push_back(CHFRecord::FromNode(*node, win32::textAt(node->text)));
    }
    return fields;
}

void FreeFieldNodes(const sHFLIST& list) {
    for (VADDR field : Walk<sHFRECORD>(list.first)) {
        // The text goes first, because its address is stored in the node freed next.
        win32::heapFree(At<sHFRECORD>(field)->text);
        win32::heapFree(field);
    }
}

// A header or footer list of new nodes; false when memory runs out (what was
// built is freed).
bool SectionToList(const CHFSection& section, sHFLIST& list) {
    // Starting from an empty list means that, after a failure, FreeFieldNodes meets just the nodes
    // appended by this call.
    list = {};
    list.height = static_cast<WORD>(section.height);
    for (const CHFRecord& field : section.fields) {
        sHFRECORD node{};
        node.row = static_cast<WORD>(field.row);
        node.column = static_cast<WORD>(field.column);
        node.type = field.type;
        node.alignment = static_cast<WORD>(field.alignment);
        const bool text = HasText(field.type) && field.text.has_value();
        if (text) {
            // The length is a 16-bit word. Without the cap a text of 65536 bytes would be stored
            // with length 0.
            node.textLength = static_cast<WORD>(std::min<std::size_t>(field.text->size(), 0xFFFF));
            node.text = CopyText(*field.text);
        }
        // A failed text copy skips the node and ends in the same failure branch as a failed node
        // copy.
        const VADDR address = (!text || node.text) ? CopyNode(node) : 0;
        if (address == 0) {
            // This text belongs to a node that was not linked yet, so FreeFieldNodes would not
            // reach it.
            win32::heapFree(node.text);
            FreeFieldNodes(list);
            list = {};
            return false;
        }
        // Both ends are stored back after each append, since the first node changes them both. The
        // count goes up only once the node is linked, so the two agree.
        const Ends ends = Append<sHFRECORD>({list.first, list.last}, address);
        list.first = ends.first;
        list.last = ends.last;
        ++list.fieldCount;
    }
    return true;
}

// Uses the stored length of texts. Fields with custom alignment keep their column.
void AlignSection(CHFSection& section, int paperWidth, const CMargins& margins) {
    for (CHFRecord& field : section.fields) field.Align(paperWidth, margins.left, margins.right);
}

// The lines a page needs before any panel row is printed. A new report has header 2, footer 2 and
// margins 1 + 1, so it needs 6: CPaperSize::SetHeight accepts 6 and refuses 5.
int SectionNeeds(const CReport& report) {
    const CMargins& m = report.settings.margins;
    return report.header.height + report.footer.height + m.top + m.bottom;
}

}  // namespace

std::string LoadReportString(UINT id) {
    std::vector<char> text(1024, '\0');
    // LoadString cuts a longer text to fit the buffer with its zero, and returns 0 for an id it
    // does not find, which becomes an empty string here.
    const int copied = LoadString(win32::moduleOfAddress(&kModuleAnchor), id, text.data(),
                                  static_cast<int>(text.size()));
    return copied > 0 ? std::string(text.data(), static_cast<std::size_t>(copied)) : std::string();
}

// ---- multi-language texts

namespace reporttext {

// Puts the text in each language's place and returns the normalised form. The argument must be
// plain text: an already normalised one would be nested whole in every language.
std::string SameInEveryLanguage(const std::string& text, int languages) {
    if (languages <= 1) return text;
    CLightMLStringBasic string(languages);
    for (int i = 0; i < languages; ++i) string.PutLanguage(i, CString(text.c_str()));
    return static_cast<const char*>(string.GetNormalized());
}

std::string LanguageOf(const std::string& normalized, int language, int languages) {
    if (languages <= 1) return normalized;
    return static_cast<const char*>(CLightMLStringBasic(CString(normalized.c_str()), languages).GetLanguage(language));
}

// Unpacks the text, exchanges one language and packs it again, so the others survive. With a
// single language there is nothing to keep and the new text replaces the old one.
std::string ReplaceLanguage(const std::string& normalized, int language, const std::string& text, int languages) {
    if (languages <= 1) return text;
    CLightMLStringBasic string(CString(normalized.c_str()), languages);
    string.PutLanguage(language, CString(text.c_str()));
    return static_cast<const char*>(string.GetNormalized());
}

}  // namespace reporttext

// ---- escape sequences

std::string CEscSeq::Format(int base) const {
    std::string text;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) text += ", ";
        // Base 16 gives capitals without padding or prefix, so {27, 64} reads "1B, 40"; any other
        // base is written in decimal.
        if (base == 16) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%X", elements[i]);
            text += digits;
        } else {
            text += std::to_string(elements[i]);
        }
    }
    return text;
}

namespace {
// Reads the character as a hexadecimal digit, then rejects values the base does not have: 'A' is
// 10 in base 16 and -1 in base 10. The casts matter because the character tests are undefined for
// negative char values.
int DigitValue(char c, int base) {
    const int value = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : std::isxdigit(static_cast<unsigned char>(c))
                          ? std::toupper(static_cast<unsigned char>(c)) - 'A' + 10
                          : -1;
    return value >= 0 && value < base ? value : -1;
}
}  // namespace

// Collects the numbers in a local list and replaces the elements at the very end, which is what
// keeps the old sequence when a text is refused.
bool CEscSeq::Parse(const std::string& text, int base) {
    std::vector<int> parsed;
    bool inNumber = false;
    for (char c : text) {
        const int digit = DigitValue(c, base);
        if (digit < 0) {
            // Whatever is not a digit ends the number, so "27, 64" and "27 64" both give {27, 64},
            // and "1B" in base 10 gives {1}.
            inNumber = false;
            continue;
        }
        if (!inNumber) parsed.push_back(0);
        inNumber = true;
        // The cap keeps a long run of digits from overflowing the int. A capped number stays at
        // 65536 however many digits follow, and is still refused below as above 255.
        parsed.back() = std::min(parsed.back() * base + digit, 0x10000);
    }
    if (parsed.empty() && !text.empty()) parsed.push_back(0);
    // A sequence is bytes: a number that does not fit one is refused.
    if (std::any_of(parsed.begin(), parsed.end(), [](int value) { return value > 255; })) return false;
    elements = std::move(parsed);
    return true;
}

bool CEscSeq::ToNode(sESCSEQ& node) const {
    node = {};
    // The extra byte is the closing zero, already set by the zeroed allocation. It also gives an
    // empty sequence a buffer, so an empty result from resolve can be taken as a failed
    // allocation.
    node.bytes = win32::heapCalloc(elements.size() + 1);
    auto bytes = win32::resolve(node.bytes, elements.size() + 1);
    if (bytes.empty()) return false;
    // Parse lets no value above 255 through, but the elements are public; a larger one set
    // directly loses its high bits, so 300 is stored as 44.
    for (std::size_t i = 0; i < elements.size(); ++i) bytes[i] = static_cast<BYTE>(elements[i] & 0xFF);
    node.length = static_cast<WORD>(elements.size());
    return true;
}

CEscSeq CEscSeq::FromNode(const sESCSEQ& node) {
    CEscSeq sequence;
    // An address that does not name the stated number of bytes gives an empty sequence, so a
    // damaged length is not read past its buffer.
    const auto bytes = win32::resolve(node.bytes, node.length);
    if (node.length == 0 || bytes.empty()) return sequence;
    sequence.elements.assign(bytes.begin(), bytes.begin() + node.length);
    return sequence;
}

// ---- printer definition

CPrinterDef::CPrinterDef(const std::string& printerName) : name(printerName) {}

// Copies the name and the sequences; the block keeps its own buffers and whoever owns it still has
// to free them.
CPrinterDef::CPrinterDef(const sPRINTERDEF& block)
    : autoLineFeed(block.autoLineFeed),
      formFeedEject(block.formFeedEject),
      formFeedDelay(block.formFeedDelay),
      graphicsPrinterCode(block.graphicsPrinterCode),
      graphicsEnabled(block.graphicsEnabled),
      ratioText(block.ratioText),
      ratioGraphic(block.ratioGraphic),
      reverseBitmap(block.reverseBitmap),
      printerFlags(block.printerFlags),
      name(win32::textAt(block.name)),
      reserved(block.reserved192) {
    for (int slot = 0; slot < REPORT_SLOT_COUNT; ++slot) escapes[slot] = CEscSeq::FromNode(block.escapes[slot]);
}

bool CPrinterDef::ToBlock(sPRINTERDEF& block) const {
    // Clears the block without freeing anything, so it must not own buffers yet. The zeros also
    // let FreePrinterBlock run over slots that were not reached when memory ran out.
    block = {};
    block.autoLineFeed = autoLineFeed;
    block.formFeedEject = formFeedEject;
    block.formFeedDelay = formFeedDelay;
    block.graphicsPrinterCode = graphicsPrinterCode;
    block.graphicsEnabled = graphicsEnabled;
    block.ratioText = ratioText;
    block.ratioGraphic = ratioGraphic;
    block.reverseBitmap = reverseBitmap;
    block.printerFlags = printerFlags;
    block.reserved192 = reserved;
    bool built = (block.name = CopyText(name)) != 0;
    for (int slot = 0; built && slot < REPORT_SLOT_COUNT; ++slot) built = escapes[slot].ToNode(block.escapes[slot]);
    if (!built) FreePrinterBlock(block);
    return built;
}

// Frees what the block points to, not the block itself, which is a part of the image. The
// addresses are cleared as well, so a later release of the whole image does not free the same
// buffers again.
void FreePrinterBlock(sPRINTERDEF& block) {
    for (sESCSEQ& sequence : block.escapes) {
        win32::heapFree(sequence.bytes);
        sequence = {};
    }
    win32::heapFree(block.name);
    block.name = 0;
}

// ---- paper, margins, triggers

int CPaperSize::SetHeight(int value, const CPanelReports& reports) {
    // All reports share one paper, so a single report that does not fit refuses the height for the
    // whole set.
    for (const auto& report : reports.reports)
        if (value < SectionNeeds(*report)) return 0;
    height = value;
    return 1;
}

int CPaperSize::SetWidth(int value, CPanelReports& reports) {
    if (value < 0) return 0;
    // Every report is checked before any field is moved; a refusal therefore leaves no report half
    // realigned. With margins 1 and 1 a width of 2 is refused and 3 accepted.
    for (const auto& report : reports.reports)
        if (value <= report->settings.margins.left + report->settings.margins.right) return 0;
    for (auto& report : reports.reports) {
        // The new width is passed on directly because the member still holds the old one.
        AlignSection(report->header, value, report->settings.margins);
        AlignSection(report->footer, value, report->settings.margins);
    }
    width = value;
    return 1;
}

// At least one line must remain for the panel rows. On paper 60 with bottom margin 1 and sections
// of 2 + 2 lines, 54 is accepted (59 in use) and 55 refused.
int CMargins::SetTop(int value, int paperHeight, int headerHeight, int footerHeight) {
    if (value < 0 || value + bottom + headerHeight + footerHeight >= paperHeight) return 0;
    top = value;
    return 1;
}

int CMargins::SetBottom(int value, int paperHeight, int headerHeight, int footerHeight) {
    if (value < 0 || top + value + headerHeight + footerHeight >= paperHeight) return 0;
    bottom = value;
    return 1;
}

// At least one printable column must remain. The margins know nothing of the fields, so columns
// that depend on them stay as they are until Align runs again; the same holds for SetRight.
int CMargins::SetLeft(int value, int paperWidth) {
    if (value < 0 || value + right >= paperWidth) return 0;
    left = value;
    return 1;
}

int CMargins::SetRight(int value, int paperWidth) {
    if (value < 0 || left + value >= paperWidth) return 0;
    right = value;
    return 1;
}

CTrigg CTrigg::FromNode(const sTRIGGER& node) {
    CTrigg trigger(node.report);
    trigger.type = node.type;
    trigger.hours = node.hours;
    trigger.minutes = node.minutes;
    trigger.reserved = node.reserved8;
    return trigger;
}

sTRIGGER CTrigg::ToNode() const {
    sTRIGGER node{};
    node.report = report;
    node.type = type;
    node.hours = hours;
    node.minutes = minutes;
    node.reserved8 = reserved;
    return node;
}

std::string CTrigg::GetTypeName() const { return TypeName(type); }

// Types run from 0 to 8, for example 1 to string 9798, "Every day". The range check keeps a
// damaged type from loading an unrelated string.
std::string CTrigg::TypeName(int type) {
    return type >= 0 && type <= 8 ? LoadReportString(IDS_REPORT_TRIGGER_TYPE_FIRST + type) : std::string();
}

// ---- header and footer fields

CHFRecord::CHFRecord(WORD fieldType, int fieldRow, int fieldAlignment, int paperWidth, int leftMargin,
                     int rightMargin, const std::optional<std::string>& fieldText, int languages)
    : row(static_cast<unsigned>(fieldRow)), alignment(static_cast<SHORT>(fieldAlignment)), type(fieldType) {
    // A text field gets a value even when the caller passes none, an empty text in each language.
    // This has to come before Align, which measures the text.
    if (HasText(type))
        text = fieldText ? reporttext::SameInEveryLanguage(*fieldText, languages)
                         : reporttext::SameInEveryLanguage("", languages);
    Align(paperWidth, leftMargin, rightMargin);
}

CHFRecord CHFRecord::FromNode(const sHFRECORD& node, const std::string& nodeText) {
    // The zero paper size makes the constructor's column meaningless, so the stored one replaces
    // it on the next line. The text is set afterwards too: it is normalised already and must not
    // go through SameInEveryLanguage.
    CHFRecord field(node.type, node.row, node.alignment, 0, 0, 0, std::nullopt, 1);
    field.column = node.column;
    field.text = HasText(node.type) ? std::optional<std::string>(nodeText) : std::nullopt;
    return field;
}

// Without a given width a text counts with its whole stored length, which in a project of several
// languages covers the normalised form and not one language.
int CHFRecord::Width(std::optional<int> textWidth) const {
    if (HasText(type)) return textWidth ? *textWidth : static_cast<int>(text ? text->size() : 0);
    if (type == REPORT_ITEM_PRINTED_PAGE) return 4;
    if (type <= REPORT_ITEM_TIME_24) return 8;
    return type == REPORT_ITEM_LOGO ? 10 : 4;
}

// A field wider than the printable width still starts in column 1: a
// column below 1 does not fit the record's unsigned word.
void CHFRecord::Align(int paperWidth, int leftMargin, int rightMargin, std::optional<int> textWidth) {
    // On paper 80 with margins 1 and 1 there are 78 columns, counted from 1 inside the margins. A
    // field 8 wide is centred at (78 - 8) / 2 = 35 and right-aligned at 78 - 8 + 1 = 71, so that
    // it ends in column 78.
    const int available = paperWidth - leftMargin - rightMargin;
    const int width = Width(textWidth);
    switch (alignment & 3) {
        case kLeftAligned: column = 1; break;
        case kCentred: column = std::max(1, (available - width) / 2); break;
        case kRightAligned: column = std::max(1, available - width + 1); break;
        // A custom column was chosen by hand, so it is kept even when the paper or the margins
        // change.
        case kCustomAligned: break;
    }
}

void CHFRecord::SetType(WORD newType, int languages) {
    // Both tests compare the old type with the new one, so the type is assigned last. Going from
    // one text type to the other keeps the text; the column is not recomputed here.
    if (HasText(type) && !HasText(newType)) text.reset();
    if (!HasText(type) && HasText(newType)) text = reporttext::SameInEveryLanguage("", languages);
    type = newType;
}

void CHFRecord::SetText(const std::string& value, int language, int languages, int paperWidth, int leftMargin,
                        int rightMargin) {
    text = reporttext::ReplaceLanguage(text.value_or(std::string()), language, value, languages);
    if ((alignment & 3) != kCustomAligned) Align(paperWidth, leftMargin, rightMargin);
}

void CHFRecord::SetAlignment(int value, int paperWidth, int leftMargin, int rightMargin) {
    alignment = static_cast<SHORT>(value);
    Align(paperWidth, leftMargin, rightMargin);
}

int CHFRecord::SetRow(int value, int sectionHeight) {
    // Rows count from 1, so a section of height 0 accepts none.
    if (value < 1 || value > sectionHeight) return 0;
    row = static_cast<unsigned>(value);
    return 1;
}

// Checks the starting column and not the field's width: with 78 printable columns, 78 is accepted
// for a field of any width. The alignment is left alone, so the next Align overwrites this column
// unless the alignment is custom.
int CHFRecord::SetColumn(int value, int paperWidth, int leftMargin, int rightMargin) {
    if (value < 1 || value > paperWidth - leftMargin - rightMargin) return 0;
    column = value;
    return 1;
}

std::string CHFRecord::GetTypeName() const {
    // Types after the report name up to the last known one have no string and give an empty name;
    // anything beyond gives "<unknown>".
    if (type <= REPORT_ITEM_REPORT_NAME) return LoadReportString(IDS_REPORT_FIELD_TYPE_FIRST + type);
    return type <= REPORT_ITEM_ALL_PANEL_PAGES ? std::string() : std::string("<unknown>");
}

std::optional<std::string> CHFRecord::GetText(int language, int languages) const {
    if (!text) return std::nullopt;
    return reporttext::LanguageOf(*text, language, languages);
}

int CHFSection::SetHeight(int value, int paperHeight, int otherHeight, int topMargin, int bottomMargin) {
    if (value < 0 || otherHeight < 0) return 0;
    // Leaves at least one line for the panel rows: on paper 60 with the other section at 2 and
    // margins 1 + 1, 55 is accepted and 56 refused.
    if (value + otherHeight + topMargin + bottomMargin >= paperHeight) return 0;
    // A section cannot shrink above its lowest field. A new report's footer has a field in row 2,
    // so its height cannot go to 1 until that field is moved or removed.
    for (const CHFRecord& field : fields)
        if (field.row > static_cast<unsigned>(value)) return 0;
    height = value;
    return 1;
}

// ---- print records

CPrintRecord::CPrintRecord(int pageIndex, int panelRows, int paperHeight, int topMargin, int bottomMargin,
                           int headerHeight, int footerHeight)
    : page(pageIndex) {
    // Spacing and rows together fill the free lines. Paper 60 less margins 2 and sections 4 leaves
    // 54; a panel of 16 rows gets 19 lines before and 19 after. With 15 rows the odd line goes
    // after: 19 and 20. A panel taller than the free lines is cut to them and gets no spacing.
    const int free = paperHeight - (topMargin + bottomMargin + headerHeight + footerHeight);
    rows = std::min(panelRows, free);
    spacingBefore = (free - rows) / 2;
    spacingAfter = free - rows - spacingBefore;
}

CPrintRecord::CPrintRecord(const sPRINTRECORD& node)
    : page(node.page),
      flags(node.flags),
      spacingBefore(node.spacingBefore),
      spacingAfter(node.spacingAfter),
      reserved1(node.reserved12),
      reserved2(node.reserved14),
      rows(node.rows),
      startRow(node.startRow),
      font(node.font) {}

void CPrintRecord::CopyFrom(const CPrintRecord& other) {
    // The assignment below overwrites the page too, so it is saved first and put back.
    const int keptPage = page;
    *this = other;
    page = keptPage;
}

// Fonts are numbered 0 to 7 for the printer definition's fonts 1 to 8.
void CPrintRecord::SetFont(int value) {
    // A number out of range is ignored and the old font stays; the caller is not told.
    if (value >= 0 && value <= 7) font = value;
}

sPRINTRECORD CPrintRecord::ToNode() const {
    sPRINTRECORD node{};
    node.page = static_cast<WORD>(page);
    node.flags = static_cast<WORD>(flags);
    node.spacingBefore = static_cast<WORD>(spacingBefore);
    node.spacingAfter = static_cast<WORD>(spacingAfter);
    node.startRow = static_cast<WORD>(startRow);
    node.rows = static_cast<WORD>(rows);
    node.reserved12 = static_cast<WORD>(reserved1);
    node.reserved14 = static_cast<WORD>(reserved2);
    node.font = static_cast<WORD>(font);
    return node;
}

// ---- reports

CReport::CReport(int number, int paperWidth, int languages) {
    name = reporttext::SameInEveryLanguage(Numbered(LoadReportString(IDS_REPORT_NAME), number), languages);
    const CMargins& m = settings.margins;
    header.height = 2;
    header.fields.emplace_back(REPORT_ITEM_REPORT_NAME, 1, kLeftAligned, paperWidth, m.left, m.right, std::nullopt,
                               languages);
    // Set after construction because the name is normalised already; given to the constructor it
    // would be packed a second time. The field was aligned for an empty text, hence the new Align.
    header.fields.back().text = name;
    header.fields.back().Align(paperWidth, m.left, m.right);
    header.fields.emplace_back(REPORT_ITEM_DATE_AMERICAN, 1, kRightAligned, paperWidth, m.left, m.right,
                               std::nullopt, languages);
    footer.height = 2;
    footer.fields.emplace_back(REPORT_ITEM_PRINTED_PAGE, 2, kRightAligned, paperWidth, m.left, m.right,
                               std::nullopt, languages);
}

CReport::CReport(const sREPORT& node) : name(win32::textAt(node.name)) {
    const sREPORTSETTINGS& s = node.settings;
    settings.format = static_cast<BYTE>(s.format);
    settings.wrapPacking = static_cast<BYTE>(s.wrapPacking);
    settings.attributeStyles = static_cast<BYTE>(s.attributeStyles);
    settings.fieldKindStyles = static_cast<BYTE>(s.fieldKindStyles);
    settings.defaultFont = static_cast<BYTE>(s.defaultFont);
    settings.separator = static_cast<BYTE>(s.separator);
    // Filled by position in the order top, left, right, bottom. ToNode writes the block in the
    // same order, so reordering the members of either struct would swap margins without a compile
    // error.
    settings.margins = {s.topMargin, s.leftMargin, s.rightMargin, s.bottomMargin};
    header.height = node.header.height;
    header.fields = FieldsOf(node.header);
    footer.height = node.footer.height;
    footer.fields = FieldsOf(node.footer);
    for (VADDR address : Walk<sPRINTRECORD>(node.firstRecord, node.printRecordCount))
        printRecords.push_back(std::make_unique<CPrintRecord>(*At<sPRINTRECORD>(address)));
}

VADDR CReport::ToNode() const {
    sREPORT node{};
    node.reserved6 = 0xFFFF;
    node.settings = {settings.format,          settings.wrapPacking,      settings.attributeStyles,
                     settings.fieldKindStyles, settings.defaultFont,      settings.separator,
                     static_cast<WORD>(settings.margins.top),   static_cast<WORD>(settings.margins.left),
                     static_cast<WORD>(settings.margins.right), static_cast<WORD>(settings.margins.bottom)};
    // The report block is allocated zeroed, so parts not yet built read as empty lists when the
    // cleanup at the end goes over them.
    const VADDR address = win32::heapCalloc(sizeof(sREPORT));
    sREPORT* report = At<sREPORT>(address);
    if (report == nullptr) return 0;
    *report = node;
    // The chain stops at the first failure. SectionToList has then freed and emptied its own list,
    // while an earlier header list is still linked and is freed below.
    bool built = (report->name = CopyText(name)) != 0 && SectionToList(header, report->header) &&
                 SectionToList(footer, report->footer);
    for (std::size_t i = 0; built && i < printRecords.size(); ++i) {
        const VADDR record = CopyNode(printRecords[i]->ToNode());
        built = record != 0;
        if (!built) break;
        // A record is linked as soon as it exists, so the cleanup finds all earlier ones by
        // following the list.
        const Ends ends = Append<sPRINTRECORD>({report->firstRecord, report->lastRecord}, record);
        report->firstRecord = ends.first;
        report->lastRecord = ends.last;
        ++report->printRecordCount;
    }
    if (built) return address;
    win32::heapFree(report->name);
    FreeFieldNodes(report->header);
    FreeFieldNodes(report->footer);
    for (VADDR record : Walk<sPRINTRECORD>(report->firstRecord)) win32::heapFree(record);
    win32::heapFree(address);
    return 0;
}

bool CReport::HasPage(int page) const {
    return std::any_of(printRecords.begin(), printRecords.end(),
                       [page](const auto& record) { return record->page == page; });
}

// The report's "Report Name" fields carry the whole name: language i of the
// field is language i of the report's name.
void CReport::Rename(const std::string& text, int language, int languages) {
    name = reporttext::ReplaceLanguage(name, language, text, languages);
    for (CHFSection* section : {&header, &footer})
        for (CHFRecord& field : section->fields)
            if (field.type == REPORT_ITEM_REPORT_NAME) field.text = name;
}

// ---- the set

CPanelReports::CPanelReports(const sREPORTIMAGE& image, int languageCount)
    : printer(image.printer), languages(std::max(1, languageCount)) {
    // The sizes are taken as stored, without the checks of SetHeight and SetWidth, so loading does
    // not alter a report that breaks them.
    paper.height = image.paperHeight;
    paper.width = image.paperWidth;
    // Filled by position, so this order has to match the members of CPortSettings.
    port = {image.parity, image.dataBits, image.stopBits, image.protocol, image.baudRateIndex};
    for (VADDR address : Walk<sTRIGGER>(image.firstTrigger, image.triggerCount))
        triggers.push_back(CTrigg::FromNode(*At<sTRIGGER>(address)));
    for (VADDR address : Walk<sREPORT>(image.firstReport, image.reportCount))
        reports.push_back(std::make_unique<CReport>(*At<sREPORT>(address)));
}

CPanelReports::~CPanelReports() = default;

// The caller owns the returned image and still has to free the one it replaces. Triggers and
// reports are appended in the set's order, which matters because a trigger names its report by
// index.
VADDR CPanelReports::ToImage() const {
    const VADDR address = win32::heapCalloc(sizeof(sREPORTIMAGE));
    sREPORTIMAGE* image = At<sREPORTIMAGE>(address);
    if (image == nullptr) return 0;
    image->paperHeight = static_cast<WORD>(paper.height);
    image->paperWidth = static_cast<WORD>(paper.width);
    image->parity = port.parity;
    image->dataBits = port.dataBits;
    image->stopBits = port.stopBits;
    image->protocol = port.protocol;
    image->baudRateIndex = port.baudRate;
    // From here on one flag carries success: the first failure skips the remaining loops and leads
    // to the release at the end. If this step fails, ToBlock has already freed and cleared its
    // buffers.
    bool built = printer.ToBlock(image->printer);
    for (std::size_t i = 0; built && i < triggers.size(); ++i) {
        const VADDR trigger = CopyNode(triggers[i].ToNode());
        if (!(built = trigger != 0)) break;
        const Ends ends = Append<sTRIGGER>({image->firstTrigger, image->lastTrigger}, trigger);
        image->firstTrigger = ends.first;
        image->lastTrigger = ends.last;
        ++image->triggerCount;
    }
    for (std::size_t i = 0; built && i < reports.size(); ++i) {
        const VADDR report = reports[i]->ToNode();
        if (!(built = report != 0)) break;
        const Ends ends = Append<sREPORT>({image->firstReport, image->lastReport}, report);
        image->firstReport = ends.first;
        image->lastReport = ends.last;
        ++image->reportCount;
    }
    if (built) return address;
    // Only complete nodes were linked, so freeing the partial image by its lists releases
    // everything allocated so far.
    FreeReportImageBlock(address);
    return 0;
}

void CPanelReports::DeleteReport(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= reports.size()) return;
    // The comparison needs the report alive, and erasing destroys it, so a pointer to it is
    // cleared first.
    if (current == reports[index].get()) current = nullptr;
    reports.erase(reports.begin() + index);
    // The report's own triggers go before the others are renumbered. Deleting report 1 with
    // triggers for reports 0, 1 and 2 leaves 0 and 1, the latter being the old 2; renumbering
    // first would turn that 2 into 1 and delete it as well.
    std::erase_if(triggers, [index](const CTrigg& trigger) { return trigger.report == index; });
    for (CTrigg& trigger : triggers)
        if (trigger.report > index) --trigger.report;
}
