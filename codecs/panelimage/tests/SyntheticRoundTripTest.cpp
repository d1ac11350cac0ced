// The synthetic project of the benchmarks through the image codec: encoded,
// decoded and encoded again it gives the same image, so the benchmark times
// complete work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>

#include "PageFixtures.h"
#include "SyntheticImages.h"
#include "testsupport/BytesHash.h"
#include "testsupport/LoadedLibraries.h"
#include "testsupport/SyntheticProject.h"

namespace savegettest {
namespace {

using testsupport::BuildSyntheticProject;
using testsupport::ReleaseProject;
using testsupport::SyntheticProjectSpec;

std::vector<BYTE> encode(ImageSession& session, HGLOBAL project) {
    HGLOBAL image = 0;
    const LONG size = session.save(project, image);
    if (!image) return {};
    std::vector<BYTE> bytes = blockBytes(image);
    GlobalFree(image);
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(size));
    return bytes;
}

HGLOBAL uploadBytes(ImageSession& session, const std::vector<BYTE>& image) {
    const HGLOBAL block = GlobalAlloc(GHND, image.size());
    std::copy(image.begin(), image.end(), win32::resolve(block).begin());
    const HGLOBAL uploaded = session.upload(block);
    GlobalFree(block);
    return uploaded;
}

// Two images that differ only in their encoding time; the first ten
// differing bytes are named.
void expectSameImage(const std::vector<BYTE>& first, const std::vector<BYTE>& second) {
    const std::vector<BYTE> expected = WithoutEncodingTime(first), actual = WithoutEncodingTime(second);
    std::size_t differences = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != actual[i] && ++differences <= 10) ADD_FAILURE() << "byte " << i << " differs";
    EXPECT_EQ(differences, 0u);
}

std::vector<BYTE> encodeSynthetic(ImageSession& session, int languages) {
    SyntheticProjectSpec spec = RoundTripSpec(100, 5);
    spec.languages = languages;
    const HGLOBAL project = BuildSyntheticProject(spec);
    EXPECT_TRUE(session.fitPanelMemory(project));
    std::vector<BYTE> image = encode(session, project);
    ReleaseProject(project);
    return image;
}

// The benchmarks' project, in one language and in two (whose page texts hold
// a block per language).
// The image carries the bindings, the extension block and the lists, and the
// project uploaded from it encodes to the same bytes, with no message shown.
void expectUploadGivesTheSameImage(ImageSession& session, const std::vector<BYTE>& first, const MessageLog& log) {
    const DWORD directory = FarPtr(first, 25);
    for (const DWORD slot : {12u, 33u, 159u, 162u, 165u, 168u}) EXPECT_NE(FarPtr(first, directory + slot), 0u) << slot;
    const HGLOBAL uploaded = uploadBytes(session, first);
    ASSERT_NE(uploaded, 0u);
    const std::vector<BYTE> second = encode(session, uploaded);
    ReleaseProject(uploaded);
    ASSERT_EQ(second.size(), first.size());
    expectSameImage(first, second);
    for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
}

TEST(SyntheticRoundTrip, TheImageOfTheUploadedProjectIsTheImageItCameFrom) {
    for (const int languages : {1, 2}) {
        SCOPED_TRACE(languages);
        MessageLog log;
        ImageSession session;
        ASSERT_NE(session.codec.saveProject, nullptr);
        const std::vector<BYTE> first = encodeSynthetic(session, languages);
        ASSERT_FALSE(first.empty());
        expectUploadGivesTheSameImage(session, first, log);
    }
}

// The benchmarks' project with its addresses in the reference plug-in's form,
// in one language and in two, through the reference plug-in's build with the
// extension query: every element, recipe values and the extension record
// included, comes back so that the image is the one it came from.
TEST(SyntheticRoundTrip, ThroughTheReferencePluginTheUploadedProjectGivesTheImageItCameFrom) {
    for (const int languages : {1, 2}) {
        SCOPED_TRACE(languages);
        MessageLog log;
        ImageSession session(kExtensionPlugin);
        SyntheticProjectSpec spec = RoundTripSpec(100, 5);
        spec.languages = languages;
        spec.referenceAddresses = true;
        const HGLOBAL project = BuildSyntheticProject(spec);
        ASSERT_TRUE(session.fitPanelMemory(project));
        const std::vector<BYTE> first = encode(session, project);
        EXPECT_EQ(WithoutEncodingTime(encode(session, project)), WithoutEncodingTime(first));
        ReleaseProject(project);
        ASSERT_FALSE(first.empty());
        expectUploadGivesTheSameImage(session, first, log);
    }
}

