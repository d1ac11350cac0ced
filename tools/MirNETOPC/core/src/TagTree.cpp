#include "opccore/TagTree.h"

#include <win32/time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

IMPLEMENT_SERIAL(OTagGroup, CObject, 1)
IMPLEMENT_SERIAL(ODeviceParams, CObject, 2)
IMPLEMENT_SERIAL(ODevice, OTagGroup, 1)
IMPLEMENT_SERIAL(OTag, CObject, 1)
IMPLEMENT_SERIAL(OMirNETDemoTag, OTag, 2)

FILETIME CurrentFileTime()
{
    // 100 ns intervals between 1601-01-01 and 1970-01-01.
    constexpr ULONGLONG kEpochOffset = 116444736000000000ULL;
    const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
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

ODevice* OTagGroup::GetDevice()
{
    return m_pParent ? m_pParent->GetDevice() : nullptr;
}

CString OTagGroup::GetFullName() const
{
    if (!m_pParent)
        return CString();
    return m_pParent->GetFullName() + m_strName + ".";
}

void OTagGroup::AddTagSorted(OTag* tag)
{
    auto at = std::find_if(m_Tags.begin(), m_Tags.end(),
                           [&](const std::unique_ptr<OTag>& t) { return t->m_strName.CompareNoCase(tag->m_strName) > 0; });
    m_Tags.insert(at, std::unique_ptr<OTag>(tag));
}

void OTagGroup::AddGroup(OTagGroup* group)
{
    group->m_pParent = this;
    m_Groups.emplace_back(group);
}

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

// --- OMirNETDemoTag ----------------------------------------------------------

OMirNETDemoTag::OMirNETDemoTag(const OMirNETDemoTag& other) : OTag(other), m_Reference(other.m_Reference) {}

OMirNETDemoTag& OMirNETDemoTag::operator=(const OMirNETDemoTag& other)
{
    OTag::operator=(other);
    return *this;
}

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
    const INT_PTR n = std::min(m_ReaderNames.GetSize(), m_ReaderTimes.GetSize());
    for (INT_PTR k = 0; k < n; ++k) {
        const DWORD seconds = (now - m_ReaderTimes[k]) / 1000;
        char span[32];
        std::snprintf(span, sizeof span, "%02u:%02u:%02u", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
        text += m_ReaderNames[k] + ":" + span + " ";
    }
    return text;
}
