// Every object kind a shipped panel model's Insert menu offers, drawn on a
// new project of that model with its tool, given a value of its own, saved,
// downloaded once to the simulated panel and uploaded into the project again:
// each comes back as the class it was, with every part of its record that
// the panel image carries as it was saved. Each setting of the Alarms sheet
// comes back from the panel the same way.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Before the fixture: its Qt headers define "slots".
#include "model/touch/TrendBufferData.h"
#include "model/touch/TrendBufferVector.h"
#include "model/touch/TrendWndData.h"
#include "EditorFixture.h"
#include "PageDrawing.h"
#include "ShippedModels.h"
#include "SimulatedCardPanel.h"
#include "UploadedRecords.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "model/fields/FieldRec.h"
#include "model/fields/NumericFields.h"
#include "model/fields/RecipeData.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/panel/PanelDisplayData.h"
#include "pageview/commands/InsertionTools.h"
#include "pageview/views/PageView.h"
#include "panellink/LinkTiming.h"
#include "shell/app/Managers.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "shell/project/ProjectData.h"
#include "simpanel/SimPanel.h"
#include "textobjects/BigCharEdit.h"
#include "textobjects/StaticTextOb.h"
#include "fields/FieldPps.h"
#include "touchobjects/TCPageIds.h"
#include "trends/TrendIds.h"
#include "shell/document/DocumentChunks.h"
#include "win32ui/testing.h"
#include "testsupport/FixedClock.h"

