/*
 * Reads bitmap fonts out of 16-bit NE module files, keeps them registered by path, and picks and
 * samples one for a requested size. addRasterFontFile loads a file through parseFonFile, which
 * walks the resource table and hands each font resource to parseFont. The faces go into a registry
 * that counts references per path. chooseRasterFont searches it and fills a RasterChoice with a
 * face and whole-number scales, from which Width and Ink answer for single characters. The choice
 * points into the registry, so it may be used only while the font's file stays registered.
 */
#include "raster_fonts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "win32/path.h"

namespace win32::ui {
namespace {

// NE module and raster font resource layout (all numbers little-endian).
constexpr std::size_t kNeOffsetField = 0x3C;
constexpr std::size_t kResourceTableField = 0x24;
// The high bit marks a type given by number instead of by name; 8 is the number for fonts.
constexpr WORD kFontResourceType = 0x8008;
constexpr std::size_t kTypeRecordBytes = 8;
constexpr std::size_t kNameRecordBytes = 12;
// Offsets and lengths in the table are 16-bit, so a shift of at most 16 keeps the shifted values
// within 32 bits.
constexpr WORD kLargestShift = 16;
// This and the following field offsets count from the start of the font resource, not of the file.
constexpr std::size_t kFontTypeField = 66;
constexpr std::size_t kAscentField = 74;
constexpr std::size_t kCharSetField = 85;
constexpr std::size_t kPixWidthField = 86;
constexpr std::size_t kPixHeightField = 88;
constexpr std::size_t kAverageWidthField = 91;
constexpr std::size_t kMaximumWidthField = 93;
constexpr std::size_t kFirstCharField = 95;
constexpr std::size_t kLastCharField = 96;
constexpr std::size_t kDefaultCharField = 97;
constexpr std::size_t kFaceField = 105;
constexpr std::size_t kVersion2Table = 118;
constexpr std::size_t kVersion3Table = 148;
// Bounds both sides of a character, which limits one bitmap to 32 byte columns of 255 rows, or
// 8160 bytes.
constexpr int kLargestCell = 255;

// A bounded view of the file: reads past the end answer false.
class Bytes {
public:
    explicit Bytes(const std::vector<BYTE>& bytes) : bytes_(bytes) {}
    bool word(std::size_t at, WORD& value) const { return read(at, &value, sizeof value); }
    bool dword(std::size_t at, DWORD& value) const { return read(at, &value, sizeof value); }
    bool byte(std::size_t at, BYTE& value) const { return read(at, &value, sizeof value); }
    std::size_t size() const { return bytes_.size(); }
    // Unlike the readers above, this does not check the offset; callers must have done so.
    const BYTE* at(std::size_t offset) const { return bytes_.data() + offset; }

private:
    bool read(std::size_t at, void* out, std::size_t size) const {
        // Comparing with what is left avoids adding at and size, which could overflow, and the
        // first test keeps the subtraction from wrapping. A failed read leaves the caller's value
        // unchanged.
        if (at > bytes_.size() || size > bytes_.size() - at) return false;
        std::memcpy(out, bytes_.data() + at, size);
        return true;
    }
    // Only a reference, so the vector must outlive the view.
    const std::vector<BYTE>& bytes_;
};

// Stops at a zero byte, at the end of the file or at LF_FACESIZE - 1 characters, the longest name
// a LOGFONT can hold.
std::string faceAt(const Bytes& file, std::size_t at) {
    std::string face;
    while (at < file.size() && *file.at(at) != 0 && face.size() < LF_FACESIZE - 1) face.push_back(static_cast<char>(*file.at(at++)));
    return face;
}

// One raster font resource starting at `start` of `length` bytes.
bool parseFont(const Bytes& file, std::size_t start, std::size_t length, RasterFace& font) {
    // A false return can leave the face partly filled, so the caller must drop it.
    if (start > file.size() || length > file.size() - start) return false;
    WORD version = 0, type = 0, pixWidth = 0, pixHeight = 0, average = 0, maximum = 0, ascent = 0;
    BYTE first = 0, last = 0, fallback = 0, charSet = 0;
    DWORD face = 0;
    if (!file.word(start, version) || !file.word(start + kFontTypeField, type) ||
        !file.word(start + kAscentField, ascent) || !file.byte(start + kCharSetField, charSet) ||
        !file.word(start + kPixWidthField, pixWidth) || !file.word(start + kPixHeightField, pixHeight) ||
        !file.word(start + kAverageWidthField, average) || !file.word(start + kMaximumWidthField, maximum) ||
        !file.byte(start + kFirstCharField, first) || !file.byte(start + kLastCharField, last) ||
        !file.byte(start + kDefaultCharField, fallback) || !file.dword(start + kFaceField, face))
        return false;
    if ((type & 1) != 0 || (version != 0x200 && version != 0x300)) return false;  // vector fonts are not drawn
    // A zero height has to be refused because chooseRasterFont divides by it.
    if (last < first || pixHeight == 0 || pixHeight > kLargestCell) return false;
    const bool wide = version == 0x300;
    const std::size_t table = start + (wide ? kVersion3Table : kVersion2Table);
    // A table entry is a width word followed by the bitmap's offset, a word in version 2 and a
    // dword in version 3.
    const std::size_t entryBytes = wide ? 6 : 4;
    font.height = pixHeight;
    font.averageWidth = average != 0 ? average : pixWidth;
    font.maximumWidth = maximum;
    font.ascent = ascent;
    font.first = first;
    font.last = last;
    // The file stores the default character relative to the first: first 32 and stored 14 mean
    // code 46.
    font.defaultChar = first + fallback;
    font.charSet = charSet;
    // The name's offset counts from the resource's start. One outside the resource gives an empty
    // name, and parseFonFile leaves out fonts without one.
    font.face = face < length ? faceAt(file, start + face) : std::string();
    // The counter is an int because a BYTE would wrap at 255 and never end the loop when last is
    // 255.
    for (int code = first; code <= last; ++code) {
        // In a version 2 font that starts at code 32, code 65 has its entry 33 * 4 = 132 bytes
        // into the table.
        const std::size_t entry = table + static_cast<std::size_t>(code - first) * entryBytes;
        WORD width = 0;
        DWORD offset = 0;
        WORD shortOffset = 0;
        if (!file.word(entry, width)) return false;
        if (wide ? !file.dword(entry + 2, offset) : !file.word(entry + 2, shortOffset)) return false;
        if (!wide) offset = shortOffset;
        if (width > kLargestCell) return false;
        const std::size_t columns = (width + 7u) / 8u;
        const std::size_t bytes = columns * pixHeight;
        // The whole bitmap must lie inside the resource, which was checked against the file above.
        // The unchecked at() calls below rely on this.
        if (offset > length || bytes > length - offset) return false;
        // The file keeps each byte column top to bottom, column after column.
        std::vector<BYTE> rows(bytes, 0);
        // Turns the columns into rows, the order Ink reads. For a character 9 wide and 16 high
        // there are 2 columns, and column 1, row 5 moves from byte 21 to byte 11.
        for (std::size_t column = 0; column < columns; ++column)
            for (std::size_t row = 0; row < pixHeight; ++row)
                rows[row * columns + column] = *file.at(start + offset + column * pixHeight + row);
        // Widths and rows grow together, so code - first indexes both.
        font.widths.push_back(width);
        font.rows.push_back(std::move(rows));
    }
    return true;
}

struct Registered {
    std::vector<std::shared_ptr<RasterFace>> fonts;
    // Successful addRasterFontFile calls not yet undone by a removal.
    int references = 0;
};

// Path → its fonts. Only the GUI thread reaches it, as with the other
// font resources.
std::map<std::string, Registered>& registry() {
    static std::map<std::string, Registered> table;
    return table;
}

// Ignores case. The sizes are compared first because std::equal reads as many characters from b as
// a has, and the casts are there because tolower must not be given a negative char.
bool sameFace(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Damage does not raise an error: the walk stops and the fonts found so far are returned, none if
// the headers do not match.
std::vector<RasterFace> parseFonFile(const std::vector<BYTE>& bytes) {
    const Bytes file(bytes);
    std::vector<RasterFace> fonts;
    WORD mz = 0, ne = 0, tableOffset = 0, shift = 0;
    DWORD neOffset = 0;
    if (!file.word(0, mz) || mz != 0x5A4D || !file.dword(kNeOffsetField, neOffset)) return fonts;
    if (!file.word(neOffset, ne) || ne != 0x454E || !file.word(neOffset + kResourceTableField, tableOffset)) return fonts;
    // The resource table's offset counts from the NE header, not from the start of the file.
    std::size_t at = static_cast<std::size_t>(neOffset) + tableOffset;
    // The table's first word is the shift for all its offsets and lengths. With shift 4, a stored
    // offset of 0x20 means byte 512.
    if (!file.word(at, shift) || shift > kLargestShift) return fonts;
    at += 2;
    for (;;) {
        WORD type = 0, count = 0;
        // A type of 0 ends the table.
        if (!file.word(at, type) || type == 0 || !file.word(at + 2, count)) break;
        at += kTypeRecordBytes;
        for (WORD i = 0; i < count; ++i, at += kNameRecordBytes) {
            WORD offset = 0, length = 0;
            if (!file.word(at, offset) || !file.word(at + 2, length)) return fonts;
            // The loop header still steps over the record, which is needed to reach the next type.
            if (type != kFontResourceType) continue;
            RasterFace font;
            const std::size_t start = static_cast<std::size_t>(offset) << shift;
            const std::size_t size = static_cast<std::size_t>(length) << shift;
            // A resource may end past the file's last byte by its alignment.
            if (parseFont(file, start, std::min(size, start <= file.size() ? file.size() - start : 0), font) &&
                !font.face.empty())
                fonts.push_back(std::move(font));
        }
    }
    return fonts;
}

int RasterChoice::Width(BYTE code) const {
    // A code outside the font's range is shown as the default character. That index comes from the
    // file too, so it is checked below; a bad one gives width 0 here and no ink in Ink.
    const int index = (code < font->first || code > font->last) ? font->defaultChar - font->first : code - font->first;
    if (index < 0 || index >= static_cast<int>(font->widths.size())) return 0;
    return font->widths[static_cast<std::size_t>(index)] * scaleX;
}

bool RasterChoice::Ink(BYTE code, int x, int y) const {
    const int index = (code < font->first || code > font->last) ? font->defaultChar - font->first : code - font->first;
    // Negative positions must be refused before the division, which rounds toward zero and would
    // turn -1 at scale 2 into column 0.
    if (index < 0 || index >= static_cast<int>(font->widths.size()) || x < 0 || y < 0) return false;
    // Division repeats each font pixel: at scale 2, x of 6 and 7 both read column 3. Both scales
    // must be at least 1, as chooseRasterFont sets them.
    const int column = x / scaleX, row = y / scaleY;
    const int width = font->widths[static_cast<std::size_t>(index)];
    if (column >= width || row >= font->height) return false;
    const std::vector<BYTE>& rows = font->rows[static_cast<std::size_t>(index)];
    const int columns = (width + 7) / 8;
    // The leftmost pixel is a byte's highest bit, so column 10 is in the row's second byte,
    // shifted right by 5.
    return (rows[static_cast<std::size_t>(row * columns + column / 8)] >> (7 - column % 8)) & 1;
}

int addRasterFontFile(const std::string& path) {
    // Creates an empty entry for a new path. The path is compared as spelled, so two spellings of
    // one file are loaded and counted separately.
    Registered& entry = registry()[path];
    // A file already registered is not read again; only its count goes up.
    if (entry.fonts.empty()) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (RasterFace& font : parseFonFile(bytes)) entry.fonts.push_back(std::make_shared<RasterFace>(std::move(font)));
    }
    if (entry.fonts.empty()) {
        // A file that is missing or has no usable font must not leave its empty entry behind.
        registry().erase(path);
        return 0;
    }
    ++entry.references;
    return static_cast<int>(entry.fonts.size());
}

bool removeRasterFontFile(const std::string& path) {
    const auto found = registry().find(path);
    if (found == registry().end()) return false;
    // The last removal frees the faces, so pointers got from rasterSizesOf or kept in a
    // RasterChoice must not be used afterwards.
    if (--found->second.references <= 0) registry().erase(found);
    return true;
}

// Sizes come in order of path and then of place in the file. This decides ties in
// chooseRasterFont, which keeps the first of equals.
std::vector<const RasterFace*> rasterSizesOf(const std::string& face) {
    std::vector<const RasterFace*> sizes;
    for (const auto& [path, entry] : registry())
        for (const auto& font : entry.fonts)
            if (sameFace(font->face, face)) sizes.push_back(font.get());
    return sizes;
}

bool isRasterFace(const std::string& face) { return !rasterSizesOf(face).empty(); }

bool chooseRasterFont(const LOGFONT& request, RasterChoice& choice) {
    const std::vector<const RasterFace*> sizes = rasterSizesOf(request.lfFaceName);
    if (sizes.empty()) return false;
    // The sign is dropped, so -16 and 16 ask for the same height.
    const int height = std::abs(request.lfHeight);
    const int width = std::abs(request.lfWidth);
    const RasterFace* best = nullptr;
    int scale = 1;
    // An exact height wins first; a requested width of 0 accepts any width.
    const auto exact = std::find_if(sizes.begin(), sizes.end(), [&](const RasterFace* f) {
        return f->height == height && (width == 0 || f->averageWidth == width);
    });
    if (exact == sizes.end() && height > 0) {
        // Next comes the tallest size that divides the request evenly. With sizes 8, 12 and 16, a
        // height of 24 takes 12 at scale 2. If none divides it, the tallest size not above the
        // request is used unscaled, so 20 takes 16.
        for (const RasterFace* f : sizes)
            if (height % f->height == 0 && (width == 0 || width % f->averageWidth == 0) &&
                (best == nullptr || f->height > best->height))
                best = f;
        if (best != nullptr) scale = height / best->height;
        else
            for (const RasterFace* f : sizes)
                if (f->height <= height && (best == nullptr || f->height > best->height)) best = f;
    }
    if (exact != sizes.end()) best = *exact;
    // Reached when the height is 0 or below every size: the smallest one is used unscaled.
    if (best == nullptr)
        best = *std::min_element(sizes.begin(), sizes.end(),
                                 [](const RasterFace* a, const RasterFace* b) { return a->height < b->height; });
    choice.font = best;
    choice.scaleY = scale;
    // The width may scale separately. Asking for height 16 and width 24 of a font 16 high and 8
    // wide on average gives scaleY 1 and scaleX 3. A width of 0 or one that does not divide evenly
    // follows the vertical scale.
    choice.scaleX = (width != 0 && best->averageWidth != 0 && width % best->averageWidth == 0) ? width / best->averageWidth
                                                                                              : scale;
    return true;
}

}  // namespace win32::ui
