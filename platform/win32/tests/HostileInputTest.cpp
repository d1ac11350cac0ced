// Decoders of the platform layer fed with damaged bytes: resource files, string
// tables, version blocks, INI files and registry stores. Each must return (a
// result or a clean error) without reading out of bounds, hanging or crashing.
#include <gtest/gtest.h>

#include "PrivateRegistry.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/Mutations.h"
#include "testsupport/TempFolder.h"
#include "win32/codepage.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32/registry.h"
#include "win32/resources.h"

namespace {

using testsupport::MutatedBytes;
using testsupport::Mutator;

// Writes the low byte first whatever the byte order of the host, as the resource and version
// formats are little-endian: 0x1030 goes out as 30 10.
void append16(MutatedBytes& out, WORD value) {
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}
void append32(MutatedBytes& out, DWORD value) {
    append16(out, static_cast<WORD>(value));
    append16(out, static_cast<WORD>(value >> 16));
}
void appendWide(MutatedBytes& out, std::u16string_view text) {
    for (char16_t c : text) append16(out, c);
}
// Rounds the size up to a multiple of four with zero bytes: 5 becomes 8, and 8 stays 8. The count
// runs from the start of this buffer, so the result is aligned in the finished file only if the
// buffer itself lands on a multiple of four there.
void pad4(MutatedBytes& out) { out.resize((out.size() + 3) & ~std::size_t{3}, 0); }

// The word 0xFFFF in front marks an id as a number rather than text, so type 6 is FF FF 06 00.
MutatedBytes numberId(WORD number) {
    MutatedBytes id{0xFF, 0xFF};
    append16(id, number);
    return id;
}
MutatedBytes textId(std::u16string_view text) {
    MutatedBytes id;
    appendWide(id, text);
    append16(id, 0);
    return id;
}

// A compiled resource file with a string table, custom data and a text-named entry.
class ResFile {
public:
    // Resource files of the 32-bit format open with an empty entry. Its two ids take 8 bytes, the
    // fixed fields 16 and the two sizes 8, so its header size comes out as 32.
    ResFile() { add(numberId(0), numberId(0), 0, {}); }
    ResFile& add(const MutatedBytes& type, const MutatedBytes& name, WORD language, const MutatedBytes& data) {
        MutatedBytes header = type;
        header.insert(header.end(), name.begin(), name.end());
        // In the file the header follows the two size fields, 8 bytes after a multiple of four, so
        // aligning within this buffer aligns within the file as well.
        pad4(header);
        append32(header, 0);
        append16(header, 0x1030);
        append16(header, language);
        append32(header, 0);
        append32(header, 0);
        append32(bytes_, static_cast<DWORD>(data.size()));
        append32(bytes_, static_cast<DWORD>(header.size() + 8));
        bytes_.insert(bytes_.end(), header.begin(), header.end());
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        // The padding is not part of the data size written above: the entry with 5 data bytes says
        // 5 and is followed by 3 zero bytes, so that the next entry starts aligned.
        pad4(bytes_);
        return *this;
    }
    const MutatedBytes& bytes() const { return bytes_; }

private:
    MutatedBytes bytes_;
};

// A string table block has 16 slots, each a length word followed by that many characters without a
// terminator. Slots past the given strings get length 0. The sample's four strings give 32 bytes
// of lengths and 24 of text, 56 in all.
MutatedBytes stringBlock(const std::vector<std::u16string>& strings) {
    MutatedBytes block;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::u16string text = i < strings.size() ? strings[i] : u"";
        append16(block, static_cast<WORD>(text.size()));
        appendWide(block, text);
    }
    return block;
}

// Block 1 of type 6 holds string ids 0 to 15, as an id belongs to block id / 16 + 1. The other
// entries bring in text names, a data size that needs padding, and no data at all.
MutatedBytes sampleResourceFile() {
    return ResFile()
        .add(numberId(6), numberId(1), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
             stringBlock({u"zero", u"one", u"", u"three"}))
        .add(textId(u"MPAPP"), textId(u"PROTOCOLBIN"), 0, {1, 2, 3, 4, 5})
        .add(numberId(10), textId(u"X"), 0x0407, {})
        .bytes();
}

// Every mutation starts from the valid bytes, not from the former variant, so damage does not add
// up over the run.
std::vector<MutatedBytes> variantsOf(const MutatedBytes& valid, int count, std::uint32_t seed) {
    Mutator mutator(seed);
    std::vector<MutatedBytes> variants = Mutator::truncations(valid);
    for (int i = 0; i < count; ++i) variants.push_back(mutator.mutate(valid));
    return variants;
}

