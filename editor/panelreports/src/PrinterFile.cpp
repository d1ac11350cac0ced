#include "panelreports/PrinterFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "panelreports/ReportStrings.h"
#include "win32/file.h"
#include "win32/path.h"
#include "win32/user_settings.h"

namespace {

constexpr char kSignature[] = "Pavimo Printer Definition File";
constexpr BYTE kSignatureEnd = 0xCD;
constexpr std::size_t kReservedWords = 30;

class Writer {
public:
    void byte(BYTE value) { bytes_.push_back(value); }
    void word(int value) {
        byte(static_cast<BYTE>(value & 0xFF));
        byte(static_cast<BYTE>((value >> 8) & 0xFF));
    }
    void text(const std::string& value) {
        bytes_.insert(bytes_.end(), value.begin(), value.end());
        byte(0);
    }
    const std::vector<BYTE>& bytes() const { return bytes_; }

private:
    std::vector<BYTE> bytes_;
};

// Reads forward through a file's bytes; every read past the end fails.
class Reader {
public:
    explicit Reader(std::span<const BYTE> bytes) : bytes_(bytes) {}
    bool skipText() {
        while (at_ < bytes_.size())
            if (bytes_[at_++] == 0) return true;
        return false;
    }
    bool skip(std::size_t count) {
        if (bytes_.size() - at_ < count) return false;
        at_ += count;
        return true;
    }
    bool word(int& value) {
        if (bytes_.size() - at_ < 2) return false;
        value = bytes_[at_] | (bytes_[at_ + 1] << 8);
        at_ += 2;
        return true;
    }
    bool shortWord(SHORT& value) {
        int word16 = 0;
        if (!word(word16)) return false;
        value = static_cast<SHORT>(word16);
        return true;
    }
    bool text(std::size_t length, std::string& value) {
        if (bytes_.size() - at_ < length + 1) return false;
        value.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length + 1;
        return true;
    }
    bool sequence(CEscSeq& value) {
        int length = 0;
        if (!word(length) || bytes_.size() - at_ < static_cast<std::size_t>(length)) return false;
        value.elements.assign(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(at_) + length);
        at_ += static_cast<std::size_t>(length);
        return true;
    }

private:
    std::span<const BYTE> bytes_;
    std::size_t at_ = 0;
};

std::optional<std::vector<BYTE>> FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::vector<BYTE>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool ReadHead(Reader& in, std::string& name) {
    int length = 0;
    return in.skipText() && in.skip(1) && in.word(length) && in.text(static_cast<std::size_t>(length), name);
}

bool ReadBody(Reader& in, CPrinterDef& definition) {
    int flags = 0;
    bool read = in.skip(1 + 3 * 2) && in.shortWord(definition.autoLineFeed) && in.shortWord(definition.formFeedEject) &&
                in.shortWord(definition.formFeedDelay) && in.shortWord(definition.reverseBitmap) &&
                in.shortWord(definition.graphicsEnabled) && in.shortWord(definition.graphicsPrinterCode) &&
                in.shortWord(definition.ratioText) && in.shortWord(definition.ratioGraphic) && in.word(flags) &&
                in.skip(kReservedWords * 2);
    definition.printerFlags = static_cast<BYTE>(flags & 0xFF);
    for (CEscSeq& sequence : definition.escapes) read = read && in.sequence(sequence);
    return read;
}

}  // namespace

std::unique_ptr<CPrinterDef> GenericPrinterDef() {
    return std::make_unique<CPrinterDef>(LoadReportString(IDS_REPORT_GENERIC_PRINTER));
}

namespace {

struct Folders {
    std::filesystem::path user;
    std::filesystem::path shipped;
};

Folders& FolderOverride() {
    static Folders folders;
    return folders;
}

bool IsPrinterFile(const std::filesystem::directory_entry& file) {
    std::error_code error;
    return file.is_regular_file(error) && win32::equalsIgnoringCase(file.path().extension().string(), ".prn");
}

}  // namespace

std::filesystem::path PrinterFolder() {
    return FolderOverride().user.empty() ? std::filesystem::path(win32::userSettingsFolder()) : FolderOverride().user;
}

std::filesystem::path ShippedPrinterFolder() {
    return FolderOverride().shipped.empty() ? std::filesystem::path(win32::programFolder()) : FolderOverride().shipped;
}

void SetPrinterFolder(const std::filesystem::path& folder) { FolderOverride() = {folder, folder}; }

void SetPrinterFolders(const std::filesystem::path& user, const std::filesystem::path& shipped) {
    FolderOverride() = {user, shipped};
}

std::vector<std::filesystem::path> PrinterFiles() {
    std::vector<std::filesystem::path> files;
    std::set<std::string> userNames;
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(PrinterFolder(), error)) {
        if (!IsPrinterFile(file)) continue;
        files.push_back(file.path());
        userNames.insert(file.path().filename().string());
    }
    if (std::filesystem::equivalent(PrinterFolder(), ShippedPrinterFolder(), error)) return files;
    for (const auto& file : std::filesystem::directory_iterator(ShippedPrinterFolder(), error))
        if (IsPrinterFile(file) && userNames.count(file.path().filename().string()) == 0) files.push_back(file.path());
    return files;
}

std::filesystem::path UserPrinterFile(const std::string& fileName) {
    std::error_code ignored;
    std::filesystem::create_directories(PrinterFolder(), ignored);
    return PrinterFolder() / fileName;
}

std::unique_ptr<CPrinterDef> ReadPrinterFile(const std::filesystem::path& path) {
    if (path.empty()) return GenericPrinterDef();
    auto definition = std::make_unique<CPrinterDef>();
    // A file cut short or with a length past its end gives the defaults.
    if (const auto bytes = FileBytes(path))
        if (auto read = ParsePrinterFile(*bytes)) *definition = std::move(*read);
    return definition;
}

std::optional<CPrinterDef> ParsePrinterFile(std::span<const BYTE> bytes) {
    Reader in(bytes);
    CPrinterDef read;
    if (!ReadHead(in, read.name) || !ReadBody(in, read)) return std::nullopt;
    return read;
}

std::vector<BYTE> PrinterFileBytes(const CPrinterDef& definition) {
    Writer out;
    out.text(kSignature);
    out.byte(kSignatureEnd);
    out.word(static_cast<int>(definition.name.size()));
    out.text(definition.name);
    out.byte(0);
    for (int reserved : {0, 0, 1}) out.word(reserved);
    for (int value : {definition.autoLineFeed, definition.formFeedEject, definition.formFeedDelay,
                      definition.reverseBitmap, definition.graphicsEnabled, definition.graphicsPrinterCode,
                      definition.ratioText, definition.ratioGraphic})
        out.word(value);
    out.word(definition.printerFlags);
    for (std::size_t i = 0; i < kReservedWords; ++i) out.word(0);
    for (const CEscSeq& sequence : definition.escapes) {
        out.word(static_cast<int>(sequence.elements.size()));
        for (int element : sequence.elements) out.byte(static_cast<BYTE>(element & 0xFF));
    }
    return out.bytes();
}

bool WritePrinterFile(const std::filesystem::path& path, const CPrinterDef& definition) {
    const std::vector<BYTE> bytes = PrinterFileBytes(definition);
    return win32::replaceFileContents(path.string(),
                                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> ReadPrinterName(const std::filesystem::path& path) {
    const auto bytes = FileBytes(path);
    if (!bytes) return std::nullopt;
    Reader in(*bytes);
    std::string name;
    if (!ReadHead(in, name)) return std::nullopt;
    return name;
}
