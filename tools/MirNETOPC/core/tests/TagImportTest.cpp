/*
 * Imports a tag from a tag file into a controller reference, with a test plug-in decoding the
 * logical address. Each test picks the same tag by dictionary, group and name, varies the driver
 * name or the tag's texts, and looks at the bytes of the resulting reference. The driver name
 * matters because some drivers get the tag's ordinal written into the address and others a data
 * format index into the field record.
 */
#include <opccore/DeviceDriver.h>
#include <opccore/MirakTag.h>
#include <opccore/Pav32TagFile.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The file holds four groups of five tags. Speed is the last tag of the last group, so its ordinal
// is 3 * 5 + 5 = 20, a value the ordinal test relies on.
class TagImportTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(driver.m_Module, nullptr);
        auto dict = std::make_unique<CP32Dict>();
        dict->m_Dictionary = "Plant";
        for (int g = 0; g < 4; ++g) {
            auto group = std::make_unique<CP32Group>();
            // The temporary string behind c_str() lives until the end of this statement, so the
            // text has to be assigned here and not kept as a pointer.
            group->m_Group = g == 3 ? "Line1" : ("G" + std::to_string(g)).c_str();
            group->m_GroupId = g;
            for (int t = 0; t < 5; ++t) {
                auto tag = std::make_unique<CP32Tag>();
                tag->m_Tag = g == 3 && t == 4 ? "Speed" : ("T" + std::to_string(t)).c_str();
                tag->m_Logical_address = "DW12";
                tag->m_Data_Format = "WORD(Bin)";
                group->m_Tags.push_back(std::move(tag));
            }
            dict->m_Groups.push_back(std::move(group));
        }
        file.m_Dictionaries.push_back(std::move(dict));
    }
    // The indices must follow the loops in SetUp, where group 3, tag 4 is the one named Speed.
    CP32Tag& speed() { return *file.m_Dictionaries[0]->m_Groups[3]->m_Tags[4]; }
    // Joins the bytes low first, so the fields need no alignment.
    static WORD wordAt(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
    static const BYTE* field(const CMirakTag& t) { return reinterpret_cast<const BYTE*>(&t.m_FieldRecord); }

    CDeviceDriver driver{CString("TestPlcPlugin.dll")};
    CPav32TagFile file;
};

TEST_F(TagImportTest, fillsTheReferenceThroughThePlugin)
{
    CMirakTag ref;
    ASSERT_TRUE(file.ImportTag("Plant", "Line1", "Speed", driver, ref));
    EXPECT_EQ(std::string(ref.GetAddressText()), "(Plant.Line1.Speed):DW12");
    EXPECT_EQ(wordAt(field(ref) + 4), 2);
    EXPECT_EQ(field(ref)[2], 1);
    EXPECT_EQ(ref.TypeCode(), CMirakTag::Word);
    // The plug-in's own driver name takes no correction: bytes 4-7 are its own.
    CMirakTag again;
    driver.m_DriverName = "Other";
    ASSERT_TRUE(file.ImportTag("Plant", "Line1", "Speed", driver, again));
    EXPECT_EQ(std::memcmp(again.m_PlcAddress, ref.m_PlcAddress, 32), 0);
}

// Two failures: a name that differs only in case, and an address of 512 characters. Both must
// leave the text and m_IsNew as they were, so the caller can keep using the old reference.
TEST_F(TagImportTest, missingTagOrOverlongAddressLeavesTheReference)
{
    CMirakTag ref;
    ref.m_AddressText = "keep";
    EXPECT_FALSE(file.ImportTag("Plant", "Line1", "speed", driver, ref));
    speed().m_Logical_address = CString(std::string(512, 'D').c_str());
    EXPECT_FALSE(file.ImportTag("Plant", "Line1", "Speed", driver, ref));
    EXPECT_EQ(std::string(ref.GetAddressText()), "keep");
    EXPECT_EQ(ref.m_IsNew, 1);
}

TEST_F(TagImportTest, driverNamesThatTakeTheOrdinal)
{
    struct Case {
        const char* name;
        int offset;  // -1: no correction
    } cases[] = {{"Ethernet/IP CIP", 4}, {"Opto 22 Mistic", 4}, {"EIB TP    ", 6}, {"EIB TP", -1}, {" Ethernet/IP CIP", -1}};
    // Imported under the plug-in's own driver name, this is the uncorrected address the others are
    // compared with.
    CMirakTag plain;
    ASSERT_TRUE(file.ImportTag("Plant", "Line1", "Speed", driver, plain));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver.m_DriverName = c.name;
        CMirakTag ref;
        ASSERT_TRUE(file.ImportTag("Plant", "Line1", "Speed", driver, ref));
        BYTE expected[32];
        std::memcpy(expected, plain.m_PlcAddress, 32);
        // A correction may change just two bytes, the ordinal as a low-first word: 20, 0. The rest
        // must equal the plain import. Names have to match with their blanks, so "EIB TP" without
        // the trailing ones and a leading blank before "Ethernet/IP CIP" give no correction.
        if (c.offset >= 0) {
            expected[c.offset] = 20;  // the twentieth tag of the file
            expected[c.offset + 1] = 0;
        }
        EXPECT_EQ(std::memcmp(ref.m_PlcAddress, expected, 32), 0);
    }
}

// Here names match more loosely than for the ordinal: " JCI N2 " is accepted with its outer
// blanks. The format is found in either case, and an unknown format still gets an index, 4.
TEST_F(TagImportTest, dataFormatIndexForTheNamedDrivers)
{
    struct Case {
        const char* driverName;
        const char* format;
        int index;  // -1: not set
    } cases[] = {
        {" JCI N2 ", "BYTE(BCD)", 3}, {"doro codesys", "byte(bcd)", 3}, {"JCI N2", "no such format", 4},
        {"Other", "BYTE(BCD)", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driverName);
        driver.m_DriverName = c.driverName;
        speed().m_Data_Format = c.format;
        CMirakTag ref;
        ASSERT_TRUE(file.ImportTag("Plant", "Line1", "Speed", driver, ref));
        const int got = wordAt(field(ref) + 64);
        if (c.index >= 0) {
            EXPECT_EQ(got, c.index);
        } else {
            // For other drivers the word is whatever the import left there, so the test only rules
            // out the index that BYTE(BCD) would have given.
            EXPECT_NE(got, 3);
        }
    }
}

// The comparison is case-sensitive: "ASCII" yields type code 4, while "ascii" yields 2.
TEST_F(TagImportTest, exactAsciiForcesTheTextType)
{
    for (auto [format, code] : {std::pair{"ASCII", 4}, std::pair{"ascii", 2}}) {
        SCOPED_TRACE(format);
        speed().m_Data_Format = format;
        CMirakTag ref;
        ASSERT_TRUE(file.ImportTag("Plant", "Line1", "Speed", driver, ref));
        EXPECT_EQ(ref.TypeCode(), code);
    }
}

}  // namespace
