/*
 * Lets a user edit a tag's controller address on copies, then turns the result into the panel-side
 * address, text and format bytes. CTagAddressContext builds the linked memory blocks that a
 * plug-in's address sheet expects, and EditTagAddress drives the sequence: build, show the
 * registered sheet, take over the setup, copy the record back, convert. The conversions read the
 * driver's setup, so an edited setup has to be taken over before them.
 */
#include "opccore/TagAddressContext.h"

#include "opccore/DeviceDriver.h"
#include "opccore/MirakTag.h"

#include <win32/memory.h>
#include <win32/messagebox.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// The work area the plug-in reads as the project: the setup sits at byte 17.
constexpr std::size_t kWorkAreaBytes = 1002;
constexpr std::size_t kWorkAreaSetupAt = 17;
// The field kinds the server edits: a data field with a controller address.
constexpr DWORD kServerFieldKinds = 0x1100000;
// Where the field record keeps what it is and its node (bytes 4, 6, 89, 95).
constexpr std::size_t kUsageAt = 4, kTextKindAt = 6, kNodeAt = 89, kIndexModeAt = 95;
constexpr std::size_t kWidthAt = 2;
constexpr std::size_t kAddressTextBytes = 256;

// Atomic, so the sheet can be registered on one thread while another edits an address; null means
// no sheet, and a non-quiet edit then returns 0.
std::atomic<TagAddressSheetProc> g_sheet{nullptr};

using AddressFn = DWORD (*)(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length);
using WriteTextFn = BOOL (*)(char* text, void* project, uPLCSETUP* setup, uPLCADR* address, BYTE width, int blockForm,
                             int noTag);
using DataFormFn = DWORD (*)(uPLCADR* address, int isSigned, int bit, int length, BYTE* pair);

// Gives null for a name the plug-in does not export; convertReference then skips that step and
// leaves the matching part of the reference as it was.
template <typename Fn>
Fn exportOf(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

BYTE* bytesOf(tagFIELDREC& record) { return reinterpret_cast<BYTE*>(&record); }

WORD nodeOf(const tagFIELDREC& record)
{
    WORD node = 0;
    // Copied bytewise because offset 89 is odd, so a direct WORD access would be misaligned.
    std::memcpy(&node, reinterpret_cast<const BYTE*>(&record) + kNodeAt, sizeof node);
    return node;
}

HGLOBAL zeroedBlock(std::size_t bytes) { return GlobalAlloc(GHND, bytes); }

// Steps 8 to 10: the panel-side address, the address text and the format
// bytes of the reference, each from the plug-in's export when it has one.
void convertReference(CDeviceDriver& driver, CMirakTag& reference)
{
    HMODULE module = driver.m_Module;
    tagFIELDREC& record = reference.m_FieldRecord;
    const WORD node = nodeOf(record);
    const bool hasNodes = driver.m_Setup.common.nodeCount != 0;
    // Passed to the address conversion as its bit output and then to the data-form conversion,
    // which therefore has to come second. It stays 0 when the plug-in lacks the first export.
    BYTE index = 0;
    if (auto convert = exportOf<AddressFn>(module, "ExpConvertAddressProject2PLC")) {
        // Clears the old address, so bytes the plug-in leaves alone do not survive from the
        // previous one.
        std::memset(reference.m_PlcAddress, 0, sizeof reference.m_PlcAddress);
        if (hasNodes) {
            // The device's setup keeps the node of the tag converted last.
            driver.m_Setup.common.flags |= kPlcSetupNodeIdSet;
            driver.m_Setup.common.nodeId = node;
        }
        convert(reference.m_PlcAddress, &record.address, &driver.m_Setup, &index, 0, bytesOf(record)[kWidthAt]);
    }
    if (auto write = exportOf<WriteTextFn>(module, "ExpWriteLogicalAddressString")) {
        char text[kAddressTextBytes] = {};
        write(text, nullptr, &driver.m_Setup, &record.address, 0, 0, 1);
        // Ends the text within the buffer even if the plug-in filled it to the last byte.
        text[kAddressTextBytes - 1] = 0;
        // With nodes in the setup the text names its node: node 3 and "D100" give "Node 3::D100".
        if (hasNodes)
            reference.m_AddressText.Format("Node %d::%s", node, text);
        else
            reference.m_AddressText = text;
    }
    if (auto form = exportOf<DataFormFn>(module, "ExpConvertDataFormProject2PLC"))
        form(&record.address, 0, index, 1, reference.m_Format);
}

}  // namespace

