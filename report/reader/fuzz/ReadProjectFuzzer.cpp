// Fuzz entry for the project reader: a project body goes through the disk
// decoder; every accessor of the reader then runs on the project that comes
// out, and once more with the input's first bytes laid over the root record,
// so that counts, pointers and handles name blocks that are not there.
// Page pictures of both are drawn: of the decoded project its first pages
// and every special page, of the laid-over one (its counts and handles
// mostly name nothing) its first page and its defined special pages. A
// picture costs more than the rest of an input; the pages after the first
// few, the languages after the first and wide panels reach the same drawing
// code again, so they are drawn once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "Bytes.h"
#include "ProjectBody.h"
#include "UtilityFrame.h"
#include "rpproject/COOTCObject.h"
#include "rpproject/CProject.h"
#include "glyphs/FonWriter.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/application.h"
#include "win32ui/windows.h"

// Page pictures draw text through the window layer's fonts; the third-party
// leak suppressions of the tests apply here too.
#include "SanitizerDefaults.inc"

namespace {

// Panel models of display types 0 to 31 and their panel font, so that page
// pictures of any decoded project are drawn in full; small panels, so that
// the ruler and the fills are few.
std::string pictureFolder() {
    // The folder is built on the first call only; later calls return the stored string. The
    // process id in its name keeps parallel runs apart.
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("rpproject-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        // This stream stays open until the lambda returns, which flushes it; drawPages has the
        // models loaded only after that, so the file is complete by then.
        std::ofstream ini(path / "Displays32.ini");
        ini << "[Panel Model]\n";
        for (int type = 0; type < 32; ++type) ini << (type % 2 ? "Color " : "Mono ") << type << "=DTYPE" << type << "\n";
        // The remainders vary the panel size from 6 to 13 columns and from 4 to 7 rows. Type 13,
        // for example, gets 6 + 5 = 11 columns and 4 + 1 = 5 rows. Font=FUZZ names the FUZZ.FON
        // written below, whose 6 x 8 cell matches the CharWidth and CharHeight given here.
        for (int type = 0; type < 32; ++type)
            ini << "[DTYPE" << type << "]\nColumns=" << 6 + type % 8 << "\nRows=" << 4 + type % 4
                << "\nCharWidth=6\nCharHeight=8\nFont=FUZZ\n";
        glyphs::FonFontSpec font;
        font.width = 6;
        font.height = 8;
        font.first = 0;
        font.last = 255;
        std::ofstream(path / "FUZZ.FON", std::ios::binary) << glyphs::writeFon({{font}}).bytes;
        // atexit takes a plain function pointer, so its lambda cannot capture the path; a static
        // can be used without a capture. It is constructed before the handler is registered, so at
        // exit the handler runs before the static is destroyed.
        static const std::filesystem::path removed = path;
        std::atexit([] { std::filesystem::remove_all(removed); });
        return path.string() + "/";
    }();
    return folder;
}

// Sets up process-wide state and so has to run once, before the first project is decoded. The
// message box presenter answers 1 at once, so a message raised by the reader does not wait for a
// user.
bool prepare() {
    SetAppFmalloc(&AppFmallocExport);
    win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return 1; });
    win32::ensureGuiApplication();
    return true;
}

