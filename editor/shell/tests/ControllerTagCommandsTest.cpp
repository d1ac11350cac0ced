// The controller manager's tag commands in the started editor: the menu
// items and their enabling, "Connect to Tags" through the dictionary sheet
// binding the project's controller addresses to the dictionary's tags, and
// the bridge setup item.
#include <cstring>
#include <functional>

#include "TagDatabaseFixture.h"
#include "TouchProjectFixture.h"
#include "mdb/MDCNetNodePage.h"
#include "mec/MECPlcDriver.h"
#include "model/project/TransferPlcData.h"
#include "model/alarms/AlarmData.h"
#include "model/fields/FieldRec.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/RelayPrimitives.h"
#include "model/network/NetNodeImp.h"
#include "modelservices/TouchHost.h"
#include "model/touch/TrendBufferData.h"
#include "model/touch/TrendBufferVector.h"
#include "sTRENDBUFREC.h"
#include "modelservices/TagServices.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/document/ShellCommands.h"
#include "shell/project/TagValMgr.h"
#include "win32ui/testing.h"

namespace {

using shelltest::enabledInMenu;

bool offers(HWND window, UINT command) { return GetMenuState(GetMenu(window), command, MF_BYCOMMAND) != UINT(-1); }

// The page of a sheet that holds the control.
HWND pageHolding(HWND sheet, int control) {
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, control) != nullptr) return child;
    return nullptr;
}

// The address text and data format name the project's driver gives an
// address.
struct AddressTexts {
    std::string address;
    std::string format;
};
AddressTexts textsOf(uPLCADR address) {
    MECPlcDriver driver;
    AddressTexts texts;
    if (g_pControllerMgr->LoadDriverForProtocol(nullptr, address.record.protocolCode, driver) == 0) return texts;
    char text[260] = {};
    driver.GetLogicalAddress(text, driver.GetPlcSetupPtr(), &address);
    texts.address = text;
    WORD format = 0;
    driver.GetDataFormat(format, &address);
    CString name;
    driver.GetDataFormatStringFromId(format, name);
    texts.format = name.GetString();
    driver.FreeDrivers();
    return texts;
}

class ControllerTagCommandsTest : public shelltest::TouchProjectFixture {
protected:
    HWND frame() const { return app->m_pMainWnd->m_hWnd; }
    // Chooses the item; the dictionary sheet that opens gets the database
    // path and the option to use dictionaries, and is answered with OK.
    void chooseWithSheet(UINT command, const std::string& database, std::string* caption = nullptr) {
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            if (caption != nullptr) *caption = sheet.caption();
            const HWND page = pageHolding(sheet.dialog(), IDC_MDB_ENABLE_TAGS);
            ASSERT_NE(page, nullptr);
            win32::DialogPilot pilot(page);
            pilot.setText(IDC_MDB_DATABASE_EDIT, database);
            pilot.check(IDC_MDB_ENABLE_TAGS, true);
            sheet.press(IDOK);
        });
        EXPECT_TRUE(win32::chooseMenuBarItem(frame(), command));
        EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the sheet opened";
    }
};

