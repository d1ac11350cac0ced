// Feeds hostile alarm headers, block arrays, record arrays, class tables and
// alarm picture tables to the alarm set: it loads them, stores itself back
// and loads again. Nothing may crash, read outside its blocks or leak.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "AlarmInputs.h"
#include "ModelTestSupport.h"
#include "ProjectRecordOffsets.h"
#include "StringFolder.h"
#include "model/panel/PanelDisplayData.h"
#include "model/chunks/ProjectImageRelease.h"
#include "model/alarms/AlarmData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::vector<HGLOBAL> blocks =
        LayOutInputBlocks(SplitInputBlocks(data + 1, size - 1), [](std::size_t bytes) { return GlobalAlloc(GHND, bytes); });
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    const sDISPLAYREC saved = display;
    display.columns = 40;
    display.charWidth = 8;
    display.charHeight = 16;
    display.colourCode = 16;
    display.displayFlags = (data[0] & kAlarmInputTrueType) ? DISPLAY_FLAG_FOUR_COLOURS | DISPLAY_FLAG_TRUETYPE_TEXT : 0;

    sPROJECT project{};
    project.languageCount = static_cast<BYTE>(data[0] & kAlarmInputLanguages);
    project.pageCount = 4;
    FakeDocument document;
    document.project = &project;
    model::SetCurrentDoc(&document);
    const auto header = blocks.empty() ? std::span<BYTE>{} : win32::resolve(blocks[0], sizeof(sALARMHEADER));
    // The resolved span runs to the block's end: only the header's own bytes are taken.
    if (!header.empty()) std::memcpy(projectrecord::bytesOf(project) + ALARM_SETUP_OFFSET, header.data(), sizeof(sALARMHEADER));
    // The setup block points at the extension; the alarm code frees its
    // tables, the input's blocks are freed below.
    project.setupBlock = win32::heapCalloc(72);
    if (blocks.size() > 1) {
        const VADDR extension = win32::heapCalloc(256);
        const auto given = win32::resolve(blocks[1]);
        std::memcpy(win32::resolve(extension).data(), given.data(), std::min<std::size_t>(given.size(), 256));
        projectrecord::writeField<DWORD>(win32::resolve(project.setupBlock).data(), 32, extension);
    }
    {
        CAlarmData alarms;
        alarms.LoadFromProject(project);
        // The input's block array and record arrays stay the input's.
        projectrecord::writeField<DWORD>(projectrecord::bytesOf(project), ALARM_SETUP_OFFSET + 4, 0);
        projectrecord::bytesOf(project)[ALARM_SETUP_OFFSET] = 0;
        const auto extension = CAlarmData::FindExtension(project);
        if (!extension.empty()) {
            // Its tables too: the set frees only tables it made.
            projectrecord::writeField<DWORD>(extension.data(), model::alarmext::kImageTable, 0);
            projectrecord::writeField<DWORD>(extension.data(), model::alarmext::kClassTable, 0);
            projectrecord::writeField<DWORD>(extension.data(), model::alarmext::kImageIndexTable, 0);
        }
        alarms.StoreToProject(project);
        CAlarmData again;
        again.LoadFromProject(project);
    }
    model::FreeProjectImage(&project);
    for (WORD id = 1; id < project.stringCount; ++id)
        while (RemoveString(id, &project, nullptr, 0, TRUE) && id < project.stringCount) {
        }
    if (project.strings && !win32::heapFree(project.strings)) GlobalFree(project.strings);
    model::SetCurrentDoc(nullptr);
    display = saved;
    for (HGLOBAL block : blocks) GlobalFree(block);
    return 0;
}
