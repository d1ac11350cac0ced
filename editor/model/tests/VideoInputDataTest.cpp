// Video input windows: their variable names, their records, archives and
// the uses they hold in the document's internal-variable list.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "afx/CArchive.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/project/VideoInputData.h"
#include "modelservices/TouchHost.h"
#include "model/touch/InternalVarList.h"
#include "win32/memory.h"

namespace {

// Stands in as the current touch host during a test, so the model code takes its variable list and
// pages from these two members.
class VideoHost : public model::TouchHost {
public:
    CInternalVarList* GetInternalVarList() override { return &variables; }
    const CPageVector* GetPages() override { return &pages; }
    CInternalVarList variables;
    CPageVector pages;
};

// Installs a host with one page before a test and empties it afterwards. `env` is declared before
// `host`, so it is built first and outlives the host.
class VideoInputDataTest : public ::testing::Test {
protected:
    VideoInputDataTest() {
        model::SetCurrentTouchHost(&host);
        host.pages.push_back(new CPageData(1));
    }
    ~VideoInputDataTest() override {
        // Objects leave their pages while the host is still the current one. The pages go next,
        // and the host pointer is cleared last, because `host` itself is destroyed right after
        // this body.
        for (CPageData* page : host.pages) {
            CObDataChunkVector all;
            page->CollectObjects(all);
            page->RemoveObjects(&env.document, all, true);
        }
        host.pages.DeleteAllPages();
        model::SetCurrentTouchHost(nullptr);
    }

    // Returns the window for further use but leaves it to the page, so tests never delete it. A
    // refused add fails the test without stopping it.
    CVideoInputData* Place() {
        auto* video = new CVideoInputData;
        video->SetRectExact({0, 0, 64, 64});
        EXPECT_TRUE(host.pages.front()->AddObject(&env.document, video, false, true));
        return video;
    }
    static std::vector<std::string> Names(const CVideoInputData& video) {
        std::vector<std::string> names;
        // The names come in VideoName order, which the full list in the first test spells out.
        for (int i = 0; i < VIDEO_NAME_COUNT; ++i) names.push_back(video.GetVariableName(static_cast<model::VideoName>(i)));
        return names;
    }

