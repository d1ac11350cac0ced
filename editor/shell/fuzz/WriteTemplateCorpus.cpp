// Writes the corpus of the template reader: containers with project data and
// picture folder elements, named and unnamed, one and several of a kind.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TemplateFile.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    using shelltest::TemplatePart;
    const std::vector<std::vector<TemplatePart>> containers = {
        {},
        {{17, "", "Mirak Project File\x1A" + std::string(64, '\x01')}},
        {{18, "pictures", std::string(40, '\x02')}, {17, "main", std::string(300, '\x03')}},
        {{17, "a", "first"}, {17, "b", "second"}, {18, "", ""}, {5, "other", "x"}},
    };
    int index = 0;
    for (const auto& parts : containers) {
        std::ofstream out(folder / ("template" + std::to_string(index++)), std::ios::binary);
        out << shelltest::templateFile(parts);
    }
    return 0;
}
