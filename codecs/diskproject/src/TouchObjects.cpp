/*
 * Converts one touch object between its packed stored bytes and its record in memory, in both
 * directions. Tables of field moves describe the parts of fixed size, and lists of pointer offsets
 * name the texts that follow them. The type byte picks the table row; the trend buffer (7), trend
 * window (8) and meter (9) have methods of their own, because their stored form depends on a
 * version. Reading raises older versions to the newest, and writing emits that one, so reader and
 * writer must handle fields and texts in the same order. touchObjectWritable has to be asked
 * before writeTouchObject, which takes type and block for granted.
 */
#include "TouchObjects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "HostServices.h"
#include "sOBHDR.h"
#include "sTOUCHARCHIVE.h"
#include "sTOUCHREC.h"
#include "win32/heaptext.h"

namespace mprj {
namespace {

// How a stored field becomes a record field.
enum class Form : BYTE {
    // Widths 1 and 2 are told apart and any other is handled as 4. Widening fills with zeros, so a
    // stored u16 0xFFFF becomes 65535 and not -1.
    Number,  // unsigned integer, widened or narrowed to the other width
    Bytes,   // copied as they are
    // The 16-bit LOGFONT has five 16-bit numbers where the 32-bit one has five 32-bit ones; the
    // other 40 bytes match, so 10 + 40 = 50 grows to 20 + 40 = 60.
    Font,    // 50-byte font stored, 60-byte font in the record
};

// One field with its offset and width on both sides. The same entry serves readMoves and
// writeMoves, so a change alters both directions. Memory offsets such as 289 are not aligned, so
// fields go through byte accessors instead of typed pointers.
struct Move {
    WORD stored;
    WORD memory;
    WORD storedWidth;
    WORD memoryWidth;
    Form form = Form::Number;
};

constexpr Move bytes(WORD stored, WORD memory, WORD width) { return {stored, memory, width, width, Form::Bytes}; }
constexpr Move font(WORD stored, WORD memory) { return {stored, memory, 50, 60, Form::Font}; }

constexpr std::size_t kBaseSize = 54;
constexpr std::size_t kCommonHeadSize = TOUCHARCHIVE_SIZE;
// The offsets in the tables are written out for a value of 111: in kIlluminatedMoves, 8 + 111 =
// 119 stored and 299 + 111 = 410 in memory. Another size would make neighbouring fields overlap or
// leave gaps.
constexpr std::size_t kFieldRecord = OBHDR_FIELDREF_SIZE;
constexpr std::size_t kHeaderSize = sizeof(sOBHDR);
constexpr BYTE kLastTouchType = 11;
// Lowest version a record carries after reading. From 3 on, the writer adds the tail of types 4
// and 5.
constexpr WORD kLowestObjectVersion = 3;

// The base part of a layout 4 object and the page-object head.
constexpr Move kBaseMoves[] = {
    {0, 4, 2, 2}, {2, 0, 1, 1}, bytes(3, 1, 3), {6, 6, 4, 4}, {10, 10, 2, 4}, {12, 14, 2, 4}, {14, 18, 2, 4},
    {16, 22, 2, 4}, {18, 26, 2, 2}, {20, 28, 2, 2}, bytes(22, 30, 14), {36, 44, 2, 4}, {40, 48, 4, 4},
};

// The common head (the touch archive form) and the record's common part.
constexpr Move kCommonMoves[] = {
    {0, 0, 2, 1}, {2, 173, 1, 1}, {3, 172, 1, 1}, {4, 174, 2, 2}, {6, 176, 2, 4}, {8, 180, 2, 4}, {10, 184, 2, 4},
    {12, 188, 2, 4}, {14, 272, 2, 2}, {16, 274, 2, 2}, {18, 276, 1, 1}, {19, 192, 2, 2}, {21, 194, 2, 2},
    {23, 196, 2, 2}, {25, 198, 2, 2}, font(27, 200), {77, 264, 2, 2}, {79, 266, 2, 2}, {81, 268, 2, 2},
    {83, 270, 2, 2},
};

// One touch type: its record size, the fixed part, and the texts that always
// follow it (record offsets of their pointers, in stored order).
struct TypeLayout {
    // Bytes to allocate, which can exceed the last mapped field: the last text pointer of a text
    // box ends at 299 + 4 * 47 + 4 = 491, in a record of 515.
    WORD recordSize;
    // Stored bytes taken before the texts. It can exceed what the moves cover: the time box takes
    // 534 bytes while its moves end at 134, and the writer leaves the rest zero.
    WORD fixedSize;
    std::span<const Move> moves;
    std::span<const WORD> texts;
};

// Shared by types 0 and 1, the first two rows of kTypes.
constexpr Move kKeyMoves[] = {{0, 289, 2, 4}, {2, 293, 2, 2}};
constexpr WORD kKeyTexts[] = {295, 299, 303, 307};
constexpr Move kPushMoves[] = {{0, 289, 2, 2}, {2, 291, 2, 4}, bytes(6, 295, kFieldRecord)};
constexpr WORD kPushTexts[] = {406, 410, 414, 418};
constexpr Move kIlluminatedMoves[] = {{0, 289, 2, 2}, {2, 291, 2, 4}, {4, 295, 2, 4}, bytes(8, 299, kFieldRecord),
                                      bytes(119, 410, kFieldRecord)};
constexpr WORD kIlluminatedTexts[] = {521, 525, 529, 533, 537, 541, 545, 549};
// The four field records move as one block: 6 + 4 * 111 = 450 is the whole fixed size, and 313 +
// 444 = 757 is where the fifth text pointer begins. The eight colour bytes at 805 are left to
// readPlain and writePlain.
constexpr Move kSwitchMoves[] = {{0, 289, 2, 2}, {2, 307, 2, 4}, {4, 311, 2, 2}, bytes(6, 313, 4 * kFieldRecord)};
constexpr WORD kSwitchTexts[] = {291, 295, 299, 303, 757, 761, 765, 769};
// The number at 289, the texts at 416, 420, 432 and 436 and the values from 472 on are missing
// here, because they are stored behind the texts and only from object version 3 on.
constexpr Move kLightMoves[] = {{0, 293, 2, 4}, bytes(2, 297, kFieldRecord)};
constexpr WORD kLightTexts[] = {408, 412, 424, 428};
constexpr Move kGenericMoves[] = {{0, 289, 2, 4}, {2, 293, 2, 4}, {4, 297, 2, 2}, {6, 299, 2, 2}, {8, 301, 2, 4},
                                  bytes(10, 305, kFieldRecord)};
constexpr WORD kGenericTexts[] = {416, 420, 424, 428, 432, 436, 440, 444};
constexpr Move kBufferMoves[] = {
    {0, 293, 4, 4},      {4, 297, 2, 2},      {6, 299, 2, 2},       {10, 305, 2, 2},      {12, 307, 4, 4},
    {16, 311, 4, 4},     {20, 315, 4, 4},     bytes(24, 319, kFieldRecord), bytes(135, 430, kFieldRecord),
    bytes(246, 541, kFieldRecord), bytes(357, 652, kFieldRecord), bytes(468, 775, kFieldRecord),
    {690, 997, 1, 1},    bytes(691, 998, 7),  {698, 1007, 4, 4},    {702, 1011, 4, 4},    {710, 301, 4, 4},
};
constexpr WORD kBufferTexts[] = {289, 763, 767, 771};
// Date, durations, controller, version and pen count are not in this table: they need converting
// or decide how the rest is read, so readWindow and writeWindow handle them.
constexpr Move kWindowMoves[] = {
    {0, 291, 4, 4},   {4, 295, 1, 1},   {5, 300, 1, 1},   {6, 301, 1, 1},   {7, 302, 1, 1},   font(8, 303),
    {58, 363, 2, 2},  bytes(60, 365, 4), {64, 369, 2, 2}, bytes(66, 371, 2), font(68, 373), bytes(118, 433, 4),
    {122, 437, 2, 4}, {124, 441, 2, 4}, {126, 445, 2, 4}, {128, 449, 2, 4}, bytes(130, 453, 4), font(134, 457),
    {184, 521, 1, 1}, {185, 526, 1, 1}, bytes(194, 535, kFieldRecord), bytes(305, 646, kFieldRecord),
    {454, 808, 4, 1}, {458, 813, 4, 4}, {462, 817, 4, 1}, {466, 818, 4, 1}, {470, 819, 4, 1},
};
constexpr WORD kWindowTexts[] = {296, 517, 522, 757, 761};
// The meter's fixed part in its 620-byte form; the ten-value arrays at 29 and
// 69 are handled apart, because their width depends on the form.
constexpr Move kMeterMoves[] = {
    {0, 291, 4, 4},   {4, 296, 1, 4},   {5, 295, 1, 1},   bytes(6, 300, 3), {9, 303, 4, 4},   {13, 307, 4, 4},
    {17, 311, 2, 2},  {19, 313, 2, 2},  {21, 315, 1, 4},  {22, 319, 1, 1},  {23, 320, 1, 1},  {24, 321, 1, 4},
    bytes(25, 325, 4), bytes(109, 409, 10), bytes(119, 419, 4), font(123, 423), {173, 483, 1, 4}, {174, 487, 2, 2},
    bytes(176, 489, 5), {181, 831, 2, 2}, {183, 494, 1, 1}, bytes(184, 495, 3), bytes(187, 498, 3),
    bytes(190, 681, 3), font(193, 501), font(243, 561), font(293, 621), bytes(343, 696, kFieldRecord),
    {565, 833, 1, 1}, {566, 838, 1, 1}, {567, 839, 1, 4}, {568, 843, 4, 4}, {572, 847, 4, 4}, {576, 851, 1, 1},
    {577, 852, 4, 4}, {581, 856, 4, 4}, {585, 860, 4, 4},
};
// The internal name at 834 is not listed, since meters of version 0 and 1 do not store it.
constexpr WORD kMeterTexts[] = {684, 688, 692, 807, 811};
constexpr Move kTextBoxMoves[] = {{0, 289, 2, 2}, {2, 291, 4, 4}, {6, 295, 2, 2}, {8, 297, 2, 2}};
constexpr auto kTextBoxTexts = [] {
    std::array<WORD, 48> texts{};
    for (WORD line = 0; line < texts.size(); ++line) texts[line] = static_cast<WORD>(299 + 4 * line);
    return texts;
}();
constexpr Move kTimeBoxMoves[] = {
    {0, 289, 2, 2},   {2, 291, 4, 4},   {6, 295, 2, 2},   {8, 297, 2, 2},   {10, 299, 1, 4},  {11, 303, 2, 2},
    bytes(13, 305, kFieldRecord), {124, 420, 1, 4}, {125, 424, 1, 4}, {126, 428, 1, 4}, {127, 432, 1, 4},
    {128, 436, 1, 4}, {129, 440, 1, 4}, {130, 444, 2, 2}, {132, 446, 2, 2},
};
constexpr WORD kTimeBoxTexts[] = {416, 448, 452, 456, 460};

// Indexed by the type byte, so the order of the rows is the type number. The row count has to stay
// kLastTouchType + 1 = 12, because touchLayoutOf compares with that constant alone.
constexpr TypeLayout kTypes[] = {
    {327, 4, kKeyMoves, kKeyTexts},
    {327, 4, kKeyMoves, kKeyTexts},
    {438, 117, kPushMoves, kPushTexts},
    {585, 230, kIlluminatedMoves, kIlluminatedTexts},
    {813, 450, kSwitchMoves, kSwitchTexts},
    {480, 113, kLightMoves, kLightTexts},
    {480, 121, kGenericMoves, kGenericTexts},
    {1031, 1098, kBufferMoves, kBufferTexts},
    {825, 819, kWindowMoves, kWindowTexts},
    {864, 620, kMeterMoves, kMeterTexts},
    {515, 10, kTextBoxMoves, kTextBoxTexts},
    {464, 534, kTimeBoxMoves, kTimeBoxTexts},
};

// ---- the TrueType text of layout 4 ----

// A TrueType text is a text box's record with its own font, its two colour
// values and a text per language in place of the lines: without them a
// project saved with such a text came back without it. Readers that do not
// know the type skip it by its length.
constexpr BYTE kTrueTypeTextType = 37;
constexpr Move kTrueTypeTextMoves[] = {{0, 289, 2, 2}, {2, 291, 4, 4}, {6, 295, 2, 2}, {8, 297, 2, 2},
                                       font(10, 515),  {60, 575, 4, 4}, {64, 579, 4, 4}};
constexpr auto kTrueTypeTextTexts = [] {
    std::array<WORD, 128> texts{};
    for (WORD language = 0; language < texts.size(); ++language) texts[language] = static_cast<WORD>(583 + 4 * language);
    return texts;
}();
// The 128 text pointers from 583 on end at 583 + 128 * 4 = 1095, exactly the record size, so a
// longer text list needs a larger record.
constexpr TypeLayout kTrueTypeTextLayout = {1095, 68, kTrueTypeTextMoves, kTrueTypeTextTexts};

// The layout of a type with a touch part, or none.
const TypeLayout* touchLayoutOf(BYTE type, WORD layoutValue) {
    // Types 0 to 11 are accepted whatever the layout, type 37 only in layout 4. The rest get null,
    // which has to be tested before the layout is used.
    if (type <= kLastTouchType) return &kTypes[type];
    if (type == kTrueTypeTextType && layoutValue == 4) return &kTrueTypeTextLayout;
    return nullptr;
}

// ---- layout 4 types without a touch part ----

// Type 36 (the video window): in memory its settings at 172-184 (attributes,
// channel, scales, offsets, brightness, contrast) and the pointers of its
// twelve variable names at 185, 233 bytes in all; stored as six u16 (the
// channel widened), two bytes, then the names as texts.
constexpr std::size_t kListedSize = 14;
constexpr std::size_t kListedTexts = 12;
// The settings take 13 bytes in memory although 14 are stored, because the u16 channel becomes one
// byte; hence 172 + 13 = 185.
constexpr std::size_t kListedNames = kHeaderSize + 13;
constexpr std::size_t kListedRecordSize = kListedNames + 4 * kListedTexts;
static_assert(kListedRecordSize == 233);
constexpr Move kListedMoves[] = {{0, 172, 2, 2}, {2, 174, 2, 1}, {4, 175, 2, 2},  {6, 177, 2, 2},
                                 {8, 179, 2, 2}, {10, 181, 2, 2}, {12, 183, 1, 1}, {13, 184, 1, 1}};

// The layout is not looked at here, so a caller must already know that it is 4: a base part exists
// in no other layout.
bool baseOnlyType(BYTE type) { return type == 13 || (type >= 23 && type <= 34) || type == 36; }
// Zero bytes that follow the base part of a type without a touch part.
std::size_t baseOnlyPadding(BYTE type) {
    // The types left for the last line, with 6 bytes, are 23, 24, 26, 29, 30 and 31. Reader and
    // writer share these counts, so a change affects both what is skipped and what is written.
    if (type == 13 || type == 25 || type == 27 || type == 28 || type == 33 || type == 34) return 4;
    if (type == 36) return 0;
    if (type == 32) return 0;
    return 6;
}

// ---- the fields of a move ----

DWORD numberAt(std::span<const BYTE> bytes, std::size_t at, std::size_t width) {
    if (width == 1) return u8(bytes, at);
    if (width == 2) return u16(bytes, at);
    return u32(bytes, at);
}

// Narrowing keeps the low bytes: 0x00012345 written with width 2 becomes 0x2345.
void putNumber(std::span<BYTE> bytes, std::size_t at, std::size_t width, DWORD value) {
    if (width == 1)
        put<BYTE>(bytes, at, static_cast<BYTE>(value));
    else if (width == 2)
        put<WORD>(bytes, at, static_cast<WORD>(value));
    else
        put<DWORD>(bytes, at, value);
}

std::span<const BYTE> range(std::span<const BYTE> bytes, std::size_t at, std::size_t width) {
    // The offset is compared first, because the subtraction is unsigned and would wrap to a huge
    // number if the offset lay past the end.
    if (at > bytes.size() || bytes.size() - at < width) throw BodyFault("field outside its record");
    return bytes.subspan(at, width);
}
std::span<BYTE> range(std::span<BYTE> bytes, std::size_t at, std::size_t width) {
    if (at > bytes.size() || bytes.size() - at < width) throw BodyFault("field outside its record");
    return bytes.subspan(at, width);
}

// Only mapped bytes of the record are touched, so tables can be applied one after another: the
// base part, the common head, then the part of the type. Where two tables name the same byte, the
// later one wins.
void readMoves(std::span<const Move> moves, std::span<const BYTE> stored, std::span<BYTE> record) {
    for (const Move& m : moves) {
        if (m.form == Form::Number) {
            putNumber(record, m.memory, m.memoryWidth, numberAt(stored, m.stored, m.storedWidth));
        } else if (m.form == Form::Bytes) {
            auto from = range(stored, m.stored, m.storedWidth);
            std::copy(from.begin(), from.end(), range(record, m.memory, m.memoryWidth).begin());
        } else if (!logFont16to32(range(stored, m.stored, 50).data(), range(record, m.memory, 60).data())) {
            throw BodyFault("no font conversion");
        }
    }
}

// The reverse of readMoves. Stored bytes without an entry keep what the target held, so the
// callers pass buffers filled with zeros.
void writeMoves(std::span<const Move> moves, std::span<const BYTE> record, std::span<BYTE> stored) {
    for (const Move& m : moves) {
        if (m.form == Form::Number) {
            putNumber(stored, m.stored, m.storedWidth, numberAt(record, m.memory, m.memoryWidth));
        } else if (m.form == Form::Bytes) {
            auto from = range(record, m.memory, m.memoryWidth);
            std::copy(from.begin(), from.end(), range(stored, m.stored, m.storedWidth).begin());
        } else if (!logFont32to16(range(record, m.memory, 60).data(), range(stored, m.stored, 50).data())) {
            throw BodyFault("no font conversion");
        }
    }
}

// ---- dates and durations of a trend window ----

constexpr std::size_t kSecondAt = 0, kMinuteAt = 1, kHourAt = 2, kDayAt = 3, kMonthAt = 4, kYearAt = 5;
constexpr int kFirstYear = 1995, kLastYear = 2062;
constexpr DWORD kNoDuration = 0xFFFFFFFF;

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
long daysFromCivil(int year, unsigned month, unsigned day) {
    // January and February count as the last months of the year before, which puts a leap day at
    // the end of its year. 1995-01-01 becomes year 1994: era 4, year of era 394, day of year 306,
    // day of era 144211, and 4 * 146097 + 144211 - 719468 = 9131.
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long>(dayOfEra) - 719468;
}

// The inverse of daysFromCivil: day 9131 gives 1995-01-01 again.
void civilFromDays(long days, int& year, unsigned& month, unsigned& day) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    // The quotients take out the leap days gathered so far; dividing by 365 alone would run ahead
    // of the calendar by one day for each of them.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(yearOfEra) + static_cast<int>(era * 400) + (month <= 2);
}

// Day 9131, from which the seconds of stored dates are counted.
const long kEpochDays = daysFromCivil(kFirstYear, 1, 1);

DWORD secondsOfDuration(std::span<const BYTE> time) {
    // Day, month and year bytes are ignored. Even with every byte at 255 the sum is 933555, so a
    // real duration cannot collide with kNoDuration.
    const DWORD seconds = time[kHourAt] * 3600u + time[kMinuteAt] * 60u + time[kSecondAt];
    return seconds == 0 ? kNoDuration : seconds;
}

void durationOfSeconds(DWORD seconds, std::span<BYTE> time) {
    std::fill(time.begin(), time.end(), BYTE{0});
    // 0xFFFF is what remains of kNoDuration once writeWindow has cut the step to a u16. Either
    // mark leaves the time at zero, which secondsOfDuration turns back into kNoDuration.
    if (seconds == kNoDuration || seconds == 0xFFFF) return;
    // 5000 seconds become 1:23:20. There is no carry into days, so the hours stop at 255, the most
    // their byte holds.
    time[kHourAt] = static_cast<BYTE>(std::min<DWORD>(seconds / 3600, 255));
    time[kMinuteAt] = static_cast<BYTE>(seconds / 60 % 60);
    time[kSecondAt] = static_cast<BYTE>(seconds % 60);
}

}  // namespace

