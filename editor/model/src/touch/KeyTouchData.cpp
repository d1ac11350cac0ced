/*
 * Keeps the data of two kinds of touch key that share one record with a key code: panel keys,
 * which show the code as a name from the string resources, and ASCII keys, which show it as a
 * character. The shared base class sets defaults, copies, archives and reads the record from a
 * clipboard buffer. That reader first takes the common part through CTouchCellData and then parses
 * the rest into locals before it changes the key's own fields.
 */
#include "model/touch/KeyTouchData.h"

#include <algorithm>
#include <cstdio>

#include "CLightMLStringBasic.h"
#include "afx/CArchive.h"
#include "model/pages/BitmapData.h"
#include "model/project/ModelStrings.h"

IMPLEMENT_SERIAL(CFuncTouchCellData, CTouchCellData, 0)
IMPLEMENT_SERIAL(CAsciiTouchCellData, CTouchCellData, 0)

namespace {

constexpr UINT kFunctionKeyFormat = 9040;
constexpr WORD kFirstFunctionKey = 33;
constexpr WORD kLastFunctionKey = 68;
constexpr UINT kNoName = 0xFFFF;
constexpr WORD kTransparency = 0x10;

struct KeyName {
    WORD code;
    UINT id;
};
// Codes 33 to 68 have no row here because GetKeyText builds their names from a number. A code
// found in neither place has an empty name.
constexpr KeyName kKeyNames[] = {
    {1, 9867},  {2, 9868},  {3, 9870},  {4, 9869},  {5, 9076},  {9, 9074},    {10, 9047},   {11, 9048},
    {12, 9049}, {13, 9050}, {14, 9051}, {15, 9052}, {16, 9053}, {17, 9054},   {18, 9075},   {19, 9046},
    {20, 9045}, {25, 9068}, {26, 9069}, {27, 9070}, {28, 9071}, {29, 9072},   {30, 9073},   {31, 9041},
    {32, 9077}, {97, 10025}, {98, 10026}, {99, 10027}, {100, 10028}, {101, 10039},
};

// A NUL-terminated text starting at `at`; false when it runs past the buffer.
bool ReadTerminated(std::span<const BYTE> buffer, std::size_t& at, std::string& text) {
    // The position moves only on success, and then past the NUL: a two-letter text at 10 leaves it
    // at 13.
    if (at >= buffer.size()) return false;
    const auto begin = buffer.begin() + static_cast<std::ptrdiff_t>(at);
    const auto end = std::find(begin, buffer.end(), BYTE{0});
    if (end == buffer.end()) return false;
    text.assign(begin, end);
    at += text.size() + 1;
    return true;
}

std::string NormalizeLanguages(const std::string& text, int languages) {
    if (languages <= 1) return text;
    CLightMLStringBasic normalized(CString(text.c_str()), languages);
    normalized.SetNumLangs(languages);
    return static_cast<const char*>(normalized.GetNormalized());
}

}  // namespace

namespace model {

UINT GetPanelKeyNameId(WORD code) {
    for (const KeyName& row : kKeyNames)
        if (row.code == code) return row.id;
    return kNoName;
}

}  // namespace model

// Panel and ASCII keys lay out one record, so one release routine serves both.
CKeyTouchData::~CKeyTouchData() { model::FreePanelKeyRecord(record_.touch); }

void CKeyTouchData::SetKindDefaults() {
    record_.reserved = 0;
    record_.code = 0;
}

void CKeyTouchData::CopyKindFields(const sTOUCHREC& source) {
    const auto& key = reinterpret_cast<const sKEYTOUCHREC&>(source);
    record_.reserved = key.reserved;
    record_.code = key.code;
}

void CKeyTouchData::SerializeKindBlock(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(record_.reserved & 0xFFFF) << record_.code;
    } else {
        WORD reserved = 0;
        ar >> reserved >> record_.code;
        record_.reserved = reserved;
    }
}

// Returns the position after the last byte used, or 0 when any part is missing or cut short. The
// base class may already have taken over its part by then, but code, texts and pictures are still
// the old ones.
std::size_t CKeyTouchData::ReadFromClipBuffer(std::span<const BYTE> buffer, int languages) {
    std::size_t at = CTouchCellData::ReadFromClipBuffer(buffer, languages);
    if (at == 0 || buffer.size() - at < 4) return 0;
    // Words are stored low byte first: the bytes 0x21 0x00 give 33.
    const WORD reserved = static_cast<WORD>(buffer[at] | buffer[at + 1] << 8);
    const WORD code = static_cast<WORD>(buffer[at + 2] | buffer[at + 3] << 8);
    at += 4;
    std::string texts[4];
    for (std::string& text : texts)
        if (!ReadTerminated(buffer, at, text)) return 0;
    CBitmapData bitmaps[KEYTOUCHREC_STATES];
    // The style comes from the header that the base call above has just read, so it cannot be
    // fetched earlier.
    const BYTE style = record_.touch.head.subKind;
    const bool withBitmaps = style == 5 || style == 7;
    if (withBitmaps) {
        for (CBitmapData& bitmap : bitmaps) {
            const std::size_t taken = at < buffer.size() ? bitmap.LoadFromCatalogueRecord(buffer.subspan(at)) : 0;
            if (taken == 0) return 0;
            at += taken;
        }
    }
    record_.reserved = reserved;
    record_.code = code;
    for (int state = 0; state < KEYTOUCHREC_STATES; ++state) {
        // The first two texts are the state texts, the last two the picture names in the same
        // state order.
        SetStateText(state, NormalizeLanguages(texts[state], languages));
        SetPictureName(state, NormalizeLanguages(texts[2 + state], languages));
    }
    if (withBitmaps) {
        for (int state = 0; state < KEYTOUCHREC_STATES; ++state) {
            // For styles 5 and 7 the name inside the bitmap replaces the one set in the loop
            // above.
            SetPictureName(state, bitmaps[state].GetBitmapName());
            SetStateDib(state, bitmaps[state].GetDibHandle());
            SetStateTransparency(bitmaps[state].HasAttributeFlag(kTransparency));
        }
    }
    return at;
}

CFuncTouchCellData::CFuncTouchCellData() { InitRecord(); }

CFuncTouchCellData::CFuncTouchCellData(const CFuncTouchCellData& other) : CKeyTouchData() { CopyFrom(other); }

std::string CFuncTouchCellData::GetKeyText() const {
    const WORD code = GetKeyRecord().code;
    // The number shown is the code less 32, so 33 gives 1 and 68 gives 36.
    if (code >= kFirstFunctionKey && code <= kLastFunctionKey) {
        char text[32];
        std::snprintf(text, sizeof text, model::LoadModelString(kFunctionKeyFormat).c_str(), code - 32);
        return text;
    }
    const UINT id = model::GetPanelKeyNameId(code);
    return id == kNoName ? std::string{} : model::LoadModelString(id);
}

CAsciiTouchCellData::CAsciiTouchCellData() { InitRecord(); }

CAsciiTouchCellData::CAsciiTouchCellData(const CAsciiTouchCellData& other) : CKeyTouchData() { CopyFrom(other); }

std::string CAsciiTouchCellData::GetCharText() const {
    const WORD code = GetKeyRecord().code;
    // Code 0 stands for no character. Otherwise the low byte counts alone: 0x0141 gives "A".
    return code == 0 ? std::string{} : std::string(1, static_cast<char>(code & 0xFF));
}
