// The button kinds' shared record tail (release, loading, writing out, the
// archive) and the panel keys and ASCII keys on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "ModelTestSupport.h"
#include "CLightMLStringBasic.h"
#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "model/chunks/ObDataChunkVector.h"
#include "model/fields/FieldDefaults.h"
#include "modelservices/FieldHost.h"
#include "model/touch/IllumTouchCellData.h"
#include "model/touch/KeyTouchData.h"
#include "model/touch/LightTouchCellData.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/SwitchTouchCellData.h"
#include "model/touch/TouchPageList.h"
#include "win32/memory.h"
#include "testsupport/TestDibs.h"

namespace {

// Packed record fields are compared by value, never bound to a reference.
template <class T>
T Value(T value) {
    return value;
}

// The fixture installs this one instance as the current panel, so a test can change its settings
// at any point and objects built earlier see the change at their next call.
class TouchPanel : public FakePanel {
public:
    bool HasTouchScreen() const override { return true; }
    bool DisablesTwoColourTouchPictures() const override { return twoColourPictures; }
    // Off, a key of sub-kind 3 shows one state; on, it shows both. Tests flip it between two calls
    // on the same object.
    bool twoColourPictures = false;
};

// A null handle reads as 0, so a match with a nonzero seed also proves that a picture is present.
// The byte is copied while the handle is locked, because the pointer must not be used after
// GlobalUnlock.
BYTE DibSeed(HGLOBAL dib) {
    if (!dib) return 0;
    const BYTE seed = static_cast<const BYTE*>(GlobalLock(dib))[48];
    GlobalUnlock(dib);
    return seed;
}

// The caller owns the block and normally hands it to a record, whose release routine frees it. An
// empty string still takes a block of one byte, which differs from the address 0 that stands for
// no text.
VADDR Text(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    const VADDR block = win32::heapCalloc(size);
    std::memcpy(win32::resolve(block, size).data(), text, size);
    return block;
}

// An address that resolves to nothing reads as an empty string. Only the first byte is asked for,
// and the rest is read up to the terminator, so the block must hold one.
std::string Read(VADDR text) {
    const auto bytes = win32::resolve(text, 1);
    return bytes.empty() ? std::string{} : std::string(reinterpret_cast<const char*>(bytes.data()));
}

// Fills every slot of every per-state array of a heap record of `kind`.
VADDR FilledRecord(BYTE kind) {
    // The size depends on the kind, and heapCalloc zeroes the block, so fields not set below are
    // 0.
    const VADDR address = win32::heapCalloc(model::GetTouchRecordSize(kind));
    // Only the common front part has a typed view here. The arrays behind it lie at different
    // offsets in each kind and are reached through the kind's tail layout.
    auto& record = *reinterpret_cast<sTOUCHREC*>(win32::resolve(address, sizeof(sTOUCHREC)).data());
    record.head.type = kind;
    record.text = Text("text");
    // The layout pointer is used without a check, so the kind must be one that GetTouchTailLayout
    // knows.
    const model::TouchTailLayout& tail = *model::GetTouchTailLayout(kind);
    // The loop runs over the slots the record has room for, not over its state count, so slots a
    // release routine might skip hold blocks too.
    for (int state = 0; state < tail.slots; ++state) {
        model::SetTailEntry(record, tail.stateTexts, state, Text("state"));
        model::SetTailEntry(record, tail.pictureNames, state, Text("name"));
        model::SetTailEntry(record, tail.altPictureNames, state, Text("alt"));
        model::SetTailEntry(record, tail.pictures, state, testsupport::SeededRowDib(1));
    }
    // Ownership passes to the caller: FreeTouchRecord releases the blocks and the record, while
    // FreePushButtonRecord leaves the record itself to be freed with heapFree.
    return address;
}

// Stores the object through its own Serialize and returns the bytes. The object is not const
// because the same Serialize also loads.
template <class Object>
std::vector<BYTE> Archive(Object& object) {
    CMemFile file;
    {
        // The inner scope destroys the archive before the length is taken. CArchive buffers what
        // is written, so a length read earlier could miss the last bytes.
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
    }
    std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
    // After writing, the file position is at the end, and a read from there would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Loads into an object that already exists and may hold data. A CArchiveException raised by
// Serialize passes through to the caller, which the tests with damaged archives rely on.
template <class Object>
void Restore(Object& object, std::vector<BYTE>& bytes) {
    // The memory file works directly on the caller's vector, so the vector must stay alive and
    // unchanged until the load is over.
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    object.Serialize(ar);
}

class TouchButtons : public testing::Test {
protected:
    // The panel is installed before the test body runs because the constructors of several kinds
    // take their default colours from the current panel.
    void SetUp() override { model::SetCurrentPanelDescription(&panel); }
    // The current panel is a global pointer, so it goes back to the environment's panel before
    // this fixture's own panel is destroyed.
    void TearDown() override { model::SetCurrentPanelDescription(&env.panel); }

    ModelEnvironment env;
    TouchPanel panel;
};

// Every slot is released, also those past a switch's or light's state
// count (the sanitizer reports any block left).
TEST_F(TouchButtons, ReleaseRoutinesFreeEverySlot) {
    // The kind codes are walked as a range, here and in later tests. They must stay consecutive
    // from the panel key to the indicator light, and a kind added between them is covered without
    // further changes.
    for (BYTE kind = model::kTouchPanelKey; kind <= model::kTouchIndicatorLight; ++kind) {
        const VADDR address = FilledRecord(kind);
        // Both kinds keep their count at offset 289. Writing the low byte is enough, since the
        // zeroed block leaves the high byte at 0.
        if (kind == model::kTouchIndicatorLight || kind == model::kTouchSelectorSwitch) {
            // A state count of 2 with blocks still in slots 3 and 4.
            win32::resolve(address, 300).data()[289] = 2;
        }
        model::FreeTouchRecord(address);
    }
    const VADDR address = FilledRecord(model::kTouchPushButton);
    auto& record = *reinterpret_cast<sTOUCHREC*>(win32::resolve(address, sizeof(sTOUCHREC)).data());
    // This routine releases what the record owns and zeroes the addresses, but keeps the record.
    // That is why the fields can be read afterwards and why heapFree follows.
    model::FreePushButtonRecord(record);
    EXPECT_EQ(Value(record.text), 0u);
    // The 438-byte record ends in four arrays of two 4-byte addresses: 438 - 32 = 406 is where the
    // first begins and 430 where the last does. Slot 1 of these two stands for the tail's front
    // and back.
    EXPECT_EQ(model::GetTailEntry(record, 406, 1), 0u);
    EXPECT_EQ(model::GetTailEntry(record, 430, 1), 0u);
    win32::heapFree(address);
}

TEST_F(TouchButtons, KeyKindsFixedValues) {
    CFuncTouchCellData panelKey;
    CAsciiTouchCellData asciiKey;
    // Both objects are viewed through the shared base class, since one initializer list needs a
    // single pointer type.
    for (CKeyTouchData* key : {static_cast<CKeyTouchData*>(&panelKey), static_cast<CKeyTouchData*>(&asciiKey)}) {
        // The two kinds share one record layout, sKEYTOUCHREC, so the type byte in the head is
        // what tells their records apart.
        EXPECT_EQ(key->GetRecordSize(), 327u);
        EXPECT_EQ(key->GetTouchOrder(), 1);
        EXPECT_EQ(key->GetStateCount(), 2);
        std::vector<std::string> names;
        key->GetStateNames(names);
        EXPECT_EQ(names, (std::vector<std::string>{"Off", "On"}));
        EXPECT_EQ(Value(key->GetKeyRecord().code), 0);
    }
    EXPECT_EQ(panelKey.GetKindCode(), model::kTouchPanelKey);
    EXPECT_EQ(asciiKey.GetKindCode(), model::kTouchAsciiKey);
    EXPECT_EQ(panelKey.GetTypeName(), "Panel Key");
    EXPECT_EQ(asciiKey.GetTypeName(), "ASCII Character");
    EXPECT_TRUE(panelKey.IsKindOf(RUNTIME_CLASS(CTouchCellData)));
}

TEST_F(TouchButtons, KeyTexts) {
    // Function keys are named by code minus 32: 33 gives F 1 and 68 gives F 36. The codes 32 and
    // 69 lie just outside that run, so an error of one at either end shows up. Codes without a
    // name give an empty string.
    const struct {
        WORD code;
        const char* text;
    } panelKeys[] = {{33, "F 1"}, {68, "F 36"}, {32, "CLEAR"}, {69, ""},
                     {0, ""},     {3, "v"},     {4, "^"},      {101, "Question"}};
    CFuncTouchCellData panelKey;
    for (const auto& c : panelKeys) {
        panelKey.SetCode(c.code);
        EXPECT_EQ(panelKey.GetKeyText(), c.text) << c.code;
    }
    // A code without a panel key name is reported as 0xFFFF.
    EXPECT_EQ(model::GetPanelKeyNameId(21), 0xFFFFu);
    CAsciiTouchCellData asciiKey;
    // Only the low byte selects the character: 0x141 & 0xFF = 0x41, which is A.
    asciiKey.SetCode(0x141);
    EXPECT_EQ(asciiKey.GetCharText(), "A");
    // Code 0 gives an empty string, not a string holding one null character.
    asciiKey.SetCode(0);
    EXPECT_EQ(asciiKey.GetCharText(), "");
}

TEST_F(TouchButtons, ShownStateCountOfTwoColourStyles) {
    CFuncTouchCellData key;
    // Sub-kind 3 is a two-colour style, which normally needs one picture for both states, so one
    // of the key's two states is shown.
    key.GetTouchRecord().head.subKind = 3;
    EXPECT_EQ(key.GetShownStateCount(), 1);
    // The key is not rebuilt after the switch, so the count has to be worked out from the current
    // panel at each call.
    panel.twoColourPictures = true;
    EXPECT_EQ(key.GetShownStateCount(), 2);
    panel.twoColourPictures = false;
    // Sub-kind 5 is no two-colour style and shows both states even while the panel allows
    // two-colour pictures.
    key.GetTouchRecord().head.subKind = 5;
    EXPECT_EQ(key.GetShownStateCount(), 2);
}

// Loading from an image record duplicates the source's blocks; empty texts
// become none.
TEST_F(TouchButtons, LoadFromRecordDuplicatesTail) {
    const VADDR address = FilledRecord(model::kTouchAsciiKey);
    auto& source = *reinterpret_cast<sKEYTOUCHREC*>(win32::resolve(address, sizeof(sKEYTOUCHREC)).data());
    source.code = 65;
    source.reserved = 0x10002;
    // The old block is freed before its slot is overwritten, or nothing would refer to it any
    // longer. The new one-byte text tests that an empty source text ends up as address 0.
    win32::heapFree(source.stateTexts[1]);
    source.stateTexts[1] = Text("");
    // The image covers the record alone. The texts and pictures stay on the heap and are reached
    // through the addresses in it, so the source must remain alive during the load.
    const std::span<const BYTE> image(reinterpret_cast<const BYTE*>(&source), sizeof source);
    std::unique_ptr<CTouchCellData> object(model::CreateTouchObjectFromRecord(image, nullptr, 1));
    ASSERT_NE(object, nullptr);
    // A cast to a reference throws std::bad_cast if the factory built another kind, so the test
    // fails here and does not go on with a wrong type.
    auto& key = dynamic_cast<CAsciiTouchCellData&>(*object);
    EXPECT_EQ(key.GetCode(), 65);
    EXPECT_EQ(Value(key.GetKeyRecord().reserved), 0x10002u);
    EXPECT_EQ(key.GetStateText(0), "state");
    EXPECT_EQ(Value(key.GetKeyRecord().stateTexts[1]), 0u);
    // Different addresses with equal contents show a real copy. With a shared block, both the
    // object and the source record would free it.
    EXPECT_NE(Value(key.GetKeyRecord().stateTexts[0]), Value(source.stateTexts[0]));
    EXPECT_EQ(key.GetAltPictureName(1), "alt");
    EXPECT_NE(key.GetStateDibHandle(0), Value(source.pictures[0]));
    EXPECT_EQ(DibSeed(key.GetStateDibHandle(0)), 1);
    // The source goes first and the object at the end of the test. Each frees its own blocks, so
    // the order does not matter.
    model::FreeTouchRecord(address);
}

// The pictures written out are those of the state bitmaps; the alternative
// names go to their own array.
TEST_F(TouchButtons, CopyRecordOutTakesStateBitmaps) {
    // The key holds pictures in two places, in its own record and in its state bitmaps. The setup
    // fills a different slot in each, so the result shows which one was read.
    CFuncTouchCellData key;
    key.SetStateDibRaw(0, testsupport::SeededRowDib(7));  // the record's own picture; state bitmap 0 has none
    key.SetPictureName(0, "pic");
    key.SetAltPictureName(0, "other");
    key.GetStateBitmap(1)->SetDibHandle(testsupport::SeededRowDib(9));
    const VADDR address = key.NewRecord();
    auto& out = *reinterpret_cast<sKEYTOUCHREC*>(win32::resolve(address, sizeof(sKEYTOUCHREC)).data());
    // The call receives only the common front part but also fills the arrays behind it, so the
    // target must be a complete record of the key's kind, as NewRecord provides.
    key.CopyRecordOut(out.touch);
    // Picture 7 sits in the key's own record, but state bitmap 0 is empty, so slot 0 is written as
    // none.
    EXPECT_EQ(Value(out.pictures[0]), 0u);
    EXPECT_EQ(DibSeed(out.pictures[1]), 9);
    EXPECT_EQ(Read(out.pictureNames[0]), "pic");
    EXPECT_EQ(Read(out.altPictureNames[0]), "other");
    EXPECT_EQ(Value(out.touch.head.type), model::kTouchPanelKey);
    model::FreeTouchRecord(address);
}

TEST_F(TouchButtons, ArchiveRoundTrip) {
    CFuncTouchCellData key;
    key.GetKeyRecord().reserved = 0x12345;
    key.SetCode(40);
    key.SetText(0, "Go");
    key.SetStateText(1, "on");
    key.SetPictureName(0, "p0");
    key.SetAltPictureName(1, "a1");
    key.GetStateBitmap(1)->SetDibHandle(testsupport::SeededRowDib(5));
    auto bytes = Archive(key);

    CFuncTouchCellData back;
    back.SetStateText(1, "stale");  // replaced, not leaked
    Restore(back, bytes);
    // Of this field only the low word is archived: 0x12345 & 0xFFFF = 0x2345. Together with the
    // code word it makes up the key's 4-byte kind block.
    EXPECT_EQ(Value(back.GetKeyRecord().reserved), 0x2345u);
    EXPECT_EQ(back.GetCode(), 40);
    EXPECT_EQ(back.GetText(0), "Go");
    EXPECT_EQ(back.GetStateText(0), "");
    EXPECT_EQ(back.GetStateText(1), "on");
    EXPECT_EQ(back.GetPictureName(0), "p0");
    EXPECT_EQ(back.GetAltPictureName(1), "a1");
    // An empty picture in the archive comes back as no handle at all, not as a handle to an empty
    // bitmap.
    EXPECT_EQ(back.GetStateDib(0), 0u);
    EXPECT_EQ(DibSeed(back.GetStateDib(1)), 5);

    CFuncTouchCellData none;
    auto empty = Archive(none);
    // The kind block is 4 bytes; with no text and empty arrays the archive
    // ends in the text's length 0, 3 x 2 empty strings and 2 empty pictures.
    ASSERT_GE(empty.size(), 36u);
    // The 36 bytes are 4 for the text length, 3 * 2 * 4 for the strings and 2 * 4 for the
    // pictures. The size check before this keeps the iterator from moving in front of the first
    // byte.
    EXPECT_TRUE(std::all_of(empty.end() - 36, empty.end(), [](BYTE b) { return b == 0; }));
    // Cut anywhere, reading is an archive error and leaks nothing.
    for (std::size_t keep = 0; keep + 1 < bytes.size(); keep += 3) {
        // Lengths of 0, 3, 6 and so on are tried. The loop condition keeps each at least two bytes
        // short of the full archive, so a complete one is never among them.
        std::vector<BYTE> truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
        // A new object for each length keeps data from one failed load out of the next. Whatever
        // was read before the error is released by its destructor.
        CFuncTouchCellData damaged;
        bool archiveError = false;
        try {
            Restore(damaged, truncated);
        } catch (CArchiveException* e) {
            // MFC exceptions are thrown as pointers and have to be released through Delete, or the
            // exception object itself would leak.
            e->Delete();
            archiveError = true;
        }
        EXPECT_TRUE(archiveError) << keep;
    }
}

// A previous-generation clipboard record: common block, text, two words,
// four texts, and for the picture styles two flat bitmaps.
std::vector<BYTE> ClipRecord(BYTE style, bool bitmaps) {
    // The common block is 85 bytes, with the kind in byte 0 and the style in byte 2. Byte 0 stays
    // 0 for the panel key; the ASCII case overwrites it in its own copy.
    std::vector<BYTE> buffer(85, 0);
    buffer[2] = style;
    // The copied range includes the terminator, since the texts follow each other without lengths.
    auto text = [&](const char* t) { buffer.insert(buffer.end(), t, t + std::strlen(t) + 1); };
    text("Key");
    // Two little-endian words, 0x1234 for the reserved field and 0x0021 for the key code.
    buffer.insert(buffer.end(), {0x34, 0x12, 0x21, 0x00});
    // The order is fixed: the two state texts first, then the two picture names.
    for (const char* t : {"s0", "s1", "n0", "n1"}) text(t);
    if (bitmaps) {
        for (BYTE seed : {3, 4}) {
            // A flat bitmap is a 116-byte header followed by the DIB bytes. The header has the
            // name at offset 0, flags at 108 and the number of DIB bytes at 112.
            std::vector<BYTE> flat(116, 0);
            std::memcpy(flat.data(), seed == 3 ? "bmpA" : "bmpB", 4);
            // Only the second bitmap carries flag 0x10, so the transparency expected later cannot
            // come from the first one.
            flat[108] = seed == 4 ? 0x10 : 0;
            HGLOBAL dib = testsupport::SeededRowDib(seed);
            // The stored count and the number of bytes copied below both come from GlobalSize, so
            // they agree even if the allocation is larger than was asked for.
            const DWORD count = static_cast<DWORD>(GlobalSize(dib));
            std::memcpy(flat.data() + 112, &count, 4);
            const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
            flat.insert(flat.end(), bytes, bytes + count);
            GlobalUnlock(dib);
            GlobalFree(dib);
            buffer.insert(buffer.end(), flat.begin(), flat.end());
        }
    }
    return buffer;
}

TEST_F(TouchButtons, ClipboardRecordOfPreviousGeneration) {
    // Style 2 ends after the four texts, while style 5 is a picture style and goes on with two
    // bitmaps.
    for (BYTE style : {2, 5}) {
        const std::vector<BYTE> buffer = ClipRecord(style, style == 5);
        CFuncTouchCellData panelKey;
        CAsciiTouchCellData asciiKey;
        // The return value is the number of bytes consumed, and 0 means the record was refused. A
        // match with the buffer size shows that nothing was left unread.
        const std::size_t taken = panelKey.ReadFromClipBuffer(buffer, 1);
        EXPECT_EQ(taken, buffer.size()) << +style;
        // The ASCII key reads the same fields from a record of its own kind.
        std::vector<BYTE> asciiBuffer = buffer;
        asciiBuffer[0] = model::kTouchAsciiKey;
        EXPECT_EQ(asciiKey.ReadFromClipBuffer(asciiBuffer, 1), taken);
        EXPECT_EQ(Value(panelKey.GetKeyRecord().reserved), 0x1234u);
        EXPECT_EQ(panelKey.GetCode(), 0x21);
        EXPECT_EQ(panelKey.GetStateText(1), "s1");
        if (style == 5) {
            // The bitmap's own name takes the place of n0 from the text list. Without bitmaps, the
            // names from the list stay.
            EXPECT_EQ(panelKey.GetPictureName(0), "bmpA");
            EXPECT_EQ(DibSeed(panelKey.GetStateDibHandle(1)), 4);
            EXPECT_TRUE(panelKey.GetStateTransparency());
        } else {
            EXPECT_EQ(panelKey.GetPictureName(1), "n1");
        }
        // Every shorter buffer runs past its end and is refused.
        for (std::size_t cut = 1; cut <= buffer.size() - 86; ++cut) {
            CFuncTouchCellData shortKey;
            const std::vector<BYTE> part(buffer.begin(), buffer.end() - static_cast<std::ptrdiff_t>(cut));
            EXPECT_EQ(shortKey.ReadFromClipBuffer(part, 1), 0u) << cut;
        }
    }
}

// Offers nodes 3 and 4 under protocol code 7. The archive test stores node key 9, which is not
// among them, so that loading has to pick another.
class NodeHost : public model::FieldHost {
public:
    std::vector<std::pair<WORD, WORD>> NetworkNodes() const override { return {{7, 3}, {7, 4}}; }
    bool HasNetworkNodes() const override { return true; }
};

TEST_F(TouchButtons, NewPushButtonDefaults) {
    CPushTouchCellData button;
    const sPUSHTOUCHREC& record = button.GetPushRecord();
    EXPECT_EQ(button.GetRecordSize(), 438u);
    EXPECT_EQ(button.GetTouchOrder(), 2);
    EXPECT_EQ(button.GetTypeName(), "Pushbutton");
    EXPECT_EQ(Value(record.mode), 1);
    EXPECT_EQ(Value(record.field.fieldClass), 2);
    // Unary plus turns the byte into an int. gtest then prints a number instead of a character,
    // and no reference is bound to a packed field.
    EXPECT_EQ(+record.field.width, 1);
    EXPECT_EQ(+record.field.height, 1);
    EXPECT_EQ((record.field.display.flags & kDispBaseMask) >> kDispBaseShift, 2);
    // Addresses are compared, not contents: the pointer must lead into the button's own record, so
    // that a change made through it reaches the button.
    EXPECT_EQ(button.GetRefAddress(0), &record.field.address);
    // An index past the last reference gives null. Callers can count upwards until null to visit
    // the addresses, as the page test further down does.
    EXPECT_EQ(button.GetRefAddress(1), nullptr);
    std::vector<CRefField*> references;
    button.CollectFieldRefs(references);
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0]->GetFieldRecord(), &button.GetPushRecord().field);
}

