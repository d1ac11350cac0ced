/*
 * Runs pastes of object archives against real pages and compares the page afterwards. A test
 * builds an archive from temporary objects or from an object on the page, describes the
 * destination with Target, calls PasteObjectArchive and reads the result back through
 * CollectObjects. The commands that ran are kept in host.ran, and message boxes go to a presenter
 * that stores the text in shown and returns answer, so no dialog waits for a user. The last two
 * tests cover objects that own more than their rectangle: a button's key macro and a field's state
 * texts.
 */
#include "model/touch/OldTouchCellData.h"

#include <gtest/gtest.h>

#include "model/fields/AttributeField.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/ValueTextFolder.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/macros/ParameterlessPrimitives.h"
#include "model/macros/PrimitiveDataVector.h"

#include "PageEditFixture.h"
#include "pageview/commands/ObjectCmds.h"
#include "pageview/clipboard/ObjectPaste.h"
#include "win32/messagebox.h"

namespace {

class ObjectPasteTest : public PageEditTest {
protected:
    ObjectPasteTest() {
        // The lambda captures this, so it must not stay installed longer than the fixture lives.
        // The presenter it replaces is kept and put back by the destructor.
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            shown.push_back(request.text);
            return answer;
        });
        // The panel's cell size equals the 8 x 16 cells that Target passes on, so an archive
        // written for 8 x 16 cells is pasted without rescaling.
        env.panel.pixelAddressed = true;
        env.panel.charWidth = 8;
        env.panel.charHeight = 16;
        // No change of panel model is under way: objects keep their cells.
        env.editor.previous = {8, 16};
    }
    ~ObjectPasteTest() override { win32::setMessageBoxPresenter(previous_); }

    // A graphic panel page of 240 x 128 pixels with 8 x 16 cells.
    PasteTarget Target(bool graphic = true) {
        // The target reads pageObjects itself and not a snapshot: ThePageLimitRefusesBeforeReading
        // changes the list after calling Target and the paste sees the change. A further call to
        // Target therefore also alters what an earlier target sees.
        pageObjects.clear();
        Page().CollectObjects(pageObjects);
        return PasteTarget{&host, 1, {pageObjects, {0, 0, 240, 128}, graphic, nullptr}, {8, 16}, {8, 16}, false,
                           false, {}};
    }
    std::vector<BYTE> ArchiveOf(std::vector<model::Rect> rects, ArchivePanel panel) {
        CObDataChunkVector chunks;
        for (const model::Rect& rect : rects) {
            // The chunk list holds bare pointers. The objects belong to sources_, and growth of
            // that vector moves only the owning pointers, so addresses already in chunks stay
            // valid.
            sources_.push_back(std::make_unique<TestObject>(10, 6, rect));
            chunks.push_back(sources_.back().get());
        }
        return WriteChunkArchive(chunks, panel);
    }
    std::vector<model::Rect> PageRects() {
        CObDataChunkVector all;
        Page().CollectObjects(all);
        std::vector<model::Rect> rects;
        for (CObDataChunk* object : all) rects.push_back(object->GetRect());
        return rects;
    }

    CObDataChunkVector pageObjects;
    std::vector<std::string> shown;
    // A test sets this before the paste, because the presenter reads it at the moment a box is
    // shown.
    int answer = IDOK;

private:
    std::vector<std::unique_ptr<TestObject>> sources_;
    win32::MessageBoxPresenter previous_;
};

// The archive's top left corner (8, 16) goes to (48, 64), so both objects move by (40, 48): the
// second one's (24, 32) becomes (64, 80). Both arrive through a single command, not one command
// per object.
TEST_F(ObjectPasteTest, PastedObjectsKeepTheirLayoutAtThePastePoint) {
    const auto archive = ArchiveOf({{8, 16, 16, 32}, {24, 32, 32, 48}}, {8, 16, true});
    ASSERT_TRUE(PasteObjectArchive(Target(), archive, {48, 64}));
    EXPECT_EQ(PageRects(), (std::vector<model::Rect>{{48, 64, 56, 80}, {64, 80, 72, 96}}));
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(host.ran[0]->GetTypeID(), static_cast<UINT>(PAVCMD_INSERT_CHUNK_LIST));
}

// The source has 6 x 8 cells, so a rectangle of 12 x 16 pixels covers 2 x 2 cells. On 8 x 16 cells
// that makes 16 x 32 pixels, from (40, 48) to (56, 80).
TEST_F(ObjectPasteTest, ACharacterPanelArchiveIsRescaledOnAGraphicPanel) {
    const auto archive = ArchiveOf({{12, 16, 24, 32}}, {6, 8, false});
    ASSERT_TRUE(PasteObjectArchive(Target(), archive, {40, 48}));
    EXPECT_EQ(PageRects(), (std::vector<model::Rect>{{40, 48, 56, 80}}));
}

