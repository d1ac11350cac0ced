// Every controller address of every page object is walked for the project's
// re-addressing and for the revalidation after a controller setup change.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ModelTestSupport.h"
#include "model/pages/PageVector.h"
#include "model/pages/ShapeData.h"
#include "model/fields/NumericFields.h"
#include "model/touch/TextBoxData.h"

namespace {

// Logs every address the objects hand to the document, with its default word.
class LoggingDocument : public FakeDocument {
public:
    // Keeps the pointer rather than the address bytes, so a test can tell which object's record
    // the call came from. The result is 1 for every address.
    int ValidatePlcAddress(sPROJECT*, BYTE* address, int mode, int, BYTE) override {
        checked.emplace_back(address, mode);
        return 1;
    }
    std::vector<std::pair<BYTE*, int>> checked;
};

class PageAddressesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The logging document replaces the environment's for the length of a test. TearDown must
        // put the other back, as this one is destroyed before the environment.
        model::SetCurrentDoc(&document);
        pages.push_back(new CPageData);
        pages.push_back(new CPageData);
        field = new CNumericField;
        field->Init();
        pages[0]->GetList(model::PageList::Fields).push_back(field);
        box = new CTextBoxData;
        // Only objects with this flag take part in the address walk; bare is left without it as
        // the counterexample.
        box->GetRecord()->refFlags |= OBHDR_REF_PRESENT;
        pages[1]->GetList(model::PageList::TouchCells).push_back(box);
        bare = new CTextBoxData;
        pages[1]->GetList(model::PageList::TouchCells).push_back(bare);
        shape = new CRectData;
        shape->GetRecord()->refFlags |= OBHDR_REF_PRESENT;
        // The objects are spread over two pages and three kinds of list, so a walk that misses a
        // page or list shows up.
        pages[1]->GetList(model::PageList::SvgObjects).push_back(shape);
    }
    void TearDown() override {
        // The pages go first, while the document they were used with is still the current one.
        pages.DeleteAllPages();
        model::SetCurrentDoc(&environment.document);
    }
    static BYTE* referenceAddress(CObDataChunk* object) {
        return object->GetRecord()->fieldRef + FIELDREF_ADDRESS_OFFSET;
    }

    ModelEnvironment environment;
    LoggingDocument document;
    CPageVector pages;
    CNumericField* field = nullptr;
    CTextBoxData* box = nullptr;
    CTextBoxData* bare = nullptr;
    CRectData* shape = nullptr;
};

TEST_F(PageAddressesTest, EveryAddressOfEveryPageIsCheckedOnTheDefaultWord) {
    pages.ValidateAllAddresses(0x1003);
    // The order counts too: page by page, and within the second page the touch cells before the
    // drawn shapes. The field's address lies in its own field record, the other two in the
    // reference part of theirs.
    const std::vector<std::pair<BYTE*, int>> expected = {{field->GetFieldRecord()->address.bytes, 0x1003},
                                                         {referenceAddress(box), 0x1003},
                                                         {referenceAddress(shape), 0x1003}};
    EXPECT_EQ(document.checked, expected) << "a touch object without a reference holds no address";
}

TEST_F(PageAddressesTest, TheDriversRevalidateEveryReferenceAfterASetupChange) {
    pages.RevalidateAllFields();
    // The environment's controllers log whole field records, so the comparison is by record
    // pointer; bare has no reference and must not appear.
    const std::vector<const tagFIELDREC*> expected = {field->GetFieldRecord(), box->GetFieldRef(), shape->GetFieldRef()};
    EXPECT_EQ(environment.controllers.validated, expected);
}

}  // namespace