// The reference comes back bound to the object's own record, on a node the
// project still has; block addresses of the archived field record are not
// taken over.
TEST_F(TouchButtons, PushButtonArchiveRebindsItsReference) {
    NodeHost host;
    // The host is a global pointer to a local object. It has to be in place while the archive is
    // loaded and is cleared before the test returns.
    model::SetCurrentFieldHost(&host);
    CPushTouchCellData button;
    button.GetPushRecord().mode = 4;
    button.GetPushRecord().field.address.record.protocolCode = 7;
    button.GetPushRecord().field.address.record.nodeKey = 9;
    // 0x1234 is not the address of a real block. It stands for an address from another session,
    // which would be meaningless after loading.
    button.GetPushRecord().field.extraRecords = 0x1234;
    button.GetPushRecord().field.extraCount = 5;
    button.GetPushRecord().field.width = 6;
    auto bytes = Archive(button);
    // The invented address and count are taken out again once the archive is written, so the
    // button does not treat them as a block of its own when it is destroyed.
    button.GetPushRecord().field.extraRecords = 0;
    button.GetPushRecord().field.extraCount = 0;

    CPushTouchCellData back;
    Restore(back, bytes);
    model::SetCurrentFieldHost(nullptr);
    const sPUSHTOUCHREC& record = back.GetPushRecord();
    EXPECT_EQ(Value(record.mode), 4);
    EXPECT_EQ(+record.field.width, 6);
    // Node 9 does not exist under protocol 7, so the reference moves to that protocol's first
    // node, key 3.
    EXPECT_EQ(Value(record.field.address.record.nodeKey), 3);
    EXPECT_EQ(Value(record.field.extraRecords), 0u);
    EXPECT_EQ(Value(record.field.extraCount), 0);
    EXPECT_EQ(back.GetReference().GetFieldRecord(), &back.GetPushRecord().field);

    // The copy constructor must rebind as well. A reference copied as it stands would still point
    // into the record of the button it was copied from.
    CPushTouchCellData copy(back);
    EXPECT_EQ(Value(copy.GetPushRecord().mode), 4);
    EXPECT_EQ(copy.GetReference().GetFieldRecord(), &copy.GetPushRecord().field);
}