namespace {

using simpanel::Bytes;

constexpr UINT kDownload = 32794;
constexpr UINT kUpload = 32795;
constexpr UINT kAlarms = 32792;
constexpr int kTimeDateOff = 3043;
constexpr int kModelCombo = 1152;
constexpr UINT kCharacterLineTool = 33027, kLineTool = 33022;

using shelltest::allows;
using shelltest::Needs;
using shelltest::ShippedModel;

// A kind of the Insert menu: its tool, what the model needs to offer it,
// its size in character cells, a text typed into a new text, and, where
// the image does not carry a part of its record, which and why.
struct KindRow {
    const char* name;
    UINT tool;
    Needs needs;
    int columns, rows;
    const char* typed = nullptr;
    // Why the row is not sent to the panel yet, if it is not.
    const char* notSent = nullptr;
};

// A value of its own beyond its place, size and sheet: its first colour,
// which no new object has.
void GiveOwnColour(CObDataChunk& chunk) {
    sOBHDR* head = chunk.GetRecord();
    head->colour1 = static_cast<BYTE>(head->colour1 ^ 0x03);
}

// Import Bitmap Graphics makes a picture like the Bitmap tool's: its row is
// the Bitmap one.
const KindRow kKinds[] = {
    {"Text", 33019, Needs::Always, 6, 1, "Pump"},
    {"Line", 33027, Needs::Always, 6, 1},
    {"Rectangle", 33021, Needs::Always, 4, 2},
    {"SVG Line", 33022, Needs::PixelGraphics, 6, 1},
    {"SVG Rectangle", 33023, Needs::PixelGraphics, 4, 2},
    {"Oval", 33029, Needs::PixelGraphics, 4, 2},
    {"Color Box", 33036, Needs::PixelGraphics, 4, 2},
    {"Bitmap", 33037, Needs::Pictures, 4, 2},
    {"Numeric", 32780, Needs::Always, 6, 1},
    {"Bargraph", 32781, Needs::Always, 6, 1},
    {"Message", 32782, Needs::Always, 6, 1},
    {"Attribute", 32783, Needs::Always, 6, 1},
    {"Date", 32846, Needs::Always, 8, 1},
    {"Time", 32850, Needs::Always, 8, 1},
    {"Dynamic Graphics", 32802, Needs::Pictures, 4, 2},
    {"Recipe Menu", 32849, Needs::Always, 8, 1},
    {"Panel Key Button", 32827, Needs::Touch, 6, 2},
    {"ASCII Key Button", 32828, Needs::Touch, 6, 2},
    {"Push Button", 32829, Needs::Touch, 6, 2},
    {"Illuminated Push Button", 32830, Needs::Touch, 6, 2},
    {"Selector Switch", 32831, Needs::Touch, 6, 2},
    {"Indicator Light", 32832, Needs::Touch, 6, 2},
    {"Generic Command Button", 32833, Needs::Touch, 6, 2},
    {"Meter Instrument", 32988, Needs::Meters, 10, 5},
    {"Trend Window", 32995, Needs::Trends, 16, 6},
    {"Trend Time Field", 32989, Needs::Trends, 8, 1},
    {"Video Input", 33185, Needs::Video, 10, 5},
};

// What of a kind comes back changed or not at all from the panel on a
// model, found by this table and not mended yet: what is still compared,
// and what is seen.
struct KnownLoss {
    const char* model;  // null on every model
    const char* className;
    shelltest::NotYetBack compared;
    bool lost;  // the object does not come back at all
    const char* seen;
    // The bytes of the record head that come back changed, left out on both sides.
    std::size_t headFrom = 0, headSize = 0;
};
// None is left: each loss this table found was mended or shown by the
// record descriptions not to be carried (below).
const std::vector<KnownLoss> kKnownLosses = {};

// What the panel image does not carry on a model, beyond the first-day
// test's classes; the record descriptions show it, so it is left out as
// the known losses are.
const KnownLoss kNotCarried[] = {
    // A transparent time box goes to the panel with the key colour in its
    // text colour byte (the store's rule for transparency); the graphic
    // panels' record, its colour pair, its byte 26 and the descriptor's
    // header bytes all take that byte, and nothing else of the record holds
    // the text colour (the character-cell record alone carries the word at
    // 266 that keeps it).
    {"MC640", "CTimeBoxData", shelltest::NotYetBack{false, false}, false,
     "a transparent box's text colour (head byte 37) does not travel: the image holds the key colour there",
     offsetof(sOBHDR, colour2), 1},
    {"MC800", "CTimeBoxData", shelltest::NotYetBack{false, false}, false,
     "a transparent box's text colour (head byte 37) does not travel: the image holds the key colour there",
     offsetof(sOBHDR, colour2), 1},
    // A character panel's image holds a page's static texts as its cells
    // alone, without the run entries the project keeps, so a text drawn
    // wider than its characters comes back as wide as they are.
    {"MK40", "CTTFText", shelltest::NotYetBack{false, false}, false,
     "its width comes back as that of its characters: 36 back as 24 (head bytes 18-21)", offsetof(sOBHDR, width),
     sizeof(LONG)},
};

// The models whose second upload sends the panel another image than the
// first, found by the rounds below and not mended yet: what differs. From
// the second upload on the image stays. None is left: the one found (the
// references of the touch objects read back at the wrong entry size) was
// mended.
const char* SecondUploadDiffers(const std::string& model) {
    static const std::map<std::string, const char*> models = {};
    const auto row = models.find(model);
    return row == models.end() ? nullptr : row->second;
}

// What the first upload does not give back, so that the next download
// sends other bytes than the first download did: where in the image (an
// element by its directory slot, or the image itself, and bytes from its
// start; a stride and count for a run of entries) and why. The table's
// projects are made the same way each run, so the places are fixed; a
// change elsewhere in the image fails the row and names where it lies.
inline constexpr DWORD kWholeImage = ~DWORD{0};
struct NotInImage {
    std::vector<std::string> projects;  // the table's rows it applies to
    DWORD slot, from, size, stride = 0, count = 1;
    const char* why;
};
const std::vector<std::string> kOwnController = {"MK40", "MG320", "MC640", "MC800"};
constexpr const char* kTrendCurve =
    "bytes around the trend window's curve of the buffer \"Level\" (the README names a trend window's curve colours and "
    "range records as not carried)";
constexpr const char* kPictureByte =
    "a byte of each picture record, which comes back 255 (the README names a library picture's no-colour value as "
    "not carried)";
const NotInImage kImageDoesNotCarry[] = {
    // The table's alarm block is made in code, with an all-zero controller
    // address, which is no address of the Modbus/TCP plug-in (its register
    // numbers count from 1): the panel gets the generic bytes 0 0, the
    // upload reads them as holding register 40000 (area 3), and that one
    // goes to the panel as 1 3. The A-B and S5 plug-ins read 0 0 back as
    // the zero address they came from.
    {kOwnController, 6, 19, 2, 0, 1,
     "the first two bytes of an alarm block's controller address that names no register of the controller (all "
     "zero, made without the Alarms dialog): the upload gives it the register the panel's bytes 0 0 name"},
    {{"MC640", "MC800"}, 90, 3460, 52, 0, 1, kTrendCurve},
    {{"MC640 P32MPLC010.dll", "MC800 P32MPLC010.dll", "MC640 P32MPLC014.dll"}, 90, 3428, 52, 0, 1,
     kTrendCurve},
    {{"MG320"}, 90, 3162, 52, 0, 1, kTrendCurve},
    {{"MG320 P32MPLC010.dll"}, 90, 3130, 52, 0, 1, kTrendCurve},
    {{"MC640", "MC640 P32MPLC010.dll", "MC640 P32MPLC014.dll"}, 51, 64, 1, 24, 4,
     kPictureByte},
    {{"MC800", "MC800 P32MPLC010.dll"}, 51, 84, 2, 55, 3,
     kPictureByte},
    // The alarm class "Warning_0" the alarm set makes from the alarm's own
    // record keeps that record's colours (0) on a panel without enhanced
    // alarms, as the class list's rules say; the class the upload reads from
    // the panel's attribute set is normalised, and a monochrome panel's
    // classes take 0, 15, 0, 15.
    {{"MK40", "MK40 P32MPLC010.dll", "MK40 P32MPLC014.dll"}, 150, 19, 3, 0, 1,
     "the background colours of the alarm attribute set \"Warning_0\", 0 from the alarm's record and 15 once the "
     "upload's class is normalised for the monochrome panel"},
    // A character panel's line and rectangle are drawn into the page's
    // cells: the image holds no record of them, only an entry each in the
    // binding list with the editor's own object number and a null record
    // pointer. The upload numbers the objects as it rebuilds the page (the
    // fields first, then the text, then the cells' line and rectangle), so
    // the numbers 2 and 3 come back as 10 and 11.
    {{"MK40", "MK40 P32MPLC010.dll", "MK40 P32MPLC014.dll"}, 159, 27, 1, 9, 2,
     "the editor's object numbers of the character line and rectangle in the object binding list, which no record "
     "of the image carries: the upload numbers its objects in the order it rebuilds the page"},
    {{"first-day file"}, kWholeImage, 241, 4, 14, 2,
     "the reserved-area positions (-80000) of a file saved before the reserved areas kept them (the README says so)"},
};

// The card bank's bytes of the rows that apply on `project`, found in the
// image `bank` holds, each with its row.
std::map<std::size_t, const NotInImage*> ImageDoesNotCarry(const std::string& project, const Bytes& bank) {
    constexpr std::size_t kPrefix = 36;
    std::map<std::size_t, const NotInImage*> bytes;
    for (const NotInImage& row : kImageDoesNotCarry) {
        if (std::find(row.projects.begin(), row.projects.end(), project) == row.projects.end()) continue;
        const std::optional<std::size_t> element =
            row.slot == kWholeImage ? std::optional<std::size_t>(kPrefix) : shelltest::cardElementStart(bank, row.slot);
        if (!element) {
            ADD_FAILURE() << project << ": the image has no element " << row.slot << " for: " << row.why;
            continue;
        }
        std::cout << project << ": the first upload does not give back " << row.why << "\n";
        for (DWORD k = 0; k < row.count; ++k)
            for (DWORD i = 0; i < row.size; ++i) bytes[*element + row.from + k * row.stride + i] = &row;
    }
    return bytes;
}

// Each run of bytes where two images differ, outside the rows, is a failure
// that names where it lies.
void ExpectSameBut(const Bytes& one, const Bytes& other, const std::map<std::size_t, const NotInImage*>& rows,
                   const std::string& what) {
    EXPECT_EQ(one.size(), other.size()) << what;
    const std::size_t size = std::min(one.size(), other.size());
    const auto named = [&](std::size_t at) { return rows.count(at) != 0; };
    for (std::size_t at = 0; at < size; ++at) {
        if (one[at] == other[at] || named(at)) continue;
        std::size_t end = at;
        while (end < size && one[end] != other[end] && !named(end)) ++end;
        std::ostringstream bytes;
        for (std::size_t i = at; i < end && i < at + 8; ++i) bytes << ' ' << int(one[i]) << "->" << int(other[i]);
        ADD_FAILURE() << what << ": bytes " << at << ".." << end - 1 << " of the card bank differ:" << bytes.str();
        at = end;
    }
}

// The rows of both tables that apply on `model`.
std::vector<const KnownLoss*> LeftOut(const std::string& model) {
    std::vector<const KnownLoss*> rows;
    using Rows = std::span<const KnownLoss>;
    for (const Rows table : {Rows(kKnownLosses), Rows(kNotCarried)})
        for (const KnownLoss& row : table)
            if (row.model == nullptr || row.model == model) rows.push_back(&row);
    return rows;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Until(const std::function<bool()>& condition) {
    for (int round = 0; round < 60000 && !condition(); ++round) {
        win32::DialogPilot::settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// A row of the table: a shipped model and the controller plug-in its
// project is made for, null for the new project's own (Modbus/TCP). The
// data forms of the A-B DF1 plug-in, as of Modbus's plain word formats, say
// the words are kept low byte first; those of the S5 plug-in high byte first.
struct TableRow {
    ShippedModel model;
    const char* controller = nullptr;
};
void PrintTo(const TableRow& row, std::ostream* out) {
    *out << row.model.name << (row.controller ? " " : "") << (row.controller ? row.controller : "");
}

class TransferTableTest : public shelltest::EditorFixture, public ::testing::WithParamInterface<TableRow> {
protected:
    void SetUp() override {
        shipProgramFolder();
        ASSERT_TRUE(start());
        app->m_pMainWnd->SetWindowPos(nullptr, 0, 0, 1400, 1000, SWP_NOMOVE | SWP_NOZORDER);
        panellink::setWaitDivisor(2);
        ASSERT_TRUE(panel.startSerial());
        setenv("PAVIMO_COM7", panel.serialDevice().c_str(), 1);
        g_pOptionsMgr->nTransferPort = kTransferSerial;
        g_pOptionsMgr->nCommPort = 6;
        g_pOptionsMgr->nBaudRate = 9600;
        g_pOptionsMgr->bStartProgramAfterDownload = FALSE;
    }
    void TearDown() override {
        win32::clearDialogScripts();
        panellink::setWaitDivisor(1);
        EditorFixture::TearDown();
    }
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }


    // Configure Controllers: the first controller chosen from the installed
    // plug-ins by its file, its own setup taken with OK.
    void chooseController(const std::string& dll) {
        constexpr int kDriverList = 43804, kSelectFirst = 43832;
        win32::scriptNextDialog([](win32::DialogPilot& pilot) {
            pilot.press(kSelectFirst);
            pilot.press(IDOK);
        }, IDCANCEL);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            const std::vector<std::string> rows = pilot.items(kDriverList);
            for (std::size_t row = 0; row < rows.size(); ++row)
                if (rows[row].find("\t" + dll + "\t") != std::string::npos) pilot.choose(kDriverList, static_cast<int>(row));
            pilot.press(IDOK);
        }, IDCANCEL);
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); }, IDOK);
        command(ID_CONFIGURE_CONTROLLER);
        EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "Configure Controllers asks what it always asks";
        win32::clearDialogScripts();
    }

    static std::set<CObDataChunk*> pageObjects(CPavimoDoc& doc) {
        CObDataChunkVector objects;
        doc.GetPageVector()->FindPage(1)->CollectObjects(objects);
        return {objects.begin(), objects.end()};
    }

    // The kind drawn with its tool at `cell` (column, row), as a user drags
    // it out; what the tool's sheets ask is taken with OK. The new object,
    // or null when the tool made none.
    CObDataChunk* draw(CPavimoDoc& doc, const KindRow& row, model::Point cell) {
        CPageView* view = shelltest::pageViewOf(&doc);
        const sDISPLAYREC& panelRecord = *doc.GetPanelModelChunk()->GetRecord();
        const int cx = panelRecord.charWidth, cy = panelRecord.charHeight;
        const model::Point from = view->GetMapping().PanelToClient(model::Point{cell.x * cx, cell.y * cy});
        // A line is drawn along its row; everything else corner to corner.
        const bool line = row.tool == kCharacterLineTool || row.tool == kLineTool;
        const int height = line ? 0 : row.rows * cy;
        const model::Point to =
            view->GetMapping().PanelToClient(model::Point{(cell.x + row.columns) * cx, cell.y * cy + height});
        const std::set<CObDataChunk*> before = pageObjects(doc);
        win32::scriptNextDialog([](win32::DialogPilot& sheet) { fillSheet(sheet); });
        shelltest::dragWithTool(view, row.tool, from.x, from.y, to.x, to.y);
        win32::DialogPilot::settle();
        if (row.typed != nullptr) {
            auto* text = dynamic_cast<CStaticTextOb*>(view->GetFirstSelectedOb());
            if (text != nullptr && text->GetEditor() != nullptr)
                for (const char* c = row.typed; *c; ++c)
                    text->GetEditor()->SendMessage(WM_CHAR, static_cast<unsigned char>(*c), 1);
            else
                ADD_FAILURE() << "a new text is typed into at once";
        }
        view->CommitPendingEdit();
        win32::clearDialogScripts();
        for (CObDataChunk* chunk : pageObjects(doc))
            if (before.count(chunk) == 0) return chunk;
        return nullptr;
    }

    // A dialog of the editor's own that asks for nothing (the address
    // dialog, a key list) taken with OK, while `button` of `page` opens it.
    static void takeWhatOpens(win32::DialogPilot& page, int button) {
        if (page.control(button) == nullptr || !page.isEnabled(button)) return;
        win32::scriptNextDialog([](win32::DialogPilot& opened) { opened.press(IDOK); });
        page.press(button);
        win32::clearDialogScripts();
    }

    // A new object's sheet given what it needs before OK, as a user gives
    // it: the controller address the address dialog offers first, a key, a
    // panel variable; each position of a switch its own address. A dialog
    // that is no sheet (the bitmap editor) is taken with OK.
    static void fillSheet(win32::DialogPilot& sheet) {
        auto* pps = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
        if (pps == nullptr || pps->GetActivePage() == nullptr) {
            sheet.press(IDOK);
            return;
        }
        win32::DialogPilot general(pps->GetActivePage()->GetSafeHwnd());
        const std::string caption = sheet.caption();
        takeWhatOpens(general, IDC_FIELD_BROWSE);  // a field's, and a meter's
        takeWhatOpens(general, IDC_TC_LIGHT_REFERENCE_BROWSE);
        takeWhatOpens(general, IDC_TC_KEY_BROWSE);
        takeWhatOpens(general, IDC_TC_GENERIC_KEY_BROWSE);
        if (caption.rfind("Trend Window", 0) == 0) giveCurve(*pps);
        if (caption.rfind("ASCII Key", 0) == 0) general.setText(IDC_TC_KEY, "7");
        if (caption.rfind("Trend Time Field", 0) == 0) general.setText(IDC_TC_TIMEBOX_VARIABLE, "Clock1");
        const HWND tabs = general.control(IDC_TC_STATE_TABS);
        const int positions = caption.rfind("Selector Switch", 0) == 0 && tabs != nullptr
                                  ? static_cast<int>(::SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0))
                                  : 1;
        for (int position = 0; position < positions; ++position) {
            if (position > 0) selectTab(general, tabs, position);
            takeWhatOpens(general, IDC_TC_REFERENCE_BROWSE);
        }
        sheet.press(IDOK);
    }
    // A trend window's first curve: the project's first trend buffer, chosen
    // in the list its Y axis page's Add opens.
    static void giveCurve(CPropertySheet& pps) {
        for (int index = 0; index < pps.GetPageCount(); ++index) {
            pps.SetActivePage(index);
            win32::DialogPilot page(pps.GetActivePage()->GetSafeHwnd());
            if (page.control(IDC_TWY_ADD) == nullptr) continue;
            takeWhatOpens(page, IDC_TWY_ADD);
            break;
        }
        pps.SetActivePage(0);
    }
    // A tab of a page's tab control clicked: chosen, and the page told.
    static void selectTab(win32::DialogPilot& page, HWND tabs, int index) {
        ::SendMessage(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
        NMHDR header{tabs, static_cast<UINT_PTR>(IDC_TC_STATE_TABS), static_cast<UINT>(TCN_SELCHANGE)};
        ::SendMessage(page.dialog(), WM_NOTIFY, IDC_TC_STATE_TABS, reinterpret_cast<LPARAM>(&header));
        win32::DialogPilot::settle();
    }

    // The open project downloaded to the simulated panel: the download's
    // status. With `unsavedUpload` the download may ask to save the upload's
    // project first, and is answered No.
    std::string download(bool unsavedUpload = false) {
        if (unsavedUpload) boxes.queueAnswer(IDNO);
        std::string status;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Communication Status");
            EXPECT_TRUE(Until([&] { return pilot.ended() || pilot.isVisible(IDOK); }));
            if (pilot.ended()) return;
            status = pilot.text(139);
            pilot.press(IDOK);
        });
        command(kDownload);
        for (const auto& box : boxes.shown())
            if (!unsavedUpload || box.text.rfind("Save changes to ", 0) != 0)
                ADD_FAILURE() << "the download: unexpected box: " << box.text;
        win32::clearDialogScripts();
        return status;
    }

    // What was downloaded comes back from the panel into the open project,
    // which saves itself under its name: the upload's status.
    std::string uploadIntoOpenProject() {
        Bytes resource(64, 0);
        const BYTE protocol = shelltest::protocolOf(*g_pProject);
        resource[6] = resource[9] = resource[11] = resource[14] = protocol;
        panel.setApplicationResource(resource);
        std::string status;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_TRUE(Until([&] { return pilot.ended() || pilot.isVisible(IDOK); }));
            if (pilot.ended()) return;
            status = pilot.text(139);
            pilot.press(IDOK);
        });
        // Where the image names no installed model, the one offered is taken.
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
        command(kUpload);
        win32::clearDialogScripts();
        return status;
    }

    // The saved project opened and downloaded, uploaded into it (saved
    // under its name, which the image carries in its picture files' names),
    // downloaded straight back, and three rounds of opening the saved upload
    // again, downloading, uploading: the panel gets the first download's
    // image each time, but for what the image does not carry
    // (ImageDoesNotCarry; where no row says otherwise, from the second upload
    // on the first upload's whole), and the project file is the same from
    // the second upload on. The upload's project file, closed.
    void roundsThroughThePanel(const std::filesystem::path& saved, const ShippedModel& model, const std::string& project,
                               std::filesystem::path& uploadedProject) {
        app->OpenDocumentFile(saved.string().c_str());
        ASSERT_NE(app->GetCurrentDoc(), nullptr);
        panelForProject(model);
        boxes.clear();
        ASSERT_EQ(download(), "Transfer successfull");
        const Bytes first = shelltest::withoutStamps(panel.bank(2, shelltest::kCardLocation, 32768));
        // The upload takes the place of the open project and saves itself
        // under that project's name.
        ASSERT_EQ(uploadIntoOpenProject(), "Transfer successfull");
        CPavimoDoc* uploaded = app->GetCurrentDoc();
        ASSERT_NE(uploaded, nullptr);
        uploadedProject = uploaded->GetPathName().GetString();
        EXPECT_EQ(uploadedProject, saved);
        // Downloaded straight back, and once more from the saved upload opened
        // again: the panel gets one image.
        const auto downloadUnsaved = [&] {
            boxes.clear();
            const std::string status = download(true);
            boxes.clear();
            return status;
        };
        ASSERT_EQ(downloadUnsaved(), "Transfer successfull");
        const Bytes straight = panel.bank(2, shelltest::kCardLocation, 32768);
        uploaded->OnCloseDocument();
        app->OpenDocumentFile(uploadedProject.string().c_str());
        ASSERT_NE(app->GetCurrentDoc(), nullptr);
        ASSERT_EQ(downloadUnsaved(), "Transfer successfull");
        const Bytes reopened = panel.bank(2, shelltest::kCardLocation, 32768);
        EXPECT_EQ(shelltest::withoutStamps(reopened), shelltest::withoutStamps(straight));
        ExpectSameBut(first, shelltest::withoutStamps(straight), ImageDoesNotCarry(project, first),
                      "the first download and the download after the first upload");
        // Two rounds more from the reopened upload: uploaded again (saved
        // under the same name), reopened and downloaded.
        std::filesystem::path data = uploadedProject;
        data.replace_extension(".mpr");
        std::vector<std::string> files{fileBytes(data)};
        std::vector<Bytes> images{shelltest::withoutStamps(straight)};
        for (int round = 2; round <= 3; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            ASSERT_EQ(uploadIntoOpenProject(), "Transfer successfull");
            ASSERT_EQ(app->GetCurrentDoc()->GetPathName().GetString(), uploadedProject.string());
            files.push_back(fileBytes(data));
            app->GetCurrentDoc()->OnCloseDocument();
            app->OpenDocumentFile(uploadedProject.string().c_str());
            ASSERT_NE(app->GetCurrentDoc(), nullptr);
            ASSERT_EQ(downloadUnsaved(), "Transfer successfull");
            images.push_back(shelltest::withoutStamps(panel.bank(2, shelltest::kCardLocation, 32768)));
        }
        if (const char* const differs = SecondUploadDiffers(model.name))
            std::cout << model.name << ": the second upload's image differs from the first: " << differs << "\n";
        else
            EXPECT_EQ(images[1], images[0]) << "the second upload's image";
        EXPECT_EQ(images[2], images[1]) << "the third upload's image";
        EXPECT_EQ(files[2], files[1]) << "the project files of the second and third upload";
        app->GetCurrentDoc()->OnCloseDocument();
    }

    // The panel the project's model is: a card panel, a colour touch one
    // with the card file system and the model's touchscreen for a model
    // with pixel graphics.
    // Either has the recipe memory the page's recipe needs.
    void panelForProject(const ShippedModel& model) {
        Bytes identification = model.pixelGraphics ? shelltest::colourTouchCardPanelFor(panel, *g_pProject, true)
                                                   : shelltest::cardPanelFor(panel, *g_pProject);
        if (model.pixelGraphics)
            identification[kTouchscreenByte] = static_cast<BYTE>(model::CurrentDisplayRecord().touchType);
        for (const std::size_t at : {kRecipeMemoryWord, kNetworkRecipeMemoryWord}) {
            identification[at] = static_cast<BYTE>(kRecipeMemory & 0xFF);
            identification[at + 1] = static_cast<BYTE>(kRecipeMemory >> 8);
        }
        panel.setIdentification(identification);
    }
    static constexpr std::size_t kTouchscreenByte = 38;
    static constexpr std::size_t kRecipeMemoryWord = 26, kNetworkRecipeMemoryWord = 50;
    static constexpr WORD kRecipeMemory = 0x1000;

    simpanel::SimPanel panel;
    // Every download of a test is made at the same time: a clock object's
    // time then gives the same bytes in two downloads of one project.
    testsupport::FixedClock clock{2026, 3, 14, 23, 59, 58};
};