// The year byte counts from 1900, so 95 means 1995. 1995-01-02 00:00:10 gives 86410.
DWORD secondsOfDate(std::span<const BYTE> date) {
    const int year = 1900 + date[kYearAt];
    const unsigned month = date[kMonthAt], day = date[kDayAt];
    // A date out of range gives 0, the same value as the first moment of 1995. The day is compared
    // with 31 only, so 31 April counts as 1 May.
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 || day > 31) return 0;
    // The last second of 2062 is 24837 * 86400 - 1 = 2145916799, below 0x7FFFFFFF, so the sum fits
    // a signed 32-bit long.
    const long days = daysFromCivil(year, month, day) - kEpochDays;
    return static_cast<DWORD>(days * 86400 + date[kHourAt] * 3600L + date[kMinuteAt] * 60L + date[kSecondAt]);
}

void dateOfSeconds(DWORD seconds, std::span<BYTE> date) {
    std::fill(date.begin(), date.end(), BYTE{0});
    // Zero and values with the top bit set leave the date all zeros. secondsOfDate turns that back
    // into 0, because its year 1900 is out of range.
    if (seconds == 0 || seconds > 0x7FFFFFFF) return;
    int year;
    unsigned month, day;
    civilFromDays(kEpochDays + static_cast<long>(seconds / 86400), year, month, day);
    date[kSecondAt] = static_cast<BYTE>(seconds % 60);
    date[kMinuteAt] = static_cast<BYTE>(seconds / 60 % 60);
    date[kHourAt] = static_cast<BYTE>(seconds / 3600 % 24);
    date[kDayAt] = static_cast<BYTE>(day);
    date[kMonthAt] = static_cast<BYTE>(month);
    date[kYearAt] = static_cast<BYTE>(year - 1900);
}

