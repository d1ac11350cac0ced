/*
 * Builds enlarged glyph images of the panel font at 2, 4 and 8 times its cell, and tells whether
 * the panel and a font support smooth or enhanced characters. For each size CNiceFont::Build first
 * collects the characters the project's objects show, then encodes a block into global memory and
 * records it as an entry. Encoding runs twice through the same code, once to measure and once to
 * write. The entries own their memory until FreeNiceFontImages, which TakeNiceFontImages calls
 * after copying the bytes out. The base cell comes from the last font enumeration, or from the
 * display type when that found none.
 */
#include "projecttext/NiceFont.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "FileFind.h"
#include "pageview/views/PanelCellRenderer.h"
#include "model/chunks/ObDataChunk.h"
#include "model/text/StaticText.h"
#include "model/fields/FieldRec.h"
#include "modelservices/FieldKindHost.h"
#include "modelservices/PanelPalette.h"
#include "model/chunks/ObDataChunkVector.h"
#include "model/panel/PanelFile.h"
#include "modelservices/PavimoDocServices.h"
#include "kernel/objects/PanelWindow.h"
#include "projecttext/PanelFontBlock.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32ui/gdi.h"

namespace text {
namespace {

// Returns null for a document without a project too, so one test covers both cases.
model::PavimoDocServices* openDocument() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document != nullptr && document->GetProject() != nullptr ? document : nullptr;
}

std::string upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // characters above 127 have where char is signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The font file's full path, "" when the display type lists no file or it
// cannot be found.
std::string fontFilePath(const char* fontName) {
    const sPANELWINDOW& w = PanelWindow();
    // The section name may fill its array without a terminating zero, hence the bounded length.
    const std::string section =
        std::string(w.display.sectionName, strnlen(w.display.sectionName, sizeof w.display.sectionName)) + " Fonts";
    char file[MAX_PATH] = "";
    GetPrivateProfileString(section.c_str(), fontName, "", file, MAX_PATH - 1, model::DisplaysFileName().c_str());
    if (file[0] == '\0' || !FindPanelFontFile(file, MAX_PATH - 1)) return {};
    return file;
}

// The base cell going into the enumeration and the sizes found coming out: bit i is set when the
// font exists at 2^i times the cell.
struct SizeBits {
    int width = 0;
    int height = 0;
    int bits = 0;
};

int markSize(const LOGFONT*, const TEXTMETRIC* metrics, DWORD, LPARAM data) {
    auto* sizes = reinterpret_cast<SizeBits*>(data);
    // Width and height must both match at the same scale. With a base cell of 8 x 16, a 32 x 64
    // font matches at scale 4 and sets bit 2.
    for (int i = 0, scale = 1; i < 4; ++i, scale *= 2)
        if (metrics->tmHeight == scale * sizes->height && metrics->tmAveCharWidth == scale * sizes->width)
            sizes->bits |= 1 << i;
    // Nonzero keeps the enumeration going, so that every size of the family is seen.
    return 1;
}

}  // namespace

BOOL IsNiceFontSupported() { return (PanelWindow().display.capabilities & kSmoothFontsCapability) != 0 ? TRUE : FALSE; }

BOOL IsEnhancedFontSupported() {
    return (PanelWindow().display.capabilities & kEnhancedFontsCapability) != 0 ? TRUE : FALSE;
}

BOOL IsEnhancedFontInUse() {
    model::PavimoDocServices* document = openDocument();
    if (!IsNiceFontSupported() || document == nullptr) return FALSE;
    CObDataChunkVector objects;
    document->CountObjectUses(objects);
    return std::any_of(objects.begin(), objects.end(),
                       [](CObDataChunk* object) { return object != nullptr && object->GetKindCode() == kEnhancedTextKind; })
               ? TRUE
               : FALSE;
}

