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

namespace model {

// The file names the readers use: DISPLAYS32.INI and Pavimo32.ini in the
// program folder unless set (tests point them elsewhere).
const std::string& DisplaysFileName();
void SetDisplaysFileName(std::string name);
const std::string& MainIniFileName();
void SetMainIniFileName(std::string name);

// A choice list "text;number|text;number|...:default" or a number list
// "n|n|n:default": the items' numbers in order and the default index.
struct NumberList {
    std::vector<std::optional<LONG>> numbers;
    std::optional<int> defaultIndex;
    // Position of a number in the list, -1 when absent.
    int PositionOf(LONG value) const;
    std::optional<LONG> At(int index) const;
};
NumberList ParseNumberList(const std::string& text);

class CDisplaysFile {
public:
    explicit CDisplaysFile(int displayType);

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

private:
    struct TouchScreen {
        LONG type = -1;
        LONG columns = 0;
        LONG rows = 0;
    };
    // The description of the display's touch screen; none when the display
    // has none or the table does not describe it.
    std::optional<TouchScreen> ReadTouchScreen() const;

    std::string section_;
};

class CPanelFile {
public:
    // Version sections of the firmware parts of a model file.
    static constexpr int kModel = -1;
    static constexpr int kDisplay = -2;
    static constexpr int kFirmware = -3;
    static constexpr int kAttributes = 0;

    explicit CPanelFile(std::string path);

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

private:
    std::vector<std::string> SectionsFor(int version) const;

    std::string path_;
    bool generic_ = false;
    CDisplaysFile displays_;
};

}  // namespace model
