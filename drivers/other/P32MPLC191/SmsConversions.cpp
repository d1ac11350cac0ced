// The SMS GSM plug-in's own conversions: its address text, its 3-byte
// neutral address, its setup bytes in the local protocol record, what a
// modem brings to a setup, and the modem names the INI file gives.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "NetworkFolder.h"
#include "Sms.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"
#include "sNETNODEREC.h"

namespace plc::sms {
namespace {

// The 10-byte field address.
struct Fields {
    BYTE node;
    WORD format, area, offset, bit;
    BYTE position;
};
// The words sit at the odd positions 1, 3, 5 and 7 of the packed address, so each is copied with
// memcpy instead of being read through a cast pointer.
Fields read(const uPLCADR& a) {
    Fields f{};
    f.node = a.bytes[0];
    std::memcpy(&f.format, a.bytes + 1, 2);
    std::memcpy(&f.area, a.bytes + 3, 2);
    std::memcpy(&f.offset, a.bytes + 5, 2);
    std::memcpy(&f.bit, a.bytes + 7, 2);
    f.position = a.bytes[9];
    return f;
}
// Mirrors read() byte for byte and replaces bytes 0 to 9. A caller that changes just some fields
// must start from read(), as FromNeutral does to keep the format.
void write(uPLCADR& a, const Fields& f) {
    a.bytes[0] = f.node;
    std::memcpy(a.bytes + 1, &f.format, 2);
    std::memcpy(a.bytes + 3, &f.area, 2);
    std::memcpy(a.bytes + 5, &f.offset, 2);
    std::memcpy(a.bytes + 7, &f.bit, 2);
    a.bytes[9] = f.position;
}

// Once the buffer itself is usable, the text is emptied before the other checks, so a FALSE for a
// bad address, model or area leaves an empty string and not the caller's old text.
BOOL formatAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int, int) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const Fields f = read(*address);
    if (!IsValidModel(ModelOf(setup)) || f.area < 1 || f.area > kAreaCount) return FALSE;
    std::string written = GetAreaPrefixText(ModelOf(setup), f.area, f.format, false);
    // Command headers show a field name in place of the offset; an offset without a name leaves
    // just the area prefix. In the other areas the offset follows as a number, so offset 5 of area
    // 12 ends in "5".
    if (f.area <= kCommandAreaLast) {
        if (const char* name = CommandFieldName(f.offset)) written += name;
    } else {
        written += std::to_string(f.offset);
    }
    // A text longer than the buffer is cut to size - 1 characters and still gets its terminator.
    std::snprintf(text, size, "%s", written.c_str());
    return TRUE;
}

// Setup bytes 3 to 12 in record bytes 0 to 9: mode, time-out and retries
// kept to values the panel takes.
constexpr std::size_t kMode = 4, kTimeout = 11, kRetries = 12;

// Modes 0 and 1 pass; 2 to 255 become 0. The check runs both in pack and in unpack, so a record
// written with another value is corrected when it is read.
BYTE checkedMode(BYTE mode) { return mode > 1 ? 0 : mode; }
BYTE atLeastOne(BYTE value) { return value < 1 ? 1 : value; }

// The ten record bytes follow the setup's order from byte 3 on: 3 to 0, 4 to 1, 5-8 to 2-5, 9-10
// to 6-7, 11 to 8 and 12 to 9. unpack must keep the same mapping, or settings change on a round
// trip.
void pack(const uPLCSETUP& setup, BYTE* record) {
    record[0] = setup.bytes[3];
    record[1] = checkedMode(setup.bytes[kMode]);
    std::memcpy(record + 2, setup.bytes + 5, 4);
    std::memcpy(record + 6, setup.bytes + 9, 2);
    record[8] = atLeastOne(setup.bytes[kTimeout]);
    record[9] = atLeastOne(setup.bytes[kRetries]);
}

