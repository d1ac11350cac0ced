// What the project printout asks of the editor: the committed project image
// it reads, the project's texts in the current language, the panel model,
// the transfer options, the page images, the controller plug-ins and the
// texts of the controller addresses and key macros. The editor implements
// it over its open document; tests give one of their own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlcPrintRequest.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"
#include "win32ui/gdi.h"

struct sPROJECT;

namespace printout {

using PlcPrintProc = DWORD (*)(PlcPrintRequest* request);

// A controller plug-in loaded for the printout; released when dropped.
class PrintDriver {
public:
    virtual ~PrintDriver() = default;
    // The plug-in's PlcPrint export; null when it has none.
    virtual PlcPrintProc PlcPrint() = 0;
    // The controller setup the plug-in was loaded with.
    virtual const uPLCSETUP& Setup() = 0;
    // The setups of the controllers of the setup's node list, when the
    // setup allows access to several controllers and has one.
    virtual std::vector<uPLCSETUP> NetworkNodes() { return {}; }
};

// The transfer options' serial settings.
struct TransferPort {
    int baudRateCode = 8;
    int parity = 0;
    int stopBits = 0;
};

// A configured node of the panel network as the node list shows it.
struct NetworkNode {
    WORD number = 0;
    std::string text;  // "%u\t\t" or "%u\tiPLC\t"
};

// One key of a key macro group: its name and the action texts of each of
// its event events (slot 1 is the press).
struct MacroKeyPrint {
    std::string name;
    std::vector<std::pair<int, std::vector<std::string>>> events;
};
struct MacroGroupPrint {
    WORD code = 0;
    std::vector<MacroKeyPrint> keys;
};

class PrintoutHost {
public:
    virtual ~PrintoutHost() = default;

    // The committed project image and its address; stays valid while the
    // printout runs.
    virtual sPROJECT* Project() = 0;
    virtual VADDR ProjectAddress() = 0;
    // The full path of the project's data file.
    virtual std::string ProjectFileName() = 0;
    virtual std::string ApplicationTitle() { return {}; }
    // A text of the project's text store in the current language; nullopt
    // when the number names no text.
    virtual std::optional<std::string> ProjectText(WORD number) = 0;

    // The panel model.
    virtual int DisplayColumns() = 0;
    virtual int DisplayRows() = 0;
    virtual std::string DisplayTypeText() { return {}; }
    // The memory use in percent of the editor's last memory-use check.
    virtual int MemoryUsedPercent() { return 0; }
    virtual TransferPort Port() { return {}; }

    // The page's text rows as the panel shows them in the current language
    // (each as wide as the display); nullopt when it cannot be made.
    virtual std::optional<std::vector<std::string>> PageTextImage(int page) = 0;
    // The panel's display font drawn in graphic mode: the editor's font
    // (which it keeps) or a face to make one of, and the cell size (0: the
    // font's own cell). Without either, graphic mode prints the page as text.
    struct PanelFont {
        HFONT font = nullptr;
        std::string face;
        int cellWidth = 0;
        int cellHeight = 0;
    };
    virtual PanelFont DisplayFont() { return {}; }

    // The plug-in of a field's controller (the system-variable plug-in for a
    // panel-variable field), of the project's first protocol, or of a node
    // of the panel network; null when it cannot be loaded.
    virtual std::unique_ptr<PrintDriver> LoadFieldDriver(const tagFIELDREC& field) { return nullptr; }
    virtual std::unique_ptr<PrintDriver> LoadProtocolDriver() { return nullptr; }
    virtual std::unique_ptr<PrintDriver> LoadNodeDriver(WORD node) { return nullptr; }
    // The text of a controller address, at most `width` characters.
    virtual std::string AddressText(const uPLCADR& address, int width) { return {}; }
    // The node number of the controller that an address names.
    virtual WORD AddressNode(const uPLCADR& address) { return 0; }
    // The configured nodes of the panel network, and the list text of one.
    virtual std::vector<NetworkNode> NetworkNodes() { return {}; }
    virtual std::string NodeText(WORD node) { return {}; }

    // The alarm flags of an alarm class (bit 2 print acknowledgement time,
    // 3 print alarm off, 4 print alarm on, 6 acknowledgement required).
    virtual BYTE AlarmClassFlags(WORD classNumber) { return 0; }
    // The project's key macro groups with keys.
    virtual std::vector<MacroGroupPrint> KeyMacros() { return {}; }
    // The text of a recipe field's value in a parameter set (from 1), through
    // its plug-in for numbers; nullopt leaves the field out of the table
    // (its plug-in or the plug-in's conversion is missing).
    virtual std::optional<std::string> RecipeValueText(const tagFIELDREC& field, int set) { return std::nullopt; }
};

}  // namespace printout