TEST_F(TouchButtons, IlluminatedButtonLampColoursByPanel) {
    // The colours depend on three settings. An 8-bit panel uses 28 and 224 only if it also has
    // 256-colour objects; without them it gets the same 10 and 9 as a 4-bit panel. Without flag
    // 0x200 the colours are 1 and 0, even at 4 bits.
    const struct {
        WORD flags;
        int code;
        bool objects256;
        BYTE off, on;
    } cases[] = {{0x200, 4, false, 10, 9},
                 {0, 4, false, 1, 0},
                 {0x200, 3, false, 5, 2},
                 {0x200, 8, true, 28, 224},
                 {0x200, 8, false, 10, 9}};
    for (const auto& c : cases) {
        // The panel is set up before the button is built, because the constructor chooses the
        // colours and stores them both in the head and in the record body.
        panel.displayFlags = c.flags;
        panel.colourBits = c.code;
        panel.objects256 = c.objects256;
        CIllumTouchCellData button;
        const sTOUCHREC& touch = button.GetTouchRecord();
        EXPECT_EQ(+touch.head.buttonColour1, c.off) << c.code;
        EXPECT_EQ(Value(touch.buttonColour1), c.off) << c.code;
        EXPECT_EQ(+touch.head.buttonColour2, c.on) << c.code;
        EXPECT_EQ(Value(touch.buttonColour2), c.on) << c.code;
    }
}

