// Trend windows and their curves: the X axis, the check of the curves
// against the trend buffers, variable names and their counts, placement
// limits, the archive form and the image record.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>

#include "ModelTestSupport.h"
#include "TrendTestSupport.h"
#include "afx/Exceptions.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/panel/PanelDisplayData.h"
#include "modelservices/TouchHost.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/MeterInstrumentData.h"
#include "model/touch/TouchFolderData.h"
#include "model/touch/TouchPageList.h"
#include "model/touch/TrendBufferVector.h"
#include "model/touch/TrendWndData.h"
#include "testsupport/BytesHash.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

// Trend windows, their curves and the trend buffers are exercised against a host object that the
// fixture registers as the current one. Curves refer to buffers by id and name, so a test usually
// fills host.buffers, builds curves with Curve and hands them to a window before asking it for an
// axis, a check or a placement. Names have to be assigned before a window is added to the
// document, because the host's variable list counts their uses. Further tests send windows through
// the archive and the project image and compare what comes back, and the last group answers the
// page list's message boxes by itself.
template <class T>
T Value(T value) {
    // Returning a copy lets the EXPECT macros, which take their arguments by reference, bind to a
    // plain value instead of to a field inside a record.
    return value;
}

using testsupport::Fnv1a;
// The whole archive of the window of ArchiveBlockCarriesEachFieldInItsPlace:
// the bytes files already hold, never to change.
constexpr std::uint64_t kPinnedWindowArchive = 0x2bf618da3553c5f2ULL;

// Hands out pointers to its own members, so a test can fill or inspect the same lists the model
// code reads. The pointers are good only while the host lives.
class TrendHost : public model::TouchHost {
public:
    CInternalVarList* GetInternalVarList() override { return &variables; }
    CTrendBufferVector* GetTrendBuffers() override { return &buffers; }
    const CPageVector* GetPages() override { return &pages; }
    CInternalVarList variables;
    CTrendBufferVector buffers;
    CPageVector pages;
};

// Registers the host as a global for the length of one test. The destructor body runs before the
// members are destroyed, so the globals are cleared while the host and the panel they point to
// still exist.
class TrendWindows : public ::testing::Test {
protected:
    TrendWindows() { model::SetCurrentTouchHost(&host); }
    ~TrendWindows() override {
        // AddBuffer puts raw pointers from new into this vector, so they are released here by
        // hand.
        host.buffers.DeleteAll();
        model::SetCurrentTouchHost(nullptr);
        model::SetCurrentPanelModel(nullptr);
    }
    // The buffer belongs to host.buffers, so callers use the returned pointer only until DeleteAll
    // and never delete it. Page 0 ties the buffer to no page.
    CTrendBufferData* AddBuffer(LONG id, int mode, LONG page = 0) {
        auto* buffer = new CTrendBufferData;
        buffer->SetId(id);
        buffer->SetSamplingMode(mode);
        buffer->SetPage(page);
        host.buffers.Append(buffer);
        return buffer;
    }
    // The curve keeps its own id and a name made from it, 4 giving "B4". No buffer of that id
    // needs to exist, which the tests for missing buffers rely on.
    static std::unique_ptr<CTrendCurveData> Curve(WORD bufferId) {
        auto curve = std::make_unique<CTrendCurveData>();
        curve->SetBuffer(bufferId, "B" + std::to_string(bufferId));
        return curve;
    }
    // The attributes are key=value lines, each with its own line end, placed under the section
    // header. Call this before anything that asks for the panel's limits, since the panel becomes
    // the current model only on the last line.
    void UseModel(const std::string& attributes) {
        const auto path = folder.write("MODEL.INI", "[Attributes]\n" + attributes);
        panel.ReadModelDescriptionFile(path.string(), 600, TRUE);
        panel.GetRecord()->firmwareMajor = 6;
        model::SetCurrentPanelModel(&panel);
    }

    ModelEnvironment environment;
    TrendHost host;
    testsupport::TempFolder folder;
    CPanelDisplayData panel;
};

TEST_F(TrendWindows, NewWindowHasNoCurvesAndATimeAxis) {
    CTrendWndData window;
    EXPECT_EQ(window.GetCurveCount(), 0);
    EXPECT_EQ(window.GetCurve(0), nullptr);
    // No kind is in force yet: all three questions answer no until SelectAxisKind has run.
    EXPECT_FALSE(window.IsTimeAxis());
    EXPECT_FALSE(window.IsSamplesAxis());
    EXPECT_FALSE(window.IsPlcAxis());
    EXPECT_FALSE(window.AnyBufferNotCyclic(host.buffers));
    // With no curves even the question about all buffers is answered no, not vacuously yes.
    EXPECT_FALSE(window.AllBuffersEventDriven(host.buffers));
    // Set to another kind first, so that the time axis below must be the work of SelectAxisKind
    // and not a leftover.
    window.SetAxisKind(TRENDWND_AXIS_PLC);
    window.SelectAxisKind(host.buffers);
    EXPECT_EQ(window.GetAxisKind(), TRENDWND_AXIS_TIME);
}

