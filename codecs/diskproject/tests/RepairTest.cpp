// Load repairs: the option keywords of GetProjectExt, the removal of damaged
// fields and the picture folder reader with its bitmap repair.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestProject.h"
#include "sPROJECT.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

using namespace mprjtest;

namespace {

// Record fields sit at odd offsets such as 9, 13 and 15, so the bytes are copied rather than
// written through a cast, unaligned pointer. The size of T decides how many bytes change. Callers
// name the type because a plain int would write four bytes and overrun a two-byte field into its
// neighbour.
template <typename T>
void put(BYTE* bytes, std::size_t at, T value) {
    std::memcpy(bytes + at, &value, sizeof value);
}
template <typename T>
T get(const BYTE* bytes, std::size_t at) {
    T value;
    std::memcpy(&value, bytes + at, sizeof value);
    return value;
}

class DiskProjectRepairTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return 1; });
        // The process id keeps test programs running at the same time out of each other's folders.
        // Tests within one process reuse the same name and rely on TearDown having removed the
        // previous contents.
        folder_ = std::filesystem::temp_directory_path() / ("mprj-repair-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        // The working directory is restored first, so the process is not left standing in a
        // directory that the next line deletes.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
        win32::setMessageBoxPresenter({});
    }

    // The number of lines of the repair log.
    int logLines() const {
        // If no log was written the stream fails to open, getline ends the loop at once and the
        // result is 0, which the lone picture test depends on.
        std::ifstream log(folder_ / "PrjFix.txt");
        int lines = 0;
        for (std::string line; std::getline(log, line);) {
            EXPECT_EQ(line, "   Fixed bitmap with zero-dimension...");
            ++lines;
        }
        return lines;
    }

    // A file with the given bytes, opened for reading.
    int openFile(const std::vector<BYTE>& bytes) {
        const auto path = folder_ / "pictures.bin";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is opened for reading. The caller owns the returned descriptor and
        // closes it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return open(path.c_str(), O_RDONLY);
    }

    Codec codec;
    std::filesystem::path folder_, previous_;
};

// A one-page project whose page holds fields of the given kind and sizes.
HGLOBAL ProjectWithFields(const std::vector<std::array<int, 3>>& fields) {
    const HGLOBAL project = BuildProject({1, 1, false, false});
    auto* record = reinterpret_cast<BYTE*>(Lock(project));
    // The root record holds the address of the first page at 472. The page record holds its field
    // count at 50 and the address of its field array at 52, with 111 bytes to a field.
    const VADDR page = get<DWORD>(record, 472);
    const VADDR array = AppFmallocExport(static_cast<DWORD>(111 * fields.size()));
    BYTE* bytes = win32::resolve(array).data();
    std::memset(bytes, 0, 111 * fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        put<WORD>(bytes + 111 * i, 4, static_cast<WORD>(fields[i][0]));
        bytes[111 * i + 2] = static_cast<BYTE>(fields[i][1]);
        bytes[111 * i + 3] = static_cast<BYTE>(fields[i][2]);
        // Byte 0 carries the field's original index, so a test can tell which fields survived a
        // repair and in what order.
        bytes[111 * i + 0] = static_cast<BYTE>(i);
    }
    BYTE* pageBytes = win32::resolve(page).data();
    put<WORD>(pageBytes, 50, static_cast<WORD>(fields.size()));
    put<DWORD>(pageBytes, 52, array);
    GlobalUnlock(project);
    return project;
}

WORD fieldCount(HGLOBAL project) {
    const BYTE* record = win32::resolve(project).data();
    return get<WORD>(win32::resolve(get<DWORD>(record, 472)).data(), 50);
}