TEST_F(TouchButtons, IlluminatedButtonStatesAndReferences) {
    CIllumTouchCellData button;
    EXPECT_EQ(button.GetRecordSize(), 585u);
    EXPECT_EQ(button.GetTouchOrder(), 3);
    EXPECT_EQ(button.GetTypeName(), "Illuminated Pushbutton");
    EXPECT_FALSE(button.UsesColourIndex(7));
    // Four states, because button and light can each be on or off independently.
    EXPECT_EQ(button.GetShownStateCount(), 4);
    button.GetTouchRecord().head.subKind = 3;
    EXPECT_EQ(button.GetShownStateCount(), 1);
    std::vector<std::string> names;
    // The button is the low bit of the state number and the light the high bit, so state 1 is
    // button on with light off, and state 2 the reverse.
    button.GetStateNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Button Off, Light Off", "Button On, Light Off", "Button Off, Light On",
                                               "Button On, Light On"}));
    EXPECT_EQ(button.GetRefAddress(0), &button.GetIllumRecord().button.address);
    EXPECT_EQ(button.GetRefAddress(1), &button.GetIllumRecord().lamp.address);
    EXPECT_EQ(button.GetRefAddress(2), nullptr);
    std::vector<CRefField*> references;
    button.CollectFieldRefs(references);
    // An ASSERT, because the next lines index the vector and must not run if it is too short.
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[0]->GetFieldRecord(), &button.GetIllumRecord().button);
    EXPECT_EQ(references[1]->GetFieldRecord(), &button.GetIllumRecord().lamp);
    EXPECT_EQ(Value(button.GetIllumRecord().lamp.fieldClass), 2);
}

TEST_F(TouchButtons, IlluminatedButtonArchiveRoundTrip) {
    CIllumTouchCellData button;
    button.GetIllumRecord().mode = 3;
    button.GetIllumRecord().lampPreview = 0x10001;
    button.GetIllumRecord().button.width = 4;
    button.GetIllumRecord().lamp.width = 5;
    button.SetStateText(3, "both on");
    button.GetStateBitmap(3)->SetDibHandle(testsupport::SeededRowDib(8));
    auto bytes = Archive(button);
    CIllumTouchCellData back;
    Restore(back, bytes);
    EXPECT_EQ(Value(back.GetIllumRecord().mode), 3);
    // The preview field is archived as a word, so 0x10001 comes back as 1.
    EXPECT_EQ(Value(back.GetIllumRecord().lampPreview), 1u);
    EXPECT_EQ(+back.GetIllumRecord().button.width, 4);
    EXPECT_EQ(+back.GetIllumRecord().lamp.width, 5);
    EXPECT_EQ(back.GetStateText(3), "both on");
    EXPECT_EQ(DibSeed(back.GetStateDib(3)), 8);
    // The two references must not be swapped on loading: lamp and button each have their own field
    // record inside the object.
    EXPECT_EQ(back.GetLampReference().GetFieldRecord(), &back.GetIllumRecord().lamp);
    EXPECT_EQ(back.GetButtonReference().GetFieldRecord(), &back.GetIllumRecord().button);
}

// Labels of a text panel's switch: `cases` give the style, width, count and
// the expected rows; states 0 to 3 are labelled "aaaa", "bbbb", ... A label
// longer than its field is cut: at its end when left-aligned, at its start
// when right-aligned, on both sides when centred.
TEST_F(TouchButtons, SwitchLaysOutItsLabels) {
    // With style 1 the second label goes on the top row. At width 11 it begins at (11 - 4) / 2 =
    // 3, and the others stand left and right on the row below. With style 2, three labels share
    // width 10 in fields of 10 / 3 = 3 columns: aaaa is cut to aaa at the left, cccc to ccc at the
    // right.
    const struct {
        BYTE style;
        int width, count;
        bool firstHasText;
        const char* expected;
    } cases[] = {
        {1, 11, 3, true, "   bbbb    aaaa   cccc"},
        {1, 11, 3, false, "   bbbb           cccc"},
        {2, 10, 3, true, "aaa bbbccc"},
        {2, 10, 3, false, "    bbbccc"},
        {0, 10, 2, true, "aaaa  bbbb"},
        {1, 12, 4, true, "   bbbccc   aaaa    dddd"},
    };
    for (const auto& c : cases) {
        CSwitchTouchCellData sw;
        sw.GetTouchRecord().style = c.style;
        sw.GetSwitchRecord().stateCount = static_cast<WORD>(c.count);
        sw.SetSizeInCells({c.width, 2});
        const char* labels[] = {"aaaa", "bbbb", "cccc", "dddd"};
        // The first label is left out in some cases to show that an unlabelled position keeps its
        // space as blanks and the other labels do not move up.
        for (int state = 0; state < 4; ++state)
            if (state > 0 || c.firstHasText) sw.SetStateText(state, labels[state]);
        std::string expected = c.expected;
        // The table gives the text only up to its last label, while RenderText fills the whole
        // area. The expectation is padded with blanks to width times rows.
        expected.resize(static_cast<std::size_t>(c.width * sw.GetTextRows()), ' ');
        EXPECT_EQ(sw.RenderText(0), expected) << +c.style << " " << c.count;
    }
}

