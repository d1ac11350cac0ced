// The synthetic project of the benchmarks through the disk codec: everything
// it holds survives reading, so a body read back and written again is the
// same body; and the generator gives the same project for the same seed.
#include <gtest/gtest.h>

#include "TestProject.h"
#include "testsupport/SyntheticProject.h"

namespace mprjtest {
namespace {

using testsupport::BuildSyntheticProject;
using testsupport::ReleaseProject;
using testsupport::SyntheticProjectSpec;

std::vector<BYTE> SaveSynthetic(const Codec& codec, const SyntheticProjectSpec& spec) {
    const HGLOBAL project = BuildSyntheticProject(spec);
    std::vector<BYTE> body = Save(codec, project);
    ReleaseProject(project);
    return body;
}

// The body of the project that reading `body` gives.
std::vector<BYTE> SaveLoaded(const Codec& codec, const std::vector<BYTE>& body) {
    const HGLOBAL loaded = Load(codec, body);
    if (!loaded) return {};
    std::vector<BYTE> again = Save(codec, loaded);
    ReleaseProject(loaded);
    return again;
}

// The first body of a built project differs from the bodies after it in its
// string numbers alone (reading enters the texts in the order it meets
// them), so it keeps its size; from then on the body stays byte for byte.
TEST(SyntheticRoundTrip, TheBodyReadBackIsWrittenAgainByteForByte) {
    Codec codec;
    ASSERT_NE(codec.saveProject, nullptr);
    const SyntheticProjectSpec specs[] = {
        {.pages = 60, .fieldsPerPage = 20, .seed = 7, .languages = 2},
        {.pages = 60, .fieldsPerPage = 20, .seed = 7, .languages = 1},
        {.pages = 1, .fieldsPerPage = 0, .seed = 3, .languages = 1},
    };
    for (const SyntheticProjectSpec& spec : specs) {
        SCOPED_TRACE(testing::Message() << spec.pages << " pages, " << spec.languages << " languages");
        const std::vector<BYTE> first = SaveSynthetic(codec, spec);
        ASSERT_FALSE(first.empty());
        const std::vector<BYTE> body = SaveLoaded(codec, first);
        EXPECT_EQ(body.size(), first.size());
        const std::vector<BYTE> again = SaveLoaded(codec, body);
        ASSERT_EQ(again.size(), body.size());
        std::size_t differences = 0;
        for (std::size_t i = 0; i < body.size(); ++i)
            if (body[i] != again[i] && ++differences <= 10) ADD_FAILURE() << "byte " << i << " differs";
        EXPECT_EQ(differences, 0u);
    }
}

// With the lists an upload leaves in the setup block too: no address of
// this process may reach the file.
TEST(SyntheticRoundTrip, TheSeedAloneDecidesTheProject) {
    Codec codec;
    ASSERT_NE(codec.saveProject, nullptr);
    for (const bool setupLists : {false, true}) {
        SCOPED_TRACE(setupLists ? "with the setup lists" : "without the setup lists");
        const SyntheticProjectSpec spec{.pages = 30, .fieldsPerPage = 20, .seed = 11, .setupLists = setupLists};
        SyntheticProjectSpec other = spec;
        other.seed = 12;
        const std::vector<BYTE> body = SaveSynthetic(codec, spec);
        ASSERT_FALSE(body.empty());
        EXPECT_TRUE(SaveSynthetic(codec, spec) == body);
        EXPECT_FALSE(SaveSynthetic(codec, other) == body);
    }
}

}  // namespace
}  // namespace mprjtest
