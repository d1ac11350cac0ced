// Damaged archives read into object graphs and collections: reading either
// succeeds or raises an archive or memory exception, never reads past the data,
// never allocates what a damaged count asks for, and frees what it gave up on.
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "afx/afx.h"
#include "testsupport/Mutations.h"

// A stored object with a value, a name and a link that it does not own; every
// live one is known, so a test can free whatever a damaged read left behind.
class CHostileNode : public CObject {
    DECLARE_SERIAL(CHostileNode)
public:
    CHostileNode() { live().insert(this); }
    ~CHostileNode() override { live().erase(this); }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << value_ << name_ << link_;
        } else {
            ar >> value_ >> name_ >> link_;
        }
    }
    static std::set<CHostileNode*>& live() {
        static std::set<CHostileNode*> nodes;
        return nodes;
    }
    static void freeAll() {
        while (!live().empty()) delete *live().begin();
    }
    LONG value_ = 0;
    CString name_;
    CObject* link_ = nullptr;
};
IMPLEMENT_SERIAL(CHostileNode, CObject, VERSIONABLE_SCHEMA | 3)

namespace {

using testsupport::MutatedBytes;
using testsupport::Mutator;

// What the sample archive holds, read back in the same order.
struct Contents {
    CObArray objects;
    CObList list;
    CStringArray texts;
    CDWordArray numbers;
    CMapStringToString names;
    CMapStringToOb byName;
    CStringList lines;

    void serialize(CArchive& ar) {
        objects.Serialize(ar);
        list.Serialize(ar);
        texts.Serialize(ar);
        numbers.Serialize(ar);
        names.Serialize(ar);
        byName.Serialize(ar);
        lines.Serialize(ar);
    }
};

MutatedBytes sampleArchive() {
    CHostileNode a, b, c;
    a.value_ = 1;
    a.name_ = "first";
    a.link_ = &b;
    b.value_ = 2;
    b.link_ = &a;  // a cycle
    c.link_ = &c;  // linked to itself
    Contents contents;
    contents.objects.Add(&a);
    contents.objects.Add(&b);
    contents.objects.Add(nullptr);
    contents.list.AddTail(&c);
    contents.list.AddTail(&a);  // a back-reference
    contents.texts.Add("one");
    contents.texts.Add(CString(std::string_view(std::string(300, 'x'))));
    contents.numbers.Add(7);
    contents.numbers.Add(0xFFFFFFFF);
    contents.names.SetAt("key", "value");
    contents.byName.SetAt("c", &c);
    contents.lines.AddTail("line");
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        contents.serialize(ar);
        ar.Close();
    }
    const DWORD length = file.GetLength();
    BYTE* data = file.Detach();
    MutatedBytes bytes(data, data + length);
    std::free(data);
    return bytes;
}

// Reads the bytes; true when they read as a whole archive.
bool readArchive(MutatedBytes bytes) {
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()));
    bool read = false;
    try {
        Contents contents;
        CArchive ar(&file, CArchive::load);
        contents.serialize(ar);
        read = true;
        for (INT_PTR i = 0; i < contents.objects.GetSize(); ++i) {
            CObject* object = contents.objects[i];
            EXPECT_TRUE(object == nullptr || object->IsKindOf(RUNTIME_CLASS(CObject)));
        }
    } catch (CArchiveException* e) {
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
    }
    CHostileNode::freeAll();
    return read;
}

TEST(HostileArchive, TheSampleReadsBack) {
    EXPECT_TRUE(readArchive(sampleArchive()));
}

TEST(HostileArchive, EveryCutRaisesAnException) {
    const MutatedBytes valid = sampleArchive();
    for (const MutatedBytes& cut : Mutator::truncations(valid)) EXPECT_FALSE(readArchive(cut)) << cut.size();
}

TEST(HostileArchive, DamagedGraphsAndCollectionsReadOrFailCleanly) {
    const MutatedBytes valid = sampleArchive();
    Mutator mutator(7);
    int read = 0;
    int refused = 0;
    for (int i = 0; i < 4000; ++i) (readArchive(mutator.mutate(valid)) ? read : refused)++;
    // A failure is only ever one of the archive's own exceptions (any other
    // escapes readArchive and fails the test); the damage reaches both outcomes.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
