// Writes the corpus of the project block fuzz target: multi-page recipe
// blocks and project tag blocks laid out as the model stores them, and
// pairs of panel-side driver images.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CorpusFiles.h"
#include "ProjectBlockInputs.h"
#include "model/panel/SecProtocolData.h"
#include "model/network/NetNodeImp.h"

namespace {

void Write(const std::filesystem::path& folder, const std::string& name, ProjectBlockInputKind kind,
           const std::vector<std::vector<BYTE>>& blocks) {
    std::vector<BYTE> input;
    for (const auto& block : blocks) AppendInputBlock(input, block);
    modelfuzz::WriteCorpusFile(folder, name, kind, input);
}

std::vector<BYTE> Text(const char* text) { return std::vector<BYTE>(text, text + std::strlen(text) + 1); }

// An outer record naming one entry that lists `pages`.
void WriteRecipeBlock(const std::filesystem::path& folder, const std::string& name, std::vector<WORD> pages) {
    std::vector<BYTE> outer(10, 0), entry(10, 0), numbers(pages.size() * 2);
    outer[4] = 1;
    PutReference(outer, 6, 1);
    entry[4] = static_cast<BYTE>(pages.size());
    PutReference(entry, 6, 2);
    if (!pages.empty()) std::memcpy(numbers.data(), pages.data(), numbers.size());
    Write(folder, name, kRecipeListInput, {outer, entry, numbers});
}

// A tag block with one node name, one tag and a path.
void WriteTagBlock(const std::filesystem::path& folder) {
    std::vector<BYTE> header(sizeof(sPROJECTTAGBLOCK), 0), nodes(sizeof(sNODENAMEREC), 0),
        tags(sizeof(sPROJECTTAGREC), 0), address(32, 0);
    header[2] = 1;
    header[4] = 1;
    PutReference(header, 6, 1);
    PutReference(header, 10, 2);
    PutReference(header, 14, 3);
    PutReference(tags, 0, 4);
    PutReference(tags, 4, 5);
    tags[8] = 3;
    tags[10] = 1;
    PutReference(nodes, 4, 6);
    address[0] = 7;
    Write(folder, "tags", kProjectTagInput,
          {header, tags, nodes, Text("tags.mdb"), Text("Motors.Speed"), address, Text("Line1")});
}

std::vector<BYTE> DriverImage(int banks, BYTE flags, std::size_t length) {
    std::vector<BYTE> image(length, 0);
    image[13] = static_cast<BYTE>(banks);
    image[15] = flags;
    image[16] = static_cast<BYTE>(banks);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    WriteRecipeBlock(folder, "recipes", {2, 3, 5});
    WriteRecipeBlock(folder, "recipes_empty", {});
    WriteTagBlock(folder);
    // Short images keep the inputs small: their bank counts do not fit.
    Write(folder, "drivers", kDriverPairInput, {DriverImage(1, 0x90, 200), DriverImage(1, 0x88, 100)});
    Write(folder, "drivers_banks", kDriverPairInput, {DriverImage(3, 0x80, 300), DriverImage(0, 0x80, 17)});
    return 0;
}
