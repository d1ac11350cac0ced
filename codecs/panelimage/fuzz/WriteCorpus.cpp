// Writes the fuzz corpus: images the encoder wrote from synthetic projects
// through the reference plug-in, from a bare project to one with every
// element the decoder rebuilds.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "CorpusProjects.h"
#include "SyntheticImages.h"
#include "UtilityFrame.h"
#include "testsupport/SyntheticProject.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace {

// The synthetic project of the round-trip tests, two languages, pages of
// every field kind, recipe pages with their values and the plug-in extension
// record: through the field stub, and with its addresses in the reference
// plug-in's form through that plug-in's build with the extension query (the
// fuzz entry's plug-in). Images that span more than one 32 KB page.
bool writeSynthetic(const std::filesystem::path& file, bool referenceForm) {
    savegettest::ImageSession session(referenceForm ? savegettest::kExtensionPlugin : savegettest::kFieldPlugin);
    const HGLOBAL project = testsupport::BuildSyntheticProject(
        {.pages = 80, .fieldsPerPage = 12, .seed = 7, .languages = 2, .recipes = true, .setupLists = true,
         .extensionRecord = true, .referenceAddresses = referenceForm});
    HGLOBAL image = 0;
    const bool saved = session.fitPanelMemory(project) && session.save(project, image) > 0 && image;
    testsupport::ReleaseProject(project);
    if (!saved) return false;
    const auto bytes = savegettest::blockBytes(image);
    GlobalFree(image);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    // Both libraries stay loaded until the process ends, so what they keep
    // for their lifetime is still theirs when the leak check runs.
    SetAppFmalloc(&AppFmallocExport);  // the codec refuses to load without it
    if (!LoadLibrary("P32SAVEGET.dll") || !LoadLibrary("P32MPLC014.dll") || !LoadLibrary(savegettest::kExtensionPlugin))
        return 1;
    savegettest::Codec codec;
    if (!codec.saveProject) return 1;
    const auto write = [&](const std::string& name, const std::vector<BYTE>& bytes) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return !bytes.empty() && static_cast<bool>(out);
    };
    const auto& names = savegettest::CorpusProjectNames();
    std::vector<BYTE> objects, pages;
    for (std::size_t kind = 0; kind < names.size(); ++kind) {
        savegettest::TestProject project;
        savegettest::CorpusProjectSave save = savegettest::BuildCorpusProject(kind, project);
        HGLOBAL image = 0;
        HGLOBAL defaults = 0;
        if (codec.saveProject(project.reference(), &image, &defaults, &save.callbacks, save.capability.data()) <= 0 || !image)
            return 1;
        const auto bytes = savegettest::blockBytes(image);
        GlobalFree(image);
        if (!write(names[kind], bytes)) return 1;
        if (names[kind] == "objects.img") objects = bytes;
        if (names[kind] == "pages.img") pages = bytes;
    }
    // A descriptor whose kind differs from its record's, as one changed byte
    // in transit leaves it: a record smaller and one larger than the kind read.
    if (!write("objects-kind38-as-32.img", savegettest::WithObjectKindMismatch(objects, 38, 32)) ||
        !write("objects-kind24-as-38.img", savegettest::WithObjectKindMismatch(objects, 24, 38)))
        return 1;
    // Macro sets, keys and events that share bytes, which the encoder never writes.
    if (!write("pages-shared-macro-bytes.img", savegettest::WithSharedMacroBytes(pages))) return 1;
    const bool synthetic = writeSynthetic(folder / "synthetic.img", false) &&
                           writeSynthetic(folder / "synthetic-reference.img", true);
    return synthetic ? 0 : 1;
}
