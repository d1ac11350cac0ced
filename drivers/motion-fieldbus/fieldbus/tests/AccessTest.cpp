// Which fields may write where, in each fieldbus member: the read-only
// areas, the areas only some field types write, and the offsets past an
// area's range.
#include "FieldbusFixture.h"

namespace {

using namespace fieldbus_test;

class Access : public FieldbusMember {};

TEST_F(Access, WritableAreasByFieldType) {
    enum Type : WORD { kNumeric = 0, kMessage = 1, kAscii = 2, kBar = 3, kGraphics = 5 };
    const struct {
        unsigned short dll;
        WORD model, area, offset, type;
        bool writable;
    } cases[] = {
        {107, 1, 1, 5, kAscii, true},   {107, 1, 2, 5, kAscii, false},  {107, 1, 2, 5, kMessage, true},
        {107, 1, 1, 5, kBar, false},    {97, 1, 1, 3, kNumeric, true},  {97, 1, 2, 3, kNumeric, false},
        {97, 1, 3, 0, kNumeric, false}, {97, 1, 6, 0, kNumeric, true},  {97, 1, 6, 0, kAscii, false},
        {97, 1, 5, 3, kAscii, true},    {120, 2, 1, 32767, kNumeric, true}, {81, 1, 2, 5, kAscii, false},
        {81, 1, 4, 5, kAscii, true},    {81, 1, 1, 5, kGraphics, false}, {64, 1, 6, 0, kNumeric, false},
        {64, 1, 7, 0, kNumeric, false}, {64, 1, 5, 7, kNumeric, true},  {64, 1, 8, 0, kAscii, true},
        {123, 1, 2, 0x802, kNumeric, false}, {123, 1, 7, 0x882, kNumeric, true}, {123, 1, 1, 0x102, kNumeric, true},
        {82, 1, 1, 5, kGraphics, true}, {82, 1, 1, 5, kBar, false},     {82, 1, 24, 0, kNumeric, false},
        {82, 1, 16, 0, kMessage, true}, {82, 2, 57, 0, kAscii, true},   {156, 1, 30, 5, kNumeric, true},
        {156, 1, 13, 1, kNumeric, false}, {156, 1, 72, 0, kAscii, true},
    };
    for (const auto& c : cases) {
        load(c.dll);
        auto writable = exportOf<decltype(&ExpIsReadWriteSupported)>("ExpIsReadWriteSupported");
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = addressOf(c.area, c.offset, 2);
        EXPECT_EQ(writable(&setup, c.type, &address, 2) != 0, c.writable)
            << c.dll << " model " << c.model << " area " << c.area << " type " << c.type;
    }
}

}  // namespace
