// Generic command buttons: states, key names, the key macro they own in
// their page's list, the archive with its macro part in both forms, the
// image record and keys of the previous generation.
#include <gtest/gtest.h>

#include <cstring>

#include "ModelTestSupport.h"
#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/touch/OldTouchCellData.h"
#include "model/touch/TouchPageList.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

// Returns a copy, so the gtest macros, which take their arguments by reference, bind to a
// temporary and not to a member inside a record.
template <class T>
T Value(T value) {
    return value;
}

// Replaces the message box presenter for the length of a test: texts are collected in `shown` and
// each box is answered with OK, so nothing waits for a user. The presenter captures this fixture,
// so the destructor has to put the saved one back.
class GenericButtons : public ::testing::Test {
protected:
    GenericButtons() {
        saved = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& r) {
            shown.push_back(r.text);
            return IDOK;
        });
    }
    ~GenericButtons() override { win32::setMessageBoxPresenter(saved); }
    // Takes every touch key code 1 to 254 of the list.
    static void FillKeys(CMacroKeyDataVector& list) {
        for (WORD n = 1; n <= 254; ++n) list.Append(new CMacroKeyData(static_cast<WORD>(KEY_CODE_USER_BASE | n)));
    }
    // A button on `list` that starts a macro of its own.
    static void GiveMacro(COldTouchCellData& button, CMacroKeyDataVector& list) {
        // The list comes first, since SetKeyMacro takes a free code from it and files the macro
        // there. The local macro is gone on return while the tests go on using GetKeyMacro, so the
        // list has to hold an object of its own.
        button.SetOwningKeyList(&list);
        CMacroKeyData macro;
        button.SetKeyMacro(&macro);
    }

    ModelEnvironment environment;
    std::vector<std::string> shown;
    win32::MessageBoxPresenter saved;
};

// A light doubles the states from 2 to 4. The order is that of a two-bit number with the button in
// bit 0 and the light in bit 1, so state 2 is button off, light on.
TEST_F(GenericButtons, StatesFollowTheLight) {
    COldTouchCellData button;
    EXPECT_EQ(button.GetStateCount(), 2);
    std::vector<std::string> names;
    button.GetStateNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Off", "On"}));
    button.GetButtonRecord().light = 1;
    EXPECT_EQ(button.GetStateCount(), 4);
    names.clear();
    button.GetStateNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Button Off, Light Off", "Button On, Light Off",
                                               "Button Off, Light On", "Button On, Light On"}));
    EXPECT_EQ(button.GetTouchOrder(), 2);
    EXPECT_EQ(button.GetTypeName(), "Generic Command Button");
}

// Under action 2 the code is looked up: 40 gives "F 8", while 0 and 6 have no name and give an
// empty text. Under action 1 the code is the character itself, and action 3 names nothing for code
// 7.
TEST_F(GenericButtons, KeyNames) {
    struct Case {
        WORD action, code;
        const char* name;
    } cases[] = {{2, 40, "F 8"}, {2, 5, "ENTER"}, {2, 6, ""}, {2, 0, ""}, {2, 101, "Question"}, {1, 'A', "A"},
                 {3, 7, ""}};
    for (const Case& c : cases) {
        COldTouchCellData button;
        button.GetButtonRecord().action = c.action;
        button.GetButtonRecord().keyCode = c.code;
        EXPECT_EQ(button.GetKeyName(), c.name) << c.action << "/" << c.code;
    }
}

TEST_F(GenericButtons, SetKeyMacroTakesAFreeCodeOrLeavesTheButton) {
    CMacroKeyDataVector list;
    COldTouchCellData button;
    GiveMacro(button, list);
    EXPECT_EQ(Value(button.GetButtonRecord().action), OLDTOUCH_ACTION_MACRO);
    // The record holds just the low part of the code; GetKeyMacro and GetStartedKeyMacroCode give
    // it combined with KEY_CODE_USER_BASE.
    EXPECT_EQ(Value(button.GetButtonRecord().keyCode), 1);
    ASSERT_NE(button.GetKeyMacro(), nullptr);
    EXPECT_EQ(button.GetKeyMacro()->GetKeyCode(), KEY_CODE_USER_BASE | 1);
    EXPECT_EQ(button.GetStartedKeyMacroCode(), KEY_CODE_USER_BASE | 1);

    // A replacement keeps the code and the old macro's value.
    button.GetKeyMacro()->SetAttribute(42);
    CMacroKeyData replacement;
    button.SetKeyMacro(&replacement);
    // Still one key: the new macro took the place of the old one and did not claim code 2.
    EXPECT_EQ(list.Keys().size(), 1u);
    EXPECT_EQ(button.GetAttribute(), 42);

    // With codes 1 to 254 all taken there is nothing to assign, so the button must keep its
    // function action and its code 40, and the user is told once.
    CMacroKeyDataVector full;
    FillKeys(full);
    COldTouchCellData refused;
    refused.GetButtonRecord().keyCode = 40;
    refused.SetOwningKeyList(&full);
    refused.SetKeyMacro(&replacement);
    EXPECT_EQ(Value(refused.GetButtonRecord().action), OLDTOUCH_ACTION_FUNCTION);
    EXPECT_EQ(Value(refused.GetButtonRecord().keyCode), 40);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Touch Key Limit Exceeded !!");
}

