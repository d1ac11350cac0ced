/*
 * Chooses the panel model, its firmware version, memory size and, for the generic model, the
 * display type. A change of model, firmware or display goes to the setup sheet first; the page
 * then reloads from the shared setup context, which the sheet and this page both update. Flags set
 * before the reload tell LoadPage whether to keep the firmware list and whether stored memory
 * still counts. StorePage asks about losses before it writes memory, name and version to the
 * records. A separate small dialog picks a brand where several share one model code.
 */
#include "setup/PanelModelPpg.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "model/panel/PanelFile.h"
#include "model/panel/ModelCapabilities.h"
#include "model/panel/PanelMap.h"
#include "setup/resource.h"
#include "setup/PanelSetupContext.h"
#include "setup/PanelSetupDlg.h"
#include "setup/PanelSetupStrings.h"
#include "win32/ini.h"
#include "win32/memory.h"

namespace setup {

IMPLEMENT_DYNAMIC(CPanelModelPpg, CPanelSetupPpg)

namespace {

// The list entry with this code is the generic model. Its name decides whether the display type
// combo replaces the description.
constexpr WORD kGenericModelCode = 0xFFFF;
constexpr BYTE kRecipeBackupBit = 0x40;
constexpr BYTE kEventBackupBit = 0x80;
// A bitmap file starts with this file header, followed by an info header of at least the size
// below.
constexpr std::size_t kBitmapFileHeader = 14;
constexpr std::size_t kBitmapInfoHeader = 40;
constexpr std::size_t kModelNameField = 80;

// Returns -1 when nothing is selected, which callers have to test for.
int comboSelection(HWND combo) { return static_cast<int>(::SendMessage(combo, CB_GETCURSEL, 0, 0)); }
LONG comboData(HWND combo, int index) {
    return static_cast<LONG>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
int comboCount(HWND combo) { return static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0)); }
// An invalid index, or a text of 300 characters or more, gives an empty string. The length is
// asked first because CB_GETLBTEXT takes no buffer size.
std::string comboText(HWND combo, int index) {
    char text[300] = {};
    if (::SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) < static_cast<LRESULT>(sizeof text))
        ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}
int addItem(HWND combo, const std::string& text, LONG data, int at = -1) {
    // CB_ADDSTRING lets a sorting combo choose the place, whereas CB_INSERTSTRING puts the text
    // exactly at the given position.
    const UINT message = at < 0 ? CB_ADDSTRING : CB_INSERTSTRING;
    const int index = static_cast<int>(::SendMessage(combo, message, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.c_str())));
    ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
    return index;
}

// The entry holding the wanted value, else the one with the smallest value
// above it, else the first.
int chooseEntry(const std::vector<LONG>& values, LONG wanted) {
    // With 31, 63 and 127, a wanted 40 gives index 1 and a wanted 200 gives index 0. Of equal
    // values the first wins. An empty list also yields 0, so the caller must rule that out.
    int above = -1;
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        if (values[i] == wanted) return i;
        if (values[i] > wanted && (above < 0 || values[i] < values[above])) above = i;
    }
    return above >= 0 ? above : 0;
}

// Versions are held as major times 100 plus minor: 412 reads "4.12" and 405 reads "4.05". Zero
// stands for all versions.
std::string versionText(int version) {
    if (version == 0) return kAllVersions;
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", version / 100, version % 100);
    return text;
}

void setBit(WORD& word, WORD mask, bool on) { word = static_cast<WORD>(on ? word | mask : word & ~mask); }

}  // namespace

// Returns the bitmap without its file header in a movable global block, the packed form of a DIB,
// or 0 when the file is missing, too short or not marked "BM". The block belongs to the caller.
HGLOBAL LoadPictureFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return 0;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < kBitmapFileHeader + kBitmapInfoHeader || bytes[0] != 'B' || bytes[1] != 'M') return 0;
    // A file of 1054 bytes gives a block of 1040, beginning with the info header.
    const std::size_t size = bytes.size() - kBitmapFileHeader;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (block == 0) return 0;
    void* target = ::GlobalLock(block);
    std::memcpy(target, bytes.data() + kBitmapFileHeader, size);
    ::GlobalUnlock(block);
    return block;
}