// The synthetic project with the report folder, the tag list, transfer jobs,
// the extra reserved data area record, the named lists, the picture block
// and the bitmaps: the uploaded project gives the image it came from (once
// its second picture table has the bitmaps, as the editor gives them before
// a download), and two encodings of one project are the same image.
TEST(SyntheticRoundTrip, EveryControllerListAndTheReportFolderComeBack) {
    MessageLog log;
    ImageSession session;
    ASSERT_NE(session.codec.saveProject, nullptr);
    session.saveCallbacks().optionFlagsA |= kEveryElementFlags | kOptionFullPictureRecords;
    const HGLOBAL project = BuildSyntheticProject(RoundTripSpec(20, 9));
    AddControllerListsAndReports(project);
    AddPictureBlockAndBitmaps(project);
    ASSERT_TRUE(session.fitPanelMemory(project));
    const std::vector<BYTE> first = encode(session, project);
    const std::vector<BYTE> again = encode(session, project);
    ReleaseProject(project);
    ASSERT_FALSE(first.empty());
    expectSameImage(first, again);
    const DWORD directory = FarPtr(first, 25);
    for (const DWORD slot : {12u, 18u, 21u, 42u, 51u, 57u, 84u, 117u, 132u, 135u})
        EXPECT_NE(FarPtr(first, directory + slot), 0u) << slot;

    const HGLOBAL uploaded = uploadBytes(session, first);
    ASSERT_NE(uploaded, 0u);
    SharePictureBitmaps(uploaded, true);
    const std::vector<BYTE> second = encode(session, uploaded);
    SharePictureBitmaps(uploaded, false);
    ReleaseProject(uploaded);
    ASSERT_EQ(second.size(), first.size());
    expectSameImage(first, second);
    for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
}

std::uint64_t imageHash(const std::vector<BYTE>& image) { return testsupport::Fnv1a(WithoutEncodingTime(image)); }

// A large project's image, through both plug-ins and in one and two
// languages, is byte for byte the one the encoder has always written: the
// round trips above compare the encoder only with itself. The passes keep
// the system-variable plug-in (its macros name panel variables) only while
// they run.
TEST(SyntheticRoundTrip, ALargeProjectsImageIsTheOneWrittenBefore) {
    ASSERT_FALSE(testsupport::libraryLoaded({"P32MPANEL"}));
    struct Row {
        const char* plugin;
        int languages;
        bool referenceAddresses;
        std::size_t size;
        std::uint64_t hash;
    } rows[] = {
        {kFieldPlugin, 2, false, 680793, 0xa3861ece69572445ull},
        {kFieldPlugin, 1, false, 675653, 0x9927b86aa4c6abafull},
        {kExtensionPlugin, 2, true, 665373, 0xfbf2b0af6aa4b6dull},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.plugin) + " " + std::to_string(row.languages));
        MessageLog log;
        ImageSession session(row.plugin);
        SyntheticProjectSpec large = RoundTripSpec(1000, 3);
        large.languages = row.languages;
        large.referenceAddresses = row.referenceAddresses;
        const HGLOBAL project = BuildSyntheticProject(large);
        ASSERT_TRUE(session.fitPanelMemory(project));
        const std::vector<BYTE> image = encode(session, project);
        ReleaseProject(project);
        EXPECT_EQ(image.size(), row.size);
        EXPECT_EQ(imageHash(image), row.hash) << std::hex << imageHash(image);
        EXPECT_FALSE(testsupport::libraryLoaded({"P32MPANEL"}));
        const HGLOBAL uploaded = uploadBytes(session, image);
        EXPECT_NE(uploaded, 0u);
        if (uploaded) ReleaseProject(uploaded);
        EXPECT_FALSE(testsupport::libraryLoaded({"P32MPANEL"}));
        for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
    }
}

// The block sums of an image whose bytes a test changed, made again.
void resum(std::vector<BYTE>& image) {
    const DWORD end = FarPtr(image, 34);
    for (DWORD block = 0; block < end / 256; ++block)
        image.at(end + block) = static_cast<BYTE>(std::accumulate(image.begin() + block * 256, image.begin() + block * 256 + 256, 0u));
}

// A page whose language offsets name bytes outside its text block is refused
// with the decoding message, and the half-built project is given back whole.
TEST(SyntheticRoundTrip, APageWhoseTextOffsetsLeaveItsBlockFailsTheUpload) {
    ImageSession session;
    ASSERT_NE(session.codec.saveProject, nullptr);
    std::vector<BYTE> image;
    {
        MessageLog quiet;
        image = encodeSynthetic(session, 2);
    }
    ASSERT_FALSE(image.empty());
    const DWORD pageTable = image[8] | image[9] << 8;
    const DWORD page0 = FarPtr(image, pageTable + 2);
    const DWORD texts = FarPtr(image, page0 + 6);
    ASSERT_GT(texts, 0u);
    struct Case {
        const char* what;
        WORD secondLanguage;  // in-page offset of language 2's block
    } cases[] = {
        {"in front of the block", static_cast<WORD>(texts % 0x8000 - 1)},
        {"off the end of its page", 0x7FFE},
    };
    for (const Case& c : cases) {
        auto changed = image;
        changed[texts + 2] = static_cast<BYTE>(c.secondLanguage);
        changed[texts + 3] = static_cast<BYTE>(c.secondLanguage >> 8);
        resum(changed);
        MessageLog log;
        const std::size_t before = win32::liveBlockCount();
        EXPECT_EQ(uploadBytes(session, changed), 0u) << c.what;
        EXPECT_EQ(win32::liveBlockCount(), before) << c.what;
        ASSERT_EQ(log.boxes.size(), 1u) << c.what;
        EXPECT_EQ(log.boxes[0].text, "Exception during project decoding...");
    }
}

}  // namespace
}  // namespace savegettest
