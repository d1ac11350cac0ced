// The panel variables' address text, its parser, the index step rule and the
// neutral address (GA) of a panel variable.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "PanelVariables.h"
#include "TagFolder.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"

namespace panel {
namespace {

constexpr UINT kBitTextBase = 1000;
constexpr const char* kUnknownTrigger = "?????";
constexpr std::size_t kPanelAddressTextSize = 64;

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string itemName(WORD item) {
    std::string name = plc::LoadDriverString(kSchedulerItemBase + item);
    return name.empty() ? std::to_string(item) : name;
}

int valueBytes(WORD format, int asciiLength) {
    if (format == kAscii) return asciiLength;
    return plc::GetFormatByteSize(format);
}

// The value the GA carries for the index.
LONG baseOf(WORD variable) { return variable == kPassword ? -1 : 0; }

}  // namespace

bool HasBits(WORD variable) {
    switch (variable) {
    case kRecipeFileStatus: case kDataEntryStatus: case kDataEntryField: case kLanguage: case kPassThrough:
    case kBackup: case kPlcPortMode: case kPcPortMode: case kPlcPortModule: case kPcPortModule:
        return true;
    default:
        return false;
    }
}

LONG StepIndex(WORD variable, LONG value, WORD format, int asciiLength, int mask, int step) {
    const VariableRow& row = Row(variable);
    if (row.mnemonic == nullptr) return value;
    const bool entry = (mask & plc::kMaskReadWrite) != 0;
    const LONG low = entry ? row.entryMin : row.indexMin;
    LONG high = entry ? row.entryMax : row.indexMax;
    if ((mask & plc::kMaskFitValue) && row.elementBytes != 0) {
        const int bytes = format == kBit ? row.elementBytes : std::max(valueBytes(format, asciiLength), 1);
        const LONG units = (bytes + row.elementBytes - 1) / row.elementBytes;
        high = std::max(low, high - (units - 1));
    }
    value += step > 0 ? 1 : step < 0 ? -1 : 0;
    if (value > high) return low;
    if (value < low) return high;
    return value;
}

std::string FormatPanelAddress(const sPROJECT* project, const uPLCADR& address) {
    const WORD variable = plc::AddressArea(address);
    const VariableRow& row = Row(variable);
    if (row.mnemonic == nullptr) return {};
    const WORD index = plc::AddressOffset(address);
    if (variable == kSchedulerSelector) return std::string(row.mnemonic) + ":" + itemName(index);
    if (variable == kScheduler) {
        if (project == nullptr) return {};
        bool found = false;
        const std::string trigger = TriggerName(project, plc::AddressBitField(address), found);
        return std::string(row.mnemonic) + ":" + itemName(index) + ":" + (found ? trigger : kUnknownTrigger);
    }
    std::string text = row.mnemonic;
    if (row.hasIndex) text += std::to_string(index);
    const WORD bit = plc::AddressBitField(address);
    if (plc::AddressFormat(address) == kBit && HasBits(variable) && bit != 0)
        text += "." + plc::LoadDriverString(kBitTextBase + bit);
    return upper(text);
}

}  // namespace panel

namespace plc {

using namespace panel;

namespace {

bool allowedForText(WORD variable, WORD format) {
    return IsAreaFormatSupported(1, kDisplayNumeric, format, variable, kFieldClassOrdinary) ||
           IsAreaFormatSupported(1, kDisplayAscii, format, variable, kFieldClassOrdinary);
}

// The variable's reading of the text, or false.
bool parseAs(WORD variable, const std::string& text, uPLCADR& address) {
    const VariableRow& row = Row(variable);
    const std::string mnemonic = row.mnemonic;
    if (text.compare(0, mnemonic.size(), mnemonic) != 0) return false;
    std::size_t at = mnemonic.size();
    LONG index = row.indexMin;
    if (row.hasIndex) {
        const std::size_t digits = text.find_first_not_of("0123456789", at);
        const std::size_t end = digits == std::string::npos ? text.size() : digits;
        if (end == at || end - at > 5) return false;
        index = std::stol(text.substr(at, end - at));
        at = end;
    }
    WORD bit = 0;
    if (at < text.size()) {
        if (text[at] != '.' || !HasBits(variable)) return false;
        const std::string hex = text.substr(at + 1);
        if (hex.empty() || hex.size() > 2 || hex.find_first_not_of("0123456789ABCDEF") != std::string::npos)
            return false;
        bit = static_cast<WORD>(std::stoul(hex, nullptr, 16) + 1);
        if (bit > 8u * row.elementBytes || bit > 16) return false;
    }
    WORD format = AddressFormat(address);
    if (bit != 0) format = kBit;
    else if (format == kBit) format = row.elementBytes == 1 ? kByte : row.elementBytes == 2 ? kWord : kDword;
    if (bit == 0 && !allowedForText(variable, format)) format = row.preferred;
    if (StepIndex(variable, index, format, 0, kMaskFitValue, 0) != index) return false;
    SetAddressArea(address, variable);
    SetAddressOffset(address, static_cast<WORD>(index));
    SetAddressFormat(address, format);
    SetAddressBitField(address, bit);
    SetAddressByteIndex(address, 0);
    return true;
}

}  // namespace

BOOL PanelFormatAddressHook(char* text, std::size_t size, const uPLCSETUP*, const uPLCADR* address, int, int) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    const std::string formatted = FormatPanelAddress(nullptr, *address);
    const std::size_t length = std::min(formatted.size(), size - 1);
    std::memcpy(text, formatted.data(), length);
    text[length] = '\0';
    return formatted.empty() ? FALSE : TRUE;
}

