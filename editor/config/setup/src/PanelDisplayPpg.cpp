/*
 * Runs the display settings page, where a table of numbered features ties each row to a model file
 * key and to the bit or field in which the project keeps it. LoadPage builds the check list and
 * the combos from that table, the current model file and the two working records. A click toggles
 * a row inside the list control, which then notifies the page so that the trend and backup memory
 * follow at once. StorePage compares the controls with the texts and indexes kept while loading,
 * so LoadPage has to come first. It stores the trend memory before it writes the list's checks
 * into the records.
 */
#include "setup/PanelDisplayPpg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "mec/SubClassControls.h"
#include "model/panel/PanelFile.h"
#include "setup/resource.h"
#include "setup/PanelSetupContext.h"
#include "setup/PanelSetupDlg.h"
#include "win32/module.h"
#include "win32ui/commctrl.h"

namespace setup {

// Supplies the runtime class by which a lookup that takes a CRuntimeClass, such as the sheet's
// FindPage, can recognise this page.
IMPLEMENT_DYNAMIC(CPanelDisplayPpg, CPanelSetupPpg)

namespace {

// Only its address matters: it lies in this module, so the module that owns it is the one whose
// resources hold the check images.
const int kModuleAnchor = 0;
constexpr COLORREF kMaskGreen = RGB(0, 255, 0);
constexpr int kStateImageSize = 16;
// The number of a table row that FillList skips even before it looks at the row's stored value.
constexpr int kNeverListed = 26;
constexpr int kForthSetting = 19;
constexpr int kTouchSetting = 3;
constexpr int kRecipeBackupSetting = 7;
constexpr int kEventBackupSetting = 8;
constexpr int kTrendSetting = 16;
constexpr int kDefaultColours = 4;

// A list view keeps the state image in bits 12 to 15, counted from 1, with 0 meaning no image.
// Image 0 becomes 0x1000 and image 3 becomes 0x4000.
UINT stateImageMask(int image) { return static_cast<UINT>(image + 1) << 12; }

// Tells under which part of the model file a key is looked up: one of two fixed sections, or the
// firmware version now chosen.
enum class Section { Display, Firmware, Current };
// Tells where the project's value lives: nowhere, a bit of the panel setup record, a bit of the
// display record, or a whole field of the panel model data.
enum class Store { None, Target, Display, Member };

// One row of the settings list: the feature, the model key that offers it
// and where the project keeps it.
struct Setting {
    // Identifies the feature throughout the page and is stored as the row's item data. Row
    // positions cannot serve, because skipped features shift them.
    int number;
    const char* text;
    const char* key;  // null: the model file does not say
    Section section;
    Store store;
    // Of the three member pointers only the one that matches the store is set; the others are
    // null, so AccessSetting must choose by store before it uses one.
    BYTE sTARGSETUP::*targetByte;
    WORD sDISPLAYREC::*displayWord;
    LONG CPanelDisplayData::*member;
    // The bit within the target byte or display word; 0 for rows that have no bit of their own.
    unsigned mask;
    // False keeps the row out of the list, though AccessSetting still reads and writes its value.
    bool listed;
    // The model's key says whether the panel can do it; whether the project
    // does is its own bit, which the list shows even where the key is fixed.
    bool projectChooses = false;
};

// Bit of the panel setup record, with the key looked up under the current firmware version. A row
// that needs another section has to be written out in full, as number 22 is.
constexpr Setting target(int n, const char* text, const char* key, BYTE sTARGSETUP::*byte, unsigned mask) {
    return {n, text, key, Section::Current, Store::Target, byte, nullptr, nullptr, mask, true};
}
constexpr Setting display(int n, const char* text, const char* key, Section section, WORD sDISPLAYREC::*word,
                          unsigned mask, bool listed = true) {
    return {n, text, key, section, Store::Display, nullptr, word, nullptr, mask, listed};
}
// Like a display row, but with projectChooses set: a fixed key greys the row without replacing the
// project's own bit.
constexpr Setting chosen(int n, const char* text, const char* key, WORD sDISPLAYREC::*word, unsigned mask) {
    return {n, text, key, Section::Current, Store::Display, nullptr, word, nullptr, mask, true, true};
}
// A row with no place in the project. It reads as 0 and a write is ignored, so its check can only
// come from the model file.
constexpr Setting shown(int n, const char* text, const char* key) {
    return {n, text, key, Section::Current, Store::None, nullptr, nullptr, nullptr, 0, true};
}
// The field is used as a whole, zero or not, so no mask is needed.
constexpr Setting member(int n, const char* text, const char* key, LONG CPanelDisplayData::*field) {
    return {n, text, key, Section::Current, Store::Member, nullptr, nullptr, field, 0, true};
}

// The numbers must stay unique, since settingOf returns the first match, and must agree with the
// constants above that pick out single features. The text must not contain a semicolon, because
// FillList cuts the item at the first one it finds after the first character.
const Setting kSettings[] = {
    display(1, "Graphics", nullptr, Section::Display, &sDISPLAYREC::displayFlags, 0x0080),
    display(2, "", nullptr, Section::Display, &sDISPLAYREC::displayFlags, 0x0200, false),
    display(3, "Touch Screen", "TouchscreenSupport", Section::Display, &sDISPLAYREC::displayFlags, 0x0008),
    shown(4, "Hardware Clock", "HardwareClock"),
    target(5, "Disable Buzzer", "Buzzer", &sTARGSETUP::panelBlockFlags, 0x10),
    target(6, "Enhanced Fonts", "NiceFontsSupport", &sTARGSETUP::features2, 0x20),
    target(7, "Recipe Backup", "RecipeBackupSupport", &sTARGSETUP::panelBlockFlags, 0x40),
    target(8, "Events Backup", "EventBackupSupport", &sTARGSETUP::panelBlockFlags, 0x80),
    target(9, "Disable Battery LED", "DisableBatteryLED", &sTARGSETUP::panelBlockFlags, 0x20),
    shown(10, "Auxiliary Port", "AuxPort"),
    shown(11, "PC/Printer Port", "PrinterPort"),
    target(12, "Multi-Language", "MultiLanguageSupport", &sTARGSETUP::features1, 0x10),
    target(13, "Report Printout", "ReportPrintoutSupport", &sTARGSETUP::features1, 0x20),
    target(14, "3D Objects", "OOTCSupport", &sTARGSETUP::features1, 0x40),
    target(15, "Overlap Bitmaps", "BitmapOverlapSupport", &sTARGSETUP::features1, 0x01),
    target(16, "Trends", "TrendSupport", &sTARGSETUP::features1, 0x80),
    target(17, "Instruments", "InstrumentSupport", &sTARGSETUP::features2, 0x01),
    target(18, "Text Objects", "TextObjectSupport", &sTARGSETUP::features2, 0x02),
    target(19, "Forth", "ForthSupport", &sTARGSETUP::features2, 0x04),
    target(20, "PLC References", "MinMaxReferences", &sTARGSETUP::features2, 0x10),
    target(21, "Update PLC References", "MinMaxRefreshType", &sTARGSETUP::features2, 0x08),
    {22, "Firmware Download", "Downloadable", Section::Firmware, Store::Target, &sTARGSETUP::features2, nullptr, nullptr,
     0x40, true},
    target(23, "Extended Data Entry", "ExtDataEntrySupport", &sTARGSETUP::features2, 0x80),
    display(24, "Pixel and vector graphics", "PixelSVGZOrderSupport", Section::Current, &sDISPLAYREC::capabilities, 0x0080),
    display(25, "Double  protocol support", "DProtoSupport", Section::Current, &sDISPLAYREC::capabilities, 0x0200),
    display(26, "TCA11 support", "TCA11Support", Section::Current, &sDISPLAYREC::capabilities, 0x2000, false),
    chosen(27, "256C on Objects", "Object256ColorSupport", &sDISPLAYREC::capabilities, 0x8000),
    display(28, "TTF Text support", "TTFTextSupport", Section::Current, &sDISPLAYREC::displayFlags, 0x8000),
    member(29, "Enable On/Off Button", "OnOffButton", &CPanelDisplayData::onOffButton),
    member(30, "iM Support", "imSupport", &CPanelDisplayData::internalMemory),
};

// Null for a number that is not in the table; AccessSetting turns that into false.
const Setting* settingOf(int number) {
    for (const Setting& s : kSettings)
        if (s.number == number) return &s;
    return nullptr;
}

// The result stands in the place of a version in a key lookup: either a fixed section of the model
// file or the real firmware version, read anew at each call because the sheet may change it.
int versionOf(Section section) {
    switch (section) {
        case Section::Display: return model::CPanelFile::kDisplay;
        case Section::Firmware: return model::CPanelFile::kFirmware;
        default: return CurrentPanelSetup().firmwareVersion;
    }
}

// The number after the semicolon is the colour code. StorePage treats a code below 2 as monochrome
// and any other as colour.
const char* const kColourItems[] = {"B/W;1", "16 Colors;4", "256 Colors;8"};
// These numbers, and those of the date items, go into one half of the dateTimeFormat byte each, so
// they must stay within 0 to 15.
const char* const kTimeItems[] = {"12 Hour;0", "24 Hour;1"};
const char* const kDateItems[] = {"DD/MM/YY;0", "MM/DD/YY;1"};

void addItems(HWND combo, const char* const* items, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
}

// Text beyond 299 characters is cut off. The page compares such texts with earlier ones to see
// whether a combo was changed.
std::string windowText(HWND window) {
    char text[300] = {};
    ::GetWindowText(window, text, sizeof text);
    return text;
}

// Gives -1 when nothing is selected, so callers that store the number have to rule that out first.
LONG selectedData(HWND combo) {
    const LRESULT selected = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
    return selected < 0 ? -1 : static_cast<LONG>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
}

}  // namespace

// ---- CSettingsListCtrl ----

BOOL CSettingsListCtrl::SubclassDlgItem(UINT id, CWnd* parent) {
    // The images and the column can only be set once the control is attached, so a failure ends
    // here with the list left as it was.
    if (!CListCtrl::SubclassDlgItem(id, parent)) return FALSE;
    // From this library's own resources: another module of the program has a
    // bitmap of the same number, and the chain would find that one first.
    images_ = ImageList_LoadImage(win32::moduleOfAddress(&kModuleAnchor), MAKEINTRESOURCE(IDB_SETTINGS_CHECKS),
                                  kStateImageSize, 0, kMaskGreen, IMAGE_BITMAP, 0);
    ::SendMessage(m_hWnd, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(images_));
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The column is kept 16 pixels narrower than the client area measured now; it is not adjusted
    // here if the control is resized later.
    InsertColumn(0, "", LVCFMT_LEFT, client.right - client.left - 16);
    return TRUE;
}

// Both facts are packed into the image number: bit 0 is the check and bit 1 the enabled state.
// Enabled and checked gives 3, disabled and checked gives 1. StateImage, IsItemChecked and
// IsItemEnabled read the same coding back, so the order of the images in the bitmap must match it.
void CSettingsListCtrl::SetItemLook(int index, bool checked, bool enabled) {
    const int image = (enabled ? 2 : 0) + (checked ? 1 : 0);
    LVITEM item{};
    // The mask names both parts, so a disabled row also has its enabled bit cleared rather than
    // left from before.
    item.stateMask = LVIS_STATEIMAGEMASK | kEnabledState;
    item.state = stateImageMask(image) | (enabled ? kEnabledState : 0);
    ::SendMessage(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// Does not touch m_bChanged: rows added by the program do not count as a change by the user.
int CSettingsListCtrl::AddSetting(const std::string& text, int setting, bool checked, bool enabled) {
    const int index = InsertItem(GetItemCount(), text.c_str());
    SetItemData(index, static_cast<DWORD_PTR>(setting));
    SetItemLook(index, checked, enabled);
    return index;
}

int CSettingsListCtrl::StateImage(int index) const {
    const UINT state = static_cast<UINT>(
        ::SendMessage(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_STATEIMAGEMASK | kEnabledState));
    // Undoes stateImageMask: 0x4000 shifted down is 4, less 1 is image 3.
    return static_cast<int>(((state & LVIS_STATEIMAGEMASK) >> 12)) - 1;
}

bool CSettingsListCtrl::IsItemChecked(int index) const { return (StateImage(index) & 1) != 0; }
bool CSettingsListCtrl::IsItemEnabled(int index) const { return StateImage(index) >= 2; }
// Passes the row's present enabled state along, so only the check changes. It sends no notice and
// does not set m_bChanged.
void CSettingsListCtrl::SetItemChecked(int index, bool checked) { SetItemLook(index, checked, IsItemEnabled(index)); }

// Gives the row of a feature, or -1 when the feature is not in the list; callers test for that
// before they use the row.
int CSettingsListCtrl::FindSetting(int setting) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (SettingOf(i) == setting) return i;
    return -1;
}

LRESULT CSettingsListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Windows sends a double click message in place of the second button press. Handling both
    // makes two quick clicks toggle the row twice, as two slow ones do.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        LVHITTESTINFO hit{};
        // The coordinates are signed 16-bit values; without the casts a negative one would become
        // a large positive number.
        hit.pt = {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        const int index = static_cast<int>(::SendMessage(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (index >= 0) {
            // A click on a disabled row changes nothing and sends nothing, but it is swallowed all
            // the same by the return below.
            if (IsItemEnabled(index)) {
                // The toggle comes before the notice, so the page's handler already sees the new
                // state and can set it back.
                SetItemChecked(index, !IsItemChecked(index));
                m_bChanged = true;
                // The base class never sees this click, so the notice is built by hand. The page
                // relies on iItem to know the row.
                NMITEMACTIVATE notice{};
                notice.hdr.hwndFrom = m_hWnd;
                notice.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
                notice.hdr.code = NM_CLICK;
                notice.iItem = index;
                notice.ptAction = hit.pt;
                notice.lParam = static_cast<LPARAM>(GetItemData(index));
                ::SendMessage(::GetParent(m_hWnd), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
            }
            // Clicks on a row end here; only those beside the rows go on to the list view's own
            // handling.
            return 0;
        }
    }
    // The check state follows the mouse only.
    if (message == WM_KEYDOWN && wParam == VK_SPACE) return 0;
    return CListCtrl::WindowProc(message, wParam, lParam);
}

// ---- CPanelDisplayPpg ----

CPanelDisplayPpg::CPanelDisplayPpg(CPanelDisplayData* panelModel, CTargetSetupData* targetSetup)
    : CPanelSetupPpg(IDD_PANEL_DISPLAY), panelModel_(panelModel), targetSetup_(targetSetup) {}

CPanelDisplayPpg::~CPanelDisplayPpg() = default;

// The base call comes first, and the controls are attached before LoadPage uses them. No project
// values are read here.
BOOL CPanelDisplayPpg::OnInitDialog() {
    CPanelSetupPpg::OnInitDialog();
    colours_.SubclassDlgItem(IDC_DISP_COLOURS, this);
    memoryType_.SubclassDlgItem(IDC_DISP_MEMORY_TYPE, this);
    alarms_.SubclassDlgItem(IDC_DISP_ALARMS, this);
    recipeSize_.SubclassDlgItem(IDC_DISP_RECIPE_SIZE, this);
    addItems(control(IDC_DISP_TIME_FORMAT), kTimeItems, std::size(kTimeItems));
    addItems(control(IDC_DISP_DATE_FORMAT), kDateItems, std::size(kDateItems));
    addItems(control(IDC_DISP_COLOUR_ITEMS), kColourItems, std::size(kColourItems));
    // Only combos whose number is read back as item data are converted. The settings combo filled
    // below keeps its "text;number" strings, because FillList splits them itself.
    for (UINT id : {IDC_DISP_TIME_FORMAT, IDC_DISP_DATE_FORMAT, IDC_DISP_COLOURS}) ConvertComboItems(control(id));
    for (const Setting& s : kSettings) {
        const std::string item = std::string(s.text) + ";" + std::to_string(s.number);
        ::SendMessage(control(IDC_DISP_SETTINGS_ITEMS), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    list_.SubclassDlgItem(IDC_DISP_LIST, this);
    mec::SubClassControls(trendMemory_, IDC_DISP_TREND_SPIN, IDC_DISP_TREND_EDIT, m_hWnd);
    return TRUE;
}

// Reads or writes one feature by number. The result tells whether the feature belongs in the list,
// not whether the access succeeded: an unlisted one is still read or written, and for an unknown
// number the value stays untouched.
bool CPanelDisplayPpg::AccessSetting(int number, int& value, bool write) {
    const Setting* s = settingOf(number);
    if (s == nullptr) return false;
    // The Forth row depends on the page's option besides its table entry.
    const bool listed = s->listed && (number != kForthSetting || forthOption_ != 0);
    switch (s->store) {
        case Store::Target: {
            BYTE& byte = targetSetup_->GetRecord()->*(s->targetByte);
            // Changes the feature's own bit and keeps its neighbours. With mask 0x80, turning on
            // takes 0x11 to 0x91 and turning off takes it back to 0x11.
            if (write) byte = static_cast<BYTE>(value ? byte | s->mask : byte & ~s->mask);
            else value = (byte & s->mask) != 0;
            break;
        }
        case Store::Display: {
            WORD& word = panelModel_->GetRecord()->*(s->displayWord);
            if (write) word = static_cast<WORD>(value ? word | s->mask : word & ~s->mask);
            else value = (word & s->mask) != 0;
            break;
        }
        case Store::Member:
            // The IM size is the model's; it is shown, never written.
            if (write && number != 30) panelModel_->*(s->member) = value;
            else if (!write) value = panelModel_->*(s->member) != 0;
            break;
        case Store::None:
            if (!write) value = 0;
            break;
    }
    return listed;
}

// Rebuilds the rows from the settings combo, taking each check from the project and then letting
// the model file decide whether the row can be changed. Checks not yet stored are lost.
void CPanelDisplayPpg::FillList() {
    list_.DeleteAllItems();
    const HWND items = control(IDC_DISP_SETTINGS_ITEMS);
    const int count = static_cast<int>(::SendMessage(items, CB_GETCOUNT, 0, 0));
    const model::CPanelFile* file = CurrentPanelSetup().panelFile;
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        // The text and its terminator must fit the buffer, so an item of 128 characters or more is
        // left out.
        if (::SendMessage(items, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof text)) continue;
        ::SendMessage(items, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        const std::string entry = text;
        // The search starts at the second character, so an item without text, such as ";2", finds
        // no semicolon and is skipped.
        const std::size_t semicolon = entry.find(';', 1);
        if (semicolon == std::string::npos) continue;
        const int number = static_cast<int>(std::strtol(entry.c_str() + semicolon + 1, nullptr, 10));
        if (number == kNeverListed || number <= 0) continue;
        int stored = 0;
        if (!AccessSetting(number, stored, false)) continue;
        // Not null here: AccessSetting returns true only for a number found in the table.
        const Setting* s = settingOf(number);
        bool checked = stored != 0;
        bool enabled = true;
        // Without a model file each row stays enabled with the project's own value. With one, a
        // row without a key is greyed and keeps the stored check. A key with '|' offers a choice
        // and leaves the row enabled. A single value fixes the row: a plain 1 for "TrendSupport"
        // shows Trends checked and greyed even when the project's bit is clear.
        if (file != nullptr) {
            const auto value = s->key ? KeyValue(versionOf(s->section), s->key) : std::nullopt;
            if (!value) {
                enabled = false;
            } else if (value->find('|') == std::string::npos) {
                enabled = false;
                if (!s->projectChooses) checked = IntegerValue(*value) != 0;
            }
        }
        list_.AddSetting(entry.substr(0, semicolon), number, checked, enabled);
    }
    // A freshly filled list counts as unchanged, so StorePage leaves the feature bits alone until
    // a row is clicked.
    list_.m_bChanged = false;
}

// The sheet keeps bytes; 524288 gives 512. Without a sheet the page works with 0.
int CPanelDisplayPpg::AvailableKb() const {
    return SetupSheet() ? static_cast<int>(SetupSheet()->Memory().availableProjectMemory / 1024) : 0;
}

// A control value of 0 stands for the model's default size, so this is the memory really taken,
// not the number set.
int CPanelDisplayPpg::TrendKb() const { return static_cast<int>(TrendKbInUse(trendMemory_.GetMemValue())); }

bool CPanelDisplayPpg::TrendsOn() const { return PanelKeepsTrends(*targetSetup_->GetRecord()); }

// The list's choice is written after the trend memory is stored: Trends just
// turned on or off in it count already, or the buffers set with them are lost.
bool CPanelDisplayPpg::TrendsShownOn() const {
    const int item = list_.m_bChanged ? list_.FindSetting(kTrendSetting) : -1;
    return item >= 0 ? list_.IsItemChecked(item) : TrendsOn();
}

// Shows the project memory less the given KB; callers pass the trend buffers' size, or 0 while
// there are none. With 512 available and 96 taken it reads "416K".
void CPanelDisplayPpg::ShowProjectMemory(int lessKb) {
    char text[32];
    std::snprintf(text, sizeof text, "%dK", AvailableKb() - lessKb);
    ::SetWindowText(control(IDC_DISP_PROJECT_MEMORY), text);
}

// Run at load when the project has Trends on, and again when the row is turned on by a click. The
// default is set before the range and the position.
void CPanelDisplayPpg::SetUpTrendControl() {
    const int defaultKb = static_cast<int>(TrendDefaultKb());
    trendMemory_.Enable(TRUE);
    trendMemory_.InitDefaultDatFileValue(defaultKb);
    // The project file keeps no more than its most: a larger size would be
    // gone once the project is opened again.
    trendMemory_.SetRangeStep(0, std::clamp(AvailableKb() - 32, 0, static_cast<int>(kMostKeptTrendKb)), 32);
    trendMemory_.SetMemPos(static_cast<int>(panelModel_->trendMemoryKb));
    // Keeps what the control reports rather than the chunk's value, so that StoreTrendMemory can
    // tell a move by the user from a position the control settled on.
    trendShown_ = trendMemory_.GetMemValue();
    ShowProjectMemory(TrendKb());
}

// What the trend control holds goes to the panel model chunk, and the
// project memory byte follows it; each is marked changed only when its
// value changes, so that OK on an untouched page changes nothing.
void CPanelDisplayPpg::StoreTrendMemory() {
    CPanelSetupDlg* sheet = SetupSheet();
    sTARGSETUP& setup = *targetSetup_->GetRecord();
    const int position = trendMemory_.GetMemValue();
    const bool moved = position != trendShown_;
    const bool trends = TrendsShownOn();
    LONG chosen = 0;
    // An untouched control keeps the size already stored, even one that the control could not
    // show. With Trends off the size becomes 0.
    if (trends) chosen = moved ? position : panelModel_->trendMemoryKb;
    if (chosen != panelModel_->trendMemoryKb) {
        panelModel_->trendMemoryKb = chosen;
        if (sheet) sheet->MarkPanelModelModified();
    }
    // The memory byte is recounted only with Trends on, and only when the user moved the size or
    // the sheet's figures changed.
    if (!trends || sheet == nullptr || !(moved || sheet->MemoryFiguresChanged())) return;
    const LONG inUse = TrendKbInUse(chosen);
    if (inUse == 0) return;
    // With 524288 bytes available and 96 KB of buffers, 425984 bytes remain, which is 13 units of
    // 32768. If the buffers take more than there is, 0 is stored. The count never exceeds 255, so
    // the cast loses nothing.
    const BYTE memory = static_cast<BYTE>(StoredProjectMemory(sheet->Memory().availableProjectMemory, inUse).value_or(0));
    if (memory != setup.projectMemory) {
        setup.projectMemory = memory;
        sheet->MarkTargetSetupModified();
    }
}

void CPanelDisplayPpg::FillColours() {
    const HWND combo = control(IDC_DISP_COLOURS);
    const sDISPLAYREC& record = *panelModel_->GetRecord();
    // A code of 0 or above 16 is replaced by 4 for the display only; the record keeps it until
    // another colour is chosen.
    const int kept = record.colourCode == 0 || record.colourCode > 16 ? kDefaultColours : record.colourCode;
    // This flag, not the colour code, tells colour from monochrome.
    const bool colour = (record.displayFlags & DISPLAY_FLAG_FOUR_COLOURS) != 0;
    const model::CPanelFile* file = CurrentPanelSetup().panelFile;
    const bool hasKey = KeyValue(model::CPanelFile::kDisplay, "Colors").has_value();
    // The generic model follows the colour flag, selecting 1 for monochrome; without a "Colors"
    // key it selects among the items the combo already has.
    if (file != nullptr && file->IsGeneric()) {
        SetupComboFromKey(model::CPanelFile::kDisplay, IDC_DISP_COLOURS, "Colors", colour ? kept : 1);
        if (!hasKey) SelectByData(combo, colour ? kept : 1, true);
    } else if (file == nullptr || hasKey) {
        SetupComboFromKey(model::CPanelFile::kDisplay, IDC_DISP_COLOURS, "Colors", kept);
    } else {
        // A model whose file does not mention colours is fixed at 4 or 1 by the flag, and the
        // combo is greyed.
        SelectByData(combo, colour ? 4 : 1, true);
        EnableDlgItem(IDC_DISP_COLOURS, FALSE);
    }
    // The starting text for StorePage's comparison, so it has to be taken after the selection
    // above.
    colourText_ = windowText(combo);
    // While the combo is disabled its companion shows the text instead, and it would go on showing
    // the earlier one.
    if (::IsWindow(colours_.Companion())) ::SetWindowText(colours_.Companion(), colourText_.c_str());
}

void CPanelDisplayPpg::SetUpMemoryType() {
    // A card size code above 0 means that a memory card is in use and selects item number 1,
    // otherwise 0.
    const bool card = SetupSheet() != nullptr && SetupSheet()->Memory().cardSizeCode > 0;
    SetupComboFromKey(CurrentPanelSetup().firmwareVersion, IDC_DISP_MEMORY_TYPE, "MemoryType", card ? 1 : 0);
    memoryTypeText_ = windowText(control(IDC_DISP_MEMORY_TYPE));
}

void CPanelDisplayPpg::LoadPage() {
    FillList();
    FillColours();
    ShowProjectMemory(0);
    SetUpMemoryType();
    const int version = CurrentPanelSetup().firmwareVersion;
    // These three combos are set from the model file with no project value to select, and
    // StorePage does not write them back.
    SetupComboFromKey(version, IDC_DISP_ALARMS, "AvailableAlarms", -1);
    SetupComboFromKey(version, IDC_DISP_RECIPE_SIZE, "RecipeSize", -1);
    SetupComboFromKey(version, IDC_DISP_EVENT_LIST, "EventListSize", -1);
    alarmsText_ = windowText(control(IDC_DISP_ALARMS));
    recipeText_ = windowText(control(IDC_DISP_RECIPE_SIZE));
    // The low half of the byte is the time format and the high half the date format: 0x10 is 12
    // Hour with MM/DD/YY.
    const BYTE formats = targetSetup_->GetRecord()->dateTimeFormat;
    SelectByData(control(IDC_DISP_TIME_FORMAT), formats & 0x0F, true);
    SelectByData(control(IDC_DISP_DATE_FORMAT), formats >> 4, true);
    // The indexes are read back after the selection, so StorePage sees a difference only if the
    // user picks another item.
    timeIndex_ = static_cast<int>(::SendMessage(control(IDC_DISP_TIME_FORMAT), CB_GETCURSEL, 0, 0));
    dateIndex_ = static_cast<int>(::SendMessage(control(IDC_DISP_DATE_FORMAT), CB_GETCURSEL, 0, 0));
    if (TrendsOn()) SetUpTrendControl();
    else trendMemory_.Enable(FALSE);
    const LONG im = panelModel_->internalMemory;
    char text[32];
    // Whole multiples of 1024 from 2048 up are shown in K, the rest in bytes: 1024 gives "1024B",
    // 1536 gives "1536B" and 2048 gives "2K".
    if (im < 1025 || im % 1024 != 0) std::snprintf(text, sizeof text, "%dB", static_cast<int>(im));
    else std::snprintf(text, sizeof text, "%dK", static_cast<int>(im / 1024));
    ::SetWindowText(control(IDC_DISP_IM_SIZE), text);
    // Once set, the two queries at the end consult the records and the model file only when
    // forced.
    filled_ = true;
}

void CPanelDisplayPpg::OnSetupChanged(int code) {
    if (code != CPanelSetupDlg::kMemoryChanged) return;
    ShowProjectMemory(TrendsOn() ? TrendKb() : 0);
    SetUpMemoryType();
}

BOOL CPanelDisplayPpg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // This is the notice the list's WindowProc builds, sent as an NMITEMACTIVATE, which is what
    // makes the cast below valid.
    if (header->idFrom == IDC_DISP_LIST && header->code == NM_CLICK) {
        OnListClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
        return TRUE;
    }
    return CPanelSetupPpg::OnNotify(wParam, lParam, result);
}

// Runs after the row was toggled, so an unchecked row here has just been turned off.
void CPanelDisplayPpg::OnListClick(int item) {
    if (item <= 0) return;  // the first item is the display's own
    const int setting = list_.SettingOf(item);
    // Turning the touch screen off needs an OK; any other answer puts the check back.
    if (setting == kTouchSetting && !list_.IsItemChecked(item) &&
        MessageBox("All touch cells in this project, along with the associated graphics and commands, will be "
                   "deleted if this option is turned off.",
                   nullptr, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        list_.SetItemChecked(item, true);
    // Changes the sheet's memory figures at once, while the feature bits themselves wait for
    // StorePage.
    if (setting == kRecipeBackupSetting || setting == kEventBackupSetting) UpdateBackupMemory(item);
    if (setting == kTrendSetting) {
        if (list_.IsItemChecked(item)) {
            SetUpTrendControl();
        } else {
            trendMemory_.Enable(FALSE);
            ShowProjectMemory(0);
        }
    }
}

// Recounts the backup memory from the two backup rows as they are now checked and hands the total
// to the sheet. It needs the model file, which alone gives the sizes.
void CPanelDisplayPpg::UpdateBackupMemory(int clicked) {
    const model::CPanelFile* file = CurrentPanelSetup().panelFile;
    if (file == nullptr) return;
    const int version = CurrentPanelSetup().firmwareVersion;
    LONG tied = 0;
    const bool isTied = file->GetSupport("RecipeEventBackupTied", version, tied, true) && tied != 0;
    const int recipe = list_.FindSetting(kRecipeBackupSetting);
    const int events = list_.FindSetting(kEventBackupSetting);
    if (isTied) {
        // When the model ties the two backups, the row not clicked takes on the clicked one's
        // state; it may be missing from the list.
        const int other = clicked == recipe ? events : recipe;
        if (other >= 0) list_.SetItemChecked(other, list_.IsItemChecked(clicked));
    }
    // A size key that is absent counts as 0. For tied backups with one row listed, that row's size
    // counts for both: 32768 for recipes gives 65536 in all. With both rows checked, each size
    // comes from its own key.
    LONG recipeBytes = 0, eventBytes = 0;
    if (recipe >= 0 && list_.IsItemChecked(recipe)) {
        recipeBytes = file->GetSize("RecipeBackupMemory", version).value_or(0);
        if (isTied) eventBytes = recipeBytes;
    }
    if (events >= 0 && list_.IsItemChecked(events)) {
        eventBytes = file->GetSize("EventBackupMemory", version).value_or(0);
        if (isTied && recipeBytes == 0) recipeBytes = eventBytes;
    }
    if (SetupSheet() != nullptr) SetupSheet()->SetBackupMemory(recipeBytes + eventBytes);
    // Has to follow SetBackupMemory, because the redraw reads the sheet's figures.
    OnSetupChanged(CPanelSetupDlg::kMemoryChanged);
}

BOOL CPanelDisplayPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const BOOL handled = CPanelSetupPpg::OnCommand(wParam, lParam);
    // Each change of the edit's text redraws the memory left beside the trend buffers.
    if (LOWORD(wParam) == IDC_DISP_TREND_EDIT && HIWORD(wParam) == EN_CHANGE && TrendsOn()) ShowProjectMemory(TrendKb());
    return handled;
}

// Writes only what differs from the loaded state, and marks the working copies so that an
// untouched page reports no change. It returns TRUE in each case, so this page never holds up OK.
BOOL CPanelDisplayPpg::StorePage() {
    sDISPLAYREC& record = *panelModel_->GetRecord();
    sTARGSETUP& setup = *targetSetup_->GetRecord();
    CPanelSetupDlg* sheet = SetupSheet();
    if (windowText(control(IDC_DISP_COLOURS)) != colourText_) {
        const LONG count = selectedData(control(IDC_DISP_COLOURS));
        // With no item selected the code is -1 and the record stays as it is.
        if (count >= 0) {
            record.colourCode = static_cast<WORD>(count);
            // The flag has to agree with the code: 1 clears it, 4 or 8 sets it. FillColours reads
            // both.
            record.displayFlags = static_cast<WORD>(count < 2 ? record.displayFlags & ~DISPLAY_FLAG_FOUR_COLOURS
                                                              : record.displayFlags | DISPLAY_FLAG_FOUR_COLOURS);
            if (sheet) sheet->MarkPanelModelModified(), sheet->MarkTargetSetupModified();
        }
    }
    // Only a change to something other than item 1, the card, is stored, by clearing the card
    // code.
    if (windowText(control(IDC_DISP_MEMORY_TYPE)) != memoryTypeText_ && selectedData(control(IDC_DISP_MEMORY_TYPE)) != 1) {
        setup.memoryCardCode = 0;
        if (sheet) sheet->MarkTargetSetupModified();
    }
    const int time = static_cast<int>(::SendMessage(control(IDC_DISP_TIME_FORMAT), CB_GETCURSEL, 0, 0));
    const int date = static_cast<int>(::SendMessage(control(IDC_DISP_DATE_FORMAT), CB_GETCURSEL, 0, 0));
    const BYTE formats = setup.dateTimeFormat;
    // Replaces the time half and keeps the date half: 0x10 with 24 Hour chosen becomes 0x11. The
    // date below does the reverse.
    if (time != timeIndex_ && time >= 0)
        setup.dateTimeFormat = static_cast<BYTE>((setup.dateTimeFormat & 0xF0) | (selectedData(control(IDC_DISP_TIME_FORMAT)) & 0x0F));
    if (date != dateIndex_ && date >= 0)
        setup.dateTimeFormat = static_cast<BYTE>((setup.dateTimeFormat & 0x0F) | ((selectedData(control(IDC_DISP_DATE_FORMAT)) & 0x0F) << 4));
    if (setup.dateTimeFormat != formats && sheet) sheet->MarkTargetSetupModified();
    StoreTrendMemory();
    if (list_.m_bChanged) {
        // One click makes this loop write each listed row, greyed ones too, so values fixed by the
        // model file also reach the project.
        for (int i = 0; i < list_.GetItemCount(); ++i) {
            int value = list_.IsItemChecked(i) ? 1 : 0;
            AccessSetting(list_.SettingOf(i), value, true);
        }
        // Comes after the loop because it is given the setup record the loop has just written.
        panelModel_->SyncWithTargetSetup(*targetSetup_);
        if (sheet) sheet->MarkPanelModelModified(), sheet->MarkTargetSetupModified();
    }
    return TRUE;
}

BOOL CPanelDisplayPpg::IsTca11On(BOOL force) {
    if (!force && filled_) {
        const int item = list_.FindSetting(kNeverListed);
        return item >= 0 && list_.IsItemChecked(item);
    }
    // The project's bit is the starting value. A single value in the model file overrides it; a
    // list, or no key at all, leaves the project's choice.
    BOOL on = (panelModel_->GetRecord()->capabilities & DISPLAY_CAP_TCA11) != 0;
    if (const auto value = KeyValue(CurrentPanelSetup().firmwareVersion, "TCA11Support"))
        if (value->find('|') == std::string::npos) on = IntegerValue(*value) != 0;
    return on;
}

// When forced or not yet filled, it decides as IsTca11On does, but starts from a field of the
// panel model data instead of a bit.
BOOL CPanelDisplayPpg::IsProgrammableInterfaceOn(BOOL force) {
    if (!force && filled_) return FALSE;
    BOOL on = panelModel_->programmableInterface != 0;
    if (const auto value = KeyValue(CurrentPanelSetup().firmwareVersion, "ProgramableInterfaceSupport"))
        if (value->find('|') == std::string::npos) on = IntegerValue(*value) != 0;
    return on;
}

}  // namespace setup
