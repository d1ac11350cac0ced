// The walks over the controller references of a page's touch objects.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ObjectDirectoryFixture.h"
#include "TouchReferences.h"
#include "win32/memory.h"

namespace saveget {
namespace {

// Puts touch object records of chosen kinds and sizes into page lists and checks which addresses
// inside them the counting and collecting walks report. A test starts from an empty Objects
// fixture, writes record fields through bytes(), installs its lists with pageLists() or
// specialList(), then calls CountTouchReferences() directly and CollectTouchReferences() through
// collect(). Expected values are pointers into the same records, so place and order are compared,
// not contents.
constexpr std::size_t kIlluminatedSize = 585, kSwitchSize = 813;

using Objects = savegettest::ObjectDirectoryFixture;

// CollectTouchReferences returns the new total with `first` included, and the resize brings the
// vector to it. Five references behind first = 2 give 7 entries, the first two still null.
std::vector<const BYTE*> collect(Objects& objects, WORD page, std::size_t room, DWORD first = 0) {
    std::vector<const BYTE*> out(room, nullptr);
    out.resize(CollectTouchReferences(objects.project(), page, out, first));
    return out;
}

TEST(TouchReferences, AnIlluminatedButtonAndAThreePositionSwitchHaveFive) {
    Objects objects;
    const VADDR button = objects.object(3, kIlluminatedSize);
    const VADDR toggle = objects.object(4, kSwitchSize);
    // The word at 289 sets how many references the switch has: 3 gives 313, 424 and 535, which lie
    // 111 bytes apart.
    writeField<WORD>(objects.bytes(toggle), 289, 3);
    // Page 1 owns two lists and the empty one comes first, so a count of 5 needs a walk that goes
    // on behind it.
    objects.pageLists({objects.list(0, {objects.object(2, 438)}), objects.list(1, {}),
                       objects.list(1, {button, toggle})});
    EXPECT_EQ(CountTouchReferences(objects.project(), 1), 5);
    const BYTE* b = objects.bytes(button);
    const BYTE* s = objects.bytes(toggle);
    const std::vector<const BYTE*> expected = {b + 299, b + 410, s + 313, s + 424, s + 535};
    EXPECT_EQ(collect(objects, 1, 8), expected);
    // Stored behind what the caller already holds, and never past its array.
    const auto behind = collect(objects, 1, 8, 2);
    EXPECT_EQ(std::vector<const BYTE*>(behind.begin() + 2, behind.end()), expected);
    EXPECT_EQ(collect(objects, 1, 3), std::vector<const BYTE*>(expected.begin(), expected.begin() + 3));
    // With 4 entries held and room for 2 nothing is stored, and the total comes back as it went
    // in.
    EXPECT_EQ(collect(objects, 1, 2, 4).size(), 4u);

    EXPECT_EQ(CountTouchReferences(objects.project(), 0), 1);
    EXPECT_EQ(CountTouchReferences(objects.project(), 2), 0);
}

TEST(TouchReferences, ReferencesByKind) {
    struct Case {
        const char* what;
        BYTE kind;
        std::size_t size;
        std::vector<std::pair<std::size_t, BYTE>> bytes;
        // In the order of the walk, which need not ascend: the first trend buffer case expects 775
        // before 652.
        std::vector<std::size_t> offsets;
    };
    // Trend buffer bits run through bytes 297 and 298: 0x05 sets bits 0 and 2, 0x19 sets 8, 11 and
    // 12. The time box value 0x7F sets each bit but 0x80, so that bit alone decides. The switch
    // claims 9 positions in 813 bytes: a fifth reference would start at 757 and its 111 bytes
    // would end at 868, so four are reported.
    const Case cases[] = {
        {"light", 5, 480, {}, {297}},
        {"command button without picture", 6, 480, {{173, 2}}, {}},
        {"command button with picture", 6, 480, {{173, 6}, {301, 1}}, {305}},
        {"command button of another style", 6, 480, {{173, 3}, {301, 1}}, {}},
        {"trend buffer, bits 0, 2, 8, 11, 12", 7, 1031, {{297, 0x05}, {298, 0x19}}, {319, 775, 652}},
        {"trend buffer, bits 4 and 5 without 9", 7, 1031, {{297, 0x30}}, {}},
        {"trend buffer, bits 4, 5, 9", 7, 1031, {{297, 0x30}, {298, 0x02}}, {541}},
        {"trend window with its own references", 8, 825, {{363, 1}}, {535, 646}},
        {"trend window, byte 767 set", 8, 825, {{363, 1}, {767, 1}}, {}},
        {"meter", 9, 864, {}, {696}},
        {"meter, byte 833 set", 9, 864, {{833, 1}}, {}},
        {"time box", 11, 464, {{303, 0x80}}, {305}},
        {"time box without the bit", 11, 464, {{303, 0x7F}}, {}},
        {"key", 0, 327, {}, {}},
        {"text box", 10, 515, {}, {}},
        {"switch whose positions run past the record", 4, kSwitchSize, {{289, 9}}, {313, 424, 535, 646}},
        {"push button cut short", 2, 300, {}, {}},
    };
    for (const Case& c : cases) {
        Objects objects;
        const VADDR object = objects.object(c.kind, c.size);
        for (auto [at, value] : c.bytes) objects.bytes(object)[at] = value;
        objects.pageLists({objects.list(0, {object})});
        std::vector<const BYTE*> expected;
        for (std::size_t offset : c.offsets) expected.push_back(objects.bytes(object) + offset);
        EXPECT_EQ(CountTouchReferences(objects.project(), 0), c.offsets.size()) << c.what;
        EXPECT_EQ(collect(objects, 0, 16), expected) << c.what;
    }
}

TEST(TouchReferences, TrendWindowCurvesWithTheirBitAndInsideTheirBlock) {
    Objects objects;
    const VADDR window = objects.object(8, 825);
    const VADDR curves = objects.keep(400 * 3);
    BYTE* c = objects.bytes(curves);
    // Curves are 400 bytes apart. The first and third have bit 0 of byte 4 set and give two
    // references each, at 166 and 277 from their start; the second has 0 there and gives none.
    c[4] = 1;
    c[800 + 4] = 3;
    objects.bytes(window)[820] = 5;  // more than the block holds
    writeField<VADDR>(objects.bytes(window), 821, curves);
    objects.pageLists({objects.list(0, {window})});
    const std::vector<const BYTE*> expected = {c + 166, c + 277, c + 966, c + 1077};
    EXPECT_EQ(collect(objects, 0, 8), expected);
}

TEST(TouchReferences, TheSpecialListAndItsPageIndex) {
    Objects objects;
    const VADDR light = objects.object(5, 480);
    const VADDR meter = objects.object(9, 864);
    objects.pageLists({objects.list(3, {light})});
    // Without a special list the special page has no references, although page 3 has a light.
    EXPECT_EQ(CountTouchReferences(objects.project(), kSpecialObjectPage), 0);
    // An empty special list sends the walk to the page it names.
    objects.specialList(8, objects.list(3, {}));
    EXPECT_EQ(collect(objects, kSpecialObjectPage, 4), std::vector<const BYTE*>{objects.bytes(light) + 297});
    // A special list with objects is walked itself, and page 3's light is no longer reported.
    objects.specialList(8, objects.list(3, {meter}));
    EXPECT_EQ(collect(objects, kSpecialObjectPage, 4), std::vector<const BYTE*>{objects.bytes(meter) + 696});
}

TEST(TouchReferences, NoneWithoutAnObjectDirectoryOfVersionThree) {
    Objects objects;
    objects.pageLists({objects.list(0, {objects.object(5, 480)})});
    ASSERT_EQ(CountTouchReferences(objects.project(), 0), 1);
    objects.directory()[6] = 2;
    EXPECT_EQ(CountTouchReferences(objects.project(), 0), 0);
    // A refused directory leaves the caller's one held entry counted.
    EXPECT_EQ(collect(objects, 0, 4, 1).size(), 1u);
    objects.directory()[6] = 3;
    writeField<BYTE>(&objects.project(), project::kObjectFlags, 8);
    EXPECT_EQ(CountTouchReferences(objects.project(), 0), 0);
    writeField<BYTE>(&objects.project(), project::kObjectFlags, 4);
    EXPECT_EQ(CountTouchReferences(objects.project(), 0), 1);
    // Counts beyond what the blocks hold read as far as they do.
    writeField<WORD>(objects.directory(), 56, 500);
    EXPECT_EQ(CountTouchReferences(objects.project(), 0), 1);
    const auto heads = win32::resolve(readField<VADDR>(objects.directory(), 58));
    // Here the object count inside the list's head is overstated, and this time no reference is
    // left.
    writeField<WORD>(heads.data(), 4, 900);
    EXPECT_EQ(CountTouchReferences(objects.project(), 0), 0);
}

}  // namespace
}  // namespace saveget