// The page's recipe, which a recipe menu needs to go to the panel: its
// numeric field takes its value from the recipe and is marked as the
// recipe's name, as the recipe grid marks it, and the recipe is committed
// to the page as its configuration dialog commits it.
void GiveRecipe(CPageData& page) {
    for (CObDataChunk* object : page.GetList(model::PageList::Fields))
        if (auto* numeric = dynamic_cast<CNumericField*>(object)) {
            numeric->GetFieldRecord()->usage = RECIPE_VALUE_SOURCE;
            break;
        }
    CRecipeData recipe;
    recipe.BuildFromPage(&page);
    ASSERT_EQ(recipe.GetParameterCount(), 1);
    recipe.MarkParameter(recipe.GetParameter(0), 1);
    recipe.CommitToPage();
}

// The comparison's table: the first-day test's classes the image does not
// carry whole, and the known losses of the model.
std::map<std::string, shelltest::NotYetBack> NotCarried(const std::string& model) {
    std::map<std::string, shelltest::NotYetBack> table = shelltest::notYetBackAfterUpload();
    for (const KnownLoss* loss : LeftOut(model)) table[loss->className] = loss->compared;
    return table;
}

// The head bytes the model's known losses say come back changed, blanked.
void BlankChangedHeadBytes(const std::string& model, std::map<DWORD, shelltest::FullRecord>& records) {
    for (const KnownLoss* loss : LeftOut(model))
        if (loss->headSize != 0)
            for (auto& [number, record] : records)
                if (record.className == loss->className && record.head.size() >= loss->headFrom + loss->headSize)
                    std::fill_n(record.head.begin() + static_cast<std::ptrdiff_t>(loss->headFrom), loss->headSize,
                                BYTE{0});
}

