/*
 * Carries out one card program run in two passes over the same argument list. The first pass
 * gathers settings, prepares the device, answers the code selection and may unformat the card; the
 * second walks the arguments by index, each handler returning where the next command starts. Card
 * errors travel as heap-allocated exceptions, which end the second pass but still reach the normal
 * end. Early ends travel as a separate type that passes by the card error handling. The handlers
 * share the device, the dialog and the exit code, so their effects depend on the order of the
 * command line.
 */
#include "CardRun.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Usage.h"
#include "codesel/CodeFiles.h"
#include "codesel/CodeSelDialog.h"
#include "memcard/CardContents.h"
#include "memcard/CardProgress.h"
#include "win32ui/messages.h"
#include "memcard/MirSSFDCDevice.h"
#include "memcard/SupportedTypesList.h"
#include "ssfdc/P32SSFDCLib10.h"
#include "win32/file.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/resources.h"

namespace {

// Texts of the card program in the card library's string table.
enum : UINT {
    // These values repeat the ids in the card library's resource.h and have to be changed together
    // with them.
    kParameterMissing = 10031,
    kUnknownCommand = 10032,
    kDumpNameMissing = 10033,
    kDumpNotFormatted = 10034,
    kUplromNotFormatted = 10035,
    kInconsistentCard = 10036,
};

const char* const kCaption = "MirSSFDC";

// The buffer starts zeroed, so an id without a text yields an empty string. A text longer than 511
// characters is cut.
CString cardText(UINT id) {
    char buffer[512] = {};
    LoadString(GetModuleHandle("P32SSFDCApp.dll"), id, buffer, sizeof buffer);
    return buffer;
}

// The resource text itself serves as the format, so its entry may hold one string placeholder and
// no other.
CString formatted(UINT id, const std::string& value) {
    CString text;
    text.Format(cardText(id).GetString(), value.c_str());
    return text;
}

// Every option the program knows, in the order that decides between them.
const char* const kOptions[] = {
    "/format",   "/info",     "/checkcardfs", "/showbadblocks", "/verbose", "/kbd",     "/pathcode", "/unformat",
    "/dump",     "/boot",     "/firm",        "/mips",          "/mser",    "/delappl", "/delproj",  "/delboot",
    "/delfirm",  "/delmips",  "/delmser",     "/delfont",       "/raw",     "/uplraw",  "/wcefs",    "/wince",
    "/down",     "/del",      "/uplwince",    "/ver",           "/types",   "/test",    "/uplboot",  "/uplfirm",
    "/uplmips",  "/uplmser",  "/uplfont",     "/help",          "/rom",     "/uplrom",  "/font",     "/upl",
    "/card",     "/dfab",     "/nochk",       "/fullchk",       "/diswcedlg", "/port",  "/flagcode", "/sm",
    "/dat",      "/code",     "/silent",
};

// Text that does not start with a number counts as 0 and trailing characters are ignored: "12x"
// gives 12, "abc" gives 0.
int number(const std::string& text) { return std::atoi(text.c_str()); }

// The code file kind an option names by its position in the four.
MIRAKCODETYPE codeKind(int position) { return static_cast<MIRAKCODETYPE>(position); }

// Runs a transfer; a card error with the code is reported and the run goes on.
template <typename Body>
void tolerating(std::initializer_list<DWORD> codes, const Body& body, bool reportThem) {
    try {
        body();
    } catch (CSSFDCLibException* failure) {
        // The exception is caught by pointer, so whoever finishes handling it deletes it. The
        // rethrow leaves it alive for the handler in Run. Of the tolerated codes, only the disk
        // file error is shown; a zero length file among the fonts is passed over in silence.
        bool tolerated = false;
        for (const DWORD code : codes) tolerated = tolerated || failure->m_code == code;
        if (!tolerated) throw;
        if (reportThem && failure->m_code == SSFDC_DISK_FILE_ERROR) failure->Report(REPORT_MESSAGE_BOX);
        delete failure;
    }
}

}  // namespace

CardRun::CardRun(std::vector<std::string> arguments) : m_args(std::move(arguments)) {
    // Settled here rather than in passOne because Run installs the silent presenter before the
    // first pass, which can already show boxes.
    for (std::size_t i = 0; i < m_args.size(); ++i) m_silent = m_silent || selects(i, "/silent");
}

// Defined here, where the device and dialog classes are complete; the header only declares them,
// which is not enough for the unique pointers to delete them.
CardRun::~CardRun() = default;

// --- the command line -----------------------------------------------------------

