// Touch objects of a descriptor between their touch records and their stored
// form: what each type stores where, and the conversions of older objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Allocations.h"
#include "TouchObjects.h"
#include "testsupport/LoadedLibraries.h"
#include "win32/memory.h"

namespace {

constexpr std::size_t kRecordSizes[] = {327, 327, 438, 585, 813, 480, 480, 1031, 825, 864, 515, 464};
constexpr std::size_t kHeadAndName = 85 + 2;  // common head, then the name "k" and its NUL

class TouchObjectsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::utilityLibraryAllocatorSetter()(&AppFmallocExport); }

    template <typename T>
    static T at(VADDR block, std::size_t offset) {
        T value;
        std::memcpy(&value, win32::resolve(block).data() + offset, sizeof value);
        return value;
    }
    template <typename T>
    static void set(VADDR block, std::size_t offset, T value) {
        std::memcpy(win32::resolve(block).data() + offset, &value, sizeof value);
    }
    template <typename T>
    static T at(const std::vector<BYTE>& bytes, std::size_t offset) {
        T value;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    template <typename T>
    static void set(std::vector<BYTE>& bytes, std::size_t offset, T value) {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    }

    VADDR text(const std::string& value) {
        return blocks.applicationCopy({reinterpret_cast<const BYTE*>(value.data()), value.size()}, 1);
    }
    static std::string textOf(VADDR address) {
        if (!address) return {};
        return reinterpret_cast<const char*>(win32::resolve(address).data());
    }

    // A touch record of a kind with the common part filled.
    VADDR record(BYTE kind) {
        const VADDR block = blocks.application(kRecordSizes[kind]);
        win32::resolve(block)[0] = kind;
        win32::resolve(block)[173] = 3;
        set<WORD>(block, 174, 3);
        set<LONG>(block, 176, 2);
        set<LONG>(block, 184, 0x12345);
        set<LONG>(block, 200, -16);
        std::memcpy(win32::resolve(block).data() + 228, "Arial", 6);
        set<WORD>(block, 270, 0x0102);
        set<VADDR>(block, 260, text("k"));
        return block;
    }

    mprj::Allocations blocks{&AppFmallocExport};
};

TEST_F(TouchObjectsTest, CommonPartTravelsInTheArchiveFormAndOldVersionsRise) {
    const VADDR key = record(0);
    const auto stored = mprj::writeTouchObject(key, 3);
    EXPECT_EQ(at<WORD>(stored, 0), 0);        // kind
    EXPECT_EQ(stored[2], 3);                  // style
    EXPECT_EQ(at<WORD>(stored, 6), 2);        // column
    EXPECT_EQ(at<WORD>(stored, 10), 0x2345);  // width, its low 16 bits
    EXPECT_EQ(at<SHORT>(stored, 27), -16);    // the font's height in the 50-byte form
    EXPECT_STREQ(reinterpret_cast<const char*>(stored.data() + 27 + 18), "Arial");
    EXPECT_EQ(at<WORD>(stored, 83), 0x0102);
    EXPECT_STREQ(reinterpret_cast<const char*>(stored.data() + 85), "k");

    auto older = stored;
    set<WORD>(older, 4, 1);
    const VADDR back = mprj::readTouchObject(older, 3, blocks);
    ASSERT_NE(back, 0u);
    EXPECT_EQ(at<WORD>(back, 174), 3);
    EXPECT_EQ(at<LONG>(back, 184), 0x2345);
    EXPECT_EQ(at<LONG>(back, 200), -16);
    EXPECT_STREQ(reinterpret_cast<const char*>(win32::resolve(back).data() + 228), "Arial");
    EXPECT_EQ(win32::resolve(back)[1], 3);  // without a base part the style is also the head's
    EXPECT_EQ(textOf(at<VADDR>(back, 260)), "k");
}

// One field of each type's own region: where it is stored, and that it comes
// back; and the type's first text.
struct TypeCase {
    BYTE type;
    std::size_t recordAt;
    BYTE value;
    std::size_t storedAt;  // in the fixed part
    std::size_t firstText;
};

