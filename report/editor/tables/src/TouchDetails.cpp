// Every property of a meter instrument or a trend window, as labelled rows in
// columns 2 and 3 of the touch cells list. The values come from the object's
// record in the reader's form (its editor-form fields less the shift).

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "TouchRecordReaderForm.h"
#include "reportshell/ReportText.h"
#include "reporttables/CTableTouchCellsList.h"
#include "reporttables/DataTable.h"
#include "reporttables/TransferTables.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"
#include "rpproject/CTouchDesc.h"
#include "sMETERREC.h"
#include "sTOUCHREC.h"
#include "sTRENDWNDREC.h"

namespace {

using rpproject::BlockView;
using touchreader::fromEditorForm;

// Offset of the flag byte in the record as the reader holds it, so it is not passed through
// fromEditorForm like the offsets below. languageValue tests the font table bit in it.
constexpr std::size_t kHeaderFlags = 3;
// Upper bound for text read through a stored pointer, so a string without an end cannot be read on
// without limit.
constexpr std::size_t kTextLimit = 4096;

namespace meter {
// The meter offsets are derived from the editor's structure and then shifted to the reader's form.
// Reading with a plain offsetof would hit the wrong bytes, so a new field needs the same
// conversion.
constexpr std::size_t kCaption = fromEditorForm(offsetof(sMETERREC, captions));
constexpr std::size_t kCaptionFont = fromEditorForm(offsetof(sMETERREC, captionFonts));
constexpr std::size_t kCaptionX = fromEditorForm(offsetof(sMETERREC, captionX));
constexpr std::size_t kCaptionY = fromEditorForm(offsetof(sMETERREC, captionY));
constexpr std::size_t kGaugeSize = fromEditorForm(offsetof(sMETERREC, gaugeSize));
constexpr std::size_t kGaugeX = fromEditorForm(offsetof(sMETERREC, gaugeX));
constexpr std::size_t kGaugeY = fromEditorForm(offsetof(sMETERREC, gaugeY));
constexpr std::size_t kScaledMin = fromEditorForm(offsetof(sMETERREC, scaledMin));
constexpr std::size_t kScaledMax = fromEditorForm(offsetof(sMETERREC, scaledMax));
constexpr std::size_t kStartAngle = fromEditorForm(offsetof(sMETERREC, startAngle));
constexpr std::size_t kAngleRange = fromEditorForm(offsetof(sMETERREC, angleRange));
constexpr std::size_t kMajorTicks = fromEditorForm(offsetof(sMETERREC, majorTicks));
constexpr std::size_t kTickStyle = fromEditorForm(offsetof(sMETERREC, tickStyle));
constexpr std::size_t kTickSize = fromEditorForm(offsetof(sMETERREC, tickSize));
constexpr std::size_t kMinorTicks = fromEditorForm(offsetof(sMETERREC, minorTicks));
constexpr std::size_t kArcCount = fromEditorForm(offsetof(sMETERREC, arcCount));
constexpr std::size_t kArcStarts = fromEditorForm(offsetof(sMETERREC, arcStarts));
constexpr std::size_t kArcEnds = fromEditorForm(offsetof(sMETERREC, arcEnds));
constexpr std::size_t kArcColours = fromEditorForm(offsetof(sMETERREC, arcColours));
constexpr std::size_t kLabelCount = fromEditorForm(offsetof(sMETERREC, labelCount));
constexpr std::size_t kLabelSize = fromEditorForm(offsetof(sMETERREC, labelSize));
constexpr std::size_t kLabelDecimals = fromEditorForm(offsetof(sMETERREC, labelDecimals));
constexpr std::size_t kLabelFont = fromEditorForm(offsetof(sMETERREC, labelFont));
constexpr std::size_t kNeedleStyle = fromEditorForm(offsetof(sMETERREC, needleStyle));
constexpr std::size_t kNeedleThickness = fromEditorForm(offsetof(sMETERREC, needleThickness));
constexpr std::size_t kNeedleLength = fromEditorForm(offsetof(sMETERREC, needleLength));
constexpr std::size_t kNeedleTail = fromEditorForm(offsetof(sMETERREC, needleTail));
constexpr std::size_t kNeedleCentre = fromEditorForm(offsetof(sMETERREC, needleCentreSize));
// The format word lies inside the address of the value field, so the three nested offsets are
// added first and the shift is applied once to the sum.
constexpr std::size_t kValueFormat =
    fromEditorForm(offsetof(sMETERREC, value) + offsetof(tagFIELDREC, address) + offsetof(sPLCADRCOMMON, format));
constexpr std::size_t kValueSource = fromEditorForm(offsetof(sMETERREC, valueSource));
// Ties these offsets to the ones the reader header declares. A change to sMETERREC that moves one
// of these fields stops the build instead of printing wrong values.
static_assert(kScaledMin == 181 && kLabelFont == touchreader::meter::kNumberFont &&
              kCaption == touchreader::meter::kTexts);
}  // namespace meter

namespace trend {
// Same derivation as for the meter, here from sTRENDWNDREC.
constexpr std::size_t kTitle = fromEditorForm(offsetof(sTRENDWNDREC, title));
constexpr std::size_t kTitleAlign = fromEditorForm(offsetof(sTRENDWNDREC, titleAlign));
constexpr std::size_t kTitleFont = fromEditorForm(offsetof(sTRENDWNDREC, titleFont));
constexpr std::size_t kFrameWidth = fromEditorForm(offsetof(sTRENDWNDREC, frameWidth));
constexpr std::size_t kPlot = fromEditorForm(offsetof(sTRENDWNDREC, plot));  // left, top, right, bottom
constexpr std::size_t kPlotFrameWidth = fromEditorForm(offsetof(sTRENDWNDREC, plotFrameWidth));
constexpr std::size_t kLabelFont = fromEditorForm(offsetof(sTRENDWNDREC, thirdFont));
constexpr std::size_t kXLabel = fromEditorForm(offsetof(sTRENDWNDREC, text517));
constexpr std::size_t kXLabelAlign = fromEditorForm(offsetof(sTRENDWNDREC, byte521));
constexpr std::size_t kYLabel = fromEditorForm(offsetof(sTRENDWNDREC, text522));
constexpr std::size_t kYLabelAlign = fromEditorForm(offsetof(sTRENDWNDREC, byte526));
constexpr std::size_t kCurveCount = fromEditorForm(offsetof(sTRENDWNDREC, curveCount));
// This field holds a pointer to the curve records, which are a separate block and not part of the
// window record.
constexpr std::size_t kCurves = fromEditorForm(offsetof(sTRENDWNDREC, curves));
static_assert(kCurves == touchreader::trendWindow::kCurves && kPlot == touchreader::trendWindow::kPlotX);
}  // namespace trend

namespace curve {
// Curve offsets count from the start of one curve record in that separate block, so no shift is
// applied to them.
constexpr std::size_t kName = offsetof(sTRENDCURVEREC, bufferName);
constexpr std::size_t kFlags = offsetof(sTRENDCURVEREC, flags);
constexpr std::size_t kBufferId = offsetof(sTRENDCURVEREC, bufferId);
constexpr std::size_t kStyle = offsetof(sTRENDCURVEREC, style);
constexpr std::size_t kYMin = offsetof(sTRENDCURVEREC, yMin);
constexpr std::size_t kYMax = offsetof(sTRENDCURVEREC, yMax);
}  // namespace curve

// The record has room for this many scale areas; a larger stored count is cut to it.
constexpr int kMaxScaleAreas = METER_ARCS;

// In this and the following name tables the position is the stored value, so entries must not be
// reordered or removed.
const char* const kNeedleTypes[] = {"Thick needle", "Simple rectangle", "Filled rectangle"};
const char* const kMarksPositions[] = {"Inside", "Outside", "Middle"};
// Indexed by the colour byte of a scale area: 0 is Black, 9 is Red, 15 is White.
const char* const kAreaColours[] = {"Black", "Dark Red", "Dark Green", "Pea Green",  "Dark Blue", "Lavender",
                                    "Slate", "Medium Gray", "Light Gray", "Red",     "Green",     "Yellow",
                                    "Blue",  "Magenta",   "Cyan",       "White"};
const char* const kDirections[] = {"Left to right", "Right to left", "Up to down", "Down to up"};
// One table serves both directions: 1 to 3 are horizontal, 5 to 7 vertical, and 0 and 4 print as
// blank.
const char* const kAlignments[] = {"", "Left", "Center", "Right", "", "Top", "Center", "Bottom"};
const char* const kCurveTypes[] = {"Normal line", "Step graph", "Filled bargraph"};
const char* const kYSources[] = {"Control variable", "PLC variable"};

// The name of a stored value; a value outside the table has none.
template <std::size_t N>
CString nameOf(const char* const (&names)[N], DWORD value) {
    // The value is unsigned, so a negative number passed in becomes a large one and also gives an
    // empty text.
    return value < N ? CString(names[value]) : CString();
}

CString number(long long value) {
    CString text;
    text.Format("%lld", value);
    return text;
}

// Formats two numbers with a resource text. The casts fix both variable arguments at int, whatever
// type the caller read from the record.
CString pair(UINT format, long long first, long long second) {
    CString text;
    text.Format(LoadReportText(format), static_cast<int>(first), static_cast<int>(second));
    return text;
}

// Copies a font out of the record. If the record is too short the font stays all zero, and the
// face name is ended by force because the stored one may lack its terminator.
LOGFONT fontAt(const BlockView& record, std::size_t offset) {
    LOGFONT font{};
    if (record.holds(offset, sizeof font)) std::memcpy(&font, record.data() + offset, sizeof font);
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return font;
}

// For texts stored as a pointer in a curve record; a null pointer gives an empty text.
CString textAt(DWORD pointer) { return pointer ? CString(BlockView::at(pointer).text(0, kTextLimit).c_str()) : CString(); }

// A meter stores its range as floats when it shows a controller value of a
// float data format (format 3 or 131 of class 3), else as integers.
bool meterRangeIsFloat(const BlockView& record) {
    const WORD format = record.word(meter::kValueFormat);
    // The low byte is the format with bit 0x40 masked out, the high byte is the class. 0x0343
    // gives format 3 of class 3 and so a float range, and 0x0383 gives 131 of class 3 with the
    // same result.
    const BYTE kind = static_cast<BYTE>(format & 0xFF & ~0x40), dataClass = static_cast<BYTE>(format >> 8);
    return record.byte(meter::kValueSource) == METER_SOURCE_REFERENCE && (kind == 3 || kind == 131) && dataClass == 3;
}

// Reads one end of the meter range. The same four bytes are either a signed integer or a float,
// and meterRangeIsFloat decides which.
CString rangeValue(const BlockView& record, std::size_t offset) {
    if (!meterRangeIsFloat(record)) return number(static_cast<LONG>(record.dword(offset)));
    float value = 0;
    const DWORD bits = record.dword(offset);
    // The bits are copied and not converted: 0x3F800000 becomes 1.000000 and not the integer's
    // numeric value.
    std::memcpy(&value, &bits, sizeof value);
    CString text;
    text.Format("%f", static_cast<double>(value));
    return text;
}

}  // namespace

