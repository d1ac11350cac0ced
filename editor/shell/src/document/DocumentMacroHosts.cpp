// The document's key-macro lists as the macro commands and the project
// tree address them, and the macro hosts of the open project.
#include <cstring>
#include <set>

#include "CLightMLStringBasic.h"
#include "model/chunks/ObDataChunkVector.h"
#include "model/chunks/SVGDataChunk.h"
#include "kernel/objects/PanelWindow.h"
#include "win32/memory.h"
#include "model/pages/PageData.h"
#include "model/macros/PrimitiveData.h"
#include "modelservices/TouchHost.h"
#include "model/touch/TrendBufferData.h"
#include "model/touch/TrendBufferVector.h"
#include "model/touch/TrendWndData.h"
#include "pageview/commands/NotificationCmds.h"
#include "shell/document/DocumentMacroHosts.h"
#include "shell/project/KeyMacroLists.h"
#include "shell/document/PavimoDoc.h"
#include "win32ui/clipboard.h"

namespace {
constexpr int kFirstSpecialCommand = 32812;
}

// 0 names the global keys, a number from 32812 a special page, any other
// number a page.
CMacroKeyDataVector* CPavimoDoc::GetKeyMacroList(int listId) {
    if (!m_pChunks || listId < 0) return nullptr;
    if (listId == 0) return &m_pChunks->KeyMacros().GlobalKeys();
    if (listId >= kFirstSpecialCommand) return m_pChunks->KeyMacros().GetSpecialPageKeyMacros(listId);
    // A page's list learns its page and table when the image is written;
    // the commands need them while the project is edited.
    CMacroKeyDataVector* list = GetPageKeyMacros(listId);
    if (list != nullptr) {
        list->SetContext(listId);
        list->SetTableId(GetKeyTableCode(listId));
    }
    return list;
}

// ---- the macro hosts of the open project ----

