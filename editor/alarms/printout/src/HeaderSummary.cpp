// The header, and the summary of the panel, its printer port, the transfer
// port, the controllers, the reserved data areas and the pages.
#include <cstring>
#include <ctime>

#include "PanelBaudCode.h"
#include "Printout.h"
#include "model/chunks/ProjectImage.h"
#include "printout/resource.h"
#include "sMAILBOX.h"
#include "sPROJECT.h"
#include "win32/memory.h"
#include "win32/time.h"

namespace printout {
namespace {

// The parity code is the index, 0 to 2. parityText tests against 3, so a name added here needs
// that bound raised as well.
const char* const kParities[] = {"None", "Odd", "Even"};

// Codes that valid projects never hold print their number.
std::string baudText(int code) {
    // The range test comes before the lookup, since a negative code or one from
    // kPanelBaudCodeCount up would read outside the name table. Both the transfer port's code and
    // the printer's four-bit code pass through here.
    return code >= 0 && code < kPanelBaudCodeCount ? std::string(kPanelBaudNames[code]) : std::to_string(code);
}
std::string parityText(int parity) {
    // The printer's parity field has two bits and can hold 3, which has no name and prints as "3".
    return parity >= 0 && parity < 3 ? std::string(kParities[parity]) : std::to_string(parity);
}

std::string nowText() {
    const std::time_t now = win32::currentTime();
    char buffer[64] = {};
    std::tm local{};
    localtime_r(&now, &local);
    // %e pads a one-digit day with a blank, so the text keeps its width: "Mon Mar  3 09:05:00
    // 2025".
    std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &local);
    return buffer;
}

std::string enabledText(bool enabled) { return OwnText(enabled ? IDS_ENABLED : IDS_DISABLED); }

}  // namespace

// line() and blank() return true when printing must stop, so a true result ends the method at
// once. Nothing is returned to the caller.
void Printout::printHeader() {
    if (line(Formatted("Project filename:   %s", host_.ProjectFileName().c_str()))) return;
    if (line(Formatted("App. description:   %s", description().c_str()))) return;
    if (line(Formatted("Created at:         %s ", nowText().c_str()))) return;
    blank();
}

// Prints the fixed block of setup lines, then the controllers, then the network state and reserved
// areas, which end with the page table. A host without a project gets no summary, and the helpers
// called from here use the project without testing it again.
void Printout::printSummary() {
    const sPROJECT* project = host_.Project();
    if (project == nullptr) return;
    const sTARGSETUP& target = project->targetSetup;
    const TransferPort port = host_.Port();
    const BYTE options = target.printerOptions;
    // One byte holds the whole port setup: bits 0-3 the baud code, bit 4 the data bits, bits 5-6
    // the parity, bit 7 the stop bits. 0xB8 gives baud code 8, 8 data bits, parity 1 (Odd) and 2
    // stop bits.
    const BYTE printer = target.printerPort;
    // All texts are built before the first is printed. The transfer port's stop bits count from 0,
    // so 0 prints 1. The memory size is kept in units of 32 kB: 4 prints "128K". A dateTimeFormat
    // of 0x11 has both halves set and prints MM/DD/YY with the 24-hour text.
    const std::vector<std::string> lines = {
        Formatted("Communication port: %s Baud", baudText(port.baudRateCode).c_str()),
        Formatted("                    Parity %s", parityText(port.parity).c_str()),
        Formatted("                    Stop bit(s) %d", port.stopBits + 1),
        Formatted("Printer type:       %s", target.printerType == 0 ? "TTY-printer" : ""),
        Formatted("Page size (w X l):  %d - %d", host_.DisplayColumns(), host_.DisplayRows()),
        // Line end bit 6 set is the LF-CR sequence, page end bit 7 set the FF
        // character; the date format is bits 4-7 (0 DD/MM/YY), the time
        // format bits 0-3 (0 12 hours), as the panel setup defines them.
        Formatted("Auto LF:            %s", OwnText(options & 0x40 ? IDS_CR_LF : IDS_CR_ONLY).c_str()),
        Formatted("Use FF:             %s", OwnText(options & 0x80 ? IDS_USE_FF : IDS_USE_LF).c_str()),
        Formatted("                    Protocol %s", OwnText(options & 0x3F ? IDS_XON_XOFF : IDS_PROTOCOL_NONE).c_str()),
        Formatted("Printer port:       %s Baud", baudText(printer & 0x0F).c_str()),
        Formatted("                    Parity %s", parityText((printer >> 5) & 0x03).c_str()),
        Formatted("                    Stop bit(s) %d", printer & 0x80 ? 2 : 1),
        Formatted("                    %d bits", printer & 0x10 ? 8 : 7),
        Formatted("Display type:       %s", host_.DisplayTypeText().c_str()),
        Formatted("Memory size [kB]:   %s", (std::to_string(target.projectMemory * 32) + "K").c_str()),
        Formatted("Memory used [kB]:   %d%%", host_.MemoryUsedPercent()),
        Formatted("Date format:        %s", target.dateTimeFormat > 15 ? "MM/DD/YY" : "DD/MM/YY"),
        Formatted("Time format:        %s", OwnText(target.dateTimeFormat & 0x0F ? IDS_TIME_24 : IDS_TIME_12).c_str()),
    };
    for (const std::string& text : lines)
        if (line(text)) return;
    if (blank()) return;
    printControllers();
    // printControllers returns nothing, so a stop inside it shows up only through aborted().
    // Without this test the areas would follow a cancelled controller list.
    if (aborted()) return;
    printNetworkAndAreas();
}

