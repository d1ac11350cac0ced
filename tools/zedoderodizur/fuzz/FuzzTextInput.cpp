// Feeds arbitrary text to the command-line parser (first byte even) or to
// the hexadecimal text reader (first byte odd, the second byte the first
// index); neither may read or write outside its buffers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CommandLineParameters.h"
#include "HexStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    if (data[0] % 2 == 0) {
        const CMirDataExCmdLine line("prog " + text);
        for (const char* name : {"-cmd", "-file", "-tcpip", "/fw", "h", "-c*", "*", ""}) {
            line.GetSwitchInt(name, -1);
            line.GetSwitchValue(name, "");
        }
        line.GetToken(data[1] % 110, TRUE);
        return 0;
    }
    BYTE bytes[64];
    CHexStream(text.c_str()).GetBytes(bytes, sizeof bytes, data[1]);
    return 0;
}
