// The address exports: text in and out, tag links, validation and moves.
#include <algorithm>
#include <cstring>

#include "plcframework/AddressText.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/TagTable.h"
#include "win32/memory.h"
#include "win32/module.h"

using namespace plc;

namespace {

BOOL writeAddress(char* text, const uPLCSETUP* setup, const uPLCADR* address, int width, int blockForm) {
    if (text == nullptr) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const auto hook = driverDescription().hooks.formatAddress;
    if (hook) return hook(text, kAddressTextSize, setup, address, width, blockForm);
    const std::string formatted = FormatPlcAddress(setup, *address, width, blockForm);
    const std::size_t length = std::min(formatted.size(), kAddressTextSize - 1);
    std::memcpy(text, formatted.data(), length);
    text[length] = '\0';
    return formatted.empty() ? FALSE : TRUE;
}

BOOL readAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (address == nullptr) return FALSE;
    const auto hook = driverDescription().hooks.parseAddress;
    if (hook) return hook(text, setup, address, width, blockForm);
    return ParsePlcAddress(text, setup, *address, width, blockForm) ? TRUE : FALSE;
}

// The utility library's tag search (folder, project, path text, the caller's
// address, the found tag's address, its position, compare callback) -> the
// tag's id or 0. Bound at run time: a utility library without it finds no tag.
using ScanForExistingTagProc = WORD (*)(void* folder, sPROJECT* project, const char* path, uPLCADR* address,
                                        uPLCADR* found, WORD* position, BOOL (*compare)(uPLCADR*, uPLCADR*, LONG));

WORD findTagByName(const char* text, sPROJECT* project, uPLCADR& address, uPLCADR& tagAddress) {
    if (text == nullptr || project == nullptr) return 0;
    const HMODULE utility = GetModuleHandle("P32PAVUTIL1.dll");
    const auto scan = reinterpret_cast<ScanForExistingTagProc>(GetProcAddress(utility, "ScanForExistingTag"));
    if (utility == nullptr || scan == nullptr) return 0;
    return scan(&project->tagFolder, project, text, &address, &tagAddress, nullptr, TagCheckFunction);
}

void dropTagLink(uPLCADR& address) {
    address.record.tagIndex = 0;
    address.record.linkFlags &= static_cast<BYTE>(~kPlcAdrFromTag);
}

}  // namespace

PLC_OVERRIDABLE BOOL ExpGetLogicalTag(char* text, uPLCSETUP* setup, uPLCADR* address) {
    return writeAddress(text, setup, address, 1, 0);
}

PLC_OVERRIDABLE BOOL ExpSetLogicalTag(char* text, uPLCSETUP* setup, uPLCADR* address) {
    return readAddress(text, setup, address, 1, 0);
}

PLC_OVERRIDABLE BOOL ExpWriteLogicalAddressString(char* text, sPROJECT* project, uPLCSETUP* setup, uPLCADR* address, BYTE width,
                                  int blockForm, int noTag) {
    return writeAddress(text, setup, address, width, blockForm);
}

PLC_OVERRIDABLE BOOL ExpDecodeLogicalAddressString(char* text, sPROJECT* project, uPLCSETUP* setup, uPLCADR* address, BYTE width,
                                   int blockForm, int noTag) {
    if (address == nullptr) return FALSE;
    if (noTag == 0) {
        uPLCADR tagAddress{};
        const WORD id = findTagByName(text, project, *address, tagAddress);
        address->record.tagIndex = id;
        if (id != 0) {
            SetToTagAddress(address, &tagAddress, setup);
            address->record.linkFlags |= kPlcAdrFromTag;
            return TRUE;
        }
        address->record.linkFlags &= static_cast<BYTE>(~kPlcAdrFromTag);
    }
    return readAddress(text, setup, address, width, blockForm);
}

PLC_OVERRIDABLE BOOL ExpValidatePLCAddress(uPLCADR* address, uPLCSETUP* setup, sPROJECT* project, BYTE flag) {
    if (address == nullptr) return TRUE;
    const bool linked = (address->record.linkFlags & kPlcAdrFromTag) != 0 && address->record.tagIndex != 0;
    const auto tag = linked ? FindTagAddress(project, address->record.tagIndex) : std::nullopt;
    if (tag) SetToTagAddress(address, &*tag, setup);
    else dropTagLink(*address);
    return TRUE;
}

PLC_OVERRIDABLE BOOL ExpIsValidAddressAndDataFormat(_tagDEFIELD* context, uPLCADR* address, WORD format) {
    if (context == nullptr || address == nullptr || context->version != kDeFieldVersion) return FALSE;
    const tagFIELDREC* field = win32::resolveAs<tagFIELDREC>(context->field);
    if (field == nullptr) return FALSE;
    return ValidateFieldAddress(*context, ModelOf(&context->nodeSetup), field->display.displayType,
                                AddressArea(*address), field->fieldClass, format);
}

PLC_OVERRIDABLE LONG MoveProjectAddress(uPLCADR* address, uPLCSETUP* setup, int blockForm, int direction, LONG count, int check) {
    if (address == nullptr || setup == nullptr) return -1;
    return MoveAddress(*address, setup, blockForm, direction, count, check);
}

PLC_OVERRIDABLE BOOL TagCheckFunction(uPLCADR*, uPLCADR*, LONG) { return TRUE; }

PLC_OVERRIDABLE void SetToTagAddress(uPLCADR* field, const uPLCADR* tag, uPLCSETUP*) {
    if (field == nullptr || tag == nullptr) return;
    const std::size_t length = driverDescription().variants.address.tagCopyLength;
    std::memcpy(field, tag, length ? std::min<std::size_t>(length, sizeof(uPLCADR)) : AddressMemberSize());
}
