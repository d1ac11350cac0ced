// The "&Print..." command without the report editor: the project printout
// of dialog 413 over the open document, whose image is committed first.
#include <cstdio>
#include <cstring>
#include <memory>

#include "CLightMLStringBasic.h"
#include "StringFolder.h"
#include "ValueFolder.h"
#include "controllers/KeptProtocolModule.h"
#include "controllers/NodeSetups.h"
#include "model/project/MLImp.h"
#include "model/panel/PanelFile.h"
#include "model/alarms/AlarmData.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/PlcAddress.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/PrimitiveData.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelTextHost.h"
#include "pageview/views/MirakWindow.h"
#include "pageview/views/TextPages.h"
#include "printout/ProjectPrintout.h"
#include "sKEYMACRO.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/app/Managers.h"
#include "shell/options/OptionsMgr.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "transfer/MemoryUse.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace {

// Compared with the top four bits of a protocol word, so 0x2105 belongs to the second protocol and
// 0x3105 does not.
constexpr WORD kSecondProtocol = 0x2000;
constexpr int kPanelToPc = 1;
// The key-macro table array: its marker word, then the table addresses.
constexpr std::size_t kKeyMacroArrayHead = 2;
// The event types of a key's macros; the first is the key's press.
constexpr int kEventTypes[] = {2, 6, 5, 8};

// The first protocol's plug-in, kept loaded by the controller manager.
class KeptPrintDriver : public printout::PrintDriver {
public:
    // A module loaded for the printout (owned) is released with the driver.
    KeptPrintDriver(HMODULE module, const uPLCSETUP& setup, bool owned = false)
        : module_(module), setup_(setup), owned_(owned) {}
    // Releases the module only when this driver owns it; the module kept by the controller manager
    // must stay loaded for its other users. Procedures taken from an owned module are invalid
    // after this point.
    ~KeptPrintDriver() override {
        if (owned_) FreeLibrary(module_);
    }
    // A copy of an owning driver would free the same module twice, so drivers are passed around by
    // unique_ptr.
    KeptPrintDriver(const KeptPrintDriver&) = delete;
    KeptPrintDriver& operator=(const KeptPrintDriver&) = delete;
    printout::PlcPrintProc PlcPrint() override {
        // The result is null when the plug-in does not export PlcPrint.
        return reinterpret_cast<printout::PlcPrintProc>(GetProcAddress(module_, "PlcPrint"));
    }
    const uPLCSETUP& Setup() override { return setup_; }
    HMODULE Module() const { return module_; }
    // The controllers of the setup's node list.
    std::vector<uPLCSETUP> NetworkNodes() override {
        std::vector<uPLCSETUP> nodes;
        if (!controllers::SetupHasNodes(setup_)) return nodes;
        const std::size_t count = setup_.common.nodeCount;
        const std::span<BYTE> list = win32::resolve(setup_.common.nodeList);
        // Both the stored count and the size of the list limit the loop. If the count says 5 but
        // the block has room for three setups, the test fails at i = 3 and three nodes are
        // returned.
        for (std::size_t i = 0; i < count && (i + 1) * sizeof(uPLCSETUP) <= list.size(); ++i) {
            uPLCSETUP node{};
            std::memcpy(node.bytes, list.data() + i * sizeof(uPLCSETUP), sizeof node.bytes);
            nodes.push_back(node);
        }
        return nodes;
    }

private:
    HMODULE module_;
    uPLCSETUP setup_;
    bool owned_;
};

// Answers the printout's questions from the open document, the current panel description and the
// controller plug-ins. It keeps only a reference, so the document must outlive it, and the project
// image must be committed before it is used, because several answers are read from that image.
class DocumentPrintoutHost : public printout::PrintoutHost {
public:
    explicit DocumentPrintoutHost(CPavimoDoc& document) : document_(document) {}

    sPROJECT* Project() override { return document_.GetProject(); }
    VADDR ProjectAddress() override { return g_hProject; }
    std::string ProjectFileName() override { return document_.GetDataFileFullPath().GetString(); }
    std::string ApplicationTitle() override { return document_.GetTitle().GetString(); }

    std::optional<std::string> ProjectText(WORD number) override {
        // The stored text carries all languages packed together, so the buffer must hold the whole
        // set, not just the language that is printed.
        char text[4096] = {};
        if (number == 0 || RemoveString(number, Project(), text, sizeof text, FALSE) == nullptr) return std::nullopt;
        CMLImp* languages = document_.GetTextTable();
        // A document without a text table is read as having one language, number 0, and a table
        // that reports none is also raised to one, so the text always splits into at least one
        // part.
        const int count = languages != nullptr ? std::max(1, languages->GetLanguageCount()) : 1;
        const int current = languages != nullptr ? languages->GetCurrentLanguage() : 0;
        const CLightMLStringBasic packed(CString(text), count);
        return std::string(packed.GetLanguage(current).GetString());
    }

