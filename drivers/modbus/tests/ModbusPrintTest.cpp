// The Modbus members' part of the project printout: the short format names
// of the limits section and the field row with the family's address text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PlcPrintRequest.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace {

// Only the ids the field row test needs. Format 4 is the one that the row prints as WORD.
enum Format : WORD { kWord = 4 };
enum Area : WORD { kHolding = 3 };

// Host blocks that a request names by their 32-bit addresses.
class HostBlocks {
public:
    // Frees the blocks when the fixture object goes, which is after TearDown has released the
    // plug-in, so a block outlives the code that was given its address.
    ~HostBlocks() {
        for (const VADDR block : blocks_) win32::heapFree(block);
    }
    // Copies size bytes into a new block. With null data the copy is skipped and the block stays
    // as heapCalloc returned it, which is how the output buffers and the project block are made.
    VADDR add(const void* data, std::size_t size) {
        const VADDR block = win32::heapCalloc(size);
        if (data != nullptr) std::memcpy(win32::resolve(block, size).data(), data, size);
        blocks_.push_back(block);
        return block;
    }
    VADDR text(std::size_t size = 64) { return add(nullptr, size); }
    // Reads up to the first zero byte with no length check, so the block must hold a terminated
    // text.
    static std::string read(VADDR block) { return reinterpret_cast<const char*>(win32::resolve(block).data()); }

private:
    std::vector<VADDR> blocks_;
};

class ModbusPrint : public ::testing::Test {
protected:
    void load(unsigned short dll) {
        driver.LoadDriverByDllCode(dll);
        ASSERT_TRUE(driver.IsValid());
        // The pointer belongs to the module just loaded. It is good only until FreeDrivers, so a
        // test that changes members must come through load again.
        print = reinterpret_cast<decltype(&PlcPrint)>(GetProcAddress(driver.GetHandle(), "PlcPrint"));
        ASSERT_NE(print, nullptr);
    }
    // Runs even when an assertion has ended the test early, so the plug-in does not stay loaded
    // for the next test.
    void TearDown() override { driver.FreeDrivers(); }

    // A holding-register field; offset and format as given.
    VADDR field(DWORD offset, WORD format) {
        tagFIELDREC record{};
        record.address.common.area = kHolding;
        record.address.common.offset = static_cast<WORD>(offset);
        record.address.common.format = format;
        // The value 2 sits above the three lowest bits, so the flags hold 16.
        record.display.flags = 2 << 3;  // decimal
        record.display.maximum = 100;
        record.display.numerator = 1;
        record.display.denominator = 1;
        record.display.access = 1;
        record.width = 5;
        return host.add(&record, sizeof record);
    }
    // Only the section changes between calls, so one request can be sent through sections 2, 3 and
    // 4 in turn and keeps the texts that earlier sections wrote.
    DWORD run(PlcPrintRequest& request, WORD section) {
        request.section = section;
        return print(&request);
    }

    MECPlcDriver driver;
    decltype(&PlcPrint) print = nullptr;
    HostBlocks host;
};

}  // namespace

// An empty name and ERR are different results. Id 15 of dll 160 is known but nameless and gives an
// empty text, while 0 and 16 lie outside its ids and give ERR. The last known id depends on the
// member: 15 for dll 5, 14 for 174 and 8 for 116.
TEST_F(ModbusPrint, ShortFormatNamesCoverIdsOneToFifteen) {
    const struct {
        unsigned short dll;
        WORD format;
        const char* name;
    } cases[] = {
        {160, 1, "BIT"}, {160, 14, "INVWBCD"}, {160, 15, ""},  // the inverted text format has no short name
        {160, 16, "ERR"}, {160, 0, "ERR"},
        {5, 14, "SPCF6"}, {5, 15, ""},  // the Modicon base has 14 formats but prints up to 15 by name
        {5, 16, "ERR"},    {127, 9, "FL_IEEE"},
        {174, 14, "SPCF6"}, {174, 15, "ERR"}, {116, 8, "ASCII"}, {116, 9, "ERR"},  // the table engine's members
    };
    for (const auto& c : cases) {
        load(c.dll);
        PlcPrintRequest request{};
        request.size = 68;
        request.field = field(1, c.format);
        // New buffers for each case, so a name expected to be empty cannot be confused with one
        // left by the case before.
        request.formatName = host.text(10);
        request.minimumText = host.text();
        request.maximumText = host.text();
        // The result is 1 for unknown ids too. ERR is printed text, not a failed call.
        EXPECT_EQ(run(request, 2), 1u) << c.dll << " " << c.format;
        EXPECT_EQ(HostBlocks::read(request.formatName), c.name) << c.dll << " " << c.format;
        driver.FreeDrivers();
    }
}

