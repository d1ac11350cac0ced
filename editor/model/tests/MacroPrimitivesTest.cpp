/*
 * Checks macro commands down to their bytes: the factory's command table, the record and block
 * forms, the archive form and the editing of a macro's list. Small helpers build records and
 * blocks by hand, the factory or a CPrimitiveDataVector loads them, and what is stored again is
 * compared with the expected bytes. Commands pass from the factory's pointers into a macro by
 * release, after which the macro holds them. The list tests also register a macro host through a
 * global pointer and clear it before the host goes out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "ModelTestSupport.h"
#include "StringFolder.h"
#include "afx/CMemFile.h"
#include "afx/Exceptions.h"
#include "afx/TypedArrays.h"
#include "model/macros/MacroHost.h"
#include "model/macros/PrimitiveDataVector.h"
#include "model/macros/PrimitiveFactory.h"
#include "model/macros/PrimitiveKinds.h"

namespace {

// The length word is taken from the parameters, so a record built here is consistent in itself.
// Tests that need a wrong length change the bytes afterwards.
std::vector<BYTE> Record(SHORT opcode, std::vector<BYTE> parameters = {}) {
    std::vector<BYTE> bytes(ACTION_HEADER_SIZE);
    const WORD length = static_cast<WORD>(parameters.size());
    std::memcpy(bytes.data(), &opcode, 2);
    std::memcpy(bytes.data() + 2, &length, 2);
    bytes.insert(bytes.end(), parameters.begin(), parameters.end());
    return bytes;
}

// Returns null for an unknown opcode or hands the new command to the caller.
std::unique_ptr<CPrimitiveData> FromRecord(const std::vector<BYTE>& record) {
    return std::unique_ptr<CPrimitiveData>(
        CPrimitiveFactory::CreateFromRecord(reinterpret_cast<const sACTION*>(record.data())));
}

// Puts four words before the records: length, event type, number and action count. The length
// leaves itself out, so a single go to page record of 6 bytes gives 6 + 6 = 12 in a block of 14
// bytes.
std::vector<BYTE> Block(WORD eventType, WORD number, const std::vector<std::vector<BYTE>>& records) {
    std::vector<BYTE> body;
    for (const auto& r : records) body.insert(body.end(), r.begin(), r.end());
    const WORD words[4] = {static_cast<WORD>(6 + body.size()), eventType, number, static_cast<WORD>(records.size())};
    std::vector<BYTE> block(sizeof words);
    std::memcpy(block.data(), words, sizeof words);
    block.insert(block.end(), body.begin(), body.end());
    return block;
}

// GetBlockSize asks for four bytes more than the block uses: 12 for an empty macro, whose block is
// 8 bytes long.
std::vector<BYTE> Stored(const CPrimitiveDataVector& macro, WORD number) {
    std::vector<BYTE> block(macro.GetBlockSize());
    EXPECT_TRUE(macro.StoreToBlock(block, number));
    block.resize(block.size() - 4);  // the spare bytes are no part of the block
    return block;
}

const char* KindName(const CPrimitiveData& primitive) { return primitive.GetRuntimeClass()->m_lpszClassName; }

TEST(MacroCommandTable, EveryRowCreatesItsKindWithItsOpcodeIconAndLength) {
    const auto table = GetCommandTable();
    ASSERT_EQ(table.size(), 94u);
    std::set<DWORD> commands;
    for (const CommandTableRow& row : table) {
        ASSERT_NE(row.kind, nullptr);
        // Each row is given parameters of its full default length, so no kind sees a short record.
        const auto record = Record(row.opcode, std::vector<BYTE>(row.defaultLength, 0x5A));
        auto loaded = FromRecord(record);
        ASSERT_NE(loaded, nullptr) << row.opcode;
        EXPECT_EQ(loaded->GetOpcode(), row.opcode);
        EXPECT_EQ(loaded->GetTreeIcon(), row.treeIcon);
        EXPECT_EQ(loaded->GetParamLength(), row.defaultLength);
        std::vector<BYTE> back(record.size());
        loaded->StoreAction(reinterpret_cast<sACTION*>(back.data()));
        // Only the header is compared. Some kinds clean up their parameters on loading, so the
        // 0x5A filling need not come back.
        EXPECT_TRUE(std::equal(back.begin(), back.begin() + ACTION_HEADER_SIZE, record.begin())) << row.opcode;

        // Several rows can share a command id, and creating by id uses the first of them. Later
        // rows would be compared with the wrong opcode, icon or length.
        if (!commands.insert(row.commandId).second) continue;  // later rows of a kind
        std::unique_ptr<CPrimitiveData> made(CPrimitiveFactory::CreateByCommandId(row.commandId));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(KindName(*made), row.kind->m_lpszClassName);
        EXPECT_EQ(made->GetTreeIcon(), row.treeIcon);
        EXPECT_EQ(made->GetParamLength(), row.defaultLength);
    }
}

TEST(MacroCommandTable, FirstRowWinsAndKindsKeepTheirDefaultOpcode) {
    struct Case {
        SHORT opcode;
        const char* kind;
    };
    // A loaded command keeps the opcode of its record, even where its kind has another default:
    // 153 loads as a field up command, while a new one gets 108.
    for (const Case& c : {Case{54, "CPrimitivePrint"}, Case{153, "CPrimitiveFieldUp"}, Case{94, "CPrimitiveLED"}}) {
        auto primitive = FromRecord(Record(c.opcode));
        ASSERT_NE(primitive, nullptr);
        EXPECT_STREQ(KindName(*primitive), c.kind);
        EXPECT_EQ(primitive->GetOpcode(), c.opcode);
    }
    EXPECT_EQ(FromRecord(Record(54))->GetDescription(), "Print alarms toggle (on/off)");

    struct Command {
        DWORD id;
        const char* kind;
        SHORT opcode, icon;
        WORD length;
    };
    // Going by command id is not the reverse of loading: 32916 makes a CPrimitivePrintAlarms with
    // opcode 54, but a record with 54 loads as CPrimitivePrint.
    for (const Command& c : {Command{32916, "CPrimitivePrintAlarms", 54, 24, 0},
                             Command{32926, "CPrimitiveFieldUp", 108, 66, 0},
                             Command{32878, "CPrimitiveLED", 92, 35, 1},
                             Command{32870, "CPrimitiveGotoPage", 79, 19, 2},
                             Command{33298, "CPrimitiveWriteOnlyCtrlr", 177, 83, 111}}) {
        std::unique_ptr<CPrimitiveData> primitive(CPrimitiveFactory::CreateByCommandId(c.id));
        ASSERT_NE(primitive, nullptr);
        EXPECT_STREQ(KindName(*primitive), c.kind);
        EXPECT_EQ(primitive->GetOpcode(), c.opcode);
        EXPECT_EQ(primitive->GetTreeIcon(), c.icon);
        EXPECT_EQ(primitive->GetParamLength(), c.length);
    }
}

TEST(MacroCommandTable, UnknownOpcodesGiveNothingAndUnknownCommandsTheGenericPrimitive) {
    // Covers zero, a gap in the table, the number after 177 and a negative value, so the lookup
    // may not use the opcode as an unchecked index.
    for (SHORT opcode : {0, 5, 178, -1}) EXPECT_EQ(FromRecord(Record(opcode)), nullptr) << opcode;
    EXPECT_EQ(CPrimitiveFactory::CreateFromRecord(nullptr), nullptr);

    // Creating by command id differs from loading: an unknown id gives a placeholder command with
    // opcode 0 and no parameters, not null.
    std::unique_ptr<CPrimitiveData> dummy(CPrimitiveFactory::CreateByCommandId(12345));
    ASSERT_NE(dummy, nullptr);
    EXPECT_TRUE(dummy->IsKindOf(RUNTIME_CLASS(CDummyMacro)));
    EXPECT_EQ(dummy->GetOpcode(), 0);
    EXPECT_EQ(dummy->GetParamLength(), 0);
    EXPECT_EQ(dummy->GetTreeIcon(), 0);
}

TEST(MacroPrimitive, DescriptionIsTheOpcodesTextOrEmpty) {
    EXPECT_EQ(FromRecord(Record(88))->GetDescription(), "Return to initial page");
    EXPECT_EQ(FromRecord(Record(8))->GetDescription(), "");  // no text for this opcode
}

TEST(MacroPrimitive, CloneCopiesKindNumbersAndParameters) {
    auto original = FromRecord(Record(79, {7, 0}));
    // The number 9 is nowhere in the record, so a copy made from the record's bytes alone would
    // lose it.
    original->SetAuxNumber(9);
    std::unique_ptr<CPrimitiveData> copy(original->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(KindName(*copy), "CPrimitiveGotoPage");
    EXPECT_EQ(copy->GetNumber(), original->GetNumber());
    EXPECT_EQ(copy->GetAuxNumber(), 9);
    EXPECT_EQ(copy->GetTreeIcon(), 19);
    EXPECT_EQ(dynamic_cast<CPrimitiveGotoPage&>(*copy).GetPageNumber(), 7);
}

TEST(MacroBlock, EmptyMacroAndOneGoToPage) {
    CPrimitiveDataVector macro;
    macro.SetEventType(2);
    // Eight bytes of header words and four spare bytes. The go to page command below adds its 4 +
    // 2 bytes, giving 18.
    EXPECT_EQ(macro.GetBlockSize(), 12u);
    EXPECT_EQ(Stored(macro, 3), (std::vector<BYTE>{6, 0, 2, 0, 3, 0, 0, 0}));

    macro.Append(FromRecord(Record(79, {4, 0})).release());
    EXPECT_EQ(macro.GetBlockSize(), 18u);
    EXPECT_EQ(Stored(macro, 1), (std::vector<BYTE>{12, 0, 2, 0, 1, 0, 1, 0, 79, 0, 2, 0, 4, 0}));
}

TEST(MacroBlock, LoadingDropsUnknownActionsAndKeepsTheRest) {
    // The unknown opcode 5 has three parameter bytes. The loader has to skip them by the record's
    // length, or it would read the wait command from the wrong place.
    const auto block = Block(6, 4, {Record(79, {2, 0}), Record(5, {1, 2, 3}), Record(99, {5})});
    CPrimitiveDataVector macro;
    ASSERT_TRUE(macro.LoadFromBlock(block));
    EXPECT_EQ(macro.GetEventType(), 6);
    EXPECT_EQ(macro.GetBlockNumber(), 4);
    ASSERT_EQ(macro.GetCount(), 2);
    EXPECT_EQ(macro.Primitives()[0]->GetOpcode(), 79);
    EXPECT_EQ(macro.Primitives()[1]->GetOpcode(), 99);

    // Storing again gives the same block without the dropped action.
    EXPECT_EQ(Stored(macro, 4), Block(6, 4, {Record(79, {2, 0}), Record(99, {5})}));
}

TEST(MacroBlock, DamagedBlocksLoadAsErrors) {
    // The block has 8 + 6 + 5 = 19 bytes and a length word of 17. Each case below damages one
    // thing in a copy of it.
    const auto good = Block(2, 1, {Record(79, {2, 0}), Record(99, {5})});
    struct Case {
        const char* what;
        std::vector<BYTE> block;
        int kept;
    };
    auto shortened = good;
    // The length word still says 17 while only 16 bytes follow it, so the block is refused before
    // the first record is taken.
    shortened.resize(good.size() - 1);
    auto overlong = good;
    overlong[0] = 0xFF;  // the length word claims more than the block holds
    auto bigCount = good;
    bigCount[6] = 9;  // more actions than records
    auto bigRecord = good;
    // Byte 8 starts the first record and byte 10 is the low byte of its length, which now claims
    // 240 parameter bytes.
    bigRecord[10] = 0xF0;  // the first record's length runs past the block
    const Case cases[] = {
        {"head cut", {6, 0, 2}, 0},
        {"last record cut", shortened, 0},
        {"length past block", overlong, 0},
        {"count past records", bigCount, 2},
        {"record past block", bigRecord, 0},
    };
    for (const Case& c : cases) {
        CPrimitiveDataVector macro;
        // A failed load does not mean an empty macro: with too high a count, the two records that
        // could be read stay in it.
        EXPECT_FALSE(macro.LoadFromBlock(c.block)) << c.what;
        EXPECT_EQ(macro.GetCount(), c.kept) << c.what;
    }
}

TEST(MacroBlock, MacroPastTheLengthWordIsRefused) {
    CPrimitiveDataVector macro;
    // 551 actions of 4 + 115 bytes: a length word of 65575, past 16 bits;
    // 550 give 65456 and fit.
    for (int i = 0; i < 551; ++i) macro.Append(CPrimitiveFactory::CreateByCommandId(32877));
    EXPECT_GT(macro.GetBlockSize(), 0xFFFFu);
    std::vector<BYTE> block(macro.GetBlockSize(), 0xEE);
    EXPECT_FALSE(macro.StoreToBlock(block, 1));
    // The refusal comes before anything is written, so the caller's buffer still holds its
    // filling.
    EXPECT_EQ(block[0], 0xEE);

    macro.Remove(macro.Primitives().back());
    std::vector<BYTE> fits(macro.GetBlockSize());
    EXPECT_TRUE(macro.StoreToBlock(fits, 1));
    // The buffer is four bytes larger than the block, so taking five away leaves it one byte
    // short. Taking four would still fit.
    EXPECT_FALSE(macro.StoreToBlock(std::span(fits).first(fits.size() - 5), 1));  // too small a buffer
}

// What one action's archive form carries behind its record: the text flag
// and, with flag 1, the text.
struct ArchivedText {
    // Starts at -1, which is neither of the two flags, so a flag that was not read cannot pass for
    // one.
    LONG flag = -1;
    WORD characters = 0;
    std::string text;
};

// Stores one command and reads the parts back field by field, without the loading code, so an
// error made the same way in both directions cannot cancel out.
ArchivedText ArchiveOneAction(CPrimitiveData& primitive) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        primitive.SerializeAction(ar);
        // Closing writes out what the archive still buffers. The length and the bytes taken from
        // the file below depend on it.
        ar.Close();
    }
    const DWORD length = file.GetLength();
    // Detach hands the buffer over to the caller, so it is copied and then freed here.
    BYTE* buffer = file.Detach();
    std::vector<BYTE> bytes(buffer, buffer + length);
    std::free(buffer);
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    WORD version = 0, recordLength = 0;
    SHORT opcode = 0;
    ar >> version >> opcode >> recordLength;
    // The record follows with its own header, so opcode and length stand in the archive twice.
    std::vector<BYTE> record(ACTION_HEADER_SIZE + recordLength);
    ar.Read(record.data(), static_cast<UINT>(record.size()));
    ArchivedText archived;
    ar >> archived.flag;
    if (archived.flag == 1) {
        CString text;
        ar >> archived.characters >> text;
        archived.text = text.GetString();
    }
    return archived;
}

TEST(MacroArchive, SendCommandsAlwaysCarryTheirTextDisplayTextsOnlyWithLanguages) {
    ModelEnvironment environment;
    TestImage image(environment.document);
    // Puts the text into the project and returns the number that records use to refer to it.
    const WORD command = CheckStringIn("GO\r", &image.Project());
    std::vector<BYTE> sendParameters(115, 0);
    // A send command keeps that number at parameter byte 111, as a word.
    std::memcpy(sendParameters.data() + 111, &command, sizeof command);
    auto send = FromRecord(Record(74, sendParameters));
    const ArchivedText sent = ArchiveOneAction(*send);
    EXPECT_EQ(sent.flag, 1);
    // The carriage return is character 13 and is written out as a backslash and the number. The
    // count therefore covers five characters, not the three of the command itself.
    EXPECT_EQ(sent.text, "GO\\13");  // the command string as the editor shows it
    EXPECT_EQ(sent.characters, sent.text.size());

    // With number 0 there is no command text, but the flag is still 1 and an empty text follows.
    auto empty = FromRecord(Record(74, std::vector<BYTE>(115, 0)));
    const ArchivedText none = ArchiveOneAction(*empty);
    EXPECT_EQ(none.flag, 1);
    EXPECT_EQ(none.text, "");

    // With one language the record holds the characters themselves, here three of them, so no text
    // is added behind it.
    auto single = FromRecord(Record(81, {1, 2, 3, 'a', 'b', 'c'}));
    EXPECT_EQ(ArchiveOneAction(*single).flag, 0);

    // From here on the project has several languages and a display command refers to its text by
    // number. The single-language check has to come before this.
    image.AddLanguages(2);
    // The byte 0xFF separates the languages within one stored text.
    const WORD shown = CheckStringIn("Hallo\xFFHello", &image.Project());
    auto multi = FromRecord(Record(81, {1, 2, 0, static_cast<BYTE>(shown), static_cast<BYTE>(shown >> 8)}));
    const ArchivedText displayed = ArchiveOneAction(*multi);
    EXPECT_EQ(displayed.flag, 1);
    EXPECT_EQ(displayed.text, "Hallo");  // its first language
}

TEST(MacroArchive, RoundTripKeepsHeaderAndActionsAndDropsUnknownOnes) {
    CPrimitiveDataVector macro;
    macro.SetEventType(5);
    macro.SetBlockNumber(7);
    macro.Append(FromRecord(Record(79, {3, 0})).release());
    macro.Append(FromRecord(Record(1)).release());
    // The factory gives null for opcode 178, so the placeholder kind is loaded directly to get an
    // unknown action into the macro.
    CDummyMacro unknown;
    const auto record = Record(178, {1});
    unknown.LoadAction(reinterpret_cast<const sACTION*>(record.data()));
    // A clone goes in because the macro keeps its commands, and this one lives on the stack.
    macro.Append(unknown.Clone());
    macro.Append(FromRecord(Record(99, {9})).release());

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        macro.Serialize(ar);
        ar.Close();
    }
    const DWORD length = file.GetLength();
    BYTE* buffer = file.Detach();
    std::vector<BYTE> bytes(buffer, buffer + length);
    std::free(buffer);
    // Header: version, event type, block number, count.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 9), (std::vector<BYTE>{0, 1, 5, 7, 0, 4, 0, 0, 0}));
    // Go to page: version, opcode, length, the record, text flag 0.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 9, bytes.begin() + 9 + 16),
              (std::vector<BYTE>{0, 1, 79, 0, 2, 0, 79, 0, 2, 0, 3, 0, 0, 0, 0, 0}));

    // The archive counts four actions and three come back. Opcode 99 in last place shows that the
    // reader passed the whole unknown action.
    CPrimitiveDataVector loaded;
    {
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(loaded.GetEventType(), 5);
    EXPECT_EQ(loaded.GetBlockNumber(), 7);
    ASSERT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.Primitives()[0]->GetOpcode(), 79);
    EXPECT_EQ(loaded.Primitives()[1]->GetOpcode(), 1);
    EXPECT_EQ(loaded.Primitives()[2]->GetOpcode(), 99);
    EXPECT_EQ(loaded.Primitives()[0]->GetTreeIcon(), 19);

    // Every truncation ends in an archive error, never a crash.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        // A new macro for each cut, so that actions read before one failure do not carry over to
        // the next.
        CPrimitiveDataVector partial;
        CMemFile in(bytes.data(), static_cast<UINT>(cut));
        try {
            CArchive ar(&in, CArchive::load);
            partial.Serialize(ar);
            // Reached only if the shortened data was read without an exception, which would mean
            // the reader missed the end.
            ADD_FAILURE() << "read a macro cut at " << cut;
        } catch (CArchiveException* e) {
            // Archive exceptions are thrown as pointers and have to be released by their own
            // Delete.
            e->Delete();
        }
    }
}

struct DeletedLog : model::MacroHost {
    // The removed command is handed over with its ownership. Only its index and opcode are noted,
    // and the command itself is destroyed on return.
    void RecordDeletedPrimitive(model::PavimoDocServices*, CPrimitiveDataVector& macro, int index,
                                std::unique_ptr<CPrimitiveData> primitive) override {
        deleted.emplace_back(index, primitive->GetOpcode());
    }
    int SystemMaxToggleKeyNumber() const override { return highest; }
    std::vector<std::pair<int, SHORT>> deleted;
    int highest = 0;
};

TEST(MacroList, DeleteInvalidRecordsEachRemoval) {
    DeletedLog host;
    model::SetCurrentMacroHost(&host);
    CPrimitiveDataVector macro;
    for (SHORT opcode : {1, 2, 3, 4}) macro.Append(FromRecord(Record(opcode)).release());
    macro.Primitives()[1]->SetValid(FALSE);
    macro.Primitives()[3]->SetValid(FALSE);
    EXPECT_EQ(macro.DeleteInvalid(nullptr), 2);
    model::SetCurrentMacroHost(nullptr);
    // The indexes are those at the moment of each removal. Opcode 4 stood at index 3, but with
    // opcode 2 already gone it is at 2.
    EXPECT_EQ(host.deleted, (std::vector<std::pair<int, SHORT>>{{1, 2}, {2, 4}}));
    ASSERT_EQ(macro.GetCount(), 2);
    EXPECT_EQ(macro.Primitives()[1]->GetOpcode(), 3);
}

TEST(MacroList, OnlyOneSetToggleKeyAndItIsNumbered) {
    DeletedLog host;
    // The highest toggle key number in use. The copied command gets the next one, 3 + 1 = 4.
    host.highest = 3;
    model::SetCurrentMacroHost(&host);
    CPrimitiveDataVector source;
    source.Append(CPrimitiveFactory::CreateByCommandId(32915));
    source.Append(CPrimitiveFactory::CreateByCommandId(32915));
    source.Append(CPrimitiveFactory::CreateByCommandId(32892));
    CPrimitiveDataVector target;
    // Copies are added one at a time. The second set toggle key command is left out because the
    // target already has one, which leaves two of the three.
    target.AppendCopies(&source);
    // The number has been given during the copying, so the host is no longer needed for the
    // checks.
    model::SetCurrentMacroHost(nullptr);
    ASSERT_EQ(target.GetCount(), 2);
    EXPECT_EQ(target.Primitives()[0]->GetToggleKeyNumber(), 4);
    int highest = 0;
    target.GetMaxToggleKeyNumber(highest);
    EXPECT_EQ(highest, 4);
    EXPECT_EQ(target.IndexOf(target.Primitives()[1]), 1);
    // The target holds copies, and the search goes by pointer, so a command of the source is not
    // found even though its kind is there.
    EXPECT_EQ(target.IndexOf(source.Primitives()[0]), -1);

    std::vector<CPrimitiveData*> found;
    target.CollectByOpcode(found, 1);
    EXPECT_EQ(found, std::vector<CPrimitiveData*>{target.Primitives()[1]});
    CStringArray texts;
    target.GetDescriptions(texts);
    ASSERT_EQ(texts.GetSize(), 2);
    EXPECT_STREQ(texts[1], "Go to next page");
}

}  // namespace
