// The project's passwords and pass-through settings: their image records,
// the panel adaptation and the checks the password dialog relies on.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ModelTestSupport.h"
#include "ReservedPassword.h"
#include "StringFolder.h"
#include "StringFolderEntry.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelRPTData.h"
#include "model/project/PasswordData.h"
#include "win32/memory.h"

namespace {

sPASSWORDREC Password(const char* text, BYTE rights = 0, WORD from = 1, WORD to = 1) {
    sPASSWORDREC record{};
    std::strncpy(record.password, text, sizeof record.password - 1);
    record.rights = rights;
    record.fromPage = from;
    record.toPage = to;
    return record;
}

class PasswordTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.editor.usedPages = 5;
        SetFirmware(5, 40);
        pavutil1::setReservedPasswordFile(folder / "none.ini");
    }
    void TearDown() override {
        SetFirmware(0, 0);
        pavutil1::setReservedPasswordFile("Pavimo32.ini");
        std::filesystem::remove_all(folder);
    }
    static void SetFirmware(BYTE major, BYTE minor) {
        model::CurrentDisplayRecord().firmwareMajor = major;
        model::CurrentDisplayRecord().firmwareMinor = minor;
    }
    UINT Check(std::vector<sPASSWORDREC> records) {
        CPasswordData set;
        for (const sPASSWORDREC& r : records) set.Records().push_back(new CPasswordRecord(r));
        set.SetCount(static_cast<BYTE>(records.size()));
        UINT message = 0;
        return set.Validate(message) ? 0 : message;
    }
    // A header whose block holds the records.
    static sPASSWORDHEADER Header(const std::vector<sPASSWORDREC>& records, WORD timeout) {
        sPASSWORDHEADER header{};
        header.count = static_cast<BYTE>(records.size());
        header.timeout = timeout;
        header.records = GlobalAlloc(GHND, records.size() * sizeof(sPASSWORDREC));
        std::memcpy(GlobalLock(header.records), records.data(), records.size() * sizeof(sPASSWORDREC));
        GlobalUnlock(header.records);
        return header;
    }
    static std::vector<sPASSWORDREC> Stored(const sPASSWORDHEADER& header) {
        std::vector<sPASSWORDREC> records(header.count);
        std::memcpy(records.data(), win32::resolve(header.records).data(), header.count * sizeof(sPASSWORDREC));
        return records;
    }

    ModelEnvironment env;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("passwords-" + std::to_string(::getpid()));
};

TEST_F(PasswordTest, RecordsAndSignatures) {
    EXPECT_EQ(CPasswordData().GetClassSignature(), 0x50570041u);
    EXPECT_EQ(CPasswordRecord().GetClassSignature(), 0x50570045u);
    // The image record keeps its reserved rights bit; the set never reads it.
    sPASSWORDREC source = Password("12345", 0xFF, 2, 4);
    source.password[4] = '5';
    CPasswordRecord record(source);
    EXPECT_STREQ(record.Record().password, "1234") << "four characters are taken";
    EXPECT_EQ(record.Record().rights, 0xDF);
    sPASSWORDREC target{};
    target.rights = 0x20;
    record.Record().rights = 0x01;
    record.StoreToRecord(target, false);
    EXPECT_EQ(target.rights, 0x21);
    EXPECT_EQ(target.toPage, 4);
}

TEST_F(PasswordTest, LoadTakesTheTimeoutAndTheFirmwareFlag) {
    sPASSWORDHEADER header = Header({Password("1111"), Password("2222")}, 0);
    SetFirmware(5, 30);
    CPasswordData set(header);
    EXPECT_EQ(set.GetTimeout(), 600) << "a stored 0 reads as 600";
    EXPECT_EQ(set.GetFlags() & kPasswordLongTimeouts, 0);
    ASSERT_EQ(set.Records().size(), 2u);
    EXPECT_STREQ(set.Records()[1]->Record().password, "2222");

    SetFirmware(5, 40);
    header.timeout = 3600;
    set.LoadFromProject(header);
    EXPECT_EQ(set.GetTimeout(), 3600);
    EXPECT_EQ(set.GetFlags() & kPasswordLongTimeouts, kPasswordLongTimeouts);

    // A header counting more records than its block holds reads what is there.
    header.count = 9;
    set.LoadFromProject(header);
    EXPECT_EQ(set.Records().size(), 2u);
    GlobalFree(header.records);
}

