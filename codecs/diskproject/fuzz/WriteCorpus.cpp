// Writes the fuzz corpus: bodies the encoder wrote from synthetic projects,
// from a bare one-page project to one with every optional block and two
// languages.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ProjectBody.h"
#include "TestProject.h"
#include "UtilityFrame.h"
#include "win32/memory.h"

int main(int argc, char** argv) {
    // The exit status tells a calling script what happened: 2 for a wrong call, 1 for a file that
    // could not be written, 0 when every sample is there.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    SetAppFmalloc(&AppFmallocExport);
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    // The options are filled by position, so a member added anywhere but at the end of
    // ProjectOptions shifts every row. A row that stops early leaves the remaining members at
    // their defaults; touch-kinds.mpr spells out its fifth value only to reach the sixth.
    const struct {
        const char* name;
        mprjtest::ProjectOptions options;
    } samples[] = {
        {"bare.mpr", {1, 1, false, false}},
        {"picture.mpr", {2, 1, true, false}},
        {"languages.mpr", {2, 2, false, false}},
        {"full.mpr", {3, 1, true, true, true}},
        {"full-languages.mpr", {2, 3, true, true}},
        {"touch-kinds.mpr", {2, 1, false, true, false, true}},
    };
    for (const auto& sample : samples) {
        const HGLOBAL project = mprjtest::BuildProject(sample.options);
        const auto body = mprj::EncodeProjectFile(mprjtest::Lock(project));
        GlobalUnlock(project);
        std::ofstream out(folder / sample.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
        // A stream that failed to open also fails here, so one test covers both cases.
        if (!out) return 1;
    }
    return 0;
}
