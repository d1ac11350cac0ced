// A catalogue: a ".pca" file listing its objects, with a data folder beside
// it (the file's path without its extension) holding the objects' data
// files. Only an open catalogue has its objects in memory. The file layout
// is written down in docs/catalogue-files.md.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mcat_export.h"
#include "afx/CString.h"
#include "mcat/CCatalogueOb.h"

class MCAT_EXPORT CCatalogue {
public:
    CCatalogue() = default;
    CCatalogue(const CCatalogue&) = delete;
    CCatalogue& operator=(const CCatalogue&) = delete;

    // Reads the objects of the file (replacing those in memory); FALSE for a
    // file that is missing or not a catalogue, which leaves none in memory.
    BOOL Open(LPCSTR path);
    // Writes the objects' data files and then the catalogue file; FALSE when
    // something could not be written (the catalogue file then stays as it was).
    BOOL Save();
    // Drops the objects from memory.
    void Empty() { m_objects.clear(); }
    int GetSize() const { return static_cast<int>(m_objects.size()); }
    // Takes the object over; an index past the end appends.
    void InsertAt(int index, CCatalogueOb* object);
    // The object is deleted.
    BOOL RemoveAt(int index);
    CCatalogueOb* GetAt(int index) const;

    // Never stored in a file: no path, or no file at the path.
    BOOL IsNew() const;
    // The folder of the objects' data files: the path without its extension.
    CString GetDataFolder() const;

    // Copies of the objects, for undo.
    std::vector<std::unique_ptr<CCatalogueOb>> CopyObjects() const;
    void SetObjects(std::vector<std::unique_ptr<CCatalogueOb>> objects) { m_objects = std::move(objects); }

    // The bytes of a catalogue file with the objects; and the objects of
    // such bytes (data blocks not yet read). FALSE for damaged bytes.
    static std::vector<BYTE> Encode(const std::vector<std::unique_ptr<CCatalogueOb>>& objects, DWORD nextNumber);
    static BOOL Decode(const std::vector<BYTE>& bytes, const CString& path,
                       std::vector<std::unique_ptr<CCatalogueOb>>& objects, DWORD& nextNumber);

    CString m_strPath;
    CString m_strTitle;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bLocked = FALSE;

private:
    std::vector<std::unique_ptr<CCatalogueOb>> m_objects;
    DWORD m_nNextNumber = 1;
};
