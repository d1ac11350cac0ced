/*
 * Moves the cursor past stored blocks without building anything. The distance comes from counts
 * and lengths read on the way, so the steps must keep the stored order.
 */
#include "ProjectBlocks.h"

namespace mprj {
namespace {

void skipItemList(BodyCursor& in) {
    in.u16();
    const WORD items = in.u16();
    in.skip(20);
    for (WORD i = 0; i < items; ++i) {
        in.skip(20 + 2 + 2);
        const WORD kind = in.u16();
        in.u16();
        // Only kinds 5 and 6 carry a tail, led by its own length word.
        if (kind == 5 || kind == 6) in.skip(in.u16());
    }
}

void skipLineList(BodyCursor& in) {
    const WORD lines = in.u16();
    in.skip(20);
    in.skip(std::size_t{lines} * 38);
}

}  // namespace

void skipReportSettings(BodyCursor& in) {
    in.skip(64);
    in.skip(in.u16());
    in.skip(4 + 16 + 1 + 41);
    for (int i = 0; i < 21; ++i) in.skip(in.u16());
    in.skip(300);
    const WORD triggers = in.u16();
    in.skip(20);
    in.skip(std::size_t{triggers} * 30);
    in.skip(20);
    const WORD reports = in.u16();
    for (WORD r = 0; r < reports; ++r) {
        in.skip(in.u16());
        in.skip(10 + 8 + 1 + 41);
        skipItemList(in);
        skipItemList(in);
        skipLineList(in);
    }
}

void skipWordLists(BodyCursor& in) {
    const WORD lists = in.u16();
    for (WORD i = 0; i < lists; ++i) in.skip(std::size_t{in.u16()} * 2);
}

void skipListBlock(BodyCursor& in) {
    // The entry count sits at offset 72 of the 208-byte head.
    const WORD entries = u16(in.take(208), 72);
    for (WORD i = 0; i < entries; ++i) {
        // Peeked, because the size includes these two bytes: k = 3 gives 210 bytes.
        const WORD k = u16(in.peek(2), 0);
        in.skip(static_cast<WORD>(k * 66 + 12));
    }
}

}  // namespace mprj
