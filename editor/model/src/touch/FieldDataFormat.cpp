/*
 * Asks a field's controller driver for its data format and turns the answer into a byte width or a
 * yes/no. The two helpers at the end take the project from the current document, start from a
 * zeroed work address and go through QueryFieldDataFormat. When project, manager, driver or answer
 * is absent, they fall back to one byte and to false.
 */
#include "model/touch/FieldDataFormat.h"

#include <cstring>

#include "modelservices/ControllerMgr.h"
#include "modelservices/PavimoDocServices.h"

namespace model {
namespace {

constexpr std::size_t kFieldProtocolCode = 85;
constexpr std::size_t kFieldAddressOption = 88;
constexpr std::size_t kWorkFlags = 10;
constexpr std::size_t kWorkProtocol = 12;
constexpr BYTE kExtendedAddressing = 0x06;  // bits 1 and 2 of the transfer options

const sPROJECT* DocumentProject() {
    PavimoDocServices* document = GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

}  // namespace

bool QueryFieldDataFormat(const sPROJECT& project, BYTE& format, BYTE& dataClass, tagFIELDREC& field,
                          uPLCADR& addressWork) {
    ControllerMgr* manager = CurrentControllerMgr();
    if (!manager) return false;
    std::unique_ptr<PlcDriverSession> driver = manager->LoadDriverForField(GetCurrentDoc(), field);
    if (!driver) return false;
    const auto* raw = reinterpret_cast<const BYTE*>(&field);
    if (project.targetSetup.features1 & kExtendedAddressing) {
        // Must be filled in before the driver is asked. Bit 7 is forced on and the low seven bits
        // come from the field, so 0x05 becomes 0x85.
        addressWork.bytes[kWorkFlags] = static_cast<BYTE>(0x80 | (raw[kFieldAddressOption] & 0x7F));
        std::memcpy(addressWork.bytes + kWorkProtocol, raw + kFieldProtocolCode, sizeof(WORD));
    }
    const std::optional<WORD> word = driver->QueryDataFormatWord(addressWork, field);
    if (!word) return false;
    // Bit 6 is masked out of the format: an answer of 0x0342 gives format 2 and data class 3.
    format = static_cast<BYTE>(*word & 0xFF & ~0x40);
    dataClass = static_cast<BYTE>(*word >> 8);
    return true;
}

int GetDataTypeByteSize(tagFIELDREC& field) {
    const sPROJECT* project = DocumentProject();
    BYTE format = 0, dataClass = 0;
    uPLCADR work{};
    if (!project || !QueryFieldDataFormat(*project, format, dataClass, field, work)) return 1;
    // 130 and 131 are 2 and 3 with bit 7 set, which leaves the width unchanged.
    if (format == 2 || format == 130) return 2;
    if (format == 3 || format == 131) return 4;
    return 1;
}

bool IsDataFormatKind3(tagFIELDREC& field) {
    const sPROJECT* project = DocumentProject();
    BYTE format = 0, dataClass = 0;
    uPLCADR work{};
    if (!project || !QueryFieldDataFormat(*project, format, dataClass, field, work)) return false;
    return (format == 3 || format == 131) && dataClass == 3;
}

}  // namespace model
