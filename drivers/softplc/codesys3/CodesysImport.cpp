// The import of a CoDeSys v3 XML symbol file: the types of its TypeList, the
// symbol tree of its NodeList, one tag per variable of an IEC elementary type,
// per whole array of one, per array element and per structure member.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "CodesysFamily.h"
#include "XmlTree.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TagImport.h"
#include "win32/messagebox.h"

namespace plc::codesys3 {
namespace {

using softplc::XmlElement;

struct IecType {
    const char* name;
    WORD area;
    BYTE bytes;
};
constexpr IecType kIecTypes[] = {
    {"BOOL", kBoolean, 1},      {"BYTE", kByteArea, 1},    {"USINT", kByteArea, 1},   {"WORD", kWordArea, 2},
    {"UINT", kWordArea, 2},     {"DWORD", kDoubleWord, 4}, {"UDINT", kDoubleWord, 4}, {"SINT", kShortInteger, 1},
    {"INT", kInteger, 2},       {"DINT", kDoubleInteger, 4}, {"REAL", kRealArea, 4},  {"TIME", kTime, 4},
    {"TOD", kTod, 4},           {"TIME_OF_DAY", kTod, 4},  {"DATE", kDate, 4},        {"DT", kDt, 4},
    {"DATE_AND_TIME", kDt, 4},  {"STRING", kString, 1},
};

const IecType* iecType(const std::string& name) {
    for (const IecType& t : kIecTypes)
        if (strcasecmp(t.name, name.c_str()) == 0) return &t;
    return nullptr;
}

// The panel keeps a symbol's path length in one byte.
constexpr std::size_t kLongestPath = 255;
// Tag indexes are 16 bits wide: a file never yields more tags than a
// project's tag table can hold.
constexpr LONG kMostTags = 65535;
// Structures within structures (or arrays of them) deeper than this are a
// type that names itself.
constexpr int kMostTypeDepth = 32;
// Variables, members and elements visited, tags or not: a file whose arrays
// and structures multiply beyond this (most of them types without an area)
// ends the import instead of keeping it busy.
constexpr long kMostVisits = 4 * 65536;

std::string valueOf(const XmlElement& e, const char* name) {
    const softplc::XmlAttribute* a = e.attribute(name);
    return a ? a->value : std::string();
}

class SymbolImport {
public:
    SymbolImport(const uPLCSETUP* setup, sP32TAG* block, LONG& count) : setup_(setup), block_(block), count_(count) {}

    void collectTypes(const XmlElement& list) {
        for (const auto& child : list.children) {
            if (child->name == "TypeSimple" || child->name == "TypeUserDef" || child->name == "TypeArray")
                types_.push_back(child.get());
            collectTypes(*child);
        }
    }

    // The symbol tree: the application, the program or variable list, then
    // folders and variables.
    void walk(const XmlElement& parent, int depth, std::string path) {
        for (const auto& child : parent.children) {
            if (failed_) return;
            if (child->name != "Node") continue;
            const softplc::XmlAttribute* name = child->attribute("name");
            if (name == nullptr) return;
            const softplc::XmlAttribute* type = child->attribute("type");
            if (depth <= 2 || type == nullptr) {
                // Folders of the tenth level and deeper end this level.
                if (depth - 2 >= 10) return;
                walk(*child, depth + 1, path.empty() ? name->value : path + "/" + name->value);
            } else {
                variable(path, name->value, type->value, 0);
            }
        }
    }

    sP32TAG* block() const { return block_; }
    bool failed() const { return failed_; }

private:
    const XmlElement* typeNamed(const std::string& id) const {
        for (const XmlElement* t : types_)
            if (valueOf(*t, "name") == id) return t;
        return nullptr;
    }

    // False (and the import ended) once the file has asked for too much.
    bool visit() {
        if (++visits_ > kMostVisits) failed_ = true;
        return !failed_;
    }

    void variable(const std::string& group, const std::string& name, const std::string& typeId, int depth) {
        if (depth > kMostTypeDepth || !visit()) return;
        const XmlElement* type = typeNamed(typeId);
        if (type == nullptr) return;
        if (type->name == "TypeSimple") {
            tag(group, name, simpleName(*type), size(*type), false);
        } else if (type->name == "TypeUserDef") {
            for (const auto& member : type->children) {
                const softplc::XmlAttribute* memberName = member->attribute("iecname");
                const softplc::XmlAttribute* memberType = member->attribute("type");
                if (memberName == nullptr || memberType == nullptr) return;
                variable(group, name + "." + memberName->value, memberType->value, depth + 1);
            }
        } else {
            array(group, name, *type, depth);
        }
    }