// An argument selects an option when it is the option's text, or the text
// continued with ":" (the bad-block suffix), so a path such as /data/x.bin
// never selects "/dat".
bool CardRun::selects(std::size_t index, const char* option) const {
    if (index >= m_args.size()) return false;
    const std::string& argument = m_args[index];
    const std::size_t length = std::strlen(option);
    // An argument shorter than the option already fails the comparison, so the character after the
    // option is read only when it exists. "/rom:12" selects "/rom", while "/uplrom" does not.
    return argument.compare(0, length, option) == 0 && (argument.size() == length || argument[length] == ':');
}

bool CardRun::anySelects(const char* option) const {
    for (std::size_t i = 0; i < m_args.size(); ++i)
        if (selects(i, option)) return true;
    return false;
}

bool CardRun::isOption(std::size_t index) const {
    for (const char* option : kOptions)
        if (selects(index, option)) return true;
    return false;
}

// An option is never taken as a parameter: a path here may begin with "/",
// so "/boot /info" lacks its file rather than naming the file "/info".
const std::string& CardRun::parameter(std::size_t index) const {
    // The message names the argument in front of the gap: for "/upl a.bin" without a second name
    // that is "a.bin". missingParameter does not return, so the access below has a valid index.
    if (index >= m_args.size() || isOption(index)) missingParameter(index - 1);
    return m_args[index];
}

// Numbers and card file names never begin with "/": such an argument is the
// next option, known or not (callers append "/silent" to any command line),
// and never taken as a value. Disk paths may begin with "/" and are taken
// unless they are options (parameter above).
bool CardRun::isValue(std::size_t index) const { return index < m_args.size() && !m_args[index].starts_with('/'); }

const std::string& CardRun::value(std::size_t index) const {
    if (!isValue(index)) missingParameter(index - 1);
    return m_args[index];
}

// Under "/silent" (which callers append) the boxes that only inform go to
// the error stream; questions are still asked.
void CardRun::inform(const CString& text) const { MessageBox(nullptr, text.GetString(), kCaption, MB_OK); }

namespace {

// Replaces the message box presenter for the lifetime of the object and puts the previous one back
// at its end. The installed function holds this object's address, which is why copying is ruled
// out.
class SilentBoxes {
public:
    explicit SilentBoxes(bool silent) : m_active(silent) {
        if (!m_active) return;
        m_previous = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            // Only the button bits are compared, so an OK box with an icon is also sent to the
            // error stream. A box that offers a choice goes on to the previous presenter, or gets
            // the default answer when there was none.
            if ((request.type & MB_TYPEMASK) == MB_OK) {
                std::fprintf(stderr, "%s\n", request.text.c_str());
                return IDOK;
            }
            return m_previous ? m_previous(request) : win32::defaultMessageBoxAnswer(request.type);
        });
    }
    ~SilentBoxes() {
        if (m_active) win32::setMessageBoxPresenter(m_previous);
    }
    SilentBoxes(const SilentBoxes&) = delete;
    SilentBoxes& operator=(const SilentBoxes&) = delete;

private:
    bool m_active;
    win32::MessageBoxPresenter m_previous;
};

void reportCardError(CSSFDCLibException* failure) { failure->Report(REPORT_MESSAGE_BOX); }

}  // namespace

void CardRun::missingParameter(std::size_t before) const {
    // EarlyEnd is not a card exception, so it passes the inner handler in Run and reaches the
    // outer one. Its false flag leaves the temporary files on disk.
    inform(formatted(kParameterMissing, before < m_args.size() ? m_args[before] : std::string()));
    PrintUsage(nullptr);
    throw EarlyEnd{SSFDC_NOT_ENOUGH_PARAMETERS, false};
}

// --- the run ----------------------------------------------------------------------

int CardRun::Run() {
    const std::time_t start = std::time(nullptr);
    if (m_args.empty()) {
        PrintUsage(nullptr);
        return -1;
    }
    // Lives until Run returns, so it also covers the boxes shown while errors are reported and the
    // run is wound up.
    const SilentBoxes boxes(m_silent);
    try {
        m_device = std::make_unique<CMirSSFDCDevice>(CString((win32::programFolder() + "/").c_str()));
        m_codeDialog = std::make_unique<CCodeSelDialog>(nullptr);
        // The inner block turns a card error into the exit code and then falls through to
        // normalEnd. An EarlyEnd skips normalEnd and the line with the total time. A command that
        // yields no index stops the loop, and later arguments are not carried out.
        try {
            passOne();
            for (std::optional<std::size_t> next = 0; next && *next < m_args.size();) next = command(*next);
        } catch (CSSFDCLibException* failure) {
            reportCardError(failure);
            m_exitCode = static_cast<int>(failure->m_code);
            delete failure;
        }
    } catch (const EarlyEnd& end) {
        if (end.removeTemporaries) removeTemporaryFiles();
        // The dialog goes before the device, because runCodeSelection may have handed it a pointer
        // to the device.
        m_codeDialog.reset();
        m_device.reset();
        return end.code;
    }
    normalEnd();
    std::printf("Total time used for operation(s) is %ld seconds.\n", long(std::time(nullptr) - start));
    return m_exitCode;
}