TEST_F(TrendWindows, AxisKindFollowsTheBuffers) {
    struct Case {
        std::vector<int> modes;
        int axis;
    } cases[] = {{{0, 0}, TRENDWND_AXIS_TIME}, {{2, 2}, TRENDWND_AXIS_PLC}, {{1, 1}, TRENDWND_AXIS_SAMPLES},
                 {{0, 1}, TRENDWND_AXIS_SAMPLES}, {{2, 0}, TRENDWND_AXIS_SAMPLES}};
    for (const Case& c : cases) {
        // Ids start at 1 again in each case, so buffers left from the case before would share them
        // and could be found instead.
        host.buffers.DeleteAll();
        CTrendWndData window;
        for (std::size_t i = 0; i < c.modes.size(); ++i) {
            AddBuffer(static_cast<LONG>(i + 1), c.modes[i]);
            window.AddCurve(Curve(static_cast<WORD>(i + 1)));
        }
        window.SelectAxisKind(host.buffers);
        EXPECT_EQ(window.GetAxisKind(), c.axis) << c.modes[0] << "," << c.modes[1];
    }
}

TEST_F(TrendWindows, CurveCheckFindsTheOffendingCurve) {
    CTrendBufferData* first = AddBuffer(1, 0);
    AddBuffer(2, 0);
    CTrendWndData window;
    window.AddCurve(Curve(1));
    window.AddCurve(Curve(2));
    // The check writes the zero-based place of the first offending curve here; -1 cannot be
    // mistaken for one.
    int index = -1;
    EXPECT_TRUE(window.CheckCurveBuffers(index, host.buffers, nullptr));

    first->SetSamplingMode(1);  // events on a time axis
    EXPECT_FALSE(window.CheckCurveBuffers(index, host.buffers, nullptr));
    EXPECT_EQ(index, 0);
    // Put back so that curve 0 is in order again and the next failure can only come from curve 1.
    first->SetSamplingMode(0);

    // No buffer has id 9, so the reference itself is at fault, not the sampling mode.
    window.GetCurve(1)->SetBuffer(9, "gone");
    EXPECT_FALSE(window.CheckCurveBuffers(index, host.buffers, nullptr));
    EXPECT_EQ(index, 1);
}

TEST_F(TrendWindows, FloatBuffersTurnTheYRangeIntoFloats) {
    TestImage image{environment.document};
    // Its constructor makes it the current controller manager, so the format word set below is
    // what a driver reports for every field from here on.
    FormatWordControllers controllers;
    controllers.word = kFloatFormatWord;
    // Holds the buffers as they were before an edit. The range is converted when the buffer of the
    // same id changes between float and other data, so the old entry carries id 1 as well.
    CTrendBufferVector previous;
    auto* before = new CTrendBufferData;
    before->SetId(1);
    before->SetFlag(TRENDBUF_SAMPLED_IS_PLC, false);
    previous.Append(before);
    AddBuffer(1, 0);  // samples a controller value of the float format
    CTrendWndData window;
    window.AddCurve(Curve(1));
    int index = -1;
    ASSERT_TRUE(window.CheckCurveBuffers(index, host.buffers, &previous));
    const sTRENDCURVEREC& curve = window.GetCurve(0)->GetCurveRecord();
    // The fields are 32-bit integers that hold the bits of a float: an upper limit of 50 becomes
    // 0x42480000, which reads as 50.0f only through a bit cast.
    EXPECT_EQ(std::bit_cast<float>(Value(curve.yMin)), 0.0f);
    EXPECT_EQ(std::bit_cast<float>(Value(curve.yMax)), 50.0f);
    // And back to integers when the buffer no longer samples floats.
    host.buffers.Buffers()[0]->SetFlag(TRENDBUF_SAMPLED_IS_PLC, false);
    // Both flags are swapped, so the old buffer is now the one with floats and the new one is not.
    // That is the reverse change, and it takes the limit back to the plain integer 50.
    before->SetFlag(TRENDBUF_SAMPLED_IS_PLC, true);
    ASSERT_TRUE(window.CheckCurveBuffers(index, host.buffers, &previous));
    EXPECT_EQ(Value(curve.yMax), 50);
    // This vector is local and outside the fixture's clean-up, so its buffer has to be released
    // here.
    previous.DeleteAll();
    model::SetCurrentControllerMgr(&environment.controllers);
}