TEST_F(TouchButtons, SwitchStatesColoursAndComparison) {
    CSwitchTouchCellData sw;
    EXPECT_EQ(sw.GetRecordSize(), 813u);
    EXPECT_EQ(sw.GetTouchOrder(), 7);
    EXPECT_EQ(sw.GetStateCount(), 2);
    EXPECT_EQ(Value(sw.GetTouchRecord().verticalAlign), 1);
    // Slot 3 has the default colour although the new switch has only two states, so raising the
    // count later reveals a usable colour.
    EXPECT_EQ(sw.GetStateColour(3), 8);
    sw.GetSwitchRecord().stateCount = 3;
    sw.GetTouchRecord().head.subKind = 3;
    // Unlike a key of this two-colour style, the switch does not fall back to one picture but
    // keeps showing its three states.
    EXPECT_EQ(sw.GetShownStateCount(), 3);
    std::vector<std::string> names;
    sw.GetStateNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"State 1", "State 2", "State 3"}));
    // Addresses exist for the four slots of the record, whatever the count is: index 3 is valid
    // here with a count of 3.
    EXPECT_EQ(sw.GetRefAddress(3), &sw.GetSwitchRecord().fields[3].address);
    EXPECT_EQ(sw.GetRefAddress(4), nullptr);
    sw.GetSwitchRecord().stateCount = 9;  // a damaged count never indexes past the slots
    EXPECT_EQ(sw.GetStateCount(), 4);
    sw.GetSwitchRecord().stateCount = 3;

    sw.SetRectExact({12, 16, 60, 48});
    CSwitchTouchCellData other(sw);
    EXPECT_TRUE(sw.IsSameAs(other));
    // Slot 3 lies past the count of 3. Neither its text nor its colour takes part in the
    // comparison, so two switches that look alike count as equal.
    other.SetStateText(3, "beyond the count");
    other.SetStateColour(3, 1);
    EXPECT_TRUE(sw.IsSameAs(other));
    // State index 2 is the last one inside the count, so a change there makes the difference.
    other.SetStateColour(2, 1);
    EXPECT_FALSE(sw.IsSameAs(other));
    EXPECT_TRUE(sw.UsesColourIndex(8));
    EXPECT_FALSE(sw.UsesColourIndex(7));
}

TEST_F(TouchButtons, SwitchColoursFollowTheColourMode) {
    CSwitchTouchCellData sw;
    sw.SetRectExact({12, 16, 60, 48});
    // The values cover both cases: 0 and 1 are the two monochrome indices and get replaced, while
    // 5 cannot come from a monochrome panel and is kept.
    const WORD start[] = {0, 1, 5, 1};
    for (int state = 0; state < 4; ++state) sw.SetStateColour(state, start[state]);
    // The object is marked as monochrome, so the first call sees a change from monochrome to
    // colour and replaces 0 and 1 with the default 8.
    sw.GetTouchRecord().head.paletteKind = model::kPaletteMonochrome;
    panel.colour = true;
    panel.colourBits = 4;
    panel.displayFlags = 0x200;
    ASSERT_TRUE(sw.AdaptToPanelModel(&env.document, panel, false));
    EXPECT_EQ(sw.GetStateColour(0), 8);
    EXPECT_EQ(sw.GetStateColour(1), 8);
    EXPECT_EQ(sw.GetStateColour(2), 5);
    EXPECT_EQ(sw.GetStateColour(3), 8);
    // On the way back to a monochrome panel the four slots become 0, including slots past the
    // state count.
    panel.colour = false;
    panel.colourBits = 1;
    ASSERT_TRUE(sw.AdaptToPanelModel(&env.document, panel, false));
    for (int state = 0; state < 4; ++state) EXPECT_EQ(sw.GetStateColour(state), 0) << state;
}

TEST_F(TouchButtons, SwitchArchiveFollowsItsCount) {
    CSwitchTouchCellData sw;
    sw.GetSwitchRecord().stateCount = 3;
    // Colours are archived for the four slots regardless of the count, unlike labels. Slot 3 with
    // a count of 3 shows the difference.
    sw.SetStateColour(3, 77);
    for (int state = 0; state < 4; ++state) sw.SetStateText(state, "label" + std::to_string(state));
    sw.GetSwitchRecord().fields[2].width = 7;
    auto bytes = Archive(sw);
    CSwitchTouchCellData back;
    Restore(back, bytes);
    EXPECT_EQ(back.GetStateCount(), 3);
    EXPECT_EQ(back.GetStateText(2), "label2");
    EXPECT_EQ(back.GetStateText(3), "");  // only as many labels as the count travel
    EXPECT_EQ(back.GetStateColour(3), 77);
    EXPECT_EQ(+back.GetSwitchRecord().fields[2].width, 7);
    EXPECT_EQ(back.GetReference(2).GetFieldRecord(), &back.GetSwitchRecord().fields[2]);

    // The count is the first word of the kind block, after the common part.
    CSwitchTouchCellData plain;
    const auto reference = Archive(plain);
    // A count of 1 is below the two states a new switch has, and 5 is more than the four slots.
    // Both must be refused before the count is used to read the labels.
    for (WORD count : {WORD{1}, WORD{5}}) {
        auto damaged = Archive(plain);
        // The position is counted back from the end: 450 bytes of kind block, two runs of 8 bytes,
        // and an empty tail of 4 + 24 + 8 = 36, together 502. This holds only for a switch with
        // two states and no texts or pictures.
        const std::size_t at = damaged.size() - (2 + 2 + 2 + 444 + 8 + 8 + 4 + 3 * 2 * 4 + 2 * 4);
        // Guards the arithmetic above: if the layout changes, the test stops here and does not
        // damage some other byte.
        ASSERT_EQ(damaged[at], 2);
        damaged[at] = static_cast<BYTE>(count);
        CSwitchTouchCellData refused;
        bool archiveError = false;
        try {
            Restore(refused, damaged);
        } catch (CArchiveException* e) {
            e->Delete();
            archiveError = true;
        }
        EXPECT_TRUE(archiveError) << count;
    }
    EXPECT_FALSE(reference.empty());
}

// One language's entry of a switch position's label.
std::string LabelEntry(const CSwitchTouchCellData& sw, int state) {
    // Reads language 0 from the stored label without the escaping of the export form, so tests can
    // tell what is stored from what is exported.
    const CLightMLStringBasic label(CString(sw.GetStateText(state).c_str()), 1);
    return static_cast<const char*>(label.GetLanguage(0));
}