TEST_F(PasswordTest, AdaptingToOlderFirmwareShortensTheTimeout) {
    struct Case { BYTE major, minor; WORD before, after; bool longTimeouts; };
    for (const Case& c : {Case{5, 30, 3600, 700, false}, Case{5, 40, 3600, 3600, true}, Case{5, 30, 650, 650, false}}) {
        CPasswordData set;
        set.SetTimeout(c.before);
        sDISPLAYREC panel{};
        panel.firmwareMajor = c.major;
        panel.firmwareMinor = c.minor;
        EXPECT_TRUE(set.AdaptToPanel(panel));
        EXPECT_EQ(set.GetTimeout(), c.after) << int(c.major) << "." << int(c.minor);
        EXPECT_EQ((set.GetFlags() & kPasswordLongTimeouts) != 0, c.longTimeouts);
    }
}

TEST_F(PasswordTest, StoreWritesTheListAndTheFirstTakesThePageCount) {
    sPASSWORDHEADER header = Header({Password("9999")}, 600);
    const HGLOBAL old = header.records;
    CPasswordData set;
    set.SetTimeout(900);
    set.Records().push_back(new CPasswordRecord(Password("1111", 0x1F, 1, 2)));
    set.Records().push_back(new CPasswordRecord(Password("2222", 0x04, 2, 3)));
    ASSERT_TRUE(set.StoreToProject(header));
    EXPECT_NE(HGLOBAL{header.records}, old);
    EXPECT_EQ(WORD{header.timeout}, 900);
    auto stored = Stored(header);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].toPage, 5) << "the system password reaches the last page";
    EXPECT_EQ(stored[1].toPage, 3);

    // An empty first slot: the others are written, none takes the page count.
    delete set.Records()[0];
    set.Records()[0] = nullptr;
    ASSERT_TRUE(set.StoreToProject(header));
    stored = Stored(header);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_STREQ(stored[0].password, "2222");
    EXPECT_EQ(stored[0].toPage, 3);

    // An empty list keeps the old block and writes 0.
    const HGLOBAL kept = header.records;
    CPasswordData empty;
    ASSERT_TRUE(empty.StoreToProject(header));
    EXPECT_EQ(header.count, 0);
    EXPECT_EQ(HGLOBAL{header.records}, kept);
    GlobalFree(header.records);
}

TEST_F(PasswordTest, ValidationMessages) {
    struct Case { const char* what; std::vector<sPASSWORDREC> records; UINT message; };
    const Case cases[] = {
        {"no passwords", {}, 0},
        {"good", {Password("1234", 0x1F, 1, 5), Password("5678", 0x40, 2, 3)}, 0},
        {"three characters", {Password("123")}, 59461},
        {"the reserved password", {Password("9264")}, 59461},
        {"login and logout", {Password("1234", 0xC0)}, 59463},
        {"two automatic logins", {Password("1234", 0x40), Password("5678", 0x40)}, 59464},
        {"page past the pages used", {Password("1234", 0, 1, 6)}, 59462},
        {"page 0", {Password("1234", 0, 0, 2)}, 59462},
        {"identical", {Password("1234"), Password("1234")}, 59465},
        {"a form fault comes before identical texts", {Password("1234"), Password("1234"), Password("12")}, 59461},
    };
    for (const Case& c : cases) EXPECT_EQ(Check(c.records), c.message) << c.what;
}

TEST_F(PasswordTest, TheReservedPasswordIsTheSetting) {
    std::filesystem::create_directories(folder);
    const auto ini = folder / "Pavimo32.ini";
    std::ofstream(ini) << "[Pavimo]\nReservedPassword=1111\n";
    pavutil1::setReservedPasswordFile(ini);
    EXPECT_EQ(Check({Password("1111")}), 59461u);
    EXPECT_EQ(Check({Password("9264")}), 0u);
}

