// The resource file parser, resource registration and version-block queries on
// bytes made here, damaged ones included.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "win32/codepage.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

using Bytes = std::string;

// The explicit length of 2 matters: built from a plain char pointer, the string would stop at the
// first zero byte, and `le16(0)` would come out empty. The value's own memory is copied, so the
// result is little-endian only on a little-endian machine, where 0x0407 gives the bytes 07 04.
Bytes le16(WORD value) { return Bytes(reinterpret_cast<const char*>(&value), 2); }
Bytes le32(DWORD value) { return Bytes(reinterpret_cast<const char*>(&value), 4); }
Bytes wide(std::u16string_view text) { return Bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2); }
// Rounds up to the next multiple of 4 with zero bytes: 18 becomes 20, and 20 stays 20.
void pad4(Bytes& bytes) { bytes.resize((bytes.size() + 3) & ~std::size_t{3}, '\0'); }

// An id is either the marker 0xFFFF followed by a number, or UTF-16 text ended by a zero unit. The
// marker stands where the first character would be, so a reader tells the two apart by the first
// two bytes.
Bytes numberId(WORD number) { return "\xFF\xFF" + le16(number); }
Bytes textId(std::u16string_view text) { return wide(text) + le16(0); }

// A compiled resource file, written entry by entry.
class ResFile {
public:
    // Every file opens with an entry that has number ids 0 and no data. It takes 32 bytes: two
    // sizes (8), two ids (8) and the fixed fields (16).
    ResFile() { add(numberId(0), numberId(0), 0, ""); }

    // Appends one entry: data size, header size, type, name, padding, 16 bytes of fixed fields,
    // then the data. The stored header size counts the two size fields as well, hence the 8 added
    // to it. The data size is the unpadded one, while the padding after the data keeps the next
    // entry on a 4-byte boundary. Returning the object itself lets calls be chained.
    ResFile& add(const Bytes& type, const Bytes& name, WORD language, const Bytes& data) {
        Bytes header = type + name;
        pad4(header);
        header += le32(0) + le16(0x1030) + le16(language) + le32(0) + le32(0);
        bytes_ += le32(static_cast<DWORD>(data.size())) + le32(static_cast<DWORD>(header.size() + 8)) + header + data;
        pad4(bytes_);
        return *this;
    }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

std::optional<std::vector<win32::ResourceEntry>> parse(const Bytes& bytes) {
    // The parser gets a view of the caller's string, and the entries it returns carry offsets and
    // sizes rather than bytes, so a test needs the same string again to look at an entry's data.
    return win32::parseResourceFile({reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()});
}

// A string-table block: 16 counted UTF-16 strings.
Bytes stringBlock(const std::vector<std::u16string>& strings) {
    Bytes block;
    // All 16 slots are written, because a string is found by counting through those before it. A
    // slot without text is just a zero count, two bytes long.
    for (std::size_t i = 0; i < 16; ++i) {
        const std::u16string text = i < strings.size() ? strings[i] : u"";
        block += le16(static_cast<WORD>(text.size())) + wide(text);
    }
    return block;
}

const WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

TEST(ResourceFileParser, ReadsEntriesAndUpperCasesTexts) {
    // The chain ends in a reference to a temporary, so the result is copied into `file` before
    // that temporary goes away.
    const ResFile file = ResFile()
                             .add(numberId(6), numberId(1), kEnglish, stringBlock({u"", u"one"}))
                             .add(textId(u"mpapp"), textId(u"ProtocolBin"), 0, "\x01\x02\x03")
                             .add(numberId(10), textId(u"x"), 0x0407, "");
    auto entries = parse(file.bytes());
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3u);  // the leading empty entry is no resource
    const auto& custom = (*entries)[1];
    EXPECT_EQ(custom.type, (win32::ResourceId{0, u"MPAPP"}));
    EXPECT_EQ(custom.name, (win32::ResourceId{0, u"PROTOCOLBIN"}));
    EXPECT_EQ(file.bytes().substr(custom.offset, custom.size), "\x01\x02\x03");
    EXPECT_EQ((*entries)[0].type, (win32::ResourceId{6, {}}));
    EXPECT_EQ((*entries)[0].language, kEnglish);
    EXPECT_EQ((*entries)[2].size, 0u);
    EXPECT_TRUE(parse(""));  // no resources at all
}