TEST_F(TrendWindows, WindowsAndCurvesNameTheirVariables) {
    CPageData page;
    auto* first = new CTrendWndData;
    // The number comes from the windows already on the page. An empty page gives TW1, and the
    // window joins the page only after it has its names.
    first->AssignWindowVariableNames(&page);
    EXPECT_EQ(first->GetXMinName(), "TW1.XMin");
    EXPECT_EQ(first->GetXMaxName(), "TW1.XMax");
    EXPECT_EQ(first->GetXCurName(), "TW1.XCur");
    page.GetList(model::PageList::TouchCells).push_back(first);

    CTrendWndData second;
    // The page now holds a window named TW1, so the next free number is 2.
    second.AssignWindowVariableNames(&page);
    EXPECT_EQ(second.GetXMinName(), "TW2.XMin");
    auto curve = Curve(1);
    second.AssignCurveVariableNames(*curve);
    EXPECT_EQ(curve->GetYMinName(), "TW2.C1.YMin");
    EXPECT_EQ(curve->GetYCurName(), "TW2.C1.YCur");
    EXPECT_EQ(curve->GetYMaxName(), "TW2.C1.YMax");
    // Curve numbers move on only when a curve is in the window. Naming the next curve before this
    // call would give C1 twice.
    second.AddCurve(std::move(curve));
    auto next = Curve(1);
    second.AssignCurveVariableNames(*next);
    EXPECT_EQ(next->GetYMinName(), "TW2.C2.YMin");
}

TEST_F(TrendWindows, CurveStyleIsHeldToItsRange) {
    CTrendCurveData curve;
    // The style byte holds the size in its low four bits and the draw style in the high four. A
    // size of 3 is out of range and leaves 0.
    curve.SetSize(3);
    EXPECT_EQ(curve.GetCurveRecord().style & 0x0F, 0);
    curve.SetSize(2);
    // 8 is one past the last draw style; it leaves 0 in the high bits and must not disturb the
    // size of 2 below them.
    curve.SetDrawStyle(8);
    EXPECT_EQ(curve.GetCurveRecord().style >> 4, 0);
    EXPECT_EQ(curve.GetSize(), 2);
    curve.SetDrawStyle(7);
    EXPECT_EQ(curve.GetDrawStyle(), 7);
    // Written straight into the record, past the setters, as loaded data could be. The getters
    // check the range too: high half 8 reads as style 0, and in 0x25 the low half 5 reads as size
    // 0.
    curve.GetCurveRecord().style = 0x82;
    EXPECT_EQ(curve.GetDrawStyle(), 0);
    curve.GetCurveRecord().style = 0x25;
    EXPECT_EQ(curve.GetSize(), 0);
}

TEST_F(TrendWindows, PlacementKeepsToThePanelLimits) {
    UseModel("MaxTrendCurvesOnPage=8\nMaxTrendWindowsOnPage=3\n");
    AddBuffer(1, 0);
    CPageData page;
    // Two windows of three curves put 6 curves on the page, against limits of 8 curves and 3
    // windows.
    for (int w = 0; w < 2; ++w) {
        auto* onPage = new CTrendWndData;
        for (int c = 0; c < 3; ++c) onPage->AddCurve(Curve(1));
        page.GetList(model::PageList::TouchCells).push_back(onPage);
    }
    CTrendWndData three, two;
    for (int c = 0; c < 3; ++c) three.AddCurve(Curve(1));
    for (int c = 0; c < 2; ++c) two.AddCurve(Curve(1));
    std::vector<std::string> shown;
    // The presenter records the text and answers at once, so no box waits for a user. It refers to
    // the local list, so the former presenter must be back before the test ends.
    const auto previous = win32::setMessageBoxPresenter([&](const win32::MessageBoxRequest& r) {
        shown.push_back(r.text);
        return IDOK;
    });
    // 6 + 3 = 9 curves is over the limit of 8, while 6 + 2 = 8 just fits.
    EXPECT_FALSE(three.CanPlace({}, &page, true));
    EXPECT_TRUE(two.CanPlace({}, &page, true));
    // Without curves of its own it leaves the curve count at 8, so only the window limit can
    // refuse it: two on the page, one placed along with it and this one make 4.
    CTrendWndData empty;
    EXPECT_FALSE(empty.CanPlace({&two}, &page, true)) << "the window limit";
    win32::setMessageBoxPresenter(previous);
    // Only the two refusals may speak; the placement that fits shows nothing.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Can not create Curve. Panel supports maximum of  8 curves in a page.");
    EXPECT_EQ(shown[1], "Can not place the Trend. Panel supports maximum of  3 trend windows on a page for this panel");
}

