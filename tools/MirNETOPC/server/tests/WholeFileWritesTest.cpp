// The server's files cut short by a full disk: the file that was there stays,
// the failure is shown, and a document that could not be saved stays changed.
#include "ServerTestSupport.h"

#include <opcserver/XmlConfigWriter.h>

#include <testsupport/CutWrite.h>

using namespace opcservertest;

namespace {

class ServerWrites : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        OTagGroup* device = addDevice(doc, "Dev");
        for (int i = 0; i < 20; ++i)
            tags.push_back(addTag(*device, ("T" + std::to_string(i)).c_str()));
    }
    // Every tag's description takes the round's letter, so each round writes other bytes.
    void describe(int round)
    {
        for (OMirNETDemoTag* tag : tags)
            tag->m_strDescription = std::string(100, static_cast<char>('a' + round)).c_str();
    }
    std::vector<OMirNETDemoTag*> tags;
};

TEST_F(ServerWrites, AWriteTheDiskCutsShortLeavesTheFileThatWasThere)
{
    const struct {
        const char* name;
        testsupport::FileWriter write;
    } rows[] = {
        {"the CSV tags", [&](const std::string& path, int round) {
             describe(round);
             messages.clear();
             doc.ExportCsv(path.c_str());
             return messages.shown().empty();
         }},
        {"the XML configuration", [&](const std::string& path, int round) {
             describe(round);
             return CXmlConfigWriter(path.c_str(), &doc.m_Root).Write() == 1;
         }},
        {"the tag document", [&](const std::string& path, int round) {
             describe(round);
             messages.clear();
             doc.SetModifiedFlag(TRUE);
             if (doc.OnSaveDocument(path.c_str()))
                 return doc.IsModified() == FALSE && messages.shown().empty();
             EXPECT_TRUE(doc.IsModified()) << "a failed save forgot the changes";
             EXPECT_EQ(messages.shown().size(), 1u) << "the failed save was not shown";
             return false;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto file = folder.path() / row.name / "kept.file";
        std::filesystem::create_directories(file.parent_path());
        testsupport::expectACutWriteKeepsTheFile(file, row.write);
    }
}

}  // namespace
