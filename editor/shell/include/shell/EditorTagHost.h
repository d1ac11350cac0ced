// The tag services of the running editor: the project's tag database, the
// controller manager's dictionaries and tag names, and the document's
// modified flag. The connection dialog and the collection of the tags a
// project uses are not offered: the document's own tag list stands.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "mdb/MDCDbMgr.h"
#include "model/services/TagServices.h"

class CControllerMgr;

class CEditorTagHost : public model::TagHost {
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

private:
    // A dictionary's manager, looked up by name on every call so that it
    // never outlives the manager the controller manager holds.
    model::TagManager* managerNamed(const std::string& dictionary);

    CControllerMgr& controllers_;
    std::unique_ptr<model::TagDatabase> database_;
    std::map<std::string, std::unique_ptr<model::TagManager>> managers_;
    bool active_ = false;
};
