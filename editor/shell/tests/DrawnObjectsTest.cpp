// Every kind of object a user draws on a colour touch panel, saved, closed
// and opened again: each object's record comes back byte for byte, since a
// byte that changes is something the user set and loses. Character lines
// drawn every way on a character panel too.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "EditorFixture.h"
#include "PageDrawing.h"
#include "model/fields/BarGraphField.h"
#include "model/fields/MsgTextField.h"
#include "model/fields/NumericFields.h"
#include "model/pages/PageData.h"
#include "model/chunks/SVGDataChunk.h"
#include "model/pages/PageVector.h"
#include "model/pages/ShapeData.h"
#include "model/text/StaticText.h"
#include "model/text/StaticTextRecord.h"
#include "model/touch/TimeBoxData.h"
#include "pageview/commands/InsertionTools.h"
#include "pageview/views/PageView.h"
#include "shell/document/PavimoDoc.h"
#include "textobjects/BigCharEdit.h"
#include "textobjects/StaticTextOb.h"
#include "win32ui/testing.h"

namespace {

struct ToolCase {
    const char* name;
    UINT tool;
    RECT at;  // client pixels, from the press to the release
    const char* typed;  // typed at the caret of a new text
};

// The tools of the palette and the Insert menu that make an object in one
// drag; a sheet a tool opens is taken with OK.
const ToolCase kTools[] = {
    {"character line", 33027, {16, 16, 136, 16}, nullptr},
    {"character rectangle", 33021, {16, 40, 96, 88}, nullptr},
    {"horizontal line", 33022, {160, 16, 280, 16}, nullptr},
    {"rising line", 33022, {160, 60, 220, 30}, nullptr},
    {"line drawn leftwards", 33022, {280, 130, 200, 100}, nullptr},
    {"vertical line", 33022, {290, 20, 290, 100}, nullptr},
    {"rectangle", 33023, {300, 16, 360, 60}, nullptr},
    {"oval", 33029, {380, 16, 460, 70}, nullptr},
    {"colour box", 33036, {480, 200, 530, 240}, nullptr},
    {"static text", 33019, {16, 120, 120, 136}, "Pump"},
    {"date field", 32846, {320, 160, 400, 176}, nullptr},
};

std::string Hex(const std::vector<BYTE>& bytes, std::size_t at) {
    std::ostringstream out;
    out << "byte " << at << ": " << static_cast<int>(bytes[at]);
    return out.str();
}

class DrawnObjectsTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        std::string main = shelltest::mainIniWithPanelSetup(
            "DisplayType=14\nModelFileName=MC640.dat\nModelCode=640\nModelSWVersion=530\n");
        writeIni("Pavimo32.ini", main);
        writeIni("Panels/MC640.dat", shelltest::shippedFile("Panels/MC640.dat"));
        ASSERT_TRUE(start());
        app->m_pMainWnd->SetWindowPos(nullptr, 0, 0, 1200, 900, SWP_NOMOVE | SWP_NOZORDER);
        newProjectThroughWizard("Records");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
    }

    CPageView* View() { return shelltest::pageViewOf(doc); }

    void Draw(const ToolCase& tool) {
        CPageView* view = View();
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
        shelltest::dragWithTool(view, tool.tool, tool.at.left, tool.at.top, tool.at.right, tool.at.bottom);
        win32::DialogPilot::settle();
        if (tool.typed != nullptr) {
            auto* text = dynamic_cast<CStaticTextOb*>(view->GetFirstSelectedOb());
            ASSERT_TRUE(text != nullptr && text->GetEditor() != nullptr) << "a new text is typed into at once";
            for (const char* c = tool.typed; *c; ++c)
                text->GetEditor()->SendMessage(WM_CHAR, static_cast<unsigned char>(*c), 1);
        }
        view->CommitPendingEdit();
        win32::clearDialogScripts();
    }

    // The page's objects by number: the head of each record as the object
    // holds it, less the list index that every save assigns anew.
    std::map<DWORD, std::pair<std::string, std::vector<BYTE>>> Records() {
        std::map<DWORD, std::pair<std::string, std::vector<BYTE>>> records;
        CObDataChunkVector objects;
        doc->FindEntry(1)->CollectObjects(objects);
        for (CObDataChunk* chunk : objects) {
            const sOBHDR* head = chunk->GetRecord();
            std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(head),
                                    reinterpret_cast<const BYTE*>(head) + sizeof(sOBHDR));
            std::memset(bytes.data() + offsetof(sOBHDR, link), 0, sizeof(head->link));
            // A transparent object is stored with the fifth colour's index
            // as its background, which the panel keys out: it shows none. A
            // field's byte is its text colour, which has to come back.
            if (head->colour5Index != 0 && !chunk->IsDataField()) bytes[offsetof(sOBHDR, colour2)] = 0;
            const DWORD number = head->objectNumber;
            records[number] = {chunk->GetRuntimeClass()->m_lpszClassName, bytes};
        }
        return records;
    }

    CPavimoDoc* doc = nullptr;
};