namespace {

// ---- reading ----

// Trend window: the date, the durations, the pens.
constexpr std::size_t kWindowDateAt = 186, kWindowRangeAt = 190, kWindowStepAt = 416, kWindowControllerAt = 418,
                      kWindowVersionAt = 422, kWindowTimesMarkAt = 426, kWindowTimesAt = 430, kWindowPenCountAt = 818;
constexpr std::size_t kRecordDate = 772, kRecordRange = 780, kRecordStep = 788, kRecordTimesMark = 768,
                      kRecordController = 767, kRecordCurveCount = 820, kRecordCurves = 821;
// Date, range and step lie in a row at 772, 780 and 788, so the three can be copied as one piece
// of 24 bytes.
constexpr std::size_t kTimesSize = 24, kTimeSize = 8;
constexpr std::size_t kPenSize = 752, kCurveSize = 400, kOldPenCount = 10;
// Offsets within one 400-byte curve. The cursor text at 396 is kept apart, because it is stored in
// a later run and only from window version 3 on.
constexpr WORD kCurveTexts[] = {0, 6, 10, 388, 392};
constexpr WORD kCurveCursorText = 396;
constexpr Move kPenMoves[] = {
    {0, 4, 2, 2},  bytes(2, 14, 2), {4, 16, 2, 2}, {6, 18, 1, 1}, {7, 19, 1, 1}, {8, 20, 2, 4},
    bytes(10, 24, 4), {14, 28, 4, 4}, {18, 32, 4, 4}, font(22, 38), bytes(72, 98, 5), font(77, 103),
    bytes(127, 163, 3), bytes(130, 166, kFieldRecord), bytes(241, 277, kFieldRecord), bytes(352, 36, 2),
};

// Trend buffer: its flag word and version.
constexpr std::size_t kBufferFlagsAt = 4, kBufferOldValueAt = 8, kBufferVersionAt = 706, kBufferValueAt = 710;
// The buffer's size in samples: a u32 at 710, a u16 at 8 in the oldest buffers.
constexpr std::size_t kRecordBufferFlags = 297, kRecordBufferValue = 301;
constexpr WORD kBufferFlagMark = 0x2000;
constexpr WORD kBufferTexts2[] = {1019, 1023};

// Meter: the two forms, the version and its additions.
constexpr std::size_t kMeterFormAt = 4, kMeterArraysAt = 29, kMeterVersionAt = 566, kOldMeterShift = 40;
// Twenty 4-byte values end at 29 + 80 = 109; as 2-byte values they end at 69, which gives the
// shift of 40.
constexpr std::size_t kOldMeterSize = 576, kWideArraysEnd = kMeterArraysAt + 80;
constexpr std::size_t kRecordArcStarts = 329, kRecordArcEnds = 369, kArcValues = 10;
constexpr std::size_t kRecordMeterVersion = 838, kRecordInternalName = 834;
constexpr BYTE kMeterVersion = 4;

// Builds one record from the stored bytes. The cursor only moves forward, so the calls must keep
// the stored order: one text taken too early or too late shifts everything behind it.
class ObjectReader {
public:
    ObjectReader(std::span<const BYTE> stored, WORD layoutValue, Allocations& blocks)
        : in_(stored), layout_(layoutValue), blocks_(blocks) {}