void Printout::printControllers() {
    const sPROJECT& project = *host_.Project();
    // The node list is used when it has a count, a block and flag bit 0 set. If one of the three
    // is lacking, the project counts as having a single controller, and the plug-in of its first
    // protocol describes it.
    const bool network = project.network.childCount != 0 && project.network.children != 0 && (project.network.flags & 0x01);
    if (!network) {
        printControllerBlock(host_.LoadProtocolDriver());
        return;
    }
    if (line(AboutText(IDS_ABOUT_NETWORK_TITLE))) return;
    for (const NetworkNode& node : host_.NetworkNodes()) {
        if (line(FormattedOwn(IDS_CONFIGURED_NODE, TabsAsBlanks(node.text).c_str()))) return;
        // The driver is handed over to the block, so this node's plug-in is released before the
        // next node's is loaded.
        printControllerBlock(host_.LoadNodeDriver(node.number));
        if (aborted()) return;
    }
}

// The model lines of one controller through its plug-in.
void Printout::printControllerBlock(std::unique_ptr<PrintDriver> driver) {
    // With no plug-in loaded there are no model lines. The blank line still separates this node
    // from the next.
    if (driver == nullptr) {
        blank();
        return;
    }
    const uPLCSETUP setup = driver->Setup();
    std::vector<uPLCSETUP> nodes;
    // The plug-in is asked for further nodes only when bit 0 of its setup flags allows several
    // controllers. The list may still come back empty.
    if (setup.common.flags & 0x01) nodes = driver->NetworkNodes();
    if (!nodes.empty() && line(FormattedOwn(IDS_PLC_NETWORK, OwnText(IDS_ENABLED).c_str()))) return;
    // Without a node list the plug-in's own setup stands in as the one node, so the loop below
    // runs at least once. This must follow the network line above, which depends on the list still
    // being empty.
    if (nodes.empty()) nodes.push_back(setup);
    const PlcPrintProc print = driver->PlcPrint();
    const PlcPrintRequest& request = blocks_.request();
    for (const uPLCSETUP& node : nodes) {
        // The node's setup has to be in the request before the plug-in is called, because the
        // plug-in answers for the setup it finds there.
        blocks_.setNodeSetup(node);
        // The output text is shared by all calls. Clearing it keeps the previous node's model from
        // being printed again when the plug-in writes nothing.
        blocks_.setText(request.output, "");
        callDriver(print, 4);
        // The model is copied out now because call 5 below reuses the same output text.
        const std::string model = TabsAsBlanks(blocks_.readText(request.output));
        if (line(FormattedOwn(IDS_PLC_SLAVE, std::to_string(node.common.nodeId).c_str()))) return;
        if (line(FormattedOwn(IDS_PLC_MODEL, model.c_str()))) return;
        blocks_.setText(request.output, "");
        // Call 5 gives an optional extra line, printed when its result is not 0. The output is
        // cleared before it so that the model from call 4 cannot appear twice.
        if (print != nullptr && callDriver(print, 5) != 0 && line(TabsAsBlanks(blocks_.readText(request.output)))) return;
    }
    blank();
}