// The text tools reach each position's label in the record text's forms;
// a position without a label takes no import.
TEST_F(TouchButtons, SwitchLabelsThroughTheTextTools) {
    CSwitchTouchCellData sw;
    sw.SetStateText(0, "a;b");
    EXPECT_EQ(sw.GetTextForExport(0, 0), "a;b");
    EXPECT_EQ(sw.GetTextForExport(0, 1), "");
    // An index past the slots is treated like a position without a label and gives an empty text.
    EXPECT_EQ(sw.GetTextForExport(0, 7), "");
    EXPECT_EQ(sw.GetTextAsUnicode(0, 0), std::u16string(u"a;b"));
    // The Unicode form separates the two cases that look the same in the plain form: no label
    // gives an empty optional, not an empty string.
    EXPECT_FALSE(sw.GetTextAsUnicode(0, 1).has_value());

    EXPECT_EQ(sw.SetTextFromImport(0, "new", 1), "");
    // The address is checked as well, because an import that created an empty label would also
    // have returned an empty text.
    EXPECT_EQ(Value(sw.GetSwitchRecord().stateTexts[1]), 0u);
    EXPECT_EQ(sw.SetTextFromUnicode(0, u"new", 2), "");
    EXPECT_EQ(Value(sw.GetSwitchRecord().stateTexts[2]), 0u);
    EXPECT_EQ(sw.SetTextFromImport(0, "new", 9), "");

    // The return value is the text that was replaced, so the result of one import here is the
    // value set by the one before it.
    EXPECT_EQ(sw.SetTextFromImport(0, "c", 0), "a;b");
    EXPECT_EQ(LabelEntry(sw, 0), "c");
    EXPECT_EQ(sw.SetTextFromUnicode(0, u"\"d;e\"", 0), "c");
    EXPECT_EQ(LabelEntry(sw, 0), "\"d;e\"");  // raw: the CSV file took its quoting off
    EXPECT_FALSE(sw.HasText());  // the record text is not the labels'

    // With the panel's fixed font, line breaks travel escaped.
    sw.GetTouchRecord().verticalAlign |= TOUCHREC_FIXED_FONT;
    // The two characters backslash and n in the import become one line break in the stored label,
    // and the export below turns it back.
    EXPECT_EQ(sw.SetTextFromImport(0, "l1\\nl2", 0), "\"d;e\"");
    EXPECT_EQ(LabelEntry(sw, 0), "l1\nl2");
    EXPECT_EQ(sw.GetTextForExport(0, 0), "l1\\nl2");
}

// A light of style 1 read while the document opens a file of its second
// file type starts with header byte 36 at 0.
TEST_F(TouchButtons, LightHeaderByte36OnFilesOfTheSecondType) {
    // Each of the last two cases changes one condition of the first. The byte is cleared only if
    // the file type and the style both match, and otherwise the 7 survives.
    const struct {
        bool secondType;
        BYTE style;
        BYTE expected;
    } cases[] = {{true, 1, 0}, {true, 2, 7}, {false, 1, 7}};
    for (const auto& c : cases) {
        CLightTouchCellData light;
        light.SetRectExact({12, 16, 60, 48});
        light.GetTouchRecord().head.subKind = c.style;
        light.GetTouchRecord().head.colour1 = 7;
        const VADDR address = light.NewRecord();
        const std::span<BYTE> image(win32::resolve(address, light.GetRecordSize()).data(), light.GetRecordSize());
        light.StoreObjectRecord(image, nullptr, 1);
        // The flag covers the load alone. The record has been written before it is set, and it is
        // cleared again before any check can leave the test.
        env.editor.secondFileType = c.secondType;
        std::unique_ptr<CTouchCellData> loaded(model::CreateTouchObjectFromRecord(image, nullptr, 1));
        env.editor.secondFileType = false;
        model::FreeTouchRecord(address);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(+loaded->GetTouchRecord().head.colour1, c.expected) << c.secondType << " " << +c.style;
    }
}

// Every reference of a new button is a touch variable in panel font 1,
// whatever font the project's field defaults name.
TEST_F(TouchButtons, TouchVariablesUsePanelFontOne) {
    // The flag bits 0xC0 select the font. With both set, a button that simply copied the project's
    // defaults would fail the check below.
    tagFIELDREC defaults{};
    defaults.display.flags = 0xC0;
    model::SetDefaultFieldRecord(defaults);
    // The range starts at the push button because the two key kinds hold a code and no field
    // reference.
    for (BYTE kind = model::kTouchPushButton; kind <= model::kTouchIndicatorLight; ++kind) {
        std::unique_ptr<CTouchCellData> object(model::CreateTouchObjectOfKind(kind));
        std::vector<CRefField*> references;
        object->CollectFieldRefs(references);
        ASSERT_FALSE(references.empty()) << +kind;
        for (CRefField* reference : references) {
            const tagFIELDREC& field = *reference->GetFieldRecord();
            EXPECT_EQ(field.display.flags & 0xC0, 0) << +kind;
            EXPECT_EQ((field.display.flags & kDispBaseMask) >> kDispBaseShift, 2) << +kind;
        }
    }
    tagFIELDREC notBuilt{};
    // The defaults are global and outlive the test, so they are marked as not built at the end, to
    // keep the font bits out of later tests.
    notBuilt.row = model::kDefaultNotBuilt;
    model::SetDefaultFieldRecord(notBuilt);
}

// The kind blocks of the archive (4 bytes for the keys) and what follows
// them: a new object of each kind, with its two states, against a panel
// key.
TEST_F(TouchButtons, ArchiveKindBlocksBySize) {
    const struct {
        BYTE kind;
        std::size_t block, afterReserved, states;
    } cases[] = {{model::kTouchAsciiKey, 4, 0, 2},           {model::kTouchPushButton, 117, 0, 2},
                 {model::kTouchIlluminatedButton, 230, 0, 4}, {model::kTouchSelectorSwitch, 450, 8, 2},
                 {model::kTouchIndicatorLight, 113, 12, 2}};
    CFuncTouchCellData key;
    // Measuring a panel key avoids writing down the size of the common part. Only the difference
    // between the kinds is checked, so a change in the common part does not affect this test.
    const std::size_t keySize = Archive(key).size();
    for (const auto& c : cases) {
        std::unique_ptr<CTouchCellData> object(model::CreateTouchObjectOfKind(c.kind));
        // Each state adds three empty strings and an empty picture.
        const std::size_t expected = keySize - 4 + c.block + c.afterReserved + (c.states - 2) * 16;
        // For the illuminated button the result is keySize - 4 + 230 + 0 + 2 * 16 = keySize + 258,
        // and for the indicator light keySize - 4 + 113 + 12 = keySize + 121.
        EXPECT_EQ(Archive(*object).size(), expected) << +c.kind;
    }
}

// Red, green, yellow and blue have their own indices; others index / 0x10.
class LampPalette : public model::PanelPalette {
public:
    LONG GetPaletteColor(int index, int) const override { return index * 0x10; }
    int GetPaletteIndex(LONG colour, int) const override {
        // The top byte of a colour value is not part of the colour and is masked off. Red is the
        // low byte, so 0x0000FF is red and 0xFF0000 blue. The default branch undoes
        // GetPaletteColor: index 5 gives 0x50, which leads back to 5.
        switch (colour & 0xFFFFFF) {
            case 0x0000FF: return 12;
            case 0x00FF00: return 10;
            case 0x00FFFF: return 14;
            case 0xFF0000: return 9;
            default: return (colour & 0xFFFFFF) / 0x10;
        }
    }
};

TEST_F(TouchButtons, LightDefaultsByPanel) {
    // A panel without flag 0x200 gets 1 and 0 in turn, the others four consecutive indices that
    // begin at 3 or 9 depending on the colour bits.
    const struct {
        WORD flags;
        int code;
        std::array<WORD, 4> colours;
    } cases[] = {{0, 1, {1, 0, 1, 0}}, {0x200, 3, {3, 4, 5, 6}}, {0x200, 4, {9, 10, 11, 12}}};
    for (const auto& c : cases) {
        panel.displayFlags = c.flags;
        panel.colourBits = c.code;
        CLightTouchCellData light;
        std::array<WORD, 4> colours{};
        // The four slots are read although a new light has two states, since the defaults must
        // also be there when the count is raised.
        for (int state = 0; state < 4; ++state) colours[static_cast<std::size_t>(state)] = light.GetStateColour(state);
        EXPECT_EQ(colours, c.colours) << c.code;
        EXPECT_EQ(light.GetStateCount(), 2);
        EXPECT_EQ(+light.GetTouchRecord().head.drawingLevel, 5);
    }
    CLightTouchCellData light;
    EXPECT_EQ(light.GetRecordSize(), 480u);
    EXPECT_EQ(light.GetTouchOrder(), 8);
    EXPECT_EQ(light.GetTypeName(), "Indicator Light");
    EXPECT_STREQ(light.GetClipboardFormatName(), "PavIndLight");
    EXPECT_EQ(Value(light.GetTouchRecord().colourA), 0);
    EXPECT_EQ(light.GetRefAddress(0), &light.GetLightRecord().lamp.address);
}