// Page pictures: the first `most` pages and the special pages (every one, or
// those defined and one that is not); the first page in every language, the
// others each in one, in turn.
void drawPages(CProject& project, int most, bool everySpecial) {
    // A project object starts with the program folder's models; these replace them.
    CDisplaysInfo::SetDisplaysIniPath((pictureFolder() + "Displays32.ini").c_str());
    // The path has to be set before this call, because LoadModels reads whichever file the path
    // names at that moment.
    project.GetDisplayInfo()->LoadModels();
    project.displayFontFolder = pictureFolder().c_str();
    const int pages = std::min(project.GetNumOfPages(), most);
    // The lower bound of 1 matters as much as the cap: the count is the divisor in the remainders
    // below, and a project may report 0 languages.
    const int languages = std::clamp(project.GetNumLanguages(), 1, 3);
    // Starts at language 1 because the next loop already draws page 0 in language 0.
    for (int language = 1; language < languages; ++language) {
        CBitmap target;
        project.CreatePage(0, &target, static_cast<HDC>(nullptr), language, true);
    }
    // With 3 languages, pages 0 to 3 are drawn in languages 0, 1, 2 and 0. A page count of zero or
    // less draws nothing.
    for (int page = 0; page < pages; ++page) {
        CBitmap target;
        project.CreatePage(page, &target, static_cast<HDC>(nullptr), page % languages, page % 2 == 0);
    }
    bool undefinedDrawn = false;
    for (int special = 1; special <= 9; ++special) {
        const bool defined = project.IsSpecialPageDefined(0x8000 | special);
        // Without everySpecial, only the first undefined special page is drawn. If 2 and 5 are the
        // defined ones, page 1 is drawn as the undefined sample, then 2 and 5, and the other six
        // are skipped.
        if (!everySpecial && !defined && undefinedDrawn) continue;
        undefinedDrawn = undefinedDrawn || !defined;
        CBitmap target;
        project.CreatePage(0x8000 | special, &target, static_cast<HDC>(nullptr), special % languages, true);
    }
}

// Has to run before readPages, readLists and drawPages on the same project, since it attaches the
// record they work on. The project object does not get the record in any other way here.
void readEverything(CProject& project, sPROJECT* record) {
    project.setProjectHandle(record);
    project.GetLanguages();
    // The index runs from one below the first language to one past the last: with 2 languages it
    // takes -1, 0, 1 and 2, so both ends of the range check are met.
    for (int language = -1; language <= project.GetNumLanguages(); ++language) {
        project.GetLanguageName(language, false);
        project.GetLanguageName(language, true);
        project.GetMLStringFromProject(1, language);
        project.GetLangString("A\xFF" "B\xFF\xFF" "C", language);
    }
    for (int language = -1; language <= project.GetNumLanguages(); ++language) project.GetLangFont(language);
    project.EnumSelectedLanguages();
    // Makes one call more than there are languages, so the enumeration started above is also asked
    // for an entry after its last one.
    for (int i = 0; i <= project.GetNumLanguages(); ++i) project.GetNextSelectedLanguage();
    const int strings = projectrecord::projectWord(*record, projectrecord::kStringCount);
    // The count comes straight from the record, which may hold arbitrary input bytes, so the cap
    // of 64 bounds the work. Index -1 becomes 65535 in the cast to WORD, which asks the second
    // getter for a very high string number.
    for (int i = -1; i <= std::min(strings, 64); ++i) {
        project.GetStringFromProjectStringFolder(i);
        project.GetStringFromProject(static_cast<WORD>(i));
    }

    project.GPICommunicationPort();
    project.GPIPageSize();
    project.GPIAutoLF();
    project.GPIUseFF();
    project.GPIPrinterProtocol();
    project.GPIDisplayModel();
    project.GPIMemorySize();
    project.GPIMemoryType();
    project.GPIDateFormat();
    project.GPITimeFormat();
    project.GPITouchScreen();
    project.GPIScreenSaver();
    project.IsTouch();
    project.AreObjectsPresent();
    project.TCPIPAddress();
    project.TCPIPGatewayAddress();
    project.TCPIPSubnetMask();
    project.PanSetupGraphics();
    project.PanSetupTouchScreen();
    project.PanSetupTouchCells();
    project.PanSetupGetNumColors();
    project.PanSetup256ColorObjects();
    project.PanSetupSoftwareVersion();
    project.PSGetUploadPassword();
    project.PSGetFontName();
    project.PSPageOnCommError();
    project.PSTimeoutDataEntry();
    project.PSBackLightScreenSaver();
    project.GetDisplaySize();
    project.GetDisplayColor(0, -1);

    const int jobs = project.TJOBGetJobs();
    // The end is inclusive, so a project with 0 jobs is still asked for job 0, and one with 3 jobs
    // for job 3, one past its last.
    for (int job = 0; job <= std::min(jobs, 16); ++job) {
        project.TJOBGetNumWords(job);
        project.TJOBGetExecutionMode(job);
        project.TJOBSourceReference(job);
        project.TJOBDestinationReference(job);
        project.TJOBSourceAddress(job);
        project.TJOBDestinationAddress(job);
    }
    project.RIZAVICommunicationPort();
    project.isDoubleProtocol();
    project.RIZAVIEnumNodes();
    // RIZAVIEnumNodes starts this walk; the loop needs no body, as fetching each descriptor is the
    // work, and it ends at the first empty answer.
    while (project.RIZAVIGetNextDescriptor()) {
    }
    for (int type = 0; type <= 5; ++type) project.RDAGetReservedArea(type);
}