void CardRun::passOne() {
    // The list's existence, not its content, records that "/dfab" was given; without it
    // removeTemporaryFiles does nothing. It is filled before any command runs, so an early end
    // that asks for removal already has all the names.
    for (std::size_t i = 0; i < m_args.size(); ++i) {
        if (!selects(i, "/dfab")) continue;
        m_temporaries = std::make_unique<std::vector<std::string>>();
        break;
    }
    if (m_temporaries) {
        // The bound keeps the name after an option inside the list. "/font base" adds base-l.rom,
        // base-d.rom and base-xl.rom, the same suffixes writeFonts uses; the extra step skips the
        // name so that it is not examined as an option.
        for (std::size_t i = 0; i + 1 < m_args.size(); ++i) {
            if (selects(i, "/font")) {
                for (const char* suffix : {"-l.rom", "-d.rom", "-xl.rom"}) m_temporaries->push_back(m_args[i + 1] + suffix);
                ++i;
            } else if (selects(i, "/rom")) {
                m_temporaries->push_back(m_args[++i]);
            }
        }
    }
    // These settings are collected wherever they stand on the command line, so "/nochk" after
    // "/format" still affects it. The card size and the check settings reach the device before
    // initSSFDC is called.
    for (std::size_t i = 0; i < m_args.size(); ++i) {
        if (selects(i, "/port")) ++i;  // the simulated programmer has no port; see initSSFDC below
        else if (selects(i, "/card")) m_device->setSimCardSize(static_cast<unsigned>(number(value(++i))));
        else if (selects(i, "/diswcedlg")) m_weceDialog = false;
        else if (selects(i, "/nochk")) m_verify = false;
        else if (selects(i, "/fullchk")) m_device->fullCheck = true;
    }
    m_device->m_noReadBackCheck = !m_verify;
    // The programmer is simulated and reached without a port address: it
    // takes the card as it is.
    m_device->initSSFDC(0);
    if (anySelects("/sm")) m_device->formatFAT = true;
    chooseLayout();
    for (std::size_t i = 0; i < m_args.size(); ++i) {
        if (selects(i, "/pathcode")) {
            m_codeFolder = parameter(i + 1).c_str();
            // Code file names are appended to a folder that ends in a separator: "code" becomes
            // "code\", and an empty folder becomes a lone "\".
            if (m_codeFolder.IsEmpty() || (m_codeFolder.Right(1) != "\\" && m_codeFolder.Right(1) != "/")) m_codeFolder += "\\";
        } else if (selects(i, "/flagcode")) {
            // Just the low eight bits are kept: 257 becomes 1.
            m_codeFlags = static_cast<unsigned char>(number(value(i + 1)) & 0xFF);
        }
    }
    // The first "/dat" wins. It has to be handed over before the next loop, which may open the
    // dialog.
    for (std::size_t i = 0; i < m_args.size(); ++i) {
        if (!selects(i, "/dat")) continue;
        m_codeDialog->SetDat(parameter(i + 1).c_str());
        break;
    }
    // The user answers the dialog in this pass, but the chosen files are written when command
    // reaches "/code". Likewise "/format" here stores the bad block information and then
    // unformats, and the formatting itself follows in the second pass.
    for (std::size_t i = 0; i < m_args.size(); ++i) {
        if (selects(i, "/code")) runCodeSelection();
        else if (selects(i, "/format")) {
            m_device->storeBadBlocksInfo();
            m_device->Unformat();
        }
    }
    // Raw transfers skip the check, so no question is asked and the card is not reformatted ahead
    // of them.
    if (!anySelects("/raw") && !anySelects("/uplraw")) checkConsistency();
}

void CardRun::chooseLayout() {
    // The current layout is tried first and the FAT layout only if that fails. If neither finds a
    // formatted card, useFAT goes back to false, so a blank card is treated as one without FAT.
    if (m_device->IsFormatted(true)) return;
    m_device->SetUseFAT();
    if (!m_device->IsFormatted(true)) m_device->useFAT = false;
}