TEST_F(ControllerTagCommandsTest, ConnectToTagsBindsTheProjectsAddressesToTheDictionary) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    CDocumentChunks* chunks = doc->GetChunks();
    for (UINT command : {ID_CONFIGURE_TAG_DICTIONARIES, ID_CONNECT_TO_TAGS, ID_TAG_VALIDATION})
        EXPECT_TRUE(offers(frame(), command)) << command;
    EXPECT_TRUE(enabledInMenu(frame(), ID_CONNECT_TO_TAGS));
    EXPECT_FALSE(enabledInMenu(frame(), ID_TAG_VALIDATION)) << "no tags in the project";

    // A dictionary of the project's controller with a tag at the keys area's
    // address and one at another address.
    ASSERT_FALSE(chunks->netNodes->GetEntries().empty());
    const std::string brand = chunks->netNodes->GetEntries()[0]->m_strBrand.GetString();
    uPLCADR keys{};
    std::memcpy(&keys, &g_pProject->targetSetup.keysArea, sizeof keys);
    const AddressTexts texts = textsOf(keys);
    ASSERT_FALSE(texts.address.empty());
    const std::string database = mdbtest::makeTagDatabase(folder);
    mdbtest::runSql(database, "INSERT INTO DictionaryTable VALUES ('Line', '" + brand + "', '', '', 0);"
                              "INSERT INTO GroupTable (Dictionary, \"Group\") VALUES ('Line', 'Panel');"
                              "INSERT INTO TagTable VALUES (1, 'Other', 'nowhere', '" + texts.format + "', '');"
                              "INSERT INTO TagTable VALUES (1, 'Keys', '" + texts.address + "', '" + texts.format +
                                  "', '');");

    // A field on page 1 at the same address.
    CFieldRec* field = CreateFieldForRecord(2, 0);
    ASSERT_NE(field, nullptr);
    field->Init();
    field->GetFieldRecord()->fieldClass = 2;
    std::memcpy(&field->GetFieldRecord()->address, &keys, sizeof keys);
    field->SetPositionInCells({10, 3});
    field->SetSizeInCells({4, 1});
    field->UpdateRecord();
    ASSERT_TRUE(chunks->chunks.pages.FindPage(1)->AddObject(chunks, field, false, false));

    // A transfer job from that address to another, and an alarm block on it.
    auto* job = new CPlc2PlcJob;
    std::memcpy(job->source.address.data(), &keys, sizeof keys);
    ASSERT_NE(chunks->transferJobs.InsertJob(job, 0), 0);
    auto* block = new CAlarmBlock;
    std::memcpy(&block->Settings().address, &keys, sizeof keys);
    ASSERT_NE(chunks->alarms.AddBlock(block), 0);

    doc->SetDataChanged(FALSE);
    doc->SetModifiedFlag(FALSE);
    std::string caption;
    chooseWithSheet(ID_CONNECT_TO_TAGS, database, &caption);
    EXPECT_EQ(caption, "Select Tag Dictionary");
    EXPECT_EQ(chunks->netNodes->GetTagDatabasePath(), database);
    EXPECT_EQ(g_pControllerMgr->GetTagDictionaries().Names(), (std::vector<std::string>{"Line"}));
    EXPECT_TRUE(g_pControllerMgr->AreTagDictionariesConfigured());
    EXPECT_TRUE(doc->IsModified());

    // The keys area now names the project's tag "Panel.Keys".
    std::memcpy(&keys, &g_pProject->targetSetup.keysArea, sizeof keys);
    const WORD tagIndex = keys.record.tagListIndex;
    ASSERT_NE(tagIndex, 0);
    EXPECT_EQ(chunks->GetTagVector()->GetItemName(tagIndex), "Panel.Keys");
    uPLCADR fieldAddress{};
    std::memcpy(&fieldAddress, &field->GetFieldRecord()->address, sizeof fieldAddress);
    EXPECT_EQ(WORD{fieldAddress.record.tagListIndex}, tagIndex) << "the page's field names the same tag";
    const auto tagOf = [](const void* record) {
        uPLCADR copy{};
        std::memcpy(&copy, record, sizeof copy);
        return WORD{copy.record.tagListIndex};
    };
    EXPECT_EQ(tagOf(job->source.address.data()), tagIndex) << "the job's source";
    EXPECT_EQ(tagOf(job->destinations.at(0).address.data()), 0) << "the job's destination has no tag";
    EXPECT_EQ(tagOf(&block->Settings().address), tagIndex) << "the alarm block";
    EXPECT_TRUE(model::CurrentTagHost().IsTagDatabaseActive());

    // Connected: "Connect to Tags" is done, "Tag &Validation" is offered.
    EXPECT_FALSE(enabledInMenu(frame(), ID_CONNECT_TO_TAGS));
    EXPECT_TRUE(enabledInMenu(frame(), ID_TAG_VALIDATION));

    // "Configure &Tag Dictionaries..." on the bound project offers to change
    // the dictionary; with the same database the managers stay open.
    chooseWithSheet(ID_CONFIGURE_TAG_DICTIONARIES, database, &caption);
    EXPECT_EQ(caption, "Change Tag Dictionary");
    EXPECT_EQ(g_pControllerMgr->GetTagDictionaries().Names(), (std::vector<std::string>{"Line"}));

    // The dictionaries go with the project.
    doc->OnCloseDocument();
    EXPECT_EQ(g_pControllerMgr->GetTagDictionaries().Count(), 0u);
}

