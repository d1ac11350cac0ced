// Writes the corpus of the recovery file check: good files of both record
// formats, an empty one and ones cut short.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CodecTestSupport.h"

// Exit code 2 stands for a wrong argument count, 1 for an output stream that failed and 0 for a
// complete corpus. The first failure ends the run, so seeds written before it stay in the folder,
// and a second run replaces files of the same name.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    struct Seed {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<Seed> seeds = {
        {"format0.urf", savegettest::recoveryFile(0, {{2, 3}, {1, 4}}, 2)},
        {"format1.urf", savegettest::recoveryFile(1, {{2, 3}, {1, 5}, {4, 1}})},
        {"format1-many.urf", savegettest::recoveryFile(1, std::vector<std::pair<WORD, WORD>>(12, {1, 2}))},
        {"empty.urf", savegettest::recoveryFile(0, {})},
    };
    auto cut = savegettest::recoveryFile(1, {{8, 8}});
    // A file built whole and then halved keeps its well-formed beginning, so a reader meets the
    // missing bytes only after the start has passed.
    cut.resize(cut.size() / 2);
    seeds.push_back({"cut.urf", cut});
    for (const Seed& seed : seeds) {
        std::ofstream out(folder / seed.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
        if (!out) return 1;
    }
    return 0;
}