void describeTouches(CTouchDesc* desc, CProject& project) {
    // Callers hand over the result of a list getter unchecked, so a null descriptor is dropped
    // here.
    if (!desc) return;
    bool isAddress = false;
    desc->GetType();
    desc->GetStyle();
    desc->GetLabel(0);
    desc->GetFontName();
    desc->GetBehaviour();
    desc->GetCustomBitmapName(0, &project);
    desc->GetButtonReferenceStr();
    desc->GetLightReferenceStr();
    desc->GetSwitchReferenceStr(1);
    desc->GetMeterInstrumentReferenceStr();
    for (int type = 0; type <= 3; ++type) desc->GetTrendReferenceStr(static_cast<trReferenceType>(type), 1, isAddress);
    for (int type = 0; type <= 4; ++type)
        desc->GetTrendBufferReferenceStr(static_cast<trBufferReferenceType>(type), isAddress, false);
    CString scroll;
    desc->GetScrollType(scroll);
    desc->GetInitMaxXValue();
    desc->GetXStepValue();
    desc->GetTimeBoxPlacement();
    desc->GetTimeBoxRef();
    desc->GetPosition(8, 16);
    desc->GetSize(8, 16);
    // Drawn too: the drawers read the kinds' own fields.
    static const HDC dc = [] {
        win32::ensureGuiApplication();
        const HDC memory = CreateCompatibleDC(nullptr);
        SelectObject(memory, reinterpret_cast<HGDIOBJ>(CreateCompatibleBitmap(memory, 256, 256)));
        return memory;
    }();
    // OnDraw fills its model from the descriptor's record, so an object without one is not drawn.
    // The two null arguments are the panel font and the window fonts.
    if (desc->HasRecord()) COOTCObject().OnDraw(CPoint(0, 0), CSize(32, 16), dc, desc, &project, 0, nullptr, nullptr);
}

