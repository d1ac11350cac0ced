// Corpus files of the model's fuzz targets: one byte naming the decoder an
// input is for, then the input's bytes (archive forms taken from Serialize).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/SerializedBytes.h"
#include "win32/types.h"

namespace modelfuzz {

// The bytes an object (or a list of objects) writes with Serialize.
using testsupport::SerializeToBytes;

template <typename Kind>
void WriteCorpusFile(const std::filesystem::path& folder, const std::string& name, Kind kind,
                     const std::vector<BYTE>& bytes) {
    std::ofstream out(folder / name, std::ios::binary);
    out.put(static_cast<char>(kind));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace modelfuzz
