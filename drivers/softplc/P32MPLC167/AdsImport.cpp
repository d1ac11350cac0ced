// The import of a Beckhoff project file (*.tpy): one tag per symbol of its
// first Symbols element whose type is an IEC type with an area, or an array
// of one. The symbol's ADS index group and offset make the address offset.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

#include "AdsFamily.h"
#include "XmlTree.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/TagImport.h"

namespace plc::ads {
namespace {

using softplc::XmlElement;

struct IecType {
    const char* name;
    WORD scalarArea;
    WORD arrayArea;
};
constexpr IecType kIecTypes[] = {
    {"BOOL", 1, 15},  {"BYTE", 2, 16},  {"USINT", 2, 16}, {"WORD", 3, 17},         {"UINT", 3, 17},
    {"DWORD", 4, 18}, {"UDINT", 4, 18}, {"SINT", 5, 19},  {"INT", 6, 20},          {"DINT", 7, 21},
    {"REAL", 8, 22},  {"LREAL", 9, 0},  {"TIME", 10, 0},  {"TOD", 11, 0},          {"TIME_OF_DAY", 11, 0},
    {"DATE", 12, 0},  {"DT", 13, 0},    {"DATE_AND_TIME", 13, 0}, {"STRING", 14, 0},
};

const IecType* iecType(const std::string& name) {
    for (const IecType& t : kIecTypes)
        if (strcasecmp(t.name, name.c_str()) == 0) return &t;
    return nullptr;
}

// The texts a symbol keeps, and the longest each may be; a symbol with a
// longer one is skipped rather than cut to another name.
constexpr std::size_t kLongestName = 254, kLongestType = 63, kLongestShortName = 127, kLongestGroup = 128;
constexpr char kGlobalGroup[] = "Global Variables";
// Tag indexes are 16 bits wide.
constexpr LONG kMostTags = 65535;

// The first text of the child element named `name` (any case); empty when none.
std::string childText(const XmlElement& symbol, const char* name) {
    for (const auto& child : symbol.children)
        if (strcasecmp(child->name.c_str(), name) == 0) return child->texts.empty() ? std::string() : child->texts[0];
    return {};
}

// A decimal number of 16 bits; false for one that needs more (it would name
// another variable once packed beside its partner).
bool sixteenBits(const std::string& text, DWORD& value) {
    const long long number = std::atoll(text.c_str());
    if (number < 0 || number > 0xFFFF) return false;
    value = static_cast<DWORD>(number);
    return true;
}

// "ARRAY [1..10] OF INT": the bounds and the element type.
bool readArray(const std::string& type, long& lower, long& upper, std::string& element) {
    std::string spaced = type;
    std::replace_if(spaced.begin(), spaced.end(), [](char c) { return c == '[' || c == ']' || c == '.'; }, ' ');
    std::istringstream words(spaced);
    std::string word;
    std::vector<std::string> tokens;
    while (words >> word) tokens.push_back(word);
    if (tokens.size() < 5 || strcasecmp(tokens[3].c_str(), "OF") != 0) return false;
    lower = std::atol(tokens[1].c_str());
    upper = std::atol(tokens[2].c_str());
    element = tokens[4];
    return lower >= 0 && upper <= 0xFFFF && lower <= upper;
}

class SymbolImport {
public:
    SymbolImport(const uPLCSETUP* setup, sP32TAG* block, LONG& count) : setup_(setup), block_(block), count_(count) {}

    void symbols(const XmlElement& list) {
        for (const auto& child : list.children) {
            if (failed_) return;
            if (child->name == "Symbol") symbol(*child);
        }
    }
    sP32TAG* block() const { return failed_ && count_ == 0 ? nullptr : block_; }

private:
    void symbol(const XmlElement& s) {
        const std::string name = childText(s, "NAME"), type = childText(s, "TYPE");
        if (name.size() > kLongestName || type.size() > kLongestType) return;
        DWORD group = 0, offset = 0;
        if (!sixteenBits(childText(s, "IGROUP"), group) || !sixteenBits(childText(s, "IOFFSET"), offset)) return;
        const std::size_t dot = name.find('.');
        std::string groupText = dot == std::string::npos ? std::string() : name.substr(0, dot);
        const std::string shortName = dot == std::string::npos ? name : name.substr(dot + 1);
        if (dot != std::string::npos && groupText.empty()) groupText = kGlobalGroup;
        if (shortName.size() > kLongestShortName || groupText.size() > kLongestGroup) return;

        const WORD model = codesys3::ModelOfSetup(setup_);
        uPLCADR address{};
        SetAddressBitField(address, 1);
        SetAddressOffset(address, group << 16 | offset);
        WORD area = 0;
        if (type.compare(0, 7, "ARRAY [") == 0) {
            long lower = 0, upper = 0;
            std::string element;
            if (!readArray(type, lower, upper, element)) return;
            const IecType* t = iecType(element);
            area = t ? t->arrayArea : 0;
            SetAddressFieldValue(address, AddressField::ArrayFlag, 1);
            SetAddressFieldValue(address, AddressField::LowerBound, static_cast<DWORD>(lower));
            SetAddressFieldValue(address, AddressField::UpperBound, static_cast<DWORD>(upper));
            SetAddressFieldValue(address, AddressField::ElementIndex, static_cast<DWORD>(lower));
        } else if (type.compare(0, 7, "STRING(") == 0) {
            area = kString;
        } else if (const IecType* t = iecType(type)) {
            area = t->scalarArea;
        }
        // Types without an area, or whose area no model has, give no tag.
        if (area == 0 || !IsAreaAvailable(model, area)) return;
        const WORD format = GetAreaDefaultFormat(model, area);
        if (format == 0) return;
        SetAddressArea(address, area);
        SetAddressFormat(address, format);
        if (count_ >= kMostTags) {
            failed_ = true;
            return;
        }
        sP32TAG* grown = AppendTagRecord(block_, count_, address, setup_, groupText.c_str(), shortName.c_str());
        if (grown == nullptr) {
            failed_ = true;
            return;
        }
        block_ = grown;
        // The element index is no part of the text: the record keeps the address too.
        block_[count_ - 1].plcAddress = address;
    }

    const uPLCSETUP* setup_;
    sP32TAG* block_;
    LONG& count_;
    bool failed_ = false;
};

}  // namespace

sP32TAG* ParseProjectFile(const char* text, std::size_t length, const uPLCSETUP* setup, sP32TAG* block, LONG& count,
                          BYTE) {
    count = 0;
    if (text == nullptr) return nullptr;
    softplc::XmlParseResult result;
    const std::unique_ptr<XmlElement> root = softplc::ParseXmlText(text, length, result);
    if (root == nullptr) return nullptr;
    SymbolImport import(setup, block, count);
    if (const XmlElement* symbols = root->find("Symbols")) import.symbols(*symbols);
    return import.block();
}

}  // namespace plc::ads
