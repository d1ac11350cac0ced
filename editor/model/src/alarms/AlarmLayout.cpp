// The line of the panel's alarm list: the line style the panel model
// gives, the seven element rectangles for text panels and graphic lists, the
// size of a preview line, and the drawing of one alarm into a preview.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "model/AlarmResource.h"
#include "model/project/ModelStrings.h"
#include "model/panel/PanelDisplayData.h"
#include "model/alarms/AlarmData.h"
#include "model/alarms/AlarmPanel.h"
#include "modelservices/AlarmCanvas.h"
#include "modelservices/AlarmHost.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PanelTextHost.h"
#include "win32/memory.h"
#include "win32/time.h"

using namespace model::alarms;

namespace model {

std::tm AlarmHost::LocalTime() const {
    const std::time_t now = win32::currentTime();
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

namespace {
AlarmHost*& InstalledAlarmHost() {
    // Created on first use, so a host can be installed while other static objects are still being
    // set up.
    static AlarmHost* host = nullptr;
    return host;
}
}  // namespace

// Falls back to a built-in host, so callers get a usable reference without any set-up.
AlarmHost& CurrentAlarmHost() {
    static AlarmHost builtIn;
    AlarmHost* host = InstalledAlarmHost();
    return host ? *host : builtIn;
}

// Stores the bare pointer: the host must outlive its use. Null brings the built-in host back.
void SetCurrentAlarmHost(AlarmHost* host) { InstalledAlarmHost() = host; }

}  // namespace model

namespace {

// Origins are indexed by AlarmLineRect and measured in pixels from the line's corner.
struct GraphicRow {
    int iconWidth;
    int iconHeight;
    int origins[kRectCount][2];
};

// Styles 0 to 4; the x of R2 counts back from the line's right end.
constexpr GraphicRow kGraphicRows[5] = {
    {32, 30, {{0, 1}, {32, 1}, {-32, 1}, {64, 0}, {104, 0}, {104, 16}, {192, 0}}},
    {32, 30, {{0, 0}, {32, 0}, {-32, 0}, {64, 0}, {104, 0}, {104, 15}, {192, 0}}},
    {16, 15, {{0, 1}, {0, 16}, {-16, 1}, {16, 0}, {56, 0}, {56, 16}, {144, 0}}},
    {16, 15, {{0, 0}, {0, 15}, {-16, 0}, {16, 0}, {56, 0}, {56, 15}, {144, 0}}},
    {16, 8, {{0, 0}, {0, 8}, {-8, 0}, {8, 0}, {56, 0}, {56, 8}, {144, 0}}},
};

constexpr LONG kIconTransparent = 0x800000;  // red 0, green 0, blue 128
constexpr BYTE kLinkEnabled = 0x01;

// Negative values become 0 and large ones 65535 instead of wrapping round in the 16-bit fields.
WORD Clamp16(LONG value) { return static_cast<WORD>(std::clamp<LONG>(value, 0, 0xFFFF)); }

AlarmLineBox Box(LONG x, LONG y, LONG width, LONG height) {
    return {Clamp16(x), Clamp16(y), Clamp16(width), Clamp16(height)};
}

model::Rect Moved(const AlarmLineBox& box, LONG dx, LONG dy) {
    const LONG x = static_cast<LONG>(box.x + dx), y = static_cast<LONG>(box.y + dy);
    return {x, y, x + box.width, y + box.height};
}

std::string Format(const char* format, int a, int b = 0, int c = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

std::string DateText(const std::tm& now) {
    // tm_mon counts from 0 and tm_year from 1900, so a tm_year of 124 is printed as 24.
    return Format("%02d-%02d-%02d", now.tm_mday, now.tm_mon + 1, (now.tm_year + 1900) % 2000);
}

LONG RoundedForPanel(LONG colour) {
    // With no panel model the colour passes unchanged.
    const CPanelDisplayData* model = model::CurrentPanelModel();
    return model && model->highColourDisplay ? model::RoundColorTo16Bit(colour) : colour;
}

bool ClassColoursApply() {
    const sDISPLAYREC& record = model::CurrentDisplayRecord();
    return HasEnhancedAlarms(record) || (IsColourDisplay(record) && HasPixelZOrder(record));
}

}  // namespace

void CAlarmData::UpdateLineStyle() {
    const sDISPLAYREC& record = model::CurrentDisplayRecord();
    const int columns = record.columns;
    // Band 0 is more than 40 columns, band 1 is 21 to 40 and band 2 is 20 or fewer. A 16-pixel
    // font on 80 columns gives style 0; an 8-pixel font on 20 columns gives style 7.
    const int band = columns > 40 ? 0 : columns > 20 ? 1 : 2;
    switch (record.charHeight) {
        case 16: lineStyle_ = band == 0 ? 0 : band == 1 ? 2 : 5; break;
        case 15: lineStyle_ = band == 0 ? 1 : band == 1 ? 3 : 6; break;
        case 8:
            // More than 40 columns at this height keep the previous style, as do character heights
            // not listed here.
            if (band != 0) lineStyle_ = band == 1 ? 4 : 7;
            break;
        default: break;
    }
    colourMode_ = TextColourMode(record);
}

// Class 0 has large icons, class 1 small ones, and class 2 is the narrow line of at most 20
// columns. The result is -1 when no style has been chosen.
int CAlarmData::SizeClass() const {
    if (lineStyle_ == 0 || lineStyle_ == 1) return 0;
    if (lineStyle_ >= 2 && lineStyle_ <= 4) return 1;
    if (lineStyle_ >= 5 && lineStyle_ <= 7) return 2;
    return -1;
}

// Picks the small shift that DrawGraphicLine gives the lower counter. Style 5 falls to -1, which
// is drawn without a shift, like class 2.
int CAlarmData::CounterOffsetClass() const {
    switch (lineStyle_) {
        case 0: case 2: return 0;
        case 1: case 3: case 6: return 1;
        case 4: case 7: return 2;
        default: return -1;
    }
}

model::Size CAlarmData::IconSize() const {
    if (lineStyle_ >= 0 && lineStyle_ <= 4) {
        const GraphicRow& row = kGraphicRows[lineStyle_];
        return {row.iconWidth, row.iconHeight};
    }
    // Used for the narrow styles and when there is no style yet, which have no row in the table.
    return {16, 15};
}

void CAlarmData::LayoutLine(int lineWidth) {
    const sDISPLAYREC& record = model::CurrentDisplayRecord();
    // A width of 0 means the whole panel: 40 columns of 8 pixels give 320.
    if (lineWidth == 0) lineWidth = record.columns * record.charWidth;
    if (GetFontKind() == CHUNK_FONT_PANEL) {
        LayoutTextLine();
        return;
    }
    // For other styles the rectangles keep their earlier values, because the table ends at style
    // 4.
    if (lineStyle_ >= 0 && lineStyle_ <= 4) LayoutGraphicLine(lineWidth);
    std::fill(std::begin(iconDepths_), std::end(iconDepths_), 4);
}

void CAlarmData::LayoutTextLine() {
    const sDISPLAYREC& record = model::CurrentDisplayRecord();
    const LONG w = record.charWidth, h = record.charHeight, c = record.columns;
    // Positions are in character cells. The first row has the status in column 0, the link mark in
    // 2 to 4, the acknowledge mark in 6 to 8 and the counter in 10 to 18.
    rects_[kRectStatus] = Box(0, 0, w, h);
    rects_[kRectAck] = Box(6 * w, 0, 3 * w, h);
    rects_[kRectLink] = Box(2 * w, 0, 3 * w, h);
    rects_[kRectCounter] = Box(10 * w, 0, 9 * w, h);
    // The narrow line has four rows: marks, two rows of text, then date and time. The wide one has
    // two rows, with the time ending at column 39, so it needs 40 columns.
    if (SizeClass() == 2) {
        rects_[kRectText] = Box(0, h, c * w, 2 * h);
        rects_[kRectDate] = Box(0, 3 * h, 8 * w, h);
        rects_[kRectTime] = Box(9 * w, 3 * h, 11 * w, h);
    } else {
        rects_[kRectDate] = Box(21 * w, 0, 8 * w, h);
        rects_[kRectTime] = Box(31 * w, 0, 9 * w, h);
        rects_[kRectText] = Box(0, h, c * w, h);
    }
}

void CAlarmData::LayoutGraphicLine(int lineWidth) {
    const sDISPLAYREC& record = model::CurrentDisplayRecord();
    const LONG w = record.charWidth, h = record.charHeight;
    // The style must be 0 to 4 here; LayoutLine checks that.
    const GraphicRow& row = kGraphicRows[lineStyle_];
    const auto x = [&](AlarmLineRect r) { return static_cast<LONG>(row.origins[r][0]); };
    const auto y = [&](AlarmLineRect r) { return static_cast<LONG>(row.origins[r][1]); };
    rects_[kRectStatus] = Box(x(kRectStatus), y(kRectStatus), row.iconWidth, row.iconHeight);
    rects_[kRectAck] = Box(x(kRectAck), y(kRectAck), row.iconWidth, row.iconHeight);
    // The table's x is negative: on a 640-pixel line, -32 puts the link icon at 608.
    const LONG linkX = x(kRectLink) + lineWidth;
    rects_[kRectLink] = Box(linkX, y(kRectLink), row.iconWidth, row.iconHeight);
    // Ends one character before the date. In style 0 with 8-pixel characters that is 104 - 8 - 64
    // = 32, room for four digits.
    rects_[kRectCounter] = Box(x(kRectCounter), y(kRectCounter), x(kRectDate) - w - x(kRectCounter), 2 * h);
    rects_[kRectDate] = Box(x(kRectDate), y(kRectDate), x(kRectText) - x(kRectDate) - w, h);
    rects_[kRectTime] = Box(x(kRectTime), y(kRectTime), x(kRectText) - x(kRectTime) - w, h);
    // Fills what is left up to the link icon: 608 - 192 = 416 pixels in the same example.
    rects_[kRectText] = Box(x(kRectText), y(kRectText), linkX - x(kRectText), 2 * h);
}

model::Size CAlarmData::GetLineSize() const {
    const sDISPLAYREC& record = model::CurrentDisplayRecord();
    const LONG w = record.charWidth, h = record.charHeight;
    if (GetFontKind() == CHUNK_FONT_PANEL)
        return {record.columns * w, SizeClass() == 2 ? 4 * h : 2 * h};
    // Reads the rectangles, so LayoutLine must have run for the current style.
    const model::Size icon = IconSize();
    // Large icons stand side by side, so status and acknowledge count twice; small ones are
    // stacked. Date and time are stacked too, so the wider counts. Style 0 at 640 pixels with
    // 8-pixel characters gives 64 + 32 + 80 + 416 + 32 + 16 + 2 = 642.
    const LONG width = (SizeClass() == 0 ? 2 * icon.cx : icon.cx) + rects_[kRectCounter].width +
                       std::max(rects_[kRectDate].width, rects_[kRectTime].width) + rects_[kRectText].width +
                       icon.cx + 2 * w + 2;
    const LONG height = std::max({static_cast<LONG>(icon.cy), static_cast<LONG>(rects_[kRectCounter].height),
                                  static_cast<LONG>(rects_[kRectDate].height),
                                  static_cast<LONG>(rects_[kRectTime].height),
                                  static_cast<LONG>(rects_[kRectText].height)}) + 2;
    return {width, height};
}

model::Size CAlarmData::GetTextAreaSize() const { return {rects_[kRectText].width, rects_[kRectText].height}; }

// ---- drawing -------------------------------------------------------------

void CAlarmData::DrawLine(model::AlarmCanvas& canvas, const model::Rect& line, int blockPosition, int recordIndex,
                          int language, int alarmNumber, int alarmTotal) {
    CAlarmRecord* record = GetRecordAt(blockPosition, recordIndex);
    // With no record at that position nothing is drawn, not even the background.
    if (!record) return;
    if (GetFontKind() == CHUNK_FONT_PANEL) DrawTextPanelLine(canvas, line, *record, language, alarmNumber, alarmTotal);
    else DrawGraphicLine(canvas, line, *record, language, alarmNumber, alarmTotal);
}

void CAlarmData::DrawTextPanelLine(model::AlarmCanvas& canvas, const model::Rect& line, CAlarmRecord& record,
                                   int language, int alarmNumber, int alarmTotal) {
    const sDISPLAYREC& display = model::CurrentDisplayRecord();
    const CAlarmGroupData* group = record.GetClass(this);
    canvas.SelectFont(model::CurrentPanelTextHost().PanelDisplayFont().value_or(model::LogFontBytes{}));
    // Black on white holds when the record has no class or the panel does not show class colours.
    LONG text = kBlack, back = kWhite;
    if (group && ClassColoursApply()) {
        text = group->GetTextColor();
        back = group->GetBackColor();
    }
    canvas.FillRect(line, back);
    const auto at = [&](AlarmLineRect r) { return Moved(rects_[r], line.left, line.top); };
    // A record without a class is shown as an alarm that needs acknowledging.
    canvas.DrawText(at(kRectStatus), group && group->IsEventOnly() ? "E" : "A", text, model::kAlarmAlignLeft);
    canvas.DrawText(at(kRectLink), "ON", text, model::kAlarmAlignRight);
    if (!group || group->RequiresAck()) canvas.DrawText(at(kRectAck), "ACK", text, model::kAlarmAlignLeft);
    canvas.DrawText(at(kRectCounter), Format("%4d/%4d", alarmNumber, alarmTotal), text, model::kAlarmAlignCenter);

    const bool small = SizeClass() == 2;
    const std::string value = record.GetLanguageText(language).str();
    const std::size_t columns = display.columns;
    model::Rect upper = at(kRectText);
    if (small) {
        // The text box is two rows high and is split in the middle. On 20 columns, a text of 25
        // characters puts 20 in the upper row and 5 in the lower.
        upper.bottom = upper.top + rects_[kRectText].height / 2;
        model::Rect lower{upper.left, upper.bottom, upper.right, at(kRectText).bottom};
        canvas.DrawText(upper, value.substr(0, columns), text, model::kAlarmAlignLeft);
        if (value.size() > columns) canvas.DrawText(lower, value.substr(columns), text, model::kAlarmAlignLeft);
    }
    if (!options_.timeDateOff) {
        const std::tm now = model::CurrentAlarmHost().LocalTime();
        const char* suffix = now.tm_hour < 13 ? (small ? "A *" : "A") : (small ? "P *" : "P");
        model::Rect date = at(kRectDate), time = at(kRectTime);
        // A text that fits the first row leaves the second free, so date and time move up by one
        // row.
        if (small && value.size() <= columns) {
            date.top -= rects_[kRectDate].height, date.bottom -= rects_[kRectDate].height;
            time.top -= rects_[kRectTime].height, time.bottom -= rects_[kRectTime].height;
        }
        canvas.DrawText(date, DateText(now), text, model::kAlarmAlignCenter);
        const std::string clock = Format("%02d:%02d:%02d", now.tm_hour % 12, now.tm_min, now.tm_sec) + suffix;
        canvas.DrawText(time, clock, text, model::kAlarmAlignCenter);
    }
    if (!small) canvas.DrawText(at(kRectText), value, text, model::kAlarmAlignLeft);
    canvas.RestoreFont();
}

void CAlarmData::DrawGraphicLine(model::AlarmCanvas& canvas, const model::Rect& line, CAlarmRecord& record,
                                 int language, int alarmNumber, int alarmTotal) {
    const CAlarmGroupData* group = record.GetClass(this);
    // Two zero indices mean that the class has no colours of its own, and the line is filled
    // white.
    const bool ownColours = group && (group->GetImage().textColour != 0 || group->GetImage().backColour != 0);
    canvas.FillRect(line, RoundedForPanel(ownColours ? group->GetBackColor() : kWhite));
    const model::Size icon = IconSize();
    const auto iconAt = [&](AlarmLineRect r, int number) {
        // Icon numbers count from 1, positions in icons_ from 0.
        DrawIcon(canvas, line, {rects_[r].x, rects_[r].y}, icon, GetIconDib(number - 1), kIconTransparent);
    };
    if (group) {
        // Events use icons 5 and 7 where alarms use 1 and 3. Without a class neither mark is
        // drawn.
        iconAt(kRectStatus, group->IsEventOnly() ? 5 : 1);
        if (group->RequiresAck()) iconAt(kRectAck, group->IsEventOnly() ? 7 : 3);
    }
    // On failure the fill and the marks drawn so far remain. No font was selected, so RestoreFont
    // is not called on this path.
    if (!canvas.SelectControlFont()) {
        model::CurrentAlarmHost().ShowMessage(model::LoadModelString(IDS_CONTROL_FONT_FAILED));
        return;
    }
    LONG text = kBlack, back = kWhite;
    if (group && ClassColoursApply()) {
        text = group->GetTextColor();
        back = ownColours ? group->GetBackColor() : kWhite;
    }
    text = RoundedForPanel(text);
    (void)back;  // the text is drawn transparent over the filled line
    const AlarmLineBox& counter = rects_[kRectCounter];
    // The counter box is halved: the alarm's number goes above, the total below.
    const LONG half = counter.height / 2;
    const model::Rect upper{counter.x + 1, line.top + counter.y + 1, counter.x + 1 + counter.width,
                            line.top + counter.y + half};
    canvas.DrawText(upper, Format("%4d", alarmNumber), text, model::kAlarmAlignRight);
    const int offsetClass = CounterOffsetClass();
    // Offset class 0 shifts the total 2 pixels right, class 1 shifts it 1 right and 1 down, others
    // leave it in place.
    const LONG dx = offsetClass == 1 ? 1 : offsetClass == 0 ? 2 : 0;
    const LONG dy = offsetClass == 1 ? 1 : 0;
    const model::Rect lower{counter.x + dx, line.top + counter.y + half + dy, counter.x + dx + counter.width,
                            line.top + counter.y + counter.height + dy};
    canvas.DrawText(lower, Format("%04d", alarmTotal), text, model::kAlarmAlignRight);
    if (!options_.timeDateOff) {
        const std::tm now = model::CurrentAlarmHost().LocalTime();
        const model::Rect time = Moved(rects_[kRectTime], 0, line.top + 2);
        const model::Rect date = Moved(rects_[kRectDate], 0, line.top + 1);
        canvas.DrawText(time, Format("%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec), text,
                        model::kAlarmAlignCenter);
        canvas.DrawText(date, DateText(now), text, model::kAlarmAlignCenter);
    }
    canvas.RestoreFont();
    // Drawn after the control font has been restored, so that font is not in force for the alarm
    // text.
    record.DrawAlarmText(canvas, Moved(rects_[kRectText], line.left, line.top), language, false, this);
    if (record.GetFlags() & kLinkEnabled) iconAt(kRectLink, 8);
}

void CAlarmData::DrawIcon(model::AlarmCanvas& canvas, const model::Rect& line, model::Point origin, model::Size size,
                          HGLOBAL dib, LONG transparent) const {
    if (GetFontKind() == CHUNK_FONT_PANEL || !dib) return;
    // The one-pixel inset matches the 2 pixels that GetLineSize adds to width and height.
    const model::Rect target{origin.x + 1, line.top + origin.y + 1, origin.x + 1 + size.cx,
                             line.top + origin.y + 1 + size.cy};
    canvas.DrawDibTransparent(target, dib, transparent);
}

void CAlarmData::DrawImageListIcon(model::AlarmCanvas& canvas, int top, model::Point origin, model::Size size,
                                   int icon) const {
    const int sizeClass = SizeClass();
    // The narrow style and an unset style have no image list to draw from.
    if (sizeClass != 0 && sizeClass != 1) return;
    const AlarmImageList& list = sizeClass == 0 ? largeIcons_ : smallIcons_;
    const HGLOBAL dib = IconToDib(list, icon - 1);
    // The line has no extent because DrawIcon takes nothing but its top.
    DrawIcon(canvas, {0, top, 0, top}, origin, size, dib, kIconTransparent);
    // IconToDib made this DIB for the one drawing, so it is released here, unlike the handles from
    // GetIconDib.
    if (dib) GlobalFree(dib);
}
