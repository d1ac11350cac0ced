/*
 * Stores a catalogue as one list file plus a folder of numbered data files, and reads both back.
 * Encode and Decode turn the object list into bytes and back through Writer and Reader, whose
 * field order must match exactly. The list holds labels, icons and data file names, while the
 * clipboard blocks themselves lie in the folder. Save therefore names and writes the blocks before
 * it encodes the list, and Open decodes the list before it loads the blocks. Both paths depend on
 * m_strPath, from which the folder is derived, and on m_nNextNumber, which supplies new file
 * names.
 */
#include "mcat/CCatalogue.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "win32/file.h"
#include "win32/path.h"
#include "win32ui/clipboard.h"

namespace {

// Four separate characters with no terminating zero, so the magic is written and compared by its
// size and not as a string.
constexpr char kMagic[4] = {'P', 'C', 'A', 'T'};
constexpr WORD kVersion = 1;
// Limits a damaged file cannot talk the reader past.
constexpr DWORD kMaxObjects = 100000;
constexpr WORD kMaxFormats = 64;
constexpr std::uintmax_t kMaxDataFile = 256u << 20;
// A DIB stored as a file gets the 14-byte file header of a .bmp file.
constexpr std::size_t kBmpFileHeader = 14;

// Builds the list in memory, packed without padding and in the machine's own byte order. Variable
// data carries its length in front: a WORD for text, a DWORD for blocks, so "Lamp" takes 2 + 4 = 6
// bytes.
class Writer {
public:
    void word(WORD value) { raw(&value, sizeof value); }
    void dword(DWORD value) { raw(&value, sizeof value); }
    void text(const std::string& value) {
        word(static_cast<WORD>(value.size()));
        raw(value.data(), value.size());
    }
    void block(const std::vector<BYTE>& value) {
        dword(static_cast<DWORD>(value.size()));
        raw(value.data(), value.size());
    }
    void raw(const void* data, std::size_t size) {
        const auto* first = static_cast<const BYTE*>(data);
        bytes.insert(bytes.end(), first, first + size);
    }
    std::vector<BYTE> bytes;
};

// Reads within the bytes only: every read past the end fails.
class Reader {
public:
    // Keeps a reference and no copy, so the byte vector has to outlive the reader.
    explicit Reader(const std::vector<BYTE>& bytes) : bytes_(bytes) {}
    bool raw(void* out, std::size_t size) {
        // Compares with what is left instead of adding to at_, which could wrap for a huge size.
        // at_ never passes the end, so the subtraction cannot go below zero.
        if (size > bytes_.size() - at_) return false;
        std::memcpy(out, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }
    std::optional<WORD> word() {
        WORD value = 0;
        return raw(&value, sizeof value) ? std::optional<WORD>(value) : std::nullopt;
    }
    std::optional<DWORD> dword() {
        DWORD value = 0;
        return raw(&value, sizeof value) ? std::optional<DWORD>(value) : std::nullopt;
    }
    std::optional<std::string> text() {
        const auto length = word();
        // The length is checked against the remaining bytes before anything is allocated, so a
        // false length costs no memory. After a failure at_ already stands behind the length
        // field; the reader does not step back.
        if (!length || *length > bytes_.size() - at_) return std::nullopt;
        std::string value(reinterpret_cast<const char*>(bytes_.data() + at_), *length);
        at_ += *length;
        return value;
    }
    std::optional<std::vector<BYTE>> block() {
        const auto length = dword();
        if (!length || *length > bytes_.size() - at_) return std::nullopt;
        std::vector<BYTE> value(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(at_ + *length));
        at_ += *length;
        return value;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    const std::vector<BYTE>& bytes_;
    std::size_t at_ = 0;
};

// A data file name the catalogue wrote: a plain name inside the data folder.
bool isPlainFileName(const std::string& name) {
    // Separators and the colon are refused because the name is later joined to the folder path:
    // "7.bmp" passes, "..\x" and "C:x" do not. An empty name fails too, so a block has to get its
    // file name before it is encoded.
    return !name.empty() && name.size() < 64 && name.find_first_of("/\\:") == std::string::npos && name != "." &&
           name != "..";
}

// Writes the fields in the order readObject takes them: label, icon size, image, mask, format
// count, then a format name and file name for each block. The blocks' bytes are left out, since
// they go to the data files.
bool writeObject(Writer& out, const CCatalogueOb& object) {
    out.text(object.GetLabel().GetString());
    out.word(static_cast<WORD>(object.GetIconSize()));
    out.block(object.GetIconImage());
    out.block(object.GetIconMask());
    out.word(static_cast<WORD>(object.GetAllData().size()));
    for (const CCatalogueOb::Data& data : object.GetAllData()) {
        out.text(data.formatName);
        out.text(data.fileName);
    }
    return true;
}

// Returns null for a damaged record, which makes Decode refuse the whole list. The objects it
// returns have empty blocks; Open fills them from the data files.
std::unique_ptr<CCatalogueOb> readObject(Reader& in, const CString& path) {
    auto object = std::make_unique<CCatalogueOb>(path);
    const auto label = in.text();
    const auto size = in.word();
    auto image = in.block();
    auto mask = in.block();
    const auto formats = in.word();
    // The five reads above run even when an earlier one failed, and one missing value is enough to
    // refuse the object. The format limit is tested last, once the optional is known to hold a
    // value.
    if (!label || !size || !image || !mask || !formats || *formats > kMaxFormats) return nullptr;
    object->SetLabel(label->c_str());
    object->SetIconBytes(std::move(*image), std::move(*mask), *size);
    for (WORD i = 0; i < *formats; ++i) {
        const auto name = in.text();
        const auto file = in.text();
        if (!name || !file || !isPlainFileName(*file)) return nullptr;
        CCatalogueOb::Data data;
        data.formatName = *name;
        // The list stores format names because the number of a registered format can differ from
        // one session to the next; the number is looked up afresh here.
        data.format = CCatalogueOb::FormatOfName(*name);
        data.fileName = *file;
        // Drops the leading dot, since Save puts its own between number and extension. The test
        // for empty is needed because substr(1) on an empty string throws.
        data.extension = win32::extensionOf(*file).empty() ? "" : win32::extensionOf(*file).substr(1);
        // A name that yields no usable format gives 0, and its entry is skipped without refusing
        // the object.
        if (data.format != 0) object->SetData(std::move(data));
    }
    return object;
}

// Gives back the whole file or nothing. A missing file shows up as an error code instead of an
// exception, and the size limit of 256 MiB is applied before the buffer is allocated.
std::optional<std::vector<BYTE>> readFile(const std::string& path) {
    std::error_code error;
    const std::string native = win32::resolvePath(path);
    const auto size = std::filesystem::file_size(native, error);
    if (error || size > kMaxDataFile) return std::nullopt;
    std::ifstream in(native, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that became shorter after its size was taken ends the read early and sets the fail
    // state, so no partly filled buffer is returned.
    if (!in) return std::nullopt;
    return bytes;
}

bool writeFile(const std::string& path, const std::vector<BYTE>& bytes) {
    return win32::replaceFileContents(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// What a data file holds for the block: a DIB as a .bmp file, others as they are.
std::vector<BYTE> fileBytesOf(const CCatalogueOb::Data& data) {
    // A block under four bytes cannot even hold the header's size field, so it passes through
    // unchanged.
    if (data.format != CF_DIB || data.bytes.size() < sizeof(DWORD)) return data.bytes;
    DWORD headerSize = 0;
    std::memcpy(&headerSize, data.bytes.data(), sizeof headerSize);
    std::vector<BYTE> file(kBmpFileHeader);
    const DWORD total = static_cast<DWORD>(kBmpFileHeader + data.bytes.size());
    // The bits follow the header and its colour table; a viewer finds them
    // from the offset, so it is computed from the DIB's own header.
    DWORD colours = 0;
    WORD bits = 0;
    // Bit depth and colour count sit at offsets 14 and 32 of a 40-byte info header, so a shorter
    // block leaves both at zero and the offset counts no colour table.
    if (data.bytes.size() >= 40) {
        std::memcpy(&bits, data.bytes.data() + 14, sizeof bits);
        std::memcpy(&colours, data.bytes.data() + 32, sizeof colours);
        // Zero colours at 8 bits or fewer stands for a full table, so 8 bits gives 256 entries.
        if (colours == 0 && bits <= 8) colours = 1u << bits;
    }
    // With a 40-byte header and 256 colours of four bytes each, the bits start at 14 + 40 + 1024 =
    // 1078.
    const DWORD offset = static_cast<DWORD>(kBmpFileHeader + headerSize + colours * 4);
    file[0] = 'B';
    file[1] = 'M';
    std::memcpy(file.data() + 2, &total, sizeof total);
    std::memcpy(file.data() + 10, &offset, sizeof offset);
    file.insert(file.end(), data.bytes.begin(), data.bytes.end());
    return file;
}

// Undoes fileBytesOf by cutting off the 14-byte file header. A DIB file that is too short or lacks
// "BM" gives an empty block.
std::vector<BYTE> blockOfFile(UINT format, std::vector<BYTE> file) {
    if (format != CF_DIB) return file;
    if (file.size() < kBmpFileHeader || file[0] != 'B' || file[1] != 'M') return {};
    return {file.begin() + kBmpFileHeader, file.end()};
}

}  // namespace

std::vector<BYTE> CCatalogue::Encode(const std::vector<std::unique_ptr<CCatalogueOb>>& objects, DWORD nextNumber) {
    Writer out;
    out.raw(kMagic, sizeof kMagic);
    out.word(kVersion);
    out.dword(nextNumber);
    out.dword(static_cast<DWORD>(objects.size()));
    for (const auto& object : objects) writeObject(out, *object);
    // The vector is a member of the local writer, so without the explicit move it would be copied.
    return std::move(out.bytes);
}

// On every failure the object list is left empty and nextNumber untouched; the number is handed
// over only after the last byte has been checked.
BOOL CCatalogue::Decode(const std::vector<BYTE>& bytes, const CString& path,
                        std::vector<std::unique_ptr<CCatalogueOb>>& objects, DWORD& nextNumber) {
    objects.clear();
    Reader in(bytes);
    char magic[4] = {};
    if (!in.raw(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) return FALSE;
    const auto version = in.word();
    const auto next = in.dword();
    const auto count = in.dword();
    // A false count within the limit is caught later, when readObject runs out of bytes.
    if (!version || *version != kVersion || !next || !count || *count > kMaxObjects) return FALSE;
    for (DWORD i = 0; i < *count; ++i) {
        auto object = readObject(in, path);
        if (!object) {
            objects.clear();
            return FALSE;
        }
        objects.push_back(std::move(object));
    }
    if (!in.atEnd()) {
        objects.clear();
        return FALSE;
    }
    nextNumber = *next;
    return TRUE;
}

// The old objects go first, so a failed Open leaves an empty catalogue, while m_strPath and
// m_nNextNumber change only on success.
BOOL CCatalogue::Open(LPCSTR path) {
    m_objects.clear();
    if (!path || !*path) return FALSE;
    const auto bytes = readFile(path);
    std::vector<std::unique_ptr<CCatalogueOb>> objects;
    DWORD next = 1;
    // Decode gives each object this path, and GetDataFileName below needs it to find the data
    // folder.
    if (!bytes || !Decode(*bytes, path, objects, next)) return FALSE;
    for (auto& object : objects)
        for (int i = 0; i < static_cast<int>(object->GetAllData().size()); ++i) {
            CCatalogueOb::Data& data = object->GetAllData()[static_cast<std::size_t>(i)];
            // A missing or damaged data file leaves the object without that block.
            if (auto file = readFile(object->GetDataFileName(i).GetString()))
                data.bytes = blockOfFile(data.format, std::move(*file));
        }
    m_strPath = path;
    m_objects = std::move(objects);
    m_nNextNumber = next;
    return TRUE;
}

// Works in a fixed order: folder, data files, list. Encode comes last because the list has to
// contain the names and the raised counter that the loop sets.
BOOL CCatalogue::Save() {
    if (m_strPath.IsEmpty()) return FALSE;
    const std::string folder = GetDataFolder().GetString();
    std::error_code error;
    std::filesystem::create_directories(win32::resolvePath(folder), error);
    // The error from create_directories is not consulted; what counts is whether a folder is there
    // afterwards.
    if (!win32::isFolder(folder)) return FALSE;
    for (auto& object : m_objects) {
        // The path may have changed since the objects were inserted, and their data file names are
        // derived from it.
        object->SetCataloguePath(m_strPath);
        for (CCatalogueOb::Data& data : object->GetAllData()) {
            // Only a block without a name takes a number: with the counter at 7 and extension
            // "bmp" it becomes "7.bmp" and the counter moves to 8. Named blocks are written to
            // their own file again.
            if (data.fileName.empty())
                data.fileName = std::to_string(m_nNextNumber++) + "." + (data.extension.empty() ? "dat" : data.extension);
            if (!writeFile(folder + "\\" + data.fileName, fileBytesOf(data))) return FALSE;
        }
    }
    // The list goes to a new file first, so a failed write leaves the old one.
    const std::string path = m_strPath.GetString();
    const std::string fresh = path + ".new";
    if (!writeFile(fresh, Encode(m_objects, m_nNextNumber))) return FALSE;
    // Replaces the old list in one step, and sets error anew, so an earlier error from making the
    // folder does not affect the result.
    std::filesystem::rename(win32::resolvePath(fresh), win32::resolvePath(path), error);
    return error ? FALSE : TRUE;
}

// Takes ownership of the object. An index outside the list appends, so with three objects both -1
// and 7 insert at 3.
void CCatalogue::InsertAt(int index, CCatalogueOb* object) {
    if (!object) return;
    object->SetCataloguePath(m_strPath);
    const int at = (index < 0 || index > GetSize()) ? GetSize() : index;
    m_objects.insert(m_objects.begin() + at, std::unique_ptr<CCatalogueOb>(object));
}

// Destroys the object, so a pointer obtained earlier from GetAt for it becomes invalid.
BOOL CCatalogue::RemoveAt(int index) {
    if (index < 0 || index >= GetSize()) return FALSE;
    m_objects.erase(m_objects.begin() + index);
    return TRUE;
}

// The catalogue keeps ownership of the object returned; a bad index gives null.
CCatalogueOb* CCatalogue::GetAt(int index) const {
    return (index >= 0 && index < GetSize()) ? m_objects[static_cast<std::size_t>(index)].get() : nullptr;
}

// New means that no list file exists yet: the path is empty or names no regular file. A failed
// lookup counts as new as well.
BOOL CCatalogue::IsNew() const {
    if (m_strPath.IsEmpty()) return TRUE;
    std::error_code error;
    return std::filesystem::is_regular_file(win32::resolvePath(m_strPath.GetString()), error) ? FALSE : TRUE;
}

CString CCatalogue::GetDataFolder() const { return CatalogueDataFolder(m_strPath); }

// Each object is duplicated with its copy constructor, so the caller owns a list of its own. The
// loop dereferences without a check, which holds because InsertAt and Decode put no null into the
// list.
std::vector<std::unique_ptr<CCatalogueOb>> CCatalogue::CopyObjects() const {
    std::vector<std::unique_ptr<CCatalogueOb>> copies;
    for (const auto& object : m_objects) copies.push_back(std::make_unique<CCatalogueOb>(*object));
    return copies;
}