TEST_F(TrendWindows, VariableUsesBalanceThroughAddReplaceAndRemove) {
    CTrendWndData window;
    window.AssignWindowVariableNames(nullptr);
    for (int c = 0; c < 2; ++c) {
        auto curve = Curve(1);
        window.AssignCurveVariableNames(*curve);
        window.AddCurve(std::move(curve));
    }
    ASSERT_TRUE(window.AddToDocument(&environment.document));
    // Three names for the window and three for each of two curves: 3 + 2 * 3 = 9.
    EXPECT_EQ(host.variables.GetCount(), 9);

    // The edited copy swaps its second curve for a new one: same count.
    CTrendWndData edited(window);
    edited.ReleaseCurveVariable(1, false);
    auto replacement = Curve(1);
    // Names unlike those of the curve it replaces, so the use counts can tell the old curve from
    // the new one.
    replacement->SetVariableNames("TW1.C7.YMin", "TW1.C7.YCur", "TW1.C7.YMax");
    edited.AddCurve(std::move(replacement));
    // The old window is passed along so that its uses can be given back while those of the edited
    // copy are counted: C2 falls to 0, C7 rises to 1 and the total stays at 9.
    edited.ReplaceInDocument(&environment.document, window);
    EXPECT_EQ(host.variables.GetUseCount("TW1.C2.YMax"), 0);
    EXPECT_EQ(host.variables.GetUseCount("TW1.C7.YMax"), 1);
    EXPECT_EQ(host.variables.GetCount(), 9);

    // The edited copy now stands for the window in the document, so it is the one to remove. A
    // total of 0 shows that nothing was counted twice or left over.
    edited.RemoveFromDocument(&environment.document);
    EXPECT_EQ(host.variables.GetCount(), 0);
}

TEST_F(TrendWindows, PageBufferDrawnOnAnotherPageIsRefused) {
    CTrendBufferData* buffer = AddBuffer(1, 0, 2);
    host.pages.push_back(new CPageData(1));
    host.pages.push_back(new CPageData(2));
    auto* drawing = new CTrendWndData;
    drawing->AddCurve(Curve(1));
    // Pages are numbered from 1 but stored from 0, so pages[1] is page 2.
    host.pages[1]->GetList(model::PageList::TouchCells).push_back(drawing);
    EXPECT_FALSE(buffer->IsUsableOnPage(host.pages, 1));
    EXPECT_TRUE(buffer->IsUsableOnPage(host.pages, 2));
    int slot = -2;
    EXPECT_TRUE(buffer->FindUsingWindow(host.pages, &slot));
    // The slot is the place of the page in the list, 1 for page 2, not the page number and not the
    // window's place on its page, which is 0.
    EXPECT_EQ(slot, 1);
    buffer->SetName("Renamed");
    // Each curve holds its own copy of the buffer name, so a new name reaches the curves only
    // through this walk over the pages.
    buffer->RenameCurves(host.pages);
    EXPECT_EQ(drawing->GetCurve(0)->GetBufferName(), "Renamed");

    CTrendWndData window;  // the editor's current page is page 1
    window.AddCurve(Curve(1));
    EXPECT_FALSE(window.AddToDocument(&environment.document));
    EXPECT_EQ(host.variables.GetCount(), 0);
}