// The items a list view holds.
int itemCount(HWND list) { return static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)); }

// "Tag &Validation" on a field whose address went astray from its tag: the
// options dialog, then either every address rebuilt from its tag or the
// "TagValidation" sheet with the row.
TEST_F(ControllerTagCommandsTest, TagValidationOffersTheMismatchAndUpdatesTheFieldFromItsTag) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    CDocumentChunks* chunks = doc->GetChunks();
    ASSERT_FALSE(chunks->netNodes->GetEntries().empty());
    const std::string brand = chunks->netNodes->GetEntries()[0]->m_strBrand.GetString();
    uPLCADR keys{};
    std::memcpy(&keys, &g_pProject->targetSetup.keysArea, sizeof keys);
    const AddressTexts keysTexts = textsOf(keys);
    ASSERT_FALSE(keysTexts.address.empty());
    // Another address of the same controller and format.
    uPLCADR panel = keys;
    {
        MECPlcDriver driver;
        ASSERT_NE(g_pControllerMgr->LoadDriverForProtocol(nullptr, keys.record.protocolCode, driver), 0);
        ASSERT_TRUE(driver.SetTagAndDataFormat("HREG400010", keysTexts.format.c_str(), driver.GetPlcSetupPtr(), &panel));
        driver.FreeDrivers();
    }
    const AddressTexts panelTexts = textsOf(panel);
    ASSERT_NE(panelTexts.address, keysTexts.address);
    const std::string database = mdbtest::makeTagDatabase(folder);
    mdbtest::runSql(database, "INSERT INTO DictionaryTable VALUES ('Line', '" + brand + "', '', '', 0);"
                              "INSERT INTO GroupTable (Dictionary, \"Group\") VALUES ('Line', 'Panel');"
                              "INSERT INTO TagTable VALUES (1, 'Keys', '" + keysTexts.address + "', '" +
                                  keysTexts.format + "', '');");
    CFieldRec* field = CreateFieldForRecord(2, 0);
    ASSERT_NE(field, nullptr);
    field->Init();
    field->GetFieldRecord()->fieldClass = 2;
    std::memcpy(&field->GetFieldRecord()->address, &keys, sizeof keys);
    field->SetPositionInCells({10, 3});
    field->SetSizeInCells({4, 1});
    field->UpdateRecord();
    ASSERT_TRUE(chunks->chunks.pages.FindPage(1)->AddObject(chunks, field, false, false));
    chooseWithSheet(ID_CONNECT_TO_TAGS, database);
    uPLCADR& address = field->GetFieldRecord()->address;
    ASSERT_NE(WORD{address.record.tagListIndex}, 0) << "the field names \"Panel.Keys\"";
    ASSERT_TRUE(enabledInMenu(frame(), ID_TAG_VALIDATION));

    // The field now points elsewhere than its tag.
    const auto strayFromTheTag = [&] {
        uPLCADR stray = panel;
        stray.record.tagListIndex = address.record.tagListIndex;
        address = stray;
        ASSERT_EQ(textsOf(address).address, panelTexts.address);
    };

    // "Update All Fields": the field takes its tag's address.
    strayFromTheTag();
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Tag Incompatibility");
        EXPECT_TRUE(pilot.isChecked(6103));
        pilot.press(IDOK);
    });
    EXPECT_TRUE(win32::chooseMenuBarItem(frame(), ID_TAG_VALIDATION));
    EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the options dialog opened";
    EXPECT_EQ(textsOf(address).address, keysTexts.address);

    // "Update Selected Fields...": the sheet lists the one field; Cancel
    // leaves it where it points.
    strayFromTheTag();
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.check(1392, true);
        pilot.press(IDOK);
    });
    int rows = -1;
    std::string sheetCaption;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        sheetCaption = sheet.caption();
        const HWND page = pageHolding(sheet.dialog(), 1164);
        ASSERT_NE(page, nullptr);
        rows = itemCount(GetDlgItem(page, 1164));
        sheet.press(IDCANCEL);
    });
    EXPECT_TRUE(win32::chooseMenuBarItem(frame(), ID_TAG_VALIDATION));
    EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the sheet opened";
    EXPECT_EQ(sheetCaption, "TagValidation");
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(textsOf(address).address, panelTexts.address);

    // Once they agree again the command says so and asks nothing.
    const WORD tag = address.record.tagListIndex;
    address = keys;
    address.record.tagListIndex = tag;
    win32::MessageBoxSink said;
    EXPECT_TRUE(win32::chooseMenuBarItem(frame(), ID_TAG_VALIDATION));
    ASSERT_EQ(said.shown().size(), 1u);
    EXPECT_EQ(said.shown().front().text, "All the tags match with the field address values");

    // A global key's command on the tag but at another address is a row
    // of "All Pages", and taking the tag puts the tag's address into it.
    {
        auto* relay = new CPrimitiveToggleRelay;
        relay->SetDefaults();
        std::vector<tagFIELDREC*> records;
        relay->CollectFieldRecords(records);
        ASSERT_EQ(records.size(), 1u);
        records[0]->address = panel;
        records[0]->address.record.tagListIndex = tag;
        auto* key = new CMacroKeyData(10);
        key->GetPrimitiveList(KEY_EVENT_PRESSED)->Append(relay);
        chunks->KeyMacros().GlobalKeys().Append(key);
        CTagValMgr run(chunks, nullptr);
        run.BuildFieldList();
        model::TagChangeRecord* macro = nullptr;
        for (model::TagChangeRecord* row : run.OtherRows())
            if (row->field && row->field->GetFieldRecord() == records[0]) macro = row;
        ASSERT_NE(macro, nullptr);
        EXPECT_EQ(macro->pageText, "All Pages");
        EXPECT_EQ(macro->tagName, "Panel.Keys");
        EXPECT_TRUE(run.UpdateFromDatabase(*macro));
        EXPECT_EQ(textsOf(records[0]->address).address, keysTexts.address);
    }

    // A trigger macro of the time scheduler stands under "Time Scheduler".
    {
        auto* relay = new CPrimitiveToggleRelay;
        relay->SetDefaults();
        std::vector<tagFIELDREC*> records;
        relay->CollectFieldRecords(records);
        ASSERT_EQ(records.size(), 1u);
        records[0]->address = panel;
        records[0]->address.record.tagListIndex = tag;
        auto* key = new CMacroKeyData(1);
        key->GetPrimitiveList(KEY_EVENT_PRESSED)->Append(relay);
        chunks->KeyMacros().ExtendedKeys().Append(key);
        CTagValMgr run(chunks, nullptr);
        run.BuildFieldList();
        model::TagChangeRecord* trigger = nullptr;
        for (model::TagChangeRecord* row : run.OtherRows())
            if (row->field && row->field->GetFieldRecord() == records[0]) trigger = row;
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->pageText, "Time Scheduler");
        EXPECT_TRUE(run.UpdateFromDatabase(*trigger));
    }

    // A trend buffer's sampled value at another address than its tag is a
    // field row too. (The editor hosts no trend buffers yet: a host of one
    // list stands in.)
    {
        struct BufferHost : model::TouchHost {
            ~BufferHost() override { list.DeleteAll(); }
            CTrendBufferVector* GetTrendBuffers() override { return &list; }
            CTrendBufferVector list;
        } host;
        model::TouchHost& previous = model::CurrentTouchHost();
        model::SetCurrentTouchHost(&host);
        CTrendBufferVector* buffers = &host.list;
        auto* buffer = new CTrendBufferData;
        sTRENDBUFREC& record = buffer->GetBufferRecord();
        record.flags = static_cast<WORD>(record.flags | TRENDBUF_SAMPLED_IS_PLC);
        record.sampled.address = panel;
        record.sampled.address.record.tagListIndex = tag;
        buffers->Append(buffer);
        CTagValMgr run(chunks, nullptr);
        run.BuildFieldList();
        int bufferRows = 0;
        for (model::TagChangeRecord* row : run.FieldRows())
            if (row->tagName == "Panel.Keys" && row->addressText == panelTexts.address) ++bufferRows;
        EXPECT_EQ(bufferRows, 1);
        model::SetCurrentTouchHost(&previous);
        address = keys;
        address.record.tagListIndex = tag;
    }

    // A row marked "update database" on the sheet writes the field's
    // address into its tag; then the two agree.
    strayFromTheTag();
    {
        CTagValMgr run(chunks, nullptr);
        run.BuildFieldList();
        ASSERT_EQ(run.FieldRows().size(), 1u);
        model::TagChangeRecord& row = *run.FieldRows().front();
        EXPECT_EQ(row.tagName, "Panel.Keys");
        EXPECT_EQ(row.addressText, panelTexts.address);
        row.updateDatabase = true;
        run.ApplyRows({&row});
        EXPECT_EQ(mdbtest::queryText(database, "SELECT Logical_address FROM TagTable WHERE Tag = 'Keys'"),
                  panelTexts.address);
        run.BuildFieldList();
        EXPECT_TRUE(run.FieldRows().empty()) << "the tag now has the field's address";
        EXPECT_FALSE(run.OtherRows().empty()) << "and the reserved areas bound to it no longer agree";
    }
}

