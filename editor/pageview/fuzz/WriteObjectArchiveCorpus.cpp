// Writes the corpus of the page-object archive reader: archives of the page
// objects the editor copies, as its copy writes them, one of them for every
// touch kind.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "model/text/StaticText.h"
#include "model/fields/DynGraphicField.h"
#include "model/touch/TimeBoxData.h"
#include "pageview/clipboard/ObjectClipboard.h"

namespace {

void Write(const std::filesystem::path& folder, const std::string& name, const CObDataChunkVector& chunks,
           bool graphic) {
    const std::vector<BYTE> bytes = WriteChunkArchive(chunks, {6, 8, graphic});
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    CStaticText text;
    CTTFText trueType;
    CTimeBoxData box;
    CDynGraphicField graphic;
    trueType.SetRectExact({12, 16, 60, 32});
    Write(folder, "text", CObDataChunkVector{&text}, false);
    Write(folder, "truetype", CObDataChunkVector{&trueType}, true);
    Write(folder, "timebox", CObDataChunkVector{&box}, true);
    Write(folder, "graphic", CObDataChunkVector{&graphic}, false);
    Write(folder, "mixed", CObDataChunkVector{&text, &trueType, &box}, true);
    Write(folder, "empty", CObDataChunkVector{}, false);
    ModelEnvironment environment;
    for (int kind = 0; kind <= model::kLastTouchKind; ++kind) {
        auto touch = NewTouchObjectOfClass(kind);
        touch->SetRectExact({6, 8, 30, 24});
        touch->SetText(0, "Touch");
        Write(folder, "touch-" + std::to_string(kind), CObDataChunkVector{touch.get()}, true);
    }
    return 0;
}
