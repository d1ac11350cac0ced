// The card library's value types: addresses, code-file versions, errors and
// their texts, the lock flag and the type list.
#include <climits>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "afx/Exceptions.h"
#include "memcard/CardContents.h"
#include "memcard/CodeFileDesc.h"
#include "memcard/SSFDCAddr.h"
#include "memcard/SSFDCLibException.h"
#include "memcard/SupportedTypesList.h"
#include "afx/CThreadSync.h"
#include "ssfdc/P32SSFDCLib10.h"
#include "win32/messagebox.h"

namespace {

class PagesPerBlock : public ::testing::Test {
protected:
    void TearDown() override { iSSFDCPages = saved_; }
    int saved_ = iSSFDCPages;
};

TEST_F(PagesPerBlock, LongAddressesFollowTheShift) {
    struct Case {
        int pages;
        DWORD expected;
    };
    for (const Case& c : {Case{16, 0x020032A5u}, Case{32, 0x020062A5u}, Case{0, 0x020062A5u}}) {
        iSSFDCPages = c.pages;
        const CSSFDCAddr address(3, 2, 0x1A5);
        EXPECT_EQ(__builtin_bswap32(address.GetLongAddress(true)), c.expected) << c.pages;
        EXPECT_EQ(address.GetLongAddress(false), c.expected | 0x80000000u) << c.pages;
        EXPECT_EQ(CSSFDCAddr(address.GetLongAddress(true)), address) << "back from card order";
        EXPECT_TRUE(address == address.GetLongAddress(true));
    }
}

TEST_F(PagesPerBlock, CardOrderIsBigEndianOnTheCard) {
    iSSFDCPages = 16;
    const DWORD stored = CSSFDCAddr(1, 0, 0).GetLongAddress(true);
    BYTE bytes[4];
    std::memcpy(bytes, &stored, 4);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x00);
    EXPECT_EQ(bytes[2], 0x10);
    EXPECT_EQ(bytes[3], 0x00);
    EXPECT_EQ(CSSFDCAddr(bytes), CSSFDCAddr(1, 0, 0));

    // A native value marked with bit 31 (and bit 0) is taken as it is.
    const CSSFDCAddr odd(7, 3, 0x101);
    EXPECT_EQ(CSSFDCAddr(odd.GetLongAddress(false)), odd);
}

TEST_F(PagesPerBlock, ConversionKeepsBitsUpTo26) {
    for (int pages : {16, 32}) {
        iSSFDCPages = pages;
        const DWORD value = 0x7DEADBEFu & 0x7FFFFFFFu;
        CSSFDCAddr address;
        address.ConvertFromLong(value);
        EXPECT_EQ(__builtin_bswap32(address.GetLongAddress(true)), value & 0x07FFFFFFu) << pages;
    }
    EXPECT_STREQ(CSSFDCAddr().DumpToString().GetString(), "000 : 000 : 000 - (00000000)");
    iSSFDCPages = 16;
    EXPECT_STREQ(CSSFDCAddr(1, 2, 3).DumpToString().GetString(), "001 : 002 : 003 - (03120000)");
}

TEST(CodeFileDesc, NamesGiveVersions) {
    struct Case {
        const char* name;
        const char* text;
        int type, version, subversion, build, compatibility;
        char mark;
    };
    const Case cases[] = {
        {"firm05-310a00-07.bin", "05/310a-07", 5, 3, 10, 0, 7, 'a'},
        {"firm05-310-00-07.bin", "05/310 -07", 5, 3, 10, 0, 7, ' '},
        {"firm05-309b00-07.bin", "05/309b-07", 5, 3, 9, 0, 7, 'b'},
        {"firm12-412c03-09.bin", "12/412c-09-03", 12, 4, 12, 3, 9, 'c'},
        {"firm", "00/000 -00", 0, 0, 0, 0, 0, ' '},
        {"", "00/000 -00", 0, 0, 0, 0, 0, ' '},
    };
    for (const Case& c : cases) {
        const CCodeFileDesc desc(c.name);
        EXPECT_STREQ(desc.m_versionText.GetString(), c.text) << c.name;
        EXPECT_EQ(desc.m_firmwareType, c.type) << c.name;
        EXPECT_EQ(desc.m_version, c.version) << c.name;
        EXPECT_EQ(desc.m_subversion, c.subversion) << c.name;
        EXPECT_EQ(desc.m_build, c.build) << c.name;
        EXPECT_EQ(desc.m_compatibility, c.compatibility) << c.name;
        EXPECT_EQ(desc.m_mark, c.mark) << c.name;
        EXPECT_STREQ(desc.m_source.GetString(), c.name);
    }
    // Digits without end are held within int.
    const CCodeFileDesc huge("firm99999999999999999999");
    EXPECT_EQ(huge.m_firmwareType, INT_MAX);
    EXPECT_EQ(huge.m_version, INT_MAX / 100);
}

