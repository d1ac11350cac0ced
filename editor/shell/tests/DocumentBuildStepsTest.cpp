// Steps of the document's build and commit around its chunks, in the
// started editor: the object link tables of exported images and their way
// back into the objects, the names the bitmaps are stored under, the
// conversion of compatibility alarms on a build, and the tag folder built
// before an image goes to the panel.
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// Before the window layer, whose Qt headers define "slots".
#include "model/touch/PushTouchCellData.h"

#include "TouchProjectFixture.h"
#include "NetworkFolder.h"
#include "StringFolder.h"
#include "TagFolder.h"
#include "controllers/KeptProtocolModule.h"
#include "model/pages/BitmapData.h"
#include "model/pages/CharShapeData.h"
#include "model/chunks/ObjectLinks.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/SecProtocolData.h"
#include "model/pages/ShapeData.h"
#include "model/alarms/AlarmData.h"
#include "model/alarms/AlarmRecords.h"
#include "model/alarms/CompatAlarms.h"
#include "model/network/NetNodeImp.h"
#include "modelservices/ProtocolHost.h"
#include "mec/MECPlcDriver.h"
#include "sDISPLAYREC.h"
#include "sNETNODEREC.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/project/BitmapNames.h"
#include "shell/controllers/ControllerTagsPass.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "testsupport/TestDibs.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32ui/testing.h"
#include "model/fields/FieldRec.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/RelayPrimitives.h"
#include "sPAGEREC.h"
#include "sTAGREC.h"
#include "tagFIELDREC.h"

namespace {

template <typename T>
T* Resolve(VADDR address) {
    return win32::resolveAs<T>(address);
}

VADDR SetupSlot(std::size_t offset) {
    VADDR value = 0;
    std::memcpy(&value, win32::resolve(g_pProject->setupBlock).data() + offset, sizeof value);
    return value;
}

class DocumentBuildStepsTest : public shelltest::TouchProjectFixture {
protected:
    template <typename T>
    T* Add(CPavimoDoc& doc, int page, T* object, model::Rect rect) {
        CDocumentChunks& chunks = *doc.GetChunks();
        object->SetRectExact(rect);
        EXPECT_TRUE(chunks.chunks.pages.FindPage(page)->AddObject(&chunks, object, false, false));
        chunks.chunks.pages.FindPage(page)->RebuildDrawList();
        return object;
    }

    void ExportCommit(CPavimoDoc& doc) {
        doc.SetImageExport(TRUE, (folder.path() / "Line1.rom").string().c_str());
        doc.CommitToImage(doc.GetCommitTarget());
        doc.SetImageExport(FALSE);
    }
};

// Graphic panels: objects driven by a controller value get an entry in the
// exported image only; an image opened from a ROM file gives the entries
// back to the objects of those numbers.
TEST_F(DocumentBuildStepsTest, ExportedGraphicImagesCarryTheLinksOfDynamicObjects) {
    CPavimoDoc* doc = NewProject(true);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetCommitTarget(), kCommitGraphicPanel);
    auto* driven = Add(*doc, 1, new COvalData(), {40, 40, 104, 72});
    driven->GetRecord()->refFlags |= OBHDR_REF_PRESENT;
    driven->GetRecord()->colour5Value = 0x123456;
    Add(*doc, 1, new CRectData(), {8, 64, 56, 80});
    const DWORD number = driven->GetNumber();

    doc->CommitToImage(doc->GetCommitTarget());
    EXPECT_EQ(SetupSlot(model::kSetupObjectLinks), 0u) << "a save writes no link table";
    for (int round = 0; round < 2; ++round) {
        ExportCommit(*doc);
        const auto* table = Resolve<sOBJLINKTABLE>(SetupSlot(model::kSetupObjectLinks));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(DWORD{table->count}, 1u) << "round " << round;
        const auto* entry = Resolve<sOBJLINKENTRY>(table->entries);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(DWORD{entry->objectNumber}, number);
        EXPECT_EQ(DWORD{entry->colourValue}, 0x123456u);
    }

    // The panel's image holds another value: the rebuilt object takes it.
    auto* table = Resolve<sOBJLINKTABLE>(SetupSlot(model::kSetupObjectLinks));
    Resolve<sOBJLINKENTRY>(table->entries)->colourValue = 0x654321;
    ASSERT_TRUE(doc->BuildFromRomImage());
    CObDataChunk* rebuilt = doc->GetChunks()->chunks.pages.FindPage(1)->FindObject(number);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(LONG{rebuilt->GetRecord()->colour5Value}, 0x654321);

