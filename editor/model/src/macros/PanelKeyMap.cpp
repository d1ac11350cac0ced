#include "model/macros/PanelKeyMap.h"

#include <algorithm>

#include "afx/CString.h"
#include "model/project/ModelStrings.h"
#include "win32/module.h"

namespace {

constexpr UINT kFunctionKeyText = 9040;
constexpr UINT kHelpText = 9041;
constexpr UINT kInfoText = 9109;
constexpr UINT kEscText = 9110;
constexpr int kFunctionKeys = 36;
constexpr SHORT kFirstFunctionKey = 33;
constexpr SHORT kEscKey = 99;

struct FixedKey {
    SHORT code;
    WORD kind;
    LONG id;
};

// Positions 36 to 65, after the function keys.
constexpr FixedKey kOtherKeys[] = {
    {31, PANEL_KEY_TEXT, kHelpText}, {32, PANEL_KEY_TEXT, 9077}, {5, PANEL_KEY_TEXT, 9076},
    {20, PANEL_KEY_TEXT, 9045},      {19, PANEL_KEY_TEXT, 9046}, {9, PANEL_KEY_TEXT, 9074},
    {10, PANEL_KEY_TEXT, 9047},      {11, PANEL_KEY_TEXT, 9048}, {12, PANEL_KEY_TEXT, 9049},
    {13, PANEL_KEY_TEXT, 9050},      {14, PANEL_KEY_TEXT, 9051}, {15, PANEL_KEY_TEXT, 9052},
    {16, PANEL_KEY_TEXT, 9053},      {17, PANEL_KEY_TEXT, 9054}, {18, PANEL_KEY_TEXT, 9075},
    {25, PANEL_KEY_TEXT, 9068},      {26, PANEL_KEY_TEXT, 9069}, {27, PANEL_KEY_TEXT, 9070},
    {28, PANEL_KEY_TEXT, 9071},      {29, PANEL_KEY_TEXT, 9072}, {30, PANEL_KEY_TEXT, 9073},
    {1, PANEL_KEY_IMAGE, 0},         {2, PANEL_KEY_IMAGE, 1},    {4, PANEL_KEY_IMAGE, 2},
    {3, PANEL_KEY_IMAGE, 3},         {97, PANEL_KEY_IMAGE, 4},   {98, PANEL_KEY_IMAGE, 5},
    {kEscKey, PANEL_KEY_IMAGE, 6},   {100, PANEL_KEY_IMAGE, 7},  {101, PANEL_KEY_IMAGE, 8},
};
static_assert(kFunctionKeys + std::size(kOtherKeys) == PANEL_KEY_MAP_SIZE);

using PanelKeysMapProc = int (*)();

}  // namespace

namespace model {

void FillPanelKeyMap(sPANELKEYMAPENTRY* map, int variant) {
    if (!map) return;
    for (int i = 0; i < kFunctionKeys; ++i)
        map[i] = {static_cast<SHORT>(kFirstFunctionKey + i), PANEL_KEY_TEXT, static_cast<LONG>(kFunctionKeyText)};
    int position = kFunctionKeys;
    for (const FixedKey& key : kOtherKeys) map[position++] = {key.code, key.kind, key.id};
    if (variant != PANEL_KEYS_INFO_ESC) return;
    for (int i = kFunctionKeys; i < PANEL_KEY_MAP_SIZE; ++i) {
        if (map[i].keyCode == 31) map[i].id = kInfoText;
        if (map[i].keyCode == kEscKey) map[i] = {kEscKey, PANEL_KEY_TEXT, static_cast<LONG>(kEscText)};
    }
}

int LoadPanelKeyMapVariant() {
    const HMODULE library = LoadLibrary("PavAbout.Dll");
    if (!library) return PANEL_KEYS_STANDARD;
    int variant = PANEL_KEYS_STANDARD;
    if (auto proc = reinterpret_cast<PanelKeysMapProc>(GetProcAddress(library, "GetPanelKeysMap"))) variant = proc();
    FreeLibrary(library);
    return variant;
}

int PanelKeyPosition(const sPANELKEYMAPENTRY* map, int keyCode) {
    for (int i = 0; map && i < PANEL_KEY_MAP_SIZE; ++i)
        if (map[i].keyCode == keyCode) return i;
    return 0;
}

std::string PanelKeyText(const sPANELKEYMAPENTRY& entry, int position) {
    if (!(entry.kind & PANEL_KEY_TEXT)) return {};
    const std::string format = LoadModelString(static_cast<UINT>(entry.id));
    if (entry.id != static_cast<LONG>(kFunctionKeyText)) return format;
    CString text;
    text.Format(format.c_str(), position + 1);
    return text.GetString();
}

bool IsFunctionKey(const sPANELKEYMAPENTRY& entry) {
    return entry.keyCode >= kFirstFunctionKey && entry.keyCode < kFirstFunctionKey + kFunctionKeys;
}

KeyStripView KeyStripStart(int position) {
    const int selected = std::clamp(position, 0, PANEL_KEY_LAST_POSITION);
    return {selected, selected >= PANEL_KEY_VISIBLE ? selected - (PANEL_KEY_VISIBLE - 1) : 0};
}

bool MoveKeyStripSelection(KeyStripView& view, int position) {
    position = std::clamp(position, 0, PANEL_KEY_LAST_POSITION);
    if (position == view.selected) return false;
    if (position > view.firstVisible + PANEL_KEY_VISIBLE - 1)
        view.firstVisible = position - (PANEL_KEY_VISIBLE - 1);
    else if (position < view.firstVisible)
        view.firstVisible = position;
    view.selected = position;
    return true;
}

std::optional<int> KeyStripClickPosition(const KeyStripView& view, int x, int width) {
    const int cell = width / PANEL_KEY_VISIBLE;
    if (cell <= 0) return std::nullopt;
    const int visibleCell = std::clamp(x / cell, 0, PANEL_KEY_VISIBLE - 1);
    return std::min(view.firstVisible + visibleCell, PANEL_KEY_LAST_POSITION);
}

}  // namespace model
