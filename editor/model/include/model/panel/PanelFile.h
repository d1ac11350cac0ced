// Readers of the panel model descriptions: CDisplaysFile reads one display
// type's section "DTYPE<n>" of DISPLAYS32.INI, CPanelFile one panel model
// description file with its sections "Model", "Display", "Firmware",
// "Attributes" and the per-firmware sections "Attributes.vNNNN". Missing
// files, sections and keys read as absent; malformed numbers as absent.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"
#include "pavimomodel_export.h"

namespace model {

// The file names the readers use: DISPLAYS32.INI and Pavimo32.ini in the
// program folder unless set (tests point them elsewhere).
PAVIMOMODEL_EXPORT const std::string& DisplaysFileName();
PAVIMOMODEL_EXPORT void SetDisplaysFileName(std::string name);
PAVIMOMODEL_EXPORT const std::string& MainIniFileName();
PAVIMOMODEL_EXPORT void SetMainIniFileName(std::string name);

// A choice list "text;number|text;number|...:default" or a number list
// "n|n|n:default": the items' numbers in order and the default index.
struct PAVIMOMODEL_EXPORT NumberList {
    std::vector<std::optional<LONG>> numbers;
    std::optional<int> defaultIndex;
    // Position of a number in the list, -1 when absent.
    int PositionOf(LONG value) const;
    std::optional<LONG> At(int index) const;
    // The default item's number (item 0 without a default); absent when the
    // list is empty or the default index is at or past its end.
    std::optional<LONG> Default() const;
};
PAVIMOMODEL_EXPORT NumberList ParseNumberList(const std::string& text);

// Number lists of the display description file: numbers separated by ',' or
// '.' form a group, groups are separated by ';'. `out` receives the group
// count, the count of numbers in the last group, then every number; at most
// `capacity` - 2 numbers fit, and reaching the capacity fails, as does a
// number longer than 31 characters. `count`, when given, receives how many
// numbers were stored.
PAVIMOMODEL_EXPORT bool ParseRangeNumbers(const char* text, LONG* out, int capacity, int* count = nullptr);
// Item `index` of a ','-separated list is a non-zero number; items past the
// end are no.
bool GetListItemFlag(const char* text, int index);
// "red,green,blue"; missing numbers are 0.
std::array<LONG, 3> ParseColorTriple(const char* text);
// The key names of a section, as far as a list of `size` bytes holds them.
PAVIMOMODEL_EXPORT std::vector<std::string> ProfileKeyNames(const char* section, const std::string& file, DWORD size);
// "DTYPE<type>" and "TS<type>".
std::string FormatDisplayTypeSection(int displayType);
std::string FormatTouchScreenKey(int touchType);

class PAVIMOMODEL_EXPORT CDisplaysFile {
public:
    // The display type's touch screen comes from "TSType" of its section
    // unless `touchType` names one (a model file's own "TouchScreenType").
    explicit CDisplaysFile(int displayType, LONG touchType = -1);

    const std::string& Section() const { return section_; }
    bool HasSection() const;
    std::optional<std::string> GetString(const char* key) const;
    std::optional<LONG> GetInt(const char* key) const;
    // Item `index` (0-based) of a comma-separated list is a number not 0; a
    // missing item counts as 0.
    bool IsListItemSet(const char* key, int index) const;
    // Three comma-separated numbers; absent unless all three are there.
    std::optional<std::array<LONG, 3>> GetColour(const char* key) const;
    // 4 when item 3 of "ExtSemiGraphics" is set, else 1.
    int ColourCount() const { return IsListItemSet("ExtSemiGraphics", 3) ? 4 : 1; }

    // The display's touch screen ("TSType" of the section, -1 for none) as
    // the "Touchscreens" section describes it ("TS<type>": type, columns,
    // rows, flag). Each answers only when the description is of the
    // display's touch screen; columns and rows of 0 mean the text grid's.
    std::optional<LONG> GetTouchType() const;
    std::optional<LONG> GetTouchColumns() const;
    std::optional<LONG> GetTouchRows() const;
    // 1 when bit 0 of the touch screen's flag is clear.
    std::optional<LONG> GetTouchFlag() const;
    // A touch screen whose description gives no columns or no rows.
    bool HasGridlessTouch() const;
    bool HasAttribute(const char* key, const char* word) const;
    // The "<section> Fonts" section: its key names and values ("?" is none).
    std::vector<std::string> GetFontSectionKeys() const;
    std::optional<std::string> GetFontValue(const char* key) const;
    // "BigCharStart" and "Character Set" of the section "<font> Font".
    LONG GetFontBigCharStart(const char* font, LONG fallback) const;
    LONG GetFontCharacterSet(const char* font) const;

private:
    struct TouchScreen {
        LONG type = -1;
        LONG columns = 0;
        LONG rows = 0;
        WORD flags = 0;
    };
    // The description of the display's touch screen; none when the display
    // has none or the table does not describe it.
    std::optional<TouchScreen> ReadTouchScreen() const;