TEST_F(TouchObjectsTest, EachTypeStoresItsRegionAndTexts) {
    const TypeCase cases[] = {
        {0, 293, 0x41, 2, 295},         {1, 293, 0x61, 2, 295},          {2, 295 + 5, 0x77, 6 + 5, 406},
        {3, 410, 0x33, 119, 521},       {4, 313 + 3 * 111, 0x44, 6 + 333, 291}, {5, 297, 0x55, 2, 408},
        {6, 299, 0x23, 6, 416},         {7, 775, 0x77, 468, 289},        {8, 646, 0x88, 305, 296},
        {9, 696, 0x99, 343, 684},       {10, 297, 0x10, 8, 299},         {11, 305, 0x11, 13, 416},
    };
    for (WORD layout : {3, 4}) {
        for (const TypeCase& c : cases) {
            SCOPED_TRACE(std::to_string(c.type) + " in layout " + std::to_string(layout));
            const VADDR source = record(c.type);
            win32::resolve(source)[c.recordAt] = c.value;
            set<VADDR>(source, c.firstText, text("first"));
            if (c.type == 9) win32::resolve(source)[296] = 5;  // the meter's wide form
            ASSERT_TRUE(mprj::touchObjectWritable(source, layout));
            const auto stored = mprj::writeTouchObject(source, layout);
            const std::size_t fixed = (layout == 4 ? 54 : 0) + kHeadAndName;
            EXPECT_EQ(stored[fixed + c.storedAt], c.value);
            const VADDR back = mprj::readTouchObject(stored, layout, blocks);
            ASSERT_NE(back, 0u);
            EXPECT_EQ(win32::resolve(back)[0], c.type);
            EXPECT_EQ(win32::resolve(back)[c.recordAt], c.value);
            EXPECT_EQ(textOf(at<VADDR>(back, c.firstText)), "first");
            EXPECT_EQ(mprj::writeTouchObject(back, layout), stored);
        }
    }
}

TEST_F(TouchObjectsTest, BasePartFillsThePageObjectHead) {
    const VADDR source = record(2);
    set<DWORD>(source, 6, 0x01020304);   // object number
    set<LONG>(source, 10, 640);          // x, stored as 16 bits
    set<WORD>(source, 26, 9);            // layer
    win32::resolve(source)[30] = 0x3C;   // first of the 14 bytes at 30
    set<LONG>(source, 48, -1);           // colour 5
    const auto stored = mprj::writeTouchObject(source, 4);
    EXPECT_EQ(stored[2], 2);
    EXPECT_EQ(at<DWORD>(stored, 6), 0x01020304u);
    EXPECT_EQ(at<WORD>(stored, 10), 640);
    EXPECT_EQ(at<WORD>(stored, 18), 9);
    EXPECT_EQ(stored[22], 0x3C);
    EXPECT_EQ(at<LONG>(stored, 40), -1);
    const VADDR back = mprj::readTouchObject(stored, 4, blocks);
    EXPECT_EQ(at<DWORD>(back, 6), 0x01020304u);
    EXPECT_EQ(at<LONG>(back, 10), 640);
    EXPECT_EQ(at<LONG>(back, 48), -1);
}

