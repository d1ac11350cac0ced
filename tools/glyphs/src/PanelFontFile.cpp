#include "glyphs/PanelFontFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include "FontFileAccess.h"
#include "PanelFontRecords.h"
#include "win32/file.h"
#include "win32/handle.h"
#include "win32/sysinfo.h"

namespace glyphs {

using namespace panelfont;

namespace {

WORD wordAt(const BYTE* bytes, std::size_t offset) {
    return static_cast<WORD>(bytes[offset] | (bytes[offset + 1] << 8));
}
DWORD dwordAt(const BYTE* bytes, std::size_t offset) {
    return static_cast<DWORD>(wordAt(bytes, offset)) | (static_cast<DWORD>(wordAt(bytes, offset + 2)) << 16);
}

struct ResourceEntry {
    WORD type;
    WORD dataOffset;
    WORD length;  // in the same units; 0 when the table does not say
};

// Checks the DOS and NE headers; answers the status and the file offset of the
// resource table.
int checkModule(FontFileAccess& file, std::uint64_t& resourceTable) {
    DosHeader dos{};
    if (const int status = file.readAt(0, &dos, sizeof dos); status != kFontOk) return status;
    if (dos.signature != kMzSignature) return kFontBadSignature;
    if (dos.neOffset < sizeof dos || dos.neOffset > file.size() - sizeof dos) return kFontBadNeOffset;
    NeHeader ne{};
    if (const int status = file.readAt(dos.neOffset, &ne, sizeof ne); status != kFontOk) return status;
    if (ne.signature != kNeSignature) return kFontBadSignature;
    if (ne.targetSystem != kWindowsTarget) return kFontBadNeOffset;
    if (ne.expectedVersion < kLowestFontSystemVersion || ne.expectedVersion > runningWindowsVersion())
        return kFontBadWindowsVersion;
    if (ne.resourceTableOffset == 0) return kFontNoResourceTable;
    resourceTable = static_cast<std::uint64_t>(dos.neOffset) + ne.resourceTableOffset;
    return kFontOk;
}

// Lists the font directory and font resources in table order.
int listFontResources(FontFileAccess& file, std::uint64_t table, WORD& shift, std::vector<ResourceEntry>& list) {
    if (file.readAt(table, &shift, sizeof shift) != kFontOk || shift > kLargestAlignmentShift)
        return kFontNoResourceList;
    std::uint64_t at = table + sizeof shift;
    for (;;) {
        ResourceTypeRecord type{};
        if (const int status = file.readAt(at, &type, sizeof type); status != kFontOk) return status;
        if (type.typeId == 0) break;
        if (type.typeId == kFontDirectoryType || type.typeId == kFontType) {
            for (WORD i = 0; i < type.count; ++i) {
                ResourceNameRecord name{};
                if (const int status = file.readAt(at + sizeof type + i * sizeof name, &name, sizeof name);
                    status != kFontOk)
                    return status;
                try {
                    list.push_back({type.typeId, name.dataOffset, name.length});
                } catch (const std::bad_alloc&) {
                    return kFontOutOfMemory;
                }
            }
        }
        at += sizeof type + static_cast<std::uint64_t>(type.count) * sizeof(ResourceNameRecord);
        if (at > file.size()) return kFontReadFailure;
    }
    return list.empty() ? kFontNoFontResources : kFontOk;
}

DWORD characterEntrySize(int version) { return version < 0x0300 ? 4u : 6u; }
DWORD characterTableStart(int version) { return version < 0x0300 ? kVersion2HeaderSize : kVersion3HeaderSize; }

// The file offset of a glyph, from its entry in the character table.
int glyphOffset(FontFileAccess& file, std::uint64_t table, std::uint64_t fontStart, int version, int index,
                std::uint64_t& offset) {
    const std::uint64_t entry = table + static_cast<std::uint64_t>(index) * characterEntrySize(version) + 2;
    BYTE bytes[4] = {};
    const DWORD size = version < 0x0300 ? 2u : 4u;
    if (const int status = file.readAt(entry, bytes, size); status != kFontOk) return status;
    offset = fontStart + (size == 2 ? wordAt(bytes, 0) : dwordAt(bytes, 0));
    return kFontOk;
}

// Where a listed resource ends: where its length says, but never past the end
// of the file nor past the start of another listed resource that follows it,
// so that nothing written into it reaches a neighbour.
std::uint64_t resourceEnd(const std::vector<ResourceEntry>& list, std::size_t which, WORD shift,
                          std::uint64_t fileSize) {
    const std::uint64_t start = static_cast<std::uint64_t>(list[which].dataOffset) << shift;
    std::uint64_t end = fileSize;
    if (list[which].length != 0) end = std::min(end, start + (static_cast<std::uint64_t>(list[which].length) << shift));
    for (const ResourceEntry& other : list) {
        const std::uint64_t otherStart = static_cast<std::uint64_t>(other.dataOffset) << shift;
        if (otherStart > start) end = std::min(end, otherStart);
    }
    return end;
}

// Where the face name lies in the directory block: after the device name's
// terminator; npos when the block holds no terminated device name.
std::size_t directoryFaceOffset(const std::array<BYTE, kFontDirectoryBlockSize>& block) {
    const auto deviceEnd = std::find(block.begin() + kDirectoryNamesOffset, block.end(), BYTE{0});
    if (deviceEnd == block.end()) return std::string::npos;
    return static_cast<std::size_t>(deviceEnd - block.begin()) + 1;
}

}  // namespace

// The walk over the first two font resources, reading (Open) or writing
// (Save). Reading takes the last raster font met; writing puts the header
// block and the face name back into that same resource only, so that a vector
// font beside it is never overwritten.
class FontFileWalk {
public:
    FontFileWalk(PanelFontFile& font, FontFileAccess& file, bool writing)
        : font_(font), file_(file), writing_(writing) {}