    // Returns the address of the new record, or 0 for a type it does not handle; in that case
    // nothing has been allocated yet. A failed allocation or font conversion raises BodyFault
    // instead.
    VADDR read() {
        std::span<const BYTE> base;
        BYTE type;
        if (layout_ == 4) {
            base = in_.take(kBaseSize);
            type = base[2];
            if (baseOnlyType(type)) return readBaseOnly(base, type);
            if (!touchLayoutOf(type, layout_)) return 0;
        } else {
            // Without a base part the type is the first u16 of the common head. It is only peeked
            // at, because readCommon takes the head as a whole.
            const WORD kind = get<WORD>(in_.peek(2), 0);
            if (kind > kLastTouchType) return 0;
            type = static_cast<BYTE>(kind);
        }
        const TypeLayout& layout = *touchLayoutOf(type, layout_);
        record_ = newBlock(layout.recordSize);
        if (!base.empty()) readMoves(kBaseMoves, base, record_);
        readCommon(base.empty());
        // The record is of the size its type chose; its kind byte says the same.
        record_[0] = type;
        switch (type) {
        case 7: readBuffer(); break;
        case 8: readWindow(); break;
        case 9: readMeter(); break;
        default: readPlain(layout, type); break;
        }
        return address_;
    }

private:
    // Leaves the address in address_, which read returns at the end, and hands back a view of the
    // block for filling.
    std::span<BYTE> newBlock(std::size_t size) {
        address_ = blocks_.application(size);
        if (!address_) throw BodyFault("no memory for a touch object");
        return block(address_, size);
    }

