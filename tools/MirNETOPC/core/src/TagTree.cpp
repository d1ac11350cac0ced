/*
 * Implements the tree of groups, devices and tags, with its lookup by dotted path and its archive
 * format. A group owns its sub-groups and tags, while parent and device pointers merely refer back
 * up the tree. Loading restores the parents, and SetDevices afterwards gives the tags their
 * device. The order of reads in the Serialize methods has to mirror the order of writes, including
 * the class records between a derived part and its base part.
 */
#include "opccore/TagTree.h"
#include "opccore/DevicePolling.h"

#include <win32/time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

IMPLEMENT_SERIAL(OTagGroup, CObject, 1)
// Files of schema 1 lack the tag-file copy (parameters) and names (tags).
IMPLEMENT_SERIAL(ODeviceParams, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(ODevice, OTagGroup, 1)
IMPLEMENT_SERIAL(OTag, CObject, 1)
IMPLEMENT_SERIAL(OMirNETDemoTag, OTag, VERSIONABLE_SCHEMA | 2)

namespace {

constexpr const char kDproto[] = "DPROTO:";
constexpr int kDprotoLength = 8;  // "DPROTO:" and the digit

}  // namespace

// A device record stores just the low byte of the node, so these two high bytes travel as a prefix
// of the description. 0x1005 gives "DPROTO:1"; other high bytes give no prefix.
CString DprotoPrefix(WORD node)
{
    switch (node & 0xFF00) {
    case 0x1000: return "DPROTO:1";
    case 0x2000: return "DPROTO:2";
    default: return CString();
    }
}

// Undoes DprotoPrefix: "DPROTO:2Pump" returns 0x2000 and leaves "Pump". The prefix counts only at
// the very start. The character after the colon is removed even if it is neither 1 nor 2, and the
// result is then 0.
WORD StripDprotoPrefix(CString& description)
{
    if (description.IsEmpty() || description.Find(kDproto) != 0)
        return 0;
    WORD high = 0;
    if (description.GetLength() > 7) {
        if (description[7] == '1')
            high = 0x1000;
        else if (description[7] == '2')
            high = 0x2000;
    }
    description = description.GetLength() > kDprotoLength ? description.Mid(kDprotoLength) : CString();
    return high;
}

// Reads one object that the caller will own. A null entry or a back reference to an object already
// read yields no class and is refused, so two owners can never receive the same pointer.
CObject* ReadOwnedObject(CArchive& ar, const CRuntimeClass* expected)
{
    UINT schema = 0;
    DWORD objectTag = 0;
    CRuntimeClass* runtimeClass = ar.ReadClass(expected, &schema, &objectTag);
    if (!runtimeClass)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Asks for exactly the expected class; a class derived from it is refused too.
    if (runtimeClass != expected)
        AfxThrowArchiveException(CArchiveException::badClass);
    CObject* object = runtimeClass->CreateObject();
    if (!object)
        AfxThrowArchiveException(CArchiveException::badClass);
    // Entered in the archive's map before its contents are read. The map numbers objects in the
    // order they were stored, so nested objects must get later numbers than their container.
    ar.MapObject(object);
    // Handed on because the object's Serialize asks the archive for its schema.
    ar.SetObjectSchema(schema);
    try {
        object->Serialize(ar);
    } catch (...) {
        delete object;
        throw;
    }
    return object;
}

FILETIME CurrentFileTime()
{
    // 100 ns intervals between 1601-01-01 and 1970-01-01.
    constexpr ULONGLONG kEpochOffset = 116444736000000000ULL;
    const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // A FILETIME counts units of 100 ns, so the nanoseconds are divided by 100: one second after
    // 1970 adds 10,000,000 ticks. The sum is then split into its low and high 32 bits.
    const ULONGLONG ticks = kEpochOffset + static_cast<ULONGLONG>(since1970.count() / 100);
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// --- OTagGroup ---------------------------------------------------------------

OTagGroup::OTagGroup() = default;

OTagGroup::~OTagGroup()
{
    m_Groups.clear();
    m_Tags.clear();
}

// Climbs from parent to parent; a chain that ends in a plain group without a parent gives null.
ODevice* OTagGroup::GetDevice()
{
    return m_pParent ? m_pParent->GetDevice() : nullptr;
}

// The root adds nothing and every level below it adds its name and a dot. Group B in group A under
// the root gives "A.B.", ready for a tag name to be appended.
CString OTagGroup::GetFullName() const
{
    if (!m_pParent)
        return CString();
    return m_pParent->GetFullName() + m_strName + ".";
}

// Takes ownership of the tag and inserts it before the first greater name, ignoring case. A tag
// with an equal name lands behind the existing one. The position is right only if the list is
// already sorted.
void OTagGroup::AddTagSorted(OTag* tag)
{
    auto at = std::find_if(m_Tags.begin(), m_Tags.end(),
                           [&](const std::unique_ptr<OTag>& t) { return t->m_strName.CompareNoCase(tag->m_strName) > 0; });
    m_Tags.insert(at, std::unique_ptr<OTag>(tag));
}

// Takes ownership and sets the parent. Tags in the added group do not get their device here; that
// is left to SetDevices.
void OTagGroup::AddGroup(OTagGroup* group)
{
    group->m_pParent = this;
    m_Groups.emplace_back(group);
}

// The path is relative to this group. "Pumps.P1.Level" steps into Pumps, then P1, and looks for
// the tag Level there, ignoring case. Because every dot separates groups, a tag with a dot in its
// name is not found; among equal names the first wins.
OTag* OTagGroup::FindTag(const CString& path) const
{
    const OTagGroup* group = this;
    std::string rest(static_cast<LPCTSTR>(path));
    for (;;) {
        const auto dot = rest.find('.');
        if (dot == std::string::npos)
            break;
        const CString name(rest.substr(0, dot).c_str());
        auto sub = std::find_if(group->m_Groups.begin(), group->m_Groups.end(),
                                [&](const std::unique_ptr<OTagGroup>& g) { return g->m_strName.CompareNoCase(name) == 0; });
        if (sub == group->m_Groups.end())
            return nullptr;
        group = sub->get();
        rest.erase(0, dot + 1);
    }
    const CString name(rest.c_str());
    for (const auto& tag : group->m_Tags)
        if (tag->m_strName.CompareNoCase(name) == 0)
            return tag.get();
    return nullptr;
}

// The description is a parameter so that ODevice can store it with a prefix without changing its
// own member.
void OTagGroup::StoreFields(CArchive& ar, const CString& description)
{
    ar << m_strName << description << m_nNextTagNumber;
    StoreObjectList(ar, m_Tags);
    StoreObjectList(ar, m_Groups);
}

void OTagGroup::LoadFields(CArchive& ar, const CRuntimeClass* childClass)
{
    // Everything is read into locals first, so an exception from a damaged archive leaves the
    // group as it was.
    CString name, description;
    WORD nextTag = 1;
    ar >> name >> description >> nextTag;
    auto tags = LoadObjectList<OTag>(ar, RUNTIME_CLASS(OMirNETDemoTag));
    auto groups = LoadObjectList<OTagGroup>(ar, childClass);
    m_strName = name;
    m_strDescription = description;
    m_nNextTagNumber = nextTag;
    m_Tags = std::move(tags);
    m_Groups = std::move(groups);
    // The child groups were just created by the archive and do not know their parent yet.
    for (auto& group : m_Groups)
        group->m_pParent = this;
}

void OTagGroup::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreFields(ar, m_strDescription);
    else
        LoadFields(ar, RUNTIME_CLASS(OTagGroup));
}

// Differs from Serialize in loading: the root's children are devices, while the children of a
// plain group are groups.
void OTagGroup::SerializeRoot(CArchive& ar)
{
    if (ar.IsStoring())
        StoreFields(ar, m_strDescription);
    else
        LoadFields(ar, RUNTIME_CLASS(ODevice));
}

// Sets the device of every tag below this group. Call it after loading, since LoadFields sets no
// device pointers.
void OTagGroup::SetDevices()
{
    ODevice* device = GetDevice();
    for (auto& tag : m_Tags)
        tag->m_pDevice = device;
    for (auto& group : m_Groups)
        group->SetDevices();
}

// --- ODevice -----------------------------------------------------------------

ODevice::ODevice()
{
    m_strName = "Device";
    InitializeCriticalSection(&m_DeviceLock);
}

ODevice::~ODevice()
{
    DeleteCriticalSection(&m_DeviceLock);
    // Sub-groups and tags before the parameters: their tags point at the device.
    m_Groups.clear();
    m_Tags.clear();
}

CString ODevice::GetPrefix() const
{
    return m_strName + ".";
}

void ODevice::Serialize(CArchive& ar)
{
    // The parameters are a member, but are stored like a base class: a class record, then the
    // fields, then the same again for the group part. The class record carries the schema that
    // Load needs.
    ar.SerializeClass(RUNTIME_CLASS(ODeviceParams));
    if (ar.IsStoring()) {
        m_Params.Serialize(ar);
        ar.SerializeClass(RUNTIME_CLASS(OTagGroup));
        StoreFields(ar, DprotoPrefix(m_Params.m_nNode) + m_strDescription);
        return;
    }
    m_Params.Load(ar, ar.GetObjectSchema());
    ar.SerializeClass(RUNTIME_CLASS(OTagGroup));
    // The result is unused; the call takes the group part's schema out of the archive, as the
    // group has a single layout.
    ar.GetObjectSchema();
    LoadFields(ar, RUNTIME_CLASS(OTagGroup));
    // Must follow LoadFields, which brings the description. Low byte 0x05 and a description
    // starting with "DPROTO:1" combine to 0x1005, and the prefix is gone from the text afterwards.
    m_Params.m_nNode = static_cast<WORD>((m_Params.m_nNode & 0x00FF) | StripDprotoPrefix(m_strDescription));
}

// --- ODeviceParams -----------------------------------------------------------

void ODeviceParams::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar, ar.GetObjectSchema());
        return;
    }
    // Only the low byte of the node fits here; ODevice::Serialize carries the high byte in the
    // description.
    ar << m_strIPAddress << static_cast<BYTE>(m_nNode & 0xFF) << m_nPort << m_nTimeOut;
    m_TagFile.Serialize(ar);
    // The record is in every file; a device that never had a driver stores
    // the one loading would give it.
    if (!m_pDriver)
        m_pDriver = std::make_unique<CDeviceDriver>(0L);
    m_pDriver->Serialize(ar);
}