// Prints one data area: its state, and when enabled its address and node, then a blank line. A
// disabled area is just the state and the blank. Callers that print a title of their own pass
// withLabel false, and the label is then unused.
bool Printout::printArea(UINT label, bool enabled, const uPLCADR& address, int width, bool withLabel) {
    if (withLabel && line(FormattedOwn(label, enabledText(enabled).c_str()))) return true;
    if (enabled) {
        if (line(FormattedOwn(IDS_ADDRESS, host_.AddressText(address, width).c_str()))) return true;
        const WORD node = host_.AddressNode(address);
        // The node's text is printed when the panel is on a network, with the bare number in its
        // place if the host has no text. The slave number below is printed either way.
        if (host_.Project()->targetSetup.networkKind != 0) {
            std::string text = host_.NodeText(node);
            if (text.empty()) text = std::to_string(node);
            if (line(Formatted(AboutText(IDS_ABOUT_NODE), TabsAsBlanks(text).c_str()))) return true;
        }
        if (line(FormattedOwn(IDS_PLC_SLAVE, std::to_string(node).c_str()))) return true;
    }
    return blank();
}

void Printout::printNetworkAndAreas() {
    const sPROJECT& project = *host_.Project();
    const sTARGSETUP& target = project.targetSetup;
    const bool network = target.networkKind != 0;
    if (line(Formatted(AboutText(IDS_ABOUT_NETWORK), enabledText(network).c_str()))) return;
    if (network && line(Formatted(AboutText(IDS_ABOUT_PANEL_NODE), TabsAsBlanks(host_.NodeText(target.networkNode)).c_str())))
        return;
    if (blank() || line(OwnText(IDS_RESERVED_AREAS))) return;
    auto address = [](const sRDAADDRESS& area) {
        uPLCADR value{};
        // The two address types are distinct, so the raw bytes are carried over. The area's bytes
        // must be at least as long as those of uPLCADR.
        std::memcpy(value.bytes, area.bytes, sizeof value.bytes);
        return value;
    };
    const uPLCADR none{};
    // For the first three areas the offset 0xFFFF means switched off. The panel input and output
    // areas are off when their length is 0.
    if (printArea(IDS_KEYS_AREA, target.keysAreaOff != 0xFFFF, address(target.keysArea), 255)) return;
    if (printArea(IDS_PANEL_AREA, target.panelAreaOff != 0xFFFF, address(target.panelArea), 255)) return;
    if (printArea(IDS_PLC_AREA, target.controllerAreaOff != 0xFFFF, address(target.controllerArea), 255)) return;
    // The panel takes its alarms from the alarm blocks, never from this area.
    if (printArea(IDS_ALARMS_AREA, false, address(target.alarmArea), 255)) return;
    if (printArea(IDS_PANEL_INPUT, target.panelInputLength != 0, address(target.panelInputArea), 255)) return;
    if (printArea(IDS_PANEL_OUTPUT, target.panelOutputLength != 0, address(target.panelOutputArea), 255)) return;
    const sMAILBOX* mailbox = project.mailboxPresent != 0 ? static_cast<const sMAILBOX*>(win32::resolveAs<sMAILBOX>(project.mailbox)) : nullptr;
    // The mailbox counts as enabled when it is present, resolves and has a read mode. When it is
    // off, the empty address is passed, so a null mailbox is never read.
    const bool mailboxOn = mailbox != nullptr && mailbox->readMode != 0;
    if (printArea(IDS_INTERLOCK_MAILBOX, mailboxOn, mailboxOn ? mailbox->reference : none, 20)) return;
    // Page 0 means that no page is set for communication errors, and the disabled text is printed
    // for it.
    const std::string page = target.commErrorPage != 0 ? std::to_string(target.commErrorPage) : OwnText(IDS_DISABLED);
    if (line(FormattedOwn(IDS_COMM_ERROR_PAGE, page.c_str()))) return;
    printPageTable();
}

void Printout::printPageTable() {
    const sPROJECT& project = *host_.Project();
    if (blank() || line(OwnText(IDS_PAGE_COLUMNS)) || dashes(79)) return;
    for (int page = 1; page <= project.pageCount; ++page) {
        const sPAGEREC* record = model::GetPageRecord(project, page);
        // Pages count from 1 to pageCount. A page without a record ends the table there, while a
        // page without a name text keeps its row with an empty name.
        if (record == nullptr) return;
        const std::string name = host_.ProjectText(record->nameText).value_or("");
        if (line(Formatted(" %-3d      %-3d          %-3d        %s ", page, host_.DisplayRows(), record->fieldCount, name.c_str())))
            return;
    }
}

}  // namespace printout
