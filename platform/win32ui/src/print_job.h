// The printer behind a printer DC and the state of its document.
#pragma once

#include <QPrinter>
#include <memory>

namespace win32::ui {

struct PrintJob {
    std::unique_ptr<QPrinter> printer;
    bool inDocument = false;
    int pages = 0;  // pages started
};

}  // namespace win32::ui