TEST_F(DrawnObjectsTest, EveryDrawnObjectComesBackFromTheSavedProjectAsItWas) {
    for (const ToolCase& tool : kTools) {
        SCOPED_TRACE(tool.name);
        if (!IsInsertionToolEnabled(tool.tool, CPageViewToolContext(doc))) {
            ADD_FAILURE() << tool.name << " not offered";
            continue;
        }
        const std::size_t before = Records().size();
        Draw(tool);
        EXPECT_EQ(Records().size(), before + 1) << tool.name << " made no object";
        boxes.clear();
    }
    // What the first save wrote is what the user expects back.
    const std::string path = doc->GetPathName().GetString();
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const auto saved = Records();
    doc->OnCloseDocument();
    app->OpenDocumentFile(path.c_str());
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    const auto again = Records();
    ASSERT_EQ(again.size(), saved.size());
    for (const auto& [number, object] : saved) {
        const auto found = again.find(number);
        if (found == again.end()) {
            ADD_FAILURE() << object.first << " " << number << " is gone";
            continue;
        }
        EXPECT_EQ(found->second.first, object.first) << "object " << number;
        for (std::size_t at = 0; at < object.second.size(); ++at)
            if (object.second[at] != found->second.second[at])
                ADD_FAILURE() << object.first << " " << number << " " << Hex(object.second, at) << " became "
                              << static_cast<int>(found->second.second[at]);
    }
}

// A field's text colour is the colour byte a transparent object keeps its
// key colour in when stored: each kind of field, and the trend time field,
// given a text colour of its own on a transparent background, shows it again
// after save and reopen.
TEST_F(DrawnObjectsTest, ATransparentFieldKeepsItsTextColour) {
    const auto field = [](CFieldRec* made) -> CObDataChunk* {
        made->Init();
        uPLCADR& address = made->GetFieldRecord()->address;
        address.common.node = 1;
        address.common.format = 4;
        address.common.area = 3;
        address.common.offset = 40001;
        return made;
    };
    const struct {
        const char* name;
        std::function<CObDataChunk*()> make;
    } kinds[] = {
        {"numeric", [&] { return field(new CNumericField()); }},
        {"date", [&] { return field(new CDateField()); }},
        {"time", [&] { return field(new CTimeField()); }},
        {"message", [&] { return field(new CMsgTextField()); }},
        {"bar graph", [&] { return field(new CBarGraphField()); }},
        {"trend time field", [] {
             auto* box = new CTimeBoxData();
             box->SetDefaults();
             box->SetVariableName("Clock");
             return box;
         }},
    };
    constexpr BYTE kTextColour = 12;
    CPageData* page = doc->GetPageVector()->FindPage(1);
    ASSERT_NE(page, nullptr);
    std::map<DWORD, const char*> named;
    LONG row = 1;
    for (const auto& kind : kinds) {
        CObDataChunk* object = kind.make();
        object->SetPositionInCells({2, row});
        row += 2;
        object->SetSizeInCells({6, 1});
        object->UpdateRecord();
        object->GetRecord()->colour2 = kTextColour;
        object->GetRecord()->drawMode = 1;
        ASSERT_TRUE(page->AddObject(doc->GetServices(), object, false, true)) << kind.name;
        named[object->GetNumber()] = kind.name;
    }
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    std::map<DWORD, const sOBHDR*> reopened;
    CObDataChunkVector objects;
    doc->FindEntry(1)->CollectObjects(objects);
    for (CObDataChunk* chunk : objects) reopened[chunk->GetNumber()] = chunk->GetRecord();
    for (const auto& [number, name] : named) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(reopened.count(number)) << "the field is gone";
        EXPECT_EQ(reopened[number]->colour2, kTextColour) << "its text colour";
        EXPECT_EQ(reopened[number]->drawMode, 1) << "its transparency";
    }
}

