// Writing a project's controller tags into a tag database: the project's
// own tags by dictionary ("Export to &TagDB" and a database made for a
// project whose database is missing), the tags of every controller of the
// controller list (a database made for an older project's tags) and the
// tags a controller's plug-in reads from the project's additional symbol
// file (a database made for compatible tags). The database file is a copy
// of the program folder's empty template.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pavimoshell_export.h"
#include "mdb/MDCNetNodeItem.h"
#include "sP32TAG.h"
#include "uPLCADR.h"
#include "win32/types.h"

class MDCDbMgr;
class MDCDicItem;

namespace tagexport {

// What the export asks a controller's plug-in.
class ControllerPlugin {
public:
    virtual ~ControllerPlugin() = default;
    virtual std::string FileName() = 0;
    virtual std::string DriverName() = 0;
    // The first name of the plug-in's model list; empty when it lists none.
    virtual std::string FirstModelName() = 0;
    virtual short ModelNumber(const std::string& modelName) = 0;
    // The address in the controller's syntax and its data format name.
    virtual void FormatAddress(const uPLCADR& address, std::string& text, std::string& format) = 0;
    virtual bool IsQEMController() = 0;
    // The controller program's checksum and its new-project flag.
    virtual bool QEMCheckSum(DWORD& sum, SHORT& isNew) = 0;
    // The tags the plug-in finds in an additional symbol file (the
    // project's memory block, which the plug-in reads in place); none for a
    // block it cannot read.
    virtual std::vector<sP32TAG> AdditionalFileTags(HGLOBAL file) = 0;
};

// The plug-in of a protocol code; null when none can be loaded.
using PluginLoader = std::function<std::unique_ptr<ControllerPlugin>(WORD protocolCode)>;

// A project tag as the exports read it: "group.tag" and its address.
struct ProjectTag {
    std::string name;
    uPLCADR address{};
};

// One dictionary of the project: the controller entry it belongs to.
struct DictionaryRecord {
    WORD protocolCode = 0;
    WORD nodeCode = 0;
    std::string name;
};

// What the exports work on: the controller list (the entries take the
// dictionary names the export by controller gives them), the project's
// tags and, when the project holds one, its additional symbol file.
struct ExportSource {
    std::vector<MDCNetNodeItem*> controllers;
    std::vector<ProjectTag> tags;
    HGLOBAL additionalFile = 0;  // the project's, not owned; 0 when it has none
};

// "temp2000.mdb" in the program folder (ending with a separator); empty,
// after "The Tag Database template %s is not available!", when it is missing.
PAVIMOSHELL_EXPORT std::string GetTagDatabaseTemplate(const std::string& programFolder);

// Copies the template over `target` through a temporary file beside it, so
// that a failed copy leaves an existing target as it was.
bool CopyTagDatabaseTemplate(const std::string& templatePath, const std::string& target);

// The database the export goes to: the project's own when it exists and
// the user keeps it (No to 10132); otherwise a file the user names, made
// from the template ("Error while creating Tag Database file" when that
// fails). Empty when cancelled or failed.
struct DatabaseChoice {
    std::string projectDatabase;
    std::string programFolder;
    // The save-file dialog: the chosen path, empty on Cancel.
    std::function<std::string()> askFileName;
};
PAVIMOSHELL_EXPORT std::string ChooseTagDatabaseFile(const DatabaseChoice& choice);

// The dictionary description of a dictionary record, from its controller
// entry and its plug-in. False when the driver, model, file or dictionary
// name stays empty.
PAVIMOSHELL_EXPORT bool FillDictionaryItem(const DictionaryRecord& record, const ExportSource& source,
                                           const PluginLoader& plugins, MDCDicItem& item);

// The group a controller tag table's group record names: for the internal
// controller's plug-in one of the fixed groups by the name's last two
// characters, for any other plug-in the name with "_" for every ".".
PAVIMOSHELL_EXPORT std::string ControllerGroupName(const std::string& pluginFile, const std::string& name);

// The dictionary name of a controller entry by its numbering kind.
PAVIMOSHELL_EXPORT std::string NodeDictionaryName(const MDCNetNodeItem& entry);

// The three exports; each opens the database itself and writes nothing
// when it cannot. The number of tags written, -1 when the file is no tag
// database.
PAVIMOSHELL_EXPORT int ExportTagsToDatabase(const std::string& databasePath, const ExportSource& source,
                                            const PluginLoader& plugins);
PAVIMOSHELL_EXPORT int ExportNodeTagsToDatabase(const std::string& databasePath, const ExportSource& source,
                                                const PluginLoader& plugins);
PAVIMOSHELL_EXPORT int ImportAdditionalFileTags(const std::string& databasePath, const ExportSource& source,
                                                const PluginLoader& plugins);

// The plug-ins of the editor's controller manager.
PluginLoader EditorPlugins();

}  // namespace tagexport
