// Every image of the decoder's corpus, and the synthetic project of a hundred
// pages in two languages, taken to the panel and back three times with the
// encoder's clock fixed: the first upload loses nothing the image carries,
// so every encoding is the first one byte for byte, element by element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "CorpusProjects.h"
#include "Image.h"
#include "ImageOffsets.h"
#include "ProjectRecordOffsets.h"
#include "SyntheticImages.h"
#include "testsupport/SyntheticProject.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/time.h"

namespace savegettest {
namespace {

// 2 January 2026, 03:04:05 UTC.
constexpr std::time_t kEncodingClock = 1767323045;

class FixedClock {
public:
    FixedClock() {
        win32::setClockSource([] { return kEncodingClock; });
    }
    ~FixedClock() { win32::setClockSource({}); }
};

// A project, how it is saved, and how its upload is read back.
struct Trip {
    Codec codec;
    std::array<BYTE, 200> capability{};
    SaveCallbacks save{};
    saveget::UploadCallbacks upload{};
    HGLOBAL result = GlobalAlloc(GHND, sizeof(SaveResult));

    ~Trip() { GlobalFree(result); }
    std::vector<BYTE> encode(HGLOBAL project) {
        HGLOBAL image = 0, defaults = 0;
        save.result = result;
        const LONG size = codec.saveProject({project, 0, 0}, &image, &defaults, &save, capability.data());
        if (defaults) GlobalFree(defaults);
        if (size <= 0 || !image) return {};
        std::vector<BYTE> bytes = blockBytes(image);
        GlobalFree(image);
        return bytes;
    }
    HGLOBAL decode(const std::vector<BYTE>& image) {
        const HGLOBAL block = GlobalAlloc(GHND, image.size());
        std::copy(image.begin(), image.end(), win32::resolve(block).begin());
        const HGLOBAL project = codec.getProject({block, 0, 0}, &upload, capability.data());
        GlobalFree(block);
        return project;
    }
};

DWORD farAt(const std::vector<BYTE>& image, DWORD at) {
    if (std::size_t{at} + 3 > image.size() || image[at] == 0) return 0;
    return saveget::ReadImageFarPtr(image.data() + at);
}

// The element of every non-null directory slot: its bytes up to the next
// element or the end of the data.
std::map<DWORD, std::vector<BYTE>> elements(const std::vector<BYTE>& image) {
    std::map<DWORD, std::vector<BYTE>> out;
    const DWORD directory = farAt(image, saveget::kHeadDirectory);
    const DWORD end = farAt(image, saveget::kHeadEndOfData);
    if (!directory || !end || end > image.size()) return out;
    std::map<DWORD, DWORD> starts;  // start -> slot
    for (DWORD slot = 0; slot + 3 <= saveget::kDirectorySize; slot += 3)
        if (const DWORD at = farAt(image, directory + slot); at && at < end) starts.emplace(at, slot);
    for (auto it = starts.begin(); it != starts.end(); ++it) {
        const auto next = std::next(it);
        const DWORD stop = next == starts.end() ? end : next->first;
        out[it->second] = std::vector<BYTE>(image.begin() + it->first, image.begin() + stop);
    }
    return out;
}

std::string hex(const std::vector<BYTE>& bytes, std::size_t from) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = from; i < bytes.size() && i < from + 12; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
        out += ' ';
    }
    return out;
}

// Names each element that differs, then each differing byte of the head
// (the first 40).
void expectSameElements(const std::vector<BYTE>& expected, const std::vector<BYTE>& actual) {
    EXPECT_EQ(actual.size(), expected.size());
    const auto want = elements(expected), got = elements(actual);
    for (const auto& [slot, bytes] : want) {
        const auto it = got.find(slot);
        if (it == got.end()) {
            ADD_FAILURE() << "slot D+" << slot << " (" << bytes.size() << " bytes) is gone";
            continue;
        }
        if (it->second == bytes) continue;
        const auto [mine, theirs] = std::mismatch(bytes.begin(), bytes.end(), it->second.begin(), it->second.end());
        const auto at = static_cast<std::size_t>(mine - bytes.begin());
        ADD_FAILURE() << "slot D+" << slot << " differs from its byte " << at << ": " << bytes.size() << " -> "
                      << it->second.size() << " bytes, " << hex(bytes, at) << " -> " << hex(it->second, at);
    }
    for (const auto& [slot, bytes] : got)
        if (!want.count(slot)) ADD_FAILURE() << "slot D+" << slot << " is new (" << bytes.size() << " bytes)";
    std::size_t differences = 0;
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
        if (expected[i] != actual[i] && ++differences <= 40) ADD_FAILURE() << "byte " << i << " differs";
    EXPECT_EQ(differences, 0u);
}

