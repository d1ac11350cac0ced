// Feeds hostile bytes to the readers of trend buffers, trend windows with
// their curves, meters and generic command buttons: their archive forms
// (the button's macro part in both forms), a trend window's image record
// with its curve array, and keys of the previous generation. None may
// crash, read outside its input or leak; archive errors are the expected
// way out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "TrendInputs.h"
#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "afx/Exceptions.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/touch/MeterInstrumentData.h"
#include "model/touch/OldTouchCellData.h"
#include "model/touch/TouchPageList.h"
#include "model/touch/TrendBufferData.h"
#include "model/touch/TrendWndData.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

void ReadArchive(CObject& object, std::vector<BYTE>& bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        object.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
    }
}

// The window record's curve address names a block holding the bytes after
// the record, whatever count the record claims.
void ReadWindowRecord(const std::vector<BYTE>& bytes) {
    std::vector<BYTE> record(bytes.begin(),
                             bytes.begin() + static_cast<long>(std::min(bytes.size(), std::size_t{TRENDWNDREC_SIZE})));
    record.resize(TRENDWNDREC_SIZE);
    record[0] = 8;
    auto& window = *reinterpret_cast<sTRENDWNDREC*>(record.data());
    const std::size_t rest = bytes.size() > TRENDWNDREC_SIZE ? bytes.size() - TRENDWNDREC_SIZE : 0;
    std::vector<BYTE> curves(bytes.end() - static_cast<long>(rest), bytes.end());
    // Text and block addresses in the bytes name nothing of this process;
    // the curve array's texts are cleared the same way by the loader's caller.
    window.touch.text = window.title = window.text517 = window.text522 = 0;
    window.xMinName = window.xMaxName = window.xCursorName = 0;
    window.pictureName = window.altPictureName = 0;
    window.picture = 0;
    for (std::size_t at = 0; at + TRENDCURVEREC_SIZE <= curves.size(); at += TRENDCURVEREC_SIZE) {
        auto& curve = *reinterpret_cast<sTRENDCURVEREC*>(curves.data() + at);
        curve.bufferName = curve.text6 = curve.text10 = 0;
        curve.yMinName = curve.yMaxName = curve.yCurName = 0;
    }
    const VADDR array = curves.empty() ? 0 : win32::heapCalloc(curves.size());
    if (array) std::memcpy(win32::resolve(array, curves.size()).data(), curves.data(), curves.size());
    window.curves = array;
    CTouchCellData* object = model::CreateTouchObjectFromRecord(record, nullptr, 1);
    delete object;
    win32::heapFree(array);
}

void ReadOldKey(const std::vector<BYTE>& bytes) {
    if (bytes.size() < sizeof(sOLDKEYENTRY)) return;
    sOLDKEYENTRY key{};
    std::memcpy(&key, bytes.data(), sizeof key);
    std::vector<sOLDTOUCHAREA> areas((bytes.size() - sizeof key) / sizeof(sOLDTOUCHAREA));
    if (!areas.empty()) std::memcpy(areas.data(), bytes.data() + sizeof key, areas.size() * sizeof(sOLDTOUCHAREA));
    COldTouchCellData button;
    button.ImportOldKey(key, areas, nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const auto quiet = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDOK; });
    (void)quiet;
    std::vector<BYTE> bytes(data + 1, data + size);
    switch (data[0] % kTrendInputKinds) {
    case kTrendBufferInput: {
        CTrendBufferData buffer;
        ReadArchive(buffer, bytes);
        break;
    }
    case kTrendWindowInput: {
        CTrendWndData window;
        ReadArchive(window, bytes);
        break;
    }
    case kMeterInput: {
        CMeterInstrumentData meter;
        ReadArchive(meter, bytes);
        break;
    }
    case kGenericButtonInput: {
        CMacroKeyDataVector keys;
        COldTouchCellData button;
        button.SetOwningKeyList(&keys);
        ReadArchive(button, bytes);
        break;
    }
    case kWindowRecordInput:
        ReadWindowRecord(bytes);
        break;
    default:
        ReadOldKey(bytes);
        break;
    }
    return 0;
}