TEST_F(GenericButtons, ArchiveCarriesTheMacroToThePastedPage) {
    CMacroKeyDataVector source;
    COldTouchCellData button;
    button.SetAltPictureName(2, "ALT2");
    button.SetStateText(1, "Run");
    GiveMacro(button, source);

    // The same button, but with the macro action set by hand and no macro behind it. The names and
    // texts must equal those of `button`, or the two archives would not line up up to the macro
    // part.
    COldTouchCellData withoutMacro;
    withoutMacro.GetButtonRecord().action = OLDTOUCH_ACTION_MACRO;
    withoutMacro.SetAltPictureName(2, "ALT2");
    withoutMacro.SetStateText(1, "Run");
    const std::vector<BYTE> plain = SerializeToBytes(withoutMacro);
    const std::vector<BYTE> bytes = SerializeToBytes(button);
    // Without a macro the archive ends in a two-byte size word, so the macro part starts 2 bytes
    // before that end.
    const std::size_t macroPart = plain.size() - 2;
    ASSERT_GT(bytes.size(), macroPart + 2);
    // Reads the size word low byte first. The shift binds tighter than the |, so no parentheses
    // are needed.
    EXPECT_EQ(bytes[macroPart] | bytes[macroPart + 1] << 8, 152);

    CMacroKeyDataVector target;
    // Takes code 1, the one the macro had on its source page, so the pasted button is forced on to
    // code 2.
    target.Append(new CMacroKeyData(KEY_CODE_USER_BASE | 1));
    COldTouchCellData pasted;
    pasted.SetOwningKeyList(&target);
    SerializeFromBytes(pasted, bytes);
    EXPECT_EQ(pasted.GetAltPictureName(2), "ALT2");
    EXPECT_EQ(pasted.GetStateText(1), "Run");
    EXPECT_EQ(Value(pasted.GetButtonRecord().keyCode), 2) << "the page's next free code";
    EXPECT_EQ(target.Keys().size(), 2u);

    CMacroKeyDataVector full;
    FillKeys(full);
    COldTouchCellData refused;
    refused.SetOwningKeyList(&full);
    SerializeFromBytes(refused, bytes);
    // On a full page the button itself is pasted, but its code falls to 0 and the list stays at
    // 254 keys.
    EXPECT_EQ(Value(refused.GetButtonRecord().keyCode), 0);
    EXPECT_EQ(full.Keys().size(), 254u);
    // Exactly one message also proves that the earlier paste into `target` raised none.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Touch Key Limit Exceeded !!");
}

// An archive of the older form: the button's bytes with version 0x0101,
// then the old macro part.
std::vector<BYTE> OldFormArchive(const std::vector<BYTE>& macroPart) {
    COldTouchCellData button;
    // The version is set before serializing so that the bytes announce the older form to the
    // reader.
    button.SetVersion(0x0101);
    button.GetButtonRecord().action = OLDTOUCH_ACTION_MACRO;
    std::vector<BYTE> bytes = SerializeToBytes(button);
    // The older form has a four-byte size before its macro part, where the current one has a word.
    // For the 12 bytes of `good` it is 12.
    const LONG size = static_cast<LONG>(macroPart.size());
    const auto* sizeBytes = reinterpret_cast<const BYTE*>(&size);
    bytes.insert(bytes.end(), sizeBytes, sizeBytes + 4);
    bytes.insert(bytes.end(), macroPart.begin(), macroPart.end());
    return bytes;
}