    int DisplayColumns() override { return model::CurrentPanelDescription().TextColumns(); }
    int DisplayRows() override { return model::CurrentPanelDescription().TextRows(); }
    // The display type's name: its section of the display file.
    std::string DisplayTypeText() override {
        const model::CDisplaysFile display(Project()->targetSetup.displayType);
        return display.HasSection() ? display.Section() : std::string();
    }
    // Reports the figure left by the last memory check; nothing is measured here.
    int MemoryUsedPercent() override { return transfer::CurrentMemoryCheck().lastProjectPercent; }
    printout::TransferPort Port() override {
        // Without the options manager the port comes back with its default values.
        if (g_pOptionsMgr == nullptr) return {};
        return {g_pOptionsMgr->GetBaudRateCode(), g_pOptionsMgr->nParity, g_pOptionsMgr->nStopBits};
    }

    // Cuts the page's text into display rows. The printout numbers pages from 1 and GetPageText
    // from 0, hence page - 1 below. A panel without text columns or rows has no text image and
    // returns nothing.
    std::optional<std::vector<std::string>> PageTextImage(int page) override {
        TextPanelShape shape;
        shape.columns = DisplayColumns();
        shape.rows = shape.pageRows = DisplayRows();
        if (shape.columns <= 0 || shape.rows <= 0) return std::nullopt;
        CMLImp* languages = document_.GetTextTable();
        const std::string text = GetPageText(*Project(), shape, page - 1, languages != nullptr ? languages->GetCurrentLanguage() : 0);
        // With a keyboard translation loaded the panel's codes print as the
        // PC characters they stand for.
        const model::PanelTextHost& panelText = model::CurrentPanelTextHost();
        const bool translate = panelText.KeyboardTranslationOn();
        std::vector<std::string> rows;
        // Only full rows are taken. With 40 columns and 170 characters the rows start at 0, 40, 80
        // and 120, and the last 10 characters are dropped.
        for (std::size_t at = 0; at + static_cast<std::size_t>(shape.columns) <= text.size(); at += shape.columns) {
            const std::string row = text.substr(at, static_cast<std::size_t>(shape.columns));
            rows.push_back(translate ? panelText.TranslateKbdText(kPanelToPc, row) : row);
        }
        return rows;
    }

    // The panel's current display font, as the page view draws the pages.
    PanelFont DisplayFont() override {
        PanelFont panel;
        // Without a display window the font keeps its default value.
        if (CMirakWindow* display = document_.GetMirakWindow()) panel.font = display->GetCurrentPanelFont();
        return panel;
    }

    // The field's own controller: the plug-in that serves its protocol word
    // and node, with the field's node of the first protocol's setup, or the
    // second protocol's setup.
    std::unique_ptr<printout::PrintDriver> LoadFieldDriver(const tagFIELDREC& field) override {
        // Panel variables belong to the panel's system-variable plug-in.
        if (field.usage == model::kSourcePanelVariable) {
            // This module is loaded here and not by the controller manager, so the driver is
            // created as its owner and frees it.
            const HMODULE panel = LoadLibrary("P32MPANEL.dll");
            if (panel == nullptr) return nullptr;
            return std::make_unique<KeptPrintDriver>(panel, projectSetup(), true);
        }
        bool owned = false;
        const WORD word = field.address.record.protocolCode;
        // The resolver reports through owned whether the module was loaded just for this call. The
        // flag must reach the driver unchanged, or the module would stay loaded or be freed while
        // still in use.
        const HMODULE module = addressResolver()(*Project(), word, field.address.record.nodeKey, owned);
        if (module == nullptr) return nullptr;
        uPLCSETUP setup = projectSetup();
        const AddressContext context = CurrentAddressContext(*Project());
        // GetFieldNodeSetup takes a modifiable field, so it gets a copy and the document's field
        // is left alone.
        tagFIELDREC copy = field;
        uPLCSETUP node{};
        // The second protocol's setup comes first. Otherwise the field's node replaces the project
        // setup, and when no node is found the project setup stays as it is.
        if ((word & 0xF000) == kSecondProtocol && context.secondSetup != nullptr) setup = *context.secondSetup;
        else if (controllers::GetFieldNodeSetup(setup, copy, node)) setup = node;
        return std::make_unique<KeptPrintDriver>(module, setup, owned);
    }
    // A node of the panel network: its record is its controller setup.
    std::unique_ptr<printout::PrintDriver> LoadNodeDriver(WORD number) override {
        for (const sNETNODEREC& node : networkChildren()) {
            if (node.nodeId != number) continue;
            bool owned = false;
            // The node number is passed both as the protocol word and as the node key.
            const HMODULE module = addressResolver()(*Project(), number, number, owned);
            if (module == nullptr) return nullptr;
            uPLCSETUP setup{};
            // Copies the leading bytes of the node record, so sNETNODEREC must be at least as
            // large as the setup's byte array.
            std::memcpy(setup.bytes, &node, sizeof setup.bytes);
            return std::make_unique<KeptPrintDriver>(module, setup, owned);
        }
        return nullptr;
    }
    WORD AddressNode(const uPLCADR& address) override {
        uPLCADR copy = address;
        uPLCSETUP node{};
        // Zero means that the address has no node of its own in the project setup.
        return controllers::GetAddressNodeSetup(projectSetup(), copy, node) ? node.common.nodeId : 0;
    }
    std::unique_ptr<printout::PrintDriver> LoadProtocolDriver() override {
        const HMODULE kept = controllers::KeptFirstProtocolModule().Get();
        if (kept == nullptr) return nullptr;
        // The owned argument is left at false because the controller manager keeps this module
        // loaded.
        return std::make_unique<KeptPrintDriver>(kept, projectSetup());
    }
    std::string AddressText(const uPLCADR& address, int width) override {
        uPLCADR copy = address;
        CPlcAddress text(&copy);
        // The text is cut to the width but not padded; a negative width gives an empty text.
        return text.GetAddressText(nullptr, 1, 0, 0).substr(0, static_cast<std::size_t>(std::max(0, width)));
    }