// A character line drawn out with its tool lies along the drag, one cell
// thick, as it shows, whichever way it was drawn: a right click on it
// selects it and opens its own menu (and from there its sheet), and its
// direction comes back from the saved project.
TEST_F(DrawnObjectsTest, ACharacterLineLiesAlongItsDragAndIsHitWhereItShows) {
    const struct {
        const char* name;
        RECT at;  // the drag, in client pixels
        bool vertical;
    } drags[] = {
        {"rightwards", {16, 16, 136, 16}, false},
        {"leftwards", {136, 60, 16, 60}, false},
        {"a little downwards", {16, 100, 136, 104}, false},
        {"downwards", {200, 16, 200, 136}, true},
        {"upwards", {260, 136, 260, 16}, true},
        {"down and a little sideways", {320, 16, 326, 136}, true},
    };
    CPageView* view = View();
    const model::Size cell = view->GetCellSize();
    // By object number: the drag's name and whether it is vertical.
    std::map<DWORD, std::pair<const char*, bool>> drawn;
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        shelltest::dragWithTool(view, 33027, drag.at.left, drag.at.top, drag.at.right, drag.at.bottom);
        win32::DialogPilot::settle();
        CPavOb* line = view->GetFirstSelectedOb();
        ASSERT_TRUE(line != nullptr && line->GetKind() == 33027) << "no character line drawn";
        const model::Rect r = line->GetChunk()->GetRect().Normalized();
        const model::Point from = view->GetMapping().ClientToPanel(model::Point{drag.at.left, drag.at.top});
        const model::Point to = view->GetMapping().ClientToPanel(model::Point{drag.at.right, drag.at.bottom});
        if (drag.vertical) {
            EXPECT_EQ(r.Width(), cell.cx);
            // The ends snap to the grid.
            EXPECT_NEAR(r.Height(), std::labs(to.y - from.y), view->GetGridStep().cy) << "the dragged length";
        } else {
            EXPECT_EQ(r.Height(), cell.cy);
            EXPECT_GT(r.Width(), cell.cx);
        }
        const model::Point middle =
            view->GetMapping().PanelToClient(model::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        view->DeselectOb(nullptr);
        HMENU menu = view->BuildContextMenuAt(CPoint(middle.x, middle.y));
        EXPECT_EQ(view->GetFirstSelectedOb(), line) << "the right click missed the line";
        if (menu) DestroyMenu(menu);
        view->DeselectOb(nullptr);
        drawn[line->GetChunk()->GetNumber()] = {drag.name, drag.vertical};
    }
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    CObDataChunkVector objects;
    doc->FindEntry(1)->CollectObjects(objects);
    std::map<DWORD, CObDataChunk*> reopened;
    for (CObDataChunk* chunk : objects) reopened[chunk->GetNumber()] = chunk;
    for (const auto& [number, drag] : drawn) {
        const auto& [name, vertical] = drag;
        SCOPED_TRACE(name);
        ASSERT_TRUE(reopened.count(number)) << "the line is gone";
        CObDataChunk* line = reopened[number];
        EXPECT_EQ((line->GetRecord()->alignment & LINE_FLAG_VERTICAL) != 0, vertical) << "its saved direction";
        const model::Rect r = line->GetRect().Normalized();
        if (vertical) EXPECT_EQ(r.Width(), cell.cx);
        else EXPECT_EQ(r.Height(), cell.cy);
    }
}

}  // namespace

