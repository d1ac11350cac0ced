// Writes the corpus of the trend fuzz target: trend buffers, trend windows
// with curves, meters and generic command buttons in their archive forms
// (a button's macro part in the current and the older form), a trend
// window's image record with its curve array, and an old key entry.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CorpusFiles.h"
#include "TrendInputs.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/touch/MeterInstrumentData.h"
#include "model/touch/OldTouchCellData.h"
#include "model/touch/TrendBufferData.h"
#include "model/touch/TrendWndData.h"
#include "win32/memory.h"

namespace {

// Builds a window with the given number of curves, each naming its own buffer: 3 curves use
// numbers 1 to 3 and the names "Buffer 1" to "Buffer 3".
std::unique_ptr<CTrendWndData> Window(int curves) {
    auto window = std::make_unique<CTrendWndData>();
    window->AssignWindowVariableNames(nullptr);
    for (int i = 0; i < curves; ++i) {
        auto curve = std::make_unique<CTrendCurveData>();
        curve->SetBuffer(static_cast<WORD>(i + 1), "Buffer " + std::to_string(i + 1));
        // The names are assigned before the move, because `curve` is null once the window has
        // taken it.
        window->AssignCurveVariableNames(*curve);
        window->AddCurve(std::move(curve));
    }
    return window;
}

// Returns the fixed record followed directly by its curve array, curveCount * TRENDCURVEREC_SIZE
// bytes; with no curves only the record remains.
std::vector<BYTE> WindowRecord(const CTrendWndData& window) {
    sTRENDWNDREC record{};
    // The call gets the touch part, yet the curve count and handle are read from the enclosing
    // record afterwards, so it must be part of a whole sTRENDWNDREC.
    window.CopyRecordOut(record.touch);
    std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(&record),
                            reinterpret_cast<const BYTE*>(&record) + sizeof record);
    const auto curves = win32::resolve(record.curves, std::size_t{record.curveCount} * TRENDCURVEREC_SIZE);
    bytes.insert(bytes.end(), curves.begin(), curves.end());
    // Freed only after the insert above, since `curves` is a view of the array and not a copy.
    CTrendWndData::FreeRecord(record);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    using modelfuzz::SerializeToBytes;
    using modelfuzz::WriteCorpusFile;
    {
        CTrendBufferData buffer;
        buffer.SetVariableName(offsetof(sTRENDBUFREC, stopName), "Halt");
        WriteCorpusFile(folder, "buffer", kTrendBufferInput, SerializeToBytes(buffer));
    }
    // No curves, one curve and several, each written both as an archive and as an image record.
    for (int curves : {0, 1, 3}) {
        auto window = Window(curves);
        WriteCorpusFile(folder, "window-" + std::to_string(curves), kTrendWindowInput, SerializeToBytes(*window));
        WriteCorpusFile(folder, "window-record-" + std::to_string(curves), kWindowRecordInput, WindowRecord(*window));
    }
    {
        CMeterInstrumentData meter;
        // The count is set first so that caption index 2 lies within it.
        meter.GetMeterRecord().captionCount = 3;
        meter.SetCaption(2, "Bar");
        WriteCorpusFile(folder, "meter", kMeterInput, SerializeToBytes(meter));
    }
    {
        // Declared before the button, which holds its address, so that the list is destroyed after
        // the button.
        CMacroKeyDataVector keys;
        COldTouchCellData button;
        button.SetOwningKeyList(&keys);
        CMacroKeyData macro;
        button.SetKeyMacro(&macro);
        WriteCorpusFile(folder, "button-macro", kGenericButtonInput, SerializeToBytes(button));
        // The version is changed before serializing again, so these bytes are in the older form;
        // the 16 bytes of the macro part are then appended by hand.
        button.SetVersion(0x0101);
        std::vector<BYTE> old = SerializeToBytes(button);
        const std::vector<BYTE> part = {12, 0, 0, 0, 0, 0, 1, 0, 6, 0, 2, 0, 0, 0, 0, 0};
        old.insert(old.end(), part.begin(), part.end());
        WriteCorpusFile(folder, "button-old-macro", kGenericButtonInput, old);
    }
    {
        // Fields not set below stay zero.
        sOLDKEYENTRY key{};
        key.keyCode = 40;
        key.firstRow = key.firstColumn = 1;
        key.lastRow = key.lastColumn = 2;
        key.secondBitmapText = 0xFFFF;
        const sOLDTOUCHAREA area{0, 0, {}, 6, 0};
        std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(&key), reinterpret_cast<const BYTE*>(&key) + sizeof key);
        // The area follows the key without a gap, so it starts at byte sizeof(sOLDKEYENTRY) of the
        // input.
        bytes.insert(bytes.end(), reinterpret_cast<const BYTE*>(&area),
                     reinterpret_cast<const BYTE*>(&area) + sizeof area);
        WriteCorpusFile(folder, "old-key", kOldKeyInput, bytes);
    }
    return 0;
}
