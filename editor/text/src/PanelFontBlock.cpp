/*
 * Builds the character data a project carries for its panel: bargraph code lists, a table of
 * download characters, and a block with every glyph of the panel fonts. RebuildPanelCharacters
 * releases the old download data and then makes either the font block or the lists and table.
 * Fields of the project record are reached by byte offset, and it holds the handles of the memory
 * allocated here. Both builders also set or clear kDownloadCharsState in the state word the caller
 * passes. The font enumeration at the end keeps its result in one shared state, which the size
 * getters read.
 */
#include "projecttext/PanelFontBlock.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "IniRangeNumbers.h"
#include "pageview/views/PanelCellRenderer.h"
#include "model/panel/PanelFile.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PavimoDocServices.h"
#include "kernel/objects/PanelWindow.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/gdi.h"

namespace text {
namespace {

constexpr int kMostRanges = 32;
constexpr int kCodes = 256;
// Bit 0x200 of the model flags: the panel shows light text on dark.
constexpr WORD kLightOnDarkModel = 0x0200;
constexpr const char* kTableTooLarge =
    "The download characters of this panel model need more than 32768 bytes.\nThey are not sent with the project.";
constexpr const char* kNotEnoughMemory = "Error : Not enough memory.";

BYTE* at(sPROJECT& project, std::size_t offset) { return reinterpret_cast<BYTE*>(&project) + offset; }

template <typename T>
T read(const sPROJECT& project, std::size_t offset) {
    T value{};
    // Copying bytes works at any offset, even one not aligned for T.
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&project) + offset, sizeof value);
    return value;
}

template <typename T>
void write(sPROJECT& project, std::size_t offset, T value) {
    std::memcpy(at(project, offset), &value, sizeof value);
}

template <typename T>
void put(BYTE* out, T value) {
    std::memcpy(out, &value, sizeof value);
}

void warn(const char* text) { MessageBox(nullptr, text, "Pavimo", MB_OK | MB_ICONEXCLAMATION); }

void freeGlobal(HGLOBAL handle) {
    if (handle != 0) GlobalFree(handle);
}

void freeBlock(VADDR block) {
    // Accepts a block from either allocator: what the heap does not free is passed to GlobalFree.
    if (block && !win32::heapFree(block)) GlobalFree(block);
}

std::string displaysFile() { return model::DisplaysFileName(); }

// Both ends belong to the range.
struct CodeRange {
    int first = 0;
    int last = 0;
    int Length() const { return last - first + 1; }
};

// "DownloadChar" of the model: at most 32 ranges of two codes each. A
// reversed range, a code outside 0..255 or ranges that overlap make the
// list unusable (the big-character table would overrun), as does a missing
// or malformed value.
std::vector<CodeRange> readDownloadRanges(const std::string& section) {
    std::array<LONG, 2 + 2 * kMostRanges + 1> numbers{};
    if (GetIniRangeNumbers(displaysFile().c_str(), section.c_str(), "DownloadChar", "", numbers.data(),
                           static_cast<DWORD>(numbers.size())) != 0)
        return {};
    // numbers[0] is the count of groups and numbers[1] the numbers in each; the pairs follow from
    // index 2. The ranges 128-143 and 160-167 are read as 2, 2, 128, 143, 160, 167.
    const LONG groups = numbers[0];
    if (groups <= 0 || groups > kMostRanges || numbers[1] != 2) return {};
    std::vector<CodeRange> ranges;
    std::array<bool, kCodes> taken{};
    for (LONG i = 0; i < groups; ++i) {
        const CodeRange range{static_cast<int>(numbers[2 + 2 * i]), static_cast<int>(numbers[3 + 2 * i])};
        // Together the three tests keep both ends within 0..255, so the codes below are valid
        // indexes into taken.
        if (range.first < 0 || range.last > 255 || range.last < range.first) return {};
        for (int code = range.first; code <= range.last; ++code) {
            if (taken[static_cast<std::size_t>(code)]) return {};
            taken[static_cast<std::size_t>(code)] = true;
        }
        ranges.push_back(range);
    }
    return ranges;
}

