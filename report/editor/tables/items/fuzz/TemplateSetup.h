// What the template reader and writer need around them outside the
// program: an installed printer, and message boxes answered at once.
#pragma once

#include <string>
#include <vector>

#include "reportshell/CDeviceInfo.h"
#include "win32ui/print.h"
#include "win32ui/testing.h"

namespace templatefuzz {

inline void PrepareOnce() {
    static const bool ready = [] {
        win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF"});
        GetDeviceInfo().UseDefaultPrinter();
        static win32::MessageBoxSink boxes;
        return true;
    }();
    (void)ready;
}

class TemplateDocument : public CObject {};

}  // namespace templatefuzz