    // A count beyond the entries there are, and an entry of no object.
    sOBJLINKENTRY stranger{};
    stranger.objectNumber = 0x7000;
    const VADDR entries = win32::heapCalloc(2 * sizeof(sOBJLINKENTRY));
    auto* two = Resolve<sOBJLINKENTRY>(entries);
    two[0] = stranger;
    two[1] = *Resolve<sOBJLINKENTRY>(table->entries);
    win32::heapFree(table->entries);
    *table = {1000, entries};
    CObDataChunkVector objects;
    doc->GetChunks()->chunks.pages.CollectObjects(objects);
    EXPECT_EQ(model::LoadObjectLinks(*g_pProject, {objects.begin(), objects.end()}), 1);
    objects.clear();
}

// Character panels: each page's drawn objects with their list index, and
// the touch objects of all pages.
TEST_F(DocumentBuildStepsTest, ExportedCharacterImagesListThePagesObjectsAndTouchObjects) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetCommitTarget(), kCommitTextPanel);
    const DWORD box = Add(*doc, 1, new CCharRectData(), {0, 16, 48, 32})->GetNumber();
    auto* button = new CPushTouchCellData;
    button->SetRect({96, 0, 144, 16});
    ASSERT_TRUE(doc->GetChunks()->chunks.pages.FindPage(1)->AddObject(doc->GetChunks(), button, false, false));

    ExportCommit(*doc);
    const auto* pages = Resolve<sOBJLINKTABLE>(SetupSlot(model::kSetupCellLinks));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(DWORD{pages->count}, 1u);
    const auto* page = Resolve<sOBJLINKPAGE>(pages->entries);
    EXPECT_EQ(DWORD{page->pageNumber}, 1u);
    ASSERT_EQ(DWORD{page->count}, 1u);
    EXPECT_EQ(DWORD{Resolve<sOBJLINKCELL>(page->entries)->objectNumber}, box);
    const auto* touch = Resolve<sOBJLINKTABLE>(SetupSlot(model::kSetupTouchLinks));
    ASSERT_NE(touch, nullptr);
    ASSERT_EQ(DWORD{touch->count}, 1u);
    EXPECT_EQ(DWORD{Resolve<sOBJLINKTOUCH>(touch->entries)->objectNumber}, button->GetNumber());
    EXPECT_EQ(SetupSlot(model::kSetupObjectLinks), 0u);
}

// Two bitmaps of one picture are stored under the first one's name, unless
// the second keeps its own.
TEST_F(DocumentBuildStepsTest, BitmapsOfOnePictureAreStoredUnderOneName) {
    for (const bool retain : {false, true}) {
        CPavimoDoc* doc = NewProject(false);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->GetChunks()->chunks.pages.InsertPage(1));
        auto* first = new CBitmapData();
        first->SetBitmapName("VALVE");
        first->SetDibHandle(testsupport::SeededDib(3));
        auto* second = new CBitmapData();
        second->SetBitmapName("PUMP");
        second->SetDibHandle(testsupport::SeededDib(3));
        second->retainName = retain;
        Add(*doc, 1, first, {0, 0, 8, 8});
        Add(*doc, 2, second, {16, 8, 24, 16});
        doc->CommitToImage(doc->GetCommitTarget());
        EXPECT_EQ(second->GetBitmapName(), retain ? "PUMP" : "VALVE");
        EXPECT_EQ(first->GetBitmapName(), "VALVE");
        doc->OnCloseDocument();
    }
}

// A chain whose members show different pictures: each other picture gets a
// name of its own.
TEST(BitmapNamesTest, OtherPicturesInAChainGetUniqueNames) {
    CBitmapData head, same, other, named;
    const std::array<std::pair<CBitmapData*, BYTE>, 4> members{
        {{&head, 1}, {&same, 1}, {&other, 2}, {&named, 4}}};
    for (const auto& [bitmap, seed] : members) {
        bitmap->SetBitmapName("PIC");
        bitmap->SetDibHandle(testsupport::SeededDib(seed));
    }
    named.SetBitmapName("ZED");
    head.nextSamePicture = &same;
    same.nextSamePicture = &other;
    other.nextSamePicture = &named;
    CBitmapDB database;
    database.push_back(&head);
    EXPECT_EQ(FindSameImage({&head}, same), &head);
    EXPECT_EQ(FindSameImage({&head, &same}, other), nullptr);
    AssignBitmapNames(database);
    EXPECT_EQ(same.GetBitmapName(), "PIC");
    EXPECT_EQ(other.GetBitmapName(), "PIC001");
    EXPECT_EQ(named.GetBitmapName(), "ZED");
    database.clear();
    for (const auto& member : members) member.first->nextSamePicture = nullptr;
}