    ModelEnvironment env;
    VideoHost host;
};

TEST_F(VideoInputDataTest, WindowsTakeTheFirstFreeNumber) {
    CVideoInputData* first = Place();
    EXPECT_EQ(Names(*first),
              (std::vector<std::string>{"VDO1.VdoFlag", "VDO1.VdoInput", "VDO1.XScale", "VDO1.YScale", "VDO1.XOffset",
                                        "VDO1.YOffset", "VDO1.Brightness", "VDO1.Contrast", "VDO1.VdoStatus",
                                        "VDO1.Hres", "VDO1.VRes", "VDO1.VFreq"}));
    CVideoInputData* second = Place();
    EXPECT_EQ(second->GetVariableName(model::kVdoFlag), "VDO2.VdoFlag");
    // The window's number is read before the call removes it, and `first` is not used again. With
    // VDO2 still placed, the next window must get 1 and not 3.
    ASSERT_TRUE(host.pages.front()->RemoveObject(&env.document, first->GetNumber(), true, true));
    CVideoInputData* third = Place();
    EXPECT_EQ(third->GetVariableName(model::kVFreq), "VDO1.VFreq") << "the deleted window's number is free again";

    // The uses follow the windows into and out of the document.
    EXPECT_EQ(host.variables.GetUseCount("VDO2.Brightness"), 1);
    // Two windows have carried the number 1 by now. A count of 1 shows that the first one's use
    // left with it.
    EXPECT_EQ(host.variables.GetUseCount("VDO1.VdoInput"), 1);
    ASSERT_TRUE(host.pages.front()->RemoveObject(&env.document, second->GetNumber(), true, true));
    EXPECT_EQ(host.variables.GetUseCount("VDO2.Brightness"), 0);
    ASSERT_TRUE(host.pages.front()->RemoveObject(&env.document, third->GetNumber(), true, true));
    EXPECT_EQ(host.variables.GetCount(), 0) << "adding and removing balance";
}

TEST_F(VideoInputDataTest, ARectangleIsAtLeast64Square) {
    CVideoInputData video;
    // The rectangle is 20 x 30, so both sides grow to 64 from the kept top left corner: 10 + 64 =
    // 74.
    video.SetRect({10, 10, 30, 40});
    EXPECT_EQ(video.GetRect(), (model::Rect{10, 10, 74, 74}));
    // The corners are given in reverse. They are put in order, and the resulting 90 x 90 is over
    // the minimum and stays as it is.
    video.SetRect({100, 100, 10, 10});
    EXPECT_EQ(video.GetRect(), (model::Rect{10, 10, 100, 100}));
}

// Copying a chunk onto itself keeps its names; a copy owns its own.
TEST_F(VideoInputDataTest, CopiesOwnTheirNames) {
    CVideoInputData video;
    video.CopyNumbers(video);
    EXPECT_EQ(video.GetVariableName(model::kContrast), "VDO1.Contrast");
    CVideoInputData copy(video);
    EXPECT_EQ(Names(copy), Names(video));
    // The texts are equal, so only the handles in the records can show that each window has its
    // own copy.
    const VADDR copied = copy.GetVideoRecord().names[0], own = video.GetVideoRecord().names[0];
    EXPECT_NE(copied, own);

    sVIDEOREC stored{};
    video.StoreVideoRecord(stored);
    CVideoInputData loaded(stored);
    EXPECT_EQ(Names(loaded), Names(video));
    // The names stored in a plain record belong to the caller, which frees them here while
    // `loaded` is still alive.
    for (int i = 0; i < VIDEO_NAME_COUNT; ++i) win32::heapFree(stored.names[i]);
}

std::vector<BYTE> Archived(CVideoInputData& video) { return SerializeToBytes(video); }

// The settings block, two zero int32s and the names in the archive's order;
// a window read back takes the next free number.
TEST_F(VideoInputDataTest, TheArchiveHoldsTheSettingsAndTheNames) {
    CVideoInputData* placed = Place();
    sVIDEOREC& record = placed->GetVideoRecord();
    record.attributes = 0x0025;
    record.channel = 3;
    record.xScale = 1200;
    record.yScale = 800;
    record.xOffset = 600;
    record.yOffset = 500;
    record.brightness = -128;
    record.contrast = 127;
    const std::vector<BYTE> bytes = Archived(*placed);
    // Measured from the end, because the object's general data of unknown length comes first. The
    // tail is the settings block, 8 bytes for the two int32s, and for each name a 4-byte length
    // and its characters without a terminator.
    std::size_t tail = VIDEO_ARCHIVE_BLOCK_SIZE + 8;
    for (const std::string& name : Names(*placed)) tail += 4 + name.size();
    // Guards the unsigned subtraction that follows against wrapping round.
    ASSERT_GT(bytes.size(), tail);
    const std::size_t head = bytes.size() - tail;
    ASSERT_GT(bytes.size(), head + VIDEO_ARCHIVE_BLOCK_SIZE + 8);
    const std::vector<BYTE> block(bytes.begin() + static_cast<std::ptrdiff_t>(head),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(head + VIDEO_ARCHIVE_BLOCK_SIZE + 8));
    // Values are stored low byte first: 1200 is 0x04B0 and gives B0 04, 500 is 0x01F4 and gives F4
    // 01. Brightness and contrast take one byte each, so -128 is 80 and 127 is 7F. The last eight
    // zeros are the two int32s.
    EXPECT_EQ(block, (std::vector<BYTE>{0x25, 0, 3, 0, 0xB0, 4, 0x20, 3, 0x58, 2, 0xF4, 1, 0x80, 0x7F, 0, 0, 0, 0, 0,
                                        0, 0, 0}));
    std::string names(bytes.begin() + static_cast<std::ptrdiff_t>(head + VIDEO_ARCHIVE_BLOCK_SIZE + 8), bytes.end());
    const std::size_t brightness = names.find("VDO1.Brightness"), input = names.find("VDO1.VdoInput"),
                      flag = names.find("VDO1.VdoFlag"), frequency = names.find("VDO1.VFreq");
    EXPECT_LT(brightness, input);
    EXPECT_LT(input, flag);
    EXPECT_LT(flag, frequency);
    // A missing name gives npos, the largest value. The strict comparisons above already rule that
    // out for the first three, so only the last needs this check.
    EXPECT_NE(frequency, std::string::npos);

    CVideoInputData pasted;
    SerializeFromBytes(pasted, bytes);
    EXPECT_EQ(pasted.GetVariableName(model::kVdoInput), "VDO2.VdoInput") << "never the names of a placed window";
    // The unary plus passes a promoted copy, not a reference to the record's field.
    EXPECT_EQ(+pasted.GetVideoRecord().xScale, 1200);
    EXPECT_EQ(+pasted.GetVideoRecord().contrast, 127);
    EXPECT_EQ(+pasted.GetVideoRecord().attributes, 0x0025);

    // A name whose length runs past the archive is an archive error.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 3);
    EXPECT_TRUE(RefusedAsArchiveError(pasted, cut));
    std::vector<BYTE> huge = bytes;
    // This is the high byte of the first name's length, which becomes more than two billion.
    huge[head + VIDEO_ARCHIVE_BLOCK_SIZE + 8 + 3] = 0x7F;
    EXPECT_TRUE(RefusedAsArchiveError(pasted, huge));
}

}  // namespace