TEST_F(TrendWindows, ArchiveKeepsWindowAndCurves) {
    CTrendWndData window;
    window.GetWindowRecord().titleAlign = 3;
    window.GetWindowRecord().plot[1] = 15;
    window.GetWindowRecord().xRangeSamples = 600;
    window.yGrid = 1;
    window.yGridMarks = 4;
    // Names are given before saving because the archive carries them as text; the reloaded window
    // is never asked to assign any.
    window.AssignWindowVariableNames(nullptr);
    auto curve = Curve(4);
    curve->SetDrawStyle(3);
    curve->GetCurveRecord().yMax = 75;
    window.AssignCurveVariableNames(*curve);
    window.AddCurve(std::move(curve));
    const std::vector<BYTE> bytes = SerializeToBytes(window);

    CTrendWndData reloaded;
    SerializeFromBytes(reloaded, bytes);
    EXPECT_EQ(reloaded.GetWindowRecord().titleAlign, 3);
    EXPECT_EQ(Value(reloaded.GetWindowRecord().plot[1]), 15);
    EXPECT_EQ(Value(reloaded.GetWindowRecord().xRangeSamples), 600);
    EXPECT_EQ(reloaded.yGridMarks, 4);
    ASSERT_EQ(reloaded.GetCurveCount(), 1);
    EXPECT_EQ(reloaded.GetCurve(0)->GetBufferId(), 4);
    EXPECT_EQ(reloaded.GetCurve(0)->GetBufferName(), "B4");
    EXPECT_EQ(reloaded.GetCurve(0)->GetDrawStyle(), 3);
    EXPECT_EQ(Value(reloaded.GetCurve(0)->GetCurveRecord().yMax), 75);
    EXPECT_EQ(reloaded.GetXMinName(), "TW1.XMin");
    EXPECT_EQ(reloaded.GetCurve(0)->GetYMinName(), "TW1.C1.YMin");

    // Tells whether loading throws an archive exception. These are thrown as pointers and must be
    // released with Delete; any other exception passes through and fails the test.
    auto fails = [](std::vector<BYTE> input) {
        CTrendWndData target;
        try {
            SerializeFromBytes(target, std::move(input));
        } catch (CArchiveException* e) {
            e->Delete();
            return true;
        }
        return false;
    };
    // Cut short early, further on and by a single last byte: each has to end in an exception, not
    // in a half-filled window.
    for (std::size_t keep : {std::size_t{40}, std::size_t{500}, bytes.size() - 1})
        EXPECT_TRUE(fails({bytes.begin(), bytes.begin() + static_cast<long>(keep)})) << keep;
    // A curve count beyond the record's byte is refused.
    std::vector<BYTE> tooMany = bytes;
    // The curve: version word, record, its name "B4", two empty texts and
    // three names of 11 characters.
    const std::size_t curveBytes = 2 + 400 + (4 + 2) + 4 + 4 + 3 * (4 + 11);
    // The curve takes 2 + 400 + 6 + 4 + 4 + 45 = 461 bytes at the very end, and the four-byte
    // count stands just before it, 465 bytes from the end.
    const std::size_t count = bytes.size() - curveBytes - 4;
    // Proves the offset before the byte is changed. If the layout ever shifts, the test stops here
    // instead of damaging some other field.
    ASSERT_EQ(tooMany[count], 1);
    // The second lowest byte makes the count 0x7F01, or 32513, far more than one byte can hold.
    tooMany[count + 1] = 0x7F;
    EXPECT_TRUE(fails(tooMany));
}