TEST_F(PasswordTest, DeletedPagesClampTheDataEntryRanges) {
    CPasswordData set;
    set.Records().push_back(new CPasswordRecord(Password("1234", 0, 2, 5)));
    set.Records().push_back(new CPasswordRecord(Password("5678", 0, 4, 5)));
    set.Records().push_back(nullptr);
    env.editor.usedPages = 3;
    set.ClampPages();
    EXPECT_EQ(set.Records()[0]->Record().fromPage, 2);
    EXPECT_EQ(set.Records()[0]->Record().toPage, 3);
    EXPECT_EQ(set.Records()[1]->Record().fromPage, 3);

    CPasswordData copy(set);
    ASSERT_EQ(copy.Records().size(), 3u);
    EXPECT_EQ(copy.Records()[2], nullptr) << "empty slots stay empty";
    EXPECT_NE(copy.Records()[0], set.Records()[0]);
    EXPECT_EQ(copy.Records()[1]->Record().toPage, 3);
}

// ---- pass-through settings ------------------------------------------------

class PassThroughTest : public ::testing::Test {
protected:
    std::string Text(WORD id) {
        char text[256] = {};
        return id && RemoveString(id, &image.Project(), text, sizeof text, FALSE) ? text : "";
    }
    std::vector<WORD> UseCounts() {
        std::vector<WORD> counts;
        const sPROJECT& p = image.Project();
        const auto* entries = static_cast<const sSTRINGFOLDERENTRY*>(GlobalLock(p.strings));
        if (!entries) return counts;
        for (std::size_t i = 0; i < GlobalSize(p.strings) / sizeof(sSTRINGFOLDERENTRY); ++i) counts.push_back(entries[i].refCount);
        GlobalUnlock(p.strings);
        return counts;
    }

    ModelEnvironment env;
    TestImage image{env.document};
};

TEST_F(PassThroughTest, NewSettingsStoreTheirDefaultsAndModemStrings) {
    CPanelRPTData settings;
    EXPECT_EQ(settings.GetClassSignature(), 0x50520054u);
    sPASSTHROUGHIMAGE& record = image.Project().passThrough;
    ASSERT_TRUE(settings.StoreIntoImage(image.Project()));
    EXPECT_EQ(WORD{record.baudRate}, 9600);
    EXPECT_EQ(record.dataBits, 8);
    EXPECT_EQ(record.stopBits, 1);
    EXPECT_EQ(record.parity, 0);
    EXPECT_EQ(Text(record.texts[0]), "ATD\r");
    EXPECT_EQ(Text(record.texts[1]), "+++");
    EXPECT_EQ(Text(record.texts[2]), "ATH0\r");
    for (int i = 3; i < kPassThroughTexts; ++i) EXPECT_EQ(WORD{record.texts[i]}, 0) << "empty text " << i;

    const std::vector<WORD> once = UseCounts();
    ASSERT_TRUE(settings.StoreIntoImage(image.Project()));
    EXPECT_EQ(UseCounts(), once) << "a second store releases what the first entered";
}

TEST_F(PassThroughTest, SettingsComeBackFromTheImage) {
    CPanelRPTData settings;
    sPASSTHROUGH& values = *settings.GetRecord();
    values.mode = 1;
    values.baudRate = 0;
    values.parity = 2;
    values.networkDelay = 300;
    std::strcpy(values.texts[8], "CONFIG?");
    ASSERT_TRUE(settings.StoreIntoImage(image.Project()));

    CPanelRPTData loaded;
    ASSERT_TRUE(loaded.LoadFromImage(image.Project()));
    EXPECT_EQ(std::memcmp(loaded.GetRecord(), settings.GetRecord(), sizeof(sPASSTHROUGH)), 0);
    EXPECT_EQ(loaded.GetMode(), 1);
    EXPECT_EQ(WORD{image.Project().passThrough.baudRate}, 0) << "baud rate 0 stays 0";
}

TEST(PassThroughText, CarriageReturnsShowAsCaretM) {
    struct Case { const char* control; const char* caret; };
    for (const Case& c : {Case{"ATH0\r", "ATH0^M"}, Case{"\r\r", "^M^M"}, Case{"AT", "AT"}}) {
        EXPECT_EQ(CPanelRPTData::ControlToCaret(c.control), c.caret);
        EXPECT_EQ(CPanelRPTData::CaretToControl(c.caret), c.control);
    }
    EXPECT_EQ(CPanelRPTData::CaretToControl("ATH0^m"), "ATH0^m") << "only an upper-case M";
    char buffer[8] = "AB\r\r\r\r";
    CPanelRPTData::ControlToCaret(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "AB^M^M^") << "cut to the buffer";
}

}  // namespace