// The schema comes in as an argument because the caller has already taken it from the archive. The
// node read here has a zero high byte until ODevice::Serialize adds it.
void ODeviceParams::Load(CArchive& ar, UINT schema)
{
    CString address;
    BYTE node = 0;
    DWORD port = 0, timeOut = 0;
    ar >> address >> node >> port >> timeOut;
    if (schema >= 2) {
        m_TagFile.Serialize(ar);
        // The database may have changed since the copy was stored; when it
        // is gone, the stored copy serves.
        if (!m_TagFile.m_Path.IsEmpty())
            m_TagFile.LoadFromDatabase(m_TagFile.m_Path);
    }
    if (!m_pDriver)
        m_pDriver = std::make_unique<CDeviceDriver>(0L);
    m_pDriver->Serialize(ar);
    // Set last, so an archive that ends early leaves the address, node, port and time-out
    // unchanged. The tag file and driver may have been read by then.
    m_strIPAddress = address;
    m_nNode = node;
    m_nPort = port;
    m_nTimeOut = timeOut;
}

// --- OTag --------------------------------------------------------------------

OTag::OTag() : m_TimeStamp(CurrentFileTime())
{
    VariantInit(&m_Value);
}

OTag::~OTag()
{
    VariantClear(&m_Value);
}

OTag::OTag(const OTag& other)
    : CObject(),
      m_strName(other.m_strName),
      m_strDescription(other.m_strDescription),
      m_vtDataType(other.m_vtDataType),
      m_bPoll(other.m_bPoll),
      m_TimeStamp(other.m_TimeStamp),
      m_nQuality(other.m_nQuality)
{
    // VariantCopy clears its target first, so the target has to be a valid empty variant.
    VariantInit(&m_Value);
    VariantCopy(&m_Value, &other.m_Value);
}