TEST_F(TouchObjectsTest, TypesWithoutTouchPartAndUnknownTypes) {
    // Type 36, the video window of 233 bytes: its settings stored in 14
    // bytes (the channel byte at 174 as a u16) and its 12 names as texts.
    const VADDR listed = blocks.application(233);
    win32::resolve(listed)[0] = 36;
    set<WORD>(listed, 172, 0x0023);
    win32::resolve(listed)[174] = 5;
    set<WORD>(listed, 175, 1500);
    set<SHORT>(listed, 181, -7);
    win32::resolve(listed)[184] = 0xF6;
    set<VADDR>(listed, 185 + 4 * 11, text("last"));
    ASSERT_TRUE(mprj::touchObjectWritable(listed, 4));
    EXPECT_FALSE(mprj::touchObjectWritable(listed, 3));
    const auto stored = mprj::writeTouchObject(listed, 4);
    ASSERT_EQ(stored.size(), 54u + 14 + 11 + 5);
    EXPECT_EQ(at<WORD>(stored, 54 + 2), 5) << "the channel, widened";
    EXPECT_EQ(at<WORD>(stored, 54 + 4), 1500);
    const VADDR back = mprj::readTouchObject(stored, 4, blocks);
    ASSERT_GE(win32::resolve(back).size(), 233u);
    EXPECT_EQ(at<WORD>(back, 172), 0x0023);
    EXPECT_EQ(win32::resolve(back)[174], 5);
    EXPECT_EQ(at<WORD>(back, 175), 1500);
    EXPECT_EQ(at<SHORT>(back, 181), -7);
    EXPECT_EQ(win32::resolve(back)[184], 0xF6);
    EXPECT_EQ(textOf(at<VADDR>(back, 185 + 4 * 11)), "last");

    // Type 13 keeps its head; type 32 is read but never written.
    std::vector<BYTE> base(54 + 4, 0);
    base[2] = 13;
    EXPECT_EQ(win32::resolve(mprj::readTouchObject(base, 4, blocks))[0], 13);
    base[2] = 32;
    const VADDR kept = mprj::readTouchObject(base, 4, blocks);
    ASSERT_NE(kept, 0u);
    EXPECT_FALSE(mprj::touchObjectWritable(kept, 4));

    // Types a layout does not keep are skipped.
    base[2] = 12;
    EXPECT_EQ(mprj::readTouchObject(base, 4, blocks), 0u);
    std::vector<BYTE> layout3(85 + 1, 0);
    layout3[0] = 12;
    EXPECT_EQ(mprj::readTouchObject(layout3, 3, blocks), 0u);
    const VADDR bitmap = blocks.application(307);
    win32::resolve(bitmap)[0] = 12;
    EXPECT_FALSE(mprj::touchObjectWritable(bitmap, 3));

    // A common head naming another kind than the base part does not change
    // the record's kind: the record has the size of the base part's type.
    auto mixed = mprj::writeTouchObject(record(2), 4);
    mixed[54] = 8;
    const VADDR two = mprj::readTouchObject(mixed, 4, blocks);
    ASSERT_NE(two, 0u);
    EXPECT_EQ(win32::resolve(two)[0], 2);
    EXPECT_EQ(win32::resolve(two).size(), 438u);

    // An object shorter than its type needs is refused, not read past.
    const auto whole = mprj::writeTouchObject(record(3), 3);
    for (std::size_t cut : {std::size_t{0}, std::size_t{40}, std::size_t{85}, whole.size() - 1}) {
        const std::vector<BYTE> part(whole.begin(), whole.begin() + static_cast<long>(cut));
        EXPECT_THROW(mprj::readTouchObject(part, 3, blocks), mprj::BodyFault) << cut;
    }
}

// A TrueType text (layout 4 only) keeps its font, its two colour values and
// a text per language; a layout without it never writes one.
TEST_F(TouchObjectsTest, TrueTypeTextKeepsFontColoursAndLanguageTexts) {
    const VADDR source = blocks.application(1095);
    win32::resolve(source)[0] = 37;
    set<WORD>(source, 295, 2);
    set<LONG>(source, 515, -21);
    std::memcpy(win32::resolve(source).data() + 515 + 28, "DejaVu Serif", 13);
    set<LONG>(source, 575, 0x00FF8000);
    set<LONG>(source, 579, 0x00123456);
    set<VADDR>(source, 583, text("Valve"));
    set<VADDR>(source, 583 + 4 * 127, text("Ventil"));
    ASSERT_TRUE(mprj::touchObjectWritable(source, 4));
    EXPECT_FALSE(mprj::touchObjectWritable(source, 3));
    const VADDR back = mprj::readTouchObject(mprj::writeTouchObject(source, 4), 4, blocks);
    ASSERT_NE(back, 0u);
    EXPECT_EQ(win32::resolve(back).size(), 1095u);
    EXPECT_EQ(win32::resolve(back)[0], 37);
    EXPECT_EQ(at<WORD>(back, 295), 2);
    EXPECT_EQ(at<LONG>(back, 515), -21);
    EXPECT_EQ(textOf(back + 515 + 28), "DejaVu Serif");
    EXPECT_EQ(at<LONG>(back, 575), 0x00FF8000);
    EXPECT_EQ(at<LONG>(back, 579), 0x00123456);
    EXPECT_EQ(textOf(at<VADDR>(back, 583)), "Valve");
    EXPECT_EQ(at<VADDR>(back, 583 + 4), 0u);
    EXPECT_EQ(textOf(at<VADDR>(back, 583 + 4 * 127)), "Ventil");
}

