// The bytes of a document's configuration file, made in memory.
#pragma once

#include <opcserver/Doc.h>

#include <afx/CMemFile.h>

#include <cstdlib>
#include <vector>

inline std::vector<BYTE> storeDocument(CDoc& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    const DWORD length = file.GetLength();
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + length);
    std::free(data);
    return bytes;
}