// Accepts a bare file name, because ShowPicture joins it to the folder of the model file.
// "panel.bmp" passes; a name with a path, a drive, a wildcard or two dots in a row does not.
bool IsPlainPictureName(const std::string& name) {
    return !name.empty() && name.find_first_of("?*/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

// Colour flag and column count are taken now, before a model change can alter the record.
// StorePage compares against them to decide whether to ask the user.
CPanelModelPpg::CPanelModelPpg(CTargetSetupData* targetSetup, CPanelDisplayData* panelModel, BOOL hasBitmaps)
    : CPanelSetupPpg(IDD_PANEL_MODEL),
      targetSetup_(targetSetup),
      panelModel_(panelModel),
      colourAtBuild_((panelModel->GetRecord()->displayFlags & DISPLAY_FLAG_FOUR_COLOURS) != 0),
      columnsAtBuild_(panelModel->GetRecord()->columns),
      hasBitmaps_(hasBitmaps) {}

BOOL CPanelModelPpg::OnInitDialog() {
    CPanelSetupPpg::OnInitDialog();
    FillModelList();
    FillDisplayTypes();
    const HWND models = control(IDC_MODEL_COMBO);
    const std::string& current = CurrentPanelSetup().modelName;
    // CB_FINDSTRING accepts an entry that merely begins with the name. LoadPage searches again for
    // the exact name and corrects the selection if it finds one.
    int selected = current.empty() ? -1
                                   : static_cast<int>(::SendMessage(models, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                                    reinterpret_cast<LPARAM>(current.c_str())));
    if (selected < 0) {
        // A project without a model (a new one on no model named) shows the
        // first model of its own display, not a panel of another kind.
        const std::string fallback = genericName_.empty() ? FirstModelOfDisplay() : genericName_;
        selected = fallback.empty() ? 0
                                    : static_cast<int>(::SendMessage(models, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                     reinterpret_cast<LPARAM>(fallback.c_str())));
        if (selected < 0) selected = 0;
        ::SendMessage(models, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        // The shown model is only a substitute so far, so the sheet has to switch to it for the
        // context to agree with the page.
        if (SetupSheet() != nullptr && selected >= 0) SetupSheet()->ChangePanelModel(comboText(models, selected));
    }
    ::SendMessage(models, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ShowGenericControls(selected >= 0 && comboText(models, selected) == genericName_ && !genericName_.empty());
    // OnModelChanged returns to this entry when the sheet refuses another model.
    acceptedModel_ = selected;
    picture_.SubclassDlgItem(IDC_PANEL_IMAGE, this);
    return TRUE;
}

// Takes the first match in list order. Without a sheet or a match the empty result makes
// OnInitDialog fall back to entry 0.
std::string CPanelModelPpg::FirstModelOfDisplay() const {
    if (SetupSheet() == nullptr) return {};
    for (const panelfiles::PanelMapEntry& entry : SetupSheet()->ModelList().Entries())
        if (entry.displayCode == panelModel_->GetRecord()->displayType) return entry.modelName;
    return {};
}

void CPanelModelPpg::FillModelList() {
    if (SetupSheet() == nullptr) return;
    const bool listOrder =
        ::GetPrivateProfileInt("Panel Setup", "UseDisplayOrder", 0, model::MainIniFileName().c_str()) != 0;
    const HWND models = control(IDC_MODEL_COMBO);
    // Names inserted at their list position keep the list's order only in
    // a combo that does not sort.
    if (listOrder) ::SetWindowLong(models, GWL_STYLE, ::GetWindowLong(models, GWL_STYLE) & ~CBS_SORT);
    int position = 0;
    for (const panelfiles::PanelMapEntry& entry : SetupSheet()->ModelList().Entries()) {
        // A position of -1 leaves the placing to the combo.
        addItem(models, entry.modelName, 0, listOrder ? position++ : -1);
        if (entry.mfgCode == kGenericModelCode) genericName_ = entry.modelName;
    }
}

void CPanelModelPpg::FillDisplayTypes() {
    const HWND types = control(IDC_DISPLAY_TYPE_COMBO);
    const std::string& file = model::DisplaysFileName();
    for (const std::string& key : model::ProfileKeyNames("Panel Model1", file, 8192)) {
        char value[80] = {};
        ::GetPrivateProfileString("Panel Model1", key.c_str(), "", value, sizeof value, file.c_str());
        const std::size_t digits = key.find_first_of("0123456789");
        // The display code is the number that starts at the key's first digit, so a key ending in
        // 12 gives 12. A key without digits counts as code 1.
        const LONG code = digits == std::string::npos ? 1 : std::strtol(key.c_str() + digits, nullptr, 10);
        addItem(types, value, code);
    }
    // Without a matching code the combo stays unselected, which OnDisplayTypeChanged allows for.
    for (int i = 0; i < comboCount(types); ++i)
        if (comboData(types, i) == panelModel_->GetRecord()->displayType)
            ::SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

// Description and display type take turns: the generic model has its display chosen by the user,
// while other models show their description.
void CPanelModelPpg::ShowGenericControls(bool generic) {
    ShowDlgItems(generic ? SW_HIDE : SW_SHOW, 2, IDC_MODEL_DESCRIPTION, IDC_DESCRIPTION_FRAME);
    ShowDlgItems(generic ? SW_SHOW : SW_HIDE, 2, IDC_DISPLAY_TYPE_COMBO, IDC_DISPLAY_TYPE_LABEL);
}

void CPanelModelPpg::LoadPage() {
    const PanelSetupContext& context = CurrentPanelSetup();
    const HWND models = control(IDC_MODEL_COMBO);
    const int named = static_cast<int>(::SendMessage(models, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                     reinterpret_cast<LPARAM>(context.modelName.c_str())));
    if (named >= 0) ::SendMessage(models, CB_SETCURSEL, static_cast<WPARAM>(named), 0);
    const int proposed = FillComboFromList(context.firmwareVersion, IDC_MEMORY_COMBO, "PanelMemory");
    // The entry must be selected before the sheet computes its memory figures, since the selected
    // index is passed along.
    ChooseMemoryEntry(proposed);
    if (SetupSheet() != nullptr)
        SetupSheet()->UpdateMemoryFigures(comboSelection(control(IDC_MEMORY_COMBO)), BackupBytes());
    SetupComboFromKey(model::CPanelFile::kModel, IDC_MODEL_DESCRIPTION, "Description", -1);
    // After a firmware change the list still belongs to the same model, so it is kept for one
    // load. The flag is cleared right away so that the next load fills the list again.
    if (!firmwareListKept_) FillFirmwareList();
    firmwareListKept_ = false;
    ShowPicture();
}

// Selects the entry that fits the stored memory. Once a model was chosen on this page, the stored
// figures describe the previous model, so the model's own proposal is taken.
void CPanelModelPpg::ChooseMemoryEntry(int proposed) {
    const HWND memory = control(IDC_MEMORY_COMBO);
    const int count = comboCount(memory);
    int chosen = proposed;
    const model::CPanelFile* file = CurrentPanelSetup().panelFile;
    const sTARGSETUP& setup = *targetSetup_->GetRecord();
    if (!modelChangedHere_ && count > 0) {
        std::vector<LONG> values;
        LONG wanted = 0;
        if (setup.memoryCardCode != 0) {
            for (int i = 0; i < count; ++i) values.push_back(comboData(memory, i));
            // Code 3 gives 32 * 8 - 1 = 255. One below the full size lets chooseEntry accept an
            // entry of either 255 or 256. The cap at 24 keeps the product within a 32-bit LONG.
            wanted = 32L * (1L << std::min<int>(setup.memoryCardCode, 24)) - 1;
        } else if (file != nullptr) {
            const int version = CurrentPanelSetup().firmwareVersion;
            const model::NumberList internal = file->GetList("InternalProjectMemory", version);
            const model::NumberList blocks = file->GetList("BlockSize", version);
            // Entries are compared by what remains after one block, a missing figure counting as
            // 0. Internal memory of 128 with a block of 64 gives 64; a stored 64 is sought as 63
            // and finds that entry as the next one above.
            for (int i = 0; i < count; ++i)
                values.push_back(internal.At(i).value_or(0) - blocks.At(i).value_or(0));
            wanted = static_cast<LONG>(setup.projectMemory) - 1;
        }
        // An exact proposal is kept even if an earlier entry holds the same value, because
        // chooseEntry would return the earlier one.
        const bool proposalFits = proposed >= 0 && proposed < static_cast<int>(values.size()) && values[proposed] == wanted;
        if (!values.empty() && !proposalFits) chosen = chooseEntry(values, wanted);
        // The exact calculation outranks the estimate above, which remains for projects where no
        // entry reproduces the stored byte.
        if (setup.memoryCardCode == 0) chosen = EntryStoringProjectMemory(count).value_or(chosen);
    }
    ::SendMessage(memory, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

// The project memory byte is what the pages stored for the chosen entry: the
// memory left after the driver's blocks, the backups and the trend buffers.
// Matched against the model's lists alone, a project whose driver or trends
// take more than one block would come back with another panel memory, so
// the first entry whose figures give the stored byte wins.
std::optional<int> CPanelModelPpg::EntryStoringProjectMemory(int count) const {
    if (SetupSheet() == nullptr || CurrentPanelSetup().panelFile == nullptr) return std::nullopt;
    const sTARGSETUP& setup = *targetSetup_->GetRecord();
    const LONG backup = BackupBytes();
    for (int i = 0; i < count; ++i) {
        const LONG available = SetupSheet()->MemoryFiguresOf(i, backup).availableProjectMemory;
        const LONG trendKb = PanelKeepsTrends(setup) ? TrendKbInUse(panelModel_->trendMemoryKb) : 0;
        // The trial uses the same function as StorePage, so an entry matches when it would produce
        // the stored byte. A result without a value equals nothing and is passed over.
        if (StoredProjectMemory(available, trendKb) == setup.projectMemory)
            return i;
    }
    return std::nullopt;
}

// Adds up the memory of the backups switched on in the panel flags. With both bits set, 0xC0, both
// sizes count; a size the model file does not give counts as 0.
LONG CPanelModelPpg::BackupBytes() const {
    const model::CPanelFile* file = CurrentPanelSetup().panelFile;
    if (file == nullptr) return 0;
    const int version = CurrentPanelSetup().firmwareVersion;
    const BYTE flags = targetSetup_->GetRecord()->panelBlockFlags;
    LONG bytes = 0;
    if (flags & kRecipeBackupBit) bytes += file->GetSize("RecipeBackupMemory", version).value_or(0);
    if (flags & kEventBackupBit) bytes += file->GetSize("EventBackupMemory", version).value_or(0);
    return bytes;
}

void CPanelModelPpg::FillFirmwareList() {
    PanelSetupContext& context = CurrentPanelSetup();
    const HWND firmware = control(IDC_FIRMWARE_COMBO);
    ::SendMessage(firmware, CB_RESETCONTENT, 0, 0);
    // Without a model file there is nothing to choose from, so the context's version becomes the
    // single entry.
    if (context.panelFile == nullptr) {
        addItem(firmware, versionText(context.firmwareVersion), context.firmwareVersion);
        ::SendMessage(firmware, CB_SETCURSEL, 0, 0);
    } else {
        // The list always starts with 0; without further entries it limits nothing.
        const std::vector<WORD> shownOnly = context.panelFile->ShowOnlyVersions();
        for (WORD version : context.panelFile->Versions()) {
            // With versions 0, 400 and 412 and a restriction of 0 and 412, the list offers "all
            // versions" and 4.12.
            const bool offered = version == 0 || shownOnly.size() < 2 ||
                                 std::find(shownOnly.begin(), shownOnly.end(), version) != shownOnly.end();
            if (offered) addItem(firmware, versionText(version), version);
        }
        int selected = -1;
        // A model just chosen for a project that recorded no version takes
        // the newest, not "All": a project must name its firmware.
        const bool wantsVersion = modelChangedHere_ && context.firmwareVersion == 0;
        // The search is skipped for a negative version too, which then leads to the last entry
        // like a version the list does not hold.
        for (int i = 0; i < comboCount(firmware) && context.firmwareVersion >= 0 && !wantsVersion; ++i)
            if (comboData(firmware, i) == context.firmwareVersion) selected = i;
        if (selected < 0 && comboCount(firmware) > 0) {
            selected = comboCount(firmware) - 1;
            // The context is shared, so it is corrected here at once and the sheet is told
            // afterwards; the page must not show a version the context does not name.
            context.firmwareVersion = comboData(firmware, selected);
            if (SetupSheet() != nullptr) SetupSheet()->ChangeFirmwareVersion(context.firmwareVersion);
        }
        ::SendMessage(firmware, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    }
    // Kept for undoing a refused firmware change. The version beneath it lets StorePage notice a
    // later choice, and both are renewed with each fill of the list.
    acceptedFirmware_ = comboSelection(firmware);
    firmwareAtBuild_ = acceptedFirmware_ >= 0 ? comboData(firmware, acceptedFirmware_) : -1;
}

void CPanelModelPpg::ShowPicture() {
    const model::CPanelFile* file = CurrentPanelSetup().panelFile;
    const std::string name = file ? file->GetString("PictureFile", model::CPanelFile::kModel).value_or("") : "";
    if (file != nullptr && IsPlainPictureName(name)) {
        // The same picture is already on display, so reading the file again on each reload is
        // avoided.
        if (name == pictureName_ && picture_.GetFrameCount() > 0) return;
        const std::filesystem::path folder = std::filesystem::path(file->Path()).parent_path();
        // The new picture is loaded before the old frame goes. If loading fails, control falls
        // through to the code that clears and hides the image.
        if (HGLOBAL dib = LoadPictureFile((folder / name).string())) {
            picture_.RemoveAllFrames();
            picture_.AddFrame(dib);
            pictureName_ = name;
            ShowDlgItem(IDC_PANEL_IMAGE, SW_SHOW);
            return;
        }
    }
    picture_.RemoveAllFrames();
    pictureName_.clear();
    ShowDlgItem(IDC_PANEL_IMAGE, SW_HIDE);
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so the handlers can put a selection back without being
// called again.
BOOL CPanelModelPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == CBN_SELCHANGE) {
        switch (LOWORD(wParam)) {
        case IDC_MODEL_COMBO: OnModelChanged(); return TRUE;
        case IDC_FIRMWARE_COMBO: OnFirmwareChanged(); return TRUE;
        case IDC_MEMORY_COMBO:
            if (SetupSheet() != nullptr) SetupSheet()->SetMemoryIndex(comboSelection(control(IDC_MEMORY_COMBO)));
            return TRUE;
        case IDC_DISPLAY_TYPE_COMBO: OnDisplayTypeChanged(); return TRUE;
        default: break;
        }
    }
    return CPanelSetupPpg::OnCommand(wParam, lParam);
}

// Clears the pending reload as well, because the page has just been brought up to date.
void CPanelModelPpg::Reload() {
    LoadPage();
    m_bReload = FALSE;
}

void CPanelModelPpg::OnModelChanged() {
    const HWND models = control(IDC_MODEL_COMBO);
    const int selected = comboSelection(models);
    const std::string name = comboText(models, selected);
    // On refusal the combo returns to the last accepted model, and nothing is adapted or reloaded.
    if (SetupSheet() == nullptr || !SetupSheet()->ChangePanelModel(name)) {
        ::SendMessage(models, CB_SETCURSEL, static_cast<WPARAM>(acceptedModel_), 0);
        modelChangedHere_ = false;
        return;
    }
    acceptedModel_ = selected;
    ShowGenericControls(!genericName_.empty() && name == genericName_);
    // Runs after the sheet has switched, since it reads the new model's file from the context. The
    // flag set next must precede Reload, where the memory and firmware lists depend on it.
    AdaptChosenModel();
    modelChangedHere_ = true;
    Reload();
}

// The second pass over a model chosen from the list: the project's colour
// count and its protocol and colour choices stay where the model offers them.
void CPanelModelPpg::AdaptChosenModel() {
    const model::CPanelFile* file = CurrentPanelSetup().panelFile;
    if (file == nullptr) return;
    const int version = CurrentPanelSetup().firmwareVersion;
    sDISPLAYREC& record = *panelModel_->GetRecord();
    // The choices are saved first because ReadModelDescription fills the same record from the
    // model file.
    const WORD keptColours = record.colourCode;
    const bool keptDouble = record.capabilities & DISPLAY_CAP_DOUBLE_PROTOCOL;
    const bool kept256 = record.capabilities & DISPLAY_CAP_256_COLOUR_OBJECTS;
    panelModel_->ReadModelDescription(*file, version, FALSE);
    // A list value means the model leaves the choice open, and only then does the project's
    // earlier setting come back.
    if (keptDouble && CPanelDisplayData::ModelFileValueIsList(*file, version, "DProtoSupport"))
        record.capabilities |= DISPLAY_CAP_DOUBLE_PROTOCOL;
    if (record.colourCode != keptColours && panelfiles::HasPanelColorValue(*file, keptColours)) {
        record.colourCode = keptColours;
        // Colour code 1 does not go with the four-colour flag, which reading the model may have
        // set.
        if (keptColours == 1) setBit(record.displayFlags, DISPLAY_FLAG_FOUR_COLOURS, false);
    }
    // Written in both directions: the bit ends up clear unless the project had it and the model
    // offers the choice.
    setBit(record.capabilities, DISPLAY_CAP_256_COLOUR_OBJECTS,
           kept256 && CPanelDisplayData::ModelFileValueIsList(*file, version, "Object256ColorSupport"));
    // The sheet is used without a test here because OnModelChanged has already returned when there
    // is none.
    SetupSheet()->MarkPanelModelModified();
    targetSetup_->ReadModelDescription(*file, version, FALSE);
    SetupSheet()->MarkTargetSetupModified();
}

void CPanelModelPpg::OnFirmwareChanged() {
    const HWND firmware = control(IDC_FIRMWARE_COMBO);
    const int selected = comboSelection(firmware);
    if (selected < 0) return;
    const LONG version = comboData(firmware, selected);
    // Picking the version already in the record needs neither a question nor a reload.
    if (version == panelModel_->GetFirmwareVersion()) return;
    if (MessageBox(kFirmwareChangeQuestion, nullptr, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        ::SendMessage(firmware, CB_SETCURSEL, static_cast<WPARAM>(acceptedFirmware_), 0);
        return;
    }
    if (SetupSheet() != nullptr) SetupSheet()->ChangeFirmwareVersion(version);
    // Set before Reload, or LoadPage would refill the list and reset the version StorePage
    // compares with.
    firmwareListKept_ = true;
    acceptedFirmware_ = selected;
    Reload();
}

void CPanelModelPpg::OnDisplayTypeChanged() {
    const HWND types = control(IDC_DISPLAY_TYPE_COMBO);
    const int selected = comboSelection(types);
    if (selected < 0 || SetupSheet() == nullptr) return;
    SetupSheet()->ChangeDisplayCode(comboData(types, selected));
    Reload();
}

// Both questions come before the first write, so a refusal returns FALSE with the records as they
// were.
BOOL CPanelModelPpg::StorePage() {
    sDISPLAYREC& record = *panelModel_->GetRecord();
    // Only a narrower display asks: going from 40 columns to 20 does, going from 20 to 40 does
    // not.
    if (record.columns < columnsAtBuild_) {
        char text[256];
        std::snprintf(text, sizeof text, kColumnsChangeFormat, columnsAtBuild_, static_cast<int>(record.columns));
        const std::string question = std::string(text) + kDataMayBeLost + kProceedReformatting;
        if (MessageBox(question.c_str(), nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
    }
    // Asked when the project has bitmaps and the panel had four colours at construction but no
    // longer does.
    if (hasBitmaps_ && colourAtBuild_ && !(record.displayFlags & DISPLAY_FLAG_FOUR_COLOURS) &&
        MessageBox(kMonochromeQuestion, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    // Unchanged figures are not written back, so merely opening and closing the page leaves the
    // stored memory bytes alone.
    if (SetupSheet() != nullptr && SetupSheet()->MemoryFiguresChanged()) {
        sTARGSETUP& setup = *targetSetup_->GetRecord();
        const BYTE memory = static_cast<BYTE>(StoredProjectMemory(SetupSheet()->Memory().availableProjectMemory, 0).value_or(0));
        const BYTE card = static_cast<BYTE>(SetupSheet()->Memory().cardSizeCode);
        if (memory != setup.projectMemory || card != setup.memoryCardCode) {
            setup.projectMemory = memory;
            setup.memoryCardCode = card;
            SetupSheet()->MarkTargetSetupModified();
        }
    }
    const PanelSetupContext& context = CurrentPanelSetup();
    // The generic model's name is not recorded, and the record then keeps the name it had.
    if (context.panelFile == nullptr || !context.panelFile->IsGeneric()) {
        std::memset(record.modelName, 0, kModelNameField);
        // At most 79 characters are copied into the zeroed 80-byte field, so the name stays
        // terminated.
        std::memcpy(record.modelName, context.modelName.data(), std::min(context.modelName.size(), kModelNameField - 1));
    }
    const HWND firmware = control(IDC_FIRMWARE_COMBO);
    const int selected = comboSelection(firmware);
    // No selection gives -1, which leaves the recorded version untouched.
    const LONG version = selected >= 0 ? comboData(firmware, selected) : -1;
    // A model chosen here may not list the version the record held (none on
    // a project without a model): the page then shows the newest, and the
    // record takes what the page shows.
    const LONG stored = record.firmwareMajor * 100 + record.firmwareMinor;
    if (version >= 0 && (version != firmwareAtBuild_ || version != stored)) {
        // Version 412 is split into major 4 and minor 12, the reverse of the sum above.
        record.firmwareMajor = static_cast<BYTE>(version / 100);
        record.firmwareMinor = static_cast<BYTE>(version % 100);
        if (SetupSheet() != nullptr) SetupSheet()->MarkPanelModelModified();
    }
    return TRUE;
}

// ---- CChooseModelDlg ----

CChooseModelDlg::CChooseModelDlg(CWnd* parent, std::string panelsFolder)
    : CDialog(IDD_CHOOSE_MODEL, parent),
      panelsFolder_(panelsFolder.empty() ? panelfiles::ModelFolder() : std::move(panelsFolder)) {}

// Lists the brands that share the model code and ends at once when there is nothing to choose. The
// caller then gets IDOK with the single brand found, or with 0 if there was none or the models
// could not be loaded.
BOOL CChooseModelDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nBrand = 0;
    const bool noCode = m_nModelCode == 0;
    panelfiles::CPanelMap models;
    if (!models.Load(panelsFolder_)) {
        EndDialog(IDOK);
        return TRUE;
    }
    const HWND list = ::GetDlgItem(m_hWnd, IDC_CHOOSE_MODEL_LIST);
    int found = 0;
    for (int brand = 0; brand < 16; ++brand) {
        const auto name = models.FindNameByCode(m_nModelCode, brand, true);
        if (!name) continue;
        const LRESULT index = ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name->c_str()));
        ::SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(index), brand);
        // Ends as the last brand found. With two or more entries OnOK replaces it by the user's
        // choice, while Cancel leaves it.
        m_nBrand = brand;
        ++found;
    }
    ::SendMessage(list, LB_SETCURSEL, 0, 0);
    // Ending the dialog during initialisation keeps it from appearing on screen.
    if (noCode || found < 2) EndDialog(IDOK);
    return TRUE;
}

void CChooseModelDlg::OnOK() {
    const HWND list = ::GetDlgItem(m_hWnd, IDC_CHOOSE_MODEL_LIST);
    const LRESULT selected = ::SendMessage(list, LB_GETCURSEL, 0, 0);
    // The brand comes from the item data, not the row, since brands without a name leave gaps:
    // brands 0 and 5 fill rows 0 and 1.
    if (selected >= 0) m_nBrand = static_cast<int>(::SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    CDialog::OnOK();
}

}  // namespace setup