TEST_F(TouchObjectsTest, LightsAndSwitchesOfOlderVersionsHaveFewerParts) {
    const VADDR light = record(5);
    set<LONG>(light, 289, 4);
    set<WORD>(light, 478, 0x0C);
    set<VADDR>(light, 436, text("state 3 picture"));
    const auto current = mprj::writeTouchObject(light, 3);
    const VADDR back = mprj::readTouchObject(current, 3, blocks);
    EXPECT_EQ(at<LONG>(back, 289), 4);
    EXPECT_EQ(at<WORD>(back, 478), 0x0C);
    EXPECT_EQ(textOf(at<VADDR>(back, 436)), "state 3 picture");

    // Version 2: four texts and no more.
    set<WORD>(light, 174, 2);
    const auto older = mprj::writeTouchObject(light, 3);
    EXPECT_EQ(older.size(), kHeadAndName + 113 + 4);
    const VADDR two = mprj::readTouchObject(older, 3, blocks);
    EXPECT_EQ(at<LONG>(two, 289), 0);
    EXPECT_EQ(at<WORD>(two, 174), 3);

    const VADDR selector = record(4);
    set<WORD>(selector, 805 + 6, 0x0E);
    const VADDR switchBack = mprj::readTouchObject(mprj::writeTouchObject(selector, 3), 3, blocks);
    EXPECT_EQ(at<WORD>(switchBack, 805 + 6), 0x0E);
}

// A stored trend buffer of a given version, flag word and the two later texts.
std::vector<BYTE> bufferOfVersion(std::vector<BYTE> stored, DWORD version, WORD flags) {
    const std::size_t fixed = kHeadAndName;
    std::memcpy(stored.data() + fixed + 706, &version, 4);
    std::memcpy(stored.data() + fixed + 4, &flags, 2);
    if (version == 0) stored.resize(stored.size() - 2);  // without the two later texts (empty: a NUL each)
    return stored;
}

// The buffer's size in samples is kept in every version; the oldest kept it
// in a word of its own.
TEST_F(TouchObjectsTest, TrendBufferFlagsOfOlderVersionsMove) {
    const VADDR buffer = record(7);
    set<WORD>(buffer, 297, 0x0001);
    set<LONG>(buffer, 301, 70000);
    const auto stored = mprj::writeTouchObject(buffer, 3);
    EXPECT_EQ(at<WORD>(stored, kHeadAndName + 4), 0x2001);  // bit 13 always set
    EXPECT_EQ(at<DWORD>(stored, kHeadAndName + 706), 3u);

    struct {
        DWORD version;
        WORD flags;
        WORD expected;
    } const cases[] = {
        {3, 0x0180, 0x2180},           // current: as stored
        {2, 0x0180, 0x2504},           // bit 7 to bit 2, bit 10 from bit 8
        {1, 0x0480, 0x2004},           // bit 10 cleared when bit 8 is
        {0, 0x0000, 0x3800},           // version 0 also sets bits 11 and 12
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        auto older = bufferOfVersion(stored, c.version, c.flags);
        if (c.version < 2) set<WORD>(older, kHeadAndName + 8, 0x66);  // where old versions kept the samples
        const VADDR back = mprj::readTouchObject(older, 3, blocks);
        ASSERT_NE(back, 0u);
        EXPECT_EQ(at<WORD>(back, 297), c.expected);
        EXPECT_EQ(at<LONG>(back, 301), c.version < 2 ? 0x66 : 70000);
    }
}

