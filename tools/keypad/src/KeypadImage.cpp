#include "keypad/KeypadImage.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "afxui/CFileDialog.h"
#include "afxui/CWaitCursor.h"
#include "keypad/MirKeyModel.h"
#include "win32/file.h"
#include "win32/messagebox.h"

namespace keypad {

namespace {

// Size of a record's framing in the file: marker, length and sum.
constexpr uint8_t kRecordFraming = 12;
constexpr uint32_t kRecordMarker = 0xFFFFFFFF;

struct Writer {
    std::vector<uint8_t> bytes;
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) { append(&v, 2); }
    void u32(uint32_t v) { append(&v, 4); }
    void append(const void* data, std::size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    void put32(std::size_t offset, uint32_t v) { std::memcpy(bytes.data() + offset, &v, 4); }
};

uint32_t byteSum(const uint8_t* data, std::size_t size) {
    uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum += data[i];
    return sum;
}

#pragma pack(push, 1)
struct BitmapRecordHeader {
    KeypadRecordCommon common;
    uint8_t bitsPerPixel;
    uint8_t reserved2;
    uint16_t reserved3;
};
#pragma pack(pop)
static_assert(sizeof(BitmapRecordHeader) == 29);
static_assert(offsetof(BitmapRecordHeader, bitsPerPixel) == 25);

uint16_t relativePosition(int alignment) {
    switch (alignment) {
    case 1: return 50;
    case 2: return 100;
    default: return 0;
    }
}

}  // namespace

void KeypadImage::SetName(int32_t valueBefore, const std::string& name, int32_t valueAfter) {
    m_valueBefore = valueBefore;
    m_name = name.substr(0, 255);
    m_valueAfter = valueAfter;
}

void KeypadImage::SetPlacementFrom(const CMirKeyModel& model, const PanelRect& keypad) {
    SetAvoidField(static_cast<uint8_t>(model.GetIntProperty(CMirKeyModel::AvoidField)));
    const int horzAlignment = model.GetIntProperty(CMirKeyModel::HorzAlignment);
    const int vertAlignment = model.GetIntProperty(CMirKeyModel::VertAlignment);
    if (model.GetIntProperty(CMirKeyModel::AbsoluteCoordinates) == 1) {
        SetHorizontal(horzAlignment == 2 ? 0x42 : 0x02, static_cast<uint16_t>(keypad.left));
        SetVertical(vertAlignment == 2 ? 0x42 : 0x02, static_cast<uint16_t>(keypad.top));
    } else {
        SetHorizontal(model.GetIntProperty(CMirKeyModel::HorzFrom) == 1 ? 0x80 : 0, relativePosition(horzAlignment));
        SetVertical(model.GetIntProperty(CMirKeyModel::VertFrom) == 1 ? 0x80 : 0, relativePosition(vertAlignment));
    }
    SetKeypadSize(static_cast<uint16_t>(keypad.right - keypad.left), static_cast<uint16_t>(keypad.bottom - keypad.top));
    std::vector<uint8_t> kinds;
    const auto fields = static_cast<uint32_t>(model.GetIntProperty(CMirKeyModel::AssociatedFields));
    for (unsigned bit = 0; bit < 32; ++bit)
        if (fields & (1u << bit)) kinds.push_back(static_cast<uint8_t>(bit + 1));
    SetFieldKinds(std::move(kinds));
}

std::vector<uint8_t> KeypadImage::Encode(const std::tm& written) const {
    Writer w;
    w.u8(1);
    w.u32(static_cast<uint32_t>(m_valueBefore));
    w.u8(static_cast<uint8_t>(written.tm_sec));
    w.u8(static_cast<uint8_t>(written.tm_min));
    w.u8(static_cast<uint8_t>(written.tm_hour));
    w.u8(static_cast<uint8_t>(written.tm_mday));
    w.u8(static_cast<uint8_t>(written.tm_mon + 1));
    w.u16(static_cast<uint16_t>(written.tm_year + 1900));
    w.u8(static_cast<uint8_t>(m_name.size()));
    w.append(m_name.data(), m_name.size());
    w.u32(static_cast<uint32_t>(m_valueAfter));
    const std::size_t sizeField = w.bytes.size();
    w.u32(0);  // the total size, known at the end
    w.u8(kRecordFraming);
    w.u8(static_cast<uint8_t>(34 + m_fieldKinds.size()));
    w.u8(16);
    w.u16(0);
    w.u32(0);
    for (int i = 0; i < 7; ++i) w.u8(0);
    w.u16(m_width);
    w.u16(m_height);
    w.u32(static_cast<uint32_t>(m_records.size()));
    w.u8(m_avoidField);
    w.u8(m_horzFlags);
    w.u16(m_horzPosition);
    w.u8(m_vertFlags);
    w.u16(m_vertPosition);
    w.u32(0);
    w.u8(static_cast<uint8_t>(m_fieldKinds.size()));
    w.append(m_fieldKinds.data(), m_fieldKinds.size());
    for (const auto& record : m_records) {
        w.u32(kRecordMarker);
        w.u32(static_cast<uint32_t>(record->data.size()));
        w.u32(byteSum(record->data.data(), record->data.size()));
        w.append(record->data.data(), record->data.size());
    }
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.put32(sizeField, static_cast<uint32_t>(w.bytes.size() + 4));
    w.u32(byteSum(w.bytes.data(), w.bytes.size()));
    return w.bytes;
}

std::string AskImagePath() {
    CFileDialog dialog(FALSE, "rom", "MirKeyboard", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
    if (dialog.DoModal() != IDOK) return {};
    return dialog.GetPathName().GetString();
}

bool KeypadImage::Save(const std::string& chosen) const {
    const std::string path = chosen.empty() ? AskImagePath() : chosen;
    if (path.empty()) return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::vector<uint8_t> bytes = Encode(local);
    if (!win32::replaceFileContents(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        MessageBox(nullptr, ("Can not open file: " + path).c_str(), nullptr, MB_OK);
        return false;
    }
    return true;
}

bool WriteKeypadImage(CMirKeyModel& model, const diagram::CODViewport& viewport, const std::string& title,
                      const std::string& path) {
    if (model.CountSymbols() == 0) {
        MessageBox(nullptr, "Empty project !", nullptr, MB_OK);
        return false;
    }
    std::string name = title;
    if (name.empty()) name = model.Properties().GetText(CMirKeyModel::KeyboardName);
    if (name.empty()) name = "Default Kbd Name";
    const std::string target = path.empty() ? AskImagePath() : path;
    if (target.empty()) return false;
    CWaitCursor wait;
    KeypadImage image;
    image.SetName(1, name, 0);
    for (CODMirSymbol* symbol : model.GetSymbols())
        for (auto& record : symbol->GetImageRecords(viewport))
            if (record && !record->data.empty()) image.AddRecord(std::move(record));
    for (auto& record : model.BuildImageRecords(viewport)) image.AddRecord(std::move(record));
    image.SetPlacementFrom(model, model.GetKeypadRect(viewport));
    return image.Save(target);
}

std::unique_ptr<KeypadImageRecord> MakeBitmapRecord(int32_t id, int16_t x, int16_t y, int16_t width, int16_t height,
                                                    uint8_t bitsPerPixel, const std::vector<uint8_t>& pixels) {
    BitmapRecordHeader header{};
    header.common = {18, 0, 0, id, {}, x, y, width, height};
    header.bitsPerPixel = bitsPerPixel;
    auto record = MakeRecord(18, 0, id, header);
    record->data.insert(record->data.end(), pixels.begin(), pixels.end());
    return record;
}

int32_t GetImageDataSize(int32_t width, int32_t height, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0) return 0;
    return height * ((width * bitsPerPixel + 7) / 8);
}

bool PackPixels(const CPanelPalette& palette, int32_t width, int32_t height,
                const std::function<COLORREF(int32_t, int32_t)>& pixel, int32_t expectedSize,
                std::vector<uint8_t>& out) {
    out.clear();
    const int bits = palette.GetBitsPerPixel();
    bool overflow = false;
    auto store = [&](uint8_t byte) {
        if (static_cast<int32_t>(out.size()) >= expectedSize) {
            overflow = true;
            return;
        }
        out.push_back(byte);
    };
    for (int32_t y = 0; y < height && !overflow && bits > 0; ++y) {
        unsigned current = 0;
        int filled = 0;
        for (int32_t x = 0; x < width && !overflow; ++x) {
            const int index = palette.GetNearestIndex(pixel(x, y));
            current = (current << bits) | (static_cast<unsigned>(index) & ((1u << bits) - 1));
            filled += bits;
            if (filled == 8) {
                store(static_cast<uint8_t>(current));
                current = 0;
                filled = 0;
            }
        }
        if (filled > 0 && !overflow) store(static_cast<uint8_t>(current << (8 - filled)));
    }
    if (overflow || static_cast<int32_t>(out.size()) != expectedSize) {
        MessageBox(nullptr, "Wrong Bitmap Size", nullptr, MB_OK);
        return false;
    }
    return true;
}

}  // namespace keypad
