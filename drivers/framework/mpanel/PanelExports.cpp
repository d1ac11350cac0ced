// The panel plug-in's own exports and the framework answers it gives
// differently: project data from the host, the field dialog's close check,
// page renumbering, and read optimisation of panel variables.
#include <cstring>
#include <string>

#include "PanelVariables.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PlcExports.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

using namespace panel;
using namespace plc;

namespace {

constexpr int kProjectLanguages = 0, kProjectPointer = 1, kProjectInternalNames = 2;
constexpr DWORD kReadSpan = 30;
constexpr const char* kTrendLimitQuestion =
    "The Data Format is not valid for trend Min/Max variables. Do you want to change the datatformat to DBLE WORD "
    "(Bin)?";

bool endsWith(const std::string& text, const char* tail) {
    const std::size_t length = std::strlen(tail);
    return text.size() >= length && text.compare(text.size() - length, length, tail) == 0;
}

}  // namespace

WIN32_EXPORT void ExpSetProjectData(int type, LONG data) {
    ProjectData& stored = CurrentProjectData();
    switch (type) {
    case kProjectLanguages: stored.languages = data; break;
    case kProjectPointer: stored.project = static_cast<VADDR>(data); break;
    case kProjectInternalNames: stored.internalNames = static_cast<VADDR>(data); break;
    default: break;
    }
}

// Forth and Internal variables need a name; an Internal variable that feeds a
// trend's Min/Max should be a double word, which the user is offered.
WIN32_EXPORT BOOL ExpCanCloseDialog(_tagDEFIELD* context) {
    if (context == nullptr) return TRUE;
    auto* field = win32::resolveAs<tagFIELDREC>(context->field);
    if (field == nullptr) return TRUE;
    const WORD variable = AddressArea(field->address);
    if (variable != kForth && variable != kInternal) return TRUE;
    const std::string name = VariableName(*field);
    if (name.empty()) return FALSE;
    if (variable == kInternal && AddressFormat(field->address) != kDword &&
        (endsWith(name, ".YMax") || endsWith(name, ".YMin"))) {
        if (MessageBox(nullptr, kTrendLimitQuestion, "Warning", MB_YESNO) == IDYES)
            SetAddressFormat(field->address, kDword);
    }
    return TRUE;
}

// A page inserted before (or deleted in front of) the page a recipe variable
// names moves that reference with it.
WIN32_EXPORT void ExpSetFieldVarPageNum(uPLCADR* address, int page, int inserted) {
    if (address == nullptr) return;
    const WORD variable = AddressArea(*address);
    if (variable != kParameterSetSelect && variable != kRecipeAction && variable != kRecipeKey) return;
    const LONG index = AddressOffset(*address);
    if (inserted && index > page) SetAddressOffset(*address, static_cast<WORD>(index + 1));
    else if (!inserted && index > page && index > 1) SetAddressOffset(*address, static_cast<WORD>(index - 1));
}

WIN32_EXPORT DWORD ExpNumBytesForOptimization(uPLCSETUP*, uPLCADR* address) {
    if (address == nullptr) return 0;
    const WORD variable = AddressArea(*address);
    return variable >= 1 && variable < kScheduler ? kReadSpan : 0;
}

WIN32_EXPORT DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    return first[1] == second[1] ? 1 : 0;
}

// Data entry on the scheduler takes every item but the type, the names and
// the start and stop names and indexes.
WIN32_EXPORT BOOL ExpIsReadWriteSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD fieldClass) {
    if (address == nullptr) return FALSE;
    const WORD variable = AddressArea(*address), index = AddressOffset(*address);
    if (!IsAreaAccessValid(ModelOf(setup), displayType, variable, index, fieldClass)) return FALSE;
    if (variable != kSchedulerSelector && variable != kScheduler) return TRUE;
    for (const WORD item : {1, 9, 16, 17, 24, 25})
        if (index == item) return FALSE;
    return TRUE;
}
