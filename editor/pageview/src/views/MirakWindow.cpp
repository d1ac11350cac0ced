/*
 * Keeps the shared record behind PanelWindow() in step with the settings files and the panel's
 * fonts. ResetPanelWindow sets defaults, LoadSettings lays the main INI file over the current
 * values, ApplyDisplaySetup builds the drawing objects, and LoadPanelFont turns a font name into a
 * font file, cell sizes and code tables. Colours and fonts are looked up in sections named after
 * the display type, so that type must be set first. Where a caller asks for user settings, they
 * come before the display description. The character conversions rest on the 2Unicode table of the
 * current font.
 */
#include "pageview/views/MirakWindow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FileFind.h"
#include "IniRangeNumbers.h"
#include "model/text/FontData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelFile.h"
#include "modelservices/PavimoDocServices.h"
#include "pageview/views/PanelDisplayGdi.h"
#include "win32/file.h"
#include "win32/ini.h"
#include "win32/messagebox.h"
#include "win32/path.h"
#include "win32/registry.h"

namespace {

// The colour keys in table order, with their reset values.
constexpr const char* kColourKeys[PANEL_COLOUR_COUNT] = {"ScreenTextColor", "GridColor",      "ScreenDataColor",
                                                         "PageBgrColor",    "ScreenBgrColor", "AttributeColor",
                                                         "TouchGridColor"};
// Rows run parallel to kColourKeys, so a key and its reset value must keep the same index:
// "PageBgrColor", at index 3, resets to 224, 224, 224.
constexpr std::array<std::array<int, 3>, PANEL_COLOUR_COUNT> kResetColours = {
    {{0, 0, 0}, {0, 0, 0}, {255, 0, 0}, {224, 224, 224}, {255, 255, 200}, {0, 0, 255}, {0, 0, 0}}};

constexpr WORD kEditResetOptions = EDIT_RESET_BITS | EDIT_SNAP_TO_GRID | EDIT_WORD_WRAP;
// Room for 257 pairs; the two counts that precede them are added by readNumbers.
constexpr DWORD kMax2UnicodeNumbers = 514;
// 258 words with the two counts: at most 128 pairs.
constexpr DWORD kKbdXlatNumbers = 256;
constexpr DWORD kMaxBoxNumbers = 44;
// Entry i is the place within an INI group from which slot 2 + i of a box row is filled: slot 2
// takes the group's number 0, slot 3 its number 4, slot 4 its number 1.
constexpr int kBoxRowPositions[8] = {0, 4, 1, 7, 3, 6, 2, 5};
constexpr const char* kMissingUnicodeChar = "The char code 0x%s is not found in %s Font's 2Unicode map of displays32.ini";
constexpr const char* kFontMissing =
    "The Font %s  used in this Project does not exist in your system. Default font will be selected";
constexpr const char* kFallbackFace = "Courier";
constexpr const char* kTrueTypeFontUnsupported =
    "You are switching to a model which does\nnot support the font you are currently using.\nPlease select one of "
    "the available fonts";

PanelFontServices builtInFontServices;
PanelFontServices* installedFontServices = nullptr;

bool projectLoaded() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document != nullptr && document->GetProject() != nullptr;
}

// The display record takes a reported cell size; a character panel's grid
// follows its cells.
void takeReportedCellSize(SIZE cell) {
    sPANELWINDOW& w = PanelWindow();
    // A reported 0 means no answer for that dimension, and the record's present value stands.
    if (cell.cy != 0) w.display.charHeight = static_cast<WORD>(cell.cy);
    if (cell.cx != 0) w.display.charWidth = static_cast<WORD>(cell.cx);
    if ((w.display.capabilities & SETUP_GRAPHIC_PANEL) == 0) {
        w.gridSizeX = w.display.charWidth;
        w.gridSizeY = w.display.charHeight;
    }
}

// Values are cut at 1023 characters, the buffer less its terminator.
std::string readString(const std::string& file, const std::string& section, const char* key, const char* fallback = "") {
    char buffer[1024] = "";
    GetPrivateProfileString(section.c_str(), key, fallback, buffer, sizeof buffer, file.c_str());
    return buffer;
}

// The API returns an unsigned number, and the cast brings negative values back. The fallback
// serves a missing key; text that is not a number reads as 0.
int readInt(const std::string& file, const char* section, const char* key, int fallback) {
    return static_cast<int>(GetPrivateProfileInt(section, key, fallback, file.c_str()));
}

void writeInt(const std::string& file, const char* section, const char* key, int value) {
    WritePrivateProfileString(section, key, std::to_string(value).c_str(), file.c_str());
}

