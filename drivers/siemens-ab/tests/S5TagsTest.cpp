// Tags in P32MPLC014: a tag name typed as an address, the tag context test
// and the project-element query.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "FolderTestSupport.h"
#include "TagFolder.h"
#include "MemberFixture.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace {

enum Format : WORD { kBit = 1, kByte, kWord };
enum Area : WORD { kDataBlock = 1, kFlag = 4, kTimer = 5 };

// Compares the whole union byte by byte, so two addresses match only if their unused bytes agree
// too. The test therefore zero-initialises its address before filling it in.
DWORD sameAddress(const uPLCADR* wanted, const uPLCADR* candidate, const BYTE*) {
    return std::memcmp(wanted, candidate, sizeof *wanted) == 0 ? 1 : 0;
}

class S5Tags : public plctest::MemberFixture {
protected:
    void SetUp() override { load(14); }
    void TearDown() override {
        // The tag folder belongs to the host project, which is a member and still exists here. The
        // base class tears down only after the folder is deleted.
        DeleteTagFolder(&host.get()->tagFolder, host.get());
        MemberFixture::TearDown();
    }

    pavutil1test::HostProject host;
};

}  // namespace

TEST_F(S5Tags, ATagNameTypedAsAnAddressTakesTheTagsAddress) {
    uPLCADR tagAddress{};
    tagAddress.reference.area = kFlag;
    tagAddress.reference.offset = 17;
    tagAddress.reference.format = kWord;
    const WORD id = AddTagElement(&host.get()->tagFolder, host.get(), "Conveyor", &tagAddress, -1, 0, sameAddress);
    // The id must not be 0, because a tagIndex of 0 stands for an address without a tag.
    ASSERT_NE(id, 0);

    auto decode = exportOf<decltype(&ExpDecodeLogicalAddressString)>("ExpDecodeLogicalAddressString");
    ASSERT_NE(decode, nullptr);
    uPLCSETUP setup{};
    setup.common.model = 1;
    uPLCADR address{};
    char name[] = "Conveyor";
    ASSERT_TRUE(decode(name, host.get(), &setup, &address, 1, 0, 0));
    // The unary plus makes a plain int copy, so the macro does not bind a reference to the
    // structure's member.
    EXPECT_EQ(+address.record.tagIndex, id);
    EXPECT_NE(address.record.linkFlags & kPlcAdrFromTag, 0);
    EXPECT_EQ(+address.reference.area, kFlag);
    EXPECT_EQ(+address.reference.offset, 17);

    // An address text that names no tag drops the link and parses as text.
    char text[] = "DB10 DW3";
    // Reuses the address that still carries Conveyor's index and flag. A fresh one would not show
    // that the decoder clears them.
    ASSERT_TRUE(decode(text, host.get(), &setup, &address, 1, 0, 0));
    EXPECT_EQ(+address.record.tagIndex, 0);
    EXPECT_EQ(address.record.linkFlags & kPlcAdrFromTag, 0);
    EXPECT_EQ(+address.reference.area, kDataBlock);
}

TEST_F(S5Tags, TagContextNeedsTheAreaAndAFormatOfTheField) {
    auto valid = exportOf<decltype(&IsTagContextValid)>("IsTagContextValid");
    ASSERT_NE(valid, nullptr);
    const VADDR fieldBlock = win32::heapCalloc(sizeof(tagFIELDREC));
    const VADDR setupBlock = win32::heapCalloc(sizeof(uPLCSETUP));
    auto* field = win32::resolveAs<tagFIELDREC>(fieldBlock);
    field->fieldClass = 2;
    win32::resolveAs<uPLCSETUP>(setupBlock)->common.model = 1;
    BYTE context[64] = {};
    // The context is a raw byte image: the field's address at offset 44, the setup's at 52 and the
    // 16-bit mask at 60. The addresses are 4 bytes wide, which is why both structures sit in heap
    // blocks.
    std::memcpy(context + 44, &fieldBlock, 4);
    std::memcpy(context + 52, &setupBlock, 4);
    const struct { WORD area; WORD mask; BOOL valid; } cases[] = {
        {kTimer, 0x0000, TRUE},   // WORD suits a numeric field
        {kTimer, 0x0020, FALSE},  // BIT only: the timer area has no BIT for it
        {kFlag, 0x0020, TRUE},
        {kFlag, 0x0040, TRUE},
        {99, 0x0000, FALSE},
    };
    for (const auto& c : cases) {
        std::memcpy(context + 60, &c.mask, 2);
        uPLCADR tag{};
        // Only the area is set and the format stays 0, so the cases differ in nothing but area and
        // mask.
        tag.reference.area = c.area;
        // A failed EXPECT lets the loop go on, so the two blocks below are freed in that case too.
        EXPECT_EQ(valid(context, &tag), c.valid) << c.area << " " << c.mask;
    }
    win32::heapFree(fieldBlock);
    win32::heapFree(setupBlock);
}

TEST_F(S5Tags, ProjectElementAnswersOnlyTheTagDataQuery) {
    auto element = exportOf<decltype(&GetProjectElement)>("GetProjectElement");
    ASSERT_NE(element, nullptr);
    const VADDR project = win32::addressOf(host.get());
    // This combination alone yields 1. A real project address in place of 0xFFFFFFFF, or 3 in
    // place of 2, turns the answer to 0.
    EXPECT_EQ(element(0xFFFFFFFF, 1, 2, 0), 1u);
    EXPECT_EQ(element(project, 1, 2, 0), 0u);
    EXPECT_EQ(element(0xFFFFFFFF, 1, 3, 0), 0u);
    // A valid, lockable handle to 16 zeroed bytes gives 0 as well, the same answer as for the
    // handle that cannot be locked.
    const HGLOBAL handle = GlobalAlloc(GHND, 16);
    EXPECT_EQ(element(handle, 0, 2, 0), 0u);
    GlobalFree(handle);
    EXPECT_EQ(element(0x12345678, 0, 2, 0), 0u);  // a handle that cannot be locked
}
