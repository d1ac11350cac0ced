// A document with devices, groups and tags built in code, files in a
// temporary folder, and the message boxes the server shows.
#pragma once

#include <opcserver/Doc.h>

#include <testsupport/TempFolder.h>
#include <win32ui/testing.h>

#include <gtest/gtest.h>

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
