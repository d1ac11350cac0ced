// The inverter drivers whose models, commands and parameters come from the
// plug-in's INI file: the tables built from the file, the member settings and
// the framework description over them.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "plcframework/DriverDescription.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace plc::inverter {

// Data format ids.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kCounter };
inline constexpr WORD kFormatCount = 14;

// Entry indexes with a meaning of their own.
inline constexpr std::size_t kCommandEnd = 80;       // 0..79 commands
inline constexpr std::size_t kFreeformEnd = 95;      // 80..94 freeform parameters
inline constexpr std::size_t kPanelMemory = 96;      // the panel's internal memory
inline constexpr std::size_t kKeyInformation = 97;
inline constexpr std::size_t kFirstParameter = 100;  // parameter p is entry p + 100
inline constexpr int kMaxModels = 10;

// One value type an entry can have (index = type code).
struct TypeRow {
    BYTE elementSize = 0;
    WORD format = 0;       // the preferred data format
    bool isSigned = false;
    bool text = false;     // a string: offsets 0..60
    bool hexWords = true;  // BYTE(Bin) and WORD(Bin) fields may show hexadecimal
    bool hexDword = false; // DBLE WORD(Bin) fields may show hexadecimal
    bool asciiField = false;  // an ASCII field may read the entry (besides the any-format mark)
};

// A member's parameter groups on the reference page: group 1 the panel's
// memory (and whatever lies in no group), groups 2..12 ranges of parameter
// numbers. Rows by model; models without a row have only group 1.
inline constexpr int kGroupCount = 12;
struct GroupTable {
    // Per model (index 0 unused): the first parameter number of groups 2..12
    // (index 2..12), and the end of group 12 at index 13.
    std::span<const std::array<WORD, kGroupCount + 2>> starts;
    // The area a chosen group takes (index 1..12) and the list's end (13).
    std::span<const std::array<WORD, kGroupCount + 2>> firstAreas;
    UINT names = 850;  // group g is named by string names + g
    int intelligentTerminals = 3;  // the group offered only to fields marked for it
};

// How the INI value lists of a member are laid out.
enum class ValueLists : BYTE {
    Full,    // commands c, x, a, t; parameters p, r, a, t, k, b
    Short,   // commands c, a, t; parameters p, a, t
    Ranged,  // commands c, a, t; parameters p, a, t, decimals, lowest, highest
};

// Where the panel's address record keeps its fields (node at 0, the panel
// area code in the word at 1).
struct PanelLayout {
    BYTE size = 8;
    BYTE offsetAt = 3;    // the element offset in bytes (a word)
    BYTE typeAt = 7;      // the type byte
    BYTE wordAt = 5;      // the real-address word; 0: none
    BYTE subIndexAt = 0;  // the sub-index byte; 0: none
};

// What a parameter entry sends as its panel area code.
enum class ParameterPanelCode : BYTE {
    FromCode,  // 0x6063 less the area code
    Number,    // the parameter number (area code less 100)
};

struct Entry;

struct Member {
    WORD protocol = 0;
    const char* familyText = "";       // head of the controller string
    const char* unnamedModel = "";     // the model text of model 1 without ModelString
    bool nameFullStop = false;         // a model's text is its name and "."
    ValueLists values = ValueLists::Full;
    std::span<const TypeRow> types;    // rows 0..N, row 0 unused
    bool keyInformationEntry = true;   // entry 97 is made (absent) beside entry 96
    bool missingFileMessage = true;    // a missing file is told once per process
    bool loadsOnce = false;            // a successful load is never repeated
    PanelLayout panel;
    ParameterPanelCode parameterPanelCode = ParameterPanelCode::FromCode;
    // The address's second number (real-address word or sub-index, byte 10 of
    // the address) runs 0..blockMax on every entry but the panel memory.
    WORD blockMax = 0xFFFF;
    bool subIndexByte = false;          // the second number is one byte; the register word follows it at 11
    std::size_t maxEntries = 2000;      // entry indexes below it
    std::size_t minEntryCount = 98;
    bool parameterHex = true;           // ParameterInfo items may be hexadecimal after "0x"
    DWORD panelMemoryMaxOffset = 511;
    WORD defaultArea = 1;               // a new field's area and the way back's fallback
    UINT codeText = 0;                  // a parameter's address text: this format with its number; 0: its name
    bool optimizesEveryFormat = false;  // every format joins optimised reads (else BIT on Boolean entries)
    BYTE readBlock = 1;                 // bytes of an optimised read block
    bool codeIndexEdit = false;         // the index edit shows and takes a parameter's number
    bool limitsFromEntry = false;       // a parameter's default limits are its lowest and highest value
    bool floatFormat = false;           // format 9 is FLOAT (an IEEE single), else COUNTER
    bool entryDecimals = false;         // choosing a parameter sets the field's decimals and scaling from it
    // The member's own parts of the description (setup dialog controls, ...); null: none.
    void (*describe)(DriverDescription& d) = nullptr;
    // The family's format rule for an entry (null: the preferred format of
    // the entry's type for fields, a value that fits for tags).
    bool (*allowsFormat)(std::size_t index, const Entry& entry, WORD displayType, bool tag, WORD format) = nullptr;
    // Address text of an entry below 100: this head, or the entry's name when null.
    const char* internalPrefix = "INT";
    const char* registerSeparator = "";  // after a freeform entry's register in the text
    bool hidesNodeControls = true;     // the setup dialog hides the node edit and "Access Multiple"
    // The area code is the entry index itself (no parameter registers); a
    // parameter goes to the panel as its number, else as 0x6063 less its code.
    bool areaCodeIsIndex = false;
    bool commandIndexHex = true;       // the index edit shows a command's area code in hexadecimal
    // Entries with access code 2 only for fields marked for them (usage bit 7).
    bool accessTwoMarked = false;
    bool parsesText = false;           // address texts are read back (ParseInverterAddress)
    bool intTextsOnly = false;         // only texts of "INT" and a digit are read, from the current area on
    const GroupTable* groups = nullptr;  // the page's group level; null: none
    BYTE baudRate = 5;
    BYTE parity = 2;
    BYTE maxNode = 127;
};