TEST_F(TouchButtons, LightNeedsTheTouchObjectsFlag) {
    panel.displayFlags = 0x0008;  // touch screen only
    CLightTouchCellData light;
    CPushTouchCellData button;
    EXPECT_FALSE(light.IsSupportedByPanel(nullptr, panel));
    EXPECT_TRUE(button.IsSupportedByPanel(nullptr, panel));
    EXPECT_STREQ(button.GetClipboardFormatName(), "PavTCOb");
    // 0x1008 is the touch screen bit 0x0008 plus 0x1000 for touch objects. The push button needs
    // only the first, the light needs the second as well.
    panel.displayFlags = 0x1008;
    EXPECT_TRUE(light.IsSupportedByPanel(nullptr, panel));
}

TEST_F(TouchButtons, LightComparisonAndColourUse) {
    CLightTouchCellData a, b;
    a.SetRectExact({12, 16, 60, 48});
    b.SetRectExact({12, 16, 60, 48});
    for (CLightTouchCellData* light : {&a, &b}) light->GetTouchRecord().style = 3;
    a.GetTouchRecord().head.subKind = b.GetTouchRecord().head.subKind = 3;
    b.SetStateColour(0, 6);
    EXPECT_TRUE(a.IsSameAs(b));  // two-colour style: one picture, colours do not matter
    // With two-colour pictures disabled, the light shows its states separately, so the differing
    // colour of state 0 now counts.
    panel.twoColourPictures = true;
    EXPECT_FALSE(a.IsSameAs(b));
    b.SetStateColour(0, a.GetStateColour(0));
    // The count is still 2, so slot 3 is ignored both by the comparison and by the search for a
    // used colour index.
    b.SetStateColour(3, 6);  // beyond the count
    EXPECT_TRUE(a.IsSameAs(b));
    EXPECT_FALSE(b.UsesColourIndex(6));
    // Raising the count to 4 brings slot 3 into use. Index 6 is then found, and the two lights
    // differ again.
    b.GetLightRecord().stateCount = 4;
    EXPECT_TRUE(b.UsesColourIndex(6));
    EXPECT_FALSE(a.IsSameAs(b));
}

TEST_F(TouchButtons, LightFromMonochromeToColour) {
    LampPalette palette;
    // The palette is a global pointer to a local object, so it has to be set before the conversion
    // looks up its colours.
    model::SetCurrentPanelPalette(&palette);
    CLightTouchCellData light;
    light.SetRectExact({12, 16, 60, 48});
    light.GetTouchRecord().style = 2;
    light.GetTouchRecord().head.subKind = 2;
    light.GetTouchRecord().head.paletteKind = model::kPaletteMonochrome;
    panel.colour = true;
    panel.colourBits = 4;
    panel.displayFlags = 0x1200;  // colour panel with touch objects
    const bool adapted = light.AdaptToPanelModel(&env.document, panel, false);
    // The environment's palette is restored before the result is checked. A failing ASSERT leaves
    // the test at once and would otherwise leave the pointer aimed at a destroyed object.
    model::SetCurrentPanelPalette(&env.palette);
    ASSERT_TRUE(adapted);
    // The four states become red, green, yellow and blue, found by colour value in the palette and
    // not by a fixed index.
    EXPECT_EQ(light.GetStateColour(0), 12);
    EXPECT_EQ(light.GetStateColour(1), 10);
    EXPECT_EQ(light.GetStateColour(2), 14);
    EXPECT_EQ(light.GetStateColour(3), 9);
    // The two button colours follow the states in reverse: colour 2 takes the red of state 0 and
    // colour 1 the green of state 1.
    EXPECT_EQ(+light.GetTouchRecord().head.buttonColour2, 12);
    EXPECT_EQ(+light.GetTouchRecord().head.buttonColour1, 10);
}

TEST_F(TouchButtons, LightArchiveFollowsItsCount) {
    CLightTouchCellData light;
    light.GetLightRecord().stateCount = 3;
    light.SetStateColour(3, 44);
    for (int state = 0; state < 4; ++state) light.SetPictureName(state, "pic" + std::to_string(state));
    auto bytes = Archive(light);
    CLightTouchCellData back;
    Restore(back, bytes);
    EXPECT_EQ(back.GetStateCount(), 3);
    EXPECT_EQ(back.GetPictureName(2), "pic2");
    EXPECT_EQ(back.GetPictureName(3), "");
    // As with the switch, the four colours are archived whatever the count is, while picture names
    // stop at it.
    EXPECT_EQ(back.GetStateColour(3), 44);
    EXPECT_EQ(back.GetReference().GetFieldRecord(), &back.GetLightRecord().lamp);

    // The count follows the kind block (2 + 111 bytes) and the two zero words.
    CLightTouchCellData plain;
    auto damaged = Archive(plain);
    // Counted from the end: 4 bytes that begin with the count, 8 for the four colours, and the
    // empty tail of 36, together 48.
    const std::size_t at = damaged.size() - (4 + 8 + 4 + 3 * 2 * 4 + 2 * 4);
    ASSERT_EQ(damaged[at], 2);
    damaged[at] = 5;
    CLightTouchCellData refused;
    bool archiveError = false;
    try {
        Restore(refused, damaged);
    } catch (CArchiveException* e) {
        e->Delete();
        archiveError = true;
    }
    EXPECT_TRUE(archiveError);
}

// Every kind on one page: committed into the image, rebuilt equal, and
// through an archive.
TEST_F(TouchButtons, EveryKindRoundTripsThroughRecordAndArchive) {
    for (BYTE kind = model::kTouchPanelKey; kind <= model::kTouchIndicatorLight; ++kind) {
        std::unique_ptr<CTouchCellData> object(model::CreateTouchObjectOfKind(kind));
        ASSERT_NE(object, nullptr) << +kind;
        auto& button = dynamic_cast<CTouchButtonData&>(*object);
        object->SetRectExact({12, 16, 60, 48});
        button.SetStateText(1, "on");
        button.SetPictureName(0, "p");
        // The kind code doubles as the seed, so a picture mixed up between kinds would be noticed.
        object->GetStateBitmap(0)->SetDibHandle(testsupport::SeededRowDib(kind));
        const VADDR address = object->NewRecord();
        const std::span<BYTE> image(win32::resolve(address, object->GetRecordSize()).data(), object->GetRecordSize());
        object->StoreObjectRecord(image, nullptr, 1);
        std::unique_ptr<CTouchCellData> rebuilt(model::CreateTouchObjectFromRecord(image, nullptr, 1));
        // The image is released before the rebuilt object is examined, so the checks below also
        // show that it holds copies of its own.
        model::FreeTouchRecord(address);
        ASSERT_NE(rebuilt, nullptr) << +kind;
        EXPECT_EQ(rebuilt->GetKindCode(), kind);
        auto& back = dynamic_cast<CTouchButtonData&>(*rebuilt);
        EXPECT_EQ(back.GetStateText(1), "on") << +kind;
        EXPECT_EQ(back.GetPictureName(0), "p") << +kind;
        EXPECT_EQ(DibSeed(back.GetStateDibHandle(0)), kind) << +kind;

        auto bytes = Archive(*object);
        std::unique_ptr<CTouchCellData> restored(model::CreateTouchObjectOfKind(kind));
        Restore(*restored, bytes);
        EXPECT_EQ(dynamic_cast<CTouchButtonData&>(*restored).GetStateText(1), "on") << +kind;
        EXPECT_EQ(DibSeed(restored->GetStateDib(0)), kind) << +kind;
    }
}


