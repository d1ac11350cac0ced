// The panel-side driver resource of the test plug-in: 49152 bytes stored,
// byte 0x10 announcing two 16-KB blocks.
#include "PluginFixture.h"

using ResourceTest = PluginTest;

TEST_F(ResourceTest, SizeIsTheAnnouncedBlocksAndTheHeaderIsCopied) {
    sSPROTINFO header{};
    char* data = nullptr;
    EXPECT_EQ(driver.GetQuenBinaryResource(&data, &header), 32768);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(static_cast<BYTE>(data[0x10]), 2);
    EXPECT_EQ(header.protocol, 238);
    EXPECT_EQ(header.version, 0x4C);
    EXPECT_STREQ(header.name, "Test Controller V4.12");
    EXPECT_TRUE(driver.FreeQuenBinaryResource());

    sSPROTINFO sized{};
    EXPECT_EQ(driver.GetQuenBinaryResourceSize(&sized), 32768u);
    EXPECT_EQ(sized.protocol, 238);
    EXPECT_EQ(driver.GetQuenBinaryResourceSize(nullptr), 0u);
    EXPECT_EQ(PLC_EXPORT(GetQuenBinaryResource)(nullptr, &sized), 0);
    EXPECT_EQ(PLC_EXPORT(GetQuenBinaryResource)(&data, nullptr), 0);
}

TEST_F(ResourceTest, SecondGetKeepsTheFirstHandle) {
    sSPROTINFO header{};
    char* first = nullptr;
    char* second = nullptr;
    ASSERT_EQ(driver.GetQuenBinaryResource(&first, &header), 32768);
    ASSERT_EQ(driver.GetQuenBinaryResource(&second, &header), 32768);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(driver.FreeQuenBinaryResource());
    // The first get is still held: its data stays readable until its free.
    EXPECT_EQ(static_cast<BYTE>(first[0x0F]), 0xC0);
    EXPECT_TRUE(driver.FreeQuenBinaryResource());
}

TEST_F(ResourceTest, DoubleProtocolFollowsTheInterfaceByte) {
    EXPECT_TRUE(driver.IsDProtoSupported());
}
