// The DIB functions over damaged headers, colour tables and pixel areas: the
// conversion refuses or converts inside its source block, and what it makes is
// a consistent packed DIB; the measuring functions stay inside the header.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "DibFunctions.h"
#include "testsupport/Mutations.h"
#include "win32/memory.h"

namespace {

using testsupport::MutatedBytes;
using testsupport::Mutator;

MutatedBytes bytesOf(HGLOBAL block) {
    auto bytes = win32::resolve(block);
    return MutatedBytes(bytes.begin(), bytes.end());
}

HGLOBAL blockWith(const MutatedBytes& bytes) {
    const HGLOBAL block = GlobalAlloc(GHND, std::max<std::size_t>(bytes.size(), 1));
    if (!bytes.empty()) std::memcpy(win32::resolve(block, bytes.size()).data(), bytes.data(), bytes.size());
    return block;
}

// Valid sources: every depth the conversion reads, in both header kinds.
std::vector<MutatedBytes> validSources() {
    std::vector<MutatedBytes> sources;
    for (WORD bits : {1, 4, 8, 16, 24}) {
        const HGLOBAL dib = CreateDIB(5, 3, bits);
        sources.push_back(bytesOf(dib));
        GlobalFree(dib);
    }
    MutatedBytes core(DIB_CORE_HEADER_SIZE + 2 * 3 + 3 * 4, 0x55);
    const sDIBCOREHEADER header{DIB_CORE_HEADER_SIZE, 7, 3, 1, 1};
    std::memcpy(core.data(), &header, sizeof header);
    sources.push_back(core);
    MutatedBytes bitFields32(DIB_INFO_HEADER_SIZE + 12 + 2 * 4 * 2, 0xA5);
    sDIBINFOHEADER info{};
    info.biSize = DIB_INFO_HEADER_SIZE;
    info.biWidth = 2;
    info.biHeight = -2;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = DIB_BITFIELDS;
    std::memcpy(bitFields32.data(), &info, sizeof info);
    const DWORD masks[3] = {0xFF0000, 0x00F000, 0x000001};
    std::memcpy(bitFields32.data() + sizeof info, masks, sizeof masks);
    sources.push_back(bitFields32);
    return sources;
}

// A conversion result must be a packed DIB whose pixels fit its block.
void expectConsistent(HGLOBAL converted) {
    const MutatedBytes bytes = bytesOf(converted);
    ASSERT_GE(bytes.size(), sizeof(sDIBINFOHEADER));
    sDIBINFOHEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    EXPECT_EQ(header.biSize, DIB_INFO_HEADER_SIZE);
    EXPECT_GT(header.biWidth, 0);
    EXPECT_LE(std::uint64_t{header.biSizeImage} + sizeof header + PaletteSize(bytes.data()), bytes.size());
}

// Converts to every target; returns how many conversions were made. There is
// no 32-bit destination, so that one is always refused.
int convertEveryWay(const MutatedBytes& source) {
    const HGLOBAL block = blockWith(source);
    const std::pair<WORD, DWORD> targets[] = {{16, DIB_RGB}, {16, DIB_BITFIELDS}, {24, DIB_RGB}, {32, DIB_RGB}};
    int made = 0;
    for (const auto& [bits, compression] : targets) {
        const HGLOBAL converted = TransformTrueColorTo16Bpp(block, bits, compression);
        if (bits == 32) {
            EXPECT_EQ(converted, 0u) << "there is no 32-bit destination";
        }
        if (converted == 0) continue;
        ++made;
        expectConsistent(converted);
        GlobalFree(converted);
    }
    GlobalFree(block);
    return made;
}

// The measuring functions read a whole header: they get at least one.
void measure(MutatedBytes header) {
    const std::size_t size = header.size();
    header.resize(std::max<std::size_t>(size, DIB_INFO_HEADER_SIZE));
    DIBNumColors(header.data());
    GetPaletteItemSize(header.data());
    DIBWidth(header.data());
    DIBHeight(header.data());
    EXPECT_LE(PaletteSize(header.data()), 256u * 4);
    const LPBYTE bits = FindDIBBits(header.data());
    const LPBYTE palette = FindDIBPalette(header.data());
    EXPECT_LE(palette, bits);
}

TEST(HostileDib, DamagedSourcesConvertInsideTheirBlockOrAreRefused) {
    Mutator mutator(73);
    int converted = 0;
    int refused = 0;
    for (const MutatedBytes& valid : validSources()) {
        for (int i = 0; i < 400; ++i) {
            const MutatedBytes damaged = mutator.mutate(valid);
            (convertEveryWay(damaged) > 0 ? converted : refused)++;
            measure(damaged);
        }
    }
    // The damage reaches both outcomes, so both were judged.
    EXPECT_GT(converted, 0);
    EXPECT_GT(refused, 0);
}

TEST(HostileDib, EveryCutOfASourceIsRefusedOrConverted) {
    // The sources end with their last pixel row: the whole one converts to the
    // three destinations, and every cut lacks pixels and is refused.
    for (const MutatedBytes& valid : validSources()) {
        EXPECT_EQ(convertEveryWay(valid), 3) << valid.size() << "-byte source";
        for (const MutatedBytes& cut : Mutator::truncations(valid)) {
            EXPECT_EQ(convertEveryWay(cut), 0) << "cut to " << cut.size() << " of " << valid.size() << " bytes";
            measure(cut);
        }
    }
}

TEST(HostileDib, ExtremeSizesAreRefusedWithoutAHugeBlock) {
    struct Case {
        const char* name;
        LONG width, height;
        WORD bits;
    };
    const Case cases[] = {{"widest", INT32_MAX, 1, 24},  {"tallest", 1, INT32_MAX, 24}, {"most negative", 1, INT32_MIN, 8},
                          {"negative width", -4, 2, 24}, {"zero height", 4, 0, 24},     {"wide one bit", INT32_MAX, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MutatedBytes source(DIB_INFO_HEADER_SIZE + 256 * 4 + 64, 0);
        sDIBINFOHEADER header{DIB_INFO_HEADER_SIZE, c.width, c.height, 1, c.bits, DIB_RGB, 0, 0, 0, 0, 0};
        std::memcpy(source.data(), &header, sizeof header);
        const HGLOBAL block = blockWith(source);
        EXPECT_EQ(TransformTrueColorTo16Bpp(block, 24, DIB_RGB), 0u);
        GlobalFree(block);
    }
    EXPECT_EQ(CreateDIB(0xFFFFFFFFu, 0xFFFFFFFFu, 24), 0u);
    EXPECT_EQ(CreateDIB(0x7FFFFFFF, 0x7FFFFFFF, 1), 0u);
}

}  // namespace
