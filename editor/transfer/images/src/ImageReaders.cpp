/*
 * Loads a project from a ROM file, a ROM set or a USB folder by reading the parts into global
 * memory blocks for the decoders in ImageReaders. Each loader works out where image, recipe
 * defaults and graphics lie and hands them to decodeParts, which decodes the image first and then
 * adds the graphics to the resulting project. decodeParts takes over the image and recipe blocks
 * and frees them. The result is a project handle, or 0 when there is no usable image; missing
 * recipe defaults or graphics do not stop a load.
 */
#include "images/ImageReaders.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "images/RomLayout.h"
#include "win32/memory.h"
#include "win32/path.h"

namespace images {

namespace {

namespace fs = std::filesystem;

// The recipe block of a USB folder carries a 40-byte head whose byte 12 is
// the length of the name "Recipedefault.dat".
constexpr DWORD kRecipeHeadSize = 40;
constexpr std::size_t kRecipeHeadNameLength = 12;
// The largest part one block holds.
constexpr unsigned long long kLargestPart = 0x7FFFFFFF;

// Nothing for a missing file or a folder, but 0 for an empty file, so the loaders can also use it
// as a test for existence.
std::optional<unsigned long long> fileLength(const std::string& path) {
    std::error_code error;
    const fs::path resolved = win32::resolvePath(path);
    if (!fs::is_regular_file(resolved, error)) return std::nullopt;
    const auto size = fs::file_size(resolved, error);
    if (error) return std::nullopt;
    return size;
}

bool readAt(const std::string& path, unsigned long long position, BYTE* into, std::size_t count) {
    std::ifstream file(win32::resolvePath(path), std::ios::binary);
    if (!file) return false;
    file.seekg(static_cast<std::streamoff>(position));
    file.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
    // A short read counts as failure, so true means that the whole buffer was filled.
    return file.gcount() == static_cast<std::streamsize>(count);
}

// The whole file as a block; 0 when missing, empty or unreadable.
HGLOBAL readWhole(const std::string& path, DWORD& size) {
    // Cleared first, so each failure below leaves a size of 0 beside the handle 0.
    size = 0;
    const auto length = fileLength(path);
    if (!length || *length == 0 || *length > kLargestPart) return 0;
    const HGLOBAL block = ReadFilePart(path, static_cast<DWORD>(*length), 0);
    if (block != 0) size = static_cast<DWORD>(*length);
    return block;
}

std::string sibling(const std::string& path, const char* name) {
    return (fs::path(win32::resolvePath(path)).parent_path() / name).string();
}

std::string withExtension(const std::string& path, const char* extension) {
    return fs::path(win32::resolvePath(path)).replace_extension(extension).string();
}

void freeBlock(HGLOBAL block) {
    if (block != 0) GlobalFree(block);
}

// Decodes the image with its recipe defaults, then the graphics image at
// `graphicsAt` of `graphicsFile` (its size from its header with external
// memory, else the whole file when `graphicsFromHeader` is false).
struct GraphicsSource {
    // Empty when there are no graphics to look for, as with the older ROM form.
    std::string file;
    unsigned long long at = 0;
    bool sizeFromHeader = true;  // else the rest of the file
};

// Nothing is reported to the caller: when a check fails, the project simply stays without these
// graphics.
void decodeGraphics(HGLOBAL project, const GraphicsSource& source, bool externalMemory, const ImageReaders& readers) {
    if (!readers.decodeGraphics || source.file.empty()) return;
    const auto length = fileLength(source.file);
    // A start equal to the length means that nothing follows the image.
    if (!length || *length <= source.at) return;
    const unsigned long long available = *length - source.at;
    unsigned long long size = available;
    if (source.sizeFromHeader) {
        std::array<BYTE, kGraphicsHeaderSize> header{};
        if (available < header.size() || !readAt(source.file, source.at, header.data(), header.size())) return;
        size = HeaderSize(header.data());
        // The size in the header counts the header itself. With 4000 bytes left behind `at`, a
        // header size of 4000 passes and 4001 does not.
        if (size < header.size() || size > available) return;
    }
    if (size == 0 || size > kLargestPart) return;
    const HGLOBAL graphics = ReadFilePart(source.file, static_cast<DWORD>(size), source.at);
    if (graphics == 0) return;
    // The decoder only borrows the block, which is freed right after the call, so it must not keep
    // the handle.
    readers.decodeGraphics(project, graphics, static_cast<DWORD>(size), externalMemory);
    GlobalFree(graphics);
}

// Owns `image` and `recipe` from the call on, even when no decoder is set. `graphicsHeader` fixes
// whether the graphics size comes from a header; left empty, the external memory flag reported by
// the image decoder settles it.
HGLOBAL decodeParts(HGLOBAL image, DWORD imageSize, HGLOBAL recipe, GraphicsSource graphics,
                    std::optional<bool> graphicsHeader, const ImageReaders& readers) {
    bool externalMemory = false;
    const HGLOBAL project = image != 0 && readers.decodeImage ? readers.decodeImage(image, imageSize, recipe, externalMemory) : 0;
    // Both are freed before the graphics are read, so the large blocks are not held at the same
    // time.
    freeBlock(recipe);
    freeBlock(image);
    if (project == 0) return 0;
    // Only possible after decodeImage, which sets externalMemory.
    graphics.sizeFromHeader = graphicsHeader.value_or(externalMemory);
    decodeGraphics(project, graphics, externalMemory, readers);
    return project;
}

// A ROM file that starts with the builder's driver header: byte 0 is 1 and
// the rest of the header is zero apart from the size.
bool startsWithDriverHeader(const std::string& path, unsigned long long length, DWORD& driverSize) {
    // A file too short for the header gives false and is then tried in the older form.
    // `driverSize` is set only when the result is true.
    std::array<BYTE, kImageHeaderSize> header{};
    if (length < header.size() || !readAt(path, 0, header.data(), header.size())) return false;
    if (header[0] != 1) return false;
    for (std::size_t at = 1; at < header.size(); ++at)
        if ((at < kHeaderSizeAt || at >= kHeaderSizeAt + 4) && header[at] != 0) return false;
    driverSize = HeaderSize(header.data());
    return true;
}

// The size is dropped, as the image decoder takes the handle alone. No file, or an empty one,
// gives 0 and the image is decoded without recipe defaults.
HGLOBAL recipeOf(const std::string& folderFile, const ImageReaders& readers) {
    DWORD size = 0;
    return readWhole(sibling(folderFile, RecipeFileName(readers.recipeUpload).c_str()), size);
}

// The older form: the image from byte 0, the panel code behind it never
// reaching the codec (the codec reads the image's own length).
HGLOBAL loadImageFirstRomFile(const std::string& path, const ImageReaders& readers) {
    DWORD size = 0;
    const HGLOBAL image = readWhole(path, size);
    if (image == 0) return 0;
    // The empty graphics source makes decodeGraphics return at once.
    return decodeParts(image, size, recipeOf(path, readers), {}, std::nullopt, readers);
}

}  // namespace

std::string RecipeFileName(int recipeUpload) { return recipeUpload == 1 ? "recipe.dat" : kRecipeDefaultsFile; }

// The caller owns the returned block. 0 means failure, including a part that reaches beyond the
// end of the file.
HGLOBAL ReadFilePart(const std::string& path, DWORD count, unsigned long long position) {
    const auto length = fileLength(path);
    // The position is tested first so that the subtraction cannot wrap. In a 100-byte file,
    // position 90 leaves 10 bytes, so a count of 20 is refused.
    if (!length || position > *length || count > *length - position) return 0;
    // One byte is allocated for a count of 0, since a moveable block of size 0 would have no
    // memory behind it.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, count == 0 ? 1 : count);
    const auto target = win32::resolve(block, count);
    if (block == 0 || (count != 0 && target.empty()) || (count != 0 && !readAt(path, position, target.data(), count))) {
        freeBlock(block);
        return 0;
    }
    return block;
}

HGLOBAL LoadProjectFromRomFile(const std::string& path, const ImageReaders& readers) {
    // An ".app" file of the same name marks a ROM set, where the driver has a file of its own and
    // the ROM file holds the image alone.
    if (fileLength(withExtension(path, ".app"))) return LoadProjectFromRomSet(path, readers);
    const auto length = fileLength(path);
    if (!length) return 0;
    DWORD driverSize = 0;
    // The parts lie in the order driver header, driver, image header, image, graphics. With a
    // header size H, a driver of 1000 and an image of 5000 bytes, the image header is at H + 1000,
    // the image at 2H + 1000 and the graphics at 2H + 6000.
    if (!startsWithDriverHeader(path, *length, driverSize)) return loadImageFirstRomFile(path, readers);
    // Every sum in 64 bits: a driver or image size near 4 GB cannot wrap.
    const unsigned long long imageHeaderAt = kImageHeaderSize + static_cast<unsigned long long>(driverSize);
    std::array<BYTE, kImageHeaderSize> imageHeader{};
    if (imageHeaderAt + imageHeader.size() > *length ||
        !readAt(path, imageHeaderAt, imageHeader.data(), imageHeader.size()))
        return 0;
    const unsigned long long imageAt = imageHeaderAt + kImageHeaderSize;
    const DWORD imageSize = HeaderSize(imageHeader.data());
    // An image of size 0, or one that runs past the end of the file, ends the load here before a
    // block is allocated.
    if (imageSize == 0 || imageAt + imageSize > *length) return 0;
    const HGLOBAL image = ReadFilePart(path, imageSize, imageAt);
    if (image == 0) return 0;
    return decodeParts(image, imageSize, recipeOf(path, readers), {path, imageAt + imageSize, true}, true, readers);
}

HGLOBAL LoadProjectFromRomSet(const std::string& path, const ImageReaders& readers) {
    DWORD size = 0;
    const HGLOBAL image = readWhole(path, size);
    if (image == 0) return 0;
    // The graphics fill the ".xsg" file from byte 0, so its length is their size and no header is
    // asked.
    return decodeParts(image, size, recipeOf(path, readers), {withExtension(path, ".xsg"), 0, false}, false, readers);
}

HGLOBAL LoadProjectFromUsbFolder(const std::string& folder, const ImageReaders& readers) {
    // Joining an empty name adds the separator that the file names below are appended to.
    const std::string base = (fs::path(win32::resolvePath(folder)) / "").string();
    DWORD size = 0;
    const HGLOBAL image = readWhole(base + kUsbProjectImage, size);
    if (image == 0) return 0;
    // The recipe file goes behind a 40-byte head, as the codec reads it.
    HGLOBAL recipe = 0;
    const std::string recipeFile = base + RecipeFileName(readers.recipeUpload);
    // The limit is lowered by the head, so the sum stays within the largest part. A 100-byte file
    // becomes a block of 140 bytes with its data from byte 40 on.
    if (const auto length = fileLength(recipeFile); length && *length <= kLargestPart - kRecipeHeadSize) {
        const auto total = static_cast<DWORD>(*length + kRecipeHeadSize);
        recipe = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, total);
        const auto bytes = win32::resolve(recipe, total);
        if (bytes.empty() || !readAt(recipeFile, 0, bytes.data() + kRecipeHeadSize, static_cast<std::size_t>(*length))) {
            freeBlock(recipe);
            // Back to 0, so decodeParts neither passes on nor frees the block a second time; the
            // project then loads without recipe defaults.
            recipe = 0;
        } else {
            // The rest of the head stays zero from the allocation. The length is that of the
            // defaults name, also when the data came from "recipe.dat".
            bytes[kRecipeHeadNameLength] = static_cast<BYTE>(std::strlen(kRecipeDefaultsFile));
        }
    }
    // Whether the graphics file starts with a size header is left to the external memory flag of
    // the decoded image.
    return decodeParts(image, size, recipe, {base + kUsbGraphicsFile, 0, true}, std::nullopt, readers);
}

}  // namespace images
