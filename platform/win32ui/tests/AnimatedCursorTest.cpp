// Animated cursors from RIFF "ACON" bytes: frames, steps and rates as the
// file gives them, stepping, and damaged files that make no cursor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/window.h"

namespace {

void put32(std::string& out, unsigned v) {
    // Low byte first, as RIFF and cursor files store numbers: 36 becomes 24 00 00 00 in hex.
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}
void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v);
    out += static_cast<char>(v >> 8);
}
std::string chunk(const char* tag, const std::string& data) {
    std::string out(tag, 4);
    // The size field leaves out the padding: 5 bytes of data are stored as 6, but the field says
    // 5, since RIFF chunks start on even offsets.
    put32(out, static_cast<unsigned>(data.size()));
    out += data;
    if (data.size() % 2) out += '\0';
    return out;
}

// A 32 x 32 monochrome cursor file whose picture is one filled row.
std::string cursorFile(int row, int hotX, int hotY) {
    // The DIB's height is 64 because it counts the 32 picture rows and the 32 mask rows that
    // follow. The six zero fields fill the header up to its 40 bytes: 16 written before them and
    // 24 by the loop.
    std::string dib;
    put32(dib, 40), put32(dib, 32), put32(dib, 64), put16(dib, 1), put16(dib, 1);
    for (int i = 0; i < 6; ++i) put32(dib, 0);
    put32(dib, 0), put32(dib, 0xFFFFFF);  // black, white
    std::string bits(32 * 4, '\0');
    // One row is 32 pixels at 1 bit, so 4 bytes; row 0 is stored last, at offset 31 * 4 = 124.
    std::memset(&bits[(31 - row) * 4], '\xFF', 4);  // bottom row first
    dib += bits + std::string(32 * 4, '\0');        // the mask: nothing clear
    std::string file;
    put16(file, 0), put16(file, 2), put16(file, 1);
    file += static_cast<char>(32), file += static_cast<char>(32), file += '\0', file += '\0';
    // 22 is where the DIB starts: 6 bytes of file header and one directory entry of 16.
    put16(file, hotX), put16(file, hotY), put32(file, static_cast<unsigned>(dib.size())), put32(file, 22);
    return file + dib;
}

// The defaults describe a valid file: three steps, with a rate and a sequence entry for each, over
// two frames. Tests change fields to get variants.
struct Ani {
    unsigned frames = 2, steps = 3, jiffies = 6;
    std::vector<unsigned> rates{6, 12, 6};
    std::vector<unsigned> sequence{0, 1, 1};
};

std::string aniFile(const Ani& a) {
    std::string anih;
    put32(anih, 36), put32(anih, a.frames), put32(anih, a.steps), put32(anih, 32), put32(anih, 32);
    put32(anih, 1), put32(anih, 1), put32(anih, a.jiffies), put32(anih, 1);
    std::string body = "ACON" + chunk("anih", anih);
    std::string rate, seq;
    for (unsigned r : a.rates) put32(rate, r);
    for (unsigned s : a.sequence) put32(seq, s);
    if (!a.rates.empty()) body += chunk("rate", rate);
    if (!a.sequence.empty()) body += chunk("seq ", seq);
    std::string frames = "fram";
    for (unsigned i = 0; i < a.frames; ++i) frames += chunk("icon", cursorFile(static_cast<int>(i), 16, 16));
    body += chunk("LIST", frames);
    std::string file = "RIFF";
    // The RIFF size counts from "ACON" on, without the 8 bytes of tag and size.
    put32(file, static_cast<unsigned>(body.size()));
    return file + body;
}

HCURSOR load(const std::string& bytes) {
    return CreateIconFromResourceEx(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), FALSE,
                                    0x00030000, 0, 0, 0);
}

TEST(AnimatedCursorTest, TheFilesStepsAndRatesMakeTheAnimation) {
    win32::ensureGuiApplication();
    const HCURSOR cursor = load(aniFile(Ani{}));
    ASSERT_NE(cursor, nullptr);
    win32::AnimatedCursorDescription description;
    ASSERT_TRUE(win32::describeAnimatedCursor(cursor, description));
    EXPECT_EQ(description.frames, 2);
    EXPECT_EQ(description.sequence, (std::vector<int>{0, 1, 1}));
    // Rates are in sixtieths of a second: 6 * 1000 / 60 = 100, and 12 gives 200.
    EXPECT_EQ(description.milliseconds, (std::vector<int>{100, 200, 100}));
    const HCURSOR previous = SetCursor(cursor);
    // A new cursor stands at step 0, so three steps over three entries end at 0 again.
    for (int expected : {1, 2, 0}) {
        win32::stepAnimatedCursor();
        ASSERT_TRUE(win32::describeAnimatedCursor(cursor, description));
        EXPECT_EQ(description.step, expected);
    }
    EXPECT_EQ(GetCursor(), cursor);
    SetCursor(previous);
    EXPECT_TRUE(DestroyCursor(cursor));

    // Without "rate" and "seq ": the frames in order at the default rate.
    Ani plain;
    plain.rates.clear();
    plain.sequence.clear();
    plain.steps = 2;
    const HCURSOR simple = load(aniFile(plain));
    ASSERT_TRUE(win32::describeAnimatedCursor(simple, description));
    EXPECT_EQ(description.sequence, (std::vector<int>{0, 1}));
    EXPECT_EQ(description.milliseconds, (std::vector<int>{100, 100}));
    DestroyCursor(simple);
}

TEST(AnimatedCursorTest, DamagedFilesMakeNoCursor) {
    win32::ensureGuiApplication();
    const std::string good = aniFile(Ani{});
    const std::string countMismatch = [&] {
        std::string bytes = aniFile(Ani{});
        // This is byte 24: 12 for "RIFF", size and "ACON", 8 for the chunk's header and 4 for the
        // first field of anih. The file then claims 3 frames but holds 2.
        bytes[12 + 8 + 4] = 3;  // anih's frame count
        return bytes;
    }();
    Ani badSequence;
    badSequence.sequence = {0, 5, 1};
    std::string longChunk = good;
    longChunk[12 + 4] = '\x7F';  // anih claims more bytes than the file has
    // The length 12 is given for the bare header because its zero bytes would otherwise end the
    // string early.
    const std::string cases[] = {good.substr(0, good.size() - 20), countMismatch, aniFile(badSequence), longChunk,
                                 std::string("RIFF\0\0\0\0ACON", 12), std::string()};
    for (const std::string& bytes : cases) EXPECT_EQ(load(bytes), nullptr) << bytes.size();
    // These are the same good bytes, so the icon flag is the sole cause of the refusal.
    EXPECT_EQ(CreateIconFromResourceEx(reinterpret_cast<const BYTE*>(good.data()), static_cast<DWORD>(good.size()), TRUE,
                                       0x00030000, 0, 0, 0),
              nullptr)
        << "icons are not animated cursors";
}

}  // namespace