    std::string section_;
    LONG touchType_ = -1;
};

class PAVIMOMODEL_EXPORT CPanelFile {
public:
    // Version sections of the firmware parts of a model file.
    static constexpr int kModel = -1;
    static constexpr int kDisplay = -2;
    static constexpr int kFirmware = -3;
    static constexpr int kAttributes = 0;

    // A model file and its display type: the file's own "DisplayCode" for
    // every model but the generic one, which takes `displayCode` (its own
    // "DisplayCode" too when none is given).
    explicit CPanelFile(std::string path, int displayCode = -1);

    const std::string& Path() const { return path_; }
    // The model file of the generic panel (its "MfgCode" is -1).
    bool IsGeneric() const { return generic_; }
    const CDisplaysFile& Displays() const { return displays_; }

    // A value of a section: the fixed sections above, or for a version above
    // 0 the "Attributes.vNNNN" section of that version, falling back to the
    // next lower version the file lists, down to "Attributes".
    std::optional<std::string> GetString(const char* key, int version) const;
    std::optional<LONG> GetInt(const char* key, int version) const;
    // A choice list (with ":") counts as found and, when asked, puts its
    // default index into `out`; a plain number puts that number. False, with
    // `out` unchanged, when the key is missing or holds neither.
    bool GetSupport(const char* key, int version, LONG& out, bool takeListDefault) const;
    bool IsChoiceList(const char* key, int version) const;
    // A size: a number, times 1024 when the text says "kbyte".
    std::optional<LONG> GetSize(const char* key, int version) const;
    NumberList GetList(const char* key, int version) const;
    // "InternalProjectMemory" at the position of a panel memory value in
    // "PanelMemory"; 22 when absent.
    LONG InternalProjectMemory(LONG memory, int version) const;
    bool UsesMemoryCard() const;

    // The versions with their own "Attributes.vNNNN" section: 0 first, then
    // "Attributes"/"Versions" ascending ("ShowOnlyVersions" for the versions
    // offered to the user).
    const std::vector<WORD>& Versions() const;
    std::vector<WORD> ShowOnlyVersions() const;
    bool IsVersionListed(int version) const;
    // The highest listed version below, and the lowest above, `version`.
    std::optional<int> PreviousVersion(int version) const;
    std::optional<int> NextVersion(int version) const;
    int LatestVersion() const;
    // "v4.50" style texts are not versions: "450", " v450" and "V450" are.
    static int ParseVersion(const char* text);
    // 405 is "4.05".
    static std::string FormatVersion(int version);

    // "VideoChannels": channels (1 to 3, 3 by default) and the second number
    // (1 to 2, 1 by default); absent when the key is.
    std::optional<std::pair<int, int>> GetVideoChannels(int version) const;
    // "Firmware"/"Downloadable": the default after ':' or the plain number.
    LONG GetDownloadableDefault() const;
    bool IsDownloadableSelectable() const;
    // "Firmware"/"Types" and "Firmware"/"Boot<NNN>".
    std::vector<WORD> FirmwareTypes() const;
    std::vector<WORD> BootList(int firmwareType) const;
    // Element `index` of the firmware type's boot list, whose element 0 is
    // the type itself: past the end that type. False, with 0, when the file
    // has no boot list for the type.
    bool GetBootListValue(int index, int firmwareType, WORD& value) const;

    static std::string SectionName(int selector);

private:
    std::vector<std::string> SectionsFor(int version) const;
    static std::vector<WORD> ParseVersionList(const std::string& text);

    std::string path_;
    bool generic_ = false;
    CDisplaysFile displays_;
    mutable std::optional<std::vector<WORD>> versions_;
};

}  // namespace model
