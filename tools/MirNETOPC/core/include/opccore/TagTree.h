#pragma once
#include "mirnetopccore_export.h"
// The server's tree: a root group whose children are devices (panels on the
// network); devices and groups hold tags and sub-groups. A tag's item
// identifier is its dotted path, so no name in the tree holds a dot.

#include <opccore/DeviceDriver.h>
#include <opccore/MirNET.h>
#include <opccore/MirakTag.h>
#include <opccore/Pav32TagFile.h>

#include <afx/CArchive.h>
#include <afx/CObject.h>
#include <afx/CString.h>
#include <afx/TypedArrays.h>
#include <com/oleauto.h>
#include <win32/thread.h>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

class ODevice;
class OTag;
struct CPollWorkArea;

using OTagList = std::list<OTag*>;

// OPC qualities the tree keeps.
constexpr WORD kQualityBad = 0x00;
constexpr WORD kQualityCommFailure = 0x18;
constexpr WORD kQualityUncertain = 0x40;
constexpr WORD kQualityGood = 0xC0;

// The current time as a FILETIME (100 ns units since 1601, UTC).
MIRNETOPCCORE_EXPORT FILETIME CurrentFileTime();

// The node word's high byte as the stored description carries it: 0x10 the
// first, 0x20 the second node of a double-protocol panel.
CString DprotoPrefix(WORD node);
// Takes a "DPROTO:" prefix off a loaded description (always 8 characters)
// and returns the high byte it names (0 for any character but 1 and 2).
WORD StripDprotoPrefix(CString& description);

// Reads one new object of exactly `expected` (a subclass is refused too); the
// caller owns it. A reference to an object read before would give it two
// owners and is refused, as is a null entry.
MIRNETOPCCORE_EXPORT CObject* ReadOwnedObject(CArchive& ar, const CRuntimeClass* expected);

// An object list the way CObList stores it: a count, then the objects.
template <typename T>
void StoreObjectList(CArchive& ar, const std::vector<std::unique_ptr<T>>& items)
{
    ar.WriteCount(static_cast<DWORD>(items.size()));
    for (const auto& item : items)
        ar.WriteObject(item.get());
}

// Each entry must be of exactly `expected`. The count is not trusted for
// allocation: every entry takes bytes of the archive.
template <typename T>
std::vector<std::unique_ptr<T>> LoadObjectList(CArchive& ar, const CRuntimeClass* expected)
{
    const DWORD count = ar.ReadCount();
    std::vector<std::unique_ptr<T>> items;
    for (DWORD k = 0; k < count; ++k)
        items.emplace_back(static_cast<T*>(ReadOwnedObject(ar, expected)));
    return items;
}

class MIRNETOPCCORE_EXPORT OTagGroup : public CObject {
    DECLARE_SERIAL(OTagGroup)
public:
    OTagGroup();
    ~OTagGroup() override;
    OTagGroup(const OTagGroup&) = delete;
    OTagGroup& operator=(const OTagGroup&) = delete;

    virtual ODevice* GetDevice();
    // The parent's full name, this name and "."; empty without a parent.
    virtual CString GetFullName() const;

    // Before the first tag whose name compares greater (case-insensitive), or
    // at the end. The group takes the tag.
    void AddTagSorted(OTag* tag);
    // A dotted path relative to this group; null when any part is missing.
    OTag* FindTag(const CString& path) const;
    // After loading: every tag of this group and of its sub-groups gets its device.
    void SetDevices();
    // Takes the sub-group (or, in the root, the device) at the end.
    void AddGroup(OTagGroup* group);

    // Name, description, next tag number, tags and sub-groups (devices in the
    // root). A loaded group replaces its tags and sub-groups only when it was
    // read whole.
    void Serialize(CArchive& ar) override;
    // The root's sub-groups are devices.
    void SerializeRoot(CArchive& ar);

    CString m_strName{"Group"};
    CString m_strDescription;
    std::vector<std::unique_ptr<OTag>> m_Tags;
    std::vector<std::unique_ptr<OTagGroup>> m_Groups;
    OTagGroup* m_pParent = nullptr;
    WORD m_nNextTagNumber = 1;
    WORD m_nMonitorCount = 0;
    void* m_hTreeItem = nullptr;  // not stored

protected:
    void StoreFields(CArchive& ar, const CString& description);
    void LoadFields(CArchive& ar, const CRuntimeClass* childClass);
};

class MIRNETOPCCORE_EXPORT ODeviceParams : public CObject {
    DECLARE_SERIAL(ODeviceParams)
public:
    ODeviceParams() = default;
    ODeviceParams(const ODeviceParams&) = delete;
    ODeviceParams& operator=(const ODeviceParams&) = delete;

    // Loading needs the schema of the class tag read before: the tag-file copy
    // is in the file only from schema 2 on.
    void Serialize(CArchive& ar) override;
    void Load(CArchive& ar, UINT schema);

