/*
 * Pins the archive's byte format and its behaviour on good and damaged input. Most tests pass a
 * lambda to store, which returns the bytes written, compare those with a hand-built sequence, and
 * read them back through load. loadCause wraps load to turn an archive exception into its cause
 * number. Four small serializable classes supply the objects, and since their links own nothing,
 * the tests must free what they read, each object once.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "afx/afx.h"

// A stored object with a value and an optional link to another object.
class CTestNode : public CObject {
    DECLARE_SERIAL(CTestNode)
public:
    CTestNode() = default;
    explicit CTestNode(LONG value) : value_(value) {}
    // Storing and loading must move the same fields in the same order, because the stream carries
    // no field names.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << value_ << link_;
        } else {
            ar >> value_ >> link_;
        }
    }
    LONG value_ = 0;
    CObject* link_ = nullptr;
};
IMPLEMENT_SERIAL(CTestNode, CObject, 1)

// A class that reads older schemas itself.
class CTestVersioned : public CObject {
    DECLARE_SERIAL(CTestVersioned)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << value_;
        } else {
            // Keeps the schema found in the stream, which a test compares with the older number it
            // placed there.
            schemaSeen_ = ar.GetObjectSchema();
            ar >> value_;
        }
    }
    WORD value_ = 0;
    UINT schemaSeen_ = 0;
};
IMPLEMENT_SERIAL(CTestVersioned, CObject, VERSIONABLE_SCHEMA | 2)

class CTestOther : public CObject {
    // Serves as a class that is valid but not a CTestNode, and as filler for using up indexes.
    DECLARE_SERIAL(CTestOther)
};
IMPLEMENT_SERIAL(CTestOther, CObject, 1)

// Records, while it reads, what the archive says of itself and of its link.
class CTestWatcher : public CObject {
    DECLARE_SERIAL(CTestWatcher)
public:
    // The checks surround the nested read on purpose: the first runs while this object is being
    // read, and the others must follow the link immediately, before another read replaces the
    // last-object state.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << link_;
            return;
        }
        readingSelf_ = ar.IsReadingObject(this);
        ar >> link_;
        linkWasNew_ = ar.LastObjectWasNew();
        linkBeingRead_ = ar.IsReadingObject(link_);
    }
    CObject* link_ = nullptr;
    bool readingSelf_ = false, linkWasNew_ = false, linkBeingRead_ = false;
};
IMPLEMENT_SERIAL(CTestWatcher, CObject, 1)

namespace {

using Bytes = std::vector<BYTE>;

Bytes store(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // Closing flushes the archive's buffer into the file, so the length is right only after
        // this.
        ar.Close();
    }
    const DWORD length = file.GetLength();
    // Detach hands the file's buffer over to this function, which copies the bytes and must free
    // the block itself.
    BYTE* data = file.Detach();
    Bytes bytes(data, data + length);
    std::free(data);
    return bytes;
}

// Reads with a file that holds exactly the given bytes.
void load(Bytes bytes, const std::function<void(CArchive&)>& read) {
    // The file reads straight from the vector's memory; taking the bytes by value keeps that
    // memory alive and writable for the whole read.
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// The archive cause raised while reading, or -1 when reading succeeded.
int loadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
    try {
        load(bytes, read);
    } catch (CArchiveException* e) {
        // The cause is copied first because Delete may destroy the exception. Exceptions of other
        // types pass through and fail the test.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// No terminator is added, which matches class names in the stream: they follow a length.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

void readNodes(CArchive& ar, std::vector<std::unique_ptr<CObject>>& owned, int count) {
    for (int i = 0; i < count; ++i) {
        CObject* object = nullptr;
        ar >> object;
        // A repeated object comes back as the same pointer. Owning it twice would delete it twice,
        // so it is added once, and the owned list can be shorter than count.
        if (object != nullptr && std::none_of(owned.begin(), owned.end(), [&](auto& o) { return o.get() == object; })) {
            owned.emplace_back(object);
        }
    }
}

TEST(ArchiveTest, TextLengthPrefixesAtTheirBoundaries) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // Lengths below 0xFF take one byte. Up to 0xFFFD they take 0xFF and 16 bits, so 0xFFFD is FF
    // FD FF. 0xFFFE can't be written that way because it marks UTF-16 text, so from there on FF FF
    // FF introduces a 32-bit length.
    const Case cases[] = {
        {0, {0x00}},
        {0xFE, {0xFE}},
        {0xFF, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        // The filler is 0xFF, the same byte that escapes a length, so a reader that took one
        // prefix byte too many or too few would show up.
        const CString value(std::string_view(std::string(c.length, '\xFF')));
        const Bytes bytes = store([&](CArchive& ar) { ar << value; });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;
        CString back;
        load(bytes, [&](CArchive& ar) { ar >> back; });
        EXPECT_EQ(back.GetLength(), static_cast<int>(c.length));
        EXPECT_TRUE(back == value) << c.length;
    }
}

TEST(ArchiveTest, ReadsUtf16TextsIntoTheAnsiCodePage) {
    // FF FE FF marks UTF-16, and the 3 that follows counts characters, not bytes: six bytes of
    // text become three in the ANSI code page.
    const Bytes bytes = {0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 'b', 0, 0xE4, 0x00};
    CString back;
    load(bytes, [&](CArchive& ar) { ar >> back; });
    EXPECT_EQ(back, "ab\xE4");
}

TEST(ArchiveTest, CountsAtTheirBoundaries) {
    struct Case {
        DWORD count;
        Bytes bytes;
    };
    // Counts start at 16 bits, with FF FF announcing a 32-bit value: 0x12345 becomes FF FF 45 23
    // 01 00. Unlike in text lengths, 0xFFFE is an ordinary count here.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes) << c.count;
        DWORD back = 0;
        load(c.bytes, [&](CArchive& ar) { back = ar.ReadCount(); });
        EXPECT_EQ(back, c.count);
    }
}

TEST(ArchiveTest, ValuesAreLittleEndian) {
    const Bytes bytes = store([](CArchive& ar) {
        ar << BYTE{1} << WORD{0x0203} << LONG{-2} << DWORD{0x04050607} << 1.0f << LONGLONG{-1};
    });
    // In order: the byte, the word 0x0203 as 03 02, -2 as FE FF FF FF, the DWORD, 1.0f as 00 00 80
    // 3F, and eight FF bytes for -1.
    const Bytes expected = {0x01, 0x03, 0x02, 0xFE, 0xFF, 0xFF, 0xFF, 0x07, 0x06, 0x05, 0x04,
                            0x00, 0x00, 0x80, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(bytes, expected);
}

TEST(ArchiveTest, NewClassThenClassReferenceThenObjectReference) {
    CTestNode first(5), second(6);
    const Bytes bytes = store([&](CArchive& ar) {
        ar << &first << &second << &first << static_cast<CObject*>(nullptr);
    });
    // A new class is the tag FFFF, its schema, the name's length and the name. Classes and objects
    // share one numbering from 1: the class is 1, first is 2 and second is 3. A known class is
    // written as 0x8000 plus its index, hence 01 80; a known object as its bare index; null as 0.
    const Bytes expected = concat({
        {0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, text("CTestNode"),
        {0x05, 0x00, 0x00, 0x00, 0x00, 0x00},  // first: value, no link
        {0x01, 0x80},                          // the class stored as index 1
        {0x06, 0x00, 0x00, 0x00, 0x00, 0x00},  // second
        {0x02, 0x00},                          // first again: object index 2
        {0x00, 0x00},
    });
    EXPECT_EQ(bytes, expected);
}

TEST(ArchiveTest, RoundTripRestoresSharedAndCyclicLinks) {
    CTestNode parent(1), child(2);
    parent.link_ = &child;
    child.link_ = &parent;
    const Bytes bytes = store([&](CArchive& ar) { ar << &parent << &child; });

    std::vector<std::unique_ptr<CObject>> owned;
    // The second read adds no new object: the child was already made while the parent's link was
    // read, so its back-reference returns that pointer.
    load(bytes, [&](CArchive& ar) { readNodes(ar, owned, 2); });
    ASSERT_EQ(owned.size(), 2u);
    auto* readParent = dynamic_cast<CTestNode*>(owned[0].get());
    ASSERT_NE(readParent, nullptr);
    EXPECT_EQ(readParent->value_, 1);
    auto* readChild = dynamic_cast<CTestNode*>(readParent->link_);
    ASSERT_NE(readChild, nullptr);
    EXPECT_EQ(readChild->value_, 2);
    // The cycle closes only if an object gets its index before its contents are read, as the child
    // refers to a parent that is still unfinished.
    EXPECT_EQ(readChild->link_, readParent);
    EXPECT_EQ(owned[1].get(), readChild);
}

TEST(ArchiveTest, TellsWhichObjectsAreStillBeingReadAndWhetherTheLastWasMade) {
    CTestWatcher parent, child;
    parent.link_ = &child;
    child.link_ = &parent;
    const Bytes bytes = store([&](CArchive& ar) { ar << &parent << &child; });

    // Reading the parent reads the child inside it, and the child's link leads back to the parent.
    // So the parent sees a new, finished child, while the child sees an old object that is still
    // being read.
    load(bytes, [&](CArchive& ar) {
        CObject* first = nullptr;
        CObject* second = nullptr;
        ar >> first;
        EXPECT_TRUE(ar.LastObjectWasNew());
        ar >> second;
        EXPECT_FALSE(ar.LastObjectWasNew());
        auto* readParent = dynamic_cast<CTestWatcher*>(first);
        auto* readChild = dynamic_cast<CTestWatcher*>(second);
        ASSERT_NE(readParent, nullptr);
        ASSERT_NE(readChild, nullptr);
        EXPECT_TRUE(readParent->readingSelf_);
        EXPECT_TRUE(readParent->linkWasNew_);
        EXPECT_FALSE(readParent->linkBeingRead_) << "the child was read whole";
        EXPECT_FALSE(readChild->linkWasNew_);
        EXPECT_TRUE(readChild->linkBeingRead_) << "the parent was still being read";
        EXPECT_FALSE(ar.IsReadingObject(first));
        // Two distinct objects were made, and neither frees its link, so both are deleted here.
        delete first;
        delete second;
    });
}

TEST(ArchiveTest, MappedDocumentTakesIndexOneAndIsNeverWritten) {
    CTestNode document(0), node(7);
    node.link_ = &document;
    const Bytes bytes = store([&](CArchive& ar) {
        // Mapping gives the document index 1 without writing a byte. The class then takes 2 and
        // the node 3, and the node's link is stored as 01 00.
        ar.MapObject(&document);
        ar << &node;
    });
    const Bytes expected = concat({{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, text("CTestNode"),
                                   {0x07, 0x00, 0x00, 0x00, 0x01, 0x00}});
    EXPECT_EQ(bytes, expected);

    CTestNode readDocument;
    std::unique_ptr<CObject> read;
    load(bytes, [&](CArchive& ar) {
        // The reader must map its own document at the same point, or the stored index 1 would name
        // something else. The link then resolves to this object, not to a copy.
        ar.MapObject(&readDocument);
        CObject* object = nullptr;
        ar >> object;
        read.reset(object);
    });
    EXPECT_EQ(static_cast<CTestNode*>(read.get())->link_, &readDocument);
}

TEST(ArchiveTest, BigIndexesUseTheLongTags) {
    // Indexes 1..0x7FFE taken by mapped objects; the class then gets 0x7FFF.
    std::vector<CTestOther> fillers(0x7FFE);
    CTestNode first(1), second(2);
    const auto write = [&](CArchive& ar) {
        // The fillers bring the numbering to the limit of the short tags: the class becomes
        // 0x7FFF, first 0x8000 and second 0x8001.
        for (auto& filler : fillers) ar.MapObject(&filler);
        ar << &first << &second << &first;
    };
    const Bytes bytes = store(write);
    // 0x7FFF as a tag announces a 32-bit one, whose top bit marks a class. The class reference is
    // thus FF 7F and then 0x80007FFF, and the repeated object FF 7F and then 0x00008000.
    const Bytes expected = concat({
        {0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, text("CTestNode"), {0x01, 0, 0, 0, 0, 0},
        {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}, {0x02, 0, 0, 0, 0, 0},  // class 0x7FFF
        {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00},                         // object 0x8000
    });
    EXPECT_EQ(bytes, expected);

    std::vector<std::unique_ptr<CObject>> owned;
    load(bytes, [&](CArchive& ar) {
        // Loading maps the same number of objects first, so that the indexes in the stream line
        // up.
        for (auto& filler : fillers) ar.MapObject(&filler);
        readNodes(ar, owned, 3);
    });
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(static_cast<CTestNode*>(owned[1].get())->value_, 2);
}

TEST(ArchiveTest, VersionableSchemaHandsTheStoredSchemaToTheObject) {
    // Built by hand as schema 1 with a 14-character name, since storing the current class would
    // write schema 2.
    const Bytes oldSchema = concat({{0xFF, 0xFF, 0x01, 0x00, 0x0E, 0x00}, text("CTestVersioned"), {0x34, 0x12}});
    std::unique_ptr<CObject> read;
    load(oldSchema, [&](CArchive& ar) { read.reset(ar.ReadObject(RUNTIME_CLASS(CTestVersioned))); });
    auto* versioned = static_cast<CTestVersioned*>(read.get());
    EXPECT_EQ(versioned->schemaSeen_, 1u);
    EXPECT_EQ(versioned->value_, 0x1234);

    const Bytes written = store([&](CArchive& ar) { ar << versioned; });
    EXPECT_EQ(written[2], 0x02);  // stored with its own schema, without the versionable bit
    EXPECT_EQ(written[3], 0x00);
}

TEST(ArchiveTest, DamagedObjectStreamsRaiseTheRightCause) {
    // A valid class and object to put in front of a fault, so that index 1 holds a class and index
    // 2 an object.
    const Bytes nodeClass = concat({{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, text("CTestNode")});
    const Bytes nodeBody = {0x05, 0, 0, 0, 0, 0};
    struct Case {
        const char* name;
        Bytes bytes;
        int cause;
    };
    // The tags are chosen against the index map: 0x8005 and 3 point past an empty map, while 1
    // after a valid node exists but is a class, so it can't serve as an object. FFFF in the schema
    // place of the last case belongs to a class that can't be stored.
    const Case cases[] = {
        {"unknown class", concat({{0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00}, text("CNoSuch")}), CArchiveException::badClass},
        {"wrong schema", concat({{0xFF, 0xFF, 0x02, 0x00, 0x09, 0x00}, text("CTestNode")}), CArchiveException::badSchema},
        {"class index never stored", {0x05, 0x80}, CArchiveException::badIndex},
        {"object index never stored", {0x03, 0x00}, CArchiveException::badIndex},
        {"object reference naming a class", concat({nodeClass, nodeBody, {0x01, 0x00}}), CArchiveException::badIndex},
        {"big class tag past the map", {0xFF, 0x7F, 0x09, 0x00, 0x00, 0x80}, CArchiveException::badIndex},
        {"class of the wrong kind", concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, text("CTestOther")}),
         CArchiveException::badClass},
        {"not storable class", concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x00}, text("CFile")}), CArchiveException::badClass},
    };
    for (const auto& c : cases) {
        // Two objects are read because one case holds a valid node before its fault. The first is
        // owned before the second read, so an exception there still frees it.
        const int cause = loadCause(c.bytes, [](CArchive& ar) {
            std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(CTestNode)));
            std::unique_ptr<CObject> second(ar.ReadObject(RUNTIME_CLASS(CTestNode)));
        });
        EXPECT_EQ(cause, c.cause) << c.name;
    }
}

TEST(ArchiveTest, EveryTruncationEndsWithEndOfFile) {
    CTestNode parent(1), child(2);
    parent.link_ = &child;
    // The contents put cuts inside many forms: a one-byte and a three-byte length prefix, a
    // six-byte count, a new class, a nested object stored by class reference, and a final double.
    const Bytes bytes = store([&](CArchive& ar) {
        ar << CString("name") << CString(std::string_view(std::string(300, 'x')));
        ar.WriteCount(0x10000);
        ar << &parent << 2.5;
    });
    // Runs from the empty prefix to one byte short of the whole; the full length is left out
    // because it would read without an error.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        const int cause = loadCause(prefix, [](CArchive& ar) {
            CString a, b;
            double d = 0;
            ar >> a >> b;
            ar.ReadCount();
            std::unique_ptr<CObject> parent(ar.ReadObject(nullptr));
            // The parent does not own its child, so the child is freed here, before the double is
            // read, because that read throws when the cut falls inside it.
            if (parent) delete static_cast<CTestNode*>(parent.get())->link_;
            ar >> d;
        });
        EXPECT_EQ(cause, CArchiveException::endOfFile) << "cut at " << cut;
    }
}

TEST(ArchiveTest, HugeDamagedLengthFailsWithoutAllocatingIt) {
    // The prefix claims 0xFFFFFFF0 characters, with two bytes behind it. The wide case claims
    // 0x7FFFFFFF after the UTF-16 mark, with one character behind it.
    const Bytes bytes = {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'a', 'b'};
    EXPECT_EQ(loadCause(bytes, [](CArchive& ar) { CString s; ar >> s; }), CArchiveException::endOfFile);
    const Bytes wide = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0};
    EXPECT_EQ(loadCause(wide, [](CArchive& ar) { CString s; ar >> s; }), CArchiveException::endOfFile);
}

TEST(ArchiveTest, DirectionIsChecked) {
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    BYTE value = 0;
    try {
        storing >> value;
        // Reached only if the read did not throw; without it, a missing check would pass
        // unnoticed.
        ADD_FAILURE() << "read from a storing archive";
    } catch (CArchiveException* e) {
        // The cause names the archive's mode, not the attempted action: reading from a storing
        // archive gives writeOnly, and writing to a loading one gives readOnly.
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
    storing.Abort();
    EXPECT_EQ(loadCause({}, [](CArchive& ar) { ar << BYTE{1}; }), CArchiveException::readOnly);
}

TEST(ArchiveTest, TextLinesAndBufferState) {
    const Bytes bytes = store([](CArchive& ar) {
        ar.WriteString("first\r\nsecond\n");
        ar.WriteString("last");
    });
    load(bytes, [](CArchive& ar) {
        CString line;
        // The CString form drops the line ending, whether CR LF or LF alone.
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, "first");
        char buffer[4];
        // The buffer form keeps the newline and returns at most three characters plus the
        // terminator, so "second" and its newline arrive in three pieces.
        EXPECT_STREQ(ar.ReadString(buffer, sizeof buffer), "sec");
        EXPECT_STREQ(ar.ReadString(buffer, sizeof buffer), "ond");
        EXPECT_STREQ(ar.ReadString(buffer, sizeof buffer), "\n");
        // A last line without a newline still counts as read; FALSE comes only when nothing is
        // left.
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, "last");
        EXPECT_TRUE(ar.IsBufferEmpty());
        EXPECT_FALSE(ar.ReadString(line));
    });
}

TEST(ArchiveTest, CloseHandsUnreadBytesBackToTheFile) {
    Bytes bytes = {1, 2, 3, 4, 5};
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    {
        CArchive ar(&file, CArchive::load);
        BYTE first = 0;
        ar >> first;
        // One byte was asked for, but the archive has fetched more from the file into its buffer.
        EXPECT_FALSE(ar.IsBufferEmpty());
        ar.Close();
    }
    // Close moves the file position back over the bytes not consumed, so whoever reads the file
    // next starts at the second byte.
    EXPECT_EQ(file.GetPosition(), 1u);
}

} // namespace
