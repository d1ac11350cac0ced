// Every controller plug-in of the build places the reads of the image codec
// where their addresses lie: for addresses of each memory area, made by the
// plug-in's own reference page and address conversion, the read optimiser's
// byte position follows the address, so that two addresses one read may join
// and that lie in different bytes never get one position (the panel would
// show the first field's value for both).
#include <gtest/gtest.h>

#include "PageFixture.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "plcframework/PlcExports.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"
#include "win32/module.h"

namespace {

using plctest::ReferencePage;

std::vector<std::string> controllerPlugins() {
    std::vector<std::string> names;
    std::istringstream list(PLC_PLUGIN_NAMES);
    for (std::string name; std::getline(list, name, ',');)
        if (name.rfind("P32MPLC", 0) == 0 || name == "P32MPANEL") names.push_back(name);
    return names;
}

// How a plug-in's positions follow its addresses where not one per byte
// moved. Every other plug-in and area: one position per byte.
enum class Rule {
    Scaled,      // `per` positions for every `bytes` bytes moved
    Aligned,     // a read starts on a boundary, and its length reaches the field
    NotJoined,   // no field of the plug-in joins an optimised read
    Keyed,       // the neutral record's 32-bit word at 2 is the variable's key, not a byte address
};
// Area "" is the area of a new field, where the reference page names none.

struct Row {
    const char* plugin;
    const char* area;  // null: every area
    Rule rule;
    DWORD per = 0, bytes = 1;
};

const Row kOtherRules[] = {
    // Timer and counter status bits stand one a word: the position is twice the status number.
    {"P32MPLC002", "Timer Status", Rule::Scaled, 16, 1},
    {"P32MPLC002", "Counter Status", Rule::Scaled, 16, 1},
    {"P32MPLC026", "Timer Status", Rule::Scaled, 16, 1},
    {"P32MPLC026", "Counter Status", Rule::Scaled, 16, 1},
    {"P32MPLC030", "Timer Status", Rule::Scaled, 16, 1},
    {"P32MPLC030", "Counter Status", Rule::Scaled, 16, 1},
    {"P32MPLC087", "Timer Status", Rule::Scaled, 16, 1},
    {"P32MPLC087", "Counter Status", Rule::Scaled, 16, 1},
    // A timer, counter or control element spans its three words of sub-elements.
    {"P32MPLC010", "Timer", Rule::Scaled, 3, 1},
    {"P32MPLC010", "Counter", Rule::Scaled, 3, 1},
    {"P32MPLC010", "Control", Rule::Scaled, 3, 1},
    {"P32MPLC015", "Timer", Rule::Scaled, 3, 1},
    {"P32MPLC015", "Counter", Rule::Scaled, 3, 1},
    {"P32MPLC015", "Control", Rule::Scaled, 3, 1},
    {"P32MPLC094", "Timer", Rule::Scaled, 3, 1},
    {"P32MPLC094", "Counter", Rule::Scaled, 3, 1},
    {"P32MPLC094", "Control", Rule::Scaled, 3, 1},
    {"P32MPLC168", "Timer", Rule::Scaled, 3, 1},
    {"P32MPLC168", "Counter", Rule::Scaled, 3, 1},
    {"P32MPLC168", "Control", Rule::Scaled, 3, 1},
    // Where the family aligns reads (the codec asks aligned ones), a read
    // starts on four bytes and its length reaches the field.
    {"P32MPLC083", nullptr, Rule::Aligned},
    {"P32MPLC176", nullptr, Rule::Aligned},
    {"P32MPLC068", nullptr, Rule::Aligned},
    // The serial member's bit areas keep the bit number in the offset word.
    {"P32MPLC008", "X   -Image Reg.", Rule::Scaled, 8, 1},
    {"P32MPLC008", "Y   -Image Reg.", Rule::Scaled, 8, 1},
    {"P32MPLC008", "CR  -Cntrl. Relay", Rule::Scaled, 8, 1},
    // The position word holds the element's number (its low 8 bits) in its
    // high byte and the byte inside the element in its low byte.
    {"P32MPLC220", "", Rule::Scaled, 128, 1},
    // Addresses are variables named by their keys.
    {"P32MPLC219", nullptr, Rule::Keyed},
    // No format or area of these controllers may join an optimised read.
    {"P32MPLC121", nullptr, Rule::NotJoined},
    // The panel's own variables are never read through the controller.
    {"P32MPANEL", nullptr, Rule::NotJoined},
};

const Row* rowOf(const std::string& plugin, const std::string& area) {
    for (const Row& row : kOtherRules)
        if (plugin == row.plugin && (row.area == nullptr || area == row.area)) return &row;
    return nullptr;
}

class Plugin {
public:
    explicit Plugin(const std::string& name) : module_(LoadLibrary((name + ".dll").c_str())) {}
    ~Plugin() {
        if (module_) FreeLibrary(module_);
    }
    HMODULE module() const { return module_; }
    template <class Function>
    Function get(const char* name) const {
        return reinterpret_cast<Function>(GetProcAddress(module_, name));
    }

private:
    HMODULE module_;
};
#define PLUGIN_EXPORT(plugin, name) (plugin).get<decltype(&name)>(#name)

// One address of an area as the optimiser sees it.
struct Placed {
    std::vector<BYTE> neutral;
    DWORD position = 0, length = 0;
    LONG movedBytes = 0;  // bytes after the area's first address
};

struct Answers {
    decltype(&ExpConvertAddressProject2PLC) convert;
    decltype(&ExpGetByteOffsetAndLengthForOpt) position;
    decltype(&ExpMemoryAreasCompatible) compatible;
    decltype(&ExpOptimizationSupported) optimisation;
    decltype(&MoveProjectAddress) move;
    DWORD neutralLength;
};

std::string hex(const std::vector<BYTE>& bytes) {
    std::string text;
    char part[4];
    for (BYTE b : bytes) {
        std::snprintf(part, sizeof part, "%02X ", b);
        text += part;
    }
    return text;
}

// As the codec asks: the field's address in the neutral form, then its
// position for a one-byte value, aligned.
Placed place(const Answers& a, uPLCADR address, uPLCSETUP setup, BYTE width) {
    Placed placed;
    placed.neutral.assign(std::max<DWORD>(a.neutralLength, 16), 0);
    BYTE bit = 0;
    a.convert(placed.neutral.data(), &address, &setup, &bit, 0, width);
    placed.neutral.resize(a.neutralLength);
    placed.position = a.position(placed.neutral.data(), &setup, 1, 1, &placed.length);
    return placed;
}

// Whether the later address's position follows the first's as the row (or,
// without one, one position per byte) says.
bool follows(const Row* row, const Placed& first, const Placed& later) {
    const DWORD moved = static_cast<DWORD>(later.movedBytes), distance = later.position - first.position;
    if (row == nullptr) return distance == moved;
    switch (row->rule) {
    case Rule::Scaled:
        return distance * row->bytes == moved * row->per;
    case Rule::Aligned: {
        const DWORD at = first.position + moved;
        return later.position <= at && later.position + later.length > at;
    }
    case Rule::Keyed: {
        DWORD key = 0;
        std::memcpy(&key, later.neutral.data() + 2, 4);
        return later.position == key;
    }
    default:
        return false;
    }
}

// One area: its first address and addresses 2, 4 and 8 bytes on.
void checkArea(const Answers& a, const Row* row, uPLCSETUP setup, tagFIELDREC& field) {
    if (row && row->rule == Rule::NotJoined) {
        BYTE count = 0;
        EXPECT_EQ(a.optimisation(&setup, &field, &count), 0u) << "the row says no field joins a read";
        return;
    }
    ASSERT_NE(a.move, nullptr);
    const uPLCADR first = field.address;
    std::vector<Placed> placed{place(a, first, setup, field.width)};
    for (LONG bytes : {2, 4, 8}) {
        uPLCADR moved = first;
        if (a.move(&moved, &setup, 0, 1, bytes, 1) != 0) break;
        // Less than one element of the area: still the same address.
        if (std::memcmp(&moved, &first, sizeof moved) == 0) continue;
        placed.push_back(place(a, moved, setup, field.width));
        placed.back().movedBytes = bytes;
    }
    const Placed& start = placed.front();
    for (std::size_t j = 1; j < placed.size(); ++j) {
        const Placed& later = placed[j];
        // One record is one read of the same bytes (a value wider than the distance moved).
        if (later.neutral == start.neutral) continue;
        if (!a.compatible(const_cast<BYTE*>(start.neutral.data()), const_cast<BYTE*>(later.neutral.data()))) continue;
        if (!follows(row, start, later)) {
            ADD_FAILURE() << "moved " << later.movedBytes << " bytes, position " << start.position << " -> "
                          << later.position << " (length " << later.length << "); neutral " << hex(start.neutral)
                          << "-> " << hex(later.neutral);
            return;
        }
    }
}

// One plug-in: every area its reference page offers or, where the page
// names none (the address is typed, or there is no page), the area of a new
// field.
void checkPlugin(const std::string& name) {
    Plugin plugin(name);
    ASSERT_NE(plugin.module(), nullptr);
    const auto length = PLUGIN_EXPORT(plugin, ExpGetGALength);
    const Answers a{PLUGIN_EXPORT(plugin, ExpConvertAddressProject2PLC),
                    PLUGIN_EXPORT(plugin, ExpGetByteOffsetAndLengthForOpt),
                    PLUGIN_EXPORT(plugin, ExpMemoryAreasCompatible),
                    PLUGIN_EXPORT(plugin, ExpOptimizationSupported),
                    PLUGIN_EXPORT(plugin, MoveProjectAddress),
                    length ? length() : 0};
    ASSERT_TRUE(a.convert && a.position && a.compatible && a.optimisation && a.neutralLength);
    uPLCSETUP setup{};
    tagFIELDREC field{};
    field.fieldClass = 2;
    field.width = 4;
    if (const auto defaults = PLUGIN_EXPORT(plugin, InitPlcDefaults)) defaults(nullptr, nullptr, &setup, &field, 0);

    std::unique_ptr<ReferencePage> page;
    if (PLUGIN_EXPORT(plugin, AttachPLCFieldDialog)) page = std::make_unique<ReferencePage>(plugin.module(), field.address, setup);
    const std::vector<std::string> areas =
        page && page->attached ? page->pilot().items(plc::kPageArea) : std::vector<std::string>{};
    if (areas.empty()) {
        SCOPED_TRACE("the area of a new field");
        checkArea(a, rowOf(name, ""), setup, field);
        return;
    }
    for (int i = 0; i < static_cast<int>(areas.size()); ++i) {
        SCOPED_TRACE(areas[i]);
        ASSERT_TRUE(page->pilot().choose(plc::kPageArea, i));
        checkArea(a, rowOf(name, areas[i]), setup, *page->field);
    }
}

TEST(ReadPositionTable, EveryPluginPlacesReadsWhereTheirAddressesLie) {
    const std::vector<std::string> plugins = controllerPlugins();
    EXPECT_GE(plugins.size(), 129u) << "every controller plug-in and the panel's own";
    for (const std::string& name : plugins) {
        SCOPED_TRACE(name);
        checkPlugin(name);
    }
}

}  // namespace