    VADDR text() {
        const std::string_view value = in_.zeroText();
        // An empty text gets no block; its pointer is 0.
        if (value.empty()) return 0;
        const VADDR copy = blocks_.applicationCopy({reinterpret_cast<const BYTE*>(value.data()), value.size()}, 1);
        if (!copy) throw BodyFault("no memory for a touch text");
        return copy;
    }

    // The offsets are visited in stored order, which need not be one run in the record: the
    // buffer's first text goes to 289, its second to 763.
    void readTexts(std::span<const WORD> at, std::span<BYTE> target) {
        for (WORD offset : at) put<VADDR>(target, offset, text());
    }

    void readCommon(bool withoutBase) {
        const auto head = in_.take(kCommonHeadSize);
        readMoves(kCommonMoves, head, record_);
        // Kept apart from the version in the record, which is raised to at least 3 just below.
        // What follows in the input depends on the version as stored; asking the record would make
        // readPlain take a tail that an object of version 2 does not have.
        version_ = u16(head, 4);
        // Without a base part the head's style is also the object's style.
        if (withoutBase) record_[1] = record_[173];
        // Because of the raised number, writePlain also emits the tail for objects that came
        // without one, so version and contents agree in the written object.
        put<WORD>(record_, 174, std::max(version_, kLowestObjectVersion));
        put<VADDR>(record_, 260, text());
    }

    // Serves types 0 to 6, 10, 11 and 37. Only types 4 and 5 have anything behind the texts, and
    // only from object version 3 on.
    void readPlain(const TypeLayout& layout, BYTE type) {
        readMoves(layout.moves, in_.take(layout.fixedSize), record_);
        readTexts(layout.texts, record_);
        if (version_ <= 2) return;
        if (type == 4) {
            // The state colours.
            auto colours = in_.take(8);
            std::copy(colours.begin(), colours.end(), record_.begin() + 805);
        } else if (type == 5) {
            // Lights of four states: their further texts, state count and colours.
            readTexts(std::array<WORD, 4>{416, 420, 432, 436}, record_);
            put<LONG>(record_, 289, in_.u16());
            for (std::size_t i = 0; i < 4; ++i) put<WORD>(record_, 472 + 2 * i, in_.u16());
        }
    }