// The saved objects the model's known losses say do not come back.
void LeaveOutLost(const std::string& model, std::map<DWORD, shelltest::FullRecord>& saved) {
    for (const KnownLoss* loss : LeftOut(model))
        if (loss->lost)
            std::erase_if(saved, [&](const auto& entry) { return entry.second.className == loss->className; });
}

void PrintTable(const std::string& model, const std::map<std::string, const KindRow*>& classes,
                const std::map<std::string, shelltest::NotYetBack>& table) {
    std::cout << model << ": what is compared after the upload, by kind\n";
    for (const auto& [className, row] : classes) {
        const auto known = table.find(className);
        const shelltest::NotYetBack compared = known == table.end() ? shelltest::NotYetBack{true, true} : known->second;
        std::cout << "  " << row->name << " (" << className << "): "
                  << (compared.whole            ? "the whole object"
                      : compared.objectPart     ? "the head and the page-object part"
                                                : "the head but its RGB colour value")
                  << "\n";
        for (const KnownLoss& loss : kKnownLosses)
            if ((loss.model == nullptr || loss.model == model) && className == loss.className)
                std::cout << "    known loss" << (loss.lost ? " (not back at all)" : "") << ": " << loss.seen << "\n";
        for (const KnownLoss& row : kNotCarried)
            if ((row.model == nullptr || row.model == model) && className == row.className)
                std::cout << "    not carried: " << row.seen << "\n";
    }
}

}  // namespace

