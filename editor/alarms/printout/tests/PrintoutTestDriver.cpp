// A controller plug-in for the printout's tests: it records what each
// PlcPrint call received and answers each section with a recognisable text.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PlcPrintRequest.h"
#include "win32/exports.h"
#include "win32/memory.h"

namespace {

// Each PlcPrint call is logged in one module-wide list before its section is answered, and the two
// test exports copy that list out or clear it. The list lives in the module's own data, so the
// module must stay loaded from the printing until the test has read the calls.
struct Call {
    WORD size;
    WORD section;
    bool callbackWorks;
};
std::vector<Call> calls;

using PageBreak = int (*)(void*, int*);

std::string read(VADDR block) {
    const std::span<BYTE> bytes = win32::resolve(block);
    std::string text;
    for (const BYTE byte : bytes) {
        if (byte == 0) break;
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

// Text that doesn't fit is cut to leave room for the zero: a 40-byte block takes at most 39
// characters. The empty check must come first, or size() - 1 would wrap around.
void write(VADDR block, const std::string& text) {
    const std::span<BYTE> bytes = win32::resolve(block);
    if (bytes.empty()) return;
    const std::size_t length = std::min(text.size(), bytes.size() - 1);
    std::memcpy(bytes.data(), text.data(), length);
    bytes[length] = 0;
}

// The callback at offset 8 answers "go on" while the counter is on the sheet.
bool callbackWorks(const PlcPrintRequest& request) {
    // The request holds block addresses, not pointers: the blocks' bytes are the function pointer
    // and its context, copied out once their sizes are checked.
    const std::span<BYTE> block = win32::resolve(request.newLine, sizeof(PageBreak));
    const std::span<BYTE> dc = win32::resolve(request.deviceContext, sizeof(void*));
    int* counter = win32::resolveAs<int>(request.lineCounter);
    if (block.size() < sizeof(PageBreak) || dc.size() < sizeof(void*) || counter == nullptr) return false;
    PageBreak proc = nullptr;
    void* context = nullptr;
    std::memcpy(&proc, block.data(), sizeof proc);
    std::memcpy(&context, dc.data(), sizeof context);
    return proc != nullptr && proc(context, counter) == 0;
}

}  // namespace

WIN32_EXPORT DWORD PlcPrint(PlcPrintRequest* request) {
    if (request == nullptr) return 0;
    // Only section 5 runs the callback; the others are logged with false, which doesn't mean it
    // failed.
    calls.push_back({request->size, request->section, request->section == 5 && callbackWorks(*request)});
    switch (request->section) {
    case 2: write(request->formatName, "WORD"); return 1;
    case 3: {
        // The row ends with the format name that section 2 left in the request, so section 2 has
        // to come first.
        const int* number = win32::resolveAs<int>(request->runningNumber);
        const std::string row = "ROW " + std::to_string(number ? *number : -1) + " " + read(request->typeText) + " " +
                                read(request->attributeText) + " " + read(request->formatName) + " TRAILING";
        write(request->output, row);
        // The printout prints as many characters as this says: not the tail.
        return static_cast<DWORD>(row.size() - std::strlen(" TRAILING"));
    }
    // The tab lets a test see that it's printed as a blank.
    case 4: write(request->output, "Test\tModel"); return 1;
    case 5: write(request->output, "Extra controller line"); return 1;
    default: return 0;
    }
}

WIN32_EXPORT int PrintoutTestCalls(WORD* sizes, WORD* sections, int* callbacks, int room) {
    // The full count is returned even when room is smaller, so the caller must cap it before
    // reading the arrays.
    const int count = static_cast<int>(calls.size());
    for (int i = 0; i < count && i < room; ++i) {
        sizes[i] = calls[static_cast<std::size_t>(i)].size;
        sections[i] = calls[static_cast<std::size_t>(i)].section;
        callbacks[i] = calls[static_cast<std::size_t>(i)].callbackWorks ? 1 : 0;
    }
    return count;
}

WIN32_EXPORT void PrintoutTestReset() { calls.clear(); }
