// A document with devices, groups and tags built in code, files in a
// temporary folder, and the message boxes the server shows.
#pragma once

#include <opcserver/Doc.h>
#include <opcserver/resource.h>

#include <mec/CPlcInfoList.h>

#include <testsupport/TempFolder.h>
#include <win32ui/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace opcservertest {

using Bytes = std::vector<unsigned char>;

inline Bytes readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline ODevice* addDevice(CDoc& doc, const char* name, WORD node = 0)
{
    auto* device = new ODevice;
    device->m_strName = name;
    device->m_Params.m_nNode = node;
    EXPECT_TRUE(doc.InsertDevice(device));
    return device;
}

inline OTagGroup* addGroup(OTagGroup& parent, const char* name)
{
    auto* group = new OTagGroup;
    group->m_strName = name;
    parent.AddGroup(group);
    return group;
}

inline OMirNETDemoTag* addTag(OTagGroup& group, const char* name, VARTYPE type = VT_I2)
{
    auto* tag = new OMirNETDemoTag;
    tag->m_strName = name;
    tag->m_vtDataType = type;
    tag->m_pDevice = group.GetDevice();
    group.AddTagSorted(tag);
    return tag;
}

inline std::string names(const OTagGroup& group)
{
    std::string out;
    for (const auto& tag : group.m_Tags)
        out += std::string(tag->m_strName) + " ";
    return out;
}

inline std::vector<std::string> texts(const win32::MessageBoxSink& sink)
{
    std::vector<std::string> shown;
    for (const auto& request : sink.shown())
        shown.push_back(request.text);
    return shown;
}

// The installed plug-ins as the registry lists them, under a key of the
// running test's own: the first two say they serve a double protocol; 107
// and 214 do without saying so; 31 does not. Only P32MPLC937 and P32MPLC014
// lie in the program folder.
inline void listInstalledPlugins()
{
    struct Installed {
        const char* dll;
        BYTE code;
        BYTE doubleProtocol;
    };
    constexpr Installed kInstalled[] = {
        {"P32MPLC937.dll", 60, 1}, {"P32MPLC014.dll", 14, 1}, {"P32MPLC107.dll", 107, 0},
        {"P32MPLC214.dll", 214, 0}, {"P32MPLC031.dll", 31, 0},
    };
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    CPlcInfoList::SetApplicationRegistryKey(CString(("OpcDevice\\" + test + "\\").c_str()));
    CPlcInfoList installed;
    for (const Installed& entry : kInstalled) {
        auto* info = new CPlcInfo;
        info->SetDLLName(entry.dll);
        info->SetProjectCode(entry.code);
        info->SetName(CString("Driver ") + entry.dll);
        info->SetDProto(entry.doubleProtocol);
        installed.AddTail(info);
    }
    ASSERT_TRUE(installed.SaveToRegistry());
}

// The file names the device dialog's plug-in list shows, in its order.
inline std::vector<std::string> listedPluginFiles(const win32::DialogPilot& pilot)
{
    std::vector<std::string> files;
    for (const std::string& line : pilot.items(IDC_PLUGIN_LIST)) {
        const std::size_t start = line.find('\t', line.find('\t') + 1) + 1;
        files.push_back(line.substr(start, line.find('\t', start) - start));
    }
    return files;
}

inline int pluginRow(const win32::DialogPilot& pilot, const std::string& file)
{
    const auto files = listedPluginFiles(pilot);
    const auto at = std::find(files.begin(), files.end(), file);
    return at == files.end() ? -1 : static_cast<int>(at - files.begin());
}

class DocTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(doc.OnNewDocument()); }

    Bytes save(const char* name = "saved.tdb")
    {
        const auto path = folder.path() / name;
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
        return readBytes(path);
    }

    testsupport::TempFolder folder;
    win32::MessageBoxSink messages;
    CDoc doc;
};

}  // namespace opcservertest
