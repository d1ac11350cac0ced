// The tag selection dialog over a device's tag-file copy: what it lets the
// user choose and what the chosen tags become.
#include "ServerTestSupport.h"
#include "TagDatabaseFixture.h"

#include <opcserver/DocumentDialogs.h>
#include <opcserver/resource.h>

#include <testsupport/DialogPictures.h>
#include <win32ui/application.h>
#include <win32ui/commctrl.h>
#include <win32ui/messages.h>
#include <win32ui/testing.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace opcservertest;

// Drives the tag selection dialog with real mouse messages on its tree and checks what it shows,
// what it lets the user choose and what the choice writes into a tag. Each test queues a script,
// then opens the dialog; the script runs while DoModal is active, copies what it sees into local
// variables and ends the dialog with a button. The tests compare those locals afterwards. The
// fixture supplies a device whose tag-file copy holds two dictionaries, of which one belongs to
// the device's driver.
HTREEITEM nextItem(HWND tree, HTREEITEM from, UINT relation)
{
    return reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
}

// The item of group g (tag t, or the group itself for t = -1) of the first dictionary.
HTREEITEM itemOf(HWND tree, int g, int t)
{
    // Both levels are expanded on the way down because the tree gives no rectangle for an item
    // under a collapsed parent, and click needs one.
    HTREEITEM dict = nextItem(tree, nullptr, TVGN_ROOT);
    ::SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(dict));
    HTREEITEM group = nextItem(tree, dict, TVGN_CHILD);
    // The index counts down, so g = 0 stays on the first group and g = 1 takes one step to the
    // second. The indices must exist in the tree, as nothing here checks for a null item.
    while (g-- > 0)
        group = nextItem(tree, group, TVGN_NEXT);
    ::SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(group));
    if (t < 0)
        return group;
    HTREEITEM tag = nextItem(tree, group, TVGN_CHILD);
    while (t-- > 0)
        tag = nextItem(tree, tag, TVGN_NEXT);
    return tag;
}

void click(HWND tree, HTREEITEM at, UINT keys)
{
    // TVM_GETITEMRECT expects the item's handle at the start of the rectangle it then fills. TRUE
    // asks for the text's rectangle only, so the point below falls on the label and not on the
    // expand button.
    RECT rect{};
    *reinterpret_cast<HTREEITEM*>(&rect) = at;
    ::SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    const LPARAM point = MAKELPARAM(rect.left + 2, (rect.top + rect.bottom) / 2);
    ::SendMessage(tree, WM_LBUTTONDOWN, MK_LBUTTON | keys, point);
    ::SendMessage(tree, WM_LBUTTONUP, keys, point);
}

// Every test starts with the same device and dictionaries: Plant with groups Line1 (Speed, Label)
// and Line2 (Level), and Other with a Line1 of its own. The tests' item indices and expected
// addresses depend on this order.
class Pav32TagDlgTest : public DocTest {
protected:
    void SetUp() override
    {
        win32::ensureGuiApplication();
        win32::clearDialogScripts();
        DocTest::SetUp();
        device = addDevice(doc, "Dev");
        device->m_Params.m_pDriver = std::make_unique<CDeviceDriver>(CString("TestPlcPlugin.dll"));
        // The DLL name differs from the driver's only in case, and the dictionary must still be
        // offered.
        addDictionary("Plant", "testplcplugin.DLL", {{"Line1", {{"Speed", "DW12", "WORD(Bin)"}, {"Label", "DW20", "ASCII"}}},
                                                     {"Line2", {{"Level", "DW30", "WORD(Bin)"}}}});
        // Names another DLL, so this dictionary must stay out of the tree although its group and
        // tag names repeat those of Plant.
        addDictionary("Other", "P32MPLC014.dll", {{"Line1", {{"Speed", "DW1", "WORD(Bin)"}}}});
        doc.m_pCurrentGroup = device;
        tag.m_pDevice = device;
    }
    void TearDown() override
    {
        // A script left over means that a dialog the test expected never opened. Clearing it keeps
        // it from running in the next test's dialog.
        EXPECT_EQ(win32::pendingDialogScripts(), 0u);
        win32::clearDialogScripts();
    }
    struct TagText {
        const char *name, *address, *format;
    };
    // Builds one dictionary from nested lists and moves it into the device's tag-file copy. Tags
    // and groups keep the order given, and the dictionary's name is repeated in each group.
    void addDictionary(const char* name, const char* dll,
                       const std::vector<std::pair<const char*, std::vector<TagText>>>& groups)
    {
        auto dict = std::make_unique<CP32Dict>();
        dict->m_Dictionary = name;
        dict->m_DllName = dll;
        for (const auto& [groupName, tags] : groups) {
            auto group = std::make_unique<CP32Group>();
            group->m_Dictionary = name;
            group->m_Group = groupName;
            for (const auto& t : tags) {
                auto entry = std::make_unique<CP32Tag>();
                entry->m_Tag = t.name;
                entry->m_Logical_address = t.address;
                entry->m_Data_Format = t.format;
                group->m_Tags.push_back(std::move(entry));
            }
            dict->m_Groups.push_back(std::move(group));
        }
        device->m_Params.m_TagFile.m_Dictionaries.push_back(std::move(dict));
    }