// The archive block as clipboard and catalogue files hold it: every field
// the window keeps at its place, every other byte zero, and the whole
// archive the same bytes again after a load.
TEST_F(TrendWindows, ArchiveBlockCarriesEachFieldInItsPlace) {
    CTrendWndData window;
    sTRENDWNDREC& r = window.GetWindowRecord();
    // Also the landmark for finding the block: its low byte comes first in the archive, so the
    // search below looks for 8D 7C 6B 5A.
    r.long291 = 0x5A6B7C8D;
    r.byte295 = 0x95;
    r.byte300 = 0xA0;
    r.titleAlign = 2, r.titleColour = 0x33;
    r.titleFont[0] = 14;  // the height
    r.flags = 0x0102;
    r.frameWidth = 3, r.frameColour = 0x36, r.background = 0x37, r.byte368 = 0x38;
    r.word369 = 0x3691;
    r.bytes371[0] = 0x71, r.bytes371[1] = 0x72;
    r.secondFont[0] = 15;
    r.colour433 = 0x43, r.bytes434[0] = 0x34, r.bytes434[1] = 0x35, r.bytes434[2] = 0x36;
    r.plot[0] = 10, r.plot[1] = 20, r.plot[2] = 90, r.plot[3] = 0x10050;  // only the low word travels
    r.plotFrameWidth = 2, r.plotFrameColour = 0x54, r.plotBackground = 0x55, r.colour456 = 0x56;
    r.thirdFont[0] = 16;
    r.byte521 = 0x21, r.byte526 = 0x26;
    // A negative value shows that all four bytes and the sign are kept: F1 FD FF FF in the
    // archive.
    r.long527 = -527;
    r.xRangeSamples = 600;
    r.xStepSamples = 0x7655;
    r.onPlc = 1;
    r.touch.revision = 0x0203;
    r.long768 = 0x00768768;
    // Every byte in these runs differs, so a swapped or shifted group shows up in the comparison.
    for (int i = 0; i < 8; ++i) r.bytes772[i] = static_cast<BYTE>(0xC0 + i);
    for (int i = 0; i < 4; ++i) {
        r.xRangeTime[i] = static_cast<BYTE>(0xD0 + i);
        r.bytes784[i] = static_cast<BYTE>(0xD4 + i);
        r.xStepTime[i] = static_cast<BYTE>(0xE0 + i);
        r.bytes792[i] = static_cast<BYTE>(0xE4 + i);
    }
    r.xCursorColour = 0x08, r.xGrid = 0x0813, r.xGridColour = 0x17, r.byte818 = 0x18, r.xGridMarks = 0x19;
    window.yGrid = 3, window.yGridMarks = 5, window.yGridColour = 0x0C;
    window.AssignWindowVariableNames(nullptr);
    const std::vector<BYTE> bytes = SerializeToBytes(window);

    const BYTE head[] = {0x8D, 0x7C, 0x6B, 0x5A};
    const auto found = std::search(bytes.begin(), bytes.end(), std::begin(head), std::end(head));
    ASSERT_NE(found, bytes.end());
    const std::size_t start = static_cast<std::size_t>(found - bytes.begin());
    // The block of 819 bytes, the two zero words of 8 and the 6 bytes of Y grid data must all be
    // there before anything is read relative to the landmark.
    ASSERT_GE(bytes.size(), start + 819 + 8 + 6);
    const struct {
        std::size_t offset, width;
        long long value;
    } places[] = {
        {0, 4, 0x5A6B7C8D}, {4, 1, 0x95},   {5, 1, 0xA0},     {6, 1, 2},        {7, 1, 0x33},     {8, 1, 14},
        {58, 2, 0x0102},    {60, 1, 3},     {61, 1, 0x36},    {62, 1, 0x37},    {63, 1, 0x38},    {64, 2, 0x3691},
        {66, 1, 0x71},      {67, 1, 0x72},  {68, 1, 15},      {118, 1, 0x43},   {119, 1, 0x34},   {120, 1, 0x35},
        {121, 1, 0x36},     {122, 2, 10},   {124, 2, 20},     {126, 2, 90},     {128, 2, 0x50},   {130, 1, 2},
        {131, 1, 0x54},     {132, 1, 0x55}, {133, 1, 0x56},   {134, 1, 16},     {184, 1, 0x21},   {185, 1, 0x26},
        {186, 4, -527},     {190, 4, 600},  {416, 2, 0x7655}, {418, 4, 1},      {422, 4, 0x0203}, {426, 4, 0x00768768},
        {454, 4, 0x08},     {458, 4, 0x0813}, {462, 4, 0x17}, {466, 4, 0x18},   {470, 4, 0x19},
    };
    // Starts as zeros so that any byte the window writes outside the listed places fails the
    // comparison. Values go in lowest byte first: 0x7655 at 416 becomes 55 76.
    std::vector<BYTE> expected(819, 0);
    for (const auto& place : places)
        for (std::size_t i = 0; i < place.width; ++i)
            expected[place.offset + i] = static_cast<BYTE>(static_cast<unsigned long long>(place.value) >> (8 * i));
    // In the archive each range and step time is followed by its companion bytes. The 24 bytes
    // fill 430 to 453, right up to the cursor colour at 454.
    const BYTE times[24] = {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xD0, 0xD1, 0xD2, 0xD3,
                            0xD4, 0xD5, 0xD6, 0xD7, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7};
    std::copy(std::begin(times), std::end(times), expected.begin() + 430);
    // The fonts' 50-byte form beyond the height, and the X range field
    // records, are what a new window has: taken from the same bytes.
    for (std::size_t font : {8, 68, 134})
        std::copy(found + font + 1, found + font + 50, expected.begin() + font + 1);
    // These 222 bytes come from the output itself, so the comparison below cannot fail on them;
    // only the hash at the end guards their content.
    std::copy(found + 194, found + 416, expected.begin() + 194);
    EXPECT_EQ(std::vector<BYTE>(found, found + 819), expected);
    // After the block: two zero words, the Y grid and its marks and colour.
    const BYTE after[] = {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 5, 0x0C};
    EXPECT_TRUE(std::equal(std::begin(after), std::end(after), found + 819));

    CTrendWndData reloaded;
    SerializeFromBytes(reloaded, bytes);
    EXPECT_EQ(SerializeToBytes(reloaded), bytes);
    // Covers the whole archive, including the parts copied from the output above. A different
    // value means that the bytes of saved files have changed; the message prints the new hash and
    // the length.
    EXPECT_EQ(Fnv1a(bytes), kPinnedWindowArchive) << std::hex << Fnv1a(bytes) << " of " << std::dec << bytes.size();
}