TEST_P(TransferTableTest, EveryKindOfTheInsertMenuComesBackFromThePanelAsSaved) {
    const ShippedModel& model = GetParam().model;
    newProjectThroughWizard("Table");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    choosePanelModel(model.name);
    ASSERT_STREQ(doc->GetPanelModelChunk()->GetRecord()->modelName, model.name);
    if (const char* controller = GetParam().controller) {
        const WORD before = g_pProject->targetSetup.protocolNumber;
        chooseController(controller);
        const WORD after = g_pProject->targetSetup.protocolNumber;  // a packed field binds to no reference
        ASSERT_NE(after, before) << controller << " is the project's controller";
    } else {
        reinterpret_cast<BYTE*>(g_pProject)[942] = 1;  // the Ethernet board the controller needs
    }
    // The alarms: "Disable time and date display" ticked in the Alarms
    // sheet, and a block with one alarm, which carries the options to the
    // panel.
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        auto* shown = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(sheet.dialog()));
        ASSERT_NE(shown, nullptr);
        win32::DialogPilot options(shown->GetActivePage()->GetSafeHwnd());
        options.press(kTimeDateOff);
        sheet.press(IDOK);
    });
    command(kAlarms);
    win32::clearDialogScripts();
    ASSERT_EQ(doc->GetChunks()->alarms.GetOptions().timeDateOff, 1);
    auto* block = new CAlarmBlock;
    block->AddRecords(16);
    block->GetRecord(1)->PutLanguageText(0, "Pump");
    ASSERT_TRUE(doc->GetChunks()->alarms.AddBlock(block));
    // The buffer a trend window's curve shows.
    auto* buffer = new CTrendBufferData;
    buffer->SetId(1);
    buffer->SetName("Level");
    doc->GetChunks()->trendBuffers.Append(buffer);

    // Each kind on its own cells, row after row of the page.
    const int pageColumns = doc->GetPanelModelChunk()->GetRecord()->columns;
    std::map<std::string, const KindRow*> classes;
    model::Point cell{1, 1};
    int shelfRows = 0;
    for (const KindRow& row : kKinds) {
        SCOPED_TRACE(row.name);
        const bool enabled = IsInsertionToolEnabled(row.tool, CPageViewToolContext(doc));
        EXPECT_EQ(enabled, allows(model, row.needs)) << "the Insert menu's " << row.name;
        if (!enabled || !allows(model, row.needs)) continue;
        if (row.notSent != nullptr) {
            std::cout << model.name << ": " << row.name << " is not sent: " << row.notSent << "\n";
            continue;
        }
        if (cell.x + row.columns >= pageColumns) cell = {1, cell.y + shelfRows + 1}, shelfRows = 0;
        CObDataChunk* made = draw(*doc, row, cell);
        for (const auto& box : boxes.shown()) ADD_FAILURE() << row.name << ": unexpected box: " << box.text;
        boxes.clear();
        if (made == nullptr) {
            ADD_FAILURE() << row.name << ": its tool made no object";
            continue;
        }
        GiveOwnColour(*made);
        classes[made->GetRuntimeClass()->m_lpszClassName] = &row;
        cell.x += row.columns + 1;
        shelfRows = std::max(shelfRows, row.rows);
    }
    GiveRecipe(*doc->GetPageVector()->FindPage(1));
    doc->SetModifiedFlag(TRUE);
    const std::filesystem::path saved = doc->GetPathName().GetString();
    ASSERT_TRUE(doc->OnSaveDocument(saved.string().c_str()));
    doc->OnCloseDocument();

    const std::map<DWORD, shelltest::FullRecord> before = shelltest::pageRecords(*app, saved);
    std::set<std::string> savedClasses;
    for (const auto& [number, record] : before) savedClasses.insert(record.className);
    for (const auto& [className, row] : classes)
        EXPECT_EQ(savedClasses.count(className), 1u) << row->name << " (" << className << ") is not in the saved project";

    std::filesystem::path uploadedProject;
    const char* const controller = GetParam().controller;
    roundsThroughThePanel(saved, model, std::string(model.name) + (controller ? std::string(" ") + controller : ""),
                          uploadedProject);
    if (HasFatalFailure()) return;

    const auto table = NotCarried(model.name);
    PrintTable(model.name, classes, table);
    std::map<DWORD, shelltest::FullRecord> expected = before;
    LeaveOutLost(model.name, expected);
    const auto numbers = shelltest::numbersByClass(before);
    std::map<DWORD, shelltest::FullRecord> back = shelltest::pageRecords(*app, uploadedProject, &numbers);
    BlankChangedHeadBytes(model.name, expected);
    BlankChangedHeadBytes(model.name, back);
    shelltest::expectUploadedAsSaved(expected, back, table);
}