// An ASCII field takes its tag of format "ASCII" (upper case), a number
// field its number tag; the new project's plug-in validates its tags itself,
// so it decides. A tag name without a group writes nothing; the model update
// areas stay as they are while every update word is set.
TEST_F(ControllerTagCommandsTest, FieldsTakeTheirTagsAndALooseNameWritesNothing) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    CDocumentChunks* chunks = doc->GetChunks();
    const std::string brand = chunks->netNodes->GetEntries()[0]->m_strBrand.GetString();
    uPLCADR number{};
    std::memcpy(&number, &g_pProject->targetSetup.keysArea, sizeof number);
    const AddressTexts numberTexts = textsOf(number);
    uPLCADR text = number;
    {
        MECPlcDriver driver;
        ASSERT_NE(g_pControllerMgr->LoadDriverForProtocol(nullptr, number.record.protocolCode, driver), 0);
        ASSERT_TRUE(driver.SetTagAndDataFormat("HREG400010", "ASCII", driver.GetPlcSetupPtr(), &text));
        ASSERT_TRUE(driver.IsASCIIDataFormat(&text));
        ASSERT_FALSE(driver.IsASCIIDataFormat(&number));
        driver.FreeDrivers();
    }
    const std::string database = mdbtest::makeTagDatabase(folder);
    mdbtest::runSql(database, "INSERT INTO DictionaryTable VALUES ('Line', '" + brand + "', '', '', 0);"
                              "INSERT INTO GroupTable (Dictionary, \"Group\") VALUES ('Line', 'Panel');"
                              "INSERT INTO TagTable VALUES (1, 'Text', 'HREG400020', 'ASCII', '');"
                              "INSERT INTO TagTable VALUES (1, 'Count', '" + numberTexts.address + "', '" +
                                  numberTexts.format + "', '');");
    chooseWithSheet(ID_CONNECT_TO_TAGS, database);
    ASSERT_TRUE(g_pControllerMgr->AreTagDictionariesConfigured());

    sTARGSETUP& target = g_pProject->targetSetup;
    target.keepRdaContinuous = 1;
    target.keysAreaOff = target.panelAreaOff = target.controllerAreaOff = 1;
    const struct {
        bool asciiField;
        const char* tag;
        bool updated;
    } cases[] = {{true, "Text", true}, {false, "Count", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.asciiField ? " on an ASCII field" : " on a number field"));
        CFieldRec* field = CreateFieldForRecord(2, 0);
        ASSERT_NE(field, nullptr);
        field->Init();
        field->GetFieldRecord()->address = c.asciiField ? text : number;
        const sTARGSETUP before = target;
        CTagValMgr run(chunks, nullptr);
        model::TagChangeRecord row;
        row.field = field;
        row.dictionary = "Line";
        row.tagName = std::string("Panel.") + c.tag;
        EXPECT_EQ(run.UpdateFromDatabase(row), c.updated);
        const AddressTexts taken = textsOf(field->GetFieldRecord()->address);
        EXPECT_EQ(taken.address, c.asciiField ? "HREG400020" : numberTexts.address);
        EXPECT_EQ(std::memcmp(&before, &target, sizeof before), 0) << "no update area applies";
        delete field;
    }

    CTagValMgr run(chunks, nullptr);
    model::TagChangeRecord loose;
    loose.dictionary = "Line";
    loose.tagName = "Loose";
    loose.addressText = numberTexts.address;
    loose.dataFormatText = numberTexts.format;
    const std::string tagsBefore = mdbtest::queryText(database, "SELECT COUNT(*) FROM TagTable");
    const std::string groupsBefore = mdbtest::queryText(database, "SELECT COUNT(*) FROM GroupTable");
    EXPECT_FALSE(run.WriteToDatabase(loose));
    EXPECT_EQ(mdbtest::queryText(database, "SELECT COUNT(*) FROM TagTable"), tagsBefore);
    EXPECT_EQ(mdbtest::queryText(database, "SELECT COUNT(*) FROM GroupTable"), groupsBefore);
}

