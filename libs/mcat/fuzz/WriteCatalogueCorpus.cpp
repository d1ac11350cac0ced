// Writes the corpus of the catalogue file reader: an empty catalogue and
// one with a picture object and an object of a private format, as the
// catalogue's own writer stores them.
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "mcat/CCatalogue.h"
#include "win32/clipformat.h"

namespace {

void Write(const std::filesystem::path& folder, const char* name, const std::vector<BYTE>& bytes) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::unique_ptr<CCatalogueOb> Object(const char* label, const char* format, const char* file) {
    auto object = std::make_unique<CCatalogueOb>("corpus.pca");
    object->SetLabel(label);
    object->SetIconBytes(std::vector<BYTE>(48, 7), {}, 50);
    CCatalogueOb::Data data;
    data.formatName = format;
    data.format = CCatalogueOb::FormatOfName(format);
    data.fileName = file;
    object->SetData(data);
    return object;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::vector<std::unique_ptr<CCatalogueOb>> objects;
    Write(folder, "empty", CCatalogue::Encode(objects, 1));
    objects.push_back(Object("Lamp", "#8", "1.bmp"));
    objects.push_back(Object("Meter", "PavDynOb", "2.sob"));
    Write(folder, "two", CCatalogue::Encode(objects, 3));
    return 0;
}