// Appends one row with the label in column 2 and the value in column 3, and returns its index.
// Callers pass an empty value when they fill column 3 afterwards with a number or with texts per
// language.
int CTableTouchCellsList::labelRow(UINT label, const CString& value, bool indented) {
    const int row = datatable::AppendRow(*this);
    SetCellTextId(row, 2, label);
    if (indented) SetCellMargins(kScopeCell, row, 2, datatable::kLabelIndent, -1, -1, -1, 0);
    SetCellText(row, 3, value.GetString());
    return row;
}

// Writes a section heading. A negative row appends a new one, while a valid index reuses a row
// that is already in the table, as AddTrendDetails does for its first heading.
int CTableTouchCellsList::headingRow(UINT label, int row) {
    if (row < 0) row = datatable::AppendRow(*this);
    SetCellTextId(row, 2, label);
    SetTextStyle(kScopeCell, row, 2, 2);
    SetCellBorders(row, 2, 2, 0, 1, 0);
    SetCellBorders(row, 3, 2, 0, 1, 0);
    return row;
}

// Writes the text once per selected language, the first into the given row and the others into
// rows appended at the end. The given row therefore has to be the last one when this is called, or
// the translations end up apart from their label.
void CTableTouchCellsList::languageValue(CProject& project, const CTouchDesc& object, int row, const CString& text,
                                         std::ptrdiff_t fontOffset) {
    const BlockView record(object.Record());
    const bool languageFonts = record.byte(kHeaderFlags) & TOUCHREC_FLAG_FONT_TABLE;
    const int languages = project.EnumSelectedLanguages();
    for (int k = 0; k < languages; ++k) {
        const int at = k == 0 ? row : datatable::AppendRow(*this);
        const int language = project.GetSelectedLanguage(k);
        CString value = project.GetLangString(text.GetString(), language);
        // The language name is added only when several languages are listed, since a single one
        // needs no telling apart.
        if (languages > 1) value += project.GetLanguageName(language, false);
        SetCellText(at, 3, value.GetString());
        // A record with the font table flag takes the font of each language. Otherwise the font
        // stored at fontOffset is used for all of them, and a negative offset leaves the cell's
        // font as it is.
        if (languageFonts) {
            if (const LOGFONT* font = project.GetLangFont(language)) SetCellFont(at, 3, *font);
        } else if (fontOffset >= 0) {
            SetCellFont(at, 3, fontAt(record, static_cast<std::size_t>(fontOffset)));
        }
    }
}