// The page list writes a copy into the new record before it stores the
// object there; storing releases that first copy's blocks instead of
// overwriting them.
TEST_F(TouchButtons, StoringOverAWrittenCopyLeavesNoBlocks) {
    for (BYTE kind = model::kTouchPanelKey; kind <= model::kTouchIndicatorLight; ++kind) {
        // The count is taken anew for each kind, so a leak is reported for the kind that caused
        // it.
        const std::size_t blocksBefore = win32::liveBlockCount();
        {
            std::unique_ptr<CTouchCellData> object(model::CreateTouchObjectOfKind(kind));
            ASSERT_NE(object, nullptr) << +kind;
            object->SetRectExact({12, 16, 60, 48});
            auto& button = dynamic_cast<CTouchButtonData&>(*object);
            button.SetStateText(1, "on");
            button.SetPictureName(0, "p");
            button.SetAltPictureName(1, "alt");
            object->GetStateBitmap(0)->SetDibHandle(testsupport::SeededRowDib(kind));
            const VADDR address = object->NewRecord();
            const std::span<BYTE> image(win32::resolve(address, object->GetRecordSize()).data(),
                                        object->GetRecordSize());
            // This first copy allocates texts and pictures inside the record. The store that
            // follows must free them before it writes its own addresses.
            object->CopyRecordOut(*reinterpret_cast<sTOUCHREC*>(image.data()));
            object->StoreObjectRecord(image, nullptr, 1);
            std::unique_ptr<CTouchCellData> rebuilt(model::CreateTouchObjectFromRecord(image, nullptr, 1));
            ASSERT_NE(rebuilt, nullptr) << +kind;
            EXPECT_EQ(dynamic_cast<CTouchButtonData&>(*rebuilt).GetStateText(1), "on") << +kind;
            model::FreeTouchRecord(address);
        }
        // The inner block has ended by now, so the objects are gone and only a block lost in the
        // record could raise the count.
        EXPECT_EQ(win32::liveBlockCount(), blocksBefore) << +kind;
    }
}


// In the object-list layout a page's touch records sit among its other
// records; releasing the list releases what each touch record owns.
TEST_F(TouchButtons, ObjectListReleaseFreesTouchRecordBlocks) {
    const std::size_t blocksBefore = win32::liveBlockCount();
    CObDataChunkVector page;
    for (BYTE kind = model::kTouchPanelKey; kind <= model::kTouchIndicatorLight; ++kind) {
        CTouchCellData* object = model::CreateTouchObjectOfKind(kind);
        object->SetRectExact({12, 16, 60, 48});
        auto& button = dynamic_cast<CTouchButtonData&>(*object);
        button.SetStateText(1, "on");
        button.SetAltPictureName(0, "alt");
        object->GetStateBitmap(0)->SetDibHandle(testsupport::SeededRowDib(kind));
        // The page takes over the raw pointer, and DeleteAll below destroys the object.
        page.push_back(object);
    }
    sOBLISTREC list{};
    ASSERT_TRUE(page.StoreToImageList(list, nullptr, 1));
    ASSERT_EQ(+list.count, page.size());
    model::FreeImageList(list);
    EXPECT_EQ(+list.count, 0);
    // The objects' own blocks must be gone before the count is compared, since the page was filled
    // after the first count was taken.
    page.DeleteAll();
    EXPECT_EQ(win32::liveBlockCount(), blocksBefore);
}


// A page holding every kind: stored as the page's touch list, rebuilt, and
// each rebuilt object looks like its original, keeps its references'
// addresses and reads back from its own archive.
TEST_F(TouchButtons, PageWithEveryKindCommitsAndRebuilds) {
    panel.displayFlags = 0x1008;  // touch screen and touch objects
    CTouchCellVector page;
    for (BYTE kind = model::kTouchPanelKey; kind <= model::kTouchIndicatorLight; ++kind) {
        CTouchCellData* object = model::CreateTouchObjectOfKind(kind);
        object->SetRectExact({12, 16, 60, 48});
        auto& button = dynamic_cast<CTouchButtonData&>(*object);
        button.SetStateText(0, "off");
        button.SetAltPictureName(1, "alt");
        // The picture is put in slot 1 with a seed of kind + 1, which is nonzero for any of these
        // kinds and so cannot be mistaken for a missing picture.
        object->GetStateBitmap(1)->SetDibHandle(testsupport::SeededRowDib(static_cast<BYTE>(kind + 1)));
        std::vector<CRefField*> references;
        object->CollectFieldRefs(references);
        // Each reference gets an offset of its own, 100 times the kind plus its index, so an
        // address that ends up on the wrong object or in the wrong slot is detected.
        for (std::size_t i = 0; i < references.size(); ++i)
            references[i]->GetFieldRecord()->address.common.offset = static_cast<WORD>(100 * kind + i);
        page.push_back(object);
    }
    sOBLISTREC entry{OBLIST_KIND_PAGE, 0, 0, 0};
    ASSERT_TRUE(model::StorePageList(page, entry, nullptr, 1));
    CTouchCellVector rebuilt;
    model::BuildCellList(rebuilt, entry, nullptr, 1);
    // The stored list is a heap array holding one record address per object, and entry.count gives
    // its length.
    const auto records = win32::resolve(entry.records, entry.count * sizeof(VADDR));
    for (WORD i = 0; i < entry.count; ++i) {
        VADDR record;
        // The address is copied out bytewise because the heap data is a plain byte range with no
        // promise of alignment for VADDR.
        std::memcpy(&record, records.data() + i * sizeof record, sizeof record);
        model::FreeTouchRecord(record);
    }
    // The array goes last, since the loop still reads the record addresses from it.
    win32::heapFree(entry.records);

    ASSERT_EQ(rebuilt.size(), page.size());
    for (CObDataChunk* chunk : page) {
        auto& original = static_cast<CTouchCellData&>(*chunk);
        // Objects are matched by kind, not by position, so the test does not depend on the order
        // of the rebuilt list. This works because the page holds each kind once.
        const auto same = std::find_if(rebuilt.begin(), rebuilt.end(), [&](CObDataChunk* other) {
            return other->GetKindCode() == original.GetKindCode();
        });
        ASSERT_NE(same, rebuilt.end()) << +original.GetKindCode();
        auto& back = static_cast<CTouchCellData&>(**same);
        SCOPED_TRACE(+back.GetKindCode());
        EXPECT_TRUE(back.IsSameAs(original));
        auto& button = dynamic_cast<CTouchButtonData&>(back);
        EXPECT_EQ(button.GetAltPictureName(1), "alt");
        // The record carries the picture; the state bitmaps are taken from
        // the project's bitmap table by name.
        EXPECT_EQ(DibSeed(button.GetStateDibHandle(1)), original.GetKindCode() + 1);
        // The loop ends at the first index without an address, so it does nothing for a kind that
        // has no references.
        for (int index = 0; original.GetRefAddress(index); ++index)
            EXPECT_EQ(std::memcmp(back.GetRefAddress(index), original.GetRefAddress(index), sizeof(uPLCADR)), 0) << index;

        auto bytes = Archive(back);
        std::unique_ptr<CTouchCellData> restored(model::CreateTouchObjectOfKind(back.GetKindCode()));
        Restore(*restored, bytes);
        EXPECT_TRUE(restored->IsSameAs(back));
        // Writing the restored object again must give the same bytes, which also covers archived
        // fields that IsSameAs does not compare.
        EXPECT_EQ(Archive(*restored), bytes);
    }
}

}  // namespace