// Three uploads and downloads of the project the case builds.
void expectThreeTripsGiveTheFirstImage(Trip& trip, HGLOBAL project) {
    const std::vector<BYTE> first = trip.encode(project);
    ASSERT_FALSE(first.empty());
    std::vector<BYTE> image = first;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(testing::Message() << "cycle " << cycle);
        const HGLOBAL uploaded = trip.decode(image);
        ASSERT_NE(uploaded, 0u);
        SharePictureBitmaps(uploaded, true);
        image = trip.encode(uploaded);
        SharePictureBitmaps(uploaded, false);
        testsupport::ReleaseProject(uploaded);
        ASSERT_FALSE(image.empty());
        expectSameElements(first, image);
    }
}

// The corpus's own controller keeps its words high byte first; the DF1 and
// Modbus/TCP ones keep them low byte first, and the corpus is built with
// their own addresses.
const char* const kCorpusControllers[] = {kCorpusPlugin, "P32MPLC010.dll", "P32MPLC160.dll"};

// A plug-in file and a corpus project; the file a string, so that the
// row's name does not hold a pointer.
using CorpusRow = std::tuple<std::string, std::size_t>;

// Every corpus project on every controller but the extension project on
// another controller than the corpus's own: its plug-in extension record is
// spelled for, and only answered by, the reference plug-in's build with the
// extension query, so that project is saved through that build whatever the
// controller.
bool CarriedOn(const std::string& plugin, std::size_t kind) {
    return plugin == kCorpusPlugin || CorpusProjectNames()[kind] != "extension.img";
}

std::vector<CorpusRow> CorpusRows() {
    std::vector<CorpusRow> rows;
    for (const char* plugin : kCorpusControllers)
        for (std::size_t kind = 0; kind < CorpusProjectNames().size(); ++kind)
            if (CarriedOn(plugin, kind)) rows.emplace_back(plugin, kind);
    return rows;
}

class CorpusRoundTrip : public testing::TestWithParam<CorpusRow> {};

TEST_P(CorpusRoundTrip, ThreeTripsGiveTheFirstImage) {
    FixedClock clock;
    MessageLog log;
    Trip trip;
    ASSERT_NE(trip.codec.saveProject, nullptr);
    TestProject project;
    const auto [plugin, kind] = GetParam();
    CorpusProjectSave save = BuildCorpusProject(kind, project, plugin);
    if (plugin != kCorpusPlugin) {
        // Built with the plug-in's own addresses, one word apart.
        const std::vector<uPLCADR> own = PluginAddresses(plugin, project.project(), 2);
        ASSERT_EQ(own.size(), 2u) << "no addresses of " << plugin;
        EXPECT_NE(std::memcmp(&own[0], &own[1], sizeof own[0]), 0);
        EXPECT_FALSE(KeepsWordsHighByteFirst(plugin, project.project()));
    }
    trip.capability = save.capability;
    trip.save = save.callbacks;
    trip.upload = uploadCallbacksFor(save.plugin);
    expectThreeTripsGiveTheFirstImage(trip, project.handle());
    for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
}

INSTANTIATE_TEST_SUITE_P(Images, CorpusRoundTrip, testing::ValuesIn(CorpusRows()),
                         [](const testing::TestParamInfo<CorpusRow>& info) {
                             std::string name = CorpusProjectNames()[std::get<1>(info.param)];
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             const std::string plugin = std::get<0>(info.param);
                             if (plugin != kCorpusPlugin) name += "_" + plugin.substr(0, plugin.find('.'));
                             return name;
                         });