    // Created by addDevice and inserted into the document there; the fixture keeps only this plain
    // pointer and does not delete it.
    ODevice* device = nullptr;
    OMirNETDemoTag tag;
};

TEST_F(Pav32TagDlgTest, onlyThePluginsDictionariesAndAGroupAloneLeavesOkDisabled)
{
    std::vector<std::string> dictionaries;
    std::string caption;
    bool okAtStart = true, okWithGroup = true;
    // The script has to be queued before DoModal, which does not return until the dialog ends. It
    // captures locals by reference, so they must outlive that call.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        const HWND tree = pilot.control(IDC_TAG_TREE);
        for (HTREEITEM d = nextItem(tree, nullptr, TVGN_ROOT); d; d = nextItem(tree, d, TVGN_NEXT)) {
            char text[64] = {};
            TVITEM item{};
            item.mask = TVIF_TEXT;
            item.hItem = d;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
            dictionaries.emplace_back(text);
        }
        caption = pilot.caption();
        okAtStart = pilot.isEnabled(IDOK);
        click(tree, itemOf(tree, 0, -1), 0);
        okWithGroup = pilot.isEnabled(IDOK);
        // The dialog is left with Cancel because OK is expected to be disabled with only a group
        // selected.
        pilot.press(IDCANCEL);
    });
    CPav32TagDlg dialog(&tag, &doc);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dictionaries, (std::vector<std::string>{"Plant"}));
    EXPECT_EQ(caption, "Local copy of tag database...");
    EXPECT_FALSE(okAtStart);
    EXPECT_FALSE(okWithGroup);
}

// Label, the second tag, is clicked before Speed, the first. The chosen list therefore reads
// Label, Speed, which shows that it follows the clicks and not the tree.
TEST_F(Pav32TagDlgTest, twoTagsAndAGroupGiveTwoEntriesInSelectionOrder)
{
    std::string address;
    bool nameEnabled = true, ok = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        const HWND tree = pilot.control(IDC_TAG_TREE);
        click(tree, itemOf(tree, 0, 1), 0);
        EXPECT_EQ(pilot.text(IDC_ADDRESS), "DW20");
        EXPECT_EQ(pilot.text(IDC_NAME), "Label");
        EXPECT_TRUE(pilot.isEnabled(IDC_TEXT_LENGTH)) << "an ASCII tag";
        click(tree, itemOf(tree, 0, 0), MK_CONTROL);
        // The group hangs below the dictionary while the two tags hang below the group, so the
        // selection stays at two.
        click(tree, itemOf(tree, 0, -1), MK_CONTROL);  // another parent: refused
        address = pilot.text(IDC_ADDRESS);
        nameEnabled = pilot.isEnabled(IDC_NAME);
        ok = pilot.isEnabled(IDOK);
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "MirNETOPC_TagSelection-219.png").string());
        pilot.press(IDOK);
    });
    CPav32TagDlg dialog(&tag, &doc);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(address, "*** Multiple tags selected ***");
    EXPECT_FALSE(nameEnabled);
    EXPECT_TRUE(ok);
    ASSERT_EQ(dialog.GetChosenCount(), 2);
    EXPECT_EQ(std::string(dialog.m_ChosenTags[0]), "Label");
    EXPECT_EQ(std::string(dialog.m_ChosenTags[1]), "Speed");
    EXPECT_EQ(std::string(dialog.m_ChosenGroups[1]), "Line1");
    EXPECT_EQ(std::string(dialog.m_ChosenDictionaries[0]), "Plant");

    OMirNETDemoTag made;
    made.m_pDevice = device;
    // Index 1 is Speed, the tag clicked second. The reference text joins dictionary, group and tag
    // in brackets and appends the address, and the format WORD(Bin) becomes VT_I2.
    dialog.ApplyTo(1, made);
    EXPECT_EQ(std::string(made.m_strName), "Speed") << "each chosen tag keeps its own name";
    EXPECT_EQ(std::string(made.m_strTagFileTag), "Speed");
    EXPECT_EQ(std::string(made.m_Reference.GetAddressText()), "(Plant.Line1.Speed):DW12");
    EXPECT_EQ(made.m_vtDataType, VT_I2);
}