TEST_F(GenericButtons, OlderMacroPartsAreReadAndCheckedAgainstTheirSize) {
    // Unused word, one entry of 6 bytes: event type 2, block 0, no actions.
    const std::vector<BYTE> good = {0, 0, 1, 0, 6, 0, 2, 0, 0, 0, 0, 0};
    CMacroKeyDataVector list;
    COldTouchCellData button;
    button.SetOwningKeyList(&list);
    SerializeFromBytes(button, OldFormArchive(good));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(list.Keys().size(), 1u);
    EXPECT_EQ(Value(button.GetButtonRecord().keyCode), 1);
    // Reading raises the object to the current version, so it no longer counts as the older form.
    EXPECT_EQ(button.GetVersion(), COldTouchCellData::kVersion);

    // Each part breaks one rule of the good one. An entry claims 60 bytes where 6 follow, 9
    // lengths would need 18 bytes where 2 are left, and the last word of the damaged block
    // promises 5 of something that is not there.
    struct Case {
        const char* what;
        std::vector<BYTE> part;
    } cases[] = {
        {"event type 8", {0, 0, 1, 0, 6, 0, 8, 0, 0, 0, 0, 0}},
        {"entry longer than the part", {0, 0, 1, 0, 60, 0, 2, 0, 0, 0, 0, 0}},
        {"more lengths than the part holds", {0, 0, 9, 0, 6, 0}},
        {"a damaged macro block", {0, 0, 1, 0, 6, 0, 2, 0, 0, 0, 5, 0}},
        {"a part too small", {0, 0}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that one message per damaged part can be asserted. No key may
        // be left in the list either.
        shown.clear();
        CMacroKeyDataVector keys;
        COldTouchCellData damaged;
        damaged.SetOwningKeyList(&keys);
        SerializeFromBytes(damaged, OldFormArchive(c.part));
        EXPECT_EQ(keys.Keys().size(), 0u) << c.what;
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0], " Error in Copy/Paste of Macro Key");
    }
}

TEST_F(GenericButtons, ImageRecordKeepsTheButton) {
    COldTouchCellData button;
    button.GetButtonRecord().light = 1;
    button.GetButtonRecord().keyCode = 40;
    button.SetAltPictureName(3, "LAMPON");
    button.SetStateText(2, "Hot");
    const VADDR address = button.NewRecord();
    auto bytes = win32::resolve(address, sizeof(sOLDTOUCHREC));
    button.StoreObjectRecord(bytes, nullptr, 1);
    const auto& stored = *reinterpret_cast<const sOLDTOUCHREC*>(bytes.data());
    // The stored record refers to its picture name by a value other than the button's, so the two
    // do not share one reference.
    EXPECT_NE(Value(stored.altPictureNames[3]), Value(button.GetButtonRecord().altPictureNames[3]));

    // The object is rebuilt from the record alone, so whatever it reports below must have been in
    // the image.
    std::unique_ptr<CTouchCellData> rebuilt(model::CreateTouchObjectFromRecord(bytes, nullptr, 1));
    auto* loaded = dynamic_cast<COldTouchCellData*>(rebuilt.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetAltPictureName(3), "LAMPON");
    EXPECT_EQ(loaded->GetStateText(2), "Hot");
    EXPECT_EQ(loaded->GetKeyName(), "F 8");
    EXPECT_EQ(loaded->GetStateCount(), 4);
    // The record belongs to the test, not to the object rebuilt from it, and has to be released
    // separately.
    model::FreeTouchRecord(address);
}

TEST_F(GenericButtons, KeysOfThePreviousGenerationBecomeButtons) {
    sOLDKEYENTRY key{};
    key.keyCode = 7;
    key.kind = 0x22;  // a key macro
    key.attributes = 0x05;
    key.firstRow = 2;
    key.lastRow = 3;
    key.firstColumn = 5;
    key.lastColumn = 8;
    key.secondBitmapText = 0xFFFF;
    const sOLDTOUCHAREA lamp{1, 4, {}, 6, 0};
    COldTouchCellData button;
    // The old key counts cells from 1 and includes both ends. Columns 5 to 8 and rows 2 to 3
    // become position (4, 1) and size 4 x 2.
    button.ImportOldKey(key, std::span(&lamp, 1), nullptr, nullptr);
    const sOLDTOUCHREC& record = button.GetButtonRecord();
    EXPECT_EQ(Value(record.action), OLDTOUCH_ACTION_MACRO);
    EXPECT_EQ(Value(record.keyCode), 7);
    // The light comes from the lamp area handed in; the second import below passes none and gets
    // 0.
    EXPECT_EQ(Value(record.light), 1);
    EXPECT_EQ(record.touch.head.colourFlags & 0x07, 0x05);
    EXPECT_EQ(button.GetPositionInCells(), (model::Point{4, 1}));
    EXPECT_EQ(button.GetSizeInCells(), (model::Size{4, 2}));
    EXPECT_EQ(record.touch.style, 8) << "no pictures, no Windows 95 mark";
    EXPECT_EQ(Value(record.touch.textBackground), TOUCHREC_TEXT_TRANSPARENT);

    // Just the kind changes, so the different action is due to it and not to the other fields of
    // the key.
    key.kind = 0x01;
    COldTouchCellData ascii;
    ascii.ImportOldKey(key, {}, nullptr, nullptr);
    EXPECT_EQ(Value(ascii.GetButtonRecord().action), OLDTOUCH_ACTION_ASCII);
    EXPECT_EQ(Value(ascii.GetButtonRecord().light), 0);
}

}  // namespace