namespace {

// A TrueType text as a save stores it: its record (less the list index and
// the text pointers) and the text of each language the pointers name.
struct StoredTrueTypeText {
    std::vector<BYTE> record;
    std::vector<std::string> texts;
    bool operator==(const StoredTrueTypeText&) const = default;
};

StoredTrueTypeText Stored(CTTFText& text, const sPROJECT* project) {
    std::vector<BYTE> image(TTF_TEXT_RECORD_SIZE, 0);
    text.PrepareForStore();
    text.StoreObjectRecord(image, project, 1);
    StoredTrueTypeText stored;
    for (int language = 0; language < TTF_TEXT_LANGUAGES; ++language) {
        VADDR address = 0;
        std::memcpy(&address, image.data() + offsetof(sTTFTEXTREC, languages) + 4 * language, sizeof address);
        stored.texts.push_back(model::RecordText(address));
    }
    model::ReleaseTextRecord(image);
    std::memset(image.data() + offsetof(sOBHDR, link), 0, sizeof(sOBHDR::link));
    stored.record = image;
    return stored;
}

std::vector<CTTFText*> TrueTypeTexts(CPavimoDoc* doc) {
    CObDataChunkVector objects;
    doc->FindEntry(1)->CollectObjects(objects);
    std::vector<CTTFText*> texts;
    for (CObDataChunk* chunk : objects)
        if (auto* text = dynamic_cast<CTTFText*>(chunk); text && text->GetKindCode() == TTF_TEXT_KIND)
            texts.push_back(text);
    return texts;
}

// A text given a TrueType font in its sheet is stored as a TrueType text
// record: its words, font, place and colours come back from the saved
// project, and the next save stores the same record.
TEST_F(DrawnObjectsTest, ATextGivenATrueTypeFontComesBackFromTheSavedProject) {
    Draw({"static text", 33019, {16, 120, 120, 136}, "Valve"});
    CObDataChunkVector objects;
    doc->FindEntry(1)->CollectObjects(objects);
    CTTFText* text = nullptr;
    for (CObDataChunk* chunk : objects)
        if (auto* found = dynamic_cast<CTTFText*>(chunk)) text = found;
    ASSERT_NE(text, nullptr);
    text->UseTrueTypeFont(true);
    model::LogFontBytes font = text->GetLogFont();
    const LONG height = -21, weight = 700;
    std::memcpy(font.data(), &height, sizeof height);
    std::memcpy(font.data() + 16, &weight, sizeof weight);
    std::memset(font.data() + 28, 0, 32);
    std::memcpy(font.data() + 28, "DejaVu Serif", 12);
    text->SetLogFont(font);
    text->GetRecord()->colour3 = 12;  // its text colour
    doc->SetDataChanged(TRUE);
    const std::string path = doc->GetPathName().GetString();
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const model::Rect place = text->GetRect();
    const StoredTrueTypeText saved = Stored(*text, doc->GetProject());
    ASSERT_EQ(saved.record[0], TTF_TEXT_KIND);
    ASSERT_EQ(saved.texts[0], "Valve");

    doc->OnCloseDocument();
    app->OpenDocumentFile(path.c_str());
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    const std::vector<CTTFText*> again = TrueTypeTexts(doc);
    ASSERT_EQ(again.size(), 1u) << "the TrueType text is gone or became a panel-font text";
    EXPECT_EQ(again[0]->GetText(0), "Valve");
    EXPECT_EQ(again[0]->GetFontKind(), CHUNK_FONT_TRUETYPE);
    EXPECT_EQ(again[0]->GetLogFont(), font);
    EXPECT_EQ(again[0]->GetRect(), place);
    EXPECT_EQ(again[0]->GetRecord()->colour3, 12);
    const StoredTrueTypeText reopened = Stored(*again[0], doc->GetProject());
    for (std::size_t at = 0; at < saved.record.size(); ++at)
        if (saved.record[at] != reopened.record[at])
            ADD_FAILURE() << Hex(saved.record, at) << " became " << static_cast<int>(reopened.record[at]);
    EXPECT_EQ(reopened.texts, saved.texts);
}

}  // namespace

namespace {

// A character panel of the program folder as it ships (4 rows of 40
// characters).
class CharacterPanelDrawingTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        ASSERT_TRUE(start());
        newProjectThroughWizard("Cells");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
    }
    CPavimoDoc* doc = nullptr;
};