    // A recipe value: a text of the text store, or a number as the field's
    // plug-in writes it in the field's display format.
    std::optional<std::string> RecipeValueText(const tagFIELDREC& field, int set) override {
        const std::unique_ptr<printout::PrintDriver> driver = LoadFieldDriver(field);
        // The print interface has no access to the module, so the driver is cast back to the class
        // that does. The driver must live until the conversion below is done, since its destructor
        // may unload the plug-in.
        const auto* loaded = dynamic_cast<const KeptPrintDriver*>(driver.get());
        if (loaded == nullptr) return std::nullopt;
        using Convert = char* (*)(sDISPFORMAT*, DWORD, char*, uPLCADR*);
        const auto convert = reinterpret_cast<Convert>(GetProcAddress(loaded->Module(), "ExpConvertMaxMin2String"));
        if (convert == nullptr) return std::nullopt;
        DWORD value = 0;
        // Recipe sets are numbered from 1 here and from 0 in the folder, so set 3 reads entry 2. A
        // failed read counts as the value 0.
        if (!ExpGetValueFromFolder(&field.recipeFolder, static_cast<SHORT>(set - 1), &value, 0)) value = 0;
        // For a text folder the value is a text number: 0 gives an empty text, and a longer text
        // is cut after 40 characters. The plug-in's export is not called, though it must have been
        // found above.
        if (field.recipeFolder.kind == FOLDER_KIND_TEXT)
            return value == 0 ? std::string() : ProjectText(static_cast<WORD>(value)).value_or("").substr(0, 40);
        tagFIELDREC copy = field;
        char text[256] = {};
        // The plug-in takes modifiable pointers, so it formats from the copy. Its result is turned
        // into a string of our own before the driver goes away.
        convert(&copy.display, value, text, &copy.address);
        return std::string(text);
    }

    // The configured nodes of the panel network, as the node list shows
    // them without names: the number (two digits at least) and two tabs.
    std::vector<printout::NetworkNode> NetworkNodes() override {
        std::vector<printout::NetworkNode> nodes;
        for (const sNETNODEREC& node : networkChildren()) nodes.push_back({node.nodeId, NodeText(node.nodeId)});
        return nodes;
    }
    std::string NodeText(WORD node) override {
        char text[32] = {};
        std::snprintf(text, sizeof text, "%02u\t\t", static_cast<unsigned>(node));
        return text;
    }

    BYTE AlarmClassFlags(WORD classNumber) override {
        CAlarmData* alarms = document_.GetAlarmData();
        const CAlarmGroupData* group = alarms != nullptr ? alarms->GetClasses().FindByNumber(classNumber) : nullptr;
        // A class number that is not found, like a document without alarm data, gives no flags.
        return group != nullptr ? group->GetImage().attributes : 0;
    }