// A glyph of ((W + 7) / 8) bytes per row out of the cell rows: the bytes on
// the side the character was aligned to.
void appendGlyph(const std::vector<BYTE>& cellRows, int cellBytes, const PanelFontSetup& setup, bool rightAligned,
                 bool invert, BYTE* out) {
    const int glyphRowBytes = (setup.width + 7) / 8;
    // With a 10 wide font a glyph row takes 2 bytes. From a cell row of 4 bytes, a right-aligned
    // character is read from byte 2 on, a left-aligned one from byte 0.
    const int skip = rightAligned ? cellBytes - glyphRowBytes : 0;
    for (int row = 0; row < setup.height; ++row)
        for (int i = 0; i < glyphRowBytes; ++i) {
            const BYTE byte = cellRows[static_cast<std::size_t>(row * cellBytes + skip + i)];
            *out++ = invert ? static_cast<BYTE>(~byte) : byte;
        }
}

// Replaces both code lists. The old handles are read and freed before the descriptor is cleared,
// and each return after that leaves a project without bargraphs.
void buildBargraphLists(sPROJECT& project, const PanelFontSetup& setup) {
    freeGlobal(read<HGLOBAL>(project, kBargraphFirstListAt));
    freeGlobal(read<HGLOBAL>(project, kBargraphSecondListAt));
    std::memset(at(project, kBargraphWidthAt), 0, kBargraphDescriptorBytes);
    const int first = setup.faces.empty() ? 256 : GetPanelFontIniValue(kBargraphStart, setup.faces[0].c_str());
    // The horizontal codes have to end below 256: at width 8 the last valid start is 248, giving
    // 248 to 254. The default start of 256 fails this test for every width, which is how a font
    // without bargraph characters is skipped.
    if (setup.width < 1 || setup.height < 1 || first >= 257 - setup.width || first < 0) return;
    // Returns a block of count consecutive codes, or 0 when count is not positive or memory runs
    // out.
    const auto makeList = [](int count, int start) -> HGLOBAL {
        if (count <= 0) return 0;
        const HGLOBAL list = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(count));
        auto* bytes = static_cast<BYTE*>(GlobalLock(list));
        if (bytes == nullptr) {
            freeGlobal(list);
            return 0;
        }
        for (int i = 0; i < count; ++i) bytes[i] = static_cast<BYTE>(start + i);
        GlobalUnlock(list);
        return list;
    };
    // One character for each partly filled step of a cell, so one fewer than its pixels. An 8 x 16
    // cell starting at 200 gets 200 to 206 across and 207 to 221 upwards.
    const HGLOBAL horizontal = makeList(setup.width - 1, first);
    const HGLOBAL vertical = makeList(setup.height - 1, first + setup.width - 1);
    // A size is stored only along with its list, so it stays 0 where there is none.
    if (horizontal != 0) {
        *at(project, kBargraphWidthAt) = static_cast<BYTE>(setup.width);
        write<HGLOBAL>(project, kBargraphFirstListAt, horizontal);
    }
    if (vertical != 0) {
        *at(project, kBargraphHeightAt) = static_cast<BYTE>(setup.height);
        write<HGLOBAL>(project, kBargraphSecondListAt, vertical);
    }
}

void clearDownloadDescriptor(sPROJECT& project) {
    // The table handle counts only while the character count is nonzero, and it has to be read
    // before the descriptor is cleared.
    if (read<WORD>(project, kDownloadCountAt) != 0) freeGlobal(read<HGLOBAL>(project, kDownloadTableAt));
    std::memset(at(project, kDownloadCountAt), 0, kDownloadDescriptorBytes);
}

void storeName(sPROJECT& project, const std::string& name) {
    std::memset(at(project, kDownloadNameAt), 0, kDownloadNameBytes);
    // Copies at most one byte less than the field, which keeps a terminating zero from the
    // clearing above.
    std::memcpy(at(project, kDownloadNameAt), name.data(), std::min(name.size(), kDownloadNameBytes - 1));
}

void giveUp(sPROJECT& project, const char* message) {
    // A zero count marks the table as absent; clearDownloadDescriptor then leaves the handle field
    // alone.
    write<WORD>(project, kDownloadCountAt, 0);
    write<WORD>(project, kDownloadGlyphBytesAt, 0);
    warn(message);
}

// The table's characters in order: the ranges, and with big characters
// every other code after them.
std::vector<int> tableCodes(const std::vector<CodeRange>& ranges, bool bigChars) {
    // No code occurs twice as long as the ranges do not overlap, so there are at most 256. The
    // range 128-143 gives 16 codes; with big characters 0-127 and 144-255 follow.
    std::vector<int> codes;
    std::array<bool, kCodes> listed{};
    for (const CodeRange& range : ranges)
        for (int code = range.first; code <= range.last; ++code) {
            codes.push_back(code);
            listed[static_cast<std::size_t>(code)] = true;
        }
    if (bigChars)
        for (int code = 0; code < kCodes; ++code)
            if (!listed[static_cast<std::size_t>(code)]) codes.push_back(code);
    return codes;
}