// What a character page holds, object by object: its kind and where it
// lies, in place order. A character page keeps no object numbers, so its
// objects are told apart by kind and place.
struct PlacedObject {
    std::string kind;
    model::Rect at;
    bool operator==(const PlacedObject&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PlacedObject& object) {
    return out << object.kind << " at " << object.at.left << "," << object.at.top << "," << object.at.right << ","
               << object.at.bottom;
}

std::string KindOf(const CObDataChunk* chunk) {
    if (dynamic_cast<const CCharLineData*>(chunk)) return "character line";
    if (dynamic_cast<const CCharRectData*>(chunk)) return "character rectangle";
    if (dynamic_cast<const CStaticText*>(chunk)) return "static text";
    return typeid(*chunk).name();
}

std::vector<PlacedObject> Sorted(std::vector<PlacedObject> objects) {
    std::sort(objects.begin(), objects.end(), [](const PlacedObject& a, const PlacedObject& b) {
        return std::tie(a.at.left, a.at.top, a.at.right, a.at.bottom, a.kind) <
               std::tie(b.at.left, b.at.top, b.at.right, b.at.bottom, b.kind);
    });
    return objects;
}

std::vector<PlacedObject> ObjectsOfFirstPage(CPavimoDoc* doc) {
    CObDataChunkVector objects;
    doc->FindEntry(1)->CollectObjects(objects);
    std::vector<PlacedObject> placed;
    for (CObDataChunk* chunk : objects) placed.push_back({KindOf(chunk), chunk->GetRect().Normalized()});
    return Sorted(std::move(placed));
}

// A character line covers the cells it was dragged over, whichever way it
// was drawn: one drawn leftwards or upwards is not cut to its minimum at
// the cell where the drag began. Save and reopen keep every line and
// rectangle where it was and add nothing: the characters of a vertical line
// are the line's, not a column of one-cell texts, and a second save and
// reopen brings back the same page again.
TEST_F(CharacterPanelDrawingTest, ACharacterLineCoversTheCellsDraggedOverInEveryDirection) {
    CPageView* view = shelltest::pageViewOf(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->IsGraphicPanel());
    const model::Size cell = view->GetCellSize();
    constexpr UINT kCharacterLine = 33027, kCharacterRectangle = 33021;
    const struct {
        const char* name;
        UINT tool;
        POINT from, to;       // the cell corners the drag begins and ends at
        model::Rect covered;  // cells, from the left and top one to past the right and bottom one
    } drags[] = {
        {"rightwards", kCharacterLine, {2, 0}, {20, 0}, {2, 0, 20, 1}},
        {"leftwards", kCharacterLine, {30, 1}, {4, 1}, {4, 1, 30, 2}},
        {"downwards", kCharacterLine, {34, 0}, {34, 3}, {34, 0, 35, 3}},
        {"upwards", kCharacterLine, {37, 3}, {37, 0}, {37, 0, 38, 3}},
        {"rectangle", kCharacterRectangle, {2, 2}, {12, 4}, {2, 2, 12, 4}},
    };
    // Just inside a cell's top left corner, in client pixels.
    auto client = [&](POINT at) {
        return view->GetMapping().PanelToClient(model::Point{at.x * cell.cx + 1, at.y * cell.cy + 1});
    };
    std::vector<PlacedObject> drawn;
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        const model::Point from = client(drag.from), to = client(drag.to);
        shelltest::dragWithTool(view, drag.tool, from.x, from.y, to.x, to.y);
        win32::DialogPilot::settle();
        CPavOb* object = view->GetFirstSelectedOb();
        ASSERT_TRUE(object != nullptr && object->GetKind() == drag.tool) << "nothing drawn";
        const model::Rect r = object->GetChunk()->GetRect().Normalized();
        const model::Rect cells{r.left / cell.cx, r.top / cell.cy, (r.right + cell.cx - 1) / cell.cx,
                                (r.bottom + cell.cy - 1) / cell.cy};
        EXPECT_EQ(cells, drag.covered) << "the object lies at " << r.left << "," << r.top << "," << r.right << ","
                                       << r.bottom;
        drawn.push_back({KindOf(object->GetChunk()), r});
        view->DeselectOb(nullptr);
    }
    drawn = Sorted(std::move(drawn));
    ASSERT_EQ(ObjectsOfFirstPage(doc), drawn) << "the page holds what was drawn before it is saved";
    for (const char* cycle : {"first save and reopen", "second save and reopen"}) {
        SCOPED_TRACE(cycle);
        doc = saveCloseReopen(doc);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(ObjectsOfFirstPage(doc), drawn) << "the page came back with other objects than were drawn";
    }
}

}  // namespace
