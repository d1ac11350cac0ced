// The program folder as the build leaves it (what `make run` starts): every
// settings file a program reads from it is there and holds what its reader
// needs, so that no feature of a fresh installation is a dead end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "glyphs/FontSettings.h"
#include "glyphs/PanelFontFile.h"
#include "images/RomOptions.h"
#include "keypad/KeyCodes.h"
#include "keypad/ModelSheet.h"
#include "model/panel/PanelFile.h"
#include "model/panel/PanelMap.h"
#include "rpproject/CDisplaysInfo.h"
#include "testsupport/FreeTypeReader.h"
#include "transfer/CodecCalls.h"
#include "win32/ini.h"
#include "win32/path.h"

namespace {

namespace fs = std::filesystem;

// The name may hold a subfolder with '/', as "Panels/userset.dat" does below.
fs::path programFile(const std::string& name) { return fs::path(win32::programFolder()) / name; }
std::string displaysIni() { return programFile("DISPLAYS32.INI").string(); }

// With a null key name GetPrivateProfileString fills the buffer with all key names of the section,
// each ended by a NUL and the whole list by one more, so the walk stops at the first empty name. A
// section without keys gives an empty list. Names beyond the 16384 characters of the buffer are
// cut off.
std::vector<std::string> keysOf(const std::string& section, const std::string& file) {
    std::vector<char> names(16384, '\0');
    GetPrivateProfileString(section.c_str(), nullptr, "", names.data(), static_cast<DWORD>(names.size()), file.c_str());
    std::vector<std::string> keys;
    for (const char* name = names.data(); *name != '\0'; name += std::strlen(name) + 1) keys.emplace_back(name);
    return keys;
}

// A missing section, a missing key and an empty value all come back as an empty string, which the
// numbered lists below take as their end. A value longer than 2047 characters is cut short.
std::string valueOf(const std::string& section, const std::string& key, const std::string& file) {
    char value[2048] = {};
    GetPrivateProfileString(section.c_str(), key.c_str(), "", value, sizeof value, file.c_str());
    return value;
}

// A missing key gives -777, a number none of the checks below expects. The cast turns the unsigned
// result back into that negative number.
int intOf(const std::string& section, const char* key, const std::string& file) {
    return static_cast<int>(GetPrivateProfileInt(section.c_str(), key, -777, file.c_str()));
}

// The display type sections the models of "Panel Model" name: DTYPE<n>.
std::vector<std::string> shippedDisplayTypes() {
    std::vector<std::string> types;
    for (const std::string& model : keysOf("Panel Model", displaysIni())) {
        const std::string type = valueOf("Panel Model", model, displaysIni());
        // Models can share a display type. Each type is kept once, in the order in which the
        // models first name it, so the font test reads no font twice on that account.
        if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    }
    return types;
}

class ProgramFolder : public ::testing::Test {
protected:
    // GoogleTest runs this before the body of each TEST_F, so the displays file is named before a
    // test makes its first CPanelFile.
    void SetUp() override { model::SetDisplaysFileName(displaysIni()); }
};

TEST_F(ProgramFolder, EveryFileAProgramReadsIsThere) {
    // EXPECT rather than ASSERT, so one run names every file that is absent. A folder that bears
    // one of these names fails too.
    for (const char* name : {"Pavimo32.ini", "DISPLAYS32.INI", "Panels/userset.dat", "KeyCodes.txt", "displays.ini",
                             "P32MPLC140.ini", "P32MPLC142.ini", "P32MPLC147.ini", "P32MPLC158.ini", "P32MPLC160.ini",
                             "P32MPLC191.ini", "VT100.INI"})
        EXPECT_TRUE(fs::is_regular_file(programFile(name))) << name;
}

// The Modbus TCP tag import's models each map controller segments onto
// Modbus references, ranges that do not overlap.
TEST_F(ProgramFolder, TheTagImportModelsHaveTheirRanges) {
    const std::string ini = programFile("P32MPLC160.ini").string();
    int models = 0;
    // Models are numbered from 1 without gaps, and the first empty ModelN ends the walk. With
    // Model1 and Model3 alone the count would be 1, and the comparison with 2 at the end would
    // fail.
    for (; !valueOf("Models", "Model" + std::to_string(models + 1), ini).empty(); ++models) {
        const std::string model = valueOf("Models", "Model" + std::to_string(models + 1), ini);
        SCOPED_TRACE(model);
        std::vector<std::pair<long, long>> destinations;
        // POURefN alone decides how many segments a model has. Once it is there, SourceN and
        // DestinationN must be there as well, each a pair of numbers with a comma between.
        for (int n = 1; !valueOf(model, "POURef" + std::to_string(n), ini).empty(); ++n) {
            EXPECT_LE(std::stoi(valueOf(model, "POURef" + std::to_string(n), ini)), 4);
            const std::string source = valueOf(model, "Source" + std::to_string(n), ini);
            const std::string destination = valueOf(model, "Destination" + std::to_string(n), ini);
            // These two checks come before the parsing: without a comma find gives npos, npos + 1
            // wraps to 0, and the end would be read from the same place as the start and pass
            // unnoticed.
            ASSERT_NE(source.find(','), std::string::npos) << n;
            ASSERT_NE(destination.find(','), std::string::npos) << n;
            // stol stops at the first character that is not part of the number, so "1,9999" gives
            // the start 1, and the text after the comma gives the end 9999.
            const long start = std::stol(destination), end = std::stol(destination.substr(destination.find(',') + 1));
            EXPECT_LE(start, end);
            EXPECT_LE(std::stol(source), std::stol(source.substr(source.find(',') + 1))) << n;
            destinations.emplace_back(start, end);
        }
        // An empty list would run through the overlap loop without a single comparison and pass.
        ASSERT_FALSE(destinations.empty());
        // Once sorted by start, neighbours are all that has to be compared. Both ends belong to a
        // range, hence the strict comparison: 1 to 100 followed by 101 to 200 passes, 1 to 100
        // followed by 100 to 200 does not.
        std::sort(destinations.begin(), destinations.end());
        for (std::size_t i = 1; i < destinations.size(); ++i) EXPECT_LT(destinations[i - 1].second, destinations[i].first);
    }
    EXPECT_EQ(models, 2);
}

// Goes from the panel map to each model's file, and from there to each firmware version it offers.
// A failed EXPECT lets the walk go on, while a failed ASSERT ends it for the remaining models too.
// The two SCOPED_TRACE lines add the model and the version to each message.
TEST_F(ProgramFolder, EveryShippedModelIsAValidModelOfADescribedDisplayType) {
    panelfiles::CPanelMap map;
    ASSERT_TRUE(map.Load(programFile("Panels").string()));
    std::vector<std::string> names;
    for (const auto& entry : map.Entries()) names.emplace_back(entry.modelName);
    EXPECT_EQ(names, (std::vector<std::string>{"MK40", "MG320", "MC640", "MC800"})) << "in display order";
    const std::string mainIni = programFile("Pavimo32.ini").string();
    for (const auto& entry : map.Entries()) {
        SCOPED_TRACE(entry.modelName);
        const model::CPanelFile file(entry.path);
        // The editor's start-up reads the display type; the model list of the
        // new-project wizard offers only models whose display type is described.
        ASSERT_TRUE(file.Displays().HasSection());
        // Panel Setup shows the description as it is, less the quotes around it.
        const std::string description = file.GetString("Description", model::CPanelFile::kModel).value_or("");
        EXPECT_FALSE(description.empty());
        EXPECT_EQ(description.front() == '"', description.back() == '"') << description;
        EXPECT_TRUE(file.Displays().GetInt("Rows").has_value());
        const std::vector<WORD> offered = file.ShowOnlyVersions();
        ASSERT_GT(offered.size(), 1u) << "0 and at least one firmware version";
        for (WORD version : offered) {
            // 0 stands in the list without being a firmware version, so there is nothing to look
            // up for it. This is also why the list must hold more than one entry.
            if (version == 0) continue;
            SCOPED_TRACE(version);
            EXPECT_TRUE(file.IsVersionListed(version));
            // The ROM options and the panel image codec know every version offered.
            transfer::CapabilityNumbers numbers{};
            // The part after the dot gets no leading zero: 410 becomes "4.10", but 405 becomes
            // "4.5". The keys of the PanelCapabilities section have to be written the same way.
            const std::string key = std::to_string(version / 100) + "." + std::to_string(version % 100);
            EXPECT_FALSE(valueOf("PanelCapabilities", key, mainIni).empty()) << key;
            // Only the return value counts here; the numbers are not looked at afterwards.
            EXPECT_TRUE(transfer::LookupPanelCapabilities(mainIni, key, numbers));
            // Panel Setup's memory list: the three lists go together, and the
            // default is one of them.
            const model::NumberList memory = file.GetList("PanelMemory", version);
            // Three empty lists would agree in length, so the comparisons below mean something
            // only once this one is known to hold entries.
            ASSERT_FALSE(memory.numbers.empty());
            EXPECT_EQ(file.GetList("InternalProjectMemory", version).numbers.size(), memory.numbers.size());
            EXPECT_EQ(file.GetList("BlockSize", version).numbers.size(), memory.numbers.size());
            EXPECT_TRUE(memory.Default().has_value());
            LONG trends = 0;
            // A size for trends is asked for only where the version reports trend support with a
            // value other than 0. A model without trends may leave it out.
            if (file.GetSupport("TrendSupport", version, trends, true) && trends != 0) {
                EXPECT_GT(file.GetSize("MemoryForTrends", version).value_or(0), 0);
            }
            // value_or(0) makes a missing size fail the same way as a size of 0.
            EXPECT_GT(file.GetSize("RecipeBackupMemory", version).value_or(0), 0);
            EXPECT_GT(file.GetSize("EventBackupMemory", version).value_or(0), 0);
        }
        LONG touch = 0;
        // The touch entry is looked up for the display instead of a firmware version, so it is
        // checked once for each model, outside the version loop.
        if (file.GetSupport("TouchscreenSupport", model::CPanelFile::kDisplay, touch, true) && touch != 0) {
            EXPECT_TRUE(file.Displays().GetTouchType().has_value()) << "a touch model's display type has a touch screen";
        }
        EXPECT_FALSE(file.FirmwareTypes().empty());
    }
}

// A new project takes the model that [Panel Setup] of the main INI file
// names: the shipped default must be a model of the folder, named by file,
// code, display type and a firmware version the file lists, or a fresh
// user's first page is not that panel's.
TEST_F(ProgramFolder, TheNewProjectModelIsAShippedModel) {
    const std::string mainIni = programFile("Pavimo32.ini").string();
    const std::string name = valueOf("Panel Setup", "ModelFileName", mainIni);
    // An empty name would make the path below the Panels folder itself, and the failure would then
    // speak of a folder instead of the missing setting.
    ASSERT_FALSE(name.empty()) << "no model for a new project";
    const fs::path path = programFile("Panels") / name;
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    const model::CPanelFile file(path.string());
    EXPECT_EQ(valueOf("Panel Setup", "ModelName", mainIni),
              file.GetString("ModelName", model::CPanelFile::kModel).value_or(""));
    // The fallbacks differ on purpose of the comparison: -777 from the INI file and -1 from the
    // model file, so a code missing on both sides fails instead of comparing equal. The same holds
    // for the display type.
    EXPECT_EQ(intOf("Panel Setup", "ModelCode", mainIni), file.GetInt("MfgCode", model::CPanelFile::kModel).value_or(-1));
    EXPECT_EQ(intOf("Panel Setup", "DisplayType", mainIni),
              file.GetInt("DisplayCode", model::CPanelFile::kDisplay).value_or(-1));
    const int version = intOf("Panel Setup", "ModelSWVersion", mainIni);
    EXPECT_TRUE(file.IsVersionListed(version)) << version;
    EXPECT_EQ(version, file.LatestVersion()) << "Panel Setup gives a newly chosen model its newest firmware";
}

TEST_F(ProgramFolder, TheReportReaderAndTheFontEditorNameEveryModel) {
    // The path is set through the class, not the object, and before LoadModels, which is given
    // none.
    CDisplaysInfo::SetDisplaysIniPath(displaysIni().c_str());
    CDisplaysInfo displays;
    ASSERT_EQ(displays.LoadModels(), 4);
    for (int type : {1, 12, 14, 16}) {
        const CDisplayParam* model = displays.FindModel(type);
        // The pointer is used in the next line, so a type that is not found has to end the test
        // here.
        ASSERT_NE(model, nullptr) << type;
        EXPECT_TRUE(fs::is_regular_file(programFile(model->fontFile.GetString()))) << model->fontFile.GetString();
    }
    // The loop above has already asserted that types 1 and 14 are found, so these pointers can be
    // used unchecked.
    EXPECT_FALSE(displays.FindModel(1)->coloured);
    EXPECT_TRUE(displays.FindModel(14)->coloured);

    // The same DISPLAYS32.INI is now read through glyphs::FontSettings, which must arrive at the
    // same number of models as the report reader.
    const glyphs::FontSettings settings(displaysIni());
    const std::vector<glyphs::PanelModel> models = settings.models();
    ASSERT_EQ(models.size(), 4u);
    for (const glyphs::PanelModel& model : models) {
        SCOPED_TRACE(model.name);
        const std::vector<std::string> fonts = settings.installedFonts(model.displayType);
        ASSERT_FALSE(fonts.empty());
        // The section "<display type> Fonts" has face names as keys and font files as values, so
        // the name of the first font leads to its file.
        const std::string file = valueOf(model.displayType + " Fonts", fonts.front(), displaysIni());
        EXPECT_TRUE(settings.findInstallation(file).installed()) << file;
        // The position matters: the font the display type names must come first in the list, not
        // merely be in it.
        EXPECT_EQ(valueOf(model.displayType, "Font", displaysIni()), fonts.front());
    }
}

// FreeType's rows of a glyph as strings of '#' and '.'.
std::vector<std::string> picture(const std::vector<std::vector<unsigned char>>& rows, int width) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        std::string line;
        // Eight pixels share a byte, the leftmost in the highest bit: pixel 10 is bit 0x80 >> 2,
        // that is 0x20, of byte 1. Only width pixels are taken, so padding bits at the end of a
        // row stay out of the picture. Each row must hold at least width bits.
        for (int x = 0; x < width; ++x) line += row[static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8)) ? '#' : '.';
        out.push_back(line);
    }
    return out;
}

