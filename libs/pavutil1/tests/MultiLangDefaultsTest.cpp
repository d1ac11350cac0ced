#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FolderTestSupport.h"
#include "MultiLangDefaults.h"
#include "StringFolder.h"
#include "UtilityFrame.h"
#include "sPAGEREC.h"

namespace {

using pavutil1test::HostProject;

template <typename T>
T field(VADDR block, std::size_t offset) {
    T value{};
    auto bytes = win32::resolve(block + offset, sizeof value);
    if (!bytes.empty()) std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

template <typename T>
void setField(VADDR block, std::size_t offset, T value) {
    auto bytes = win32::resolve(block + offset, sizeof value);
    ASSERT_FALSE(bytes.empty());
    std::memcpy(bytes.data(), &value, sizeof value);
}

// A project with three pages, two languages and the overlay table with
// records 0 and 4 present.
class MultiLangDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppFmalloc(&AppFmallocExport);
        sPROJECT& p = *host_.get();
        p.pageCount = 3;
        p.pages = own(GlobalAlloc(GHND, 3 * sizeof(sPAGEREC)));
        for (std::size_t i = 0; i < 3; ++i) {
            const VADDR page = p.pages + i * sizeof(sPAGEREC);
            setField<BYTE>(page, 49, BYTE(10 + i));
            setField<DWORD>(page, 45, DWORD(0x1000 + i));
            setField<DWORD>(page, 56, DWORD(0x2000 + i));
        }
        p.languageCount = 2;
        p.languagePageEntries = 3;
        p.languages = own(GlobalAlloc(GHND, 2 * 11));
        p.overlayTablePresent = 1;
        p.overlayTable = own(GlobalAlloc(GHND, 46));
        for (std::size_t k : {0u, 4u}) {
            const VADDR record = own(GlobalAlloc(GHND, 40));
            setField<WORD>(record, 10, WORD(0x10 + k));
            setField<WORD>(record, 14, WORD(0x20 + k));
            setField<DWORD>(record, 26, DWORD(0x30 + k));
            setField<DWORD>(record, 30, DWORD(0x40 + k));
            setField<VADDR>(p.overlayTable, 10 + 4 * k, record);
        }
    }
    void TearDown() override {
        for (VADDR block : {firstArray(), secondArray()}) win32::heapFree(block);
        for (HGLOBAL block : owned_) GlobalFree(block);
        SetAppFmalloc(&AppFmallocExport);
    }
    VADDR own(HGLOBAL block) {
        owned_.push_back(block);
        return block;
    }
    VADDR firstArray() { return field<VADDR>(host_.get()->languages, 3); }
    VADDR secondArray() { return field<VADDR>(host_.get()->languages, 7); }

    HostProject host_;
    std::vector<HGLOBAL> owned_;
};

TEST_F(MultiLangDefaults, CopiesPageAndOverlayValuesIntoTheArrays) {
    ASSERT_EQ(DefaultToMultiLang(host_.get()), TRUE);
    const VADDR first = firstArray();
    ASSERT_EQ(win32::resolve(first).size(), 3u * 20u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(field<BYTE>(first, i * 20), 10 + i);
        EXPECT_EQ(field<DWORD>(first, i * 20 + 12), 0x1000 + i);
        EXPECT_EQ(field<DWORD>(first, i * 20 + 16), 0x2000 + i);
    }
    const VADDR second = secondArray();
    ASSERT_EQ(win32::resolve(second).size(), 180u);
    EXPECT_EQ(field<WORD>(second, 4 * 20), 0x14);
    EXPECT_EQ(field<WORD>(second, 4 * 20 + 2), 0x24);
    EXPECT_EQ(field<DWORD>(second, 4 * 20 + 12), 0x34u);
    EXPECT_EQ(field<DWORD>(second, 4 * 20 + 16), 0x44u);
    EXPECT_EQ(field<DWORD>(second, 1 * 20 + 12), 0u);  // record 1 is absent
}

TEST_F(MultiLangDefaults, CopiesTheArraysBack) {
    ASSERT_EQ(DefaultToMultiLang(host_.get()), TRUE);
    setField<DWORD>(firstArray(), 2 * 20 + 12, 0xABCD);
    setField<WORD>(secondArray(), 0, 0x77);
    ASSERT_EQ(MultiLangToDefault(host_.get()), TRUE);
    EXPECT_EQ(field<DWORD>(host_.get()->pages + 2 * sizeof(sPAGEREC), 45), 0xABCDu);
    const VADDR record0 = field<VADDR>(host_.get()->overlayTable, 10);
    EXPECT_EQ(field<WORD>(record0, 10), 0x77);
}

TEST_F(MultiLangDefaults, StaysInsideASmallerArray) {
    host_.get()->languagePageEntries = 1;
    ASSERT_EQ(DefaultToMultiLang(host_.get()), TRUE);
    EXPECT_EQ(win32::resolve(firstArray()).size(), 20u);
    EXPECT_EQ(field<BYTE>(firstArray(), 0), 10);
    setField<BYTE>(firstArray(), 0, 99);
    ASSERT_EQ(MultiLangToDefault(host_.get()), TRUE);
    EXPECT_EQ(field<BYTE>(host_.get()->pages, 49), 99);
    EXPECT_EQ(field<BYTE>(host_.get()->pages + sizeof(sPAGEREC), 49), 11);
}

TEST_F(MultiLangDefaults, ReportsMissingAllocatorAndArrays) {
    EXPECT_EQ(MultiLangToDefault(host_.get()), FALSE);  // no arrays yet
    SetAppFmalloc(nullptr);
    EXPECT_EQ(DefaultToMultiLang(host_.get()), FALSE);
    sPROJECT bare{};
    EXPECT_EQ(DefaultToMultiLang(&bare), TRUE);
    EXPECT_EQ(MultiLangToDefault(&bare), TRUE);
}

TEST(LanguageList, ShowsEachLanguageNameAndClearsDeadNames) {
    HostProject host;
    sPROJECT& p = *host.get();
    p.languageCount = 3;
    p.languages = GlobalAlloc(GHND, 3 * 11);
    const WORD english = CheckStringIn("English", host.get());
    const WORD dead = CheckStringIn("Gone", host.get());
    RemoveString(dead, host.get(), nullptr, 0, TRUE);
    setField<WORD>(p.languages, 0, english);
    setField<WORD>(p.languages, 22, dead);
    EXPECT_EQ(pavutil1::languageListLines(host.get(), 0), (std::vector<std::string>{"English", "", ""}));
    EXPECT_EQ(field<WORD>(p.languages, 22), 0);
    EXPECT_EQ(field<WORD>(p.languages, 0), english);
    GlobalFree(p.languages);
}

}  // namespace