// Appends the meter's rows in four sections: general, scale, needle and labels. Rows appear in the
// order of the calls, so moving a call moves its line in the report.
void CTableTouchCellsList::AddMeterDetails(CProject* project, CTouchDesc* object) {
    // Checked before anything is written, so an object without a record adds no rows.
    if (!project || !object || !object->HasRecord()) return;
    const BlockView r(object->Record());
    const int dpi = fontDpi();
    const LOGFONT captionFont = fontAt(r, meter::kCaptionFont), labelFont = fontAt(r, meter::kLabelFont);

    headingRow(IDS_DETAIL_GENERAL);
    // The label row is created with an empty value, and languageValue then fills that cell and
    // adds the other languages below it.
    languageValue(*project, *object, labelRow(IDS_METER_BACKGROUND_STRING, CString()), object->TextAt(meter::kCaption),
                  meter::kCaptionFont);
    labelRow(IDS_METER_BACKGROUND_COORD, pair(IDS_HORIZONTAL_VERTICAL, r.byte(meter::kCaptionX), r.byte(meter::kCaptionY)));
    labelRow(IDS_METER_CENTER, pair(IDS_HORIZONTAL_VERTICAL, r.byte(meter::kGaugeX), r.byte(meter::kGaugeY)));
    labelRow(IDS_METER_BACKGROUND_FONT, DescribeFont(&captionFont, dpi));

    headingRow(IDS_METER_SCALE);
    SetCellNumber(labelRow(IDS_METER_DIAMETER, CString()), 3, r.byte(meter::kGaugeSize));
    CString range;
    // Both values are read as signed 16-bit numbers, so a negative start angle keeps its sign. The
    // second number is the stored angle range, not an end angle: start -30 with range 240 prints
    // as "-30 - 240".
    range.Format("%d - %d", r.read<SHORT>(meter::kStartAngle), r.read<SHORT>(meter::kAngleRange));
    labelRow(IDS_METER_RANGE, range);
    // The limit keeps the loop inside the three arc arrays even when the stored count is higher.
    const int areas = std::min<int>(r.byte(meter::kArcCount), kMaxScaleAreas);
    const int areaRow = labelRow(IDS_METER_AREAS, areas == 0 ? LoadReportText(IDS_NOT_SPECIFIED) : CString());
    for (int k = 0; k < areas; ++k) {
        CString area;
        // Starts, ends and colours are parallel arrays with 4-byte limits and 1-byte colours. Area
        // k = 2 is read at 8 bytes into the first two and 2 bytes into the third.
        area.Format("%d - %d, %s", r.read<LONG>(meter::kArcStarts + 4 * k), r.read<LONG>(meter::kArcEnds + 4 * k),
                    nameOf(kAreaColours, r.byte(meter::kArcColours + k)).GetString());
        // The first area shares the row of the label, and later ones get appended rows with an
        // empty label cell.
        SetCellText(k == 0 ? areaRow : datatable::AppendRow(*this), 3, area.GetString());
    }

    headingRow(IDS_METER_NEEDLE);
    labelRow(IDS_METER_NEEDLE_TYPE, nameOf(kNeedleTypes, r.dword(meter::kNeedleStyle)));
    SetCellNumber(labelRow(IDS_METER_BASE_CIRCLE, CString()), 3, r.byte(meter::kNeedleCentre));
    SetCellNumber(labelRow(IDS_METER_FRONT, CString()), 3, r.byte(meter::kNeedleLength));
    SetCellNumber(labelRow(IDS_METER_BACK, CString()), 3, r.byte(meter::kNeedleTail));
    // Thickness is read as a 16-bit word, unlike the byte-sized needle values above.
    SetCellNumber(labelRow(IDS_METER_ANGLE, CString()), 3, r.word(meter::kNeedleThickness));

    headingRow(IDS_METER_LABELS);
    labelRow(IDS_METER_MARKS_POSITION, nameOf(kMarksPositions, r.dword(meter::kTickStyle)));
    // These settings are all single bytes, so one loop can print them. A wider field must not be
    // added to this list, as only its first byte would be read.
    const std::pair<UINT, std::size_t> counts[] = {
        {IDS_METER_MARKS_LENGTH, meter::kTickSize},   {IDS_METER_BIG_MARKS, meter::kMajorTicks},
        {IDS_METER_SMALL_MARKS, meter::kMinorTicks},  {IDS_METER_LABEL_COUNT, meter::kLabelCount},
        {IDS_METER_LABEL_RADIUS, meter::kLabelSize}, {IDS_METER_DIGITS, meter::kLabelDecimals}};
    for (const auto& [label, offset] : counts) SetCellNumber(labelRow(label, CString()), 3, r.byte(offset));
    labelRow(IDS_METER_MINIMUM, rangeValue(r, meter::kScaledMin));
    labelRow(IDS_METER_MAXIMUM, rangeValue(r, meter::kScaledMax));
    labelRow(IDS_METER_VALUES_FONT, DescribeFont(&labelFont, dpi));
}

