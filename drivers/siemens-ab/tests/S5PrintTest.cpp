// The controller part of the project printout through P32MPLC014: the drawn
// header and setup lines, and the limits, row and model name texts; the S7
// Ethernet member's setup lines.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PlcPrintRequest.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/application.h"
#include "win32ui/gdi.h"

namespace {

enum Format : WORD { kBit = 1, kWord = 3 };
enum Area : WORD { kDataBlock = 1, kFlag = 4 };
// Four lines of 16 pixels make a 64-pixel-high canvas. Text drawn lower than that falls outside
// the bitmap, so the comparison does not see it.
constexpr int kLineHeight = 16, kWidth = 640, kLines = 4;

// A bitmap to draw on, compared pixel by pixel with another one.
struct Canvas {
    Canvas() {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, kWidth, kLines * kLineHeight);
        old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        const RECT all{0, 0, kWidth, kLines * kLineHeight};
        // Both canvases start from the same white, so pixels that no text touches compare equal.
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        // The previous bitmap goes back into the context first, because GDI does not delete a
        // bitmap that is still selected into one.
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(dc);
    }
    void line(int index, const std::string& text) { TextOut(dc, 0, index * kLineHeight, text.c_str(), static_cast<int>(text.size())); }
    // Stops at the first differing pixel and reads up to 640 x 64 pixels through GetPixel. Text,
    // position and font must all agree for the result to be true.
    bool same(const Canvas& other) const {
        for (int y = 0; y < kLines * kLineHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (GetPixel(dc, x, y) != GetPixel(other.dc, x, y)) return false;
        return true;
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// Host blocks that the request names by their 32-bit addresses.
class HostBlocks {
public:
    ~HostBlocks() {
        for (const VADDR block : blocks_) win32::heapFree(block);
    }
    // Copies the data into a new zeroed block, so later changes to the caller's variable do not
    // reach the block. With a null pointer the block simply stays zeroed.
    VADDR add(const void* data, std::size_t size) {
        const VADDR block = win32::heapCalloc(size);
        if (data != nullptr) std::memcpy(win32::resolve(block, size).data(), data, size);
        blocks_.push_back(block);
        return block;
    }
    VADDR text(const char* value, std::size_t size = 64) {
        const VADDR block = add(nullptr, size);
        // Copies at most size - 1 characters. The last byte keeps its zero from the allocation, so
        // the text is terminated even when it is cut.
        std::strncpy(reinterpret_cast<char*>(win32::resolve(block, size).data()), value, size - 1);
        return block;
    }
    template <typename T>
    T& at(VADDR block) { return *win32::resolveAs<T>(block); }
    static std::string read(VADDR block) { return reinterpret_cast<const char*>(win32::resolve(block).data()); }

private:
    std::vector<VADDR> blocks_;
};

// Globals, because newLine is a plain function without a context pointer of its own. SetUp clears
// both so that no test inherits counts.
int g_newLines = 0;
int g_stopAfter = 0;
// Counts the call before comparing. With g_stopAfter 2 the first call returns 0 and the second
// returns 1, and with g_stopAfter 0 it never asks to stop.
int newLine(HDC, int*) { return ++g_newLines >= g_stopAfter && g_stopAfter != 0 ? 1 : 0; }

// Loads a member, looks up its PlcPrint export and fills one request that the tests then adjust.
// The request holds block addresses rather than values, so a test changes an input either by
// writing into the block or by storing a new address.
class S5Print : public ::testing::Test {
protected:
    static void SetUpTestSuite() { win32::ensureGuiApplication(); }
    virtual unsigned short dllCode() const { return 14; }
    void SetUp() override {
        // The code comes from a virtual call made in SetUp, after construction, so a derived
        // fixture's override takes effect.
        driver.LoadDriverByDllCode(dllCode());
        ASSERT_TRUE(driver.IsValid());
        print = reinterpret_cast<decltype(&PlcPrint)>(GetProcAddress(driver.GetHandle(), "PlcPrint"));
        ASSERT_NE(print, nullptr);
        g_newLines = 0;
        g_stopAfter = 0;
        auto callback = &newLine;
        // The block holds the function pointer itself, so the request carries the address of a
        // pointer, not of the function. The device context is passed the same way.
        request.newLine = host.add(&callback, sizeof callback);
        request.deviceContext = host.add(&canvas.dc, sizeof canvas.dc);
        counter = host.add(nullptr, sizeof(int));
        const int height = kLineHeight;
        request.lineCounter = counter;
        request.lineHeight = host.add(&height, sizeof height);
        project = host.add(nullptr, sizeof(sPROJECT));
        projectSetup().common.nodeId = 12;
        projectSetup().common.model = 1;
        request.project = project;
        request.size = 68;
    }
    void TearDown() override { driver.FreeDrivers(); }
    uPLCSETUP& projectSetup() {
        // Returns a reference into the project block, at kProjectControllerSetup bytes from its
        // start. Writes through it are there for the next run without adding a new block.
        return *reinterpret_cast<uPLCSETUP*>(win32::resolve(project, sizeof(sPROJECT)).data() + kProjectControllerSetup);
    }
    DWORD run(WORD section) {
        request.section = section;
        return print(&request);
    }

    MECPlcDriver driver;
    decltype(&PlcPrint) print = nullptr;
    Canvas canvas;
    HostBlocks host;
    PlcPrintRequest request{};
    VADDR counter = 0, project = 0;
};

}  // namespace

TEST_F(S5Print, HeaderLinesStopWhenTheHostSaysSo) {
    // Without a stop all three header lines are drawn. A stop on call 1 or 2 ends the section
    // after that line, and the line counter still includes the line that was stopped on.
    const struct { int stopAfter; int lines; } cases[] = {{0, 3}, {1, 1}, {2, 2}};
    for (const auto& c : cases) {
        g_newLines = 0;
        g_stopAfter = c.stopAfter;
        host.at<int>(counter) = 0;
        // A stop requested by the host is not a failure, so the result stays nonzero.
        EXPECT_NE(run(0), 0u);
        EXPECT_EQ(host.at<int>(counter), c.lines) << c.stopAfter;
        EXPECT_EQ(g_newLines, c.lines) << c.stopAfter;
    }
}

TEST_F(S5Print, SetupLinesNameTheSlaveAndTheModel) {
    // Models 0 and 3 lie directly outside the known range: 1 is named here, and 2 is named in the
    // section 4 check further down.
    const struct { WORD model; const char* name; } cases[] = {{1, "AG90/100/115/135"}, {0, "ERR"}, {3, "ERR"}};
    for (const auto& c : cases) {
        Canvas expected;
        expected.line(0, "PLC slave address   12");
        expected.line(1, std::string("PLC model           ") + c.name);
        Canvas drawn;
        // The drawn canvas lives for one pass only, so the request needs a new block with the new
        // context before each run. The old block still names a deleted context.
        request.deviceContext = host.add(&drawn.dc, sizeof drawn.dc);
        projectSetup().common.model = c.model;
        host.at<int>(counter) = 0;
        EXPECT_NE(run(1), 0u);
        EXPECT_EQ(host.at<int>(counter), 3);  // two lines and an empty one
        // Unlike the header, this section advances the counter without calling the host's line
        // callback.
        EXPECT_EQ(g_newLines, 0);
        EXPECT_TRUE(drawn.same(expected)) << c.model;
    }
}

TEST_F(S5Print, LimitsRowAndModelNameFillTheHostsBuffers) {
    tagFIELDREC field{};
    // Row and column are stored from zero and printed from one: 4 and 9 appear as 5 and 10 in the
    // row text.
    field.row = 4;
    field.column = 9;
    field.width = 6;
    field.display.displayType = 1;  // a message field prints no decimal places
    field.display.decimals = 2;
    field.display.access = 0;
    field.display.minimum = 0;
    field.display.maximum = 100;
    field.display.numerator = 1;
    field.display.denominator = 1;
    field.address.reference.area = kDataBlock;
    field.address.reference.node = 10;
    field.address.reference.offset = 10;  // a byte offset: data word 5
    field.address.reference.format = kWord;
    request.field = host.add(&field, sizeof field);
    request.formatName = host.text("", 10);
    request.minimumText = host.text("");
    request.maximumText = host.text("");
    request.typeText = host.text("MSG");
    request.attributeText = host.text("");
    request.output = host.text("", 200);
    ASSERT_EQ(run(2), 1u);
    // The doubled backslash is a C++ escape. The buffer holds the six characters WORD\O, which fit
    // its 10 bytes with the terminator.
    EXPECT_EQ(HostBlocks::read(request.formatName), "WORD\\O");
    EXPECT_EQ(HostBlocks::read(request.minimumText), "0");
    EXPECT_EQ(HostBlocks::read(request.maximumText), "100");

    // A 60-byte request: the project's setup, running number 1.
    request.size = 60;
    // The setup column shows 12, the project's node. Maximum 100 is followed by 0 decimals,
    // although the field stores 2, and then by width 6.
    const std::string row =
        "  1   5  10   MSG|  0 | 12           DB10 DW5   WORD\\O|  RO          0        100   0    6         |     1"
        "      1      0";
    // Section 3 returns the length of the text it wrote, not just a success flag.
    EXPECT_EQ(run(3), row.size());
    EXPECT_EQ(HostBlocks::read(request.output), row);

    // With 68 bytes the node's setup and the running number count.
    request.size = 68;
    uPLCSETUP node{};
    node.common.model = 2;
    node.common.nodeId = 7;
    request.nodeSetup = host.add(&node, sizeof node);
    // The stored number counts from zero, so 41 is printed as 42. Node 7 likewise takes the place
    // of the project's 12.
    const int number = 41;
    request.runningNumber = host.add(&number, sizeof number);
    field.display.access = 1;
    // The block holds its own copy of the field, so the changed access must be written back before
    // the next run.
    host.at<tagFIELDREC>(request.field) = field;
    ASSERT_GT(run(3), 0u);
    EXPECT_EQ(HostBlocks::read(request.output).substr(0, 26), " 42   5  10   MSG|  0 |  7");
    EXPECT_NE(HostBlocks::read(request.output).find("|  RW"), std::string::npos);

    EXPECT_EQ(run(4), 1u);
    // The name comes from the node's model 2, not from the project's model 1.
    EXPECT_EQ(HostBlocks::read(request.output), "AG115 CPU 945");
    request.size = 60;
    host.text("");
    // A marker text, so that the check below can tell an untouched buffer from a rewritten one.
    std::strcpy(reinterpret_cast<char*>(win32::resolve(request.output).data()), "kept");
    EXPECT_EQ(run(4), 0u);
    EXPECT_EQ(HostBlocks::read(request.output), "kept");
}

TEST_F(S5Print, FormatOutsideTheTableSection5AndBadRequestsGiveNothing) {
    tagFIELDREC field{};
    field.address.reference.area = kDataBlock;
    field.address.reference.format = 0;
    request.field = host.add(&field, sizeof field);
    request.formatName = host.text("", 10);
    // An unknown format still counts as a handled section: the result is 1 and the name reads ERR.
    // The minimum and maximum text addresses are 0 in this request.
    EXPECT_EQ(run(2), 1u);
    EXPECT_EQ(HostBlocks::read(request.formatName), "ERR");
    EXPECT_EQ(run(5), 0u);
    EXPECT_EQ(run(9), 0u);
    request.deviceContext = 0x7FFFFFF0;  // no such block: refused, nothing drawn
    EXPECT_EQ(run(0), 0u);
    EXPECT_EQ(host.at<int>(counter), 0);
    request.output = 0;
    EXPECT_EQ(run(3), 0u);
    EXPECT_EQ(print(nullptr), 0u);
}

// The short names follow the member's formats: the S5 layout's format 15 has
// no short name, the 3964R layout has no format 15.
TEST_F(S5Print, ShortFormatNamesFollowTheMembersFormats) {
    const struct { unsigned short dll; WORD format; const char* name; } cases[] = {
        {14, 14, "BCDDW"}, {14, 15, "ERR"}, {26, 14, "BCDDW"}, {26, 15, ""}, {26, 16, "ERR"}};
    for (const auto& c : cases) {
        // SetUp has already loaded member 14. Each case loads its own member, and the export must
        // be looked up again because the old pointer belongs to the freed module.
        driver.FreeDrivers();
        driver.LoadDriverByDllCode(c.dll);
        ASSERT_TRUE(driver.IsValid());
        print = reinterpret_cast<decltype(&PlcPrint)>(GetProcAddress(driver.GetHandle(), "PlcPrint"));
        tagFIELDREC field{};
        field.address.reference.area = kDataBlock;
        field.address.reference.format = c.format;
        request.field = host.add(&field, sizeof field);
        request.formatName = host.text("", 10);
        request.minimumText = host.text("");
        request.maximumText = host.text("");
        EXPECT_EQ(run(2), 1u);
        EXPECT_EQ(HostBlocks::read(request.formatName), c.name) << c.dll << " " << c.format;
    }
}

namespace {

// Runs the inherited setup and helpers against the member with code 178.
class S7Print : public S5Print {
protected:
    unsigned short dllCode() const override { return 178; }
};

}  // namespace

TEST_F(S7Print, SetupLinesNameTheSlaveAndTheEthernetMembersModel) {
    // Models 1 and 13 are the ends of the named range, and 0 and 14 lie just outside it.
    const struct { WORD model; const char* name; } cases[] = {
        {1, "CPU 312"}, {7, "CPU 315-2 DP"}, {13, "CPU 1214C"}, {14, "ERR"}, {0, "ERR"},
    };
    for (const auto& c : cases) {
        Canvas expected;
        expected.line(0, "PLC slave address   12");
        expected.line(1, std::string("PLC model           ") + c.name);
        Canvas drawn;
        request.deviceContext = host.add(&drawn.dc, sizeof drawn.dc);
        projectSetup().common.model = c.model;
        host.at<int>(counter) = 0;
        EXPECT_NE(run(1), 0u);
        EXPECT_GE(host.at<int>(counter), 2) << "each line advances the printer's line counter";
        EXPECT_TRUE(drawn.same(expected)) << c.model;
    }
}