TEST_F(ObjectPasteTest, OneObjectTakesTheMarkedBlock) {
    const auto archive = ArchiveOf({{0, 0, 8, 16}}, {8, 16, true});
    PasteTarget target = Target();
    // A marked block decides both place and size: the 8 x 16 object becomes 24 x 16 at (16, 16),
    // and the paste point (0, 0) is not used.
    target.block = {16, 16, 40, 32};
    ASSERT_TRUE(PasteObjectArchive(target, archive, {0, 0}));
    EXPECT_EQ(PageRects(), (std::vector<model::Rect>{{16, 16, 40, 32}}));
}

TEST_F(ObjectPasteTest, ThePageLimitRefusesBeforeReading) {
    const auto archive = ArchiveOf({{0, 0, 8, 16}, {0, 0, 8, 16}, {0, 0, 8, 16}, {0, 0, 8, 16}, {0, 0, 8, 16}},
                                   {8, 16, true});
    PasteTarget target = Target();
    // 1996 entries plus the 5 in the archive make 2001, one over the limit. The entries are null,
    // so the refusal has to come from the count alone, before any object in the list is touched.
    pageObjects.assign(1996, nullptr);
    EXPECT_FALSE(PasteObjectArchive(target, archive, {0, 0}));
    EXPECT_EQ(shown, std::vector<std::string>{
                         "Can not place the Object. Panel supports maximum of  2000  Objects in a page."});
    EXPECT_TRUE(host.ran.empty());
}

TEST_F(ObjectPasteTest, DamagedArchivesLeaveThePageAlone) {
    Add({0, 0, 8, 16});
    auto archive = ArchiveOf({{0, 0, 8, 16}, {8, 0, 16, 16}}, {8, 16, true});
    // Half an archive must fail as a whole: no object that could still be read is placed, no
    // command runs and no box appears.
    archive.resize(archive.size() / 2);
    EXPECT_FALSE(PasteObjectArchive(Target(), archive, {0, 0}));
    EXPECT_EQ(Page().GetObjectCount(), 1);
    EXPECT_TRUE(host.ran.empty());
    EXPECT_TRUE(shown.empty());
}

// The second object spans 200 to 264 on a page 240 wide. Yes cuts it to end at 240, No leaves it
// out, and Cancel drops the whole paste, including the first object, which would fit.
TEST_F(ObjectPasteTest, ObjectsPastPageEdgeAreResizedSkippedOrTheWholePasteCancelled) {
    const auto archive = ArchiveOf({{0, 0, 8, 16}, {200, 0, 264, 16}}, {8, 16, true});
    struct Case {
        int answer;
        BOOL pasted;
        std::vector<model::Rect> rects;
    };
    const Case cases[] = {
        {IDYES, TRUE, {{0, 0, 8, 16}, {200, 0, 240, 16}}},
        {IDNO, TRUE, {{0, 0, 8, 16}}},
        {IDCANCEL, FALSE, {}},
    };
    for (const Case& c : cases) {
        CObDataChunkVector all;
        Page().CollectObjects(all);
        // Emptying the page first keeps the objects of one case out of the rectangles expected in
        // the next.
        Page().RemoveObjects(nullptr, all, true);
        host.ran.clear();
        shown.clear();
        answer = c.answer;
        EXPECT_EQ(PasteObjectArchive(Target(), archive, {0, 0}), c.pasted) << c.answer;
        EXPECT_EQ(PageRects(), c.rects) << c.answer;
        ASSERT_EQ(shown.size(), 1u);
        // The compared prefix is 31 characters long. It counts one object, since only the second
        // of the two crosses the edge.
        EXPECT_EQ(shown[0].substr(0, 31), "The size and position of 1 no. ");
    }
}

// On 8 x 16 cells, 13 rounds down to 8 and 21 to 16. A graphic panel does this only with
// snapToGrid set, whereas a character panel does it even without.
TEST_F(ObjectPasteTest, PastePointsSnapDownOrToCells) {
    PasteTarget target = Target();
    EXPECT_EQ(PastePoint(target, {13, 21}), (model::Point{13, 21}));
    target.snapToGrid = true;
    EXPECT_EQ(PastePoint(target, {13, 21}), (model::Point{8, 16}));
    EXPECT_EQ(PastePoint(Target(false), {13, 21}), (model::Point{8, 16}));
}

}  // namespace