namespace {

// The report image of the project (root offset 834): the report count
// word, then from byte 244 the chain of 68-byte reports, each with its
// multi-language name text at 0 and the next report at 64.
constexpr std::size_t kReportImageSize = 252;
constexpr std::size_t kFirstReport = 244;
constexpr std::size_t kReportSize = 68;
constexpr std::size_t kNextReport = 64;

std::span<BYTE> reportImage(CPavimoDoc& doc) {
    sPROJECT* project = doc.GetProject();
    return project != nullptr ? win32::resolve(project->reportDefinitions, kReportImageSize) : std::span<BYTE>();
}

template <typename T>
T readAt(std::span<const BYTE> record, std::size_t offset) {
    T value{};
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

bool holdsTrendWindow(const CPageData* page) {
    if (page == nullptr) return false;
    CObDataChunkVector objects;
    page->CollectObjects(objects);
    for (const CObDataChunk* object : objects)
        if (dynamic_cast<const CTrendWndData*>(object) != nullptr) return true;
    return false;
}

}  // namespace

CDocumentMacroHosts::CDocumentMacroHosts(CPavimoDoc& document)
    : macros_(document), commands_(document), trends_(document), editor_(document), objectChoice_(&document) {
    model::SetCurrentObjectSelectDialogs(&objectChoice_);
    model::SetCurrentMacroHost(&macros_);
    model::SetCurrentMacroCommandHost(&commands_);
    model::SetCurrentTrendCommandHost(&trends_);
    model::SetCurrentMacroEditorHost(&editor_);
}

CDocumentMacroHosts::~CDocumentMacroHosts() {
    if (model::CurrentObjectSelectDialogs() == &objectChoice_) model::SetCurrentObjectSelectDialogs(nullptr);
    model::SetCurrentMacroHost(nullptr);
    model::SetCurrentMacroCommandHost(nullptr);
    model::SetCurrentTrendCommandHost(nullptr);
    model::SetCurrentMacroEditorHost(nullptr);
}

// The observers (the project tree) drop what they hold of the key macro.
void CDocumentMacroHosts::Macros::ChunkRemoved(model::PavimoDocServices*, CDataChunk& chunk) {
    CRemoveDataChunkMsg message(&doc_, &chunk);
    doc_.NotifyObservers(nullptr, &message);
}

// The removal goes through the document's commands, so that whoever holds
// the primitive (a tree node, an open editor) drops it before it is deleted.
void CDocumentMacroHosts::Macros::RecordDeletedPrimitive(model::PavimoDocServices*, CPrimitiveDataVector&, int,
                                                          std::unique_ptr<CPrimitiveData> primitive) {
    CDataChunk* place = primitive.release();
    doc_.DoCommand(new CDeleteInvalidChunks(&doc_, &place));
}

std::optional<std::string> CDocumentMacroHosts::Macros::TrendBufferName(LONG id) const {
    CTrendBufferVector* buffers = model::CurrentTouchHost().GetTrendBuffers();
    const CTrendBufferData* buffer = buffers != nullptr ? buffers->FindById(id) : nullptr;
    if (buffer == nullptr) return std::nullopt;
    return buffer->GetName();
}

// The page view registers the formats by name; the same name gives the same id.
UINT CDocumentMacroHosts::Macros::ClipboardFormat(const char* name) const {
    return name != nullptr ? ::RegisterClipboardFormat(name) : 0;
}

std::optional<int> CDocumentMacroHosts::Commands::PasswordCount() const {
    if (doc_.GetChunks() == nullptr) return std::nullopt;
    return static_cast<int>(doc_.GetChunks()->passwords.GetCount());
}

bool CDocumentMacroHosts::Commands::HasReportDefinitions() const { return !reportImage(doc_).empty(); }

int CDocumentMacroHosts::Commands::ReportCount() const {
    const auto image = reportImage(doc_);
    return image.empty() ? 0 : readAt<WORD>(image, 0);
}

// The chain is outside input: it is walked no further than its count and
// never twice through one report.
std::vector<std::optional<std::string>> CDocumentMacroHosts::Commands::ReportSlots() const {
    std::vector<std::optional<std::string>> names;
    const auto image = reportImage(doc_);
    if (image.empty()) return names;
    const WORD count = readAt<WORD>(image, 0);
    const auto& panel = PanelWindow();
    std::set<VADDR> seen;
    VADDR address = readAt<VADDR>(image, kFirstReport);
    for (WORD i = 0; i < count && address != 0 && seen.insert(address).second; ++i) {
        const auto report = win32::resolve(address, kReportSize);
        if (report.empty()) break;
        const std::string text = model::RecordText(readAt<VADDR>(report, 0));
        const CLightMLStringBasic name(CString(text.c_str()), std::max<int>(1, panel.languageCount));
        const CString shown = name.GetLanguage(panel.editLanguage);
        if (shown.IsEmpty()) names.emplace_back(std::nullopt);
        else names.emplace_back(std::string(shown.GetString()));
        address = readAt<VADDR>(report, kNextReport);
    }
    return names;
}

int CDocumentMacroHosts::Commands::PageCount() const {
    CPageVector* pages = doc_.GetPageVector();
    return pages != nullptr ? pages->GetPageCount() : 0;
}

std::string CDocumentMacroHosts::Commands::PageName(int number) const {
    CPageVector* pages = doc_.GetPageVector();
    if (pages == nullptr || number < 1 || number > pages->GetPageCount()) return {};
    return pages->GetPageDisplayName(number);
}

const CPageData* CDocumentMacroHosts::Commands::FindEntry(int context) const {
    if (context <= 0 || doc_.GetChunks() == nullptr) return nullptr;
    if (context < kFirstSpecialCommand) return doc_.FindEntry(context);
    for (CPageData* special : doc_.GetChunks()->chunks.specialPages)
        if (special != nullptr && special->GetPageNumber() == context) return special;
    return nullptr;
}

std::vector<model::TrendBufferEntry> CDocumentMacroHosts::Trends::TrendBuffers() const {
    std::vector<model::TrendBufferEntry> entries;
    if (CTrendBufferVector* buffers = model::CurrentTouchHost().GetTrendBuffers())
        for (const CTrendBufferData* buffer : buffers->Buffers())
            if (buffer != nullptr) entries.push_back({buffer->GetName(), buffer->GetId(), buffer->GetPage()});
    return entries;
}

bool CDocumentMacroHosts::Trends::EntryHasTrendWindow(int context) const {
    return holdsTrendWindow(Commands(doc_).FindEntry(context));
}

bool CDocumentMacroHosts::Trends::OldControllerProtocol() const { return doc_.UsesOldControllerDriver(); }

bool CDocumentMacroHosts::Editor::ProjectHasTrendWindow() const {
    if (doc_.GetChunks() == nullptr) return false;
    for (CPageData* page : doc_.GetChunks()->chunks.pages)
        if (holdsTrendWindow(page)) return true;
    for (CPageData* page : doc_.GetChunks()->chunks.specialPages)
        if (holdsTrendWindow(page)) return true;
    return false;
}