// The area the model update areas start from: the first whose update word
// is 0, and only while the areas are kept continuous.
TEST(ModelUpdateAreaTest, TheFirstAreaWithoutUpdateWordWhileTheAreasAreKeptContinuous) {
    const struct {
        BYTE continuous;
        WORD words[3];
        int area;  // -1 none, else 0 keys, 1 panel, 2 controller
    } cases[] = {{0, {0, 0, 0}, -1}, {1, {0, 0, 0}, 0}, {1, {1, 0, 0}, 1}, {1, {1, 1, 0}, 2}, {1, {1, 1, 1}, -1},
                 {1, {0xFFFF, 0, 1}, 1}};
    for (const auto& c : cases) {
        sTARGSETUP target{};
        target.keepRdaContinuous = c.continuous;
        target.keysAreaOff = c.words[0];
        target.panelAreaOff = c.words[1];
        target.controllerAreaOff = c.words[2];
        const void* areas[] = {&target.keysArea, &target.panelArea, &target.controllerArea};
        const void* expected = c.area < 0 ? nullptr : areas[c.area];
        EXPECT_EQ(static_cast<const void*>(ModelUpdateArea(target)), expected) << int{c.continuous} << " " << c.words[0]
                                                                             << " " << c.words[1] << " " << c.words[2];
    }
}

