// Writes the corpus of the raw touch-object buffer reader: buffers of one
// record and of several, in the layout the reader expects.
#include <filesystem>
#include <fstream>
#include <string>

#include "model/touch/TouchKinds.h"
#include "sTOUCHARCHIVE.h"

namespace {

std::string Word(WORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

std::string Record(WORD kind, WORD column, WORD row, const std::string& text) {
    sTOUCHARCHIVE block{};
    block.kind = kind;
    block.column = column;
    block.row = row;
    block.width = 4;
    block.height = 2;
    return std::string(reinterpret_cast<const char*>(&block), sizeof block) + text + '\0';
}

void Write(const std::filesystem::path& folder, const char* name, const std::string& bytes) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    Write(folder, "single", Word(5) + Record(model::kTouchPushButton, 2, 3, "GO"));
    Write(folder, "several", Word(3) + Record(model::kTouchPanelKey, 1, 1, "F1") +
                                 Record(model::kTouchAsciiKey, 6, 1, "A") +
                                 Record(model::kTouchIndicatorLight, 1, 4, "LAMP"));
    return 0;
}
