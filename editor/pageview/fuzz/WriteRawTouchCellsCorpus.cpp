// Writes the corpus of the raw touch-object buffer reader: buffers of one
// record and of several, in the layout the reader expects.
#include <filesystem>
#include <fstream>
#include <string>

#include "model/touch/TouchKinds.h"
#include "RawTouchRecords.h"

namespace {

void Write(const std::filesystem::path& folder, const char* name, const std::string& bytes) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    Write(folder, "single", RawStandaloneTouchSection(RawTouchRecord(model::kTouchPushButton, 2, 3, "GO")));
    Write(folder, "several", RawPageTouchBlock(3, RawTouchRecord(model::kTouchPanelKey, 1, 1, "F1") +
                                                      RawTouchRecord(model::kTouchAsciiKey, 6, 1, "A") +
                                                      RawTouchRecord(model::kTouchIndicatorLight, 1, 4, "LAMP")));
    return 0;
}
