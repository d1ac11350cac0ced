// Damaged packed and separator-form multi-language texts: every reader stays
// inside the terminated text and inside the buffers it is given.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LightMLStringApi.h"
#include "testsupport/Mutations.h"

namespace {

using testsupport::MutatedBytes;
using testsupport::Mutator;

MutatedBytes packedSample() {
    HLMLSTRING handle = LMLStringConstruct();
    LMLStringPutLanguage(handle, 0, "Pumpe");
    LMLStringPutLanguage(handle, 1, "pump");
    LMLStringPutLanguage(handle, 3, std::string(200, 'x').c_str());
    std::vector<char> out(pavutil2mfc::kMaxPackedBuffer);
    LMLStringGet(handle, out.data());
    LMLStringDestruct(handle);
    return MutatedBytes(out.data(), out.data() + std::strlen(out.data()));
}

MutatedBytes separatorSample() {
    const std::string text = "Pumpe\xFFpump\xFF\xFF" "drei\xFF";
    return MutatedBytes(text.begin(), text.end());
}

// The text on the heap with its terminator and nothing after it.
std::vector<char> terminated(const MutatedBytes& bytes) {
    std::vector<char> text(bytes.begin(), bytes.end());
    text.push_back('\0');
    return text;
}

void readAllWays(const MutatedBytes& bytes) {
    const std::vector<char> text = terminated(bytes);
    LMLIsBSTRString(text.data());
    LMLStringIsEmpty(text.data(), 0);
    for (int index : {0, 1, 3, 31}) {
        for (int size : {1, 4, 300}) {
            std::vector<char> out(static_cast<std::size_t>(size) + 1, '\x5A');
            if (LMLExtractLanguage(text.data(), 0, index, out.data(), size) != nullptr) {
                ASSERT_LT(std::strlen(out.data()), static_cast<std::size_t>(size));
            }
            ASSERT_EQ(out[static_cast<std::size_t>(size)], '\x5A') << "wrote past the buffer";
        }
    }
    HLMLSTRING handle = LMLStringConstruct();
    LMLStringPut(handle, text.data());
    const int languages = LMLNumLanguages(handle);
    ASSERT_GE(languages, 0);
    std::vector<char> packed(pavutil2mfc::kMaxPackedBuffer + 1, '\x5A');
    if (LMLStringGetSized(handle, packed.data(), pavutil2mfc::kMaxPackedBuffer)) {
        // What is written back reads back the same.
        HLMLSTRING again = LMLStringConstruct();
        LMLStringPut(again, packed.data());
        EXPECT_EQ(LMLNumLanguages(again), languages);
        LMLStringDestruct(again);
    }
    ASSERT_EQ(packed[pavutil2mfc::kMaxPackedBuffer], '\x5A');
    std::vector<char> language(9, '\x5A');
    for (int index = 0; index < languages + 1; ++index) LMLStringGetLanguage(handle, index, language.data(), 8);
    ASSERT_EQ(language[8], '\x5A');
    LMLStringDestruct(handle);
}

TEST(HostileMultiLanguageText, PackedTextsReadSafely) {
    const MutatedBytes valid = packedSample();
    ASSERT_TRUE(LMLIsBSTRString(terminated(valid).data()));
    for (const MutatedBytes& cut : Mutator::truncations(valid)) readAllWays(cut);
    Mutator mutator(21);
    for (int i = 0; i < 2000; ++i) readAllWays(mutator.mutate(valid));
}

TEST(HostileMultiLanguageText, SeparatorTextsReadSafely) {
    const MutatedBytes valid = separatorSample();
    for (const MutatedBytes& cut : Mutator::truncations(valid)) readAllWays(cut);
    Mutator mutator(22);
    for (int i = 0; i < 1000; ++i) readAllWays(mutator.mutate(valid));
}

}  // namespace