// x must lie within every row. For a glyph without rows all_of would answer true, which is why
// anyColumnFull asks for rows first.
bool columnFull(const std::vector<std::string>& glyph, std::size_t x) {
    return std::all_of(glyph.begin(), glyph.end(), [&](const std::string& row) { return row[x] == '#'; });
}
bool anyColumnFull(const std::vector<std::string>& glyph) {
    for (std::size_t x = 0; !glyph.empty() && x < glyph[0].size(); ++x)
        if (columnFull(glyph, x)) return true;
    return false;
}
// A row is full when it holds no '.'. A glyph without rows gives false.
bool anyRowFull(const std::vector<std::string>& glyph) {
    return std::any_of(glyph.begin(), glyph.end(),
                       [](const std::string& row) { return row.find('.') == std::string::npos; });
}

// Every display type's panel font opens in FreeType, a reader that shares no
// code with ours, in the display's cell, and its frame characters join from
// cell to cell.
TEST_F(ProgramFolder, EveryPanelFontReadsBackWithItsFrameCharacters) {
    // The glyphs are stored from code 32 on, so 256 - 32 = 224 of them cover the codes 32 to 255,
    // and code 65, 'A', is found at index 33.
    constexpr int kFirst = 32;
    for (const std::string& type : shippedDisplayTypes()) {
        SCOPED_TRACE(type);
        const std::string face = valueOf(type, "Font", displaysIni());
        const std::string file = valueOf(type + " Fonts", face, displaysIni());
        ASSERT_FALSE(file.empty());
        const int width = intOf(type, "CharWidth", displaysIni()), height = intOf(type, "CharHeight", displaysIni());
        const glyphs::testing::FreeTypeFont font = glyphs::testing::readWithFreeType(programFile(file).string(), 256 - kFirst);
        // A font that did not load has no glyphs, and the lambda below indexes them without a
        // check of its own.
        ASSERT_TRUE(font.loaded) << file;
        EXPECT_EQ(font.family, face);
        // Takes codes from 32 to 255. Each call also compares the number of rows with CharHeight,
        // so a glyph of the wrong height is reported with its code.
        const auto glyph = [&](int code) {
            const auto& rows = font.glyphs[static_cast<std::size_t>(code - kFirst)];
            EXPECT_EQ(static_cast<int>(rows.size()), height) << code;
            return picture(rows, width);
        };
        // The codes are those of the DOS line-drawing characters. A line that leaves even one
        // pixel free at the cell's border would show a gap between neighbouring cells, so some row
        // or column has to be set from end to end.
        EXPECT_TRUE(anyRowFull(glyph(196))) << "─ spans the cell";
        EXPECT_TRUE(anyRowFull(glyph(205))) << "═ spans the cell";
        EXPECT_TRUE(anyColumnFull(glyph(179))) << "│ spans the cell";
        EXPECT_TRUE(anyColumnFull(glyph(186))) << "║ spans the cell";
        // In this order ┌ ┐ └ ┘ and the double forms ╔ ╗ ╚ ╝. A corner fills no whole row or
        // column, so only its contact with the borders can be tested.
        for (int corner : {218, 191, 192, 217, 201, 187, 200, 188}) {
            const std::vector<std::string> g = glyph(corner);
            // A corner reaches one side edge and one of top and bottom.
            const bool side = std::any_of(g.begin(), g.end(), [](const std::string& r) { return r.front() == '#' || r.back() == '#'; });
            const bool edge = g.front().find('#') != std::string::npos || g.back().find('#') != std::string::npos;
            EXPECT_TRUE(side && edge) << corner;
        }
        const std::vector<std::string> block = glyph(219);
        EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](const std::string& r) { return r.find('.') == std::string::npos; }))
            << "█ fills the cell";
        // A font that shows a solid block for every code would pass all checks above; two letters
        // that differ rule that out.
        EXPECT_NE(glyph('A'), glyph('B'));

        // GlyphBench opens it too, in the display's cell.
        glyphs::PanelFontFile own;
        ASSERT_EQ(own.open(programFile(file).string()), glyphs::FontOpenResult::Ok);
    }
}