// An image with compatibility alarms is built with one alarm block holding
// them (message 9910, also for a quiet build); the next commit and build
// keep the block and show nothing.
TEST_F(DocumentBuildStepsTest, CompatibilityAlarmsBecomeAnAlarmBlock) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(BYTE{g_pProject->alarmBlockCount}, 0);
    const HGLOBAL list = GlobalAlloc(GHND, 2 * sizeof(sALARMREC16));
    auto* entries = static_cast<sALARMREC16*>(GlobalLock(list));
    entries[0].textId = CheckStringIn("Motor hot", g_pProject);
    entries[1].textId = CheckStringIn("Oil low", g_pProject);
    GlobalUnlock(list);
    g_pProject->extraPlcDataCount = 2;
    g_pProject->extraPlcData = list;
    BYTE* root = reinterpret_cast<BYTE*>(g_pProject);
    for (int i = 0; i < 32; ++i) root[187 + i] = static_cast<BYTE>(i + 1);
    root[219] = 7;

    boxes.clear();
    doc->BuildFromImage(g_pProject, TRUE);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "This project has  compatibility mode alarms. These alarms will be  transformed to enhanced mode alarms.");
    EXPECT_EQ(WORD{g_pProject->extraPlcDataCount}, 0);
    EXPECT_EQ(DWORD{g_pProject->extraPlcData}, 0u);
    const auto* block = static_cast<const sALARMBLOCK*>(GlobalLock(g_pProject->alarmBlocks));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(WORD{block->firstAlarm}, 1);
    EXPECT_EQ(WORD{block->pollTime}, 7);
    EXPECT_EQ(block->address.bytes[0], 1);
    EXPECT_EQ(block->address.bytes[31], 32);
    EXPECT_EQ(std::memcmp(block->driverData, g_pProject->targetSetup.plcSetup, 64), 0);
    GlobalUnlock(g_pProject->alarmBlocks);

    for (int build = 0; build < 2; ++build) {
        CAlarmData& alarms = doc->GetChunks()->alarms;
        ASSERT_EQ(alarms.GetBlockCount(), 1) << "build " << build;
        ASSERT_NE(alarms.GetRecordAt(1, 2), nullptr);
        EXPECT_EQ(std::string(alarms.GetRecordAt(1, 1)->text.GetLanguage(0).str()), "Motor hot");
        EXPECT_EQ(std::string(alarms.GetRecordAt(1, 2)->text.GetLanguage(0).str()), "Oil low");
        boxes.clear();
        doc->CommitToImage(doc->GetCommitTarget());
        doc->BuildFromImage(g_pProject, TRUE);
        EXPECT_TRUE(boxes.shown().empty());
    }

    // With alarm blocks in the image a list cannot become one: it stays,
    // and nothing claims it was converted.
    doc->CommitToImage(doc->GetCommitTarget());
    ASSERT_GT(BYTE{g_pProject->alarmBlockCount}, 0);
    g_pProject->extraPlcDataCount = 1;
    g_pProject->extraPlcData = GlobalAlloc(GHND, sizeof(sALARMREC16));
    boxes.clear();
    doc->BuildFromImage(g_pProject, TRUE);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(WORD{g_pProject->extraPlcDataCount}, 1);
}

// The list stays where the image already has alarm blocks.
TEST(CompatAlarmsTest, AnImageWithBlocksKeepsItsList) {
    sPROJECT project{};
    EXPECT_TRUE(model::ConvertCompatAlarmsToBlocks(project)) << "no list, nothing to do";
    project.extraPlcDataCount = 1;
    EXPECT_FALSE(model::ConvertCompatAlarmsToBlocks(project)) << "a count without entries";
    project.extraPlcData = GlobalAlloc(GHND, 16);
    project.alarmBlockCount = 1;
    EXPECT_FALSE(model::ConvertCompatAlarmsToBlocks(project));
    EXPECT_EQ(WORD{project.extraPlcDataCount}, 1);
    EXPECT_NE(DWORD{project.extraPlcData}, 0u);
    GlobalFree(project.extraPlcData);
}

// Tags of the image's tag block, each with the node in its reference.
struct TagSpec {
    const char* name;
    WORD node;
    WORD key;
};