TEST(HostileResourceFile, ParserReturnsEntriesInsideTheBytesOrNothing) {
    for (const MutatedBytes& bytes : variantsOf(sampleResourceFile(), 4000, 1)) {
        auto entries = win32::parseResourceFile(bytes);
        if (!entries) continue;
        for (const auto& entry : *entries) {
            ASSERT_LE(entry.offset, bytes.size());
            // The subtraction cannot wrap because the offset was checked first; a sum of offset
            // and size could overflow and let a bad entry pass.
            ASSERT_LE(entry.size, bytes.size() - entry.offset);
        }
    }
}

int functionOfTheProgram() { return 0; }

// Damaged string tables registered for the program itself: LoadString never
// overruns the buffer or the block, and always terminates what it returns.
TEST(HostileResourceFile, LoadStringOnDamagedTablesStaysInsideItsBuffer) {
    win32::setAnsiCodePage(1252);
    const void* program = reinterpret_cast<const void*>(&functionOfTheProgram);
    for (const MutatedBytes& bytes : variantsOf(sampleResourceFile(), 1500, 2)) {
        if (!win32::registerModuleResources(program, bytes.data(), bytes.size())) continue;
        // The undamaged sample has text for 0, 1 and 3, an empty slot at 15, and no block for 16,
        // the first id of block 2.
        for (UINT id : {0u, 1u, 3u, 15u, 16u}) {
            for (int size : {1, 3, 64}) {
                std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\x5A');
                const int copied = LoadString(nullptr, id, buffer.data(), size);
                ASSERT_GE(copied, 0);
                ASSERT_LT(copied, size);
                ASSERT_EQ(buffer[static_cast<std::size_t>(copied)], '\0');
                ASSERT_EQ(buffer[static_cast<std::size_t>(size)], '\x5A') << "wrote past the buffer";
            }
        }
    }
    win32::unregisterModuleResources(program);
}

// valueLength is given apart from the value because its unit depends on the type: text (type 1)
// counts characters with the terminator, binary (type 0) counts bytes. "2.1" takes 8 bytes but has
// length 4.
MutatedBytes versionNode(std::u16string_view key, WORD type, const MutatedBytes& value, WORD valueLength,
                         const std::vector<MutatedBytes>& children = {}) {
    MutatedBytes node;
    append16(node, 0);
    append16(node, valueLength);
    append16(node, type);
    const MutatedBytes name = textId(key);
    node.insert(node.end(), name.begin(), name.end());
    pad4(node);
    node.insert(node.end(), value.begin(), value.end());
    for (const MutatedBytes& child : children) {
        // Padding goes in front of a child, not behind it, so the node's length ends with its last
        // child. As each child starts on a multiple of four, the alignment inside it holds in the
        // whole tree.
        pad4(node);
        node.insert(node.end(), child.begin(), child.end());
    }
    node[0] = static_cast<BYTE>(node.size());
    node[1] = static_cast<BYTE>(node.size() >> 8);
    return node;
}

// Built from the leaves up, since a node copies in its finished children. The table name 040904b0
// is language 0409 and code page 04b0, 1200 in decimal, the same pair that Translation holds.
MutatedBytes sampleVersionBlock() {
    MutatedBytes fixed(sizeof(VS_FIXEDFILEINFO), 0);
    const DWORD signature = VS_FFI_SIGNATURE;
    std::memcpy(fixed.data(), &signature, 4);
    MutatedBytes version;
    appendWide(version, u"2.1");
    append16(version, 0);
    MutatedBytes translationValue;
    append16(translationValue, 0x409);
    append16(translationValue, 1200);
    const auto text = versionNode(u"FileVersion", 1, version, 4);
    const auto table = versionNode(u"040904b0", 1, {}, 0, {text});
    const auto strings = versionNode(u"StringFileInfo", 1, {}, 0, {table});
    const auto translation = versionNode(u"Translation", 0, translationValue, 4);
    const auto vars = versionNode(u"VarFileInfo", 1, {}, 0, {translation});
    return versionNode(u"VS_VERSION_INFO", 0, fixed, sizeof(VS_FIXEDFILEINFO), {strings, vars});
}

// Each block lives in a global memory block of exactly its size, so a read past
// it is caught by the sanitizers; a returned binary value must lie inside the
// block, a text value is a terminated copy of the length reported.
TEST(HostileVersionBlock, QueriesReturnValuesInsideTheBlockOrFail) {
    // The last path is missing even in the valid block, so its search has to stop by itself at the
    // end of the table.
    const char* const kPaths[] = {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040904b0\\FileVersion",
                                  "\\StringFileInfo\\040904b0\\Missing"};
    for (const MutatedBytes& bytes : variantsOf(sampleVersionBlock(), 3000, 3)) {
        if (bytes.empty()) continue;
        HGLOBAL memory = GlobalAlloc(GMEM_FIXED, bytes.size());
        auto* data = static_cast<BYTE*>(GlobalLock(memory));
        std::memcpy(data, bytes.data(), bytes.size());
        for (const char* path : kPaths) {
            LPVOID value = nullptr;
            UINT length = 0;
            if (!VerQueryValue(data, path, &value, &length)) continue;
            const auto* start = static_cast<const BYTE*>(value);
            if (start < data || start >= data + bytes.size()) {
                // Text values are handed out as ANSI copies kept apart from the block.
                ASSERT_EQ(std::strlen(static_cast<const char*>(value)) + 1, length) << path;
                continue;
            }
            ASSERT_LE(start + length, data + bytes.size()) << path;
        }
        GlobalFree(memory);
    }
}