    // The file offset of the character table, 0 on failure.
    DWORD run(std::uint64_t resourceTable) {
        WORD shift = 0;
        std::vector<ResourceEntry> list;
        if (const int status = listFontResources(file_, resourceTable, shift, list); status != kFontOk) {
            font_.status_ = status;
            return 0;
        }
        font_.severalFonts_ = list.size() > 2;
        DWORD table = 0;
        for (std::size_t i = 0; i < list.size() && i < 2; ++i) {
            const std::uint64_t start = static_cast<std::uint64_t>(list[i].dataOffset) << shift;
            const std::uint64_t end = resourceEnd(list, i, shift, file_.size());
            const int status = list[i].type == kFontDirectoryType ? transferDirectory(start, end)
                                                                   : transferFont(start, end, static_cast<int>(i), table);
            if (status != kFontOk) {
                font_.status_ = status;
                return 0;
            }
        }
        if (table == 0 && font_.status_ == kFontOk) font_.status_ = kFontNoFontResources;
        return table;
    }

private:
    // A directory shorter than the block is written only as far as it goes.
    int transferDirectory(std::uint64_t start, std::uint64_t end) {
        auto& block = font_.directory_;
        if (writing_) {
            const auto bytes = static_cast<DWORD>(std::min<std::uint64_t>(block.size(), end > start ? end - start : 0));
            return file_.writeAt(start, block.data(), bytes);
        }
        if (const int status = file_.readAt(start, block.data(), block.size()); status != kFontOk) return status;
        font_.directoryFaceRoom_ = directoryFaceRoom(end > start ? end - start : 0);
        return kFontOk;
    }