// A project file the editor saved on the first day (MC640: a rectangle, an
// oval and the text "Pump"), on its own controller (Modbus/TCP), made for
// the A-B DF1 controller and for one that keeps its words high byte first
// (the data form's flag), in one program start: the rounds of the table give
// the first upload's image and, from the second upload on, the same project
// file.
class SavedProjectTransfer : public TransferTableTest {};

TEST_F(SavedProjectTransfer, AFirstDayProjectFileComesBackFromThePanelAsTheFirstUpload) {
    for (const char* controller : {static_cast<const char*>(nullptr), "P32MPLC010.dll", "P32MPLC014.dll"}) {
        SCOPED_TRACE(controller ? controller : "its own controller");
        // The rounds upload into a new project of this name each time.
        for (const char* extension : {".ppr", ".mpr"})
            std::filesystem::remove((folder.path() / "projects" / "Uploaded").replace_extension(extension));
        newProjectThroughWizard(std::string("Drawn") + (controller ? controller : ""));
        CPavimoDoc* doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        const std::filesystem::path saved = doc->GetPathName().GetString();
        ASSERT_TRUE(doc->OnSaveDocument(saved.string().c_str()));
        doc->OnCloseDocument();
        // The project's file holds the saved project.
        std::filesystem::path data = saved;
        data.replace_extension(".mpr");
        std::filesystem::copy_file(PAV_FIRST_DAY_PROJECT, data, std::filesystem::copy_options::overwrite_existing);
        app->OpenDocumentFile(saved.string().c_str());
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        ASSERT_STREQ(doc->GetPanelModelChunk()->GetRecord()->modelName, shelltest::kMC640.name);
        if (controller != nullptr) {
            const WORD before = g_pProject->targetSetup.protocolNumber;
            chooseController(controller);
            const WORD after = g_pProject->targetSetup.protocolNumber;
            ASSERT_NE(after, before) << controller << " is the project's controller";
        } else {
            reinterpret_cast<BYTE*>(g_pProject)[942] = 1;  // the Ethernet board the controller needs
        }
        doc->SetDataChanged(TRUE);
        doc->SetModifiedFlag(TRUE);
        ASSERT_TRUE(doc->OnSaveDocument(saved.string().c_str()));
        doc->OnCloseDocument();
        std::filesystem::path uploaded;
        roundsThroughThePanel(saved, shelltest::kMC640,
                              std::string("first-day file") + (controller ? std::string(" ") + controller : ""), uploaded);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, TransferTableTest,
                         ::testing::Values(TableRow{shelltest::kMK40}, TableRow{shelltest::kMG320},
                                           TableRow{shelltest::kMC640}, TableRow{shelltest::kMC800},
                                           TableRow{shelltest::kMK40, "P32MPLC010.dll"},
                                           TableRow{shelltest::kMG320, "P32MPLC010.dll"},
                                           TableRow{shelltest::kMC640, "P32MPLC010.dll"},
                                           TableRow{shelltest::kMC800, "P32MPLC010.dll"},
                                           TableRow{shelltest::kMK40, "P32MPLC014.dll"},
                                           TableRow{shelltest::kMC640, "P32MPLC014.dll"}),
                         [](const ::testing::TestParamInfo<TableRow>& info) {
                             std::string name = info.param.model.name;
                             if (info.param.controller) name += std::string("_") + info.param.controller;
                             return name.substr(0, name.find('.'));
                         });

namespace {

// A model change answered Yes to reformatting moves each object to the same
// cell of the new model: a numeric field drawn below the new display's rows
// (the page keeps at least 32) stays on its row, and the row and pixels the
// page shows are the ones the saved file gives back when it is opened again.
class ModelChangePlacementTest : public TransferTableTest {};

TEST_F(ModelChangePlacementTest, AFieldKeepsItsRowThroughAReformattingModelChangeAndAReopen) {
    struct Case {
        const ShippedModel& from;
        const ShippedModel& to;
        model::Point cell;
    } cases[] = {
        {shelltest::kMG320, shelltest::kMK40, {1, 4}},
        {shelltest::kMC640, shelltest::kMK40, {1, 6}},
        {shelltest::kMK40, shelltest::kMG320, {1, 2}},
    };
    const KindRow& numeric = *std::find_if(std::begin(kKinds), std::end(kKinds),
                                           [](const KindRow& row) { return std::string(row.name) == "Numeric"; });
    struct Placed {
        int row = -1, column = -1;
        LONG x = 0, y = 0;
    };
    const auto placed = [&] {
        Placed at;
        for (CObDataChunk* object : pageObjects(*app->GetCurrentDoc()))
            if (auto* field = dynamic_cast<CFieldRec*>(object)) {
                field->UpdateRecord();
                at = {field->GetFieldRecord()->row, field->GetFieldRecord()->column, field->GetRecord()->x,
                      field->GetRecord()->y};
            }
        return at;
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.from.name) + " to " + c.to.name;
        SCOPED_TRACE(what);
        newProjectThroughWizard("Moved" + std::string(c.from.name));
        CPavimoDoc* doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        choosePanelModel(c.from.name);
        boxes.clear();
        ASSERT_NE(draw(*doc, numeric, c.cell), nullptr);
        const Placed drawn = placed();
        choosePanelModel(c.to.name);
        doc = app->GetCurrentDoc();
        ASSERT_STREQ(doc->GetPanelModelChunk()->GetRecord()->modelName, c.to.name);
        const Placed changed = placed();
        EXPECT_EQ(changed.row, drawn.row) << "the row after the model change";
        EXPECT_EQ(changed.column, drawn.column) << "the column after the model change";
        doc->SetModifiedFlag(TRUE);
        doc = saveCloseReopen(doc);
        ASSERT_NE(doc, nullptr);
        const Placed reopened = placed();
        EXPECT_EQ(reopened.row, changed.row) << "the row after a save and reopen";
        EXPECT_EQ(reopened.column, changed.column) << "the column after a save and reopen";
        EXPECT_EQ(reopened.x, changed.x) << "where it is drawn after a save and reopen";
        EXPECT_EQ(reopened.y, changed.y) << "where it is drawn after a save and reopen";
        doc->OnCloseDocument();
    }
}

// Each setting of the Alarms sheet, as its OK leaves it in the alarm set,
// on a new project with an alarm block that holds a text (without one the
// image carries no alarm options), saved, downloaded to the simulated panel
// and uploaded into a new project: the upload, saved and opened again,
// holds the settings that were downloaded, in the alarm set the sheet edits
// and in the project's own copy of the options.
struct AlarmSettingRow {
    const char* name;
    void (*set)(CAlarmOptions&);
};

const AlarmSettingRow kAlarmSettings[] = {
    {"NoTimeAndDate", [](CAlarmOptions& o) { o.timeDateOff = 1; }},
    {"InOrderOfOccurence", [](CAlarmOptions& o) { o.inOrder = 1; }},
    {"NoBlinkingOfTheSelectedAlarm", [](CAlarmOptions& o) { o.blinkSelected = 0; }},
    {"ScrollCursor", [](CAlarmOptions& o) { o.scrollCursor = 1; }},
    {"NoPopup", [](CAlarmOptions& o) { o.popupMode = ALARM_POPUP_NONE; }},
    {"PopupFiveSecondsAfterTheLastKey", [](CAlarmOptions& o) {
         o.popupMode = ALARM_POPUP_AFTER_DELAY;
         o.popupDelay = 0x85;
     }},
    {"AutoScrollEveryThreeSeconds", [](CAlarmOptions& o) { o.scrollTime = 0x83; }},
    {"NoAutoScroll", [](CAlarmOptions& o) { o.scrollTime = 255; }},
    // All of them at once: the bits of one byte do not take each other's place.
    {"AllAtOnce", [](CAlarmOptions& o) {
         o.timeDateOff = o.inOrder = o.scrollCursor = 1;
         o.blinkSelected = 0;
         o.popupMode = ALARM_POPUP_AT_ONCE;
         o.scrollTime = 0x83;
     }},
};

std::string OptionsText(const CAlarmOptions& o) {
    std::ostringstream text;
    text << "time and date off " << int(o.timeDateOff) << ", in order " << int(o.inOrder) << ", blink "
         << int(o.blinkSelected) << ", scroll cursor " << int(o.scrollCursor) << ", popup mode " << int(o.popupMode)
         << ", popup delay " << int(o.popupDelay) << ", scroll time " << int(o.scrollTime);
    return text.str();
}

class AlarmSettingsTransfer : public TransferTableTest {};

TEST_F(AlarmSettingsTransfer, EachSettingOfTheAlarmsSheetComesBackFromThePanelWithTheUpload) {
    const std::filesystem::path projects = folder.path() / "projects";
    for (const AlarmSettingRow& row : kAlarmSettings) {
        SCOPED_TRACE(row.name);
        for (const char* name : {"Alarms", "Uploaded"})
            for (const char* extension : {".ppr", ".mpr"})
                std::filesystem::remove((projects / name).replace_extension(extension));
        newProjectThroughWizard("Alarms");
        CPavimoDoc* doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        choosePanelModel(shelltest::kMC640.name);
        reinterpret_cast<BYTE*>(g_pProject)[942] = 1;  // the Ethernet board the controller needs
        CAlarmData& alarms = doc->GetChunks()->alarms;
        row.set(alarms.GetOptions());
        const std::string set = OptionsText(alarms.GetOptions());
        auto* block = new CAlarmBlock;
        block->AddRecords(16);
        block->GetRecord(1)->PutLanguageText(0, "Pump");
        ASSERT_TRUE(alarms.AddBlock(block));
        doc->SetDataChanged(TRUE);
        doc->SetModifiedFlag(TRUE);
        const std::filesystem::path saved = doc->GetPathName().GetString();
        ASSERT_TRUE(doc->OnSaveDocument(saved.string().c_str()));
        doc->OnCloseDocument();

        app->OpenDocumentFile(saved.string().c_str());
        ASSERT_NE(app->GetCurrentDoc(), nullptr);
        panelForProject(shelltest::kMC640);
        boxes.clear();
        ASSERT_EQ(download(), "Transfer successfull");
        app->GetCurrentDoc()->OnCloseDocument();
        // Uploaded into a new project, which saves itself under its name.
        newProjectThroughWizard("Uploaded");
        ASSERT_NE(app->GetCurrentDoc(), nullptr);
        EXPECT_NE(OptionsText(app->GetCurrentDoc()->GetChunks()->alarms.GetOptions()), set)
            << "a new project has the setting already: the row shows nothing";
        boxes.queueAnswer(IDNO);
        ASSERT_EQ(uploadIntoOpenProject(), "Transfer successfull");
        const std::string uploaded = app->GetCurrentDoc()->GetPathName().GetString();
        app->GetCurrentDoc()->OnCloseDocument();
        app->OpenDocumentFile(uploaded.c_str());
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr) << "the saved upload does not open";
        EXPECT_EQ(OptionsText(doc->GetChunks()->alarms.GetOptions()), set) << "the alarm set the sheet edits";
        EXPECT_EQ(OptionsText(doc->GetChunks()->chunks.alarmOptions), set) << "the project's copy of the options";
        doc->OnCloseDocument();
    }
}

}  // namespace