// Probes with a default of one control character: getting exactly that back means the key is
// missing. A key with an empty value returns length 0 and so counts as present.
bool keyPresent(const std::string& file, const std::string& section, const char* key) {
    char buffer[8];
    return GetPrivateProfileString(section.c_str(), key, "\x01", buffer, sizeof buffer, file.c_str()) != 1 ||
           buffer[0] != '\x01';
}

// A number list of an INI value: the numbers and the items of the last
// group; empty when the key is missing or does not parse.
struct NumberGroups {
    std::vector<LONG> numbers;
    int groups = 0;
    int perGroup = 0;
};

NumberGroups readNumbers(const std::string& file, const std::string& section, const char* key, DWORD most) {
    // The first two entries receive the group count and the group size, so the value "255,0,0"
    // arrives as 1, 3, 255, 0, 0.
    std::vector<LONG> out(most + 2, 0);
    NumberGroups result;
    if (GetIniRangeNumbers(file.c_str(), section.c_str(), key, "", out.data(), static_cast<DWORD>(out.size())) != 0)
        return result;
    result.groups = out[0];
    result.perGroup = out[1];
    // The counts come from the file, so their product is held to the room in the buffer. The list
    // can therefore be shorter than groups times perGroup.
    const auto total = static_cast<std::size_t>(std::clamp<LONG>(out[0] * out[1], 0, static_cast<LONG>(most)));
    result.numbers.assign(out.begin() + 2, out.begin() + 2 + static_cast<std::ptrdiff_t>(total));
    return result;
}

std::string upper(std::string text) {
    // The step through unsigned char keeps codes above 127 from reaching toupper as negative
    // numbers, which it does not accept.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void showMessage(const std::string& text) { MessageBox(nullptr, text.c_str(), "Pavimo", MB_OK | MB_ICONEXCLAMATION); }

// Keys of an INI section in file order.
std::vector<std::string> sectionKeys(const std::string& file, const std::string& section) {
    std::vector<char> buffer(8192, '\0');
    // A null key asks for the names of the section's keys, each ended by a zero byte. What exceeds
    // the 8192 bytes is cut off.
    const DWORD length = GetPrivateProfileString(section.c_str(), nullptr, "", buffer.data(),
                                                 static_cast<DWORD>(buffer.size()), file.c_str());
    std::vector<std::string> keys;
    for (DWORD at = 0; at < length && buffer[at] != '\0';) {
        keys.emplace_back(buffer.data() + at);
        // Steps over the name and its terminator: for "A" and "BC" the offsets are 0 and 2, and 5
        // ends the loop.
        at += static_cast<DWORD>(keys.back().size()) + 1;
    }
    return keys;
}

}  // namespace

// The pointer is kept, not owned: the services must live as long as they are installed. Passing
// null goes back to the built-in ones.
void SetPanelFontServices(PanelFontServices* services) { installedFontServices = services; }

PanelFontServices& CurrentPanelFontServices() {
    return installedFontServices != nullptr ? *installedFontServices : builtInFontServices;
}

std::string CMirakWindow::MainIniFile() { return model::MainIniFileName(); }
std::string CMirakWindow::DisplaysIniFile() { return model::DisplaysFileName(); }
// "userset.dat" in the folder "Panels" of the program folder, which holds
// the display description.
std::string CMirakWindow::UserSettingsFile() {
    return win32::joinPath(win32::joinPath(win32::folderOf(DisplaysIniFile()), "Panels"), "userset.dat");
}

// The display data works directly on the display part of the shared record, not on a copy of its
// own.
CMirakWindow::CMirakWindow() : m_pDisplayData(std::make_unique<CPanelDisplayData>(&PanelWindow().display)) {}

CMirakWindow::~CMirakWindow() { FreeDisplayObjects(); }

