// The keypad image: the compact file the panel loads a keypad from. It is
// built from the keyboard model's records and placement settings and ends
// with the sum of all its bytes, which the panel checks.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diagram/ODViewport.h"
#include "keypad/KeypadImageRecord.h"
#include "keypad/KeypadPalette.h"

namespace keypad {

class CMirKeyModel;
struct PanelRect;

class KeypadImage {
public:
    // The name goes out behind a one-byte length: longer names are cut to
    // 255 bytes.
    void SetName(int32_t valueBefore, const std::string& name, int32_t valueAfter);
    void AddRecord(std::unique_ptr<KeypadImageRecord> record) { m_records.push_back(std::move(record)); }
    std::size_t GetRecordCount() const { return m_records.size(); }

    void SetAvoidField(uint8_t avoid) { m_avoidField = avoid; }
    void SetHorizontal(uint8_t flags, uint16_t position) { m_horzFlags = flags, m_horzPosition = position; }
    void SetVertical(uint8_t flags, uint16_t position) { m_vertFlags = flags, m_vertPosition = position; }
    void SetKeypadSize(uint16_t width, uint16_t height) { m_width = width, m_height = height; }
    void SetFieldKinds(std::vector<uint8_t> kinds) { m_fieldKinds = std::move(kinds); }

    // Avoid field, placement, size and field kinds from the model's
    // settings, for a keypad covering the given rectangle.
    void SetPlacementFrom(const CMirKeyModel& model, const PanelRect& keypad);

    // The whole file, stamped with the given local time.
    std::vector<uint8_t> Encode(const std::tm& written) const;
    // Writes the file whole or not at all: a failed write leaves what was
    // there before. On failure shows "Can not open file: " and the path.
    // Without a path the user chooses one; cancelling fails.
    bool Save(const std::string& path) const;

private:
    int32_t m_valueBefore = 0;
    std::string m_name;
    int32_t m_valueAfter = 0;
    std::vector<std::unique_ptr<KeypadImageRecord>> m_records;
    std::vector<uint8_t> m_fieldKinds;
    uint8_t m_avoidField = 0;
    uint8_t m_horzFlags = 0;
    uint16_t m_horzPosition = 0;
    uint8_t m_vertFlags = 0;
    uint16_t m_vertPosition = 0;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
};

// Builds the model's keypad image and saves it to path: the symbols' records
// in component order, then the background's two. title is the document's
// title; without one the keypad's name is used. False after "Empty project !"
// when the keypad has no symbol (nothing is written), or when saving failed.
// An empty path is asked for ("MirKeyboard.rom"); cancelling fails.
bool WriteKeypadImage(CMirKeyModel& model, const diagram::CODViewport& viewport, const std::string& title,
                      const std::string& path);

// The keypad image file the user chooses; empty when cancelled.
std::string AskImagePath();

// A bitmap record (type 18): its 29-byte header and then the packed pixels.
std::unique_ptr<KeypadImageRecord> MakeBitmapRecord(int32_t id, int16_t x, int16_t y, int16_t width, int16_t height,
                                                    uint8_t bitsPerPixel, const std::vector<uint8_t>& pixels);

// Bytes of packed pixels of a bitmap record: whole bytes per row.
int32_t GetImageDataSize(int32_t width, int32_t height, int bitsPerPixel);

// Packs pixels (rows top down, most significant bits first, rows padded to
// a byte) as palette indexes. False, after "Wrong Bitmap Size", when the
// pixels do not make exactly `expectedSize` bytes; out then holds at most
// that many.
bool PackPixels(const CPanelPalette& palette, int32_t width, int32_t height,
                const std::function<COLORREF(int32_t x, int32_t y)>& pixel, int32_t expectedSize,
                std::vector<uint8_t>& out);

}  // namespace keypad