// Adds the trend's rows: general data, the curve window, then one section per curve. The first
// heading goes into firstRow, which must already exist; everything else is appended.
void CTableTouchCellsList::AddTrendDetails(CProject* project, CTouchDesc* object, int firstRow) {
    // A row index outside the table is refused along with missing objects, so nothing is written
    // partially.
    if (!project || !object || !object->HasRecord() || firstRow < 0 || firstRow >= GetRowCount()) return;
    const BlockView r(object->Record());
    const BlockView curves = BlockView::at(r.dword(trend::kCurves));
    const int dpi = fontDpi();
    const LOGFONT titleFont = fontAt(r, trend::kTitleFont), labelFont = fontAt(r, trend::kLabelFont);
    bool isAddress = false;

    headingRow(IDS_DETAIL_GENERAL, firstRow);
    languageValue(*project, *object, labelRow(IDS_TREND_TITLE, CString()), object->TextAt(trend::kTitle),
                  trend::kTitleFont);
    // The direction is in bits 1 and 2 of the first curve's flags, not in the window record. Flags
    // of 5 give (5 >> 1) & 3 = 2, which is "Up to down".
    labelRow(IDS_TREND_DIRECTION, nameOf(kDirections, (curves.word(curve::kFlags) >> 1) & 3));
    CString scrollText;
    // One call yields both the type, needed for the test below, and the text for the row.
    const trScrollType scroll = object->GetScrollType(scrollText);
    labelRow(IDS_TREND_SCROLL, scrollText);
    labelRow(IDS_TREND_XMIN_REF, object->GetTrendReferenceStr(TR_X_AXIS_MIN, 0, isAddress), true);
    labelRow(IDS_TREND_XMAX_REF, object->GetTrendReferenceStr(TR_X_AXIS_MAX, 0, isAddress), true);
    // The initial X value and the step are left out for a trend sampled on the PLC.
    if (scroll != TR_SCROLL_SAMPLED_ON_PLC) {
        labelRow(IDS_TREND_INITIAL_X, object->GetInitMaxXValue(), true);
        labelRow(IDS_TREND_X_STEP, object->GetXStepValue(), true);
    }
    // Reads one of the four consecutive 4-byte plot values as signed, so index 2 is found 8 bytes
    // after the first.
    auto plot = [&r](int side) { return static_cast<LONG>(r.dword(trend::kPlot + 4 * side)); };
    labelRow(IDS_TREND_WINDOW_POSITION, pair(IDS_HORIZONTAL_VERTICAL, plot(0), plot(1)));
    labelRow(IDS_TREND_WINDOW_SIZE, pair(IDS_HORIZONTAL_VERTICAL, plot(2), plot(3)));
    labelRow(IDS_TREND_TITLE_FONT, DescribeFont(&titleFont, dpi));
    labelRow(IDS_TREND_TITLE_ALIGN, nameOf(kAlignments, r.byte(trend::kTitleAlign)));
    SetCellNumber(labelRow(IDS_TREND_FRAME_WIDTH, CString()), 3, r.byte(trend::kFrameWidth));

    headingRow(IDS_TREND_CURVE_WINDOW);
    // Axis labels pass -1 because their font is listed in a row of its own; only a font table in
    // the record changes the cell's font.
    languageValue(*project, *object, labelRow(IDS_TREND_X_LABEL, CString()), object->TextAt(trend::kXLabel), -1);
    labelRow(IDS_TREND_X_LABEL_POSITION, nameOf(kAlignments, r.byte(trend::kXLabelAlign)));
    languageValue(*project, *object, labelRow(IDS_TREND_Y_LABEL, CString()), object->TextAt(trend::kYLabel), -1);
    labelRow(IDS_TREND_Y_LABEL_POSITION, nameOf(kAlignments, r.byte(trend::kYLabelAlign)));
    labelRow(IDS_TREND_LABEL_FONT, DescribeFont(&labelFont, dpi));
    SetCellNumber(labelRow(IDS_TREND_PLOT_FRAME_WIDTH, CString()), 3, r.byte(trend::kPlotFrameWidth));

    const int count = r.byte(trend::kCurveCount);
    // Without curves this heading is the last row, as the loop below does not run.
    if (count == 0) headingRow(IDS_TREND_NO_CURVES);
    for (int j = 0; j < count; ++j) {
        // A count past the curve block ends the list there.
        const BlockView c = curves.record(static_cast<std::size_t>(j), TRENDCURVEREC_SIZE);
        if (c.empty()) break;
        const int heading = headingRow(IDS_TREND_CURVE);
        // Replaces the plain heading text with the numbered one, counting from 1, and keeps the
        // style and borders headingRow has set.
        SetCellText(heading, 2, datatable::FormatNumber(IDS_TREND_CURVE, j + 1).GetString());
        languageValue(*project, *object, labelRow(IDS_CURVE_NAME, CString()), textAt(c.dword(curve::kName)), -1);
        const int bufferRow = labelRow(IDS_CURVE_BUFFER, CString());
        // The buffer is a separate object found by its id. If it is not found, the label row stays
        // with an empty value.
        if (const CTouchDesc* buffer = project->GetCommonObject(c.word(curve::kBufferId)))
            languageValue(*project, *object, bufferRow, TrendBufferName(*buffer), -1);
        // The curve type is the upper half of the style byte: 0x21 / 16 is 2, "Filled bargraph",
        // and 0x30 gives 3, which has no name and prints blank.
        labelRow(IDS_CURVE_TYPE, nameOf(kCurveTypes, c.byte(curve::kStyle) / 16));
        // Bit 0 of the same flags word that carries the direction; flags of 5 have it set and
        // print "PLC variable".
        labelRow(IDS_CURVE_Y_SOURCE, nameOf(kYSources, c.word(curve::kFlags) & 1));
        // The Y references are asked for per curve with index j, whereas the X references above
        // belong to the whole window and use 0.
        labelRow(IDS_CURVE_YMIN_REF, object->GetTrendReferenceStr(TR_Y_AXIS_MIN, j, isAddress), true);
        labelRow(IDS_CURVE_YMAX_REF, object->GetTrendReferenceStr(TR_Y_AXIS_MAX, j, isAddress), true);
        // The limits are cast to signed, so a stored 0xFFFFFFFF is printed as -1.
        SetCellNumber(labelRow(IDS_CURVE_YMIN_INITIAL, CString(), true), 3, static_cast<LONG>(c.dword(curve::kYMin)));
        SetCellNumber(labelRow(IDS_CURVE_YMAX_INITIAL, CString(), true), 3, static_cast<LONG>(c.dword(curve::kYMax)));
    }
}