// One zero size is enough to drop a field of kind 6: {6, 0, 1} and {6, 3, 0} go, {3, 4, 1} and {6,
// 2, 2} stay, so 4 becomes 2. The keyword may follow another word, but it must match in case and
// as a whole word; the upper-case and the longer spelling leave all 4.
TEST_F(DiskProjectRepairTest, FieldRepairDropsKindSixFieldsWithoutSize) {
    const auto body = Save(codec, ProjectWithFields({{6, 0, 1}, {6, 3, 0}, {3, 4, 1}, {6, 2, 2}}));
    const struct {
        const char* options;
        WORD fields;
    } cases[] = {
        {nullptr, 4},
        {"fixrmenufield", 2},
        {"501 fixrmenufield", 2},
        {"FIXRMENUFIELD", 4},
        {"fixrmenufields", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options ? c.options : "no options");
        const HGLOBAL loaded = Load(codec, body, c.options);
        ASSERT_NE(loaded, 0u);
        EXPECT_EQ(fieldCount(loaded), c.fields);
    }
    // The kept fields are the third and the fourth, in order.
    const HGLOBAL repaired = Load(codec, body, "fixrmenufield");
    const BYTE* fields = win32::resolve(get<DWORD>(win32::resolve(get<DWORD>(win32::resolve(repaired).data(), 472)).data(), 52)).data();
    // The survivors are packed to the front of the array: index 2 now stands in slot 0 and index 3
    // in slot 1, which starts at byte 111.
    EXPECT_EQ(fields[0], 2);
    EXPECT_EQ(fields[111], 3);
}

// A picture folder entry head and, when `width` is given, a 2 x 2 bitmap.
void appendPicture(std::vector<BYTE>& bytes, const char* name, WORD attribute, bool bitmap) {
    // The zeroed head supplies the terminator that memcpy leaves out. A name must stay within 8
    // characters, since the value at offset 9 would overwrite anything longer.
    BYTE head[19] = {};
    std::memcpy(head, name, std::strlen(name));
    put<WORD>(head, 9, 2);
    put<WORD>(head, 11, 2);
    put<WORD>(head, 15, attribute);
    bytes.insert(bytes.end(), head, head + 19);
    if (!bitmap) return;
    // A 1-bit DIB of 2 x 2 takes 56 bytes: 40 of header, 8 for two palette entries and 8 for two
    // rows, each padded to 4 bytes.
    BYTE dib[56] = {};
    put<DWORD>(dib, 0, 40);
    put<LONG>(dib, 4, 2);
    put<LONG>(dib, 8, 2);
    put<WORD>(dib, 12, 1);
    put<WORD>(dib, 14, 1);
    bytes.insert(bytes.end(), dib, dib + 56);
}

std::vector<BYTE> folderHead(WORD pictures, WORD uses) {
    std::vector<BYTE> head(20, 0);
    put<WORD>(head.data(), 0, pictures);
    put<WORD>(head.data(), 2, uses);
    return head;
}

TEST_F(DiskProjectRepairTest, PictureRepairFindsHiddenBitmaps) {
    auto file = folderHead(3, 0);
    for (int i = 0; i < 3; ++i) appendPicture(file, "#P", 0, true);
    const int fd = openFile(file);
    const HGLOBAL project = BuildProject({1, 1, false, false});
    // With repair on, each picture gives up its head and its bitmap, 75 bytes, so 225 in all. The
    // result leaves out the 20 bytes of the folder head.
    EXPECT_EQ(codec.readDibFolder(Handle(project), fd, 1), 3u * (19 + 56));
    close(fd);
    const BYTE* record = win32::resolve(project).data();
    ASSERT_EQ(get<WORD>(record, 714), 3);
    const BYTE* folder = win32::resolve(get<DWORD>(record, 718)).data();
    for (int i = 0; i < 3; ++i) {
        // A picture entry takes 31 bytes in memory against 19 in the file, and offset 9 holds the
        // bitmap's handle there instead of a dimension. The attribute was stored as 0, so 0x1000
        // comes from the repair.
        EXPECT_EQ(get<WORD>(folder + 31 * i, 15), 0x1000);
        EXPECT_EQ(GlobalSize(get<DWORD>(folder + 31 * i, 9)), 56u);
    }
    // Three bitmaps come back but two log lines are expected, so the line count is not the number
    // of pictures recovered.
    EXPECT_EQ(logLines(), 2);
}

TEST_F(DiskProjectRepairTest, LonePictureIsNeverRepaired) {
    auto file = folderHead(1, 0);
    appendPicture(file, "#P", 0, true);
    const int fd = openFile(file);
    const HGLOBAL project = BuildProject({1, 1, false, false});
    // Only the head is consumed although repair is on and 56 bytes of bitmap follow it. The same
    // entry among three pictures is repaired in the test above.
    EXPECT_EQ(codec.readDibFolder(Handle(project), fd, 1), 19u);
    // The descriptor stands right behind what was consumed.
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 20 + 19);
    close(fd);
    const BYTE* folder = win32::resolve(get<DWORD>(win32::resolve(project).data(), 718)).data();
    EXPECT_EQ(get<DWORD>(folder, 9), 0u);
    EXPECT_EQ(logLines(), 0);
}