namespace {

// A generic button copied from the page and pasted onto it again takes its
// macro along, under a key code of its own; a refused paste leaves none.
TEST_F(ObjectPasteTest, APastedGenericButtonKeepsItsMacroUnderANewKeyCode) {
    env.panel.touchScreen = true;
    // The host creates this list on the first request and returns the same one later, so the
    // macros added here are in the list the paste works with.
    CMacroKeyDataVector& keys = *host.GetPageKeyMacros(1);
    auto* original = new COldTouchCellData;
    original->SetDefaults();
    original->SetRectExact({0, 0, 16, 16});
    original->GetButtonRecord().action = OLDTOUCH_ACTION_MACRO;
    original->GetButtonRecord().keyCode = 3;
    original->SetOwningKeyList(&keys);
    // The macro's key code carries KEY_CODE_USER_BASE, while the button record holds the plain 3.
    // Both must name the same key for the button to have a macro.
    auto* macro = new CMacroKeyData(3 | KEY_CODE_USER_BASE);
    macro->GetPrimitiveList(2)->Append(new CPrimitiveEnterTimeDate);
    keys.Append(macro);
    ASSERT_TRUE(Page().AddObject(&host.services, original, false, true));

    const std::vector<BYTE> archive = WriteChunkArchive(CObDataChunkVector{original}, {8, 16, true});
    ASSERT_TRUE(PasteObjectArchive(Target(), archive, {64, 64}));
    CObDataChunkVector all;
    Page().CollectObjects(all);
    ASSERT_EQ(all.size(), 2u);
    // The pasted button is found by excluding the original, so the test does not depend on the
    // order in which the page returns its objects.
    auto* pasted = dynamic_cast<COldTouchCellData*>(all[0] == original ? all[1] : all[0]);
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted->GetButtonRecord().keyCode, original->GetButtonRecord().keyCode + 0);
    CMacroKeyData* copied = pasted->GetKeyMacro();
    ASSERT_NE(copied, nullptr) << "the macro came along";
    EXPECT_NE(copied, macro);
    EXPECT_EQ(copied->GetPrimitiveList(2)->GetCount(), 1);

    // Past the page's edge, and the user cancels: its macro goes again.
    const std::size_t before = keys.Keys().size();
    // The object is 16 wide, so pasting at 232 makes it end at 248, past the edge at 240, and the
    // question appears. The key list must then be as long as after the first, successful paste.
    answer = IDCANCEL;
    EXPECT_FALSE(PasteObjectArchive(Target(), archive, {232, 0}));
    EXPECT_EQ(keys.Keys().size(), before);
}

// An attribute field copied and pasted: the pasted one writes the state
// texts it came with, and the original keeps its own after the paste is
// removed again.
TEST_F(ObjectPasteTest, APastedAttributeFieldKeepsItsStateTexts) {
    // This image is a local, so it is destroyed before the fixture's destructor empties the pages.
    // Fields that use its project must be removed within the test.
    TestImage image{env.document};
    sPROJECT& project = image.Project();
    const std::vector<std::string> states = {"Pump off", "Pump on"};
    tagFIELDREC page = AttributeRecordWithStateTexts(project, states);
    auto* original = new CAttributeField;
    original->Init();
    original->LoadFromPageRecord(&page, nullptr, nullptr);
    // The folders of the local record are released once the field has loaded, so the texts
    // compared later must come from the field and not from this record.
    model::ReleaseValueTextFolders(page, &project);
    original->SetRectExact({0, 0, 32, 16});
    ASSERT_TRUE(Page().AddObject(&host.services, original, false, true));
    // Reads the texts by storing the field into a blank record, then releases what that record
    // received in the project. An object of another kind gives an empty list, which fails the
    // comparison without a null access.
    auto storedTexts = [&](CObDataChunk* object) {
        auto* field = dynamic_cast<CAttributeField*>(object);
        if (!field) return std::vector<std::string>{};
        tagFIELDREC target{};
        field->StoreToPageRecord(&target, nullptr);
        std::vector<std::string> texts = StateTextsOf(target, project);
        model::ReleaseValueTextFolders(target, &project);
        model::FreeOwnedParts(target, &project);
        return texts;
    };

    ASSERT_TRUE(PasteObjectArchive(Target(), WriteChunkArchive(CObDataChunkVector{original}, {8, 16, true}), {64, 64}));
    CObDataChunkVector all;
    Page().CollectObjects(all);
    ASSERT_EQ(all.size(), 2u);
    CObDataChunk* pasted = all[0] == original ? all[1] : all[0];
    EXPECT_EQ(storedTexts(pasted), states);
    // Removing the pasted field shows whether the two fields share their texts: if they did, the
    // original would lose its own here.
    Page().RemoveObjects(nullptr, CObDataChunkVector{pasted}, true);
    EXPECT_EQ(storedTexts(original), states);
    all.clear();
    Page().CollectObjects(all);
    Page().RemoveObjects(nullptr, all, true);  // before the image goes
}

}  // namespace
