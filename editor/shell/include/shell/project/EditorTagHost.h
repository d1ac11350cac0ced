// The tag services of the running editor: the project's tag database, the
// controller manager's dictionaries and tag names, and the document's
// modified flag, the dialog that connects the project to a tag database,
// and the tag lists of the project's kind that the stored tag block is
// collected into.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "pavimoshell_export.h"
#include "mdb/MDCDbMgr.h"
#include "modelservices/TagServices.h"

class CControllerMgr;

class PAVIMOSHELL_EXPORT CEditorTagHost : public model::TagHost {
public:
    explicit CEditorTagHost(CControllerMgr& controllers);
    ~CEditorTagHost() override;

    model::TagDatabase* GetTagDatabase() override { return database_.get(); }
    // The project's tag database as the tag library opens it.
    MDCDbMgr& GetDbMgr();
    model::TagManager* GetNodeTagMgr(WORD protocolCode, WORD nodeCode) override;
    std::string FindTagNameForAddress(const uPLCADR& address) override;
    bool IsTagDatabaseActive() const override { return active_; }
    void SetTagDatabaseActive(bool active) override { active_ = active; }
    model::TagManager* OpenTagManager(const std::string& dictionary) override;
    void DropStaleTagManagers(const std::vector<std::string>& names) override;
    void SetDocumentModified() override;
    bool OpeningSecondFileType() const override;
    void ShowMessage(const std::string& text) override;
    // "Connect/Create Tag Database" for the current document: `rebuild` is
    // the project whose named database is missing, option 1 the import of
    // compatible tags, else the tags of an older project. A located file
    // replaces the project's tag bindings.
    std::optional<model::TagDbConnection> RunConnectDialog(const std::string& path, bool rebuild, int option) override;
    // A list that numbers nodes by the current document's panel network and
    // resolves names through the controller manager; none without a document.
    std::unique_ptr<CTagVector> NewTagVector() override;
    // The current document's tags, position for position: the references
    // keep the positions they hold, so none of them comes to name another
    // tag (or none) once the stored block is read back.
    void CollectProjectTags(CTagVector& tags) override;

private:
    // A dictionary's manager, looked up by name on every call so that it
    // never outlives the manager the controller manager holds.
    model::TagManager* managerNamed(const std::string& dictionary);

    CControllerMgr& controllers_;
    std::unique_ptr<model::TagDatabase> database_;
    std::map<std::string, std::unique_ptr<model::TagManager>> managers_;
    bool active_ = false;
};
