// The controller part of the project printout through P32MPLC089: the setup
// lines with the one model, the short format names, a field row with its
// ISaGRAF address and the model name of a node.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "IsagrafMember.h"
#include "MemberFixture.h"
#include "PlcPrintRequest.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/gdi.h"

namespace {

using namespace isagraf_test;

int g_newLines = 0;
int newLine(HDC, int*) { return ++g_newLines, 0; }

class IsagrafPrint : public plctest::MemberFixture {
protected:
    static void SetUpTestSuite() { win32::ensureGuiApplication(); }
    void SetUp() override {
        load(89);
        print = exportOf<decltype(&PlcPrint)>("PlcPrint");
        ASSERT_NE(print, nullptr);
        g_newLines = 0;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 800, 64);
        old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        auto callback = &newLine;
        request.newLine = add(&callback, sizeof callback);
        request.deviceContext = add(&dc, sizeof dc);
        const int height = 16;
        request.lineHeight = add(&height, sizeof height);
        request.lineCounter = add(nullptr, sizeof(int));
        request.project = add(nullptr, sizeof(sPROJECT));
        setup().common.model = 1;
        request.size = 68;
    }
    void TearDown() override {
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(dc);
        for (const VADDR block : blocks) win32::heapFree(block);
        MemberFixture::TearDown();
    }
    VADDR add(const void* data, std::size_t size) {
        const VADDR block = win32::heapCalloc(size);
        if (data != nullptr) std::memcpy(win32::resolve(block, size).data(), data, size);
        blocks.push_back(block);
        return block;
    }
    VADDR textBlock(std::size_t size = 64) { return add(nullptr, size); }
    static std::string read(VADDR block) { return reinterpret_cast<const char*>(win32::resolve(block).data()); }
    uPLCSETUP& setup() {
        return *reinterpret_cast<uPLCSETUP*>(win32::resolve(request.project, sizeof(sPROJECT)).data() +
                                             kProjectControllerSetup);
    }
    int& lines() { return *win32::resolveAs<int>(request.lineCounter); }
    DWORD run(WORD section) {
        request.section = section;
        return print(&request);
    }
    VADDR fieldOf(const Fields& fields) {
        tagFIELDREC field{};
        field.row = 2;
        field.column = 5;
        field.width = 8;
        field.display.numerator = field.display.denominator = 1;
        field.display.maximum = 1000;
        field.display.flags = 2 << 3;  // decimal
        field.address = addressOf(fields);
        return add(&field, sizeof field);
    }

    decltype(&PlcPrint) print = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::vector<VADDR> blocks;
    PlcPrintRequest request{};
};

TEST_F(IsagrafPrint, HeaderAndSetupLinesAdvanceTheHostsCounter) {
    EXPECT_NE(run(0), 0u);
    EXPECT_EQ(lines(), 3);  // two column heads and the rule
    // Model 1 and a model the driver lacks ("ERR") both print two lines and an empty one.
    for (const WORD model : {1, 2}) {
        lines() = 0;
        setup().common.model = model;
        EXPECT_NE(run(1), 0u) << model;
        EXPECT_EQ(lines(), 3) << model;
    }
}

TEST_F(IsagrafPrint, FormatNamesRowAndModelNameFillTheHostsBuffers) {
    request.formatName = textBlock(10);
    request.minimumText = textBlock();
    request.maximumText = textBlock();
    request.typeText = add("NUMER", 6);
    request.attributeText = textBlock();
    request.output = textBlock(200);
    const struct {
        WORD format;
        const char* name;
    } formats[] = {{kDword, "DWORD"}, {kTime, "ISAGRAF T"}, {kBit, "BIT"}, {0, "ERR"}, {15, "ERR"}};
    for (const auto& f : formats) {
        request.field = fieldOf({f.format, kInteger, 0, 0, 0, 0x1A});
        ASSERT_EQ(run(2), 1u) << f.format;
        EXPECT_EQ(read(request.formatName), f.name) << f.format;
    }

    request.field = fieldOf({kDword, kInteger, 0, 0, 0, 0x1A});
    ASSERT_EQ(run(2), 1u);
    EXPECT_EQ(read(request.maximumText), "1000");
    // A 60-byte request: the project's setup gives the controller's node.
    request.size = 60;
    ASSERT_GT(run(3), 0u);
    const std::string row = read(request.output);
    const std::string address = "|  0 " + std::string(12, ' ') + "I_1A 0    DWORD|";
    EXPECT_NE(row.find(address), std::string::npos) << row;

    request.size = 68;
    uPLCSETUP node{};
    node.common.model = 1;
    request.nodeSetup = add(&node, sizeof node);
    EXPECT_EQ(run(4), 1u);
    EXPECT_EQ(read(request.output), "1) ISaGRAF MIPS");
    EXPECT_EQ(run(5), 0u);
    EXPECT_EQ(run(6), 0u);
}

}  // namespace