// True when the font comes in all four sizes, at 1, 2, 4 and 8 times the base cell. Without an
// open project there is nothing to test against and the answer is TRUE.
BOOL IsEnhancedFont(const char* fontName) {
    if (openDocument() == nullptr) return TRUE;
    if (fontName == nullptr || *fontName == '\0') return FALSE;
    const sPANELWINDOW& w = PanelWindow();
    // The face is drawn from its own file for the test when the panel font
    // is another one.
    const std::string path = upper(fontFilePath(fontName));
    // Remembers whether the font was added here, so that only then is it removed again below. The
    // comparison is against the upper-case path.
    const bool temporary = !path.empty() && path != w.fontFile && AddFontResource(path.c_str()) > 0;
    SizeBits sizes;
    sizes.width = EnumeratedFontWidth() != 0 ? EnumeratedFontWidth() : w.display.charWidth;
    sizes.height = EnumeratedFontHeight() != 0 ? EnumeratedFontHeight() : w.display.charHeight;
    const std::string section = std::string(fontName) + " Font";
    LOGFONT family{};
    family.lfCharSet = static_cast<BYTE>(
        GetPrivateProfileInt(section.c_str(), "Character Set", 0, model::DisplaysFileName().c_str()));
    std::snprintf(family.lfFaceName, sizeof family.lfFaceName, "%s", fontName);
    EnumFontFamilies(nullptr, family.lfFaceName, markSize, reinterpret_cast<LPARAM>(&sizes));
    if (temporary) RemoveFontResource(path.c_str());
    // 0x0F is all four size bits; a family lacking even one size does not qualify.
    return sizes.bits == 0x0F ? TRUE : FALSE;
}

}  // namespace text

namespace text {
namespace {

constexpr DWORD kMagic = 0xAABBCCDD;
constexpr BYTE kBlockVersion = 3;
constexpr BYTE kGlyphFormat = 11;
constexpr int kLargestCell = 255;

// Appends to the buffer when there is one; counts the bytes either way.
class BlockWriter {
public:
    explicit BlockWriter(BYTE* out) : out_(out) {}
    void byte(BYTE value) {
        if (out_ != nullptr) out_[size_] = value;
        sum_ += value;
        ++size_;
    }
    void u16(WORD value) {
        byte(static_cast<BYTE>(value));
        byte(static_cast<BYTE>(value >> 8));
    }
    void u32(DWORD value) {
        for (int i = 0; i < 4; ++i) byte(static_cast<BYTE>(value >> (8 * i)));
    }
    // Rewrites a u32 already written, keeping the sum right.
    void patch(std::size_t at, DWORD value) {
        for (int i = 0; i < 4; ++i) {
            const BYTE b = static_cast<BYTE>(value >> (8 * i));
            if (out_ != nullptr) {
                sum_ -= out_[at + i];
                out_[at + i] = b;
                sum_ += b;
            } else {
                // Without a buffer the old bytes cannot be read back and subtracted, so a patched
                // field must have been written as 0.
                sum_ += b;  // measured bytes were 0
            }
        }
    }
    std::size_t size() const { return size_; }
    DWORD sum() const { return sum_; }

private:
    BYTE* out_;
    std::size_t size_ = 0;
    DWORD sum_ = 0;
};

// Always seven bytes, so the measured size holds even if the clock moves on between the two
// passes.
void writeBuildTime(BlockWriter& block) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    block.byte(static_cast<BYTE>(local.tm_sec));
    block.byte(static_cast<BYTE>(local.tm_min));
    block.byte(static_cast<BYTE>(local.tm_hour));
    block.byte(static_cast<BYTE>(local.tm_mday));
    // tm_mon counts from 0 and tm_year from 1900; the block holds the calendar month and the full
    // year.
    block.byte(static_cast<BYTE>(local.tm_mon + 1));
    block.u16(static_cast<WORD>(local.tm_year + 1900));
}

}  // namespace

int MarkNiceFontChar(NiceFontCharTable& table, int code) {
    // Codes outside the table are ignored. The mark has to be exactly 1, because the encoder
    // counts the entries equal to 1.
    if (code >= 0 && code < 256) table.used[static_cast<std::size_t>(code)] = 1;
    return code;
}

void MarkNiceFontCharRange(NiceFontCharTable& table, int first, int count) {
    // Codes wrap at 256: first 250 with count 10 marks 250 to 255 and then 0 to 3.
    for (int i = 0; i < count; ++i) MarkNiceFontChar(table, (first + i) & 0xFF);
}

