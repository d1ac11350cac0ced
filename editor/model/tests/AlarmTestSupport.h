// Fixtures of the alarm tests: a panel palette with a 16-colour grey ramp
// and a 256-colour grey ramp, the current display record set per test, and
// an alarm extension record in the address table.
#pragma once

#include <gtest/gtest.h>

#include <span>

#include "model/panel/PanelDisplayData.h"
#include "ModelTestSupport.h"
#include "model/alarms/AlarmGroupData.h"
#include "model/alarms/AlarmRecords.h"
#include "model/alarms/AlarmSetView.h"
#include "modelservices/PanelPalette.h"
#include "win32/memory.h"

#include "ProjectRecordOffsets.h"
#include "StringFolder.h"

namespace alarmtest {

// The use count of a pooled text.
inline WORD UseCount(const sPROJECT& project, WORD id) {
    const auto bytes = win32::resolve(project.strings);
    if (bytes.size() < (id + 1u) * 8u) return 0;
    return projectrecord::readField<WORD>(bytes.data(), id * 8u + 2u);
}

inline void FreeStrings(sPROJECT& project) {
    for (WORD id = 1; id < project.stringCount; ++id)
        while (UseCount(project, id)) RemoveString(id, &project, nullptr, 0, TRUE);
    if (project.strings && !win32::heapFree(project.strings)) GlobalFree(project.strings);
    project.strings = 0;
    project.stringCount = 0;
}


// Kind 0: index i is grey 0x11 * i (0 black, 15 white); kind 2: grey i;
// kind 1: 0 black, 15 white.
class GreyPalette : public model::PanelPalette {
public:
    LONG GetPaletteColor(int index, int kind) const override {
        const int grey = kind == model::kPalette256Colours ? index : (index & 15) * 0x11;
        return grey * 0x010101;
    }
    int GetPaletteIndex(LONG colour, int kind) const override {
        const int grey = colour & 0xFF;
        return kind == model::kPalette256Colours ? grey : grey / 0x11;
    }
};

// The alarm set as records see it: its classes and font kind.
class FakeAlarmSet : public model::AlarmSetView {
public:
    CAlarmGroupVector& GetClasses() override { return classes; }
    SHORT GetAlarmFontKind() const override { return fontKind; }
    UINT GetCodePage(int) const override { return 1252; }
    model::LogFontBytes GetTextLogFont(int) const override { return {}; }

    CAlarmGroupVector classes;
    SHORT fontKind = 1;
};

class AlarmFixture : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = model::CurrentDisplayRecord();
        model::SetCurrentPanelPalette(&palette_);
        SetPanel(40, 8, 16, DISPLAY_FLAG_FOUR_COLOURS, 16);
        project_.pageCount = 4;
        document_.project = &project_;
        model::SetCurrentDoc(&document_);
    }
    void TearDown() override {
        model::CurrentDisplayRecord() = saved_;
        model::SetCurrentPanelPalette(nullptr);
        model::SetCurrentDoc(nullptr);
        FreeStrings(project_);
        if (extension_) win32::heapFree(extension_);
    }
    static void SetPanel(WORD columns, WORD charWidth, WORD charHeight, WORD displayFlags, WORD colourCode,
                         WORD capabilities = 0) {
        sDISPLAYREC& record = model::CurrentDisplayRecord();
        record.columns = columns;
        record.charWidth = charWidth;
        record.charHeight = charHeight;
        record.displayFlags = displayFlags;
        record.colourCode = colourCode;
        record.capabilities = capabilities;
    }
    std::span<BYTE> Extension() {
        if (!extension_) extension_ = win32::heapCalloc(256);
        return win32::resolve(extension_, 256);
    }

    GreyPalette palette_;
    sPROJECT project_{};
    FakeDocument document_;
    sDISPLAYREC saved_{};
    VADDR extension_ = 0;
};

}  // namespace alarmtest
