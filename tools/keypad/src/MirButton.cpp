#include "keypad/MirButton.h"

#include <cstddef>
#include <cstring>

#include "keypad/MirKeyModel.h"

namespace keypad {

namespace {

#pragma pack(push, 1)
struct KeyRecord {
    KeypadRecordCommon common;
    uint16_t keyCode;
    int32_t releasedFaceId;
    int32_t pressedFaceId;
};
#pragma pack(pop)
static_assert(sizeof(KeyRecord) == 35);
static_assert(offsetof(KeyRecord, keyCode) == 25 && offsetof(KeyRecord, releasedFaceId) == 27 &&
              offsetof(KeyRecord, pressedFaceId) == 31);

constexpr uint8_t kKeyRecordType = 17;
constexpr COLORREF kWhite = 0xFFFFFF;

LOGFONT toLogFont(const diagram::ODFont& font) {
    LOGFONT lf{};
    lf.lfHeight = -font.pointSize;
    lf.lfWeight = font.weight;
    lf.lfItalic = font.italic;
    lf.lfUnderline = font.underline;
    lf.lfStrikeOut = font.strikeOut;
    std::strncpy(lf.lfFaceName, font.faceName.c_str(), sizeof lf.lfFaceName - 1);
    return lf;
}

}  // namespace

std::unique_ptr<diagram::CODComponent> CMirButton::Clone() const {
    return std::unique_ptr<diagram::CODComponent>(new CMirButton(*this));
}

bool CMirButton::InitSymbol(int width, int height) {
    if (!CODMirSymbol::InitSymbol(width, height)) return false;
    diagram::CODPropertyContainer& p = Properties();
    p.Set(HorzAlign, int32_t{1});
    p.Set(VertAlign, int32_t{1});
    p.Set(KeyCode, int32_t{65});
    p.Set(Picture, std::string());
    p.Set(Always1a, int32_t{1});
    p.Set(Always1b, int32_t{1});
    p.Set(FaceColor, diagram::ODColor{0xC0C0C0});
    p.Set(ShadowColor, diagram::ODColor{0x505050});
    p.Set(LineColor, diagram::ODColor{0});
    p.Set(Label, std::string("MirButton"));
    diagram::ODFont font;
    font.faceName = "MS Sans Serif";
    font.pointSize = height / 2;
    p.Set(LabelFont, font);
    return true;
}

void CMirButton::DrawFace(HDC dc, const RECT& rect) {
    const CMirKeyModel* model = GetKeyModel();
    if (!model) return;
    const CPanelPalette& palette = model->GetPalette();
    const diagram::CODPropertyContainer& p = Properties();
    HBRUSH face = palette.CreateBrush(static_cast<COLORREF>(p.GetInt(FaceColor)));
    HBRUSH shadow = palette.CreateBrush(static_cast<COLORREF>(p.GetInt(ShadowColor)));
    HBRUSH line = palette.CreateBrush(static_cast<COLORREF>(p.GetInt(LineColor)));
    HBRUSH white = palette.CreateBrush(kWhite);
    auto fill = [dc](RECT r, HBRUSH brush) {
        if (brush) FillRect(dc, &r, brush);
    };
    const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    fill(rect, face);
    const bool pressed = m_state == Pressed;
    // Raised: light top-left, dark bottom-right; pressed swaps them.
    HBRUSH outerTopLeft = pressed ? line : face;
    HBRUSH innerTopLeft = pressed ? shadow : white;
    HBRUSH outerBottomRight = pressed ? face : line;
    HBRUSH innerBottomRight = pressed ? white : shadow;
    fill({l, t, l + 1, b}, outerTopLeft);
    fill({l, t, r, t + 1}, outerTopLeft);
    fill({l + 1, t + 1, l + 2, b - 1}, innerTopLeft);
    fill({l + 1, t + 1, r - 1, t + 2}, innerTopLeft);
    fill({l, b - 1, r, b}, outerBottomRight);
    fill({r - 1, t, r, b}, outerBottomRight);
    fill({l + 1, b - 2, r - 1, b - 1}, innerBottomRight);
    fill({r - 2, t + 1, r - 1, b - 1}, innerBottomRight);
    for (HBRUSH brush : {face, shadow, line, white})
        if (brush) DeleteObject(reinterpret_cast<HGDIOBJ>(brush));

    RECT text = pressed ? RECT{l + 4, t + 4, r - 2, b - 2} : RECT{l + 2, t + 2, r - 2, b - 2};
    const diagram::ODFont font = p.GetFont(LabelFont).value_or(diagram::ODFont{});
    DrawLabel(dc, p.GetText(Label), text, toLogFont(font), font.color.value, p.GetInt(HorzAlign), p.GetInt(VertAlign));
}

std::vector<std::unique_ptr<KeypadImageRecord>> CMirButton::GetImageRecords(const diagram::CODViewport& viewport) {
    std::vector<std::unique_ptr<KeypadImageRecord>> records;
    CMirKeyModel* model = GetKeyModel();
    if (!model) return records;
    // The keypad rectangle also refreshes every symbol's face size.
    const PanelRect keypad = model->GetKeypadRect(viewport);
    diagram::CODIdGenerator& ids = model->GetIdGenerator();
    const auto keyId = static_cast<int32_t>(ids.NextId());
    const auto releasedId = static_cast<int32_t>(ids.NextId());
    const auto pressedId = static_cast<int32_t>(ids.NextId());

    KeyRecord key{};
    key.common = {kKeyRecordType, 0, 0, keyId, {},
                  static_cast<int16_t>(GetPanelX(viewport) - keypad.left),
                  static_cast<int16_t>(GetPanelY(viewport) - keypad.top),
                  static_cast<int16_t>(GetPanelWidth(viewport)), static_cast<int16_t>(GetPanelHeight(viewport))};
    key.keyCode = static_cast<uint16_t>(Properties().GetInt(KeyCode) & 0xFFFF);
    key.releasedFaceId = releasedId;
    key.pressedFaceId = pressedId;
    records.push_back(MakeRecord(kKeyRecordType, 0, keyId, key));

    m_state = Released;
    records.push_back(BuildBitmapRecord(releasedId, viewport));
    m_state = Pressed;
    records.push_back(BuildBitmapRecord(pressedId, viewport));
    m_state = Released;
    return records;
}

}  // namespace keypad