TEST_F(TrendWindows, ImageRecordCarriesTheCurves) {
    // Sampling mode 2 is what makes onPlc come out as 1 below, as the test never sets it.
    AddBuffer(1, 2);
    CTrendWndData window;
    window.yGrid = 1;
    window.yGridColour = 6;
    window.AddCurve(Curve(1));
    window.AddCurve(Curve(1));
    const VADDR address = window.NewRecord();
    // A view of the image's own memory, not a copy: what the next two calls write is what the
    // stored record shows and what the window is rebuilt from.
    auto bytes = win32::resolve(address, TRENDWNDREC_SIZE);
    window.CopyRecordOut(*reinterpret_cast<sTOUCHREC*>(bytes.data()));
    window.StoreObjectRecord(bytes, nullptr, 1);
    const auto& stored = *reinterpret_cast<const sTRENDWNDREC*>(bytes.data());
    EXPECT_EQ(stored.curveCount, 2);
    EXPECT_EQ(stored.onPlc, 1);

    // The factory returns an object the caller owns, so it goes straight into a smart pointer; the
    // cast pointer below only looks at it.
    std::unique_ptr<CTouchCellData> rebuilt(model::CreateTouchObjectFromRecord(bytes, nullptr, 1));
    auto* loaded = dynamic_cast<CTrendWndData*>(rebuilt.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetCurveCount(), 2);
    EXPECT_EQ(loaded->GetCurve(1)->GetBufferName(), "B1");
    EXPECT_EQ(loaded->yGridColour, 6);
    EXPECT_EQ(Value(loaded->GetWindowRecord().curves), 0u) << "the chunk's own record keeps no array";
    // Comes last because the byte view and the stored record both lie in this memory.
    model::FreeTouchRecord(address);
}

TEST_F(TrendWindows, CommitAndRebuildKeepBuffersWindowsAndMeters) {
    environment.panel.capabilityFlags = 0x18;  // trends and meters
    sPROJECT project{};
    CTouchFolderData folder;
    // The folder goes into the image before the pages and buffers, and is released again by
    // FreeImageFolder at the end.
    ASSERT_TRUE(folder.StoreToImage(project, PROJECTEXT_LAYOUT_OBJECT_LISTS, nullptr, host.variables));
    CTouchCellVector page;
    auto* window = new CTrendWndData;
    window->AssignWindowVariableNames(nullptr);
    window->yGridMarks = 5;
    for (WORD id : {1, 2}) {
        auto curve = Curve(id);
        // Gives the curves colours 4 and 5, so the check on the second one also shows that the
        // curves kept their order.
        curve->GetCurveRecord().colour = static_cast<BYTE>(id + 3);
        window->AssignCurveVariableNames(*curve);
        window->AddCurve(std::move(curve));
    }
    auto* meter = new CMeterInstrumentData;
    meter->SetCaption(0, "Pressure");
    meter->GetMeterRecord().displayMax = 250;
    page.push_back(window);
    page.push_back(meter);
    std::vector<model::TouchPage> pages{{1, &page}};
    ASSERT_TRUE(model::StoreTouchPages(project, pages));
    AddBuffer(1, 0, 0)->SetName("Global");
    AddBuffer(2, 0, 2)->SetName("Second page");
    // One buffer has page 0 and the other page 2. After both store calls, loading must bring back
    // exactly these two, neither lost nor doubled.
    ASSERT_TRUE(host.buffers.StoreToImageV4(project));
    ASSERT_TRUE(host.buffers.StorePageBuffers(project));

    std::vector<model::TouchPage> loaded = model::LoadTouchPages(project);
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_EQ(loaded[0].list->size(), 2u) << "the page's buffer is no page object";
    const CTrendWndData* windowBack = nullptr;
    const CMeterInstrumentData* meterBack = nullptr;
    // Objects are picked out by type, so the test does not depend on their order in the loaded
    // list.
    for (CObDataChunk* object : *loaded[0].list) {
        if (auto* w = dynamic_cast<CTrendWndData*>(object)) windowBack = w;
        if (auto* m = dynamic_cast<CMeterInstrumentData*>(object)) meterBack = m;
    }
    ASSERT_NE(windowBack, nullptr);
    ASSERT_NE(meterBack, nullptr);
    ASSERT_EQ(windowBack->GetCurveCount(), 2);
    EXPECT_EQ(windowBack->GetCurve(1)->GetBufferName(), "B2");
    EXPECT_EQ(windowBack->GetCurve(1)->GetCurveRecord().colour, 5);
    EXPECT_EQ(windowBack->GetCurve(1)->GetYMaxName(), "TW1.C2.YMax");
    EXPECT_EQ(windowBack->GetXMinName(), "TW1.XMin");
    EXPECT_EQ(windowBack->yGridMarks, 5);
    EXPECT_EQ(meterBack->GetCaption(0), "Pressure");
    EXPECT_EQ(Value(meterBack->GetMeterRecord().displayMax), 250);

    CTrendBufferVector buffers;
    buffers.LoadFromProject(project);
    ASSERT_EQ(buffers.Buffers().size(), 2u);
    EXPECT_EQ(buffers.FindById(1)->GetName(), "Global");
    EXPECT_EQ(buffers.FindById(2)->GetName(), "Second page");
    EXPECT_EQ(buffers.FindById(2)->GetPage(), 2);
    buffers.DeleteAll();
    // The loaded page lists are raw pointers and belong to the caller.
    for (auto& entry : loaded) delete entry.list;
    CTouchFolderData::FreeImageFolder(project);
}