// Supplied by each member.
const Member& ThisMember();

// Entry flags byte.
inline constexpr BYTE kPresent = 0x01;
inline constexpr BYTE kAnyFormat = 0x02;

struct Entry {
    BYTE flags = 0;      // bit 0 present, bit 1 any-format mark, bits 2-3 access, bits 4-7 type
    std::string name;
    LONG reg = 0;        // a parameter's register
    DWORD key = 0;       // a parameter's key, the real-address word
    BYTE bitCode = 0;    // 100..107: bit 1..8 of the parameter
    BYTE decimals = 255; // a parameter's decimals, 255: no fixed point
    LONG lowest = 0;     // a parameter's lowest and highest value
    LONG highest = 0;
    bool present() const { return (flags & kPresent) != 0; }
    BYTE access() const { return static_cast<BYTE>((flags >> 2) & 3); }
    BYTE type() const { return static_cast<BYTE>(flags >> 4); }
};

struct ModelTable {
    bool named = false;
    std::string name;
    WORD parameterBase = 20480;
    std::vector<Entry> entries;  // entry count of them
    std::vector<WORD> areaIndex; // per area code below the entry count: its entry index
};

struct Tables {
    std::vector<ModelTable> models;  // index 0 unused; size = the model bound (0: nothing loaded)
    std::size_t entryCount = 0;
    bool loaded = false;
};

// Reads the whole file into `tables`; false (and the tables as far as they
// were built) when a table cannot be had. Names of entries 96 and 97 are given.
bool ReadParameterFile(const char* path, const Member& member, const std::string& panelMemoryName,
                       const std::string& keyInformationName, Tables& tables);
// The driver's own reading of a number list (the ParameterInfo values): at
// most `capacity` items into items; false when the text has none or more.
bool ParseIniNumberList(const char* text, std::vector<LONG>& items, std::size_t capacity, bool hex = true);

// The module's tables, and building them from the plug-in's INI file.
const Tables& LoadedTables();
int LoadParameterIni();
// The message of a missing parameter file, once per process, when the file was missing.
void TellMissingParameterFile();

// Entry lookups by model and area code; null when the model or the code is not
// valid or the entry absent (`EntryAt` also answers absent entries).
const Entry* EntryAt(WORD model, std::size_t index);
std::size_t FindEntryByAreaCode(WORD model, WORD code);
WORD GetEntryAreaCode(WORD model, std::size_t index);
const Entry* EntryOfArea(WORD model, WORD code);
const TypeRow* TypeOf(const Entry& entry);
// The model's text ("." with false for an invalid model).
bool ModelText(WORD model, std::string& text);

// Panel area code and type byte of an address's area.
WORD PanelAreaCode(WORD model, WORD code, WORD registerWord);
BYTE PanelTypeByte(WORD model, WORD code);

// The model the format and access tables answer for (the last setup's).
WORD CurrentModel();

// The description over the tables; rebuilt after every load.
void RebuildDescription();
DriverDescription& MutableDescription();

// Address text and page.
BOOL FormatInverterAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                           int blockForm);
BOOL ParseInverterAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);
void SetInverterPage(DriverDescription& d);
// Groups of the reference page.
int GetAreaGroup(WORD model, WORD area);
WORD GetGroupFirstArea(WORD model, int group);
void SetInverterSetupDialog(DriverDescription& d);

}  // namespace plc::inverter