TEST(CodeFileDesc, Order) {
    const CCodeFileDesc a("firm05-310a00-07.bin"), b("firm05-310-00-07.bin"), c("firm05-309b00-07.bin");
    EXPECT_TRUE(a > b);
    EXPECT_TRUE(b > c);
    EXPECT_FALSE(c > a);
    EXPECT_FALSE(a > a);
    EXPECT_TRUE(a == CCodeFileDesc(a));

    // Compatibility and type take no part in the order, but in equality.
    CCodeFileDesc other(a);
    other.SetFrom(a.m_build, 8, a.m_mark, a.m_version, a.m_subversion, 6);
    EXPECT_FALSE(a > other);
    EXPECT_FALSE(other > a);
    EXPECT_FALSE(a == other);
    EXPECT_STREQ(other.m_versionText.GetString(), "06/310a-08");

    CCodeFileDesc built;
    built.SetFrom(2, 7, 'a', 3, 10, 5);
    EXPECT_TRUE(built > a) << "a build decides last";
}

TEST(SSFDCLibException, CodesCarryTheirTexts) {
    struct Case {
        MIRSSFDCERRORCODE code;
        const char* text;
    };
    const Case cases[] = {
        {SSFDC_OK, "Operation is performed successfuly."},
        {SSFDC_DRIVER_INIT_FAILED,
         "Failed to initialize SSFDC driver device driver. Check if driver is started or some other application uses driver."},
        {SSFDC_NOT_FORMATTED, "The MirFS header block not found. Card is not formatted."},
        {SSFDC_DISK_FILE_ERROR, "Disk file IO system error: "},
        {SSFDC_NO_FREE_SUBTYPES, "There is no more free file (sub)types."},
    };
    for (const Case& c : cases) EXPECT_STREQ(CSSFDCLibException(c.code).m_message.GetString(), c.text);
    for (DWORD code = SSFDC_OK; code <= SSFDC_NO_FREE_SUBTYPES; ++code)
        EXPECT_FALSE(SSFDCErrorText(code).IsEmpty()) << code;
    EXPECT_TRUE(SSFDCErrorText(4095).IsEmpty());
    EXPECT_TRUE(SSFDCErrorText(4122).IsEmpty());
    EXPECT_EQ(CSSFDCLibException().m_code, DWORD(SSFDC_OK));

    CSSFDCLibException copy(SSFDC_READ_PROBLEM);
    copy = CSSFDCLibException(SSFDC_WRITE_PROBLEM);
    EXPECT_EQ(copy.m_code, DWORD(SSFDC_WRITE_PROBLEM));
    EXPECT_STREQ(copy.m_message.GetString(), "SSFDC write problem occurs.");
}

TEST(SSFDCLibException, FileErrorsKeepTheirReason) {
    CFileException fileError(CFileException::fileNotFound, 2, "/some/where/a-rather-long-file-name-that-goes-on-and-on.rom");
    char reason[64];
    fileError.GetErrorMessage(reason, sizeof reason);
    const CSSFDCLibException error(&fileError);
    EXPECT_EQ(error.m_code, DWORD(SSFDC_DISK_FILE_ERROR));
    EXPECT_EQ(std::string(error.m_message.GetString()), std::string("Disk file IO system error: ") + reason);
    EXPECT_LE(std::strlen(reason), 63u);
    EXPECT_STREQ(error.getName().GetString(), "Disk file IO system error: ");
}