BOOL PanelParseAddressHook(const char* text, const uPLCSETUP*, uPLCADR* address, int, int) {
    if (text == nullptr || address == nullptr) return FALSE;
    std::string input(text);
    input.erase(0, input.find_first_not_of(' '));
    input = upper(input);
    const WORD current = AddressArea(*address);
    const WORD first = current >= 1 && current <= kVariableCount ? current : 1;
    uPLCADR work = *address;
    if (parseAs(first, input, work)) {
        *address = work;
        return TRUE;
    }
    for (WORD variable = 1; variable <= kVariableCount; ++variable) {
        work = *address;
        if (variable != first && parseAs(variable, input, work)) {
            *address = work;
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace plc

using namespace panel;
using namespace plc;

// The tag's name when the address comes from a tag of the project, else the
// panel's address text (which names the trigger of a Time scheduler field).
WIN32_EXPORT BOOL ExpWriteLogicalAddressString(char* text, sPROJECT* project, uPLCSETUP*, uPLCADR* address, BYTE, int,
                                               int noTag) {
    if (text == nullptr) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const bool linked = (address->record.linkFlags & kPlcAdrFromTag) != 0 && address->record.tagIndex != 0;
    if (noTag == 0 && linked && project != nullptr) {
        char name[101] = {};
        if (GetTagElement(&project->tagFolder, project, address->record.tagIndex, nullptr, nullptr, nullptr, name,
                          sizeof name, nullptr) != 0) {
            std::strcpy(text, name);
            return TRUE;
        }
    }
    const std::string formatted = FormatPanelAddress(project, *address);
    const std::size_t length = std::min(formatted.size(), kPanelAddressTextSize - 1);
    std::memcpy(text, formatted.data(), length);
    text[length] = '\0';
    return formatted.empty() ? FALSE : TRUE;
}

WIN32_EXPORT DWORD ExpGetGALength() { return 2; }

WIN32_EXPORT DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP*, BYTE* bitOut, int raw,
                                                int length) {
    if (bitOut) *bitOut = 0;
    if (panel == nullptr || address == nullptr) return 0;
    const WORD variable = AddressArea(*address);
    const VariableRow& row = Row(variable);
    if (row.mnemonic == nullptr) return 0;
    const WORD format = AddressFormat(*address);
    const WORD bit = AddressBitField(*address);
    LONG value = AddressOffset(*address) + baseOf(variable);
    if (variable == kPassThrough) value = 0;
    if (!raw && variable != kRecipeKey && variable != kPassThrough) {
        if (format == kBit && bit != 0) {
            value += (bit - 1) / 8;
            if (bitOut) *bitOut = static_cast<BYTE>((bit - 1) % 8);
        }
        const int bytes = valueBytes(format, length);
        if (format != kBit && bytes > 0 && bytes < row.subElementBytes) value += AddressByteIndex(*address);
    }
    panel[0] = row.gaLength;
    panel[1] = row.areaCode;
    switch (row.gaLength) {
    case 3:
        panel[2] = static_cast<BYTE>(value);
        break;
    case 4:
        panel[2] = static_cast<BYTE>(value);
        panel[3] = static_cast<BYTE>(value >> 8);
        break;
    case 5:
        panel[2] = static_cast<BYTE>(value);
        panel[3] = static_cast<BYTE>(bit);
        panel[4] = static_cast<BYTE>(bit >> 8);
        break;
    default:
        break;
    }
    return 1;
}

WIN32_EXPORT DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP*, BYTE* dataForm, int,
                                                int panelLength) {
    if (address == nullptr || panel == nullptr || panelLength < 2) return 0;
    const BYTE code = panel[1];
    WORD taken = 0, last = 0;
    LONG index = 0, lastIndex = 0;
    WORD trigger = 0;
    for (WORD variable = 1; variable <= kVariableCount && taken == 0; ++variable) {
        const VariableRow& row = Row(variable);
        if (row.areaCode != code) continue;
        LONG value = row.indexMin;
        if (row.gaLength == 3 || row.gaLength == 5) {
            if (panelLength < 3) return 0;
            value = panel[2];
            if (row.gaLength == 5) {
                if (panelLength < 5) return 0;
                trigger = static_cast<WORD>(panel[3] | panel[4] << 8);
            }
        } else if (row.gaLength == 4) {
            if (panelLength < 4) return 0;
            value = panel[2] | panel[3] << 8;
        }
        const LONG candidate = row.gaLength == 2 ? value : value - baseOf(variable);
        const WORD format = AddressFormat(*address);
        if (row.gaLength == 2 || StepIndex(variable, candidate, format, 0, 0, 0) == candidate) {
            taken = variable;
            index = candidate;
        } else {
            last = variable;
            lastIndex = StepIndex(variable, candidate, format, 0, 0, 0);
        }
    }
    if (taken == 0 && last == 0) return 0;
    if (taken == 0) {
        taken = last;
        index = lastIndex;
    }
    const bool bitPair = dataForm != nullptr && (dataForm[0] & 0x3F) == 0;
    SetAddressArea(*address, taken);
    SetAddressOffset(*address, static_cast<WORD>(index));
    SetAddressBitField(*address, taken == kScheduler ? trigger : bitPair ? static_cast<WORD>(dataForm[1] + 1) : 0);
    SetAddressByteIndex(*address, 0);
    address->bytes[0] = 255;
    return 1;
}