    // The bytes the face name may take in the directory block, its terminator
    // included: up to the end of the directory, or, when another font's entry
    // follows, as many as the name there has now.
    std::size_t directoryFaceRoom(std::uint64_t length) const {
        const auto& block = font_.directory_;
        const std::size_t valid = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), length));
        const std::size_t faceAt = directoryFaceOffset(block);
        if (faceAt == std::string::npos) return PanelFontFile::kNoDirectoryFace;  // the name is never written there
        if (faceAt >= valid) return 0;
        if (wordAt(block.data(), 0) <= 1) return valid - faceAt;
        const auto nameEnd = std::find(block.begin() + static_cast<std::ptrdiff_t>(faceAt),
                                       block.begin() + static_cast<std::ptrdiff_t>(valid), BYTE{0});
        return std::min(static_cast<std::size_t>(nameEnd - block.begin()) + 1 - faceAt, valid - faceAt);
    }

    int transferFont(std::uint64_t start, std::uint64_t end, int entry, DWORD& table) {
        if (writing_) return entry == font_.fontEntry_ ? writeFont(start, table) : kFontOk;
        std::array<BYTE, kFontHeaderBlockSize> header{};
        if (const int status = file_.readAt(start, header.data(), header.size()); status != kFontOk) return status;
        if (wordAt(header.data(), kFontTypeField) & 1) return kFontOk;  // vector fonts are skipped
        return readFont(start, end, entry, header, table);
    }

    // A face name near the end of the file is read as far as the file goes;
    // it may be rewritten only within its own resource.
    int readFont(std::uint64_t start, std::uint64_t end, int entry, const std::array<BYTE, kFontHeaderBlockSize>& header,
                 DWORD& table) {
        std::array<BYTE, kFaceNameSize> face{};
        const std::uint64_t faceAt = start + dwordAt(header.data(), kFaceNameOffsetField);
        if (faceAt >= file_.size()) return kFontReadFailure;
        const auto available = static_cast<DWORD>(std::min<std::uint64_t>(face.size(), file_.size() - faceAt));
        if (const int status = file_.readAt(faceAt, face.data(), available); status != kFontOk) return status;
        const int version = wordAt(header.data(), kFontVersionField);
        const std::uint64_t characters = start + characterTableStart(version);
        if (characters > file_.size()) return kFontReadFailure;
        font_.header_ = header;
        font_.face_ = face;
        font_.version_ = version;
        font_.height_ = wordAt(header.data(), kPixelHeightField);
        font_.width_ = wordAt(header.data(), kMaximumWidthField);
        font_.first_ = header[kFirstCodeField];
        font_.last_ = header[kLastCodeField];
        font_.default_ = header[kDefaultCodeField];
        font_.fontStart_ = static_cast<DWORD>(start);
        font_.fontEntry_ = entry;
        font_.faceRoom_ = end > faceAt ? static_cast<std::size_t>(std::min<std::uint64_t>(face.size(), end - faceAt)) : 0;
        table = static_cast<DWORD>(characters);
        return kFontOk;
    }

    int writeFont(std::uint64_t start, DWORD& table) {
        if (const int status = file_.writeAt(start, font_.header_.data(), font_.header_.size()); status != kFontOk)
            return status;
        const std::uint64_t faceAt = start + dwordAt(font_.header_.data(), kFaceNameOffsetField);
        if (const int status = file_.writeAt(faceAt, font_.face_.data(), static_cast<DWORD>(font_.faceRoom_));
            status != kFontOk)
            return status;
        font_.fontStart_ = static_cast<DWORD>(start);
        table = static_cast<DWORD>(start + characterTableStart(font_.version_));
        return kFontOk;
    }

    PanelFontFile& font_;
    FontFileAccess& file_;
    bool writing_;
};

GlyphCell whiteCell() {
    GlyphCell cell;
    std::memset(cell.bytes, 0xFF, sizeof cell.bytes);
    return cell;
}

GlyphCell cellFromGlyph(const BYTE* glyph, int width, int height) {
    GlyphCell cell = whiteCell();
    const int columns = (width + 7) / 8;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < height; ++r) cell.bytes[2 * r + c] = static_cast<BYTE>(~glyph[c * height + r]);
    return cell;
}

void glyphFromCell(const GlyphCell& cell, int width, int height, BYTE* glyph) {
    const int columns = (width + 7) / 8;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < height; ++r) glyph[c * height + r] = static_cast<BYTE>(~cell.bytes[2 * r + c]);
}

std::string fileTitleOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

PanelFontFile::PanelFontFile() { cells_.fill(whiteCell()); }

FontOpenResult PanelFontFile::open(const std::string& path) {
    PanelFontFile next;
    FontFileAccess file;
    std::uint64_t resourceTable = 0;
    if (!file.open(path, false)) {
        status_ = kFontCannotOpen;
        return FontOpenResult::CannotOpen;
    }
    if (const int status = checkModule(file, resourceTable); status != kFontOk) {
        status_ = status;
        return FontOpenResult::CannotOpen;
    }
    const DWORD table = FontFileWalk(next, file, false).run(resourceTable);
    // A cell holds 16 x 16 pixels; a larger font, or one without characters,
    // cannot be edited here.
    if (table == 0 || next.height_ < 1 || next.height_ > kCellRows || next.width_ < 1 ||
        next.width_ > kCellPixels || next.first_ > next.last_) {
        status_ = table == 0 ? next.status_ : kFontNoFontResources;
        return FontOpenResult::NoFontData;
    }
    std::vector<BYTE> glyph(static_cast<std::size_t>(next.glyphBytes()));
    for (int code = next.first_; code <= next.last_; ++code) {
        std::uint64_t at = 0;
        int status = glyphOffset(file, table, next.fontStart_, next.version_, code - next.first_, at);
        if (status == kFontOk) status = file.readAt(at, glyph.data(), static_cast<DWORD>(glyph.size()));
        if (status != kFontOk) {
            status_ = status;
            return FontOpenResult::CannotReadCharacters;
        }
        next.cells_[code - next.first_] = cellFromGlyph(glyph.data(), next.width_, next.height_);
    }
    next.characterTable_ = table;
    next.fileSize_ = file.size();
    next.path_ = path;
    next.title_ = fileTitleOf(path);
    next.open_ = true;
    *this = next;
    status_ = kFontOk;
    return FontOpenResult::Ok;
}