void readPages(CProject& project) {
    const int pages = std::min(project.GetNumOfPages(), 16);
    for (int page = -1; page <= pages; ++page) {
        page_desc desc;
        project.GetPageData(page, &desc);
        project.GetPageName(page);
        // The Ext getters hand their result over to the caller, who deletes it; deleting null does
        // nothing.
        delete project.GetPageNameExt(page);
        const int touches = project.PreparePageTouchesListEx(page, false);
        // Sorting changes the order of the list that PreparePageTouchesListEx has just filled, so
        // it comes before the walk begins.
        project.sortGraphicObjects();
        // The walk is bounded by the count from the prepare call and not by a null answer;
        // describeTouches takes care of a null within it.
        for (int count = touches; count > 0; --count)
            describeTouches(project.GetNextTouchDescriptor(), project);
        project.PreparePageVariablesList(page, false);
        while (CVariableDesc* variable = project.GetNextVariableDescriptor()) {
            CTouchDesc* object = project.getObjectAssociatedWithField(0);
            // The record's bytes are read through an sOBHDR pointer below, so a record shorter
            // than 46 bytes is passed over.
            if (object && object->Record().size() >= 46)
                project.getVariableAssociatedWithObject(reinterpret_cast<const sOBHDR*>(object->Record().data()));
            (void)variable;
        }
        project.PreparePagePicturesList(page, 0xFFFF, false, true);
        CUIntArray numbers;
        // Page numbers in this list count from 1 while the loop's index counts from 0: index 0
        // adds 1, and the out-of-range index -1 adds 0.
        numbers.Add(static_cast<UINT>(page + 1));
        project.GetListOfPicturesPages(0, &numbers);
        bmp_desc first;
        // The name is used only after a non-negative answer, because otherwise the descriptor
        // holds no picture to look up.
        if (project.GetNextBitmapDescriptor(first) >= 0) {
            project.GetBitmapByName(first.name);
            project.GetHDIBByName(first.name);
        }
        project.RemoveTcTitleFromEditbuffer(page);
    }
    for (int special = 0x8000; special <= 0x8010; ++special) {
        project.GetPageName(special);
        project.IsSpecialPageDefined(special);
        project.GetOverlayRecord(special, 0);
        project.PreparePageTouchesListEx(special, true);
        describeTouches(project.GetNextCommonObject(), project);
    }
    project.PreparePageTouchesListEx(0xEE00, true);
    project.PrepareAllTrendBufferList();
    project.GetCommonObject(0);
    project.PreparePagePicturesList(0xFFFF, 0xFFFF, true, true);
    bmp_desc bitmap;
    project.GetNextBitmapDescriptor(bitmap);

    project.IsMacrosDefined();
    for (int type = 0; type <= 1; ++type) {
        for (int page = 0; page <= 10; ++page) {
            // SelectPage and SelectKey leave a current page and key in the project, and the key
            // calls below take neither as an argument. When a selection fails, those calls are
            // therefore skipped.
            if (!project.SelectPage(page, type)) continue;
            const int keys = std::min(project.GetNumOfKeysOnPage(), 32);
            for (int key = 0; key < keys; ++key) {
                if (!project.SelectKey(key)) continue;
                project.GetKeyCodeString();
                project.Update();
                for (int state = 0; state < project.GetNumOfKeyStates(); ++state)
                    for (int n = 0; n < project.GetNumberOfDefinedPrimitives(state); ++n) {
                        project.GetPrimitiveName(state, n);
                        project.GetPrimitiveVariableName(state, n);
                    }
            }
        }
    }
}

