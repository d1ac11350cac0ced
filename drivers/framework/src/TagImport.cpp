// The tag import of the framework: the record-append routine, the parse entry
// points around the family's parser and the import question.
#include "plcframework/TagImport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plcframework/DriverDescription.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "win32/resources.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace plc {
namespace {

constexpr int kImportMessageControl = 1003;

void copyCut(char* destination, const char* text) {
    if (text == nullptr) return;
    const std::size_t length = strnlen(text, kTagTextLength);
    std::memcpy(destination, text, length);
    destination[length] = '\0';
}

// The tag count of the running parse; every parse entry starts it at 0.
LONG runningCount = 0;
// The message the question dialog shows.
std::string importMessage;

INT_PTR ImportQuestionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(dialog, kImportMessageControl, importMessage.c_str());
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (HIWORD(wParam) == 0 && id >= kImportSkip && id <= kImportAbort) {
            EndDialog(dialog, id);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

sP32TAG* AppendTagRecord(sP32TAG* block, LONG& count, const uPLCADR& address, const uPLCSETUP* setup,
                         const char* group, const char* name) {
    if (count < 0) return nullptr;
    const std::size_t records = static_cast<std::size_t>(count) + 1;
    auto* grown = static_cast<sP32TAG*>(std::realloc(block, records * sizeof(sP32TAG)));
    if (grown == nullptr) return nullptr;
    sP32TAG& tag = grown[records - 1];
    std::memset(&tag, 0, sizeof tag);
    ++count;
    copyCut(tag.group, group);
    copyCut(tag.name, name);
    uPLCADR work = address;
    ExpGetDataFormatStringFromId(static_cast<WORD>(ExpGetDataFormat(&work)), tag.formatName, kTagFormatNameSize);
    ExpGetLogicalTag(tag.address, const_cast<uPLCSETUP*>(setup), &work);
    return grown;
}

int AskImportQuestion(HWND owner, UINT templateId, const std::string& message) {
    importMessage = message;
    const INT_PTR answer =
        DialogBoxParam(PluginModule(), MAKEINTRESOURCE(templateId), owner, ImportQuestionProc, 0);
    return answer == kImportSkip || answer == kImportSkipAll ? static_cast<int>(answer) : kImportAbort;
}

}  // namespace plc

using namespace plc;

PLC_OVERRIDABLE int ExpGetCustomTagFileFilters(char* buffer, UINT length) {
    if (buffer == nullptr || length == 0) return 0;
    return LoadString(PluginModule(), kTagFileFilterString, buffer, static_cast<int>(std::min<UINT>(length, 0x7FFF)));
}

PLC_OVERRIDABLE void* ExpParseCustomTagFileExt(char* contents, uPLCSETUP* setup, void* block, LONG length,
                                               LONG* count, BYTE option) {
    runningCount = 0;
    auto* tags = static_cast<sP32TAG*>(block);
    const auto parse = driverDescription().hooks.parseTagFile;
    if (parse != nullptr && contents != nullptr && length > 0) {
        // Hosts hand the file's bytes unterminated: the parser reads a
        // terminated copy of exactly that length.
        const std::string text(contents, static_cast<std::size_t>(length));
        tags = parse(text.c_str(), text.size(), setup, tags, runningCount, option);
    }
    if (count != nullptr) *count = runningCount;
    return tags;
}

PLC_OVERRIDABLE void* ExpParseCustomTagFile(char* contents, uPLCSETUP* setup, void* block, LONG length, LONG* count) {
    return ExpParseCustomTagFileExt(contents, setup, block, length, count, 0);
}