std::vector<COldTagFolder::Tag> TagsOf(const std::vector<TagSpec>& specs) {
    std::vector<COldTagFolder::Tag> tags;
    for (const TagSpec& spec : specs) {
        COldTagFolder::Tag tag{spec.name, {}};
        tag.reference.record.protocolCode = spec.node;
        tag.reference.record.nodeKey = spec.key;
        tag.reference.bytes[0] = static_cast<BYTE>(tags.size() + 1);
        tags.push_back(tag);
    }
    return tags;
}

// The project's tag list holds exactly these tags.
void PutProjectTags(CPavimoDoc& doc, const std::vector<COldTagFolder::Tag>& tags) {
    CTagVector& list = *doc.GetChunks()->GetTagVector();
    list.DeleteAll();
    for (const COldTagFolder::Tag& tag : tags) list.AddTag(tag.name, tag.reference, 0, 0);
}

// The folder's records: (name, parent id, folder flag), in record order.
struct FolderRecord {
    std::string name;
    WORD parent;
    bool group;
    BYTE first;
    bool operator==(const FolderRecord&) const = default;
};
void PrintTo(const FolderRecord& r, std::ostream* os) {
    *os << "{" << r.name << " p" << r.parent << (r.group ? " group" : "") << " #" << int(r.first) << "}";
}

std::vector<FolderRecord> FolderOf(sPROJECT& project) {
    std::vector<FolderRecord> records;
    for (WORD position = 0; position < project.tagFolder.tagCount; ++position) {
        uPLCADR address{};
        WORD parent = 0, at = 0;
        DWORD isFolder = 0;
        char name[64] = {};
        const WORD id = GetBasedTagElement(&project.tagFolder, &project, position, &address, &parent, &isFolder, name,
                                           sizeof name, &at);
        EXPECT_EQ(id, position + 1);
        records.push_back({name, parent, isFolder != 0, address.bytes[0]});
    }
    return records;
}

// A first protocol that reads its tags from the folder: the tags of its
// node, ordered by node words and name, then their groups from the end.
TEST_F(DocumentBuildStepsTest, ThePanelsOwnNodeGivesTheTagFolder) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    PutProjectTags(*doc, TagsOf({{"Motors.Speed", 5, 2},
                                     {"Motors.Amps", 5, 1},
                                     {"Valves.Open", 5, 1},
                                     {"Other.X", 6, 1},
                                     {"Loose", 5, 3}}));
    g_pProject->targetSetup.protocolNumber = 96;
    const WORD node = 5;
    std::memcpy(reinterpret_cast<BYTE*>(g_pProject) + 409, &node, sizeof node);

    doc->PrepareControllerTags();
    EXPECT_EQ(FolderOf(*g_pProject), (std::vector<FolderRecord>{{"Amps", 6, false, 2},
                                                               {"Open", 5, false, 3},
                                                               {"Speed", 6, false, 1},
                                                               {"Loose", 0, false, 5},
                                                               {"Valves", 0, true, 0},
                                                               {"Motors", 0, true, 0}}));
    EXPECT_EQ(GlobalSize(g_pProject->tagFolder.records), 6u * sizeof(sTAGREC));
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&g_pProject->tagFolder)[8] & 0x03, 0x02);

    // Built again, the folder is the same (the old records are released).
    doc->PrepareControllerTags();
    EXPECT_EQ(FolderOf(*g_pProject).size(), 6u);

    // A folder an older editor built is replaced: its tags moved into the
    // project's list when the project was opened.
    reinterpret_cast<BYTE*>(&g_pProject->tagFolder)[8] = 0x01;
    PutProjectTags(*doc, TagsOf({{"Pumps.Flow", 5, 1}}));
    EXPECT_TRUE(doc->PrepareControllerTags());
    EXPECT_EQ(FolderOf(*g_pProject), (std::vector<FolderRecord>{{"Flow", 2, false, 1}, {"Pumps", 0, true, 0}}));
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&g_pProject->tagFolder)[8] & 0x03, 0x02);
}

