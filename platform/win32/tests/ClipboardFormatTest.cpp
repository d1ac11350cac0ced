/*
 * Checks that clipboard format names map to stable numbers, ignoring case, and that a number gives
 * back its first spelling, also when several threads register at once.
 */
#include "win32/clipformat.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ClipboardFormatNames, OneNumberPerNameWhateverTheCaseAndTheFirstSpellingKept) {
    const UINT format = RegisterClipboardFormat("OPCSTMFORMATDATA");
    EXPECT_GE(format, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("opcstmformatdata"), format);
    EXPECT_NE(RegisterClipboardFormat("OPCSTMFORMATDATATIME"), format);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    EXPECT_EQ(RegisterClipboardFormat(nullptr), 0u);

    char name[64];
    // The returned length leaves out the terminator.
    EXPECT_EQ(GetClipboardFormatName(format, name, sizeof name), 16);
    EXPECT_STREQ(name, "OPCSTMFORMATDATA");
    // A buffer of 4 holds three characters and the terminator.
    EXPECT_EQ(GetClipboardFormatName(format, name, 4), 3);
    EXPECT_STREQ(name, "OPC");
    for (UINT unnamed : {0u, 1u, 0xBFFFu, 0xFFFFu}) {
        // The mark shows that a failed lookup really empties the buffer.
        name[0] = 'x';
        EXPECT_EQ(GetClipboardFormatName(unnamed, name, sizeof name), 0) << unnamed;
        EXPECT_STREQ(name, "") << unnamed;
    }
}

TEST(ClipboardFormatNames, ThreadsRegisteringOneNameGetOneNumber) {
    // Sized beforehand, so each thread writes its own element without a lock.
    std::vector<UINT> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = RegisterClipboardFormat("Pavimo Shared Format"); });
    for (auto& t : threads) t.join();
    for (UINT format : seen) EXPECT_EQ(format, seen[0]);
}

}  // namespace
