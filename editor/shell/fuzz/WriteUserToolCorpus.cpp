// Writes the corpus of the user tool file reader: no tool, one tool with
// every field, and the most tools with empty and long fields.
#include <filesystem>
#include <string>
#include <vector>

#include "afxui/SECUserTool.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    SECUserTool full;
    full.menuText = "&Editor";
    full.command = "/usr/bin/editor";
    full.arguments = "-n \"a b\"";
    full.initialDirectory = "/tmp";
    SECUserTool empty;
    SECUserTool wide;
    wide.menuText = std::string(300, 'w').c_str();
    const std::vector<std::vector<SECUserTool>> files = {{full}, std::vector<SECUserTool>(9, empty), {wide, full}};
    int index = 0;
    for (const auto& tools : files)
        if (!SaveUserToolFile((folder / ("tools" + std::to_string(index++))).string(), tools)) return 1;
    return 0;
}
