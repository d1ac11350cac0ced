// A stand-in for the converter program in the tests of how the kit runs it:
// the first argument says how it behaves.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "imagingconverter/MetafileConversion.h"

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "echo") {
        char buffer[4096];
        for (ssize_t got; (got = ::read(0, buffer, sizeof buffer)) > 0;)
            if (::write(1, buffer, std::size_t(got)) != got) return 1;
        return 0;
    }
    if (mode == "lots") return std::fwrite(std::vector<char>(100, 'x').data(), 1, 100, stdout) == 100 ? 0 : 1;
    if (mode == "nothing") return 0;
    if (mode == "crash") std::raise(SIGSEGV);
    if (mode == "hog") {
        // Twice the converter's budget, touched so that it is really taken.
        imaging::converter::limitConverterMemory();
        std::vector<char*> blocks;
        for (int i = 0; i < 32; ++i) {
            char* block = static_cast<char*>(std::malloc(std::size_t(64) << 20));
            if (!block) return std::printf("refused") < 0;
            std::memset(block, 1, std::size_t(64) << 20);
            blocks.push_back(block);
        }
        std::printf("all taken");
        std::_Exit(0);
    }
    return 1;
}