TEST_F(DiskProjectRepairTest, ShortFileKeepsThePicturesReadWhole) {
    auto file = folderHead(3, 1);
    appendPicture(file, "A", 0, true);
    appendPicture(file, "B", 0, true);
    // The file now has 20 + 75 + 65 bytes: the second picture has its head but only 46 of its 56
    // bitmap bytes, and the promised third picture and the use are absent.
    file.resize(file.size() - 10);
    const int fd = openFile(file);
    const HGLOBAL project = BuildProject({1, 1, false, false});
    // The head of the broken second picture still counts as consumed, although that picture is not
    // kept, so the result is 94 while the picture count below is 1.
    EXPECT_EQ(codec.readDibFolder(Handle(project), fd, 0), 19u + 56 + 19);
    close(fd);
    const BYTE* record = win32::resolve(project).data();
    EXPECT_EQ(get<WORD>(record, 714), 1);
    EXPECT_EQ(get<WORD>(record, 716), 0);
}

// The five stored u16 of a use widen into the 14-byte use of memory (column
// and row become u32); the path, which memory has no place for, is consumed.
TEST_F(DiskProjectRepairTest, PictureUsesAreReadPastTheirPaths) {
    auto file = folderHead(1, 1);
    appendPicture(file, "LOGO", 0, true);
    BYTE use[19] = {'L', 'O', 'G', 'O'};
    put<WORD>(use, 13, 24);
    put<WORD>(use, 15, 16);
    put<WORD>(use, 17, 2);
    file.insert(file.end(), use, use + 19);
    // Each value goes out low byte first. The first five words are one use and the next five the
    // other, 10 bytes each, and a single zero-terminated path follows both.
    for (WORD value : {100, 0x10, 4, 7, 3, 200, 0, 0, 0x1234, 0xFFFF})
        file.insert(file.end(), {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)});
    for (char c : std::string("C:\\pics\\logo.bmp")) file.push_back(static_cast<BYTE>(c));
    file.push_back(0);
    const int fd = openFile(file);
    const HGLOBAL project = BuildProject({1, 1, false, false});
    EXPECT_EQ(codec.readDibFolder(Handle(project), fd, 0), file.size() - 20);
    close(fd);
    const BYTE* record = win32::resolve(project).data();
    ASSERT_EQ(get<WORD>(record, 716), 1);
    const BYTE* entry = win32::resolve(get<DWORD>(record, 722)).data();
    EXPECT_STREQ(reinterpret_cast<const char*>(entry), "LOGO");
    EXPECT_EQ(get<WORD>(entry, 13), 24);
    EXPECT_EQ(get<WORD>(entry, 15), 16);
    EXPECT_EQ(get<WORD>(entry, 17), 0);  // the size in cells is not stored
    EXPECT_EQ(get<WORD>(entry, 21), 2);
    EXPECT_EQ(get<DWORD>(entry, 27), 0u);
    const auto uses = win32::resolve(get<DWORD>(entry, 23));
    // Two uses of 14 bytes need 28. The assertion stops the test before the reads below could run
    // past a shorter block.
    ASSERT_GE(uses.size(), 28u);
    const BYTE* first = uses.data();
    const BYTE* second = uses.data() + 14;
    EXPECT_EQ(get<WORD>(first, 0), 100);
    EXPECT_EQ(get<WORD>(first, 2), 0x10);
    EXPECT_EQ(get<WORD>(first, 4), 4);
    EXPECT_EQ(get<DWORD>(first, 6), 7u);
    EXPECT_EQ(get<DWORD>(first, 10), 3u);
    EXPECT_EQ(get<WORD>(second, 0), 200);
    EXPECT_EQ(get<DWORD>(second, 6), 0x1234u);
    // The widening must fill with zeros: a sign-extended 0xFFFF would read as 0xFFFFFFFF here.
    EXPECT_EQ(get<DWORD>(second, 10), 0xFFFFu);
}

}  // namespace