TEST_F(TrendWindows, TitleLanguagesFollowTheProject) {
    TestImage image{environment.document};
    image.AddLanguages(2);
    CTrendWndData window;
    window.SetTextFromImport(0, "Oven");
    EXPECT_EQ(window.SetTextFromImport(1, "Ofen"), "");
    EXPECT_EQ(window.GetTextForExport(1), "Ofen");
    // Moves the second text to the front: Oven, Ofen becomes Ofen, Oven. Deleting the first then
    // leaves Oven in its place.
    window.MoveLanguage(1, 0, 0);
    EXPECT_EQ(window.GetTextForExport(0), "Ofen");
    window.DeleteLanguage(0);
    EXPECT_EQ(window.GetTextForExport(0), "Oven");
    CMeterInstrumentData meter;
    meter.SetTextFromImport(1, "Druck");
    EXPECT_EQ(meter.GetTextForExport(1), "Druck");
}

// ---- the page list's checks before an image is written ---------------------

class PageChecks : public TrendWindows {
protected:
    // Page 1 with a window of curves on buffers 1 and 9 (9 is missing).
    CTrendWndData& WindowWithMissingBuffer() {
        AddBuffer(1, 0);
        host.pages.push_back(new CPageData(1));
        auto* window = new CTrendWndData;
        window->AssignWindowVariableNames(nullptr);
        for (WORD id : {1, 9}) {
            auto curve = Curve(id);
            window->AssignCurveVariableNames(*curve);
            window->AddCurve(std::move(curve));
        }
        host.pages[0]->GetList(model::PageList::TouchCells).push_back(window);
        // Counts the names of the window and of both curves, 9 in all, even though one curve has
        // no buffer.
        window->AddToDocument(&environment.document);
        return *window;
    }
    std::vector<std::string> shown;
    // Read at each call through the captured object, so a test can change the answer after the
    // presenter is installed.
    int answer = IDYES;
    win32::MessageBoxPresenter saved = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& r) {
        shown.push_back(r.text);
        return answer;
    });
    // The presenter holds a pointer to this object, so the former one has to be back before the
    // object goes.
    ~PageChecks() override { win32::setMessageBoxPresenter(saved); }
};

TEST_F(PageChecks, FixingATrendWindowRemovesTheOffendingCurve) {
    CTrendWndData& window = WindowWithMissingBuffer();
    EXPECT_EQ(host.variables.GetCount(), 9);
    // The box is answered with yes, so the curve on buffer 9 is removed and the check passes. Its
    // three names go with it, 9 - 3 = 6.
    EXPECT_TRUE(host.pages.CheckTrendWindows(host.buffers));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Trend viewer '" + window.GetDefaultName() +
                            "' on page 1 references undefined or incorrectly defined trend buffer 'B9'.\n\nDo you "
                            "want to check and fix this trend viewer?");
    ASSERT_EQ(window.GetCurveCount(), 1);
    EXPECT_EQ(window.GetCurve(0)->GetBufferId(), 1);
    EXPECT_EQ(host.variables.GetCount(), 6) << "the removed curve's names are given back";
}

TEST_F(PageChecks, DecliningTheFixLeavesTheWindowAndFails) {
    // Set before the check runs: a refusal must fail the check and leave both curves, including
    // the bad one, in place.
    answer = IDNO;
    CTrendWndData& window = WindowWithMissingBuffer();
    EXPECT_FALSE(host.pages.CheckTrendWindows(host.buffers));
    EXPECT_EQ(window.GetCurveCount(), 2);
}

TEST_F(PageChecks, MetersAndTrendMemoryOfThePages) {
    host.pages.push_back(new CPageData(1));
    auto* meter = new CMeterInstrumentData;
    meter->GetMeterRecord().a1 = 2;
    host.pages[0]->GetList(model::PageList::TouchCells).push_back(meter);
    // Reaches meters through the pages' lists, so the meter has to be on a page before this call.
    host.pages.UpdateMeterScales();
    EXPECT_EQ(Value(meter->GetMeterRecord().scaledMax), 50);

    AddBuffer(1, 0)->SetFlag(TRENDBUF_SAMPLED_IS_PLC, false);
    // At four bytes a sample, 1000 samples need the 4000 bytes named in the message.
    host.buffers.Buffers()[0]->SetSamples(1000);
    EXPECT_FALSE(host.pages.CheckTrendBufferMemory(host.buffers)) << "4000 bytes and no memory";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Total size of all trend buffers exceeds available memory for 4000 bytes.\nPlease correct the "
                        "sample size.");
}

}  // namespace