    CString m_strIPAddress{"192.168.0.0"};
    DWORD m_nTimeOut = 1000;
    // Low byte: the panel's node number; high byte 0x10 first, 0x20 second
    // node of a double-protocol panel.
    WORD m_nNode = 0;
    DWORD m_nPort = 6917;
    CPav32TagFile m_TagFile;
    std::unique_ptr<CDeviceDriver> m_pDriver;
};

class MIRNETOPCCORE_EXPORT ODevice : public OTagGroup {
    DECLARE_SERIAL(ODevice)
public:
    ODevice();
    ~ODevice() override;

    ODevice* GetDevice() override { return this; }
    // The device name and ".".
    virtual CString GetPrefix() const;

    // The parameters, then the group fields, whose description carries the
    // node word's double-protocol bits as a "DPROTO:n" prefix.
    void Serialize(CArchive& ar) override;

    // Opens the panel's socket with the device's parameters (once).
    bool Open();
    // Gives the socket the current parameters; done before every request.
    void UpdateAddress();
    // The protocol code sent in every request: the low byte of the driver's
    // controller type, 0 without a driver.
    BYTE ProtocolCode() const;

    // A polling pass over the tags, paced for the threads that call it in a
    // loop. After a recent poll-list addition on a device not monitored it
    // stops at the first failure. area null: the device's own.
    void ReadTags(OTagList& tags, CPollWorkArea* area, DWORD listId, const std::atomic<LONG>* running);
    // One pass; false when it stopped at a failure or on the running flag.
    bool PollTags(OTagList& tags, CPollWorkArea* area, DWORD listId, const std::atomic<LONG>* running,
                  bool stopAtFirstFailure);
    // Sends a value already in the tag's type; true when the panel took it.
    // The caller holds no protocol lock and updates the tag itself.
    bool WriteTag(OTag& tag, const VARIANT& value);

    ODeviceParams m_Params;
    ODeviceParams* m_pParams = &m_Params;
    BOOL m_bMonitored = FALSE;
    CRITICAL_SECTION m_DeviceLock;
    BYTE m_ReplyBuffer[60] = {};
    CTgMirNET m_Socket;

private:
    bool PollOneByOne(const std::vector<OTag*>& tags, DWORD listId, const std::atomic<LONG>* running,
                      bool stopAtFirstFailure);
    bool PollBlocks(const std::vector<OTag*>& tags, CPollWorkArea& area, DWORD listId,
                    const std::atomic<LONG>* running, bool stopAtFirstFailure);

    // The planner's work area, made with the first pass that needs it; passes
    // that share it take turns.
    std::unique_ptr<CPollWorkArea> m_pWorkArea;
    std::mutex m_WorkAreaMutex;
};

class MIRNETOPCCORE_EXPORT OTag : public CObject {
    DECLARE_SERIAL(OTag)
public:
    OTag();
    ~OTag() override;
    OTag(const OTag& other);
    // Leaves quality, device and the item count as they are.
    OTag& operator=(const OTag& other);

    // Name, description, data type and poll flag; a loaded tag holds an empty
    // value of its type.
    void Serialize(CArchive& ar) override;

    // The display name of the data type ("VT_I2" ...); "???" for a type the
    // server does not name, combined flags included.
    CString GetTypeName() const;
    // The address text of the controller reference; empty without one.
    virtual CString GetAddressText() const;

    CString m_strName;
    CString m_strDescription;
    VARTYPE m_vtDataType = VT_EMPTY;
    VARIANT m_Value;
    LONG m_bPoll = 1;
    FILETIME m_TimeStamp{};
    WORD m_nQuality = kQualityUncertain;
    ODevice* m_pDevice = nullptr;
    // OPC items made on this tag; a tag with items is not deleted or cut.
    WORD m_nItemCount = 0;
};

class MIRNETOPCCORE_EXPORT OMirNETDemoTag : public OTag {
    DECLARE_SERIAL(OMirNETDemoTag)
public:
    OMirNETDemoTag() = default;
    // The tag part and the controller reference; the tag-file names stay empty.
    OMirNETDemoTag(const OMirNETDemoTag& other);
    // Only the tag part.
    OMirNETDemoTag& operator=(const OMirNETDemoTag& other);

    // The tag-file names (read from schema 2 on), the controller reference,
    // then the tag part under its own class tag.
    void Serialize(CArchive& ar) override;

    // Stamps the reader (exact name) with the current tick count, appending it
    // when new.
    void NoteReader(const CString& reader);
    // "name:HH:MM:SS " per reader, the time since its last read.
    CString GetReaders() const;

    CString GetAddressText() const override;

    CMirakTag m_Reference;
    CString m_strTagFileTag;
    CString m_strTagFileGroup;
    CString m_strTagFileDictionary;
    CDWordArray m_ReaderTimes;
    CStringArray m_ReaderNames;
};