void CardRun::runCodeSelection() {
    m_codeDialog->locateSSFDCDevice(m_device.get());
    m_codeDialog->SetPath(m_codeFolder);
    m_codeDialog->SetFlags(m_codeFlags);
    // Cancelling skips the writing of code files, but the run goes on. The flag is not set again,
    // so with several "/code" options one cancelled dialog stops the writing for all of them.
    if (m_codeDialog->DoModal() != IDOK) {
        m_downloadCode = false;
        return;
    }
    // Ends the run with code 1 before any command of the second pass, and removes the temporary
    // files.
    if (m_codeDialog->exitRequested) throw EarlyEnd{1, true};
}

void CardRun::checkConsistency() {
    // The header check matters only for a formatted card without FAT; any other card passes. If it
    // fails, the user either agrees to have the card formatted anew or ends the run with -1.
    if (m_device->useFAT || !m_device->IsFormatted(true) || m_device->CheckWCEHeaderIntegrity()) return;
    if (MessageBox(nullptr, cardText(kInconsistentCard).GetString(), kCaption, MB_YESNO | MB_ICONSTOP) != IDYES)
        throw EarlyEnd{-1, false};
    m_device->storeBadBlocksInfo();
    m_device->Unformat();
    m_device->StartDialogThread(true);
    m_device->Format(false);
}

// --- the commands ------------------------------------------------------------------

void CardRun::prepare(bool acceptFAT) {
    // May format the card, so callers read their parameters first: a missing file name then ends
    // the run before the card is changed.
    m_device->StartDialogThread(true);
    if (!m_device->IsFormatted(acceptFAT)) m_device->Format(false);
}

std::optional<std::size_t> CardRun::command(std::size_t i) {
    if (selects(i, "/format")) {
        // passOne has already unformatted the card, so the first "/format" normally finds work
        // here. A repeated one finds a formatted card and does nothing, unless the card uses FAT.
        if (m_device->useFAT || !m_device->IsFormatted(true)) {
            m_device->StartDialogThread(true);
            m_device->Format(m_verify);
        }
        return i + 1;
    }
    if (selects(i, "/info")) {
        printCardInfo(stdout);
        return std::nullopt;
    }
    if (selects(i, "/checkcardfs")) {
        std::printf(m_device->IsCardFilesOK() != 0 ? "Card files OK\n" : "Card files INVALID\n");
        std::fflush(stdout);
        m_device->DumpControlBlock(stdout);
        return std::nullopt;
    }
    if (selects(i, "/showbadblocks")) {
        m_device->DumpBadBlocks(stdout);
        return std::nullopt;
    }
    if (selects(i, "/verbose")) {
        // Set in the second pass, so it does not reach the commands that stand before it.
        verbose = true;
        return i + 1;
    }
    if (selects(i, "/kbd")) {
        printKeyboards();
        return std::nullopt;
    }
    if (selects(i, "/pathcode")) return i + 2;
    if (selects(i, "/unformat")) {
        m_device->Unformat();
        return std::nullopt;
    }
    if (selects(i, "/dump")) {
        dump(i);
        return std::nullopt;
    }
    // The helpers answer on two levels: nothing means the option is not theirs, and 0 means it was
    // carried out and the run ends. Zero cannot be a real next index, since that is at least i +
    // 1. winceCommand does not use 0, so its answer is passed on as it is.
    if (auto next = fileCommand(i)) return *next == 0 ? std::nullopt : next;
    if (auto next = deleteCommand(i)) return *next == 0 ? std::nullopt : next;
    if (auto next = winceCommand(i)) return next;
    if (auto next = transferCommand(i)) return *next == 0 ? std::nullopt : next;
    // Options already handled in passOne are stepped over, with their value where they have one. A
    // new option needs an entry here or in a handler, and also in kOptions; otherwise parameter
    // would accept it as a file name.
    for (const char* withParameter : {"/card", "/port", "/flagcode", "/dat", "/pathcode"})
        if (selects(i, withParameter)) return i + 2;
    for (const char* alone : {"/dfab", "/nochk", "/fullchk", "/diswcedlg", "/sm", "/silent"})
        if (selects(i, alone)) return i + 1;
    if (selects(i, "/code")) {
        if (m_downloadCode) writeChosenCode();
        return i + 1;
    }
    inform(formatted(kUnknownCommand, m_args[i]));
    PrintUsage(m_device.get());
    m_exitCode = -1;
    return std::nullopt;
}