OTag& OTag::operator=(const OTag& other)
{
    if (this == &other)
        return *this;
    m_strName = other.m_strName;
    m_strDescription = other.m_strDescription;
    m_vtDataType = other.m_vtDataType;
    m_bPoll = other.m_bPoll;
    m_TimeStamp = other.m_TimeStamp;
    VariantCopy(&m_Value, &other.m_Value);
    return *this;
}

void OTag::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Value, time stamp and quality are not stored; they belong to the running server.
        ar << m_strName << m_strDescription << static_cast<WORD>(m_vtDataType) << m_bPoll;
        return;
    }
    CString name, description;
    WORD type = 0;
    LONG poll = 0;
    ar >> name >> description >> type >> poll;
    m_strName = name;
    m_strDescription = description;
    m_vtDataType = type;
    m_bPoll = poll;
    // The old value is released, then an empty variant is converted to the loaded type, which
    // gives the tag a typed start value, for example 0 for VT_I4.
    VariantClear(&m_Value);
    VARIANT empty;
    VariantInit(&empty);
    // A type no conversion knows leaves the value empty.
    VariantChangeType(&m_Value, &empty, 0, type);
}

// --- OMirNETDemoTag ----------------------------------------------------------

void OMirNETDemoTag::Serialize(CArchive& ar)
{
    // The tag-file names come first, then the reference, then the base part behind its own class
    // record. Loading follows the same order.
    if (ar.IsStoring()) {
        ar << m_strTagFileTag << m_strTagFileGroup << m_strTagFileDictionary;
        m_Reference.Serialize(ar);
        ar.SerializeClass(RUNTIME_CLASS(OTag));
        OTag::Serialize(ar);
        return;
    }
    // The schema is asked for once, before anything else is read, because the base part's class
    // record replaces it.
    if (ar.GetObjectSchema() >= 2)
        ar >> m_strTagFileTag >> m_strTagFileGroup >> m_strTagFileDictionary;
    m_Reference.Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(OTag));
    ar.GetObjectSchema();
    OTag::Serialize(ar);
}

