// Stores an object into bytes and loads it back from exactly those bytes,
// for the archive layouts of the core's records.
#pragma once

#include <afx/CArchive.h>
#include <afx/CMemFile.h>
#include <afx/CObject.h>
#include <afx/Exceptions.h>

#include <cstdlib>
#include <vector>

namespace opctest {

using Bytes = std::vector<BYTE>;

inline Bytes store(CObject& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    const DWORD length = file.GetLength();
    BYTE* data = file.Detach();
    Bytes bytes(data, data + length);
    std::free(data);
    return bytes;
}

// The archive cause raised while loading, or -1 when the load succeeded.
inline int load(CObject& object, Bytes bytes)
{
    try {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        object.Serialize(ar);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

}  // namespace opctest