// Opens the file on first use and caches the outcome under its name. A failed attempt is cached
// too, so a file that appears later under the same name is not seen until ReopenPanelFile. The
// returned pointer dies when the name changes or the file is reopened.
const model::CPanelFile* CMirakWindow::GetPanelFile() const {
    const std::string& name = m_pDisplayData->GetModelFileName();
    if (name == m_panelFileName) return m_pPanelFile.get();
    m_pPanelFile.reset();
    m_panelFileName = name;
    if (name.empty()) return nullptr;
    auto isFile = [](const std::string& path) {
        const DWORD attributes = GetFileAttributes(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    };
    std::string path = name;
    // The name is tried as it stands first, which serves full paths; a bare name is then sought in
    // the Panels folder, the form in which SaveSettings stores files from there.
    if (!isFile(path)) path = win32::joinPath(win32::joinPath(win32::folderOf(DisplaysIniFile()), "Panels"), name);
    if (isFile(path)) m_pPanelFile = std::make_unique<model::CPanelFile>(path);
    return m_pPanelFile.get();
}

void CMirakWindow::ReopenPanelFile() {
    // Clearing the remembered name makes GetPanelFile miss its cache; with an empty model name
    // both stay empty and there is no file.
    m_panelFileName.clear();
    m_pPanelFile.reset();
    GetPanelFile();
}

// Display type 12 gives "DTYPE12". Fonts are listed in the section of the same name with " Fonts"
// added.
std::string CMirakWindow::DisplaySection() const {
    char section[16];
    std::snprintf(section, sizeof section, "DTYPE%d", PanelWindow().display.displayType);
    return section;
}

std::string CMirakWindow::FontSection() const { return m_strFontName.str() + " Font"; }

void CMirakWindow::ZoomCellSize() {
    sPANELWINDOW& w = PanelWindow();
    // Whole-number division drops the rest: a cell 9 wide is 13 at a zoom of 150 and 4 at 50. It
    // must be called again after a change of zoom or cell size.
    w.zoomedCellWidth = w.display.charWidth * w.zoom / 100;
    w.zoomedCellHeight = w.display.charHeight * w.zoom / 100;
}

void CMirakWindow::ResetPanelWindow() {
    sPANELWINDOW& w = PanelWindow();
    // The record's drawing objects go with it.
    FreeDisplayObjects();
    // Assigns just the PanelWindowValues part of the record. The display part is cleared
    // separately and has to be zero before SetDefaults fills it in.
    static_cast<PanelWindowValues&>(w) = PanelWindowValues{};
    std::memset(&w.display, 0, sizeof w.display);
    m_pDisplayData->SetDefaults();
    w.zoom = 100;
    // Needs both the zoom and the default cell size set above.
    ZoomCellSize();
    w.gridMode = 1;
    w.colours = kResetColours;
    w.specialPage = 100;
    w.fontCount = 1;
    w.editOptions = kEditResetOptions;
    w.display.capabilities &= static_cast<WORD>(~SETUP_RIGHT_TO_LEFT);
    w.editLanguage = 0;
    w.languageCount = 1;
    PaletteDeviceFlag() = FALSE;
    w.workBuffer.assign(kPanelWorkBufferSize, 0);
    std::snprintf(w.fileFilter, sizeof w.fileFilter, "*.prj");
    w.gridSizeX = w.display.charWidth;
    w.gridSizeY = w.display.charHeight;
}

void CMirakWindow::LoadSettings() {
    sPANELWINDOW& w = PanelWindow();
    const std::string ini = MainIniFile();
    // Read before the rest because DisplaySection, and through it the colour and font lookups
    // below, depends on it. A missing key keeps the type already in the record.
    w.display.displayType = static_cast<WORD>(readInt(ini, "Panel Setup", "DisplayType", w.display.displayType));
    const std::string section = DisplaySection();
    // Terminated: a shorter name must not keep the end of the one before.
    std::snprintf(w.display.sectionName, sizeof w.display.sectionName, "%s", section.c_str());
    m_pDisplayData->SetModelFileName(readString(ini, "Panel Setup", "ModelFileName"));
    w.display.mfgCode = static_cast<WORD>(readInt(ini, "Panel Setup", "ModelCode", 0));
    const auto version = static_cast<WORD>(readInt(ini, "Panel Setup", "ModelSWVersion", 0));
    // The version is stored as one number: 235 becomes major 2 and minor 35. SaveSettings joins
    // them again.
    w.display.firmwareMajor = static_cast<BYTE>(version / 100);
    w.display.firmwareMinor = static_cast<BYTE>(version % 100);
    const int gridMode = readInt(ini, "Pavimo", "GridMode", w.gridMode);
    // A value outside 0 to 2 is ignored and the present mode stays.
    if (gridMode >= 0 && gridMode <= 2) w.gridMode = gridMode;
    ZoomCellSize();
    const struct {
        const char* key;
        WORD bit;
    } switches[] = {{"SnapToGrid", EDIT_SNAP_TO_GRID}, {"WordWrap", EDIT_WORD_WRAP}, {"ShowCropMarks", EDIT_SHOW_CROP_MARKS}};
    for (const auto& s : switches) {
        // A missing key counts as on, and only the lowest bit of the number matters, so 2 switches
        // the option off.
        if (readInt(ini, "Pavimo", s.key, 1) & 1) w.editOptions |= s.bit;
        else w.editOptions &= static_cast<WORD>(~s.bit);
    }
    const std::string face = readString(ini, "Touch Font", "FaceName");
    const NumberGroups data = readNumbers(ini, "Touch Font", "LFData", 13);
    // The list must be one group of exactly 13: five sizes and angles, then eight byte fields in
    // the order of the bytes array. Anything else leaves the touch font untouched.
    if (!face.empty() && data.groups == 1 && data.perGroup == 13) {
        PanelLogFont& f = w.touchFont;
        f.height = data.numbers[0];
        f.width = data.numbers[1];
        f.escapement = data.numbers[2];
        f.orientation = data.numbers[3];
        f.weight = data.numbers[4];
        BYTE* bytes[] = {&f.italic, &f.underline, &f.strikeOut, &f.charSet,
                         &f.outPrecision, &f.clipPrecision, &f.quality, &f.pitchAndFamily};
        for (int i = 0; i < 8; ++i) *bytes[i] = static_cast<BYTE>(data.numbers[5 + i]);
        face.copy(f.faceName, sizeof f.faceName - 1);
        CreateTouchFont();
    }
    // Colours come from the display description alone at this point, whereas the font choice does
    // honour the user's settings.
    LoadDisplayColors(false);
    SelectDefaultFont(true);
}

void CMirakWindow::SaveSettings() {
    const sPANELWINDOW& w = PanelWindow();
    const std::string ini = MainIniFile();
    // The font choice goes to the user settings file, where SelectDefaultFont looks for it. With
    // no font loaded the earlier choice is left in place.
    if (w.fonts[0].faceName[0] != '\0')
        WritePrivateProfileString(DisplaySection().c_str(), "DefaultFont", w.fonts[0].faceName, UserSettingsFile().c_str());
    char zoom[16];
    std::snprintf(zoom, sizeof zoom, "%1d", w.zoom);
    WritePrivateProfileString("Pavimo", "ZoomSize", zoom, ini.c_str());
    writeInt(ini, "Panel Setup", "DisplayType", w.display.displayType);
    // The extra byte ends the text even when the name fills its whole field without a terminator.
    char modelName[sizeof w.display.modelName + 1] = {};
    std::memcpy(modelName, w.display.modelName, sizeof w.display.modelName);
    WritePrivateProfileString("Panel Setup", "ModelName", modelName, ini.c_str());
    writeInt(ini, "Panel Setup", "ModelCode", w.display.mfgCode);
    writeInt(ini, "Panel Setup", "ModelSWVersion", w.display.firmwareMajor * 100 + w.display.firmwareMinor);
    // A model file of the program's Panels folder is stored by its name, which
    // every program folder sharing these settings finds in its own.
    const std::string panels = win32::joinPath(win32::folderOf(DisplaysIniFile()), "Panels");
    const std::string modelFile = win32::pathInFolder(panels, m_pDisplayData->GetModelFileName());
    WritePrivateProfileString("Panel Setup", "ModelFileName", modelFile.c_str(), ini.c_str());
    const bool touch = (w.display.displayFlags & SETUP_TOUCH_USED) != 0;
    writeInt(ini, "Panel Setup", "TouchUsed", touch ? 1 : 0);
    // Written only while touch is in use, so the last touch type survives a spell without it.
    if (touch) writeInt(ini, "Panel Setup", "LastTouch", w.display.touchType);
    writeInt(ini, "Pavimo", "SnapToGrid", (w.editOptions & EDIT_SNAP_TO_GRID) ? 1 : 0);
    writeInt(ini, "Pavimo", "WordWrap", (w.editOptions & EDIT_WORD_WRAP) ? 1 : 0);
    writeInt(ini, "Pavimo", "GridMode", w.gridMode);
    writeInt(ini, "Pavimo", "ShowCropMarks", (w.editOptions & EDIT_SHOW_CROP_MARKS) ? 1 : 0);
}

// Returns a bit for each colour that changed, at its index in kColourKeys: new values for
// "GridColor" (1) and "AttributeColor" (5) give 2 + 32 = 34. Zero means nothing needs rebuilding
// on account of colours.
int CMirakWindow::LoadDisplayColors(bool withUserSettings) {
    sPANELWINDOW& w = PanelWindow();
    const std::string section = DisplaySection();
    const std::string user = UserSettingsFile();
    int changed = 0;
    for (int i = 0; i < PANEL_COLOUR_COUNT; ++i) {
        // The source is chosen per key by presence alone. A user entry that does not hold one
        // group of three numbers is skipped below and leaves the colour as it was, without turning
        // to the display description.
        const bool fromUser = withUserSettings && keyPresent(user, section, kColourKeys[i]);
        const NumberGroups value = fromUser ? readNumbers(user, section, kColourKeys[i], 5)
                                            : readNumbers(DisplaysIniFile(), section, kColourKeys[i], 5);
        if (value.groups != 1 || value.perGroup != 3) continue;
        const std::array<int, 3> colour = {static_cast<int>(value.numbers[0]), static_cast<int>(value.numbers[1]),
                                           static_cast<int>(value.numbers[2])};
        if (colour == w.colours[i]) continue;
        w.colours[i] = colour;
        changed |= 1 << i;
    }
    return changed;
}

void CMirakWindow::ApplyDisplaySetup(bool withUserSettings) {
    sPANELWINDOW& w = PanelWindow();
    BuildBitmapFontObjects();
    // A special page the editor shows keeps the panel's rows.
    CurrentPageRowCount() = GetCurrentPageRowCount();
    // The colours must be in the record before BuildColourObjects makes drawing objects from them.
    LoadDisplayColors(withUserSettings);
    BuildColourObjects();
    if ((w.display.capabilities & SETUP_GRAPHIC_PANEL) == 0) {
        // Character panels place objects by whole cells, so snapping is forced on and the grid
        // equals the cell, whatever the settings said.
        w.editOptions |= EDIT_SNAP_TO_GRID;
        w.gridSizeX = w.display.charWidth;
        w.gridSizeY = w.display.charHeight;
    }
}

std::string CMirakWindow::FontFileOf(const std::string& name) const {
    // A font that the display does not list falls back to its own name as the file: "Small"
    // becomes "Small.FON".
    return readString(DisplaysIniFile(), DisplaySection() + " Fonts", name.c_str(), (name + ".FON").c_str());
}

bool CMirakWindow::FindFontFile(const std::string& file, std::string& path) const {
    if (file.empty()) return false;
    char buffer[MAX_PATH] = "";
    // Equal length is refused as well, since the terminator needs the last byte.
    if (file.size() >= sizeof buffer) return false;
    std::memcpy(buffer, file.c_str(), file.size() + 1);
    // The search works in place: the buffer goes in with the file name and comes back with the
    // path. On failure the caller's path stays unchanged.
    if (!FindPanelFontFile(buffer, sizeof buffer)) return false;
    path = buffer;
    return true;
}

void CMirakWindow::SelectDefaultFont(bool withUserSettings) {
    const std::string section = DisplaySection();
    std::string name;
    // A user entry counts even when empty, as keyPresent tests for the key and not for its value.
    if (withUserSettings && keyPresent(UserSettingsFile(), section, "DefaultFont"))
        name = readString(UserSettingsFile(), section, "DefaultFont");
    else
        name = readString(DisplaysIniFile(), section, "Font");
    m_strFontName = name.substr(0, 32).c_str();
    m_strFontFile = FontFileOf(m_strFontName.str()).c_str();
}

// Accepts a name only if the current display lists it, ignoring case; otherwise the current font
// stays and no message appears. This sets name and file alone, and LoadPanelFont does the loading.
void CMirakWindow::SetFontName(const char* name) {
    if (name == nullptr || *name == '\0' || m_strFontName == name) return;
    for (const std::string& key : sectionKeys(DisplaysIniFile(), DisplaySection() + " Fonts")) {
        if (!win32::equalsIgnoringCase(key, name)) continue;
        m_strFontName = name;
        m_strFontFile = FontFileOf(name).c_str();
        return;
    }
}

bool CMirakWindow::FindsPanelFont(const char* name) const {
    if (name == nullptr || *name == '\0') return false;
    std::string path;
    return FindFontFile(FontFileOf(name), path);
}

// Loads the named font, or the current one for a null name, and refreshes what depends on it. TRUE
// means that a panel font file was found; on FALSE the record carries the fallback face and the
// remaining steps have still run.
BOOL CMirakWindow::LoadPanelFont(const char* name) {
    sPANELWINDOW& w = PanelWindow();
    // Must precede ReadFontKeys, which overwrites m_lineFeed with the new font's value. Without a
    // loaded font there is no earlier value worth keeping.
    if (w.fonts[0].faceName[0] != '\0') m_previousLineFeed = m_lineFeed;
    if (name != nullptr) m_strFontName = name;
    w.currentFont = 0;
    for (PanelLogFont& font : w.fonts) font.faceName[0] = '\0';
    FreePanelFonts();

    std::string path;
    bool found = false;
    if (name != nullptr) {
        m_strFontFile = FontFileOf(name).c_str();
        found = FindFontFile(m_strFontFile.str(), path);
    }
    if (!found) {
        // Search order: the file listed for the requested name, then the font name taken as a file
        // name, then the default font. The message comes before SelectDefaultFont because that
        // call replaces the name it reports.
        found = FindFontFile(m_strFontName.str(), path);
        if (!found && !m_strFontName.IsEmpty()) {
            char text[512];
            std::snprintf(text, sizeof text, kFontMissing, m_strFontName.GetString());
            showMessage(text);
        }
        if (!found) {
            SelectDefaultFont(true);
            found = FindFontFile(m_strFontFile.str(), path);
        }
    }
    std::snprintf(w.fonts[0].faceName, sizeof w.fonts[0].faceName, "%s", found ? m_strFontName.GetString() : kFallbackFace);
    if (!found) path.clear();
    // The panel font's file becomes the editor's one temporary font, so that
    // its face can be drawn and measured.
    const std::string fontFile = upper(path);
    // Both paths are in upper case, so the same file in another spelling does not cause the
    // temporary font to be replaced again.
    if (fontFile != w.fontFile) {
        std::snprintf(w.fontFile, sizeof w.fontFile, "%s", fontFile.c_str());
        if (!fontFile.empty()) CurrentPanelFontServices().ReplaceTemporaryFont(fontFile);
    }
    ReadFontKeys();
    // The temporary font has to be in place by now, as its face is enumerated for the cell size.
    // The sizes taken here feed the font record, CreatePanelFonts and ZoomCellSize below.
    if (found) takeReportedCellSize(EnumeratedCellSize(w.fonts[0].faceName));
    const bool trueTypeSupported = (w.display.capabilities & SETUP_TRUETYPE_SUPPORTED) != 0;
    if (projectLoaded() && trueTypeSupported) {
        if (CurrentPanelFontServices().LoadPanelTrueTypeFonts(w.fonts[0].faceName))
            w.display.capabilities |= SETUP_TRUETYPE_LOADED;
        else
            w.display.capabilities &= static_cast<WORD>(~SETUP_TRUETYPE_LOADED);
    }
    if (found)
        w.fonts[0].charSet = static_cast<BYTE>(readInt(DisplaysIniFile(), FontSection().c_str(), "Character Set", 0));
    w.fonts[0].height = w.display.charHeight;
    w.fonts[0].width = w.display.charWidth;
    // The scaled sizes are made only while the panel takes TrueType texts
    // and their files were loaded.
    CreatePanelFonts();
    ZoomCellSize();
    if (projectLoaded())
        CurrentPanelFontServices().RebuildPanelCharacters((w.display.displayFlags & SETUP_BITMAP_FONT_DISPLAY) != 0);
    // A panel without TrueType texts cannot show a font that exists only
    // as TrueType files: the user picks another.
    if (!trueTypeSupported && CurrentPanelFontServices().LoadPanelTrueTypeFonts(m_strFontName.str())) {
        showMessage(kTrueTypeFontUnsupported);
        CurrentPanelFontServices().RunPanelFontDialog();
    }
    // These tables follow the current font or display, so they are read after the dialog, in which
    // the user may have picked another font.
    ReadFontList();
    LoadListSeparator();
    Load2UnicodeMap();
    return found ? TRUE : FALSE;
}

// The current face's settings: box characters, line feed, blank and
// right-to-left support.
void CMirakWindow::ReadFontKeys() {
    sPANELWINDOW& w = PanelWindow();
    const std::string file = DisplaysIniFile();
    const std::string section = FontSection();
    // The translation and box characters go by the face in the record, the keys below by
    // m_strFontName. The two differ when the fallback face is in use.
    LoadKbdTranslation(w.fonts[0].faceName);
    LoadBoxChars(w.fonts[0].faceName);
    m_lineFeed = static_cast<BYTE>(readInt(file, section.c_str(), "Linefeed", 225));
    m_blank = static_cast<BYTE>(readInt(file, section.c_str(), "BlankChar", 127));
    if (readInt(file, section.c_str(), "RToLSupport", 0) != 0) w.display.capabilities |= SETUP_RIGHT_TO_LEFT;
    else w.display.capabilities &= static_cast<WORD>(~SETUP_RIGHT_TO_LEFT);
}

// "KbdXlat" lists from-code and to-code pairs, the pairs separated by ";";
// the last pair only ends the list ("0,0") and is not entered. A code above
// 255 ends the list early.
BOOL CMirakWindow::LoadKbdTranslation(const char* face) {
    sPANELWINDOW& w = PanelWindow();
    // Cleared before the checks, so a font without a usable table leaves no translation of the
    // previous font behind.
    w.keyboardForward.fill(0);
    w.keyboardReverse.fill(0);
    w.editOptions &= static_cast<WORD>(~EDIT_KEYBOARD_XLAT);
    if (face == nullptr || *face == '\0') return FALSE;
    const NumberGroups pairs = readNumbers(DisplaysIniFile(), std::string(face) + " Font", "KbdXlat", kKbdXlatNumbers);
    if (pairs.groups < 2 || pairs.perGroup != 2) return FALSE;
    // For "65,97;66,98;0,0" there are three pairs and two are entered: forward[65] is 97 and
    // reverse[97] is 65. The check above asks for two groups because a lone one would be just the
    // end mark.
    const std::size_t entered = pairs.numbers.size() / 2 - 1;
    for (std::size_t pair = 0; pair < entered; ++pair) {
        const LONG from = pairs.numbers[2 * pair];
        const LONG to = pairs.numbers[2 * pair + 1];
        // Pairs entered before the break stay in force, and the translation is still switched on.
        if (from < 0 || from > 255 || to < 0 || to > 255) break;
        w.keyboardForward[static_cast<std::size_t>(from)] = static_cast<BYTE>(to);
        // If two codes translate to the same one, the later pair decides the way back.
        w.keyboardReverse[static_cast<std::size_t>(to)] = static_cast<BYTE>(from);
    }
    w.editOptions |= EDIT_KEYBOARD_XLAT;
    return TRUE;
}

void CMirakWindow::ReadFontList() {
    const std::vector<std::string> keys = sectionKeys(DisplaysIniFile(), DisplaySection() + " Fonts");
    // Runs over the fixed table size and not over the keys, so slots left from a longer list are
    // emptied. Keys beyond kFontListSize are dropped.
    for (int i = 0; i < kFontListSize; ++i) {
        const bool listed = i < static_cast<int>(keys.size());
        m_fontNames[i] = listed ? keys[i].c_str() : "";
        std::string path;
        m_fontFound[i] = listed && FindFontFile(keys[i] + ".fon", path) ? 1 : 0;
        m_trueType[i] = listed && CurrentPanelFontServices().LoadPanelTrueTypeFonts(keys[i]) ? 1 : 0;
        // Stored one below the INI value: 33 becomes 32, and a listed font without the key gets
        // -1. Unlisted slots hold 0.
        m_bigCharStart[i] = listed ? readInt(DisplaysIniFile(), (keys[i] + " Font").c_str(), "BigCharStart", 0) - 1 : 0;
    }
}

int CMirakWindow::GetFontFlag(const char* name) const {
    for (int i = 0; i < kFontListSize; ++i)
        if (name != nullptr && !m_fontNames[i].IsEmpty() && win32::equalsIgnoringCase(m_fontNames[i].str(), name))
            return m_trueType[i];
    return 0;
}

void CMirakWindow::LoadListSeparator() {
    m_listSeparator = ';';
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "Control Panel\\International", 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    char value[16] = "";
    DWORD size = sizeof value;
    // Only the first character is used. A value too long for the buffer makes the query fail, and
    // the semicolon stays.
    if (RegQueryValueEx(key, "sList", nullptr, nullptr, reinterpret_cast<LPBYTE>(value), &size) == ERROR_SUCCESS &&
        value[0] != '\0')
        m_listSeparator = value[0];
    RegCloseKey(key);
}

void CMirakWindow::Load2UnicodeMap() {
    m_2Unicode.clear();
    // Set before the table is parsed, so a font without one is not looked up in the file again at
    // each conversion.
    m_b2UnicodeLoaded = TRUE;
    const NumberGroups pairs = readNumbers(DisplaysIniFile(), FontSection(), "2Unicode", kMax2UnicodeNumbers);
    m_b2UnicodePresent = FALSE;
    if (pairs.groups == 0 || pairs.perGroup != 2) return;
    // Packs the panel code into the high word and the Unicode value into the low word: the pair
    // 128, 8364 becomes 0x008020AC.
    for (std::size_t i = 0; i + 1 < pairs.numbers.size(); i += 2)
        m_2Unicode.push_back((static_cast<std::uint32_t>(pairs.numbers[i] & 0xFFFF) << 16) |
                             static_cast<std::uint32_t>(pairs.numbers[i + 1] & 0xFFFF));
    m_b2UnicodePresent = m_2Unicode.empty() ? FALSE : TRUE;
}

WORD CMirakWindow::PanelCharToUnicode(WORD code) {
    if (!m_b2UnicodeLoaded) Load2UnicodeMap();
    // Only the low byte is looked up. A code without a pair stands for itself, and if several
    // pairs share a code the last one counts, since the loop does not stop at a match.
    const WORD panel = code & 0xFF;
    WORD result = panel;
    for (const std::uint32_t pair : m_2Unicode)
        if ((pair >> 16) == panel) result = static_cast<WORD>(pair & 0xFFFF);
    return result;
}

BYTE CMirakWindow::UnicodeToPanelChar(WORD code) {
    if (!m_b2UnicodeLoaded) Load2UnicodeMap();
    // Here the first match counts. The table goes before the direct route below, so a code up to
    // 255 can still be mapped to a different panel character.
    for (const std::uint32_t pair : m_2Unicode)
        if ((pair & 0xFFFF) == code) return static_cast<BYTE>(pair >> 16);
    if (code <= 0xFF) return static_cast<BYTE>(code);
    char hex[8], text[256];
    std::snprintf(hex, sizeof hex, "%x", code);
    std::snprintf(text, sizeof text, kMissingUnicodeChar, hex, m_strFontName.GetString());
    showMessage(text);
    // After the message the low byte serves as a substitute: an unmapped 0x20AC becomes 0xAC.
    return static_cast<BYTE>(code & 0xFF);
}

WORD* CMirakWindow::PanelStringToUnicode(const CString& text) {
    const std::string bytes = text.str();
    // The block belongs to the caller and must be released with free. The one extra zeroed word
    // ends the string; null is returned if memory runs out.
    auto* out = static_cast<WORD*>(std::calloc(bytes.size() + 1, sizeof(WORD)));
    if (out == nullptr) return nullptr;
    for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = PanelCharToUnicode(static_cast<BYTE>(bytes[i]));
    return out;
}

CString CMirakWindow::UnicodeToPanelString(const WORD* text) {
    std::string out;
    // Each character that has no panel code brings up its own message. A null text gives an empty
    // string.
    for (; text != nullptr && *text != 0; ++text) out.push_back(static_cast<char>(UnicodeToPanelChar(*text)));
    return out.c_str();
}

BOOL CMirakWindow::LoadBoxChars(const char* face) {
    if (face == nullptr || *face == '\0') return FALSE;
    const std::string section = std::string(face) + " Font";
    NumberGroups box = readNumbers(DisplaysIniFile(), section, "BoxChars", kMaxBoxNumbers);
    // Without a "BoxChars" entry the characters already held stay and the connecting ones are
    // still read. An entry whose groups have eight numbers or fewer is rejected before anything
    // changes.
    if (box.groups > 0) {
        if (box.perGroup <= 8) return FALSE;
        for (LONG& n : box.numbers)
            if (n < 32 || n > 254) n = 32;
        for (int row = 0; row < 2; ++row) {
            const std::size_t start = static_cast<std::size_t>(row) * static_cast<std::size_t>(box.perGroup);
            for (int i = 0; i < 8 && start + i < box.numbers.size(); ++i)
                m_boxChars[row][2 + i] = static_cast<BYTE>(box.numbers[start + static_cast<std::size_t>(kBoxRowPositions[i])]);
        }
    }
    m_boxConnect.clear();
    const NumberGroups connect = readNumbers(DisplaysIniFile(), section, "BoxConnectChars", kMaxBoxNumbers);
    // Takes the last group alone: for two groups of 3 it copies numbers 3 to 5. The size check
    // keeps the start from falling before the list when the numbers were cut short.
    if (connect.groups > 0 && connect.perGroup > 0 && connect.numbers.size() >= static_cast<std::size_t>(connect.perGroup))
        for (auto it = connect.numbers.end() - connect.perGroup; it != connect.numbers.end(); ++it)
            m_boxConnect.push_back(static_cast<BYTE>(*it));
    return TRUE;
}

// The page is at least 32 rows high, and larger only if the display is: 8 rows give 32, 40 give
// 40.
int CMirakWindow::GetPageRowCount() const { return std::max<int>(PanelWindow().display.rows, 32); }

int CMirakWindow::GetPageColumnCount() const { return std::max<int>(PanelWindow().display.columns, 80); }

int CMirakWindow::GetCurrentPageRowCount() const {
    const sPANELWINDOW& w = PanelWindow();
    const bool special = (w.editOptions & EDIT_SPECIAL_PAGE) != 0;
    const bool touch = (w.display.displayFlags & SETUP_TOUCH_USED) != 0 && w.display.touchType > 2;
    // Special pages, and panels using a touch type above 2, get the display's real rows: a display
    // of 8 rows gives 8 here and not 32.
    return special || touch ? w.display.rows : GetPageRowCount();
}

void CMirakWindow::SetModelVersion(int version) {
    if (!m_pDisplayData->GetModelFileName().empty())
        m_pDisplayData->ReadModelDescriptionFile(m_pDisplayData->GetModelFileName(), version, FALSE);
    // Written after the description is read, so the record ends up with the requested version
    // whatever that read left in it.
    PanelWindow().display.firmwareMajor = static_cast<BYTE>(version / 100);
    PanelWindow().display.firmwareMinor = static_cast<BYTE>(version % 100);
}

// The touch-screen table of the display description: "TS<type>" holds the
// type, the touch grid's columns and rows, and a flag. Columns or rows of 0
// leave the grid to the text grid, which a bank transfer must then supply.
BOOL CMirakWindow::IsModelEntryIncomplete() const {
    const WORD touchType = PanelWindow().display.touchType;
    const std::string key = "TS" + std::to_string(touchType);
    const NumberGroups entry = readNumbers(DisplaysIniFile(), "Touchscreens", key.c_str(), 8);
    // A missing entry, or one whose first number is another type, is not reported as incomplete.
    // For type 3, "3,0,8,1" under "TS3" returns TRUE and "3,16,8,1" returns FALSE.
    if (entry.groups != 1 || entry.numbers.size() < 3 || entry.numbers[0] != touchType) return FALSE;
    return entry.numbers[1] == 0 || entry.numbers[2] == 0 ? TRUE : FALSE;
}