TEST_F(ModbusPrint, FieldRowCarriesTheFamilysAddressText) {
    load(160);
    PlcPrintRequest request{};
    request.size = 68;
    request.field = field(40001, kWord);
    request.formatName = host.text(10);
    request.minimumText = host.text();
    request.maximumText = host.text();
    // Four bytes, so that the terminating zero is copied along with the three letters.
    request.typeText = host.add("NUM", 4);
    request.attributeText = host.text();
    request.output = host.text(200);
    uPLCSETUP node{};
    node.common.model = 1;
    node.common.nodeId = 3;
    request.nodeSetup = host.add(&node, sizeof node);
    const int number = 0;
    request.runningNumber = host.add(&number, sizeof number);
    request.project = host.add(nullptr, sizeof(sPROJECT));
    // Section 2 goes first so that the format name and limit texts are filled before section 3
    // writes the row. Both are asserted because the row means nothing without them.
    ASSERT_EQ(run(request, 2), 1u);
    ASSERT_GT(run(request, 3), 0u);
    const std::string row = HostBlocks::read(request.output);
    // The expected start is exactly 26 characters long and ends at the 3, so this check says
    // nothing about the columns after it.
    EXPECT_EQ(row.substr(0, 26), "  1   1   1   NUM|  0 |  3") << row;
    EXPECT_NE(row.find("HREG400001   WORD\\O|  RW"), std::string::npos) << row;
    EXPECT_NE(row.find("        100"), std::string::npos) << row;
}

// The table engine's row: its own address member and its blank-separated bit.
TEST_F(ModbusPrint, EngineRowsCarryTheEnginesAddressTextAndModel) {
    load(116);
    tagFIELDREC record{};
    // This address has its own layout: format in bytes 1 to 4, area in 5 to 8, offset in 9 and 10,
    // bit in 11 to 14. The fields start at odd bytes, so they are copied in rather than assigned
    // through a typed pointer. The bit is stored from one and printed from zero in two digits:
    // offset 100 with bit 6 becomes D100 05.
    const DWORD format = 1, area = 1, bit = 6;
    const WORD offset = 100;
    std::memcpy(record.address.bytes + 1, &format, 4);
    std::memcpy(record.address.bytes + 5, &area, 4);
    std::memcpy(record.address.bytes + 9, &offset, 2);
    std::memcpy(record.address.bytes + 11, &bit, 4);
    record.display.flags = 2 << 3;
    record.display.numerator = record.display.denominator = 1;
    record.width = 1;
    PlcPrintRequest request{};
    request.size = 68;
    request.field = host.add(&record, sizeof record);
    request.formatName = host.text(10);
    request.minimumText = host.text();
    request.maximumText = host.text();
    request.typeText = host.add("NUM", 4);
    request.attributeText = host.text();
    request.output = host.text(200);
    uPLCSETUP node{};
    node.common.model = 2;
    node.common.nodeId = 4;
    request.nodeSetup = host.add(&node, sizeof node);
    const int number = 0;
    request.runningNumber = host.add(&number, sizeof number);
    request.project = host.add(nullptr, sizeof(sPROJECT));
    ASSERT_EQ(run(request, 2), 1u);
    ASSERT_GT(run(request, 3), 0u);
    const std::string row = HostBlocks::read(request.output);
    EXPECT_NE(row.find("D100 05      BIT|"), std::string::npos) << row;
    // Section 4 writes the model's name over the row in the same output buffer, which is why the
    // row was copied into a string first.
    ASSERT_EQ(run(request, 4), 1u);
    EXPECT_EQ(HostBlocks::read(request.output), "FA-M3");
}