// On a panel network the first node of a folder protocol and every node
// whose plug-in downloads all its tags give their tags; a plug-in that
// keeps old tags without downloading them all asks for the folder only.
TEST_F(DocumentBuildStepsTest, NetworkNodesGiveTheirTagsByWhatTheirPluginsSay) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    const std::vector<COldTagFolder::Tag> tags =
        TagsOf({{"A.FromFolderNode", 3, 0}, {"A.FromDownloader", 7, 0}, {"A.FromKeeper", 8, 0}, {"A.Other", 9, 0}});
    for (const auto& [id, type] : std::vector<std::pair<WORD, WORD>>{{3, 96}, {7, 50}, {8, 51}, {9, 52}}) {
        sNETNODEREC node{};
        node.nodeId = id;
        std::memcpy(reinterpret_cast<BYTE*>(&node) + 50, &type, sizeof type);
        ASSERT_TRUE(ExpRegisterNetNodeData(&g_pProject->network, &node));
    }
    const OldTagDriverProbe probe = [](WORD type) {
        if (type == 50) return OldTagDriverAnswer{true, true};
        if (type == 51) return OldTagDriverAnswer{true, false};
        return OldTagDriverAnswer{};
    };
    struct Case {
        BYTE networkUsed;
        WORD protocol;
        OldTagDriverProbe probe;
        bool built;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases{
        {1, 2, probe, true, {"FromFolderNode", "FromDownloader", "A"}},
        {0, 2, probe, true, {"FromDownloader", "A"}},
        {1, 3, nullptr, false, {}},
    };
    for (const Case& c : cases) {
        COldTagFolder folder;
        reinterpret_cast<BYTE*>(g_pProject)[411] = c.networkUsed;
        g_pProject->targetSetup.protocolNumber = c.protocol;
        DeleteTagFolder(&g_pProject->tagFolder, g_pProject);
        EXPECT_EQ(ImportControllerOldTags(*g_pProject, tags, c.probe, folder) == OldTagFolderBuild::Built, c.built);
        std::vector<std::string> names;
        for (const FolderRecord& record : FolderOf(*g_pProject)) names.push_back(record.name);
        EXPECT_EQ(names, c.names) << int(c.networkUsed) << " " << c.protocol;
    }
}

// A name the folder cannot hold in one block leaves it empty.
TEST_F(DocumentBuildStepsTest, TooManyTagsLeaveTheFolderEmpty) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    std::vector<TagSpec> specs;
    std::vector<std::string> names;
    for (int i = 0; i < TAG_FOLDER_MAX_RECORDS + 1; ++i) names.push_back("T" + std::to_string(i));
    for (const std::string& name : names) specs.push_back({name.c_str(), 4, 0});
    COldTagFolder folder;
    EXPECT_EQ(folder.ImportNodeTags(TagsOf(specs), 4), TAG_FOLDER_MAX_RECORDS + 1);
    EXPECT_EQ(folder.ImportNodeTags(TagsOf(specs), 4), 0) << "a tag is taken once";
    EXPECT_FALSE(folder.BuildTagBlock(g_pProject->tagFolder, *g_pProject));
    EXPECT_EQ(WORD{g_pProject->tagFolder.tagCount}, 0);
    EXPECT_EQ(DWORD{g_pProject->tagFolder.records}, 0u);
}

// The pass before a panel image runs inside the commit of an image that
// leaves the editor; a save commits the project as it was edited.
TEST_F(DocumentBuildStepsTest, TheControllerPassRunsOnlyWhenTheImageLeavesTheEditor) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    shelltest::InternalControllerSlot controller(89);
    ASSERT_TRUE(controller.installed());
    struct Case {
        bool exported;
        WORD protocol;
    };
    for (const Case& c : {Case{false, 214}, Case{true, 107}}) {
        g_pProject->targetSetup.protocolNumber = 214;
        reinterpret_cast<BYTE*>(g_pProject)[81] = 214;
        if (c.exported) ExportCommit(*doc);
        else doc->CommitToImage(doc->GetCommitTarget());
        EXPECT_EQ(WORD{g_pProject->targetSetup.protocolNumber}, c.protocol) << c.exported;
        EXPECT_EQ(reinterpret_cast<BYTE*>(g_pProject)[81], c.protocol) << c.exported;
    }
}

