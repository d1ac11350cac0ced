/*
 * Checks the array, list and map classes in memory and in their stored form. Two helpers carry the
 * storing tests: one serializes a collection through an archive into a memory file and returns the
 * bytes, the other reads bytes back into a collection. Expected bytes are written out by hand, so
 * a change of the format shows even if writing and reading still agree with each other. Calls with
 * bad indexes, positions or sizes are expected to raise an exception that the catcher frees.
 */
#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "afx/afx.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes store(CObject& collection) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        collection.Serialize(ar);
        // Closing flushes what the archive still buffers; the file's length is read only after
        // that.
        ar.Close();
    }
    const DWORD length = file.GetLength();
    // Detach hands the buffer to the caller, who frees it with free. The length is taken first
    // because the file is empty afterwards.
    BYTE* data = file.Detach();
    Bytes bytes(data, data + length);
    std::free(data);
    return bytes;
}

// Takes the bytes by value because CMemFile wants a writable buffer. The copy lives until the
// function ends, longer than the file and archive that use it.
void load(Bytes bytes, CObject& collection) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    collection.Serialize(ar);
}

// Runs the action and frees the expected exception. Other exception types pass through and fail
// the test.
template <class Action>
bool raisesInvalidArg(Action action) {
    try {
        action();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

TEST(CArrayTest, GrowsInsertsAndRemoves) {
    CArray<int, int> values;
    values.SetSize(2, 8);
    EXPECT_EQ(values[0], 0);
    // Writing at index 4 grows the array from 2 to 5 elements; the values are now 0 0 0 0 9.
    values.SetAtGrow(4, 9);
    EXPECT_EQ(values.GetSize(), 5);
    EXPECT_EQ(values.GetUpperBound(), 4);
    EXPECT_EQ(values.Add(10), 5);
    // Gives 0 7 7 0 0 0 9 10. Removing three elements from the front then leaves 0 0 0 9 10, which
    // puts the 9 at index 3.
    values.InsertAt(1, 7, 2);
    EXPECT_EQ(values.GetSize(), 8);
    EXPECT_EQ(values[1], 7);
    EXPECT_EQ(values[2], 7);
    values.RemoveAt(0, 3);
    EXPECT_EQ(values.GetSize(), 5);
    EXPECT_EQ(values[3], 9);
    values.InsertAt(7, 1);  // past the end: the array grows first
    EXPECT_EQ(values.GetSize(), 8);
    EXPECT_EQ(values[7], 1);

    CArray<int, int> copy;
    copy.Copy(values);
    // Append returns the index of the first added element, which is the old size 8, not the new
    // size 16.
    EXPECT_EQ(copy.Append(values), 8);
    EXPECT_EQ(copy.GetSize(), 16);
    copy.InsertAt(0, &values);
    EXPECT_EQ(copy.GetSize(), 24);
    copy.RemoveAll();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(copy.GetData(), nullptr);
}

TEST(CArrayTest, OutOfRangeRaises) {
    CArray<int, int> values;
    values.Add(1);
    EXPECT_TRUE(raisesInvalidArg([&] { values.GetAt(1); }));
    EXPECT_TRUE(raisesInvalidArg([&] { values[-1] = 3; }));
    EXPECT_TRUE(raisesInvalidArg([&] { values.RemoveAt(0, 2); }));
    EXPECT_TRUE(raisesInvalidArg([&] { values.SetSize(-1); }));
    // None of the refused calls may have changed the array.
    EXPECT_EQ(values.GetSize(), 1);
}

TEST(CArrayTest, StoredFormOfTheReadyMadeArrays) {
    CStringArray texts;
    texts.Add("ab");
    texts.Add(CString(""));
    CWordArray words;
    words.Add(0x0102);
    CByteArray bytes;
    bytes.Add(0xFF);
    // The stored form is a 16-bit count, low byte first, followed by the elements. Texts carry a
    // length byte and no terminator, so an empty text is a single 0x00; the word 0x0102 becomes 02
    // 01.
    struct Case {
        const char* name;
        CObject& collection;
        Bytes expected;
    };
    Case cases[] = {
        {"texts", texts, {0x02, 0x00, 0x02, 'a', 'b', 0x00}},
        {"words", words, {0x01, 0x00, 0x02, 0x01}},
        {"bytes", bytes, {0x01, 0x00, 0xFF}},
    };
    for (auto& c : cases) EXPECT_EQ(store(c.collection), c.expected) << c.name;

    CStringArray readTexts;
    load(store(texts), readTexts);
    ASSERT_EQ(readTexts.GetSize(), 2);
    EXPECT_EQ(readTexts[0], "ab");
}

TEST(CArrayTest, DamagedCountFailsWithoutAllocatingIt) {
    CDWordArray values;
    try {
        // The count 0xFFFF announces a 32-bit count, here 0x7FFFFFFF. Only one 4-byte value
        // follows, so reading has to end with endOfFile instead of first reserving room for about
        // two billion elements.
        load({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}, values);
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
}

TEST(CObArrayTest, StoresItsObjectsWithClassTags) {
    CObArray objects;
    CStringList inner;
    inner.AddTail("x");
    objects.Add(&inner);
    objects.Add(&inner);
    objects.Add(nullptr);
    // Count 3, then 0xFFFF for a class not seen before, its schema number 0 and the name length
    // 11, followed by the name itself.
    Bytes expected = {0x03, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x0B, 0x00};
    for (char ch : std::string("CStringList")) expected.push_back(static_cast<BYTE>(ch));
    // The list's content is one text "x". Class and object take the numbers 1 and 2 in the
    // archive, so the second entry is just the back reference 2; the null pointer is 0.
    for (BYTE b : Bytes{0x01, 0x00, 0x01, 'x', 0x02, 0x00, 0x00, 0x00}) expected.push_back(b);
    EXPECT_EQ(store(objects), expected);

    CObArray read;
    load(expected, read);
    ASSERT_EQ(read.GetSize(), 3);
    EXPECT_EQ(read[0], read[1]);
    EXPECT_EQ(read[2], nullptr);
    ASSERT_TRUE(read[0]->IsKindOf(RUNTIME_CLASS(CStringList)));
    EXPECT_EQ(static_cast<CStringList*>(read[0])->GetHead(), "x");
    // Reading created one object for both entries, and the array does not delete what it points
    // to. Deleting read[1] as well would free it twice.
    delete read[0];
}

TEST(CListTest, PositionsWalkBothWays) {
    CList<int, int> list;
    list.AddTail(2);
    list.AddHead(1);
    // The position stays usable while neighbours are added on both sides of it, so 3 and 5 end up
    // around the 4.
    POSITION last = list.AddTail(4);
    list.InsertBefore(last, 3);
    list.InsertAfter(last, 5);
    std::vector<int> forward, backward;
    // GetNext returns the element at p and moves p on, to null after the last one; hence the empty
    // step in the loop.
    for (POSITION p = list.GetHeadPosition(); p != nullptr;) forward.push_back(list.GetNext(p));
    for (POSITION p = list.GetTailPosition(); p != nullptr;) backward.push_back(list.GetPrev(p));
    EXPECT_EQ(forward, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(backward, (std::vector<int>{5, 4, 3, 2, 1}));

    EXPECT_EQ(list.GetAt(list.FindIndex(2)), 3);
    EXPECT_EQ(list.FindIndex(5), nullptr);
    POSITION three = list.Find(3);
    list.SetAt(three, 30);
    EXPECT_EQ(list.Find(3), nullptr);
    // The search begins after the given position, so the 30 stored at that very position is not
    // found.
    EXPECT_EQ(list.Find(30, three), nullptr);
    list.RemoveAt(three);
    EXPECT_EQ(list.RemoveHead(), 1);
    EXPECT_EQ(list.RemoveTail(), 5);
    // From 1 2 30 4 5 the 30 and both ends were removed, leaving 2 and 4.
    EXPECT_EQ(list.GetCount(), 2);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(raisesInvalidArg([&] { list.RemoveHead(); }));
    EXPECT_TRUE(raisesInvalidArg([&] { POSITION p = nullptr; list.GetNext(p); }));
}

TEST(CListTest, StringListStoresAndReads) {
    CStringList list;
    list.AddTail("one");
    list.AddTail("two");
    const Bytes bytes = store(list);
    EXPECT_EQ(bytes, (Bytes{0x02, 0x00, 0x03, 'o', 'n', 'e', 0x03, 't', 'w', 'o'}));
    CStringList read;
    load(bytes, read);
    EXPECT_EQ(read.GetTail(), "two");
    EXPECT_NE(read.Find("one"), nullptr);
}

TEST(CMapTest, LookupSetRemove) {
    CMapStringToString map;
    map.SetAt("a", "1");
    // The index operator adds a missing key. Setting "a" again below replaces its value, so the
    // count stays 2.
    map["b"] = "2";
    map.SetAt("a", "3");
    CString value;
    EXPECT_TRUE(map.Lookup("a", value));
    EXPECT_EQ(value, "3");
    EXPECT_FALSE(map.Lookup("c", value));
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_TRUE(map.RemoveKey("a"));
    EXPECT_FALSE(map.RemoveKey("a"));
    EXPECT_EQ(map.GetCount(), 1);

    CMapWordToPtr words;
    int target = 0;
    words[7] = &target;
    void* found = nullptr;
    EXPECT_TRUE(words.Lookup(7, found));
    EXPECT_EQ(found, &target);
    CMapPtrToWord pointers;
    pointers[&target] = 9;
    WORD word = 0;
    EXPECT_TRUE(pointers.Lookup(&target, word));
    EXPECT_EQ(word, 9);
}

TEST(CMapTest, WalksBucketByBucketNewestFirst) {
    // With 17 buckets, word keys 0, 16*17 and 32*17 share bucket 0 (key >> 4 modulo 17);
    // 16 goes to bucket 1.
    CMapWordToPtr map;
    map[0] = nullptr;
    map[16] = nullptr;
    map[16 * 17] = nullptr;
    map[32 * 17] = nullptr;
    // Within a bucket the latest key comes first: 544, 272, 0. Then follows bucket 1 with 16,
    // although 16 was added second.
    std::vector<WORD> order;
    for (POSITION p = map.GetStartPosition(); p != nullptr;) {
        WORD key = 0;
        void* value = nullptr;
        map.GetNextAssoc(p, key, value);
        order.push_back(key);
    }
    EXPECT_EQ(order, (std::vector<WORD>{32 * 17, 16 * 17, 0, 16}));
}

TEST(CMapTest, StringMapStoresInHashOrder) {
    // "a" hashes to 97 (bucket 12 of 17), "b" to 98 (bucket 13).
    CMapStringToString map;
    // Added in reverse so that the stored order can only come from the buckets, not from the order
    // of insertion.
    map["b"] = "2";
    map["a"] = "1";
    const Bytes bytes = store(map);
    EXPECT_EQ(bytes, (Bytes{0x02, 0x00, 0x01, 'a', 0x01, '1', 0x01, 'b', 0x01, '2'}));
    CMapStringToString read;
    load(bytes, read);
    CString value;
    EXPECT_TRUE(read.Lookup("b", value));
    EXPECT_EQ(value, "2");
}

TEST(CMapTest, TextHashAddsBytesAsSignedChars) {
    // Each step multiplies the hash by 33 and adds the next char. The byte 0xFF adds -1, which
    // wraps to the largest UINT; as an unsigned byte it would give 255. The order of walking and
    // storing depends on this.
    EXPECT_EQ(HashKey<LPCSTR>("\xFF"), static_cast<UINT>(-1));
    EXPECT_EQ(HashKey<LPCSTR>("ab"), 97u * 33u + 98u);
}

} // namespace