TEST_F(Pav32TagDlgTest, aTextTagsLengthOutsideOneToSixtyOpensAsOne)
{
    // Only the constructor is exercised here. Lengths 0 and 61 lie just outside the range and give
    // 1, while 20 is kept.
    for (BYTE length : {BYTE{0}, BYTE{61}, BYTE{20}}) {
        tag.m_vtDataType = VT_BSTR;
        tag.m_Reference.m_Format[1] = length;
        CPav32TagDlg dialog(&tag, &doc);
        EXPECT_EQ(dialog.m_nTextLength, length == 20 ? 20u : 1u) << int(length);
    }
    // The format byte still holds 20 from the last pass, yet a tag that is no text gets length 0.
    tag.m_vtDataType = VT_I2;
    EXPECT_EQ(CPav32TagDlg(&tag, &doc).m_nTextLength, 0u);
}

TEST_F(Pav32TagDlgTest, theStoredTagIsSelectedAndATextValueBecomesAWordsZero)
{
    // The tag's own name differs from the tag-file name Level, so the test can tell which one the
    // dialog shows. The item is found by dictionary, group and tag name, and "Mine" survives both
    // opening and ApplyTo.
    tag.m_strName = "Mine";
    tag.m_strTagFileDictionary = "Plant";
    tag.m_strTagFileGroup = "Line2";
    tag.m_strTagFileTag = "Level";
    tag.m_vtDataType = VT_BSTR;
    tag.m_Value.vt = VT_BSTR;
    tag.m_Value.bstrVal = SysAllocString(u"12");
    std::string address, name;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        address = pilot.text(IDC_ADDRESS);
        name = pilot.text(IDC_NAME);
        pilot.press(IDOK);
    });
    CPav32TagDlg dialog(&tag, &doc);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(address, "DW30");
    EXPECT_EQ(name, "Mine");
    ASSERT_EQ(dialog.GetChosenCount(), 1);
    // Applied to the same tag the dialog was opened for. Its type changes from text to VT_I2, and
    // the old text "12" is not converted to 12 but replaced by 0.
    dialog.ApplyTo(0, tag);
    EXPECT_EQ(std::string(tag.m_strName), "Mine");
    EXPECT_EQ(tag.m_vtDataType, VT_I2);
    EXPECT_EQ(tag.m_Value.vt, VT_I2);
    EXPECT_EQ(tag.m_Value.iVal, 0);
}

// The dialog reads the device's database again when it opens: a tag added
// there since the copy was taken can be chosen, and the caption names the
// database. Once the file is gone, the copy taken last is shown.
TEST_F(Pav32TagDlgTest, theTagDatabaseIsReadAgainWhenTheDialogOpens)
{
    const std::string path = mdbtest::makeTagDatabase(folder);
    // The Site dictionary names the driver's DLL, which is what lets it appear in the tree. Group
    // is quoted as a column name because it is an SQL keyword.
    mdbtest::runSql(path, R"(
INSERT INTO DictionaryTable VALUES ('Site', 'Modbus RTU', 'TestPlcPlugin.dll', 'Generic', 1);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (4, 'Site', 'Boilers');
INSERT INTO TagTable VALUES (4, 'Pressure', 'DW40', 'WORD(Bin)', 'bar');
)");
    device->m_Params.m_TagFile.m_Path = path.c_str();
    const struct {
        const char* what;
        bool removeFirst;
        std::string caption;
    } cases[] = {
        {"database there", false, "[" + path + "]"},
        {"database gone", true, "Local copy of tag database..."},
    };
    // The order of the cases matters: the first opening reads the database and refreshes the
    // device's copy, and the second, with the file removed, can show Site only from that copy.
    for (const auto& c : cases) {
        if (c.removeFirst)
            std::filesystem::remove(path);
        std::string caption, address;
        std::vector<std::string> dictionaries;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            caption = pilot.caption();
            const HWND tree = pilot.control(IDC_TAG_TREE);
            // The first tag of the first group must now be Pressure at DW40. The copy built in
            // SetUp would have given Speed at DW12 here.
            click(tree, itemOf(tree, 0, 0), 0);
            address = pilot.text(IDC_ADDRESS);
            if (!c.removeFirst)
                win32::renderWindowToPng(pilot.dialog(),
                                         (testsupport::dialogPictureFolder() / "MirNETOPC_TagSelection-219-database.png")
                                             .string());
            pilot.press(IDOK);
        });
        CPav32TagDlg dialog(&tag, &doc);
        ASSERT_EQ(dialog.DoModal(), IDOK) << c.what;
        EXPECT_EQ(caption, c.caption) << c.what;
        EXPECT_EQ(address, "DW40") << c.what;
        ASSERT_EQ(dialog.GetChosenCount(), 1) << c.what;
        // This also stores the choice in the fixture's tag, so the second pass opens with Site,
        // Boilers and Pressure already set.
        dialog.ApplyTo(0, tag);
        EXPECT_EQ(std::string(tag.m_strTagFileDictionary) + "/" + std::string(tag.m_strTagFileGroup) + "/" +
                      std::string(tag.m_strTagFileTag),
                  "Site/Boilers/Pressure")
            << c.what;
    }
}

}  // namespace