TEST(ResourceFileParser, RefusesDamagedFiles) {
    const Bytes valid = ResFile().add(textId(u"MPAPP"), textId(u"PROTOCOLBIN"), 0, "data").bytes();
    const std::size_t entry = 32;  // the second entry, after the empty one
    auto patched = [&](std::size_t offset, const Bytes& with) {
        Bytes bytes = valid;
        bytes.replace(offset, with.size(), with);
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The intact file is 96 bytes: the empty entry (32), a 60-byte header and 4 bytes of data.
    // Each case breaks one rule. Size 62 fits the file but is no multiple of 4, while 0xFFFFFFF0
    // is a multiple of 4 and far too large. The 56 letters overwrite everything after the two size
    // fields, so no terminator is left. The last case keeps 10 bytes, which end right after the
    // type's 0xFFFF marker.
    const Case cases[] = {
        {"cut inside a header", valid.substr(0, entry + 20)},
        {"cut inside the data", valid.substr(0, valid.size() - 2)},
        {"a few bytes after the last entry", valid + "\x01\x02\x03\x04\x05"},
        {"header shorter than its fields", patched(entry + 4, le32(24))},
        {"header size not on a 4-byte boundary", patched(entry + 4, le32(62))},
        {"header larger than the file", patched(entry + 4, le32(0xFFFFFFF0))},
        {"data larger than the file", patched(entry, le32(0xFFFFFFFF))},
        {"name running to the end of the header", patched(entry + 8, Bytes(56, 'A'))},
        {"empty name text", ResFile().add(numberId(10), textId(u""), 0, "x").bytes()},
        {"type number cut off", patched(4, le32(32)).substr(0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(parse(c.bytes));
    }
}

TEST(ResourceFileParser, EveryCutAndChangedByteIsHandled) {
    const Bytes valid = ResFile()
                            .add(numberId(6), numberId(1), kEnglish, stringBlock({u"a", u"bc"}))
                            .add(textId(u"MPAPP"), textId(u"PROTOCOLBIN"), 0, "\x01\x02\x03")
                            .bytes();
    std::vector<Bytes> variants;
    for (std::size_t length = 0; length < valid.size(); ++length) variants.push_back(valid.substr(0, length));
    for (std::size_t i = 0; i < valid.size(); ++i)
        for (char value : {'\x00', '\x7F', '\xFF'}) {
            Bytes changed = valid;
            changed[i] = value;
            variants.push_back(changed);
        }
    // A changed byte may still leave a well-formed file, so neither outcome is demanded. What must
    // hold is that an accepted entry lies wholly within the bytes that were passed in.
    for (const Bytes& bytes : variants) {
        auto entries = parse(bytes);
        if (!entries) continue;
        for (const auto& entry : *entries) EXPECT_LE(entry.offset + entry.size, bytes.size());
    }
}

// Only the address of this function is used: it lies inside the test program and so names the
// program as the module to register for.
int functionOfTheProgram() { return 0; }

// Resources registered for the program itself for the length of a test.
class ProgramResources : public ::testing::Test {
protected:
    void SetUp() override { win32::setAnsiCodePage(1252); }
    // Registrations outlive the call that made them, so they are dropped here to keep one test's
    // strings from showing up in the next.
    void TearDown() override { win32::unregisterModuleResources(program()); }

    static const void* program() { return reinterpret_cast<const void*>(&functionOfTheProgram); }
    static bool registerBytes(const Bytes& bytes) {
        return win32::registerModuleResources(program(), reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    }
    static std::string loadString(UINT id) {
        char buffer[64];
        // A missing string and an empty one both come back as "", so tests that need to see a
        // string found use one with text.
        return LoadString(nullptr, id, buffer, sizeof buffer) ? buffer : "";
    }
};

TEST_F(ProgramResources, AreFoundThroughTheNullModule) {
    // The file's bytes are a temporary that ends with this statement, so every lookup below runs
    // after the caller's copy is gone.
    ASSERT_TRUE(registerBytes(ResFile()
                                  .add(numberId(6), numberId(1), kEnglish, stringBlock({u"", u"Gr\u00FC\u00DFe"}))
                                  .add(textId(u"MPAPP"), textId(u"PROTOCOLBIN"), 0, "\x10\x20")
                                  .bytes()));
    // Code page 1252 has one byte each for the two non-ASCII letters, FC and DF. The literal is
    // split because the hex escape would otherwise take the following "e" as another digit.
    EXPECT_EQ(loadString(1), "Gr\xFC\xDF" "e");
    HRSRC resource = FindResource(nullptr, "ProtocolBin", "MPAPP");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(FindResource(GetModuleHandle(nullptr), "PROTOCOLBIN", "MPAPP"), resource);
    EXPECT_EQ(SizeofResource(nullptr, resource), 2u);
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(nullptr, resource)), "\x10\x20", 2), 0);

    win32::unregisterModuleResources(program());
    EXPECT_EQ(FindResource(nullptr, "PROTOCOLBIN", "MPAPP"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    EXPECT_EQ(loadString(1), "");
}

TEST_F(ProgramResources, DamagedDataRegistersNothing) {
    const Bytes good = ResFile().add(numberId(6), numberId(1), 0, stringBlock({u"", u"kept"})).bytes();
    ASSERT_TRUE(registerBytes(good));
    // The last data size still promises 40 bytes but only 37 remain. The refusal must also leave
    // the earlier registration in place, which the "kept" lookup shows.
    EXPECT_FALSE(registerBytes(good.substr(0, good.size() - 3)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
    EXPECT_EQ(loadString(1), "kept");

    int local = 0;
    // The bytes are good this time, but a stack address belongs to no loaded module.
    EXPECT_FALSE(win32::registerModuleResources(&local, reinterpret_cast<const BYTE*>(good.data()), good.size()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(ProgramResources, CutShortStringBlocksGiveNoString) {
    // "zero" takes 2 + 8 bytes and "one" 2 + 6, so a cut at 18 leaves exactly two whole strings.
    // Block n holds the ids from (n - 1) * 16 on, which makes 16 and 17 the first two strings of
    // block 2.
    Bytes block = stringBlock({u"zero", u"one"});
    Bytes overrun = le16(4) + wide(u"zero") + le16(500) + wide(u"one");
    ASSERT_TRUE(registerBytes(ResFile()
                                  .add(numberId(6), numberId(1), 0, block.substr(0, 18))
                                  .add(numberId(6), numberId(2), 0, overrun)
                                  .bytes()));
    EXPECT_EQ(loadString(0), "zero");
    EXPECT_EQ(loadString(1), "one");
    EXPECT_EQ(loadString(2), "");   // past the end of the cut block
    EXPECT_EQ(loadString(16), "zero");
    EXPECT_EQ(loadString(17), "");  // its count runs past the block
}

// A version-block node; `value` is raw bytes, `valueLength` as stored.
Bytes versionNode(std::u16string_view key, WORD type, const Bytes& value, WORD valueLength,
                  const std::vector<Bytes>& children = {}) {
    // A node is three 16-bit fields, the key with its terminator, padding, the value, then the
    // children, each starting on a 4-byte boundary. Padding is counted from the node's own start,
    // which stays right once nested because the parent aligns each child.
    Bytes body = textId(key);
    Bytes node = le16(0) + le16(valueLength) + le16(type) + body;
    pad4(node);
    node += value;
    for (const Bytes& child : children) {
        pad4(node);
        node += child;
    }
    // The length covers all children, so it can only be filled in at the end. Padding a parent
    // adds before the next child is not part of it.
    const Bytes length = le16(static_cast<WORD>(node.size()));
    node.replace(0, 2, length);
    return node;
}

Bytes fixedInfo() {
    VS_FIXEDFILEINFO info{};
    info.dwSignature = VS_FFI_SIGNATURE;
    info.dwFileVersionMS = 0x00020001;
    return Bytes(reinterpret_cast<const char*>(&info), sizeof info);
}

Bytes versionBlock(const Bytes& fileVersion, WORD fileVersionLength) {
    const Bytes text = versionNode(u"FileVersion", 1, fileVersion, fileVersionLength);
    const Bytes table = versionNode(u"040904b0", 1, "", 0, {text});
    const Bytes strings = versionNode(u"StringFileInfo", 1, "", 0, {table});
    const Bytes translation = versionNode(u"Translation", 0, le16(0x409) + le16(1200), 4);
    const Bytes vars = versionNode(u"VarFileInfo", 1, "", 0, {translation});
    return versionNode(u"VS_VERSION_INFO", 0, fixedInfo(), sizeof(VS_FIXEDFILEINFO), {strings, vars});
}

// Queries a block held in a global memory block, so reading past it is caught.
std::string query(const Bytes& block, const char* path) {
    HGLOBAL memory = GlobalAlloc(GMEM_FIXED, block.size());
    void* data = GlobalLock(memory);
    std::memcpy(data, block.data(), block.size());
    LPVOID value = nullptr;
    UINT length = 0;
    std::string result = "<none>";
    // String paths are read up to their terminator, since their text comes back converted; other
    // values are raw bytes and need the returned length. The result is copied before the memory is
    // freed.
    if (VerQueryValue(data, path, &value, &length))
        result = path[1] == 'S' ? std::string(static_cast<const char*>(value)) : std::string(static_cast<const char*>(value), length);
    GlobalFree(memory);
    return result;
}

TEST(VerQueryValue, ReadsValuesAndRefusesDamagedBlocks) {
    const char* kFileVersion = "\\StringFileInfo\\040904b0\\FileVersion";
    // Text values are counted in 16-bit units: three characters and the terminator make 4, though
    // they take 8 bytes.
    const Bytes valid = versionBlock(wide(u"2.1") + le16(0), 4);
    EXPECT_EQ(query(valid, kFileVersion), "2.1");
    EXPECT_EQ(query(valid, "\\"), fixedInfo());
    EXPECT_EQ(query(valid, "\\VarFileInfo\\Translation"), le16(0x409) + le16(1200));
    // Some writers count a text value in bytes; the terminator still ends it.
    EXPECT_EQ(query(versionBlock(wide(u"2.1") + le16(0), 8), kFileVersion), "2.1");

    auto patched = [&](std::size_t offset, const Bytes& with) {
        Bytes bytes = valid;
        bytes.replace(offset, with.size(), with);
        return bytes;
    };
    // The key follows 6 bytes of fields, so stepping back from it gives the node's start, where
    // its length is stored; the value length is 2 bytes further on.
    const std::size_t strings = valid.find(wide(u"StringFileInfo")) - 6;
    const std::size_t translation = valid.find(wide(u"Translation")) - 6;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* path;
    };
    const Case cases[] = {
        {"root longer than the block", patched(0, le16(0x7FFF)), kFileVersion},
        {"root too short for its key", patched(0, le16(8)), "\\"},
        {"child longer than its parent", patched(strings, le16(0x7FF0)), kFileVersion},
        {"child shorter than a header", patched(strings, le16(2)), kFileVersion},
        {"binary value past its node", patched(translation + 2, le16(200)), "\\VarFileInfo\\Translation"},
        {"fixed part missing", patched(2, le16(0)), "\\"},
        {"key without terminator", valid.substr(0, 20) , "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(query(c.bytes, c.path), "<none>");
    }
    // The results are ignored here: the point is that a query on any shortened block returns
    // without reading outside it.
    for (std::size_t length = 0; length < valid.size(); ++length) query(valid.substr(0, length), kFileVersion);
}

}  // namespace