CString OTag::GetTypeName() const
{
    // The interface pointer types have no member in the platform's type enum.
    constexpr VARTYPE kDispatch = 9, kUnknown = 13;
    static const struct {
        VARTYPE type;
        const char* name;
    } kNames[] = {
        {VT_I2, "VT_I2"},       {VT_I4, "VT_I4"},           {VT_R4, "VT_R4"},       {VT_R8, "VT_R8"},
        {VT_CY, "VT_CY"},       {VT_DATE, "VT_DATE"},       {VT_BSTR, "VT_BSTR"},   {kDispatch, "VT_DISPATCH"},
        {VT_ERROR, "VT_ERROR"}, {VT_BOOL, "VT_BOOL"},       {kUnknown, "VT_UNKNOWN"}, {VT_UI1, "VT_UI1"},
        {VT_ARRAY, "VT_ARRAY"}, {VT_BYREF, "VT_BYREF"},
    };
    for (const auto& entry : kNames)
        if (entry.type == m_vtDataType)
            return entry.name;
    return "???";
}

CString OTag::GetAddressText() const { return CString(); }

CString OMirNETDemoTag::GetAddressText() const
{
    CString text;
    text.Format("%s", m_Reference.GetAddressText().GetString());
    return text;
}

OMirNETDemoTag::OMirNETDemoTag(const OMirNETDemoTag& other) : OTag(other), m_Reference(other.m_Reference) {}

OMirNETDemoTag& OMirNETDemoTag::operator=(const OMirNETDemoTag& other)
{
    OTag::operator=(other);
    return *this;
}

// Names and times are parallel arrays: entry k of one belongs to entry k of the other. A known
// reader gets a new time, an unknown one is appended, and nothing is removed here.
void OMirNETDemoTag::NoteReader(const CString& reader)
{
    const DWORD now = GetTickCount();
    for (INT_PTR k = 0; k < m_ReaderNames.GetSize(); ++k)
        if (m_ReaderNames[k] == reader) {
            m_ReaderTimes[k] = now;
            return;
        }
    m_ReaderNames.Add(reader);
    m_ReaderTimes.Add(now);
}

CString OMirNETDemoTag::GetReaders() const
{
    const DWORD now = GetTickCount();
    CString text;
    // Limits the loop to entries present in both arrays, since a reader's name is added before its
    // time.
    const INT_PTR n = std::min(m_ReaderNames.GetSize(), m_ReaderTimes.GetSize());
    for (INT_PTR k = 0; k < n; ++k) {
        // The unsigned difference stays right when the 32-bit tick counter wraps around once.
        const DWORD seconds = (now - m_ReaderTimes[k]) / 1000;
        char span[32];
        // Hours are taken modulo 24, so 90061 seconds, a day and 01:01:01, shows as "01:01:01".
        std::snprintf(span, sizeof span, "%02u:%02u:%02u", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
        text += m_ReaderNames[k] + ":" + span + " ";
    }
    return text;
}
