// The printer behind a printer DC and the state of its document, and the
// printers the machine has.
#pragma once

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRect>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win32ui/print_abort.h"

namespace win32::ui {

struct PrintJob {
    std::unique_ptr<QPrinter> printer;
    bool inDocument = false;
    int pages = 0;  // pages started
    ABORTPROC abortProc = nullptr;
};

// The installed printers, "PDF" (or the test list) first.
std::vector<std::string> installedPrinters();
// The default printer; empty when there is none.
std::string defaultPrinter();
// Whether the printer writes a PDF file named by its port.
bool isVirtualPrinter(const std::string& device);
// The settings a printer starts with: its name, A4 portrait for the virtual
// ones, the system printer's page otherwise.
DEVMODEA defaultDevMode(const std::string& device);
// The page size of a paper code of the settings, and the code of a page
// size (0 for one the codes do not name).
std::optional<QPageSize> pageSizeOfCode(int code);
short paperCodeOf(const QPageSize& size);
// A printer for the device (installed) with the paper and orientation of
// the settings; the virtual printers write to the port's file.
std::unique_ptr<QPrinter> makePrinter(const std::string& device, const std::string& port, const DEVMODEA* mode);

// What the printer can print on the page as it is turned (its description's
// imageable area; the whole paper for the PDF file), in the printer's pixels
// from the paper's corner. Callers written for Windows draw from its corner:
// the printer DC's origin is there, and GetDeviceCaps measures it.
QRect printableRect(const QPrinter& printer);
void placeOriginAtPrintableCorner(QPainter& painter, const QPrinter& printer);

// The settings in a movable block (at least the public part); false for a
// block that holds less.
bool readDevMode(HGLOBAL block, DEVMODEA& mode);
// A DEVNAMES block's device and port; empty for a damaged block.
struct DeviceNames {
    std::string driver, device, port;
};
DeviceNames readDevNames(HGLOBAL block);
HGLOBAL makeDevModeBlock(const DEVMODEA& mode);
HGLOBAL makeDevNamesBlock(const DeviceNames& names, bool isDefault);

}  // namespace win32::ui