void SetTagAddressSheet(TagAddressSheetProc sheet) { g_sheet = sheet; }

// Fills five zeroed global blocks that refer to each other by handle. The driver and the reference
// are copied from, not changed, so dropping the context discards the edit.
CTagAddressContext::CTagAddressContext(CDeviceDriver& driver, const CMirakTag& reference) : m_Driver(driver)
{
    m_Context = zeroedBlock(sizeof(_tagDEFIELD));
    m_Record = zeroedBlock(sizeof(tagFIELDREC));
    m_WorkArea = zeroedBlock(kWorkAreaBytes);
    m_Rooms = zeroedBlock(3 * sizeof(DWORD));
    m_Setup = zeroedBlock(sizeof(uPLCSETUP));
    auto* record = Record();
    auto* context = Context();
    auto* setup = Setup();
    const auto work = win32::resolve(m_WorkArea, kWorkAreaBytes);
    auto* rooms = win32::resolveAs<DWORD>(m_Rooms);
    // If a block is missing, nothing is filled in and the context stays zeroed; EditTagAddress
    // asks IsValid before using it.
    if (!record || !context || !setup || work.size() < kWorkAreaBytes || !rooms)
        return;

    *record = reference.m_FieldRecord;
    const WORD usage = 2;
    std::memcpy(bytesOf(*record) + kUsageAt, &usage, sizeof usage);
    bytesOf(*record)[kTextKindAt] = reference.TypeCode() == CMirakTag::Text ? 2 : 0;
    bytesOf(*record)[kIndexModeAt] = 0;

    *setup = driver.m_Setup;
    // The setup exists twice, here inside the work area and in a block of its own. Finish reads
    // back the separate block, so changes made to this copy are not kept.
    std::memcpy(work.data() + kWorkAreaSetupAt, &driver.m_Setup, sizeof(uPLCSETUP));
    const DWORD roomValues[3] = {1, 2, 3};
    std::memcpy(rooms, roomValues, sizeof roomValues);

    context->version = kDeFieldVersion;
    context->field = m_Record;
    context->project = m_WorkArea;
    context->roomValues = m_Rooms;
    context->newField = static_cast<DWORD>(reference.m_IsNew);
    context->kindFlags = kServerFieldKinds;
    context->plcSetup = m_Setup;
    context->pageNumber = 1;
    // Module handles do not fit the context's 32 bits; no plug-in reads it.
    context->editorModule = 0;
    context->roomDivisor = 1;
    context->roomCount = 1;
}

CTagAddressContext::~CTagAddressContext()
{
    // Construction may have obtained just some of the blocks, so null handles are skipped.
    for (HGLOBAL block : {m_Context, m_Record, m_WorkArea, m_Rooms, m_Setup})
        if (block)
            GlobalFree(block);
}

_tagDEFIELD* CTagAddressContext::Context() const { return win32::resolveAs<_tagDEFIELD>(m_Context); }
tagFIELDREC* CTagAddressContext::Record() const { return win32::resolveAs<tagFIELDREC>(m_Record); }
uPLCSETUP* CTagAddressContext::Setup() const { return win32::resolveAs<uPLCSETUP>(m_Setup); }

// Takes the edited setup over into the driver, which shares it among its tags. Call it after the
// sheet was accepted and before the reference is converted.
void CTagAddressContext::Finish()
{
    if (const uPLCSETUP* setup = Setup())
        m_Driver.m_Setup = *setup;
}

// Returns 1 when the reference was updated and 0 when there is no module, no usable context, no
// sheet or no IDOK. The quiet form skips the sheet and just converts the existing record again.
int CDeviceDriver::EditTagAddress(CMirakTag& reference, BOOL quiet)
{
    if (!m_Module) {
        MessageBox(nullptr, "Can't find a driver....", "MirNET OPC", MB_OK);
        return 0;
    }
    CTagAddressContext context(*this, reference);
    if (!context.IsValid())
        return 0;
    if (!quiet) {
        const TagAddressSheetProc sheet = g_sheet.load();
        if (!sheet || sheet(*this, context) != IDOK)
            return 0;
        context.Finish();
    }
    // The record goes back first, because convertReference reads the address, node and width from
    // the reference and not from the context.
    reference.m_FieldRecord = *context.Record();
    reference.m_IsNew = 0;
    convertReference(*this, reference);
    return 1;
}
