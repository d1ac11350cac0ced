// The synthetic project of the benchmarks through the image codec: encoded,
// decoded and encoded again it gives the same image, so the benchmark times
// complete work.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "PageFixtures.h"
#include "SyntheticImages.h"
#include "testsupport/SyntheticProject.h"

namespace savegettest {
namespace {

using testsupport::BuildSyntheticProject;
using testsupport::ReleaseProject;
using testsupport::SyntheticProjectSpec;

// The encoding time: seconds to year in the project information block,
// which the image head places at offset 37.
constexpr DWORD kEncodingTime = 37 + 4;
constexpr DWORD kEncodingTimeBytes = 7;

std::vector<BYTE> encode(ImageSession& session, HGLOBAL project) {
    HGLOBAL image = 0;
    const LONG size = session.save(project, image);
    if (!image) return {};
    std::vector<BYTE> bytes = blockBytes(image);
    GlobalFree(image);
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(size));
    return bytes;
}

// The image as if encoded at time 0: the time fields cleared and the first
// block's checksum made again.
std::vector<BYTE> withoutEncodingTime(std::vector<BYTE> image) {
    std::fill_n(image.begin() + kEncodingTime, kEncodingTimeBytes, BYTE{0});
    const DWORD end = FarPtr(image, 34);
    image.at(end) = static_cast<BYTE>(std::accumulate(image.begin(), image.begin() + 256, 0u));
    return image;
}

// Recipe values and the language table are not uploaded yet, so the project
// has one language and no recipe pages; every field kind, value texts,
// sub-fields and page texts are there.
TEST(SyntheticRoundTrip, TheImageOfTheUploadedProjectIsTheImageItCameFrom) {
    MessageLog log;
    ImageSession session;
    ASSERT_NE(session.codec.saveProject, nullptr);
    const HGLOBAL project =
        BuildSyntheticProject({.pages = 120, .fieldsPerPage = 20, .seed = 5, .languages = 1, .recipes = false});
    ASSERT_TRUE(session.fitPanelMemory(project));
    const std::vector<BYTE> first = encode(session, project);
    ReleaseProject(project);
    ASSERT_FALSE(first.empty());

    const HGLOBAL block = GlobalAlloc(GHND, first.size());
    std::copy(first.begin(), first.end(), win32::resolve(block).begin());
    const HGLOBAL uploaded = session.upload(block);
    GlobalFree(block);
    ASSERT_NE(uploaded, 0u);
    const std::vector<BYTE> second = encode(session, uploaded);
    ReleaseProject(uploaded);
    ASSERT_EQ(second.size(), first.size());
    const std::vector<BYTE> expected = withoutEncodingTime(first), actual = withoutEncodingTime(second);
    std::size_t differences = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != actual[i] && ++differences <= 10) ADD_FAILURE() << "byte " << i << " differs";
    EXPECT_EQ(differences, 0u);
    for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
}

}  // namespace
}  // namespace savegettest