// Writing and reading one code file, raw transfers. 0: the run ends.
std::optional<std::size_t> CardRun::fileCommand(std::size_t i) {
    // The position in these tables is the code kind, so both need the order boot, firmware, MIPS,
    // MSER, as do the tables in deleteCommand, printVersions and writeChosenCode.
    static const char* const writes[] = {"/boot", "/firm", "/mips", "/mser"};
    static const char* const reads[] = {"/uplboot", "/uplfirm", "/uplmips", "/uplmser"};
    for (int kind = 0; kind < 4; ++kind) {
        if (selects(i, writes[kind])) {
            const CString file = parameter(i + 1).c_str();
            // Boot and firmware (kinds 0 and 1) pass false, MIPS and MSER pass true.
            prepare(kind >= 2);
            m_device->DownloadMirakCode(file, codeKind(kind));
            return 0;
        }
    }
    if (selects(i, "/raw") || selects(i, "/uplraw")) {
        rawTransfer(i, selects(i, "/uplraw"));
        return 0;
    }
    for (int kind = 0; kind < 4; ++kind) {
        if (selects(i, reads[kind])) {
            const CString file = parameter(i + 1).c_str();
            m_device->StartDialogThread(true);
            m_device->UploadMirakCode(file, codeKind(kind));
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> CardRun::deleteCommand(std::size_t i) {
    if (selects(i, "/delappl")) {
        m_device->DeleteApplication();
        return 0;
    }
    if (selects(i, "/delproj")) {
        m_device->DeleteProject();
        return 0;
    }
    static const char* const deletes[] = {"/delboot", "/delfirm", "/delmips", "/delmser"};
    for (int kind = 0; kind < 4; ++kind) {
        if (selects(i, deletes[kind])) {
            m_device->DeleteMirakCode(codeKind(kind), true);
            return 0;
        }
    }
    if (selects(i, "/delfont")) {
        const std::string kind = i + 1 < m_args.size() ? m_args[i + 1] : std::string();
        // A missing or unknown word leaves the choice at all fonts: "/delfont d" deletes one kind,
        // "/delfont D" deletes every kind. The run ends here, so the word is not read as a
        // command.
        FONTTYPE type = FONT_ALL;
        if (kind == "d") type = FONT_DOUBLE;
        else if (kind == "l") type = FONT_LARGE;
        else if (kind == "xl") type = FONT_EXTRA_LARGE;
        m_device->DeleteFont(type, true);
        return 0;
    }
    return std::nullopt;
}

std::optional<std::size_t> CardRun::winceCommand(std::size_t i) {
    if (selects(i, "/wcefs")) {
        // Up to three numbers, with -1 for those not given. The index stops at the first argument
        // that is no value: "/wcefs 2 5 /silent" yields 2, 5 and -1 and continues at "/silent".
        int values[3] = {-1, -1, -1};
        std::size_t next = i + 1;
        for (int& given : values)
            if (isValue(next)) given = number(m_args[next++]);
        if (!m_device->IsFormatted(true)) m_device->Format(false);
        m_device->CreateWCEFSPlaceholder(values[0], values[1], values[2]);
        return next;
    }
    if (selects(i, "/wince")) {
        const CString file = parameter(i + 1).c_str();
        const unsigned type = static_cast<unsigned>(number(value(i + 2)));
        const unsigned subtype = static_cast<unsigned>(number(value(i + 3)));
        // The name is optional and taken only if it does not begin with "/". With it the command
        // spans five arguments, without it four.
        const bool named = isValue(i + 4);
        const CString name = named ? m_args[i + 4].c_str() : "WinCE Image generic name";
        prepare(true);
        m_device->DownloadWinCEFile(file, name, type, subtype, m_weceDialog);
        return i + (named ? 5 : 4);
    }
    if (selects(i, "/down")) return downloadGeneralFiles(i);
    if (selects(i, "/del")) {
        m_device->DeleteWinCEFile(parameter(i + 1).c_str());
        return i + 2;
    }
    if (selects(i, "/uplwince")) {
        const CString file = parameter(i + 1).c_str();
        // Here the image is asked for by type and subtype with an empty name; "/upl" below passes
        // a name instead.
        const unsigned type = static_cast<unsigned>(number(value(i + 2)));
        const unsigned subtype = static_cast<unsigned>(number(value(i + 3)));
        m_device->UploadWinCEFile(file, "", type, subtype);
        return i + 4;
    }
    if (selects(i, "/upl")) {
        const CString file = parameter(i + 1).c_str();
        const CString name = parameter(i + 2).c_str();
        m_device->UploadWinCEFile(file, name, 0xFFFFFFFFu, 0xFFFFFFFFu);
        return i + 3;
    }
    return std::nullopt;
}

std::optional<std::size_t> CardRun::transferCommand(std::size_t i) {
    if (selects(i, "/ver")) {
        printVersions();
        return i + 1;
    }
    if (selects(i, "/types")) {
        std::fflush(stdout);
        m_device->GetSSFDCTypes()->Dump(stdout);
        return i + 1;
    }
    if (selects(i, "/test")) {
        m_device->StartTestMode();
        return i + 1;
    }
    if (selects(i, "/uplfont")) {
        uploadFonts(parameter(i + 1).c_str());
        return 0;
    }
    if (selects(i, "/help")) {
        PrintUsage(m_device.get());
        return 0;
    }
    if (selects(i, "/rom")) {
        replaceSimulatedBadBlocks(m_args[i]);
        const CString file = parameter(i + 1).c_str();
        // A card with a FAT volume (formatted with "/sm") keeps it: the ROM
        // file goes into its files, and the card's other files stay.
        prepare(m_device->useFAT);
        // Old fonts are deleted unless this run has written new ones. So "/font base /rom prog"
        // keeps the fonts just written, while with "/rom" first the old ones go and the new ones
        // follow.
        if (!m_fontsWritten) m_device->DeleteFont(FONT_ALL, false);
        m_device->DownloadROMFile(file);
        return i + 2;
    }
    if (selects(i, "/uplrom")) {
        const CString file = parameter(i + 1).c_str();
        // Reading needs a formatted card, and none is formatted for it: the run ends with the
        // not-formatted code.
        if (!m_device->IsFormatted(true)) {
            inform(cardText(kUplromNotFormatted));
            m_exitCode = SSFDC_NOT_FORMATTED;
            return 0;
        }
        m_device->StartDialogThread(true);
        m_device->UploadROMFile(file);
        return i + 2;
    }
    if (selects(i, "/font")) {
        writeFonts(parameter(i + 1).c_str());
        return i + 2;
    }
    return std::nullopt;
}

// --- commands with more to them -------------------------------------------------------

std::size_t CardRun::downloadGeneralFiles(std::size_t i) {
    replaceSimulatedBadBlocks(m_args[i]);
    std::size_t end = i + 1;
    while (end < m_args.size() && !isOption(end)) ++end;
    // The type is the last argument before the next option that is no path.
    std::optional<std::size_t> typeIndex;
    // Each match overwrites the one before, so the last argument without a leading "/" remains.
    // For "/down a.bin b.bin 5" that is "5"; for "/down a.bin b.bin" it is "b.bin".
    for (std::size_t j = i + 1; j < end; ++j)
        if (m_args[j].empty() || m_args[j][0] != '/') typeIndex = j;
    unsigned type = 0;
    std::size_t lastFile = end;
    if (typeIndex) {
        const std::string& text = m_args[*typeIndex];
        type = static_cast<unsigned>(number(text));
        // The first character decides. With a digit the argument is the type and the files end
        // before it; otherwise it is itself the last file and the type comes out as 0 for a name
        // such as "b.bin".
        const bool numeric = !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
        lastFile = numeric ? *typeIndex : *typeIndex + 1;
    }
    if (i + 1 >= lastFile) missingParameter(i);
    std::vector<std::string> paths;
    for (std::size_t j = i + 1; j < lastFile; ++j) {
        const std::string& pattern = m_args[j];  // the search refuses one over 255 characters
        const std::string folder = win32::folderOf(pattern);
        _find_t record;
        bool found = false;
        // The search functions return true when there is nothing more, hence the negated
        // condition. The record holds a bare name, so the pattern's folder is put back in front.
        // All patterns are resolved before the first transfer, and one without a match is reported
        // without ending the run.
        for (bool none = CCodeFiles::FindFirst(pattern.c_str(), &record); !none; none = CCodeFiles::FindNext(&record)) {
            paths.push_back(folder.empty() ? std::string(record.name) : folder + "/" + record.name);
            found = true;
        }
        CCodeFiles::FindProcessClose(&record);
        if (!found) std::printf("%s %s\n", "File not found:", pattern.c_str());
    }
    CString cardName;
    for (const std::string& path : paths) {
        if (FILE* probe = std::fopen(win32::resolvePath(path).c_str(), "rb")) {
            std::fclose(probe);
            cardName = win32::fileNameOf(path).c_str();
        }
        prepare(true);
        m_device->DownloadWinCEFile(path.c_str(), cardName, type, 1, m_weceDialog);
    }
    // With a numeric type the run continues right after it: for "/down a.bin b.bin 5" at index 0
    // that is 4. Otherwise it continues at the next option.
    return typeIndex && lastFile == *typeIndex ? *typeIndex + 1 : end;
}

void CardRun::printCardInfo(FILE* stream) {
    CSSFDCStatus status;
    m_device->SSFDCInfo(status);
    std::fprintf(stream, "Manufacturer: %s\n", status.manufacturer);
    std::fprintf(stream, "Blocks:       %d\n", int(status.numberOfBlocks));
    std::fprintf(stream, "Block size:   %d\n", int(status.bytesPerBlock));
    std::fprintf(stream, "Pages:        %d\n", int(status.pagesPerBlock));
    std::fprintf(stream, "Page size:    %d\n", int(status.bytesPerPage));
    std::fprintf(stream, "ID byte:      %d\n", int(status.deviceCode));
    std::fprintf(stream, "Status byte:  %d\n", int(status.lastOperationStatus));
    if (m_device->IsFormatted(true)) {
        std::fprintf(stream, m_device->useFAT ? "Formatted:    Yes (SmartMedia)\n" : "Formatted:    Yes\n");
        std::fprintf(stream, "Bad blocks:   %d\n", int(status.badBlocks));
    } else {
        std::fprintf(stream, "Formatted:    No\n");
    }
}

void CardRun::printKeyboards() {
    if (!m_device->IsFormatted(true)) {
        std::printf("\n");
        return;
    }
    bool any = false;
    for (unsigned char keyboard = 1; keyboard <= 9; ++keyboard) {
        const CString text = m_device->getKbdVersion(keyboard);
        if (text.IsEmpty()) continue;
        std::printf("%s\n", text.GetString());
        any = true;
    }
    if (!any) std::printf("No keyboard.\n");
    std::printf("\n");
}

void CardRun::printVersions() {
    struct Line {
        const char* format;
        const char* label;
    };
    // The spaces differ so that each version starts in the same column: 13 characters and 9
    // spaces, 17 and 5, 18 and 4, 21 and 1 all make 22.
    static const Line lines[] = {{"%s         %s\n", "Boot version:"},
                                 {"%s     %s\n", "Firmware version:"},
                                 {"%s    %s\n", "MIPS code version:"},
                                 {"%s %s\n", "MIPS service version:"}};
    for (int kind = 0; kind < 4; ++kind)
        std::printf(lines[kind].format, lines[kind].label, m_device->getCodeVersion(codeKind(kind), nullptr).GetString());
}

void CardRun::dump(std::size_t i) {
    if (i + 1 >= m_args.size() || isOption(i + 1)) {
        inform(cardText(kDumpNameMissing));
        // Sets the code and returns instead of throwing, so the run still goes through normalEnd.
        m_exitCode = SSFDC_NOT_ENOUGH_PARAMETERS;
        return;
    }
    if (!m_device->IsFormatted(true)) {
        inform(cardText(kDumpNotFormatted));
        m_exitCode = SSFDC_NOT_FORMATTED;
        return;
    }
    SSFDCContentsInfo info;
    m_device->MirakContents(info, false);
    const std::string& name = m_args[i + 1];
    std::fflush(stdout);
    // The listing is made whole in memory and then takes the file's place, so
    // a write that fails leaves the file as it was; the listing then goes to
    // standard output as it does when no file can be made.
    if (!name.empty()) {
        char* bytes = nullptr;
        std::size_t length = 0;
        if (FILE* memory = ::open_memstream(&bytes, &length)) {
            enableHTMLTags(true);
            printCardInfo(memory);
            info.Dump(memory, false);
            // The memory stream's pointer and length are valid only after a flush or close, so it
            // is closed before they are used. The buffer then belongs to this function and is
            // freed whether or not the file was written.
            std::fclose(memory);
            const bool written = win32::replaceFileContents(name, {bytes, length});
            std::free(bytes);
            if (written) return;
        }
    }
    // Reached with an empty name or after a failed write; the tags may still be on from the
    // attempt above.
    enableHTMLTags(false);
    printCardInfo(stdout);
    info.Dump(stdout, false);
}

void CardRun::rawTransfer(std::size_t i, bool upload) {
    const bool hasFile = i + 1 < m_args.size() && !isOption(i + 1);
    const CString file = hasFile ? m_args[i + 1].c_str() : "";
    unsigned first = 0;
    unsigned count = 0;
    bool ranged = false;
    if (hasFile && isValue(i + 2)) {
        int start = 0, blocks = 0;
        // "16:8" gives start 16 and 8 blocks. "16" alone leaves the count at 0, which below means
        // up to the card's end. Text without a number leaves the whole card selected.
        const int read = std::sscanf(m_args[i + 2].c_str(), "%d:%d", &start, &blocks);
        if (read >= 1) {
            ranged = true;
            first = static_cast<unsigned>(start) & 0xFFFF;
            count = read == 2 ? static_cast<unsigned>(blocks) : 0;
        }
    }
    // Without a range the whole card; a start alone runs to the card's end.
    CSSFDCStatus status;
    m_device->SSFDCInfo(status);
    if (!ranged) first = 0;
    // On a card of 1024 blocks a start of 1000 gives 24. A start at or past the end gives 0 rather
    // than wrapping around in the unsigned subtraction.
    if (!ranged || count == 0) count = first < status.numberOfBlocks ? status.numberOfBlocks - first : 0;
    m_device->StartDialogThread(true);
    if (upload) m_device->RawUpload(file, count, first);
    else m_device->RawDownload(file, count, first);
}

void CardRun::writeFonts(const CString& base) {
    m_fontsWritten = true;
    prepare(true);
    // A font file that is missing or empty does not keep the others from being written; any other
    // card error ends the second pass.
    for (const char* suffix : {"-l.rom", "-d.rom", "-xl.rom"})
        tolerating({SSFDC_ZERO_LENGTH, SSFDC_DISK_FILE_ERROR}, [&] { m_device->FontDownload(base + suffix); }, true);
}

void CardRun::uploadFonts(const CString& base) {
    m_device->StartDialogThread(true);
    const std::pair<const char*, FONTTYPE> fonts[] = {{"-d.rom", FONT_DOUBLE}, {"-l.rom", FONT_LARGE}, {"-xl.rom", FONT_EXTRA_LARGE}};
    for (const auto& [suffix, type] : fonts) {
        // Any card error is reported and the next font is tried, and the exit code stays as it
        // was. This is wider than tolerating, which lets through just the codes it is given.
        try {
            m_device->FontUpload(base + suffix, type);
        } catch (CSSFDCLibException* failure) {
            reportCardError(failure);
            delete failure;
        }
    }
}

void CardRun::writeChosenCode() {
    prepare(true);
    // The names are read from the dialog long after it closed, so the dialog object has to live on
    // into the second pass.
    const CString files[] = {m_codeDialog->getBootFilename(), m_codeDialog->getFirmwareFilename(),
                             m_codeDialog->getMIPSFilename(), m_codeDialog->getMSERFilename()};
    for (int kind = 0; kind < 4; ++kind) {
        if (files[kind] == kDoNotUpdate) continue;
        tolerating({SSFDC_DISK_FILE_ERROR}, [&] { m_device->DownloadMirakCode(files[kind], codeKind(kind)); }, true);
    }
}

void CardRun::replaceSimulatedBadBlocks(const std::string& option) {
    // Each command that calls this starts from an empty set. "/rom:12:40" inserts 12 and 40,
    // "/rom:12:x" stops after 12, and a plain "/rom" leaves the set empty.
    simulated_bad_blocks.clear();
    const std::size_t colon = option.find(':');
    if (colon == std::string::npos) return;
    const char* text = option.c_str() + colon;
    while (*text == ':' && std::isdigit(static_cast<unsigned char>(text[1]))) {
        char* end = nullptr;
        simulated_bad_blocks.insert(static_cast<unsigned>(std::strtoul(text + 1, &end, 10)));
        text = end;
    }
}

// --- the end ------------------------------------------------------------------------

void CardRun::removeTemporaryFiles() {
    if (!m_temporaries) return;
    for (const std::string& name : *m_temporaries) {
        std::printf("Removing temporary file: %s\n", name.c_str());
        // The result is not looked at, so a listed file that does not exist is no error.
        DeleteFile(name.c_str());
    }
}

void CardRun::normalEnd() {
    if (CMirSSFDCDevice::isProgressThreadStarted()) {
        // Gives a started progress window time to come up before the device is destroyed. The wait
        // lasts about five seconds at most (100 looks, 50 milliseconds apart), and the run ends
        // whether or not the flag was set. The window itself is closed after Run returns.
        if (CThreadSync* lock = CMirSSFDCDevice::getSyncObject()) lock->WaitToUnlock(true);
    }
    m_codeDialog.reset();
    m_device.reset();
    removeTemporaryFiles();
}