TEST_F(ControllerTagCommandsTest, CancellingTheSheetChangesNothing) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    doc->SetDataChanged(FALSE);
    doc->SetModifiedFlag(FALSE);
    win32::scriptNextDialog([](win32::DialogPilot& sheet) { sheet.press(IDCANCEL); });
    EXPECT_TRUE(win32::chooseMenuBarItem(frame(), ID_CONNECT_TO_TAGS));
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(g_pControllerMgr->AreTagDictionariesConfigured());
    EXPECT_TRUE(doc->GetChunks()->netNodes->GetTagDatabasePath().empty());
}

TEST_F(ControllerTagCommandsTest, BridgeSetupIsOfferedOutsideANetwork) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    // The item is on the menu only while the first protocol's plug-in can
    // bridge; its enabling follows the panel network switch.
    const HMENU menu = GetMenu(frame());
    InsertMenu(GetSubMenu(menu, 0), 0, MF_BYPOSITION | MF_STRING, ID_BRIDGE_SETUP, "Bridge");
    EXPECT_TRUE(enabledInMenu(frame(), ID_BRIDGE_SETUP));
    reinterpret_cast<BYTE*>(g_pProject)[411] = 1;
    EXPECT_FALSE(enabledInMenu(frame(), ID_BRIDGE_SETUP));
    reinterpret_cast<BYTE*>(g_pProject)[411] = 0;
    // The project's plug-in has no bridge dialog: choosing the item leaves
    // the project as it was.
    doc->SetDataChanged(FALSE);
    doc->SetModifiedFlag(FALSE);
    EXPECT_TRUE(win32::chooseMenuBarItem(frame(), ID_BRIDGE_SETUP));
    EXPECT_FALSE(doc->IsModified());
}

}  // namespace
