// The test plug-in's tag file: one tag a line, "group;name;address". For a
// line whose address does not parse the parser asks whether to skip it, skip
// every such line, or stop; option 1 stops after the first tag.
#include <string>

#include "plcframework/PlcExports.h"
#include "plcframework/TagImport.h"

namespace plc {

sP32TAG* ParseTestTagFile(const char* text, std::size_t, const uPLCSETUP* setup, sP32TAG* block, LONG& count,
                          BYTE option) {
    const char* cursor = text;
    bool skipAll = false;
    do {
        const char* end = cursor;
        while (*end != '\0' && *end != '\r' && *end != '\n') ++end;
        const std::string line(cursor, end);
        const auto first = line.find(';');
        const auto second = first == std::string::npos ? first : line.find(';', first + 1);
        if (second == std::string::npos) continue;
        std::string addressText = line.substr(second + 1);
        uPLCADR address{};
        if (!ExpSetLogicalTag(addressText.data(), const_cast<uPLCSETUP*>(setup), &address)) {
            if (skipAll) continue;
            const std::string message = "'" + line.substr(first + 1, second - first - 1) + "' has no valid address.";
            const int answer = AskImportQuestion(nullptr, 101, message);
            if (answer == kImportAbort) break;
            skipAll = answer == kImportSkipAll;
            continue;
        }
        sP32TAG* grown = AppendTagRecord(block, count, address, setup, line.substr(0, first).c_str(),
                                         line.substr(first + 1, second - first - 1).c_str());
        if (grown == nullptr) break;
        block = grown;
        if (option == 1) break;
    } while (SkipToNextLine(&cursor));
    return block;
}

}  // namespace plc
