// The controller's address for the host's lists: "192.168.  1.100".
#include "SnpFamily.h"
#include "win32/exports.h"

WIN32_EXPORT void ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text);

void ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text) {
    if (text == nullptr) return;
    text[0] = '\0';
    if (setup) plc::snp::WriteIpText(*setup, text, 16);
}