TEST(SSFDCLibException, ReportModes) {
    std::vector<win32::MessageBoxRequest> shown;
    auto previous = win32::setMessageBoxPresenter([&](const win32::MessageBoxRequest& r) {
        shown.push_back(r);
        return IDOK;
    });
    const CSSFDCLibException error(SSFDC_CANNOT_ACCESS);
    testing::internal::CaptureStdout();
    EXPECT_EQ(error.Report(REPORT_STDOUT), error.m_message);
    EXPECT_EQ(error.Report(REPORT_RETURN_ONLY), error.m_message);
    EXPECT_EQ(error.Report(7), error.m_message);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(error.m_message.GetString()) + "\n");
    EXPECT_TRUE(shown.empty());
    error.Report(REPORT_MESSAGE_BOX);
    win32::setMessageBoxPresenter(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, error.m_message.GetString());
    EXPECT_EQ(shown[0].type & (MB_ICONMASK | MB_SYSTEMMODAL), UINT(MB_ICONERROR | MB_SYSTEMMODAL));
}

TEST(ThreadSync, WaitsForTheRelease) {
    CThreadSync flag(false);
    std::thread window([&] { flag.Release(); });
    EXPECT_TRUE(flag.WaitToUnlock(true));
    window.join();
    EXPECT_FALSE(flag.State()) << "relocked";
    flag.Release();
    EXPECT_TRUE(flag.WaitToUnlock(false));
    EXPECT_TRUE(flag.State());
    const CThreadSync copy(flag);
    EXPECT_TRUE(copy.State());
}

TEST(ThreadSync, GivesUpWhenNobodyReleases) {
    // The waits are counted, not slept: the default gives up after 5 s.
    std::vector<unsigned> waits;
    CThreadSync::SetSleeper([&](unsigned milliseconds) { waits.push_back(milliseconds); });
    CThreadSync flag(true);
    flag.Lock();
    EXPECT_FALSE(flag.WaitToUnlock(true));
    CThreadSync::SetSleeper({});
    EXPECT_FALSE(flag.State());
    EXPECT_EQ(waits, std::vector<unsigned>(CThreadSync::kWaits, CThreadSync::kWaitMilliseconds));
}

TEST(SupportedTypesList, DumpListsEveryType) {
    const CSupportedTypesList types("");
    FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    types.Dump(out);
    std::rewind(out);
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), out));
    std::fclose(out);
    EXPECT_EQ(text.rfind("Supported SSFDC types:\n======================\n", 0), 0u) << text;
    EXPECT_NE(text.find(" SmartMedia 16MB  16[MB]    1024      32     512      16   5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  SmartMedia 1MB  01[MB]     256      16     256       8   1\n"), std::string::npos) << text;
    const CSupportedTypesList copy(types);
    EXPECT_EQ(copy.m_records, types.m_records) << "copies share the records";
}

TEST(CardContents, WceKindTitles) {
    struct Case {
        BYTE kind, subtype;
        const char* title;
    };
    const Case cases[] = {
        {1, 9, "- WCE Image File\n"},          {2, 2, "- Font file: double\n"},
        {2, 4, "- Font file: extra large\n"},   {2, 5, ""},
        {4, MIRAKCODE_FIRMWARE + 1, "- Mirak code file: firmware\n"},
        {6, 0, "- Windows CE file system placeholder\n"},  {3, 1, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(CWCEFile::KindTitle(c.kind, c.subtype), c.title);

    CWCEFont font;
    font.fileName = "FONT2.NFT";
    font.recordCount = 12;
    const CWCEFont copy(font);
    EXPECT_STREQ(copy.fileName.GetString(), "FONT2.NFT");
    EXPECT_EQ(copy.recordCount, 12u);
}

}  // namespace