// While a project is open the data model reaches the controller plug-ins
// through the driver manager; without one it loads none.
TEST_F(DocumentBuildStepsTest, TheOpenProjectsModelLoadsControllerPlugins) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    HMODULE reference = LoadLibrary("P32MPLC160.DLL");
    ASSERT_NE(reference, nullptr);
    const BYTE type = MECPlcDriver(reference).GetPlcType();
    {
        std::unique_ptr<model::ProtocolDriver> driver = model::CurrentProtocolHost().LoadDriverFile("P32MPLC160.DLL");
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->GetPlcType(), type);
        EXPECT_TRUE(win32::equalsIgnoringCase(driver->GetFileName(), "P32MPLC160.DLL")) << driver->GetFileName();
        sSPROTINFO info{};
        const std::vector<BYTE> image = driver->GetPanelDriverImage(info);
        EXPECT_FALSE(image.empty()) << "the plug-in carries its panel-side driver";
        EXPECT_EQ(model::CurrentProtocolHost().LoadDriverFile("P32MPLC999.DLL"), nullptr);
    }
    // The kept first-protocol module is lent, not released.
    HMODULE kept = controllers::KeptFirstProtocolModule().Exchange(reference);
    if (auto first = model::CurrentProtocolHost().LoadFirstProtocolDriver()) EXPECT_EQ(first->GetPlcType(), type);
    else ADD_FAILURE() << "no first-protocol driver";
    EXPECT_EQ(MECPlcDriver(reference).GetPlcType(), type) << "still loaded";
    controllers::KeptFirstProtocolModule().Exchange(kept);

    doc->OnCloseDocument();
    EXPECT_EQ(model::CurrentProtocolHost().LoadDriverFile("P32MPLC160.DLL"), nullptr);
    FreeLibrary(reference);
}

// On a panel with two protocols, an address of the second protocol takes
// its node from the second protocol's network folder as the document holds
// it (the image's record is written only at the next commit).
TEST_F(DocumentBuildStepsTest, SecondProtocolAddressesUseTheDocumentsSecondSetup) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    const AddressDriverResolver previous =
        SetAddressDriverResolver([](const sPROJECT&, WORD, WORD, bool& owned) -> HMODULE {
            owned = false;
            return nullptr;
        });
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    const WORD capabilities = display.capabilities;
    display.capabilities |= DISPLAY_CAP_DOUBLE_PROTOCOL;
    CSecProtocolData& second = doc->GetChunks()->secondProtocol;
    second.used = 1;
    sNETNODEREC node{};
    node.nodeId = 7;
    const WORD current = 9;
    std::memcpy(reinterpret_cast<BYTE*>(&node) + 36, &current, sizeof current);
    auto* folder = reinterpret_cast<sNETNODEREC*>(&second.setup);
    ASSERT_TRUE(ExpRegisterNetNodeData(folder, &node));
    folder->flags |= 0x01;

    const AddressContext context = CurrentAddressContext(*g_pProject);
    EXPECT_TRUE(context.secondProtocolOn);
    EXPECT_EQ(context.secondSetup, &second.setup);
    uPLCADR address{};
    address.record.protocolCode = 0x2005;
    address.record.nodeKey = 7;
    ValidatePlcAddress(g_pProject, &address, 0, 0, FALSE, context);
    EXPECT_EQ(WORD{address.record.protocolCode}, 0x2000);
    EXPECT_EQ(WORD{address.record.nodeKey}, 9) << "the node of the second protocol's folder";

    second.used = 0;
    EXPECT_FALSE(CurrentAddressContext(*g_pProject).secondProtocolOn);
    ExpDeleteNetworkFolder(folder);
    display.capabilities = capabilities;
    SetAddressDriverResolver(previous);
}

}  // namespace