    void readBuffer() {
        const auto fixed = in_.take(kTypes[7].fixedSize);
        readMoves(kTypes[7].moves, fixed, record_);
        const DWORD bufferVersion = u32(fixed, kBufferVersionAt);
        // This has to follow the moves, which have already filled the same field from offset 710.
        if (bufferVersion < 2) put<DWORD>(record_, kRecordBufferValue, u16(fixed, kBufferOldValueAt));
        WORD flags = static_cast<WORD>(u16(fixed, kBufferFlagsAt) | kBufferFlagMark);
        if (bufferVersion <= 2) {
            // Older buffers kept two of their settings in other bits.
            const bool bit7 = flags & 0x0080, bit8 = flags & 0x0100;
            // Bit 7 moves to bit 2; bit 8 is copied to bit 10 and also stays; the former contents
            // of bits 2 and 10 are dropped. Stored flags 0x0180 are 0x2180 with the mark and end
            // as 0x2504; version 0 adds 0x1800 and gets 0x3D04.
            flags = static_cast<WORD>((flags & ~0x0080 & ~0x0004 & ~0x0400) | (bit7 ? 0x0004 : 0) | (bit8 ? 0x0400 : 0));
            if (bufferVersion == 0) flags |= 0x1800;
        }
        put<WORD>(record_, kRecordBufferFlags, flags);
        readTexts(kTypes[7].texts, record_);
        // A buffer of version 0 ends before these two texts.
        if (bufferVersion > 0) readTexts(kBufferTexts2, record_);
    }

    void readWindow() {
        const auto head = in_.peek(kTypes[8].fixedSize);
        const DWORD windowVersion = u32(head, kWindowVersionAt);
        // Versions 0 and 1 hold ten pens whatever the count byte says. A wrong count would shift
        // all the texts behind the pens.
        const std::size_t pens = windowVersion <= 1 ? kOldPenCount : head[kWindowPenCountAt];
        const auto fixed = in_.take(kTypes[8].fixedSize);
        readMoves(kTypes[8].moves, fixed, record_);
        put<BYTE>(record_, kRecordController, u32(fixed, kWindowControllerAt) == 1 ? 1 : 0);
        readWindowTimes(fixed);
        // The stored order is: all pens, the window's texts, five texts per curve, the text for
        // 796, then from version 3 on the text for 809 and one cursor text per curve. That is why
        // the curves are kept and visited twice.
        auto curves = readPens(pens);
        readTexts(kTypes[8].texts, record_);
        for (auto curve : curves) readTexts(kCurveTexts, curve);
        put<VADDR>(record_, 796, text());
        if (windowVersion <= 2) return;
        put<VADDR>(record_, 809, text());
        for (auto curve : curves) put<VADDR>(curve, kCurveCursorText, text());
    }

    // The date and the two durations: as records when the object has them,
    // otherwise from their seconds.
    void readWindowTimes(std::span<const BYTE> fixed) {
        auto times = range(record_, kRecordDate, kTimesSize);
        // The 24-byte form keeps what the seconds lose, such as a step above 65535 seconds.
        if (u32(fixed, kWindowTimesMarkAt) != 0) {
            auto stored = range(fixed, kWindowTimesAt, kTimesSize);
            std::copy(stored.begin(), stored.end(), times.begin());
        } else {
            dateOfSeconds(u32(fixed, kWindowDateAt), range(record_, kRecordDate, kTimeSize));
            durationOfSeconds(u32(fixed, kWindowRangeAt), range(record_, kRecordRange, kTimeSize));
            durationOfSeconds(u16(fixed, kWindowStepAt), range(record_, kRecordStep, kTimeSize));
        }
        // Set in both cases, since the record now holds the three times either way.
        put<LONG>(record_, kRecordTimesMark, 1);
    }

    std::vector<std::span<BYTE>> readPens(std::size_t count) {
        std::vector<std::span<BYTE>> curves;
        put<BYTE>(record_, kRecordCurveCount, static_cast<BYTE>(count));
        // Without pens no array is made, and the pointer at 821 is not set.
        if (count == 0) return curves;
        in_.expectRecords(count, kPenSize);
        // One block holds the whole array, with curve i at i * 400; curveRecords relies on this
        // when writing.
        const VADDR array = blocks_.application(count * kCurveSize);
        if (!array) throw BodyFault("no memory for trend curves");
        put<VADDR>(record_, kRecordCurves, array);
        for (std::size_t i = 0; i < count; ++i) {
            auto curve = block(array + static_cast<VADDR>(i * kCurveSize), kCurveSize);
            readMoves(kPenMoves, in_.take(kPenSize), curve);
            curves.push_back(curve);
        }
        return curves;
    }

    void readMeter() {
        // The form byte is peeked at, because it decides whether 620 or 576 bytes are taken.
        const bool wide = in_.peek(kMeterFormAt + 1)[kMeterFormAt] > 4;
        const std::size_t shift = wide ? 0 : kOldMeterShift;
        std::vector<BYTE> fixed(kTypes[9].fixedSize, 0);
        const auto stored = in_.take(wide ? kTypes[9].fixedSize : kOldMeterSize);
        // The older form: the arrays hold u16 values and what follows them
        // sits 40 bytes lower; both are brought to the 620-byte form.
        std::copy_n(stored.begin(), kMeterArraysAt, fixed.begin());
        // In the older form 576 - 69 = 507 bytes go to offset 109 and end at 616, so the last four
        // of the 620 stay zero. Bytes 29 to 108 of the copy stay zero in both forms, because the
        // loop below takes the arrays from the stored bytes.
        std::copy(stored.begin() + kWideArraysEnd - shift, stored.end(), fixed.begin() + kWideArraysEnd);
        readMoves(kTypes[9].moves, fixed, record_);
        // Runs over both arrays at once: value 10 lands on 329 + 40 = 369, the first arc end.
        for (std::size_t i = 0; i < 2 * kArcValues; ++i) {
            const DWORD value = wide ? u32(stored, kMeterArraysAt + 4 * i) : u16(stored, kMeterArraysAt + 2 * i);
            put<DWORD>(record_, kRecordArcStarts + 4 * i, value);
        }
        // Read from the rearranged copy, so offset 566 holds for both forms. Raising has to wait
        // until the loop above has stored the arc values, because it recalculates them in place.
        const BYTE meterVersion = fixed[kMeterVersionAt];
        if (meterVersion <= 3) raiseMeter(fixed, meterVersion);
        readTexts(kTypes[9].texts, record_);
        // Asks the local version, because raiseMeter may have set the one in the record to 4
        // although no name is stored.
        if (meterVersion > 1) put<VADDR>(record_, kRecordInternalName, text());
    }