// The first font's name, H, W, the bargraph and big-character codes and the
// glyph count.
void writeBlockHead(BYTE* block, const PanelFontSetup& setup, int fonts) {
    // Each font has an 8 byte name slot. A shorter name is padded by the zeros of the fresh block,
    // and a name of 8 characters has no terminator.
    for (int i = 0; i < fonts; ++i) {
        const std::string name = PanelFontName(setup.faces[static_cast<std::size_t>(i)]);
        std::memcpy(block + kBlockNamesAt + 8 * i, name.data(), std::min<std::size_t>(name.size(), 8));
    }
    block[kBlockHeightAt] = static_cast<BYTE>(setup.height);
    block[kBlockWidthAt] = static_cast<BYTE>(setup.width);
    const int bargraph = GetPanelFontIniValue(kBargraphStart, setup.faces[0].c_str());
    const int bigChar = GetPanelFontIniValue(kBigCharStart, setup.faces[0].c_str());
    // Both start codes are stored less one: 200 becomes 199. Values that would go below 0 are
    // stored as 0.
    put<WORD>(block + kBlockBargraphAt, static_cast<WORD>(bargraph > 0 ? bargraph - 1 : 0));
    put<WORD>(block + kBlockBigCharAt, static_cast<WORD>(bigChar > 1 ? bigChar - 1 : 0));
    put<WORD>(block + kBlockCountAt, static_cast<WORD>(fonts * kCodes));
}

struct EnumState {
    int calls = 0;
    int height = 0;
    int width = 0;
};
// Reset by EnumPanelFontSizes, filled by EnumFunc and kept until the next enumeration.
EnumState enumState;

}  // namespace

int GetPanelFontIniValue(int kind, const char* fontName) {
    const std::string section = std::string(fontName != nullptr ? fontName : "") + " Font";
    // A kind not listed in the switch reads the bargraph start. Its fallback of 256 lies just past
    // the last code and so means none.
    const char* key = "BargraphStart";
    int fallback = 256;
    switch (kind) {
    case kBigCharStart: key = "BigCharStart", fallback = 0; break;
    case kLinefeed: key = "Linefeed", fallback = 225; break;
    case kBlankChar: key = "BlankChar", fallback = 127; break;
    default: break;
    }
    return static_cast<int>(GetPrivateProfileInt(section.c_str(), key, fallback, displaysFile().c_str()));
}