void unpack(const BYTE* record, uPLCSETUP& setup) {
    setup.bytes[3] = record[0];
    setup.bytes[kMode] = checkedMode(record[1]);
    std::memcpy(setup.bytes + 5, record + 2, 4);
    std::memcpy(setup.bytes + 9, record + 6, 2);
    setup.bytes[kTimeout] = atLeastOne(record[8]);
    setup.bytes[kRetries] = atLeastOne(record[9]);
}

// A modem chosen for a setup starts the SMS settings afresh; the alarm list
// offset adjust (word 9) stays.
void modemChosen(uPLCSETUP& setup) {
    // Bytes 9 and 10 are left out here on purpose of the rule above. The values set already lie in
    // the limits pack applies: mode 0, time-out 6, retries 1.
    setup.bytes[3] = setup.bytes[kMode] = setup.bytes[8] = 0;
    setup.bytes[5] = 1;
    setup.bytes[6] = setup.bytes[7] = 2;
    setup.bytes[kTimeout] = 6;
    setup.bytes[kRetries] = 1;
}

}  // namespace

// Neutral address: byte 0 the area code (area - 1) with the node in bit 7,
// the word at 1 the byte offset.
DWORD ToNeutral(BYTE* neutral, const uPLCADR& address, BYTE* bitOut) {
    const Fields f = read(address);
    const BYTE size = AreaElementSize(f.area);
    // An area outside 1 to 19 has no element size; the call ends before it touches the output
    // bytes.
    if (size == 0) return 0;
    DWORD offset = DWORD{f.offset} * size;
    BYTE bit = 0;
    // Bits count from 1 and may lie beyond the element's first byte. Bit 10 at offset 5 of an area
    // with 2-byte elements gives 5 * 2 + 9 / 8 = 11 as the byte and 9 % 8 = 1 as the bit.
    if (f.format == BIT && f.bit >= 1) {
        offset += (f.bit - 1u) / 8;
        bit = static_cast<BYTE>((f.bit - 1u) % 8);
    } else if (GetFormatByteSize(f.format) == 1) {
        offset += f.position;
    }
    // The shift binds tighter than the "or", so the node lands in bit 7 alone: area 12 with node 1
    // gives 11 | 128 = 139. The node comes from DefaultPanelNode(), not from the address's own
    // node byte.
    neutral[0] = static_cast<BYTE>((f.area - 1) | (DefaultPanelNode() & 1) << 7);
    neutral[1] = static_cast<BYTE>(offset);
    neutral[2] = static_cast<BYTE>(offset >> 8);
    if (bitOut) *bitOut = bit;
    return 1;
}

// The way back from ToNeutral. It starts from the address passed in, so the format there survives,
// while area, offset, bit, position and node are set anew.
DWORD FromNeutral(uPLCADR& address, const BYTE* neutral, const uPLCSETUP* setup, const BYTE* dataForm) {
    const WORD area = static_cast<WORD>((neutral[0] & 0x7F) + 1);
    const BYTE node = neutral[0] >> 7;
    if (area > kAreaCount) return 0;  // no area has that code: the address stays as it was
    const BYTE size = AreaElementSize(area);
    const DWORD position = DWORD{neutral[1]} | DWORD{neutral[2]} << 8;
    // The offset limits below depend on the model, so a missing or unknown one is replaced by the
    // default model for this look-up.
    const WORD model = IsValidModel(ModelOf(setup)) ? ModelOf(setup) : GetDefaultModel();
    Fields f = read(address);
    f.area = area;
    // The division turns the byte offset back into an element number. The size cannot be 0 here,
    // since the area is already known to be 1 to 19.
    f.offset = static_cast<WORD>(std::clamp<DWORD>(position / size, GetAreaMinOffset(model, area),
                                                   GetAreaMaxOffset(model, area)));
    f.bit = 0;
    f.position = 0;
    // The bytes left over after the division choose the bit or the byte in the element. Byte 11
    // with 2-byte elements gives offset 5, rest 1; with dataForm[1] = 1 the bit is 1 + 1 * 8 + 1 =
    // 10, the value ToNeutral started from.
    const BYTE rest = static_cast<BYTE>(position % size);
    if (dataForm && (dataForm[0] & 0x3F) == 0) f.bit = static_cast<WORD>(dataForm[1] + rest * 8 + 1);
    else if (dataForm) f.position = rest;
    // With a data form the node byte is 255, and the node from bit 7 reaches the address just
    // through the node key below.
    f.node = dataForm ? 255 : node;
    write(address, f);
    if (setup && (setup->common.flags & kPlcSetupNodeIdSet)) address.record.nodeKey = node;
    return 1;
}

}  // namespace plc::sms

