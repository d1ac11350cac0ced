// Every writer of a user's file, cut short by a full disk: the file that was
// there stays byte for byte, no temporary file is left beside it, the writer
// says it failed, and the next write once there is room makes the whole file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "LargeRecipeData.h"
#include "afxui/SECUserTool.h"
#include "imaging/ImageFile.h"
#include "imaging/Picture.h"
#include "paint/CDIBSection.h"
#include "projecttext/CsvFile.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Each writer makes well over this many bytes, so the limit cuts it.
constexpr std::size_t kDiskRoom = 1024;

struct Writer {
    const char* name;
    // Writes the file; the second write makes other bytes than the first.
    std::function<bool(const std::string& path, int round)> write;
};

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

std::string filler(int round) { return std::string(6000, static_cast<char>('a' + round)); }

const std::vector<Writer>& writers() {
    static const std::vector<Writer> rows = {
        {"a picture", [](const std::string& path, int round) {
             CDIBSection picture;
             std::vector<BYTE> bits(64 * 64 * 3, static_cast<BYTE>(round * 40));
             return picture.CreateBitmap(64, 64, 1, 24, bits.data()) && picture.Save(path.c_str());
         }},
        {"a BMP export", [](const std::string& path, int round) {
             imaging::Picture picture;
             picture.image = QImage(64, 64, QImage::Format_RGB32);
             picture.image.fill(round == 0 ? Qt::red : Qt::blue);
             picture.bits = 24;
             return imaging::saveBmp(picture, path, 24);
         }},
        {"the user tools", [](const std::string& path, int round) {
             SECUserTool tool;
             tool.menuText = filler(round).c_str();
             tool.command = "/usr/bin/true";
             return SaveUserToolFile(path, {tool}) != FALSE;
         }},
        {"a text export", [](const std::string& path, int round) {
             CCsvFile file(';');
             return file.Open(path.c_str(), CFile::modeWrite) && (file.WriteString(filler(round).c_str()), true) &&
                    file.Close();
         }},
        {"large recipe data", [](const std::string& path, int round) {
             CLargeRecipeData data;
             data.m_data.assign(6000, static_cast<std::uint8_t>(round + 1));
             return data.Save(path);
         }},
    };
    return rows;
}

TEST(WholeFileWrites, AWriteTheDiskCutsShortLeavesTheFileThatWasThere) {
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.name);
        testsupport::TempFolder folder;
        const fs::path file = folder.path() / "kept.file";
        ASSERT_TRUE(writer.write(file.string(), 0));
        const std::string before = contentsOf(file);
        ASSERT_GT(before.size(), kDiskRoom);
        bool written = true;
        {
            testsupport::FileSizeLimit full(kDiskRoom);
            ASSERT_TRUE(full.active());
            written = writer.write(file.string(), 1);
        }
        EXPECT_FALSE(written) << "the cut write was reported as done";
        EXPECT_EQ(contentsOf(file), before) << "the file that was there was changed";
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"kept.file"}) << "a temporary file was left";
        EXPECT_TRUE(writer.write(file.string(), 1));
        EXPECT_NE(contentsOf(file), before);
        EXPECT_GT(contentsOf(file).size(), kDiskRoom);
    }
}

}  // namespace
