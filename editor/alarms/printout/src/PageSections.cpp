// The pages with their images (printer text or the panel's display font),
// their field lists, message lists and recipe tables, and the field lists
// of all pages without images.
#include <algorithm>

#include "Printout.h"
#include "model/chunks/ProjectImage.h"
#include "model/fields/FieldRecord.h"
#include "printout/resource.h"
#include "sFOLDER.h"
#include "sPROJECT.h"
#include "win32/memory.h"
#include "win32ui/gdi_dib.h"

namespace printout {
namespace {

// Lower limit for the line counter when a new sheet is forced; printPages and printVariables set
// the counter from it.
constexpr int kNewSheet = 254;
constexpr WORD kDateField = 0, kTimeField = 1, kDataField = 2, kAttributeField = 3;
constexpr BYTE kRecipeUsage = model::kSourceRecipe;
constexpr BYTE kMessageDisplay = model::kDisplayMessage;

// Blanks with the column number at every tenth column.
std::string numberRuler(int columns) {
    std::string ruler(static_cast<std::size_t>(columns), ' ');
    // The number starts at the column it names, counted from 0. The first label stands at 10
    // because the loop skips column 0.
    for (int column = 10; column < columns; column += 10) {
        const std::string number = std::to_string(column);
        // A number at the right edge is cut to the columns left, so the ruler never grows past the
        // display: with 11 columns just the "1" of "10" is printed.
        ruler.replace(static_cast<std::size_t>(column), std::min<std::size_t>(number.size(), columns - column), number, 0,
                      std::min<std::size_t>(number.size(), columns - column));
    }
    return ruler;
}
std::string dashRuler(int columns) {
    std::string ruler(static_cast<std::size_t>(columns), '-');
    // The bar falls under the first digit of the number in the ruler above, so both loops must use
    // the same columns.
    for (int column = 10; column < columns; column += 10) ruler[static_cast<std::size_t>(column)] = '|';
    return ruler;
}

// The image row as wide as the display, with its end mark.
std::string imageRow(const std::string& text, int columns, int row) {
    // Longer text is cut and shorter text padded, so the end marks line up in one column.
    std::string padded = text.substr(0, static_cast<std::size_t>(columns));
    padded.resize(static_cast<std::size_t>(columns), ' ');
    // Every fifth row ends in its number and the others in a bar. On 20 columns, row 10 is 20
    // characters and "-10". drawGraphicRows leaves three cells for this mark.
    return padded + (row % 5 == 0 ? "-" + std::to_string(row) : std::string("|"));
}

std::span<const tagFIELDREC> fieldsOf(const sPAGEREC& page) {
    if (page.fields == 0 || page.fieldCount == 0) return {};
    const std::span<BYTE> bytes = win32::resolve(page.fields);
    // The field count is limited to the whole records the block holds, so a stored count that is
    // too high cannot lead past its end.
    const std::size_t held = std::min<std::size_t>(page.fieldCount, bytes.size() / sizeof(tagFIELDREC));
    return {reinterpret_cast<const tagFIELDREC*>(bytes.data()), held};
}

UINT typeText(const tagFIELDREC& field) {
    switch (field.fieldClass) {
    case kDateField: return IDS_TYPE_DATE;
    case kTimeField: return IDS_TYPE_TIME;
    case kAttributeField: return IDS_TYPE_ATTR;
    case kDataField:
        // Data fields are told apart by where their value comes from: recipe, panel variable, or
        // else the controller.
        if (field.usage == model::kSourceRecipe) return IDS_TYPE_RECIPE;
        return field.usage == model::kSourcePanelVariable ? IDS_TYPE_PANEL_VARIABLE : IDS_TYPE_PLC;
    default: return IDS_TYPE_ERROR;
    }
}

UINT attributeText(BYTE attribute) {
    // One attribute is named, and the first match wins: 0x05 has both blink and reverse set and
    // prints blink.
    if (attribute & 0x01) return IDS_ATTR_BLINK;
    if (attribute & 0x02) return IDS_ATTR_HIGHLIGHT;
    if (attribute & 0x04) return IDS_ATTR_REVERSE;
    if (attribute & 0x80) return IDS_ATTR_DYNAMIC;
    return IDS_ATTR_NORMAL;
}

// The ranges of a value folder (messages, recipe values).
std::span<const sFOLDERREC> rangesOf(const sFOLDER& folder) {
    if (folder.block == 0 || folder.count == 0) return {};
    const std::span<BYTE> bytes = win32::resolve(folder.block);
    const std::size_t held = std::min<std::size_t>(folder.count, bytes.size() / sizeof(sFOLDERREC));
    return {reinterpret_cast<const sFOLDERREC*>(bytes.data()), held};
}

// The parameter sets of a page: as many as its recipe fields hold values.
int parameterSets(std::span<const tagFIELDREC> fields) {
    int sets = 0;
    for (const tagFIELDREC& field : fields) {
        if (field.usage != kRecipeUsage) continue;
        const std::span<const sFOLDERREC> ranges = rangesOf(field.recipeFolder);
        // Values count from 0, so a last range ending at 7 means 8 sets. Reading just the last
        // range relies on the ranges being in ascending order. The field with the most sets
        // decides for the page.
        if (!ranges.empty()) sets = std::max(sets, ranges.back().last + 1);
    }
    return sets;
}

// The number of image rows printed of a page.
int imageRows(const sPAGEREC& page) { return page.lastUsedRow < 4 ? 5 : page.lastUsedRow + 1; }

}  // namespace

// The heading is 124 characters wide, so printFieldList selects the wide font before calling this.
bool Printout::printFieldHeader() {
    return line(AboutText(IDS_ABOUT_FIELD_HEADING_1)) || line(AboutText(IDS_ABOUT_FIELD_HEADING_2)) || dashes(124);
}

void Printout::printPages() {
    const sPROJECT& project = *host_.Project();
    // The chosen page range is clipped to the pages the project has, and the loop starts at page 1
    // at the earliest.
    const int last = std::min<int>(lastPage_, project.pageCount);
    for (int page = std::max(1, firstPage_); page <= last; ++page) {
        const sPAGEREC* record = model::GetPageRecord(project, page);
        if (record == nullptr) return;
        // Form feed pushes the counter to or past the sheet's line count so that the step() below
        // starts a new sheet. With 66 lines it becomes max(254, 67) - 1 = 253. A counter of 1 is
        // already the top of a sheet, and feeding there would leave an empty one.
        if (mode_.formFeed && counter() != 1) counter() = std::max(kNewSheet, linesPerSheet_ + 1) - 1;
        if (step()) return;
        const int n = imageRows(*record);
        // The title, rulers, gap and image rows should stay on one sheet. drawGraphicRows advances
        // by the same n + 5 rows.
        if (keepTogether(n + 5)) return;
        const std::string name = host_.ProjectText(record->nameText).value_or("");
        if (line(FormattedOwn(IDS_PAGE_TITLE, page, name.c_str()))) return;
        // A false result ends the whole section, whether printing was stopped or the host could
        // not make the image.
        if (!printPageImage(page, mode_.graphic)) return;
        if (step() || step() || step()) return;
        if (printFieldList(page)) return;
    }
}

// The page image; false when printing must stop or the image cannot be made.
bool Printout::printPageImage(int page, bool graphic) {
    const std::optional<std::vector<std::string>> rows = host_.PageTextImage(page);
    if (!rows) return false;
    const sPAGEREC* record = model::GetPageRecord(*host_.Project(), page);
    // Takes the rows in use, but no more than the host delivered. The record is not tested here,
    // so the page must be one that has a record, as printPages makes sure.
    const int n = std::min<int>(imageRows(*record), static_cast<int>(rows->size()));
    const int columns = host_.DisplayColumns();
    std::vector<std::string> lines = {numberRuler(columns), dashRuler(columns)};
    for (int row = 0; row < n; ++row) lines.push_back(imageRow((*rows)[static_cast<std::size_t>(row)], columns, row + 1));
    if (graphic) return drawGraphicRows(lines, imageRows(*record));
    // A row is the display's width and its end mark: on an 80-column display
    // wider than the normal font's line, whose last characters would fall off
    // the sheet. Such an image is printed in the wide font, as the footer is,
    // so that every row keeps its mark.
    std::size_t widest = 0;
    for (const std::string& text : lines) widest = std::max(widest, text.size());
    const int across = charactersAcross();
    const bool wide = hasWideFont() && across > 0 && static_cast<int>(widest) > across;
    if (wide) selectWideFont();
    bool printed = true;
    for (const std::string& text : lines)
        if (line(text)) {
            // Leaves the loop instead of returning, so that the normal font is selected again
            // below.
            printed = false;
            break;
        }
    if (wide) selectNormalFont();
    return printed;
}

// Rows drawn with the panel's display font, each stretched by the scale
// factor onto the sheet: the rulers one scaled row apart, the image rows
// from three scaled rows below the first ruler.
bool Printout::drawGraphicRows(const std::vector<std::string>& lines, int n) {
    // The drawing below goes straight to the printer's device context, so the sheet has to be open
    // first.
    if (!openSheet()) return false;
    PrintoutHost::PanelFont panel = host_.DisplayFont();
    const int columns = host_.DisplayColumns();
    // This memory context shares its name with the member line(), which is why the text fallback
    // below writes this->line.
    const HDC line = CreateCompatibleDC(dc_);
    // A font is made only when the host supplies none. A host font stays the host's property, so
    // release() deletes just the one made here.
    const HFONT made = panel.font == nullptr && !panel.face.empty()
                           ? CreateFont(panel.cellHeight, panel.cellWidth, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                        NONANTIALIASED_QUALITY, FIXED_PITCH, panel.face.c_str())
                           : nullptr;
    const HFONT font = panel.font != nullptr ? panel.font : made;
    const HGDIOBJ oldFont = font != nullptr ? SelectObject(line, reinterpret_cast<HGDIOBJ>(font)) : nullptr;
    TEXTMETRIC metrics{};
    // A cell size the host left at 0 is filled in from the selected font's metrics.
    if (font != nullptr && GetTextMetrics(line, &metrics)) {
        if (panel.cellWidth <= 0) panel.cellWidth = metrics.tmAveCharWidth;
        if (panel.cellHeight <= 0) panel.cellHeight = metrics.tmHeight;
    }
    // The old font goes back in before the made one is deleted, since a font must not be deleted
    // while it is selected. Each way out below calls this once.
    auto release = [&] {
        if (oldFont != nullptr) SelectObject(line, oldFont);
        if (made != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(made));
        DeleteDC(line);
    };
    // Without a usable font or cell size the same lines are printed as plain text, after the
    // drawing objects are released.
    if (font == nullptr || panel.cellWidth <= 0 || panel.cellHeight <= 0 || columns <= 0) {
        release();
        for (const std::string& text : lines)
            if (this->line(text)) return false;
        return true;
    }
    const int reference = std::max(columns, 80);
    const int width = GetDeviceCaps(dc_, HORZRES);
    // The target is the width one cell may take on paper, three cells being kept for the end mark.
    // Displays under 60 columns are sized as if 60 wide, others as at least 80. On a sheet 4960
    // dots wide, 20 columns give 4960 / 63 = 78 and 80 columns give 4960 / 83 = 59.
    const int target = columns < reference * 3 / 4 ? width / (reference * 3 / 4 + 3) : width / (reference + 3);
    int cells = 1;
    while (cells * panel.cellWidth < target) ++cells;
    // The loop stops at the first multiple that reaches the target, so one less is the largest
    // whole factor that stays below it. For target 59 and cells 8 wide it stops at 8 (64), and the
    // factor is 7 (56).
    const int factor = cells - 1;
    if (factor == 0) {
        release();
        return true;
    }
    const int lineWidth = (columns + 3) * panel.cellWidth;
    // The bitmap is one text row high and is reused for all lines.
    const HBITMAP bitmap = CreateCompatibleBitmap(dc_, lineWidth, panel.cellHeight);
    const HGDIOBJ oldBitmap = SelectObject(line, reinterpret_cast<HGDIOBJ>(bitmap));
    SetTextColor(line, RGB(0, 0, 0));
    SetBkColor(line, RGB(255, 255, 255));
    SetBkMode(line, OPAQUE);
    // The counter is in text lines and the drawing in device dots, so the top is converted with
    // the line height.
    const int top = counter() * lineHeight();
    const int scaledRow = factor * panel.cellHeight;
    const RECT all{0, 0, lineWidth, panel.cellHeight};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The previous line is still in the bitmap, and a shorter one would not cover its end
        // mark, so the row is cleared first.
        FillRect(line, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        TextOut(line, 0, 0, lines[i].c_str(), static_cast<int>(lines[i].size()));
        // The rulers one scaled row apart, the image from three rows below the first.
        const int y = top + (i < 2 ? static_cast<int>(i) : static_cast<int>(i) + 1) * scaledRow;
        StretchBlt(dc_, 0, y, lineWidth * factor, scaledRow, line, 0, 0, lineWidth, panel.cellHeight, SRCCOPY);
    }
    // The bitmap has to be deselected before it can be deleted.
    SelectObject(line, oldBitmap);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    release();
    // Drawing did not move the counter, so the height used is converted to text lines. With n = 5,
    // factor 7, cells 16 high and lines of 100 dots, that is 10 * 112 / 100 = 11 lines, rounded
    // down. The max guards against dividing by zero.
    counter() += (n + 5) * factor * panel.cellHeight / std::max(1, lineHeight());
    return pageBreak() == 0;
}

// True when printing must stop.
bool Printout::printFieldList(int page) {
    const sPAGEREC* record = model::GetPageRecord(*host_.Project(), page);
    if (record == nullptr) return false;
    const std::span<const tagFIELDREC> fields = fieldsOf(*record);
    // A page without a record or fields prints nothing and returns false, so the caller goes on
    // with the next page.
    if (fields.empty()) return false;
    // From here on the wide font is selected. The steps below therefore pass on a stop flag
    // instead of returning, so that the normal font is always restored at the end.
    selectWideFont();
    bool stop = counter() != 1 && keepTogether(4);
    if (!stop) stop = printFieldHeader();
    // Set while the field rows and their message lists are printed, and cleared before the recipe
    // table, which repeats a heading of its own.
    inFieldList_ = true;
    bool recipes = false;
    for (std::size_t i = 0; i < fields.size() && !stop; ++i) {
        recipes = recipes || fields[i].usage == kRecipeUsage;
        stop = printField(fields[i], static_cast<int>(i));
    }
    inFieldList_ = false;
    if (!stop && recipes) stop = printRecipeTable(page);
    if (!stop) stop = step() || step() || step();
    selectNormalFont();
    return stop;
}

bool Printout::printField(const tagFIELDREC& field, int index) {
    const PlcPrintRequest& request = blocks_.request();
    blocks_.setField(field);
    blocks_.setRunningNumber(index);
    blocks_.setText(request.typeText, OwnText(typeText(field)));
    // The request's texts are shared by all fields. Clearing them keeps the previous field's
    // format, limits or row from showing up where a plug-in writes nothing.
    for (const VADDR text : {request.formatName, request.minimumText, request.maximumText, request.output})
        blocks_.setText(text, "");
    std::unique_ptr<PrintDriver> driver = host_.LoadFieldDriver(field);
    const PlcPrintProc print = driver != nullptr ? driver->PlcPrint() : nullptr;
    // The setup must be in place before calls 2 and 3, which work on the request.
    if (driver != nullptr) blocks_.setNodeSetup(driver->Setup());
    // The order matters: call 2 runs first, then the attribute text is set, and call 3 makes the
    // finished row from the request.
    callDriver(print, 2);
    // The whole attribute word goes to the plug-in's column.
    blocks_.setText(request.attributeText, OwnText(attributeText(field.attribute)));
    const DWORD length = callDriver(print, 3);
    // The plug-in is released before any message list is printed, so the function pointer must not
    // be used after this. The row is still readable, as it lies in the request's own texts.
    driver.reset();
    // A field whose plug-in prints nothing gets an empty row.
    const std::string row = blocks_.readText(request.output).substr(0, std::min<DWORD>(length, 255));
    if (line(row)) return true;
    // Message fields are followed by the texts they can show, directly below their row.
    if (field.display.displayType == kMessageDisplay) return printMessageList(field);
    return false;
}

bool Printout::printMessageList(const tagFIELDREC& field) {
    // Message lists use the normal font inside a wide-font field list, so the wide font is
    // selected again before returning.
    selectNormalFont();
    int number = 0;
    bool stop = false;
    tagFIELDREC copy = field;
    // The record's members from messageCount on are read as a folder. This holds only while they
    // have the same layout as sFOLDER, so that part of the record must not be rearranged.
    const auto* messages = reinterpret_cast<const sFOLDER*>(reinterpret_cast<const BYTE*>(&copy) + offsetof(tagFIELDREC, messageCount));
    for (const sFOLDERREC& entry : rangesOf(*messages)) {
        const std::optional<std::string> message = host_.ProjectText(entry.text);
        if (!message) continue;
        const std::string text = message->substr(0, 80);
        // A range prints its text once for each value it covers: 3 to 5 gives three lines. The max
        // gives one line even when last is below first. The number counts printed lines from 0; a
        // range without text uses none up.
        for (int value = entry.first; value <= std::max(entry.first, entry.last) && !stop; ++value)
            stop = line(Formatted("%2d %s", number++, text.c_str()));
        if (stop) break;
    }
    selectWideFont();
    return stop;
}

bool Printout::printRecipeTable(int page) {
    const sPAGEREC* record = model::GetPageRecord(*host_.Project(), page);
    const std::span<const tagFIELDREC> fields = fieldsOf(*record);
    const int sets = parameterSets(fields);
    if (step() || step() || line(FormattedOwn(IDS_RECIPE_TITLE, sets)) || step()) return true;
    // The table is printed in groups of six sets. With 8 sets there are two groups, 1-6 and 7-12.
    for (int group = 1; group <= sets; group += 6) {
        // Kept as a function because it is needed again whenever a row comes to the top of a new
        // sheet.
        auto heading = [&] {
            return blank() ||
                   line(FormattedOwn(IDS_RECIPE_HEADING, group, group + 1, group + 2, group + 3, group + 4, group + 5)) ||
                   dashes(124);
        };
        if (heading()) return true;
        for (const tagFIELDREC& field : fields) {
            if (field.usage != kRecipeUsage) continue;
            std::vector<std::string> values;
            bool missing = false;
            for (int set = group; set < group + 6; ++set) {
                // Columns past the last set are filled with a dash, so the row always has the six
                // values that the format below takes.
                if (set > sets) {
                    values.emplace_back("-");
                    continue;
                }
                const std::optional<std::string> value = host_.RecipeValueText(field, set);
                if (!value) missing = true;
                values.push_back(value.value_or("").substr(0, 40));
            }
            // One value the host cannot give drops the field's row from this group. Nothing has
            // been printed for the row yet.
            if (missing) continue;
            // A counter of 1 means that a new sheet has just begun, so the heading is repeated
            // above the row.
            if (counter() == 1 && heading()) return true;
            const std::string address = host_.AddressText(field.address, 18);
            if (line(FormattedOwn(IDS_RECIPE_ROW, address.c_str(), values[0].c_str(), values[1].c_str(), values[2].c_str(),
                                  values[3].c_str(), values[4].c_str(), values[5].c_str())))
                return true;
        }
    }
    return false;
}

// Goes through all pages of the project, not the range that printPages observes, and prints a
// title and field list without images. A page without fields still gets its title.
void Printout::printVariables() {
    const sPROJECT& project = *host_.Project();
    if (dashes(124) || step()) return;
    for (int page = 1; page <= project.pageCount; ++page) {
        const sPAGEREC* record = model::GetPageRecord(project, page);
        if (record == nullptr) return;
        // Same forced sheet change as in printPages: a counter already at 1 is left alone, so no
        // empty sheet comes out.
        if (mode_.formFeed && counter() != 1) counter() = std::max(kNewSheet, linesPerSheet_ + 1) - 1;
        if (step()) return;
        const std::string name = host_.ProjectText(record->nameText).value_or("");
        if (line(FormattedOwn(IDS_PAGE_TITLE, page, name.c_str())) || step()) return;
        // The two steps that separate the pages are made only if the field list did not ask to
        // stop.
        if (printFieldList(page) || step() || step()) return;
    }
}

}  // namespace printout