    // The groups in the order and with the codes of the committed key-macro
    // table array, whose tables are the document's lists that have keys.
    std::vector<printout::MacroGroupPrint> KeyMacros() override {
        std::vector<printout::MacroGroupPrint> groups;
        // The lists and the committed array are matched by position, so entry i of one must
        // describe entry i of the other. That holds only while the image is freshly committed.
        const std::vector<std::vector<CMacroKeyData*>> tables = document_.GetKeyMacroTableKeys();
        const sPROJECT& project = *Project();
        const std::span<BYTE> array = win32::resolve(project.keyMacroTables);
        for (std::size_t i = 0; i < tables.size() && i < project.keyMacroTableCount; ++i) {
            // The addresses start behind the two-byte marker word, so they may be unaligned and
            // are copied out. Entry 0 lies at offset 2, entry 1 at 2 + sizeof(VADDR).
            const std::size_t at = kKeyMacroArrayHead + i * sizeof(VADDR);
            if (at + sizeof(VADDR) > array.size()) break;
            VADDR table = 0;
            std::memcpy(&table, array.data() + at, sizeof table);
            const auto* head = win32::resolveAs<sKEYMACROTABLE>(table);
            // A table that does not resolve is left out, but i still advances, so the later tables
            // keep their own key lists.
            if (head != nullptr) groups.push_back(group(head->tableId, tables[i]));
        }
        return groups;
    }

private:
    // Copies the child records of the network root out of the image, bounded by the stored count
    // and by the size of the block. Callers may therefore keep or change the copies without
    // touching the project.
    std::vector<sNETNODEREC> networkChildren() {
        std::vector<sNETNODEREC> nodes;
        const sNETNODEREC& root = Project()->network;
        const std::span<BYTE> children = win32::resolve(root.children);
        for (std::size_t i = 0; i < root.childCount && (i + 1) * sizeof(sNETNODEREC) <= children.size(); ++i) {
            sNETNODEREC node{};
            std::memcpy(&node, children.data() + i * sizeof node, sizeof node);
            nodes.push_back(node);
        }
        return nodes;
    }
    // The editor's way from an address to its plug-in.
    static AddressDriverResolver addressResolver() {
        // The resolver can only be read by replacing it, so an empty one is set and the old one is
        // put back at once. No address may be resolved between the two calls.
        AddressDriverResolver current = SetAddressDriverResolver({});
        SetAddressDriverResolver(current);
        return current;
    }
    uPLCSETUP projectSetup() {
        uPLCSETUP setup{};
        std::memcpy(setup.bytes, Project()->targetSetup.plcSetup, sizeof setup.bytes);
        return setup;
    }
    // Turns one key list into its printed form. Events without actions and keys without events are
    // left out, while the group itself stays even when it ends up with no keys.
    static printout::MacroGroupPrint group(WORD code, const std::vector<CMacroKeyData*>& keys) {
        printout::MacroGroupPrint printed{code, {}};
        for (const CMacroKeyData* key : keys) {
            printout::MacroKeyPrint entry{key->GetKeyName(), {}};
            for (std::size_t slot = 0; slot < std::size(kEventTypes); ++slot) {
                const CPrimitiveDataVector* macro = key->GetPrimitiveList(kEventTypes[slot]);
                if (macro == nullptr) continue;
                std::vector<std::string> actions;
                for (const CPrimitiveData* action : macro->Primitives()) actions.push_back(action->GetDescription());
                // The printout gets the position in kEventTypes counted from 1, not the event type
                // itself: type 2 is reported as 1 and type 5, the third entry, as 3.
                if (!actions.empty()) entry.events.emplace_back(static_cast<int>(slot + 1), actions);
            }
            if (!entry.events.empty()) printed.keys.push_back(entry);
        }
        return printed;
    }

    CPavimoDoc& document_;
};

}  // namespace

// Asks what to print, brings the project image up to date and runs the printout over it. The order
// matters: the host reads the image, so pending edits go into the document first and the document
// into the image second.
void CProjectMgr::printProject() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr || !doc->HasProject()) return;
    CWnd* main = AfxGetMainWnd();
    const HWND owner = main != nullptr ? main->m_hWnd : nullptr;
    const INT_PTR choice = printout::RunPrintDialog(owner);
    // Results below 3 include the standard OK (1) and Cancel (2) and end the command before
    // anything is committed. The print choices start at 3 and are passed on from 0, so 4 becomes
    // 1.
    if (choice < 3) return;
    doc->CommitPendingEdits();
    // The printout reads the image as a save would write it.
    if (!doc->CommitToImage(doc->GetCommitTarget())) return;
    DocumentPrintoutHost host(*doc);
    printout::PrintProject(owner, AfxGetResourceHandle(), static_cast<int>(choice - 3), host);
    // Must wait until the printout is finished, because the host reads the committed state up to
    // its last page.
    doc->RemoveCommitTouchCells();
}
