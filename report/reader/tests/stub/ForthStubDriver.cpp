// A controller plug-in for the reader's tests: the four conversions the
// reader requires, an address text that names the call, and an InitForth
// that records every file name it is given.
#include <cstdio>
#include <cstring>
#include <string>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string calls;
}

STUB_EXPORT int ExpWriteLogicalAddressString(char* text, void*, void*, const unsigned char* address, unsigned char, int,
                                             int) {
    std::snprintf(text, 256, "STUB%u", address[0]);
    return 1;
}
STUB_EXPORT char* ExpConvertMaxMin2String(void*, unsigned value, char* text, void*) {
    std::snprintf(text, 256, "value %u", value);
    return text;
}
STUB_EXPORT unsigned ExpConvertDataFormProject2PLC(void*, int, int, int, unsigned char*) { return 1; }
STUB_EXPORT unsigned ExpConvertAddressProject2PLC(void*, void*, void*, void*, int, int) { return 1; }
STUB_EXPORT int InitForth(const char* file) {
    calls += "[";
    calls += file ? file : "(null)";
    calls += "]";
    return 1;
}
// The InitForth calls so far, each name in brackets.
STUB_EXPORT const char* StubForthCalls() { return calls.c_str(); }
STUB_EXPORT void StubForthReset() { calls.clear(); }