// Alarms, passwords, recipes, the report folder and the cross references.
void readLists(CProject& project) {
    for (int block = -1; block <= std::min(project.GetNumOfAlarmBlocks(), 8); ++block) {
        alarm_block_desc blockDesc;
        project.GetAlarmBlockData(block, &blockDesc);
        // The alarm count is asked for block -1 and for the block past the last as well, so the
        // count getter meets bad indexes as the data getters do.
        for (int alarm = -1; alarm <= std::min(project.GetNumOfAlarms(block), 16); ++alarm) {
            alarm_desc alarmDesc;
            project.GetAlarmData(block, alarm, &alarmDesc);
        }
    }
    project.ExtendedAlarmUsed();
    project.GetAlarmCustomFont();
    for (int index = -1; index <= std::min(project.GetNumOfPasswords(), 16); ++index) {
        pass_desc password;
        project.GetPasswordData(index, &password);
    }
    // The recipe lists are prepared first; the page and field counts in the loop below are read
    // from the project afterwards.
    project.RCPPrepareAll();
    project.RCPPrepareMultipageRecipes();
    for (int page = 0; page < project.RCPGetNumOfPagesWithRecipes(); ++page)
        for (int field = 0; field < project.RCPGetNumOfFieldsOnPage(page); ++field)
            project.RCPGetListOfDefinedValues(page, field);
    project.RCPIsPageInMultiPageGroup(3);

    project.REPIsReportFolder();
    project.REPGetPrinterName();
    project.REPPaperDimensions();
    project.REPCommunicationPort();
    project.REPGraphicsToTextRatio();
    for (int index = -1; index <= project.REPGetNumOfEscapeSequences(); ++index)
        for (int mode = 0; mode <= 2; ++mode) project.REPEscapeSequence(index, mode);
    for (int trigger = -1; trigger <= std::min(project.REPGetNumOfTriggers(), 16); ++trigger) {
        project.REPGetTriggerType(trigger);
        project.REPGetTriggerTime(trigger);
        project.REPGetAttachedReportName(trigger);
        delete project.REPGetAttachedReportNameExt(trigger);
    }
    for (int report = -1; report <= std::min(project.REPGetNumOfReports(), 8); ++report) {
        project.REPGetReportName(report);
        delete project.REPGetReportNameExt(report);
        project.REPGetFormFeed(report);
        project.REPGetMargins(report);
        project.REPGetSeparator(report);
        project.REPGetPacking(report);
        for (int kind = 0; kind < 6; ++kind) project.REPGetAttrTrans(report, kind);
        for (int which = 0; which <= 1; ++which) {
            project.REPGetHeight(report, which);
            project.REPEnumHeaderItems(report, which);
        }
        project.REPEnumReportRecords(report);
    }
    project.RPTCommunicationPort();
    project.RPTDialString();

    // The calls below all add to this one array, so a variable used by pages, macros and alarms
    // gathers its positions in one place. CompactData then turns the array into the project's list
    // lines, and only those lines are sorted.
    CMacroPosDescArray refs;
    CUIntArray pages;
    for (UINT page = 1; page <= 4; ++page) pages.Add(page);
    project.PrepareVariablesCrossReference(&pages, refs);
    project.AddTouchesReferencesToList(refs);
    project.AddMacrosReferencesToList(refs);
    project.AddRecipeReferencesToList(refs);
    project.AddAlarmReferencesToList(refs);
    project.AddRDAReferencesToList(refs);
    project.AddTJobReferencesToList(refs);
    refs.CompactData(project.GetVariableListArray(), "");
    project.SortReferencesList(project.GetVariableListArray());
    // The array does not delete its descriptors, so this is done here, after CompactData has read
    // them.
    for (INT_PTR i = 0; i < refs.GetSize(); ++i) delete refs.GetAt(i);
}

void read(const uint8_t* data, size_t size) {
    // Collects the blocks that decoding allocates, so that they can be released together at the
    // end, whatever the record's handles say by then.
    std::vector<mprj::Allocations::Block> owned;
    HGLOBAL handle = 0;
    try {
        handle = mprj::DecodeProjectFile({data, size}, {}, &owned);
    } catch (const mprj::BodyFault&) {
        return;
    }
    if (!handle) return;
    auto* record = static_cast<sPROJECT*>(GlobalLock(handle));
    {
        // The block ends this project object before the root's bytes change beneath it; the second
        // pass starts with a fresh object that holds no lists or selections from the first.
        CProject project;
        readEverything(project, record);
        readPages(project);
        readLists(project);
        drawPages(project, 4, true);
    }
    // The same with the root's bytes taken from the input; the original
    // root comes back before the project is freed.
    BYTE saved[sizeof(sPROJECT)];
    std::memcpy(saved, record, sizeof saved);
    // An input shorter than the root replaces only its beginning: 10 bytes of input change the
    // first 10 bytes, and the rest keeps its decoded values.
    std::memcpy(record, data, std::min(size, sizeof saved));
    {
        CProject project;
        readEverything(project, record);
        readPages(project);
        readLists(project);
        drawPages(project, 1, false);
    }
    // ReleaseStringTable works from the record, so it needs the decoded handles back; those laid
    // over it may name no block. The record also has to stay locked until that call is done, and
    // the blocks themselves go last.
    std::memcpy(record, saved, sizeof saved);
    mprj::ReleaseStringTable(record);
    GlobalUnlock(handle);
    mprj::Allocations::release(owned);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once, on the first input, so the setup is in place before any
    // decoding and is not repeated for later inputs.
    static const bool ready = prepare();
    (void)ready;
    read(data, size);
    return 0;
}