// A character-cell project whose text and time boxes have no panel font to
// take their cell size from: no image whose boxes are 0 pixels wide, but a
// message that says why.
TEST(CellBoxes, WithoutAPanelFontTheProjectIsRefusedWithAReason) {
    MessageLog log;
    Trip trip;
    ASSERT_NE(trip.codec.saveProject, nullptr);
    TestProject project;
    const std::size_t cells = static_cast<std::size_t>(
        std::find(CorpusProjectNames().begin(), CorpusProjectNames().end(), "cell-objects.img") - CorpusProjectNames().begin());
    CorpusProjectSave save = BuildCorpusProject(cells, project);
    trip.capability = save.capability;
    trip.save = save.callbacks;
    ASSERT_FALSE(trip.encode(project.handle()).empty());
    ASSERT_TRUE(log.boxes.empty());
    project.project().graphicFont = 0;
    EXPECT_TRUE(trip.encode(project.handle()).empty());
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_NE(log.boxes[0].text.find("no panel font"), std::string::npos) << log.boxes[0].text;
}

TEST(SyntheticTrips, AHundredPagesInTwoLanguagesGiveTheFirstImage) {
    FixedClock clock;
    MessageLog log;
    Trip trip;
    ASSERT_NE(trip.codec.saveProject, nullptr);
    trip.save = callbacksFor(kFieldPlugin);
    trip.upload = uploadCallbacksFor(kFieldPlugin);
    ImageSession session;
    const HGLOBAL project = testsupport::BuildSyntheticProject(RoundTripSpec(100, 5));
    ASSERT_TRUE(session.fitPanelMemory(project));
    expectThreeTripsGiveTheFirstImage(trip, project);
    testsupport::ReleaseProject(project);
    for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
}

// With the double-protocol flag the encoder writes every address in the long
// form, and the flag's own block comes late in the image: each corpus project
// with the flag set still comes back as the first image, its touch objects'
// references included.
TEST(DoubleProtocolTrips, EveryCorpusProjectGivesTheFirstImage) {
    for (const auto& [plugin, index] : CorpusRows()) {
        SCOPED_TRACE(testing::Message() << CorpusProjectNames()[index] << " on " << plugin);
        FixedClock clock;
        MessageLog log;
        Trip trip;
        ASSERT_NE(trip.codec.saveProject, nullptr);
        TestProject project;
        CorpusProjectSave save = BuildCorpusProject(index, project, plugin);
        project.bytes()[projectrecord::kDoubleProtocol] = 1;
        trip.capability = save.capability;
        trip.save = save.callbacks;
        trip.upload = uploadCallbacksFor(save.plugin);
        expectThreeTripsGiveTheFirstImage(trip, project.handle());
        for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
    }
}

// A new project made for each Allen-Bradley member (the DF1 one keeps its
// words low byte first, where the corpus's own controller keeps them high
// byte first): three trips give the first image, the data formats of its
// reserved areas included.
TEST(NewProjectTrips, EachAllenBradleyMemberGivesTheFirstImage) {
    const std::size_t bare = static_cast<std::size_t>(
        std::find(CorpusProjectNames().begin(), CorpusProjectNames().end(), "bare.img") - CorpusProjectNames().begin());
    for (const char* plugin : {"P32MPLC010.dll", "P32MPLC015.dll", "P32MPLC168.dll"}) {
        SCOPED_TRACE(plugin);
        FixedClock clock;
        MessageLog log;
        Trip trip;
        ASSERT_NE(trip.codec.saveProject, nullptr);
        TestProject project;
        CorpusProjectSave save = BuildCorpusProject(bare, project);
        ASSERT_TRUE(MakeProjectFor(project.project(), plugin));
        if (std::string(plugin) == "P32MPLC010.dll") {
            EXPECT_FALSE(KeepsWordsHighByteFirst(plugin, project.project()));
        }
        trip.capability = save.capability;
        trip.save = save.callbacks;
        trip.upload = uploadCallbacksFor(plugin);
        expectThreeTripsGiveTheFirstImage(trip, project.handle());
        for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
    }
}

}  // namespace
}  // namespace savegettest