void MarkNiceFontChars(NiceFontCharTable& table, const char* text) {
    // The cast to BYTE maps characters above 127 to 128..255; as negative codes they would be
    // ignored.
    for (; text != nullptr && *text != '\0'; ++text) MarkNiceFontChar(table, static_cast<BYTE>(*text));
}

// Returns the size of the block, or 0 when the cell is out of range or the renderer is not ready.
// With a null out it only measures; otherwise out must have room for the size measured with the
// same font and subset.
std::size_t EncodeNiceFontBlock(const NiceFontFace& font, const NiceFontCharTable* subset, BYTE* out) {
    // Width and height are stored in one byte each. A 32 high cell at scale 8 would be 256 high
    // and is refused.
    if (font.width < 1 || font.height < 1 || font.width > kLargestCell || font.height > kLargestCell) return 0;
    const int marked = subset != nullptr ? static_cast<int>(std::count(subset->used.begin(), subset->used.end(), 1u)) : 256;
    // A subset with all 256 characters marked is written as a full block, without a code byte
    // before each glyph.
    const bool partial = marked < 256;
    pageview::CellRenderer renderer(font.face, font.charSet, font.width, font.height, false);
    if (!renderer.Ready()) return 0;
    const std::string name = font.face.substr(0, 255);
    BlockWriter block(out);
    block.byte(1);
    block.u32(kMagic);
    writeBuildTime(block);
    block.byte(static_cast<BYTE>(name.size()));
    for (char c : name) block.byte(static_cast<BYTE>(c));
    block.u32(kBlockVersion);
    const std::size_t sizeAt = block.size();
    block.u32(0);
    block.byte(partial ? 1 : 0);
    block.byte(kGlyphFormat);
    // Bytes per glyph, with rows rounded up to whole bytes: 20 x 32 takes 3 * 32 = 96.
    block.u32(static_cast<DWORD>((font.width + 7) / 8 * font.height));
    const std::size_t countAt = block.size();
    block.u32(0);
    block.byte(0);
    block.byte(static_cast<BYTE>(font.width));
    block.byte(static_cast<BYTE>(font.height));
    DWORD count = 0;
    for (int code = 0; code < 256; ++code) {
        if (partial && subset->used[static_cast<std::size_t>(code)] == 0) continue;
        if (partial) block.byte(static_cast<BYTE>(code));
        for (BYTE b : renderer.Draw(static_cast<BYTE>(code))) block.byte(font.lightOnDark ? b : static_cast<BYTE>(~b));
        ++count;
    }
    block.patch(countAt, count);
    // The 4 is the checksum still to come. Both patches must precede it, because the sum covers
    // the patched fields.
    block.patch(sizeAt, static_cast<DWORD>(block.size() + 4));
    block.u32(block.sum());
    return block.size();
}

DWORD CNiceFont::GetTotalSize() const {
    DWORD total = 0;
    for (int i = 0; i < m_nBlocks; ++i)
        if (m_entries[static_cast<std::size_t>(i)].handle != 0) total += m_entries[static_cast<std::size_t>(i)].size;
    return total;
}

// Walks all entries and resets each freed one, so a second call frees nothing twice.
void CNiceFont::FreeNiceFontImages() {
    for (Entry& entry : m_entries) {
        if (entry.handle != 0) GlobalFree(entry.handle);
        if (entry.handle != 0) entry = Entry{};
    }
    m_nBlocks = 0;
    m_nTotalSize = 0;
}

// Copies the blocks out and leaves fonts empty. When built is FALSE the result is empty, but the
// memory is released all the same.
std::vector<NiceFontImage> TakeNiceFontImages(CNiceFont& fonts, BOOL built) {
    std::vector<NiceFontImage> images;
    for (int index = 0; built && index < fonts.GetBlockCount(); ++index) {
        const CNiceFont::Entry& entry = fonts.GetEntry(index);
        const auto bytes = win32::resolve(entry.handle, entry.size);
        if (bytes.size() == entry.size) images.push_back({entry.sizeKind, std::vector<BYTE>(bytes.begin(), bytes.end())});
    }
    fonts.FreeNiceFontImages();
    return images;
}

