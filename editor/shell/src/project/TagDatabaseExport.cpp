#include "shell/project/TagDatabaseExport.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <optional>
#include <set>

#include "afx/CString.h"
#include "afxdao/CDaoDatabase.h"
#include "afxdao/CDaoException.h"
#include "mdb/MDCDbMgr.h"
#include "mdb/MDCDicItem.h"
#include "mdb/MDCGroupItem.h"
#include "mdb/MDCGroupMgr.h"
#include "mdb/MDCTagMgr.h"
#include "mec/MECPlcDriver.h"
#include "sADDFILE.h"
#include "shell/app/Managers.h"
#include "win32/file.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "shell/TagExportIds.h"

namespace tagexport {

namespace {

constexpr const char* kTemplateName = "temp2000.mdb";
// The plug-in of the panel's internal controller, whose groups are fixed.
constexpr const char* kInternalControllerPlugin = "P32MPLC089.DLL";
constexpr const char* kCheckSumGroup = "###CheckSumGroup###";
constexpr const char* kCheckSumTag = "###ChecksumTag###";
constexpr const char* kQemIsNewTag = "###QEMIsNew###";
// The comment of every exported tag: one blank.
constexpr const char* kNoComment = " ";
// The tag database manager's text for a file it cannot use.
constexpr const char* kInvalidDatabase = "Invalid database";
// The numbering kinds of a controller entry.
constexpr int kNumberedByProtocol = 1;
constexpr int kNumberedByNode = 2;
constexpr int kNumberedByBoth = 3;

CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

void Show(const CString& text, UINT type = MB_OK | MB_ICONEXCLAMATION) { MessageBox(nullptr, text.GetString(), nullptr, type); }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string DotsToUnderscores(std::string name) {
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

// A zero-terminated text of a fixed-size record field.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

const MDCNetNodeItem* EntryOf(const ExportSource& source, WORD protocolCode, WORD nodeCode) {
    for (const MDCNetNodeItem* entry : source.controllers)
        if (entry && entry->m_wNetIdAndProtocol == protocolCode && entry->m_wPlcNumber == nodeCode) return entry;
    return nullptr;
}

// The group and tag managers of one dictionary, open on the database for
// the length of one export step; the dictionary leaves the database
// manager's working list with them.
class DictionaryWriter {
public:
    DictionaryWriter(MDCDbMgr& database, const CString& dictionary)
        : database_(database), dictionary_(dictionary), groups_(dictionary), tags_(dictionary) {
        groupsReady_ = groups_.InitDictionary(&database, dictionary);
        tagsReady_ = tags_.InitDictionary(&database, dictionary);
    }
    ~DictionaryWriter() { database_.RemoveDicListItem(dictionary_); }
    DictionaryWriter(const DictionaryWriter&) = delete;
    DictionaryWriter& operator=(const DictionaryWriter&) = delete;

    // The id of the group, created when the dictionary lacks it. A name
    // without text names no group (the library would invent one).
    std::optional<LONG> Group(const std::string& name) {
        if (!groupsReady_ || name.empty()) return std::nullopt;
        LONG id = 0;
        if (groups_.GetGroupId(CString(name.c_str()), id)) return id;
        if (!groups_.CreateGroup(CString(name.c_str()))) return std::nullopt;
        if (groups_.GetGroupId(CString(name.c_str()), id)) return id;
        return std::nullopt;
    }
    bool Tag(LONG group, const std::string& name, const std::string& address, const std::string& format,
             const std::string& comment) {
        return tagsReady_ && !name.empty() && tags_.CreateTag(group, CString(name.c_str()), CString(address.c_str()),
                                             CString(format.c_str()), CString(comment.c_str()));
    }
    bool Tag(const std::string& group, const std::string& name, const std::string& address,
             const std::string& format, const std::string& comment) {
        const std::optional<LONG> id = Group(group);
        return id && Tag(*id, name, address, format, comment);
    }

private:
    MDCDbMgr& database_;
    CString dictionary_;
    MDCGroupMgr groups_;
    MDCTagMgr tags_;
    bool groupsReady_ = false;
    bool tagsReady_ = false;
};

// Adds the dictionary unless the database has it already (a database the
// project exported into before keeps its dictionaries).
bool AddDictionary(MDCDbMgr& database, const MDCDicItem& description) {
    if (database.IsDictionaryExists(description.m_strDictionary)) return true;
    auto item = std::make_unique<MDCDicItem>(description);
    if (!database.OnAddDictionarySet(item.get())) return false;
    item.release();  // the database's list took it
    return true;
}

// The description of a controller entry from its plug-in; the name is the
// caller's.
MDCDicItem DescriptionFromPlugin(ControllerPlugin& plugin, const std::string& modelName) {
    MDCDicItem item;
    item.m_strDllName = plugin.FileName().c_str();
    item.m_strDriver = plugin.DriverName().c_str();
    item.m_strModel = modelName.empty() ? plugin.FirstModelName().c_str() : modelName.c_str();
    item.m_nModelNumber = plugin.ModelNumber(item.m_strModel.GetString());
    return item;
}

// A tag of the controller tag table: the project's tags of one protocol
// code, each "group.tag" as a tag under the group of that name, a name
// without "." as a tag without group.
struct ControllerTag {
    std::string group;  // empty: no parent
    std::string name;
    const uPLCADR* address;
};

std::vector<ControllerTag> ControllerTagsOf(const ExportSource& source, WORD protocolCode) {
    std::vector<ControllerTag> tags;
    for (const ProjectTag& tag : source.tags) {
        if (tag.address.record.protocolCode != protocolCode || tag.name.empty()) continue;
        const std::size_t dot = tag.name.find('.');
        if (dot == std::string::npos)
            tags.push_back({"", tag.name, &tag.address});
        else
            tags.push_back({tag.name.substr(0, dot), tag.name.substr(dot + 1), &tag.address});
    }
    return tags;
}

// Steps shared by the export by controller and the symbol file: the
// entry's plug-in, its dictionary named by the numbering kind and added.
// An entry whose plug-in cannot be loaded still gets its dictionary, with
// empty plug-in texts, and its tags without address texts.
struct NodeDictionary {
    std::unique_ptr<ControllerPlugin> plugin;
    MDCDicItem description;
};

NodeDictionary PrepareNodeDictionary(MDCDbMgr& database, MDCNetNodeItem& entry, const PluginLoader& plugins) {
    NodeDictionary node;
    node.plugin = plugins ? plugins(entry.m_wNetIdAndProtocol) : nullptr;
    if (node.plugin) node.description = DescriptionFromPlugin(*node.plugin, entry.m_strModel.GetString());
    const std::string name = NodeDictionaryName(entry);
    entry.m_strDictionary = name.c_str();
    node.description.m_strDictionary = name.c_str();
    if (AddDictionary(database, node.description) && !name.empty()) entry.m_bDictionarySet = TRUE;
    return node;
}

int WriteControllerTags(DictionaryWriter& writer, ControllerPlugin* plugin, const ExportSource& source,
                        WORD protocolCode) {
    const std::string file = plugin ? plugin->FileName() : std::string();
    const std::string groupless = Text(IDS_TAG_GROUP0).GetString();
    int written = 0;
    for (const ControllerTag& tag : ControllerTagsOf(source, protocolCode)) {
        std::string address, format;
        if (plugin) plugin->FormatAddress(*tag.address, address, format);
        const std::string group = tag.group.empty() ? groupless : ControllerGroupName(file, tag.group);
        if (writer.Tag(group, tag.name, address, format, kNoComment)) ++written;
    }
    return written;
}

// The controller program's checksum and new-project flag, kept as the
// comments of two marker tags; they carry no address of their own.
void WriteQemMarkers(DictionaryWriter& writer, ControllerPlugin& plugin) {
    if (!plugin.IsQEMController()) return;
    DWORD sum = 0;
    SHORT isNew = 0;
    plugin.QEMCheckSum(sum, isNew);
    const std::optional<LONG> group = writer.Group(kCheckSumGroup);
    if (!group) return;
    writer.Tag(*group, kCheckSumTag, "", "", std::to_string(static_cast<long>(sum)));
    writer.Tag(*group, kQemIsNewTag, "", "", std::to_string(static_cast<int>(isNew)));
}

// A file that cannot be read as a database at all: the tag database
// manager refuses it without a word, so the export says so itself (a
// database of another schema the manager reports).
bool ReadableAsDatabase(const std::string& path) {
    CDaoDatabase probe;
    try {
        probe.Open(path.c_str(), FALSE, TRUE);
    } catch (CDaoException* e) {
        e->Delete();
        return false;
    }
    probe.Close();
    return true;
}

// The database manager of one export; none for a file that is no tag
// database (an empty path is a cancelled choice: nothing is said).
std::unique_ptr<MDCDbMgr> OpenDatabase(const std::string& path) {
    if (path.empty()) return nullptr;
    if (!ReadableAsDatabase(path)) {
        Show(kInvalidDatabase, MB_OK);
        return nullptr;
    }
    auto database = std::make_unique<MDCDbMgr>();
    if (!database->Init(CString(path.c_str()))) return nullptr;
    return database;
}

}  // namespace

std::string GetTagDatabaseTemplate(const std::string& programFolder) {
    const std::string path = programFolder + kTemplateName;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
    CString text;
    text.Format(Text(IDS_TAG_TEMPLATE_MISSING).GetString(), path.c_str());
    Show(text);
    return {};
}

bool CopyTagDatabaseTemplate(const std::string& templatePath, const std::string& target) {
    if (templatePath.empty() || target.empty()) return false;
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || bytes.empty()) return false;
    return win32::replaceFileContents(target, bytes);
}

std::string ChooseTagDatabaseFile(const DatabaseChoice& choice) {
    std::error_code error;
    if (!choice.projectDatabase.empty() && std::filesystem::is_regular_file(choice.projectDatabase, error)) {
        CString question;
        question.Format(Text(IDS_TAG_DB_ALREADY_AVAILABLE).GetString(), choice.projectDatabase.c_str());
        if (MessageBox(nullptr, question.GetString(), nullptr, MB_YESNO | MB_ICONQUESTION) == IDNO)
            return choice.projectDatabase;
    }
    const std::string target = choice.askFileName ? choice.askFileName() : std::string();
    if (target.empty()) return {};
    const std::string source = GetTagDatabaseTemplate(choice.programFolder);
    if (!CopyTagDatabaseTemplate(source, target)) {
        Show(Text(IDS_TAG_DB_CREATE_ERROR), MB_OK);
        return {};
    }
    return target;
}

bool FillDictionaryItem(const DictionaryRecord& record, const ExportSource& source, const PluginLoader& plugins,
                        MDCDicItem& item) {
    const MDCNetNodeItem* entry = EntryOf(source, record.protocolCode, record.nodeCode);
    std::unique_ptr<ControllerPlugin> plugin = entry && plugins ? plugins(record.protocolCode) : nullptr;
    if (!plugin) return false;
    item = DescriptionFromPlugin(*plugin, entry->m_strModel.GetString());
    item.m_strDictionary = record.name.c_str();
    return !item.m_strDriver.IsEmpty() && !item.m_strModel.IsEmpty() && !item.m_strDllName.IsEmpty() &&
           !item.m_strDictionary.IsEmpty();
}

std::string ControllerGroupName(const std::string& pluginFile, const std::string& name) {
    if (!SameIgnoringCase(pluginFile, kInternalControllerPlugin)) return DotsToUnderscores(name);
    static const std::pair<const char*, const char*> kGroups[] = {
        {"_b", "Boolean"}, {"_a", "Int-Real"}, {"_t", "Timer"}, {"_m", "Message"}};
    const std::string ending = name.size() >= 2 ? name.substr(name.size() - 2) : name;
    for (const auto& [suffix, group] : kGroups)
        if (SameIgnoringCase(ending, suffix)) return group;
    return "Default";
}

std::string NodeDictionaryName(const MDCNetNodeItem& entry) {
    CString name;
    switch (entry.m_nNodeKind) {
    case kNumberedByBoth: name.Format("Dic_Node%d_%d", entry.m_wNetIdAndProtocol, entry.m_wPlcNumber); break;
    case kNumberedByProtocol: name.Format("Dic_Node%d", entry.m_wNetIdAndProtocol); break;
    case kNumberedByNode: name.Format("Dic_Node%d", entry.m_wPlcNumber); break;
    default: name = "Dic_Name"; break;
    }
    return name.GetString();
}

int ExportTagsToDatabase(const std::string& databasePath, const ExportSource& source, const PluginLoader& plugins) {
    std::unique_ptr<MDCDbMgr> database = OpenDatabase(databasePath);
    if (!database) return -1;
    int written = 0;
    for (const MDCNetNodeItem* entry : source.controllers) {
        if (!entry) continue;
        const DictionaryRecord record{entry->m_wNetIdAndProtocol, entry->m_wPlcNumber,
                                      entry->m_strDictionary.GetString()};
        MDCDicItem description;
        if (!FillDictionaryItem(record, source, plugins, description)) continue;
        if (!AddDictionary(*database, description)) continue;
        std::unique_ptr<ControllerPlugin> plugin = plugins(record.protocolCode);
        DictionaryWriter writer(*database, description.m_strDictionary);
        for (const ProjectTag& tag : source.tags) {
            if (tag.address.record.protocolCode != record.protocolCode || tag.address.record.nodeKey != record.nodeCode)
                continue;
            // A name without "." names no group: such a tag is not written.
            const std::size_t dot = tag.name.find('.');
            if (dot == std::string::npos || dot == 0) continue;
            std::string address, format;
            if (plugin) plugin->FormatAddress(tag.address, address, format);
            if (writer.Tag(tag.name.substr(0, dot), tag.name.substr(dot + 1), address, format, kNoComment))
                ++written;
        }
    }
    return written;
}

int ExportNodeTagsToDatabase(const std::string& databasePath, const ExportSource& source,
                             const PluginLoader& plugins) {
    std::unique_ptr<MDCDbMgr> database = OpenDatabase(databasePath);
    if (!database) return -1;
    int written = 0;
    for (MDCNetNodeItem* entry : source.controllers) {
        if (!entry) continue;
        NodeDictionary node = PrepareNodeDictionary(*database, *entry, plugins);
        DictionaryWriter writer(*database, node.description.m_strDictionary);
        written += WriteControllerTags(writer, node.plugin.get(), source, entry->m_wNetIdAndProtocol);
        if (node.plugin) WriteQemMarkers(writer, *node.plugin);
    }
    return written;
}

int ImportAdditionalFileTags(const std::string& databasePath, const ExportSource& source,
                             const PluginLoader& plugins) {
    std::unique_ptr<MDCDbMgr> database = OpenDatabase(databasePath);
    if (!database) return -1;
    int written = 0;
    for (MDCNetNodeItem* entry : source.controllers) {
        if (!entry) continue;
        NodeDictionary node = PrepareNodeDictionary(*database, *entry, plugins);
        DictionaryWriter writer(*database, node.description.m_strDictionary);
        if (source.additionalFile == 0 || !node.plugin) continue;
        for (const sP32TAG& tag : node.plugin->AdditionalFileTags(source.additionalFile))
            if (writer.Tag(DotsToUnderscores(FieldText(tag.group)), FieldText(tag.name), FieldText(tag.address),
                           FieldText(tag.formatName), FieldText(tag.text)))
                ++written;
    }
    return written;
}

namespace {

constexpr int kAddressTextSize = 260;
constexpr int kDriverNameSize = 260;

// A controller plug-in as the editor's controller manager loads it; its
// modules are freed with it.
class ManagerPlugin : public ControllerPlugin {
public:
    ~ManagerPlugin() override { driver_.FreeDrivers(); }
    bool Load(WORD protocolCode) {
        return g_pControllerMgr && g_pControllerMgr->LoadDriverForProtocol(nullptr, protocolCode, driver_) != 0 &&
               driver_.IsValid();
    }
    std::string FileName() override {
        CString name;
        return driver_.GetDLLName(name) ? std::string(name.GetString()) : std::string();
    }
    std::string DriverName() override {
        CString name;
        return driver_.GetDriverName(name) ? std::string(name.GetString()) : std::string();
    }
    std::string FirstModelName() override {
        // First the count (low word) and the size of the texts (high word).
        const LONG sizes = driver_.GetModelIDandNameArrays(driver_.GetPlcSetupPtr(), nullptr, nullptr);
        const int count = sizes & 0xFFFF, textSize = (sizes >> 16) & 0xFFFF;
        if (count <= 0 || textSize <= 0) return {};
        std::vector<int> ids(static_cast<std::size_t>(count));
        std::vector<char> names(static_cast<std::size_t>(textSize) + 1, '\0');
        driver_.GetModelIDandNameArrays(driver_.GetPlcSetupPtr(), ids.data(), names.data());
        return std::string(names.data(), strnlen(names.data(), names.size()));
    }
    short ModelNumber(const std::string& modelName) override {
        return driver_.GetModelNumber(driver_.GetPlcSetupPtr(), CString(modelName.c_str()));
    }
    void FormatAddress(const uPLCADR& reference, std::string& text, std::string& format) override {
        uPLCADR address = reference;
        char buffer[kAddressTextSize] = {};
        if (driver_.GetLogicalAddress(buffer, driver_.GetPlcSetupPtr(), &address))
            text.assign(buffer, strnlen(buffer, sizeof buffer));
        unsigned short id = 0;
        CString name;
        if (driver_.GetDataFormat(id, &address) && driver_.GetDataFormatStringFromId(id, name)) format = name.GetString();
    }
    bool IsQEMController() override { return driver_.IsQEMQMOVEDriver() != FALSE; }
    bool QEMCheckSum(DWORD& sum, SHORT& isNew) override {
        return driver_.GetQEMCheckSum(driver_.GetPlcSetupPtr(), &sum, &isNew) != FALSE;
    }
    std::vector<sP32TAG> AdditionalFileTags(HGLOBAL file) override {
        std::vector<sP32TAG> tags;
        auto* head = file != 0 && GlobalSize(file) >= sizeof(sADDFILE) ? static_cast<sADDFILE*>(GlobalLock(file)) : nullptr;
        if (head == nullptr) return tags;
        // The plug-in grows the zeroed first record with realloc and hands
        // back what it holds (null when it read nothing, the first record
        // then still ours); it claims no more records than the block holds.
        void* first = std::calloc(1, sizeof(sP32TAG));
        void* block = first;
        LONG count = 0;
        const BOOL called = driver_.ParseTagsFromAdditionalFile(head, driver_.GetPlcSetupPtr(), &block, &count);
        GlobalUnlock(file);
        if (!called || block == nullptr) {
            std::free(first);
            return tags;
        }
        const std::size_t held = malloc_usable_size(block) / sizeof(sP32TAG);
        if (count > 0 && static_cast<std::size_t>(count) <= held) {
            const auto* records = static_cast<const sP32TAG*>(block);
            tags.assign(records, records + count);
        }
        std::free(block);
        return tags;
    }

private:
    MECPlcDriver driver_;
};

}  // namespace

PluginLoader EditorPlugins() {
    return [](WORD protocolCode) -> std::unique_ptr<ControllerPlugin> {
        auto plugin = std::make_unique<ManagerPlugin>();
        if (!plugin->Load(protocolCode)) return nullptr;
        return plugin;
    };
}

}  // namespace tagexport
