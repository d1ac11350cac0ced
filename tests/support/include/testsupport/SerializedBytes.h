// The bytes an object (or a list of objects) writes with Serialize into a
// storing archive over memory: what a project file or the clipboard holds of
// it, for tests, fuzz corpora and comparisons of saved objects.
#pragma once

#include <cstdlib>
#include <vector>

#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "win32/types.h"

namespace testsupport {

template <typename Archived>
std::vector<BYTE> SerializeToBytes(Archived& object) {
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

}  // namespace testsupport