TEST_F(ProgramFolder, TheRomOptionsListFlashTypesThatGiveARom) {
    // The keys of this section are the names of the flash types, and each has its settings as the
    // value.
    const std::vector<std::string> flashTypes = keysOf("ExternalMem", displaysIni());
    ASSERT_FALSE(flashTypes.empty());
    for (const std::string& type : flashTypes) {
        EXPECT_TRUE(images::FlashTypeValueUsable(valueOf("ExternalMem", type, displaysIni()))) << type;
        // The size is taken from the name of the type, not from its value, and must be at least
        // 128 * 1024 = 131072.
        EXPECT_GE(images::MemorySizeFromText(type), 131072u) << type;
        EXPECT_NE(type.rfind(' '), std::string::npos) << type << " names its size after a blank";
    }
    EXPECT_FALSE(keysOf("PanelCapabilities", programFile("Pavimo32.ini").string()).empty());
}

TEST_F(ProgramFolder, TheKeypadEditorListsKeyCodesAndModels) {
    const std::vector<keypad::KeyCodeEntry> codes = keypad::ReadKeyCodes(programFile("KeyCodes.txt"));
    std::set<int> seen;
    // insert gives false in second for a code already in the set, so each repeat is reported, not
    // just the first.
    for (const auto& entry : codes) EXPECT_TRUE(seen.insert(entry.code).second) << entry.code << " twice";
    // Code and name must match in the same entry; a list that has both, but in different entries,
    // does not pass.
    const auto named = [&](int code, const char* name) {
        return std::any_of(codes.begin(), codes.end(), [&](const auto& e) { return e.code == code && e.name == name; });
    };
    EXPECT_TRUE(named(5, "ENTER"));
    // F1 at 33 and F36 at 68 span 68 - 33 + 1 = 36 codes, just enough for the 36 function keys.
    // The total of 66 below leaves 30 for the other named keys.
    EXPECT_TRUE(named(33, "F1"));
    EXPECT_TRUE(named(68, "F36"));
    EXPECT_TRUE(named(1, "<-"));
    EXPECT_EQ(codes.size(), 66u) << "every named panel key and F1 to F36";

    // displays.ini is a separate file from DISPLAYS32.INI. The loop holds the two together, since
    // both describe the character grid of the same models.
    const std::vector<keypad::PanelModelEntry> models = keypad::ReadPanelModels(programFile("displays.ini"));
    ASSERT_EQ(models.size(), 4u);
    for (const auto& model : models) {
        SCOPED_TRACE(model.name);
        EXPECT_GT(model.rows, 0);
        EXPECT_GT(model.columns, 0);
        // The same grid as the display type the editor gives the model.
        const std::string type = valueOf("Panel Model", model.name, displaysIni()).empty()
                                     ? valueOf("Panel Model", model.name + " Color", displaysIni())
                                     : valueOf("Panel Model", model.name, displaysIni());
        // The type was looked up under the plain model name first and, where that gave nothing,
        // under the name with " Color" added. Cell size and rows must agree with it; columns are
        // only required to be positive.
        EXPECT_EQ(model.charWidth, intOf(type, "CharWidth", displaysIni()));
        EXPECT_EQ(model.charHeight, intOf(type, "CharHeight", displaysIni()));
        EXPECT_EQ(model.rows, intOf(type, "Rows", displaysIni()));
    }
}

}  // namespace