std::string PanelFontName(const std::string& face) {
    std::string name = face.substr(0, 8);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

PanelFontSetup CurrentPanelFontSetup() {
    const sPANELWINDOW& w = PanelWindow();
    PanelFontSetup setup;
    setup.width = w.display.charWidth;
    setup.height = w.display.charHeight;
    const int fonts = std::clamp(w.fontCount, 1, kPanelFontSlots);
    for (int i = 0; i < fonts; ++i) {
        const PanelLogFont& font = w.fonts[static_cast<std::size_t>(i)];
        // Stops at the first empty face, so faces may be empty or shorter than the font count. The
        // two lists stay equally long.
        if (font.faceName[0] == '\0') break;
        setup.faces.emplace_back(font.faceName, strnlen(font.faceName, sizeof font.faceName));
        setup.charSets.push_back(font.charSet);
    }
    setup.lightOnDark = model::CurrentPanelPalette().InverseDisplay() || (w.display.displayFlags & kLightOnDarkModel) != 0;
    setup.modelSection.assign(w.display.sectionName, strnlen(w.display.sectionName, sizeof w.display.sectionName));
    return setup;
}

void ReleaseDownloadCharSet(sPROJECT& project) {
    freeGlobal(read<HGLOBAL>(project, kBargraphFirstListAt));
    freeGlobal(read<HGLOBAL>(project, kBargraphSecondListAt));
    std::memset(at(project, kBargraphWidthAt), 0, kBargraphDescriptorBytes);
    clearDownloadDescriptor(project);
}

// Returns the table without storing its handle in the project; that is left to the caller, who
// owns it until then. Bargraph lists, name and state bit are updated even when no table results. A
// result of 0 means no usable ranges, an invalid cell, too large a table or no memory.
HGLOBAL BuildDownloadCharSet(sPROJECT& project, const PanelFontSetup& setup, bool bigChars, WORD& displayState) {
    buildBargraphLists(project, setup);
    clearDownloadDescriptor(project);
    const std::string face = setup.faces.empty() ? std::string() : setup.faces[0];
    const std::string name = PanelFontName(face);
    const std::vector<CodeRange> ranges = readDownloadRanges(setup.modelSection);
    if (ranges.empty()) displayState &= static_cast<WORD>(~kDownloadCharsState);
    else displayState |= kDownloadCharsState;
    storeName(project, name);
    if (ranges.empty() || setup.width < 1 || setup.height < 1) return 0;

    // Only the low byte is used, and 0 means the font has no big characters.
    const int bigStart = GetPanelFontIniValue(kBigCharStart, face.c_str()) & 0xFF;
    const bool withBig = bigChars && bigStart != 0;
    const std::vector<int> codes = tableCodes(ranges, withBig);
    write<WORD>(project, kDownloadCountAt, static_cast<WORD>(codes.size()));
    if (withBig) {
        *at(project, kDownloadBigWidthAt) = static_cast<BYTE>(setup.width);
        *at(project, kDownloadBigStartAt) = static_cast<BYTE>(bigStart);
    }
    const std::size_t glyphBytes = static_cast<std::size_t>(setup.GlyphBytes());
    write<WORD>(project, kDownloadGlyphBytesAt, static_cast<WORD>(glyphBytes));
    // Each character takes a two-byte code and its glyph; big characters add a zero byte and 256
    // index bytes. With 16 byte glyphs and all 256 codes that is 18 * 256 + 257 = 4865.
    const std::size_t size = (glyphBytes + 2) * codes.size() + (withBig ? 1 + kCodes : 0);
    // Count and glyph size are already in the project by now, so giving up has to reset them.
    if (size > kLargestDownloadTable) {
        giveUp(project, kTableTooLarge);
        return 0;
    }
    const HGLOBAL table = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<BYTE*>(GlobalLock(table));
    if (bytes == nullptr) {
        freeGlobal(table);
        giveUp(project, kNotEnoughMemory);
        return 0;
    }
    pageview::CellRenderer renderer(face, setup.charSets.empty() ? 0 : setup.charSets[0], setup.width, setup.height, true);
    BYTE* out = bytes;
    std::array<BYTE, kCodes> index{};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        put<WORD>(out, static_cast<WORD>(codes[i]));
        out += 2;
        // When the renderer is not ready the glyphs stay zero from the allocation, while the codes
        // and the index are still written.
        if (renderer.Ready())
            appendGlyph(renderer.Draw(static_cast<BYTE>(codes[i])), renderer.CellBytes(), setup, true, false, out);
        out += glyphBytes;
        // Maps a code to its place in the table. If the table starts with 128-143, code 130 has
        // place 2 and code 0 has place 16. With at most 256 codes a place fits in a byte.
        index[static_cast<std::size_t>(codes[i])] = static_cast<BYTE>(i);
    }
    if (withBig) {
        *out++ = 0;
        std::memcpy(out, index.data(), index.size());
    }
    GlobalUnlock(table);
    return table;
}