bool PanelFontFile::writeInto(const std::string& source, const std::string& target) {
    FontFileAccess file;
    std::uint64_t resourceTable = 0;
    // Saved as another file, the source is only read: an installed font is read-only.
    if (!file.open(source, true, source == target)) {
        status_ = kFontCannotOpen;
        return false;
    }
    if (const int status = checkModule(file, resourceTable); status != kFontOk) {
        status_ = status;
        return false;
    }
    status_ = kFontOk;
    const DWORD table = FontFileWalk(*this, file, true).run(resourceTable);
    if (table == 0) return false;
    std::vector<BYTE> glyph(static_cast<std::size_t>(glyphBytes()));
    for (int code = first_; code <= last_; ++code) {
        std::uint64_t at = 0;
        int status = glyphOffset(file, table, fontStart_, version_, code - first_, at);
        glyphFromCell(cells_[code - first_], width_, height_, glyph.data());
        if (status == kFontOk) status = file.writeAt(at, glyph.data(), static_cast<DWORD>(glyph.size()));
        if (status != kFontOk) {
            status_ = status;
            return false;
        }
    }
    if (const int status = file.commit(target); status != kFontOk) {
        status_ = status;
        return false;
    }
    return true;
}

bool PanelFontFile::save() { return open_ && writeInto(path_, path_); }

bool PanelFontFile::faceNameFits(const std::string& name) const {
    return name.size() < faceRoom_ && (directoryFaceRoom_ == kNoDirectoryFace || name.size() < directoryFaceRoom_);
}

std::string PanelFontFile::saveAsFaceName(const std::string& newPath, bool rename) const {
    std::string name = rename ? fileTitleOf(newPath) : faceName();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name.substr(0, std::min(name.find('.'), std::size_t{8}));
}

void PanelFontFile::setFaceName(const std::string& name) {
    // Only the name and its terminator change; the bytes after it stay as read.
    std::memcpy(face_.data(), name.c_str(), std::min(name.size() + 1, face_.size()));
    face_.back() = 0;
    const std::size_t faceAt = directoryFaceOffset(directory_);
    if (faceAt == std::string::npos || faceAt >= directory_.size()) return;  // no room after the device name
    const std::size_t room = directory_.size() - faceAt;
    const std::size_t length = std::min(name.size(), room - 1);
    std::memcpy(directory_.data() + faceAt, name.data(), length);
    directory_[faceAt + length] = 0;
}

bool PanelFontFile::saveAs(const std::string& newPath, bool rename) {
    if (!open_) return false;
    const std::string name = saveAsFaceName(newPath, rename);
    // The file keeps its layout: a name longer than the room the file has
    // for it would overwrite what follows (in a packed file, the next font).
    if (!faceNameFits(name)) {
        status_ = kFontWriteFailure;
        return false;
    }
    const auto savedFace = face_;
    const auto savedDirectory = directory_;
    setFaceName(name);
    // The font file's bytes with the edits go to the new file in one step:
    // a file already there stays whole until the new one is.
    if (!writeInto(path_, newPath)) {
        face_ = savedFace;
        directory_ = savedDirectory;
        return false;
    }
    path_ = newPath;
    title_ = fileTitleOf(newPath);
    return true;
}

bool PanelFontFile::copyFile(const std::string& source, const std::string& target) {
    return win32::copyFileContents(source, target);
}

std::string PanelFontFile::faceName() const {
    const auto end = std::find(face_.begin(), face_.end(), BYTE{0});
    return std::string(face_.begin(), end);
}

std::string PanelFontFile::copyright() const {
    const auto* begin = header_.data() + kHeaderCopyrightOffset;
    const auto* end = std::find(begin, begin + kCopyrightSize, BYTE{0});
    return std::string(begin, end);
}

void PanelFontFile::setCopyright(const std::string& text) {
    // Both copies: the font's header and the directory's entry of it.
    for (BYTE* field : {header_.data() + kHeaderCopyrightOffset, directory_.data() + kDirectoryCopyrightOffset}) {
        std::memset(field, 0, kCopyrightSize);
        std::memcpy(field, text.data(), std::min(text.size(), kCopyrightSize - 1));
    }
}

int PanelFontFile::internalLeading() const { return wordAt(header_.data(), kInternalLeadingField); }
int PanelFontFile::externalLeading() const { return wordAt(header_.data(), kExternalLeadingField); }
int PanelFontFile::characterSet() const { return header_[kCharacterSetField]; }

}  // namespace glyphs
