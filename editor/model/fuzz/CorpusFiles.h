// Corpus files of the model's fuzz targets: one byte naming the decoder an
// input is for, then the input's bytes (archive forms taken from Serialize).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "win32/types.h"

namespace modelfuzz {

// The bytes an object (or a list of objects) writes with Serialize.
template <typename Archived>
std::vector<BYTE> ArchiveBytes(Archived& object) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    const DWORD length = file.GetLength();
    BYTE* buffer = file.Detach();
    std::vector<BYTE> bytes(buffer, buffer + length);
    std::free(buffer);
    return bytes;
}

template <typename Kind>
void WriteCorpusFile(const std::filesystem::path& folder, const std::string& name, Kind kind,
                     const std::vector<BYTE>& bytes) {
    std::ofstream out(folder / name, std::ios::binary);
    out.put(static_cast<char>(kind));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace modelfuzz