    // Meters before version 4: the displayed range came from the scaled
    // range (version 2 and lower), the four later values get their defaults,
    // and the arc values are brought to the displayed range.
    void raiseMeter(std::span<const BYTE> fixed, BYTE meterVersion) {
        if (meterVersion <= 2) {
            put<DWORD>(record_, 843, u32(fixed, 9));
            put<DWORD>(record_, 847, u32(fixed, 13));
        }
        put<BYTE>(record_, 851, 0);
        put<LONG>(record_, 852, 1);
        put<LONG>(record_, 856, 1);
        put<LONG>(record_, 860, 0);
        const double a = get<std::int16_t>(fixed, 17), b = get<std::int16_t>(fixed, 19);
        const double c1 = static_cast<LONG>(u32(record_, 843)), c2 = static_cast<LONG>(u32(record_, 847));
        const bool forward = fixed[21] == 1;
        // c and d are the two ends of the displayed range, swapped unless byte 21 is 1.
        const double c = forward ? c1 : c2, d = forward ? c2 : c1;
        // With b at 0 there is no ratio to form; the factor 1 then only shifts the values by a +
        // c.
        const double f = b == 0 ? 1.0 : (c - d) / b;
        for (std::size_t i = 0; i < 2 * kArcValues; ++i) {
            const double v = static_cast<LONG>(u32(record_, kRecordArcStarts + 4 * i));
            // This amounts to (v + a) * f + c, so v = -a lands on c and v = -a - b on d. With a =
            // -30, b = -240, c = 0 and d = 100, f is about 0.41667 and v = 150 becomes 50.
            const double scaled = std::trunc(v * f + c + a * f + 0.5);
            // Converting a double outside the range of LONG is undefined, so the value is clamped
            // first.
            put<LONG>(record_, kRecordArcStarts + 4 * i, static_cast<LONG>(std::clamp(scaled, -2147483648.0, 2147483647.0)));
        }
        // Marks the arc values as converted. writeMeter stores version 4 too, so they are not
        // scaled a second time when the object is read again.
        put<BYTE>(record_, kRecordMeterVersion, kMeterVersion);
    }

    VADDR readBaseOnly(std::span<const BYTE> base, BYTE type) {
        if (type == 32) {
            // Read, kept as its head, never written again.
            record_ = newBlock(kHeaderSize);
            readMoves(kBaseMoves, base, record_);
            return address_;
        }
        const bool listed = type == 36;
        record_ = newBlock(listed ? kListedRecordSize : kHeaderSize);
        readMoves(kBaseMoves, base, record_);
        if (!listed) {
            // The bytes are passed over without a look at their values; writeBaseOnly puts zeros
            // in their place.
            in_.skip(baseOnlyPadding(type));
            return address_;
        }
        readMoves(kListedMoves, in_.take(kListedSize), record_);
        for (std::size_t i = 0; i < kListedTexts; ++i) put<VADDR>(record_, kListedNames + 4 * i, text());
        return address_;
    }

    BodyCursor in_;
    WORD layout_;
    Allocations& blocks_;
    std::span<BYTE> record_;
    VADDR address_ = 0;
    WORD version_ = 0;
};

// ---- writing ----

class ObjectWriter {
public:
    // The record must span the full size of its type, and the type must be one that
    // touchObjectWritable accepts, because write uses the layout pointer without testing it.
    ObjectWriter(std::span<const BYTE> record, WORD layoutValue) : record_(record), layout_(layoutValue) {}

    // Follows the order of ObjectReader::read. The output is moved out at the end, so one instance
    // serves one call.
    std::vector<BYTE> write() {
        const BYTE type = record_[0];
        if (layout_ == 4) writeBase();
        if (baseOnlyType(type)) {
            writeBaseOnly(type);
            return std::move(out_.bytes());
        }
        writeCommon();
        switch (type) {
        case 7: writeBuffer(); break;
        case 8: writeWindow(); break;
        case 9: writeMeter(); break;
        default: writePlain(*touchLayoutOf(type, layout_), type); break;
        }
        return std::move(out_.bytes());
    }

private:
    void text(VADDR address) { out_.zeroText(win32::textViewAt(address)); }
    void writeTexts(std::span<const WORD> at, std::span<const BYTE> source) {
        for (WORD offset : at) text(u32(source, offset));
    }
    void writeFixed(std::span<const Move> moves, std::size_t size) {
        std::vector<BYTE> fixed(size, 0);
        writeMoves(moves, record_, fixed);
        out_.put(fixed);
    }

    void writeBase() {
        std::array<BYTE, kBaseSize> base{};
        writeMoves(kBaseMoves, record_, base);
        out_.put(base);
    }

    void writeCommon() {
        std::array<BYTE, kCommonHeadSize> head{};
        writeMoves(kCommonMoves, record_, head);
        out_.put(head);
        text(u32(record_, 260));
    }

    // At least 3 in a record that readCommon filled. A record with 2 or less gets no tail, which
    // matches what readPlain expects for that number.
    WORD objectVersion() const { return u16(record_, 174); }

    void writePlain(const TypeLayout& layout, BYTE type) {
        writeFixed(layout.moves, layout.fixedSize);
        writeTexts(layout.texts, record_);
        if (objectVersion() <= 2) return;
        if (type == 4) {
            out_.put(range(record_, 805, 8));
        } else if (type == 5) {
            writeTexts(std::array<WORD, 4>{416, 420, 432, 436}, record_);
            out_.u16(static_cast<WORD>(u32(record_, 289)));
            for (std::size_t i = 0; i < 4; ++i) out_.u16(u16(record_, 472 + 2 * i));
        }
    }

    void writeBuffer() {
        std::vector<BYTE> fixed(kTypes[7].fixedSize, 0);
        writeMoves(kTypes[7].moves, record_, fixed);
        // Replaces the flag word the moves have just put there, to make sure the mark bit is set.
        put<WORD>(fixed, kBufferFlagsAt, static_cast<WORD>(u16(record_, kRecordBufferFlags) | kBufferFlagMark));
        // From version 3 on the reader leaves the flag bits where they are; with a lower number it
        // would move bits 7 and 8 once more. The number also announces the two further texts.
        put<DWORD>(fixed, kBufferVersionAt, 3);
        out_.put(fixed);
        writeTexts(kTypes[7].texts, record_);
        writeTexts(kBufferTexts2, record_);
    }