namespace {

// The first protocol's plug-in while a test lives: the test plug-in reads
// old tags (and downloads all of them).
class KeptPlugin {
public:
    explicit KeptPlugin(const char* file) : loaded_(LoadLibrary(file)) {
        previous_ = controllers::KeptFirstProtocolModule().Exchange(loaded_);
    }
    ~KeptPlugin() {
        controllers::KeptFirstProtocolModule().Exchange(previous_);
        if (loaded_) FreeLibrary(loaded_);
    }
    bool loaded() const { return loaded_ != nullptr; }

private:
    HMODULE loaded_ = nullptr;
    HMODULE previous_ = nullptr;
};

// An older editor's folder (byte 8 bit 0): "Level" in group "a.b", "Loose"
// without group.
void PutOlderFolder(sPROJECT& project) {
    DeleteTagFolder(&project.tagFolder, &project);
    const struct {
        const char* name;
        WORD parentId;
        BYTE flags;
    } rows[] = {{"Level", 3, 0}, {"Loose", 0, 0}, {"a.b", 0, kTagIsFolder}};
    constexpr WORD kCount = 3;
    project.tagFolder.records = GlobalAlloc(GHND, kCount * sizeof(sTAGREC));
    project.tagFolder.tagCount = kCount;
    reinterpret_cast<BYTE*>(&project.tagFolder)[8] = 0x01;
    auto block = win32::resolve(project.tagFolder.records);
    for (WORD i = 0; i < kCount; ++i) {
        sTAGREC record{};
        record.id = static_cast<WORD>(i + 1);
        record.nameText = CheckStringIn(rows[i].name, &project);
        record.parentId = rows[i].parentId;
        record.flags = rows[i].flags;
        std::memcpy(block.data() + i * sizeof record, &record, sizeof record);
    }
}

// The controller addresses a macro action keeps, its own records.
std::vector<uPLCADR*> MacroAddresses(CPrimitiveData* action) {
    std::vector<tagFIELDREC*> records;
    action->CollectFieldRecords(records);
    std::vector<uPLCADR*> addresses;
    for (tagFIELDREC* record : records) addresses.push_back(&record->address);
    return addresses;
}

std::vector<uPLCADR*> MacroAddressesOfGlobalKeys(CDocumentChunks& chunks) {
    std::vector<tagFIELDREC*> records;
    chunks.KeyMacros().GlobalKeys().CollectFieldRecords(records);
    std::vector<uPLCADR*> addresses;
    for (tagFIELDREC* record : records) addresses.push_back(&record->address);
    return addresses;
}

void BindToLegacyTag(uPLCADR& reference, WORD legacyIndex) {
    reference.record.protocolCode = 5;
    reference.record.tagIndex = legacyIndex;
    reference.record.linkFlags |= kPlcAdrFromTag;
}

}  // namespace

// Opening an older project moves the tags of its folder into the tag list;
// a transfer builds the folder again from the list, binds the references to
// it and, with a plug-in that reads old tags, removes it afterwards.
TEST_F(DocumentBuildStepsTest, AnOlderFoldersTagsMoveIntoTheTagListAndBackForATransfer) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    CDocumentChunks& chunks = *doc->GetChunks();
    if (!chunks.chunks.pages.FindPage(1)) ASSERT_TRUE(chunks.chunks.pages.InsertPage(1));
    auto* field = static_cast<CFieldRec*>(CreateFieldForRecord(2, 0));
    field->Init();
    field->GetFieldRecord()->fieldClass = 2;
    field->SetPositionInCells({10, 3});
    field->SetSizeInCells({4, 1});
    field->UpdateRecord();
    BindToLegacyTag(field->GetFieldRecord()->address, 1);
    ASSERT_TRUE(chunks.chunks.pages.FindPage(1)->AddObject(&chunks, field, false, false));
    // A global key whose controller command names the same folder tag.
    auto* relay = new CPrimitiveToggleRelay;
    relay->SetDefaults();
    BindToLegacyTag(*MacroAddresses(relay).at(0), 1);
    auto* key = new CMacroKeyData(10);
    key->GetPrimitiveList(KEY_EVENT_PRESSED)->Append(relay);
    chunks.KeyMacros().GlobalKeys().Append(key);
    ASSERT_TRUE(doc->CommitToImage(doc->GetCommitTarget()));
    auto* keys = reinterpret_cast<uPLCADR*>(reinterpret_cast<BYTE*>(g_pProject) + 83);
    BindToLegacyTag(*keys, 2);
    PutOlderFolder(*g_pProject);

    KeptPlugin plugin("P32MPLC930.DLL");
    ASSERT_TRUE(plugin.loaded());
    ASSERT_TRUE(doc->BuildFromImage(g_pProject, TRUE));

    CTagVector& tags = *doc->GetChunks()->GetTagVector();
    ASSERT_EQ(tags.GetCount(), 2);
    EXPECT_EQ(tags.GetItemName(1), "a_b.Level");
    EXPECT_EQ(tags.GetItemName(2), "Group0.Loose");
    CFieldRec* opened = nullptr;
    for (CObDataChunk* object : doc->GetChunks()->chunks.pages.FindPage(1)->GetList(model::PageList::Fields))
        if (auto* found = dynamic_cast<CFieldRec*>(object)) opened = found;
    ASSERT_NE(opened, nullptr);
    const uPLCADR& bound = opened->GetFieldRecord()->address;
    EXPECT_EQ(int{bound.record.tagListIndex}, 1);
    EXPECT_EQ(int{bound.record.tagIndex}, 0) << "the legacy binding is gone";
    EXPECT_EQ(bound.record.linkFlags & kPlcAdrFromTag, 0);
    EXPECT_EQ(int{keys->record.tagListIndex}, 2);
    const std::vector<uPLCADR*> macro = MacroAddressesOfGlobalKeys(*doc->GetChunks());
    ASSERT_EQ(macro.size(), 1u);
    EXPECT_EQ(int{macro[0]->record.tagListIndex}, 1) << "the key's command holds the tag-list index";
    EXPECT_EQ(int{macro[0]->record.tagIndex}, 0);
    EXPECT_EQ(int{g_pProject->tagFolder.tagCount}, 0) << "a plug-in that reads old tags: the folder is gone";
    EXPECT_EQ(DWORD{g_pProject->tagFolder.records}, 0u);

    // A transfer for the panel's own node: the folder is built from the
    // tag list, and the field carries its folder index into the image.
    g_pProject->targetSetup.protocolNumber = 96;
    const WORD node = 5;
    std::memcpy(reinterpret_cast<BYTE*>(g_pProject) + 409, &node, sizeof node);
    doc->SetImageExport(TRUE, (folder.path() / "Line1.rom").string().c_str());
    ASSERT_TRUE(doc->CommitToImage(doc->GetCommitTarget()));
    EXPECT_EQ(FolderOf(*g_pProject), (std::vector<FolderRecord>{{"Level", 4, false, 0}, {"Loose", 3, false, 0}, {"Group0", 0, true, 0}, {"a_b", 0, true, 0}}));
    EXPECT_EQ(int{bound.record.tagIndex}, 1);
    EXPECT_EQ(bound.record.linkFlags & kPlcAdrFromTag, kPlcAdrFromTag);
    const auto* pages = win32::resolveAs<sPAGEREC>(g_pProject->pages);
    ASSERT_NE(pages, nullptr);
    const auto* stored = win32::resolveAs<tagFIELDREC>(pages->fields);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(int{stored->address.record.tagIndex}, 1) << "the image holds the folder index";
    EXPECT_EQ(int{macro[0]->record.tagIndex}, 1) << "the key's command is bound to the folder as well";
    EXPECT_EQ(macro[0]->record.linkFlags & kPlcAdrFromTag, kPlcAdrFromTag);

    doc->SetImageExport(FALSE);
    EXPECT_EQ(int{g_pProject->tagFolder.tagCount}, 0) << "no folder is left after the transfer";
    EXPECT_EQ(int{bound.record.tagIndex}, 0);
    EXPECT_EQ(bound.record.linkFlags & kPlcAdrFromTag, 0);
    EXPECT_EQ(int{bound.record.tagListIndex}, 1);
    EXPECT_EQ(int{macro[0]->record.tagIndex}, 0);
}