TEST_F(TouchObjectsTest, DatesAreSecondsSince1995) {
    const BYTE date[8] = {6, 5, 4, 3, 2, 101};  // 2001-02-03 04:05:06
    const DWORD seconds = mprj::secondsOfDate(date);
    EXPECT_EQ(seconds, 192254706u);
    BYTE back[8];
    mprj::dateOfSeconds(seconds, back);
    EXPECT_EQ(std::memcmp(back, date, 6), 0);
    const BYTE first[8] = {1, 0, 0, 1, 1, 95};
    EXPECT_EQ(mprj::secondsOfDate(first), 1u);
    const BYTE tooEarly[8] = {0, 0, 0, 31, 12, 94};
    const BYTE tooLate[8] = {0, 0, 0, 1, 1, 163};
    EXPECT_EQ(mprj::secondsOfDate(tooEarly), 0u);
    EXPECT_EQ(mprj::secondsOfDate(tooLate), 0u);
}

TEST_F(TouchObjectsTest, TrendWindowPensAndTimes) {
    const VADDR window = record(8);
    const BYTE times[24] = {6, 5, 4, 3, 2, 101, 0, 0, /* range */ 3, 2, 1, 0, 0, 0, 0, 0 /* step 0 */};
    std::memcpy(win32::resolve(window).data() + 772, times, sizeof times);
    const VADDR curves = blocks.application(2 * 400);
    set<LONG>(curves, 400 + 38, -12);  // second curve's first font
    win32::resolve(curves)[400 + 166 + 7] = 0x66;
    set<VADDR>(curves, 400 + 0, text("buffer"));
    set<VADDR>(curves, 400 + 396, text("cursor"));
    win32::resolve(window)[820] = 2;
    set<VADDR>(window, 821, curves);
    set<VADDR>(window, 809, text("x cursor"));

    const auto stored = mprj::writeTouchObject(window, 3);
    const std::size_t fixed = kHeadAndName;
    EXPECT_EQ(stored[fixed + 818], 2);
    EXPECT_EQ(at<DWORD>(stored, fixed + 186), 192254706u);
    EXPECT_EQ(at<DWORD>(stored, fixed + 190), 3723u);   // 1 h 2 min 3 s
    EXPECT_EQ(at<WORD>(stored, fixed + 416), 0xFFFF);   // a zero duration
    EXPECT_EQ(at<DWORD>(stored, fixed + 422), 3u);
    EXPECT_EQ(at<DWORD>(stored, fixed + 426), 1u);
    EXPECT_EQ(at<SHORT>(stored, fixed + 819 + 752 + 22), -12);  // the pen's font, 50-byte form
    EXPECT_EQ(stored[fixed + 819 + 752 + 130 + 7], 0x66);

    const VADDR back = mprj::readTouchObject(stored, 3, blocks);
    ASSERT_EQ(win32::resolve(back)[820], 2);
    const VADDR backCurves = at<VADDR>(back, 821);
    EXPECT_EQ(at<LONG>(backCurves, 400 + 38), -12);
    EXPECT_EQ(textOf(at<VADDR>(backCurves, 400)), "buffer");
    EXPECT_EQ(textOf(at<VADDR>(backCurves, 400 + 396)), "cursor");
    EXPECT_EQ(textOf(at<VADDR>(back, 809)), "x cursor");
    EXPECT_EQ(std::memcmp(win32::resolve(back).data() + 772, times, sizeof times), 0);
}