MutatedBytes sampleIni() {
    const std::string text =
        "; settings\r\n[General]\r\nName = \"Panel one\"\r\nPort=0x3F8\r\n\r\n[Ports]\r\nCOM1=38400\r\n"
        "  [ Odd ]  \r\nk=\r\n=v\r\n[General]\r\nName=second\r\n";
    return {text.begin(), text.end()};
}

// Reads every list and a value through a buffer with a guard byte behind it.
void readAllOf(const std::string& path) {
    for (DWORD size : {1u, 2u, 7u, 256u}) {
        std::vector<char> buffer(size + 1, '\x5A');
        DWORD n = GetPrivateProfileSectionNames(buffer.data(), size, path.c_str());
        ASSERT_LE(n, size);
        n = GetPrivateProfileSection("General", buffer.data(), size, path.c_str());
        ASSERT_LE(n, size);
        n = GetPrivateProfileString("General", "Name", "d", buffer.data(), size, path.c_str());
        // A single value needs room for its terminator within size, hence strictly less; the lists
        // are held to the looser bound.
        ASSERT_LT(n, size);
        ASSERT_EQ(buffer[n], '\0');
        n = GetPrivateProfileString("Ports", nullptr, "", buffer.data(), size, path.c_str());
        ASSERT_LE(n, size);
        ASSERT_EQ(buffer[size], '\x5A') << "wrote past the buffer";
    }
    GetPrivateProfileInt("General", "Port", 7, path.c_str());
}

TEST(HostileIniFile, DamagedFilesAreReadWithinTheirBuffers) {
    testsupport::TempFolder folder;
    int index = 0;
    for (const MutatedBytes& bytes : variantsOf(sampleIni(), 600, 4)) {
        // A new name each time: the parsed-file cache must never serve stale text.
        const std::filesystem::path path = folder.path() / ("f" + std::to_string(index++) + ".ini");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is read.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        readAllOf(path.string());
        std::filesystem::remove(path);
    }
}

// A damaged store either loads or is refused with ERROR_BADDB; it is never rewritten.
class HostileRegistry : public PrivateRegistryTest {};

TEST_F(HostileRegistry, ADamagedStoreLoadsOrFailsCleanly) {
    const std::string valid =
        "PAVIMO-REGISTRY 1\n[Software]\n[Software\\Quen]\n\"Name\"=sz:\"Panel%20one\"\n"
        "\"Baud\"=dword:00009600\n\"Blob\"=hex:01,02,ff\n\"Odd\"=hex(7):41,00,00\n[Software\\Quen\\Ports]\n";
    const std::filesystem::path file = folder_.path() / "user" / "user.reg";
    ::testing::internal::CaptureStderr();
    for (const MutatedBytes& bytes : variantsOf({valid.begin(), valid.end()}, 400, 5)) {
        const std::string text(bytes.begin(), bytes.end());
        folder_.write("user/user.reg", text);
        // Drops the store loaded for the former variant, so the next open reads the file just
        // written.
        win32::registryReloadForTesting();
        HKEY key = nullptr;
        const LONG opened = RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Quen", 0, KEY_READ, &key);
        // Not found is a fair answer too: a file cut off before the key's heading has no such key.
        ASSERT_TRUE(opened == ERROR_SUCCESS || opened == ERROR_FILE_NOT_FOUND || opened == ERROR_BADDB) << opened;
        if (opened != ERROR_SUCCESS) continue;
        char name[64];
        BYTE data[64];
        for (DWORD i = 0;; ++i) {
            // Both lengths go in as buffer sizes and come back as lengths, so they must be set
            // again in every round.
            DWORD nameLength = sizeof name, dataLength = sizeof data, type = 0;
            const LONG r = RegEnumValue(key, i, name, &nameLength, nullptr, &type, data, &dataLength);
            if (r == ERROR_NO_MORE_ITEMS) break;
            // A name or value too long for its 64-byte buffer gives ERROR_MORE_DATA; the index
            // still moves on, so the loop can reach the last value.
            ASSERT_TRUE(r == ERROR_SUCCESS || r == ERROR_MORE_DATA) << r;
        }
        RegCloseKey(key);
    }
    ::testing::internal::GetCapturedStderr();
}

}  // namespace
