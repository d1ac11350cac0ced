#pragma once
#include "mirnetopccore_export.h"
// A device's copy of one tag database: dictionaries, their groups and their
// tags, kept inside the server's configuration so that it still serves when
// the database file is gone.

#include <afx/CObject.h>
#include <afx/CString.h>

#include <memory>

class CDeviceDriver;
class CMirakTag;
#include <vector>

class MIRNETOPCCORE_EXPORT CP32Tag : public CObject {
    DECLARE_SERIAL(CP32Tag)
public:
    void Serialize(CArchive& ar) override;
    CString m_Tag;
    CString m_Logical_address;
    CString m_Comment;
    LONG m_GroupId = 0;
    CString m_Extra;
    CString m_Data_Format;
};

class MIRNETOPCCORE_EXPORT CP32Group : public CObject {
    DECLARE_SERIAL(CP32Group)
public:
    void Serialize(CArchive& ar) override;
    CString m_Dictionary;
    CString m_Group;
    LONG m_GroupId = 0;
    std::vector<std::unique_ptr<CP32Tag>> m_Tags;
};

class MIRNETOPCCORE_EXPORT CP32Dict : public CObject {
    DECLARE_SERIAL(CP32Dict)
public:
    void Serialize(CArchive& ar) override;
    CString m_Dictionary;
    CString m_DllName;
    CString m_Driver;
    CString m_Model;
    LONG m_ModelNumber = 0;
    std::vector<std::unique_ptr<CP32Group>> m_Groups;
};

using TagDictionaries = std::vector<std::unique_ptr<CP32Dict>>;

// Reads every dictionary of a tag database with its groups and tags, in the
// database's order; false when the file cannot be opened as a tag database.
// The tag database library lives on the window layer, which this windowless
// core does not link: the server registers its reader when it loads, and
// without one no database can be opened.
using TagDatabaseReader = bool (*)(const CString& path, TagDictionaries& dictionaries);
MIRNETOPCCORE_EXPORT void SetTagDatabaseReader(TagDatabaseReader reader);

class MIRNETOPCCORE_EXPORT CPav32TagFile : public CObject {
    DECLARE_SERIAL(CPav32TagFile)
public:
    ~CPav32TagFile() override { RemoveAll(); }
    void Serialize(CArchive& ar) override;
    void RemoveAll() { m_Dictionaries.clear(); }

    // Takes the content afresh from the tag database at that path. When the
    // database cannot be opened, content and path stay as they were and
    // LoadFailed is set.
    bool LoadFromDatabase(const CString& path);

    // The first tag of that dictionary, group and name (exact comparison) and
    // its 1-based ordinal among all tags in visiting order; null when none.
    const CP32Tag* FindTag(const CString& dictionary, const CString& group, const CString& tag,
                           long* ordinal = nullptr) const;

    // Turns the named tag's address text and data format into the reference
    // through the device's plug-in; false, reference untouched, when the tag
    // is missing or its address text is too long for the plug-in's buffer.
    bool ImportTag(const CString& dictionary, const CString& group, const CString& tag, CDeviceDriver& driver,
                   CMirakTag& reference);

    CString m_Path;
    TagDictionaries m_Dictionaries;
    BOOL m_LoadFailed = FALSE;  // not stored
};