// Without folder and symbol data an open leaves the references as they are.
TEST_F(DocumentBuildStepsTest, AProjectWithoutFolderOrSymbolDataOpensUntouched) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    auto* keys = reinterpret_cast<uPLCADR*>(reinterpret_cast<BYTE*>(g_pProject) + 83);
    BindToLegacyTag(*keys, 1);
    keys->record.tagListIndex = 7;
    const uPLCADR before = *keys;
    KeptPlugin plugin("P32MPLC930.DLL");
    ASSERT_TRUE(doc->BuildFromImage(g_pProject, TRUE));
    EXPECT_EQ(std::memcmp(keys, &before, sizeof before), 0);
    EXPECT_EQ(doc->GetChunks()->GetTagVector()->GetCount(), 0);
}

// A tag list the folder cannot hold stops the image with a message.
TEST_F(DocumentBuildStepsTest, AFolderTooSmallForTheTagsStopsTheImage) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    std::vector<TagSpec> specs;
    std::vector<std::string> names;
    for (int i = 0; i < TAG_FOLDER_MAX_RECORDS + 1; ++i) names.push_back("T" + std::to_string(i));
    for (const std::string& name : names) specs.push_back({name.c_str(), 4, 0});
    PutProjectTags(*doc, TagsOf(specs));
    g_pProject->targetSetup.protocolNumber = 96;
    const WORD node = 4;
    std::memcpy(reinterpret_cast<BYTE*>(g_pProject) + 409, &node, sizeof node);
    win32::MessageBoxSink boxes;
    doc->SetImageExport(TRUE, (folder.path() / "Line1.rom").string().c_str());
    EXPECT_FALSE(doc->CommitToImage(doc->GetCommitTarget()));
    doc->SetImageExport(FALSE);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown().front().text.find("1451"), std::string::npos) << boxes.shown().front().text;
    EXPECT_EQ(int{g_pProject->tagFolder.tagCount}, 0);
}