    void array(const std::string& group, const std::string& name, const XmlElement& type, int depth) {
        std::int64_t min = 0, max = -1;
        for (const auto& dimension : type.children) {
            const softplc::XmlAttribute* low = dimension->attribute("minrange");
            const softplc::XmlAttribute* high = dimension->attribute("maxrange");
            if (low && high) {
                min = index32(low->value);
                max = index32(high->value);
            }
        }
        const std::string baseId = valueOf(type, "basetype");
        const XmlElement* base = typeNamed(baseId);
        const bool simple = base != nullptr && base->name == "TypeSimple";
        if (max < min) return;
        if (simple) {
            const IecType* iec = iecType(simpleName(*base));
            const long long bytes = (max - min + 1) * (iec ? iec->bytes : 0);
            tag(group, name, simpleName(*base), bytes, true);
        }
        for (std::int64_t index = min; index <= max && visit(); ++index) {
            const std::string element = name + "[" + std::to_string(index) + "]";
            if (simple) tag(group, element, simpleName(*base), size(*base), false);
            else variable(group, element, baseId, depth + 1);
        }
    }

    // An array index as the file gives it, within 32 bits.
    static std::int64_t index32(const std::string& text) {
        const long long value = std::strtoll(text.c_str(), nullptr, 10);
        return std::clamp<long long>(value, INT32_MIN, INT32_MAX);
    }

    static std::string simpleName(const XmlElement& type) {
        // An enumeration is kept as the integer it is stored in.
        if (valueOf(type, "typeclass").find("Enum") != std::string::npos) return "INT";
        return valueOf(type, "iecname");
    }
    static long long size(const XmlElement& type) { return std::strtoll(valueOf(type, "size").c_str(), nullptr, 10); }

    void tag(const std::string& group, const std::string& name, std::string iec, long long bytes, bool whole) {
        WORD count = 0;
        if (iec.find("STRING") != std::string::npos || whole) {
            iec = iec.substr(0, 6);
            // A count the address cannot hold names no tag.
            if (bytes < 0 || bytes > 0xFFFF) return;
            count = static_cast<WORD>(bytes);
        }
        const IecType* type = iecType(iec);
        if (type == nullptr) return;
        const std::size_t path = group.size() + name.size() + 1;
        if (path > kLongestPath) return;
        if (count_ >= kMostTags) {
            failed_ = true;
            return;
        }
        const WORD model = ModelOfSetup(setup_);
        uPLCADR address{};
        SetAddressArea(address, type->area);
        SetAddressFormat(address, GetAreaDefaultFormat(model, type->area));
        SetAddressOffset(address, static_cast<DWORD>(path));
        SetValueCount(address, count);
        SetWholeArray(address, whole);
        sP32TAG* grown = AppendTagRecord(block_, count_, address, setup_, group.c_str(), name.c_str());
        if (grown == nullptr) {
            failed_ = true;
            return;
        }
        block_ = grown;
    }

    const uPLCSETUP* setup_;
    sP32TAG* block_;
    LONG& count_;
    std::vector<const XmlElement*> types_;
    long visits_ = 0;
    bool failed_ = false;
};

}  // namespace

sP32TAG* ParseSymbolFile(const char* text, std::size_t length, const uPLCSETUP* setup, sP32TAG* block, LONG& count,
                         BYTE) {
    count = 0;
    if (text == nullptr) return nullptr;
    softplc::XmlParseResult result;
    const std::unique_ptr<XmlElement> root = softplc::ParseXmlText(text, length, result);
    if (root == nullptr) {
        char message[128];
        std::snprintf(message, sizeof message, "Unable to parse XML file. Error = %d, line = %d, column = %d",
                      result.error, static_cast<int>(result.line), static_cast<int>(result.column));
        MessageBox(nullptr, message, "Error", MB_OK | MB_ICONERROR);
        count = 0;
        return nullptr;
    }
    SymbolImport import(setup, block, count);
    if (const XmlElement* types = root->find("TypeList")) import.collectTypes(*types);
    if (const XmlElement* nodes = root->find("NodeList")) import.walk(*nodes, 1, std::string());
    return import.block();
}

}  // namespace plc::codesys3
