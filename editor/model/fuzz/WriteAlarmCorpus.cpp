// Writes the corpus of the alarm set fuzz target: alarm sets built here and
// stored into a project image, laid out as fuzz inputs (header, extension,
// class table and records, block array and record arrays).
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AlarmInputs.h"
#include "CorpusFiles.h"
#include "ModelTestSupport.h"
#include "ProjectRecordOffsets.h"
#include "StringFolder.h"
#include "model/chunks/ProjectImageRelease.h"
#include "model/alarms/AlarmData.h"

using projectrecord::readField;

namespace {

// Builds alarm sets as objects, has them stored into an empty project, then copies the stored
// blocks out as flat fuzz inputs. Addresses mean nothing in another process, so each one kept is
// replaced by a reference to the block's position in the input. Those positions are fixed: header
// 0, extension 1, class table 2, classes 3, block array 4, and the records of each alarm block
// from 5 on. The input is taken before the project image is freed.
std::vector<BYTE> Bytes(VADDR block, std::size_t size) {
    const auto span = win32::resolve(block, size);
    // An address that resolves to nothing gives zeros of the full size, so the field reads that
    // follow stay inside the vector.
    return span.empty() ? std::vector<BYTE>(size, 0) : std::vector<BYTE>(span.begin(), span.end());
}

// The stored alarm set of a project as an input.
std::vector<BYTE> InputOf(sPROJECT& project, BYTE flags) {
    // The header lies inside the project structure itself; the class table, classes, block array
    // and records are reached through addresses.
    std::vector<BYTE> header(projectrecord::bytesOf(project) + ALARM_SETUP_OFFSET,
                             projectrecord::bytesOf(project) + ALARM_SETUP_OFFSET + sizeof(sALARMHEADER));
    const auto extensionSpan = CAlarmData::FindExtension(project);
    std::vector<BYTE> extension(extensionSpan.begin(), extensionSpan.end());
    const VADDR classTable = readField<DWORD>(extension.data(), model::alarmext::kClassTable);
    std::vector<BYTE> table = Bytes(classTable, 8);
    const DWORD classCount = readField<DWORD>(table.data(), 0);
    std::vector<BYTE> classes = Bytes(readField<DWORD>(table.data(), 4), classCount * sizeof(sALARMCLASS));
    const BYTE blockCount = header[0];
    std::vector<BYTE> blocks = Bytes(readField<DWORD>(header.data(), 4), blockCount * sizeof(sALARMBLOCK));
    std::vector<std::vector<BYTE>> records;
    for (BYTE b = 0; b < blockCount; ++b) {
        const std::size_t at = b * sizeof(sALARMBLOCK);
        const WORD count = readField<WORD>(blocks.data(), at + 4);
        // The record address at offset 112 must be followed before the next step overwrites it
        // with a reference.
        records.push_back(Bytes(readField<DWORD>(blocks.data(), at + 112), count * sizeof(sALARMREC)));
        // Five blocks come first, so the records of alarm block 2 are input block 7. That is the
        // eighth and last block an input can hold, which limits a set to three alarm blocks.
        PutReference(blocks, at + 112, 5u + b);
    }
    PutReference(header, 4, 4);
    PutReference(extension, model::alarmext::kClassTable, 2);
    // The image tables are not carried in the input, so their addresses are cleared.
    std::memset(extension.data() + model::alarmext::kImageTable, 0, 4);
    std::memset(extension.data() + model::alarmext::kImageIndexTable, 0, 4);
    PutReference(table, 4, 3);
    std::vector<BYTE> input{flags};
    // This order has to match the numbers given to PutReference above.
    for (const auto* block : {&header, &extension, &table, &classes, &blocks}) AppendInputBlock(input, *block);
    for (const auto& block : records) AppendInputBlock(input, block);
    return input;
}

std::vector<BYTE> Build(int blockCount, int alarmsPerBlock, int languages) {
    sPROJECT project{};
    project.languageCount = static_cast<BYTE>(languages);
    FakeDocument document;
    document.project = &project;
    model::SetCurrentDoc(&document);
    project.setupBlock = win32::heapCalloc(72);
    projectrecord::writeField<DWORD>(win32::resolve(project.setupBlock).data(), 32, win32::heapCalloc(256));
    std::vector<BYTE> input;
    {
        CAlarmData alarms;
        auto* group = new CAlarmGroupData("Motors");
        group->SetClassNumber(1);
        alarms.GetClasses().push_back(group);
        for (int b = 0; b < blockCount; ++b) {
            auto* block = new CAlarmBlock;
            // Records are numbered from 1 below, and alarmsPerBlock must not exceed the 32 added
            // here.
            block->AddRecords(32);
            for (int i = 1; i <= alarmsPerBlock; ++i) {
                block->GetRecord(i)->PutLanguageText(0, CString(("Alarm " + std::to_string(i)).c_str()));
                // Odd alarms get the class: of five, 1, 3 and 5 are in "Motors", while 2 and 4 are
                // given none.
                if (i % 2) block->GetRecord(i)->ClassName() = "Motors";
            }
            alarms.AddBlock(block);
        }
        alarms.StoreToProject(project);
        input = InputOf(project, static_cast<BYTE>(languages | (blockCount > 1 ? kAlarmInputTrueType : 0)));
    }
    model::FreeProjectImage(&project);
    // An id may need several removals, so each is repeated until RemoveString reports nothing
    // more. The count is read again each time because it can shrink on the way.
    for (WORD id = 1; id < project.stringCount; ++id)
        while (RemoveString(id, &project, nullptr, 0, TRUE) && id < project.stringCount) {
        }
    // The string table can come from either allocator: heapFree refuses a block that is not its
    // own, and GlobalFree then takes it.
    if (project.strings && !win32::heapFree(project.strings)) GlobalFree(project.strings);
    model::SetCurrentDoc(nullptr);
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const auto write = [&](const std::string& name, const std::vector<BYTE>& input) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    };
    write("one-block", Build(1, 5, 1));
    write("three-blocks", Build(3, 20, 2));
    // Even this set holds the "Motors" class, which Build adds whatever the block count.
    write("empty", Build(0, 0, 1));
    return 0;
}