namespace plc {

namespace sms {
void SetSmsPage(DriverDescription& d);
void SetSmsSetupDialog(DriverDescription& d);
}

// The hook functions have internal linkage, so the framework reaches them through these pointers.
// pack and unpack must be set as a pair, as each undoes the other's layout.
void SetSmsHooks(DriverDescription& d) {
    sms::SetSmsPage(d);
    sms::SetSmsSetupDialog(d);
    d.hooks.formatAddress = sms::formatAddress;
    d.hooks.packProtocolParams = sms::pack;
    d.hooks.unpackProtocolParams = sms::unpack;
    d.hooks.modelChosen = sms::modemChosen;
}

}  // namespace plc

using namespace plc;
using namespace plc::sms;

// Must match the three bytes ToNeutral writes and ExpSetPLCAddressForOpt copies.
DWORD ExpGetGALength() { return 3; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP*, BYTE* bit, int, int) {
    if (panel == nullptr || address == nullptr) return 0;
    return ToNeutral(panel, *address, bit);
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    return FromNeutral(*address, panel, setup, dataForm);
}

DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP*) {
    if (out == nullptr || in == nullptr) return 0;
    std::memcpy(out, in, 3);
    return 1;
}

// The model names are the INI file's modems, not strings of the plug-in.
BOOL ExpGetModelName(sSETUPNETINFO* setup, WORD nodeKey, char* buffer, int size) {
    if (setup == nullptr || buffer == nullptr || size <= 0) return FALSE;
    WORD model = reinterpret_cast<const uPLCSETUP*>(setup)->common.model;
    // The setup's own model is the starting value; when the node look-up succeeds, the model in
    // that node's data replaces it.
    sNETNODEREC node{};
    if (ExpGetNetNodeData(reinterpret_cast<const sNETNODEREC*>(setup), TRUE, nodeKey, &node))
        model = reinterpret_cast<const uPLCSETUP*>(&node)->common.model;
    // The validity test guards the index into the name table. An unknown model gives an empty name
    // and still TRUE.
    const char* name = IsValidModel(model) ? state().names[model].data() : "";
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", name);
    return TRUE;
}

// Meant for two calls: with either array null it returns the sizes, then it fills arrays of those
// sizes. A setup limits the answer to its own model; without one all models from 1 to modelCount -
// 1 are listed.
LONG ExpGetModelIDandNameArrays(uPLCSETUP* setup, int* ids, char* names) {
    std::vector<WORD> models;
    if (setup) {
        models.push_back(WORD{setup->common.model});
    } else {
        for (WORD model = 1; model < state().modelCount; ++model) models.push_back(model);
    }
    const auto nameOf = [](WORD model) -> std::string {
        return IsValidModel(model) ? state().names[model].data() : "";
    };
    // Each name counts with its terminator. The byte total goes in the high word and the model
    // count in the low word: names of 12 and 7 characters need 13 + 8 = 21 bytes, so the result is
    // 0x00150002.
    std::size_t bytes = 0;
    for (const WORD model : models) bytes += nameOf(model).size() + 1;
    if (ids == nullptr || names == nullptr)
        return static_cast<LONG>((static_cast<DWORD>(bytes & 0xFFFF) << 16) | (models.size() & 0xFFFF));
    for (const WORD model : models) {
        *ids++ = model;
        // Names are packed back to back, each with its terminator; the same nameOf serves the size
        // count, so both passes agree on the length.
        const std::string name = nameOf(model);
        std::memcpy(names, name.c_str(), name.size() + 1);
        names += name.size() + 1;
    }
    return setup ? 1 : static_cast<LONG>(models.size());
}
