// A simulated card in a private folder, and the outside tools that judge
// what the library wrote (sfdisk, fsck.fat, mtools).
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "memcard/SmartMedia.h"
#include "ssfdc/P32SSFDCLib10.h"
#include "ssfdc/Simulation.h"
#include "testsupport/TempFolder.h"

namespace cardtest {

using Bytes = std::vector<BYTE>;

// Output and exit status of a shell command.
struct ToolRun {
    std::string output;
    int status = -1;
};

inline ToolRun runTool(const std::string& command) {
    ToolRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    run.status = ::pclose(pipe);
    return run;
}

// In one read: tests read back whole card images, which byte by byte through
// the stream took seconds each in a sanitizer build.
inline Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    Bytes bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class CardTest : public ::testing::Test {
protected:
    void SetUp() override {
        image_ = folder_.path() / "card.img";
        setenv("PAVIMO_SSFDC_IMAGE", image_.c_str(), 1);
        ssfdc::resetSimulation();
    }
    void TearDown() override {
        ssfdc::resetSimulation();
        unsetenv("PAVIMO_SSFDC_IMAGE");
    }

    // A fresh, erased card of that size in the programmer.
    void insertCard(unsigned megabytes) {
        std::filesystem::remove(image_);
        ASSERT_TRUE(device_.setSimCardSize(megabytes));
        ASSERT_TRUE(device_.initSSFDC(0));
    }
    void insertFormattedCard(unsigned megabytes) {
        insertCard(megabytes);
        ASSERT_EQ(SmFormatCard(&device_), 0);
    }

    DWORD totalSectors() {
        WORD cylinders = 0, heads = 0, sectors = 0;
        EXPECT_EQ(SmGetGeometry(&cylinders, &heads, &sectors), 0);
        return DWORD(cylinders) * heads * sectors;
    }
    // The card's logical volume, sector by sector through the media layer.
    Bytes exportVolume(DWORD sectors = 0) {
        if (sectors == 0) sectors = totalSectors();
        Bytes volume(std::size_t(sectors) * 512);
        EXPECT_EQ(SmReadSectors(0, sectors, volume.data()), 0);
        return volume;
    }
    std::filesystem::path exportVolumeFile(const std::string& name) {
        const auto path = folder_.path() / name;
        writeFile(path, exportVolume());
        return path;
    }
    void importVolume(const Bytes& volume) {
        ASSERT_EQ(volume.size() % 512, 0u);
        ASSERT_EQ(SmWriteSectors(0, DWORD(volume.size() / 512), volume.data()), 0);
    }

    // Raw bytes of the image: page `page`, from `offset` in it.
    unsigned pageBytes() const { return device_.m_status.bytesPerPage == 256 ? 264 : 528; }
    Bytes imageBytes(unsigned page, unsigned offset, unsigned length) {
        Bytes bytes(length);
        std::ifstream in(image_, std::ios::binary);
        in.seekg(std::streamoff(page) * pageBytes() + offset);
        in.read(reinterpret_cast<char*>(bytes.data()), length);
        return bytes;
    }
    void patchImage(unsigned page, unsigned offset, const Bytes& bytes) {
        std::fstream io(image_, std::ios::binary | std::ios::in | std::ios::out);
        io.seekp(std::streamoff(page) * pageBytes() + offset);
        io.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    testsupport::TempFolder folder_;
    std::filesystem::path image_;
    CSSFDCInterface device_;
};

}  // namespace cardtest