    void writeWindow() {
        std::vector<BYTE> fixed(kTypes[8].fixedSize, 0);
        writeMoves(kTypes[8].moves, record_, fixed);
        const auto times = range(record_, kRecordDate, kTimesSize);
        put<DWORD>(fixed, kWindowDateAt, secondsOfDate(times.subspan(0, kTimeSize)));
        put<DWORD>(fixed, kWindowRangeAt, secondsOfDuration(times.subspan(kRecordRange - kRecordDate, kTimeSize)));
        // Cut to 16 bits, so no duration is stored as 0xFFFF. The whole time goes into the 24
        // bytes at 430, which readWindowTimes takes because the mark is set to 1.
        put<WORD>(fixed, kWindowStepAt,
                  static_cast<WORD>(secondsOfDuration(times.subspan(kRecordStep - kRecordDate, kTimeSize))));
        put<DWORD>(fixed, kWindowControllerAt, record_[kRecordController] == 1 ? 1 : 0);
        // Version 3 commits the writer to a valid pen count, the text for 809 and a cursor text
        // per curve, even where the pointers are 0.
        put<DWORD>(fixed, kWindowVersionAt, 3);
        put<DWORD>(fixed, kWindowTimesMarkAt, 1);
        std::copy(times.begin(), times.end(), fixed.begin() + kWindowTimesAt);
        const auto curves = curveRecords();
        // Counts the curves actually found, not the count byte of the record: if the array cannot
        // be read, the object states 0 pens and none follow.
        fixed[kWindowPenCountAt] = static_cast<BYTE>(curves.size());
        out_.put(fixed);
        for (auto curve : curves) {
            std::vector<BYTE> pen(kPenSize, 0);
            writeMoves(kPenMoves, curve, pen);
            out_.put(pen);
        }
        writeTexts(kTypes[8].texts, record_);
        for (auto curve : curves) writeTexts(kCurveTexts, curve);
        text(u32(record_, 796));
        text(u32(record_, 809));
        for (auto curve : curves) text(u32(curve, kCurveCursorText));
    }

    // The curves the record points to; none when the array cannot be read.
    std::vector<std::span<const BYTE>> curveRecords() const {
        std::vector<std::span<const BYTE>> curves;
        const std::size_t count = record_[kRecordCurveCount];
        auto array = block(u32(record_, kRecordCurves), count * kCurveSize);
        for (std::size_t i = 0; !array.empty() && i < count; ++i)
            curves.push_back(std::span<const BYTE>(array).subspan(i * kCurveSize, kCurveSize));
        return curves;
    }

    void writeMeter() {
        std::vector<BYTE> fixed(kTypes[9].fixedSize, 0);
        writeMoves(kTypes[9].moves, record_, fixed);
        fixed[kMeterVersionAt] = kMeterVersion;
        // Byte 4 chooses the form; a meter whose byte is 4 or lower is written
        // in the older form it names, so that a reader finds what it expects.
        const bool wide = fixed[kMeterFormAt] > 4;
        const std::size_t width = wide ? 4 : 2;
        // In the older form the low 16 bits of each arc value are stored.
        for (std::size_t i = 0; i < 2 * kArcValues; ++i)
            putNumber(fixed, kMeterArraysAt + width * i, width, u32(record_, kRecordArcStarts + 4 * i));
        if (!wide) {
            // The twenty u16 values fill bytes 29 to 68, so 69 to 108 are spare. Cutting them out
            // moves the tail down by 40 and leaves 580 bytes; the resize then drops the last four
            // to reach 576.
            fixed.erase(fixed.begin() + kWideArraysEnd - kOldMeterShift, fixed.begin() + kWideArraysEnd);
            fixed.resize(kOldMeterSize);
        }
        out_.put(fixed);
        writeTexts(kTypes[9].texts, record_);
        text(u32(record_, kRecordInternalName));
    }

    void writeBaseOnly(BYTE type) {
        if (type != 36) {
            out_.zeros(baseOnlyPadding(type));
            return;
        }
        std::array<BYTE, kListedSize> values{};
        writeMoves(kListedMoves, record_, values);
        out_.put(values);
        for (std::size_t i = 0; i < kListedTexts; ++i) text(u32(record_, kListedNames + 4 * i));
    }

    std::span<const BYTE> record_;
    WORD layout_;
    BodyOutput out_;
};

std::size_t recordSizeOf(BYTE type, WORD layoutValue) {
    // Unknown types get the header size as well, so the result means something only after the type
    // has been checked.
    if (const TypeLayout* layout = touchLayoutOf(type, layoutValue)) return layout->recordSize;
    return type == 36 ? kListedRecordSize : kHeaderSize;
}

}  // namespace

VADDR readTouchObject(std::span<const BYTE> stored, WORD layoutValue, Allocations& blocks) {
    return ObjectReader(stored, layoutValue, blocks).read();
}

bool touchObjectWritable(VADDR record, WORD layoutValue) {
    // Only one byte is viewed at first, since the size of the block follows from the type stored
    // in it.
    auto head = block(record, 1);
    if (head.empty()) return false;
    const BYTE type = head[0];
    // The layout matters here: type 37 and the types without a touch part pass only in layout 4,
    // types 0 to 11 in any.
    const bool known = touchLayoutOf(type, layoutValue) || (layoutValue == 4 && baseOnlyType(type) && type != 32);
    return known && !block(record, recordSizeOf(type, layoutValue)).empty();
}

std::vector<BYTE> writeTouchObject(VADDR record, WORD layoutValue) {
    // Expects that touchObjectWritable was true for the same record and layout; the first byte is
    // read without a test for an empty view.
    const BYTE type = block(record, 1)[0];
    return ObjectWriter(block(record, recordSizeOf(type, layoutValue)), layoutValue).write();
}

}  // namespace mprj
