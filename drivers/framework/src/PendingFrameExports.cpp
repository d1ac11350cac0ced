// The tag context test and the project-element query.
#include <cstddef>
#include <cstring>

#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PlcExports.h"
#include "win32/memory.h"

using namespace plc;

namespace {

// The tag context record: field record at 44, controller setup at 52 (32-bit
// addresses), usage mask at 60.
constexpr std::size_t kContextField = 44, kContextSetup = 52, kContextUsage = 60;
constexpr WORD kElementTagData = 2;
constexpr DWORD kAnswerQuery = 0xFFFFFFFF;

template <typename T>
T readAt(const BYTE* record, std::size_t at) {
    T value;
    std::memcpy(&value, record + at, sizeof value);
    return value;
}

}  // namespace

WIN32_EXPORT PLC_OVERRIDABLE BOOL IsTagContextValid(const BYTE* context, const uPLCADR* tag) {
    if (context == nullptr || tag == nullptr) return FALSE;
    const auto* field = win32::resolveAs<tagFIELDREC>(readAt<VADDR>(context, kContextField));
    const auto* setup = win32::resolveAs<uPLCSETUP>(readAt<VADDR>(context, kContextSetup));
    if (field == nullptr) return FALSE;
    const WORD usage = readAt<WORD>(context, kContextUsage);
    return CheckTagContext(ModelOf(setup), field->display.displayType, AddressArea(*tag), field->fieldClass, usage);
}

// Element type 2 (tag data) answers 1 only to the all-ones query: this
// plug-in keeps no tag-file element of its own.
WIN32_EXPORT PLC_OVERRIDABLE DWORD GetProjectElement(DWORD data, WORD isPointer, WORD type, DWORD) {
    if (!isPointer) {
        const auto handle = static_cast<HGLOBAL>(data);
        if (GlobalLock(handle) == nullptr) return 0;
        GlobalUnlock(handle);
        return 0;
    }
    return type == kElementTagData && data == kAnswerQuery ? 1 : 0;
}