TEST_F(TouchObjectsTest, TrendWindowOfVersionOneHasTenPensAndTimesFromSeconds) {
    const VADDR window = record(8);
    const VADDR curves = blocks.application(10 * 400);
    win32::resolve(curves)[9 * 400 + 18] = 0x0A;  // the tenth curve's colour
    win32::resolve(window)[820] = 10;
    set<VADDR>(window, 821, curves);
    const BYTE times[24] = {6, 5, 4, 3, 2, 101, 0, 0, 3, 2, 1, 0, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(win32::resolve(window).data() + 772, times, sizeof times);
    auto stored = mprj::writeTouchObject(window, 3);
    const std::size_t fixed = kHeadAndName;
    // Version 1: no count, no record of the times, no cursor texts (11 NULs).
    set<DWORD>(stored, fixed + 422, 1);
    set<DWORD>(stored, fixed + 426, 0);
    std::memset(stored.data() + fixed + 430, 0, 24);
    stored[fixed + 818] = 0;
    stored.resize(stored.size() - 11);

    const VADDR back = mprj::readTouchObject(stored, 3, blocks);
    ASSERT_NE(back, 0u);
    ASSERT_EQ(win32::resolve(back)[820], 10);
    EXPECT_EQ(win32::resolve(at<VADDR>(back, 821))[9 * 400 + 18], 0x0A);
    EXPECT_EQ(std::memcmp(win32::resolve(back).data() + 772, times, 6), 0);    // the date
    EXPECT_EQ(std::memcmp(win32::resolve(back).data() + 780, times + 8, 3), 0);  // 1 h 2 min 3 s
    EXPECT_EQ(win32::resolve(back)[788], 30);                                     // 30 s
    EXPECT_EQ(at<LONG>(back, 768), 1);
}

// Meters before version 4 get the later values' defaults and arcs brought
// to the displayed range.
TEST_F(TouchObjectsTest, OlderMetersAreRescaled) {
    const VADDR meter = record(9);
    win32::resolve(meter)[296] = 5;
    set<SHORT>(meter, 311, 10);    // A
    set<SHORT>(meter, 313, 180);   // B
    set<LONG>(meter, 315, 1);      // direction
    set<LONG>(meter, 303, 200);    // scaled range
    set<LONG>(meter, 307, 500);
    set<LONG>(meter, 843, 0);      // displayed range
    set<LONG>(meter, 847, 100);
    set<LONG>(meter, 329, 90);
    set<LONG>(meter, 369, -30);
    set<LONG>(meter, 852, 7);
    const auto stored = mprj::writeTouchObject(meter, 3);
    const std::size_t fixed = kHeadAndName;
    EXPECT_EQ(stored[fixed + 566], 4);

    struct {
        BYTE version;
        LONG arc0, arc10, a1;
    } const cases[] = {
        {4, 90, -30, 7},
        // f = (0 - 100) / 180: 90 f + 0 + 10 f + 0.5 and -30 f + 10 f + 0.5, toward zero
        {3, -55, 11, 1},
        // the displayed range is the scaled one, 200 to 500: f = -300 / 180
        {2, 33, 233, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        auto older = stored;
        older[fixed + 566] = c.version;
        if (c.version <= 1) older.pop_back();
        const VADDR back = mprj::readTouchObject(older, 3, blocks);
        ASSERT_NE(back, 0u);
        EXPECT_EQ(at<LONG>(back, 329), c.arc0);
        EXPECT_EQ(at<LONG>(back, 369), c.arc10);
        EXPECT_EQ(at<LONG>(back, 852), c.a1);
    }
}

TEST_F(TouchObjectsTest, MeterOfTheOlderFormHasNarrowArrays) {
    const VADDR meter = record(9);
    win32::resolve(meter)[296] = 4;  // selects the older form
    set<LONG>(meter, 329 + 4 * 9, 0x1234);
    set<LONG>(meter, 369, 0x22);
    win32::resolve(meter)[409] = 0x0B;  // first arc colour, after the arrays
    set<LONG>(meter, 860, 0x0D0C);
    const auto stored = mprj::writeTouchObject(meter, 3);
    const std::size_t fixed = kHeadAndName;
    EXPECT_EQ(at<WORD>(stored, fixed + 29 + 2 * 9), 0x1234);
    EXPECT_EQ(at<WORD>(stored, fixed + 49), 0x22);
    EXPECT_EQ(stored[fixed + 109 - 40], 0x0B);
    EXPECT_EQ(stored.size(), fixed + 576 + 6);
    const VADDR back = mprj::readTouchObject(stored, 3, blocks);
    EXPECT_EQ(at<LONG>(back, 329 + 4 * 9), 0x1234);
    EXPECT_EQ(at<LONG>(back, 369), 0x22);
    EXPECT_EQ(win32::resolve(back)[409], 0x0B);
    EXPECT_EQ(at<LONG>(back, 860), 0x0D0C);
}

}  // namespace