// Replaces the project's font block and returns false if there is none to build. The old block is
// freed first, so when memory runs out the project is left with no block.
bool BuildPanelFontBitmap(sPROJECT& project, const PanelFontSetup& setup, WORD& displayState) {
    // Without a loaded panel font the block the project has stays.
    if (setup.faces.empty() || setup.width < 1 || setup.height < 1) return false;
    freeBlock(project.graphicFont);
    project.graphicFont = 0;
    const int fonts = std::min<int>(static_cast<int>(setup.faces.size()), kBlockFonts);
    const std::size_t glyphBytes = static_cast<std::size_t>(setup.GlyphBytes());
    const VADDR address = win32::heapCalloc(glyphBytes * static_cast<std::size_t>(fonts) * kCodes + kBlockGlyphsAt);
    const auto block = win32::resolve(address);
    if (block.empty()) return false;
    writeBlockHead(block.data(), setup, fonts);
    WORD bargraph = 0;
    std::memcpy(&bargraph, block.data() + kBlockBargraphAt, sizeof bargraph);
    // The bit depends on where the bargraph characters start. For an 8 x 16 cell the limit is 254
    // - 16 - 8 = 230: a stored start of 199 sets the bit, while the default, stored as 255, clears
    // it.
    if (bargraph < static_cast<WORD>(254 - setup.height - setup.width)) displayState |= kDownloadCharsState;
    else displayState &= static_cast<WORD>(~kDownloadCharsState);
    // Only the first font's name goes into the project record.
    std::memset(at(project, kPanelFontNameAt), 0, kPanelFontNameBytes);
    std::memcpy(at(project, kPanelFontNameAt), block.data() + kBlockNamesAt, kPanelFontNameBytes);
    BYTE* out = block.data() + kBlockGlyphsAt;
    for (int i = 0; i < fonts; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        pageview::CellRenderer renderer(setup.faces[slot], i < static_cast<int>(setup.charSets.size()) ? setup.charSets[slot] : 0,
                              setup.width, setup.height, false);
        // Advancing out in the loop header gives each code its slot, drawn or not, so a glyph's
        // place follows from font and code alone.
        for (int code = 0; code < kCodes; ++code, out += glyphBytes) {
            // Glyphs are inverted for dark text on light. A font that cannot be drawn gets blank
            // glyphs to match: 0xFF bytes there, and the zeros of the allocation for light on
            // dark.
            if (renderer.Ready())
                appendGlyph(renderer.Draw(static_cast<BYTE>(code)), renderer.CellBytes(), setup, false, !setup.lightOnDark,
                            out);
            else if (!setup.lightOnDark)
                std::memset(out, 0xFF, glyphBytes);
        }
    }
    project.graphicFont = address;
    return true;
}

// Works on the current project with the panel's own edit options as the state word. The caller has
// to store or free the returned table.
HGLOBAL BuildDownloadCharSet(BOOL bigChars) {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    sPROJECT* project = document != nullptr ? document->GetProject() : nullptr;
    if (project == nullptr) return 0;
    return BuildDownloadCharSet(*project, CurrentPanelFontSetup(), bigChars != FALSE, PanelWindow().editOptions);
}

BOOL BuildPanelFontBitmap() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    sPROJECT* project = document != nullptr ? document->GetProject() : nullptr;
    if (project == nullptr) return FALSE;
    return BuildPanelFontBitmap(*project, CurrentPanelFontSetup(), PanelWindow().editOptions) ? TRUE : FALSE;
}

void RebuildPanelCharacters(bool fontBlock) {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    sPROJECT* project = document != nullptr ? document->GetProject() : nullptr;
    if (project != nullptr) RebuildPanelCharacters(*project, fontBlock);
}

void RebuildPanelCharacters(sPROJECT& project, bool fontBlock) {
    // Comes first in both cases, so choosing the font block also removes the bargraph lists and
    // the download table.
    ReleaseDownloadCharSet(project);
    const PanelFontSetup setup = CurrentPanelFontSetup();
    if (fontBlock) {
        BuildPanelFontBitmap(project, setup, PanelWindow().editOptions);
        return;
    }
    const HGLOBAL table = BuildDownloadCharSet(project, setup, true, PanelWindow().editOptions);
    // Hands the table over to the project, whose next release frees it. A 0 is stored too when no
    // table was built.
    write<HGLOBAL>(project, kDownloadTableAt, table);
}

int EnumPanelFontSizes(HDC dc, const LOGFONT* font) {
    // Resets before the null test, so after a call without a font the getters return 0 and users
    // of the size fall back to the display's cell.
    enumState = EnumState{};
    if (font == nullptr) return 0;
    return EnumFontFamilies(dc, font->lfFaceName, EnumFunc, 0);
}

int EnumeratedFontHeight() { return enumState.height; }
int EnumeratedFontWidth() { return enumState.width; }

}  // namespace text

// Keeps the smallest height among the first five sizes reported, with its width: heights 32, 16
// and 64 leave 16. On equal heights the earlier one stays.
extern "C" int EnumFunc(const LOGFONT*, const TEXTMETRIC* metrics, DWORD, LPARAM) {
    text::EnumState& state = text::enumState;
    // Returning 0 ends the enumeration at the sixth call.
    if (state.calls >= 5) return 0;
    if (metrics != nullptr && (state.calls == 0 || metrics->tmHeight < state.height)) {
        state.height = metrics->tmHeight;
        state.width = metrics->tmAveCharWidth;
    }
    ++state.calls;
    return 1;
}