// The characters the project's objects show at the size kind.
bool CNiceFont::collect(int sizeKind) {
    m_table.used.fill(0);
    m_table.sizeKind = sizeKind;
    model::PavimoDocServices* document = openDocument();
    // Relies on Build having checked that a project is open.
    CObDataChunkVector objects;
    document->CountObjectUses(objects);
    model::UsedCharacterTable texts;
    texts.sizeClass = sizeKind;
    model::FontCharTable fields;
    fields.size = sizeKind;
    for (CObDataChunk* object : objects) {
        if (const auto* text = dynamic_cast<const CStaticText*>(object)) text->CollectCharacters(texts);
        else if (auto* field = dynamic_cast<CFieldRec*>(object)) field->CollectCharacters(fields);
    }
    // Static texts and fields fill separate tables; a character found in either is marked. The
    // result stays in m_table, where buildSize reads it as the subset.
    for (int code = 0; code < 256; ++code)
        if (texts.used[static_cast<std::size_t>(code)] || fields.used[static_cast<std::size_t>(code)])
            m_table.used[static_cast<std::size_t>(code)] = 1;
    m_table.count = static_cast<int>(std::count(m_table.used.begin(), m_table.used.end(), 1u));
    return m_table.count > 0;
}

// Adds one block to the entries. With usedOnly, m_table must still hold what collect found for
// this size kind.
bool CNiceFont::buildSize(int sizeKind, int scale, bool usedOnly) {
    const sPANELWINDOW& w = PanelWindow();
    NiceFontFace font;
    font.face.assign(w.fonts[0].faceName, strnlen(w.fonts[0].faceName, sizeof w.fonts[0].faceName));
    font.charSet = w.fonts[0].charSet;
    // With an 8 x 16 base cell, scale 4 asks for a 32 x 64 font.
    font.width = scale * (EnumeratedFontWidth() != 0 ? EnumeratedFontWidth() : w.display.charWidth);
    font.height = scale * (EnumeratedFontHeight() != 0 ? EnumeratedFontHeight() : w.display.charHeight);
    font.lightOnDark = model::CurrentPanelPalette().InverseDisplay() || (w.display.displayFlags & 0x0200) != 0;
    const NiceFontCharTable* subset = usedOnly ? &m_table : nullptr;
    const std::size_t size = EncodeNiceFontBlock(font, subset, nullptr);
    if (size == 0) return false;
    const HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<BYTE*>(GlobalLock(handle));
    if (bytes == nullptr) {
        // The lock also fails when the allocation did, so the handle may be 0 here.
        if (handle != 0) GlobalFree(handle);
        return false;
    }
    EncodeNiceFontBlock(font, subset, bytes);
    GlobalUnlock(handle);
    m_entries[static_cast<std::size_t>(m_nBlocks++)] = Entry{sizeKind, handle, static_cast<DWORD>(size)};
    m_nTotalSize += static_cast<DWORD>(size);
    return true;
}

BOOL CNiceFont::Build(BOOL usedCharactersOnly) {
    m_nStatusId = kNiceFontsPrepared;
    // Starts from no entries, so at most the three sizes below are held at once.
    FreeNiceFontImages();
    model::PavimoDocServices* document = openDocument();
    if (document == nullptr) return FALSE;
    m_table.project = document->GetProject();
    constexpr std::pair<int, int> kSizes[] = {{kNiceDouble, 2}, {kNiceLarge, 4}, {kNiceExtraLarge, 8}};
    for (const auto& [kind, scale] : kSizes) {
        // A size no object uses is skipped and is not a failure. If none is used, the result is
        // FALSE while the status stays kNiceFontsPrepared.
        if (!collect(kind)) continue;
        // A size in use that cannot be made is a failure the transfer shows,
        // not a font missing on the panel.
        if (!buildSize(kind, scale, usedCharactersOnly != FALSE)) {
            // Sizes already built are dropped as well, so a failed build never leaves a partial
            // set.
            FreeNiceFontImages();
            m_nStatusId = kNiceFontsFailed;
            return FALSE;
        }
    }
    return m_nBlocks > 0 ? TRUE : FALSE;
}

}  // namespace text
