// What the field property sheet and its pages ask of the program around
// them: the controller manager's tag dictionaries and driver loading, and
// the project's panel network. The editor gives the sheet its own answers;
// a program without a controller manager (the OPC server) keeps the
// defaults: no tags, no network, no driver for another protocol.
#pragma once

#include "fieldsheet_export.h"
#include "_tagDEFIELD.h"
#include "afx/CString.h"
#include "uPLCADR.h"
#include "mdb/MDCNetNodeItem.h"
#include "win32/types.h"

class MDCGroupMgr;
class MECPlcDriver;
struct tagFIELDREC;

namespace fieldsheet {

class FIELDSHEET_EXPORT FieldSheetServices {
public:
    virtual ~FieldSheetServices() = default;

    // The project binds its fields to tag dictionaries.
    virtual bool UsesTagDictionaries() { return false; }
    // The tag group manager of a controller (not owned); null when the
    // project has no tag database for it.
    virtual MDCGroupMgr* GetTagGroupManager(WORD protocolCode, WORD nodeCode) { return nullptr; }
    // The name ("group.tag") of a tag of the project's tag list by its
    // 1-based number; empty when out of range.
    virtual CString GetTagListName(WORD tagNumber) { return CString(); }
    // Registers a tag in the project's tag list (once per name and
    // controller) and gives its 1-based number; 0 for none.
    virtual int FindOrAddTag(const CString& name, WORD protocolCode, WORD nodeCode, const uPLCADR& address) {
        return 0;
    }

    // "Edit Tags" on the dictionary of the group manager, opened on the
    // group and tag given; true after OK (the dictionary then changed).
    virtual bool EditTags(tagFIELDREC& field, MDCGroupMgr& groups, MECPlcDriver* driver, LONG groupId,
                          const CString& tag) {
        return false;
    }

    // Loads the driver that serves a protocol code into the wrapper; FALSE
    // when it cannot be had.
    virtual BOOL LoadDriverForProtocol(MECPlcDriver& driver, WORD protocolCode) { return FALSE; }
    // Loads the panel's system-variable driver, which serves the fields
    // whose source is a panel variable; FALSE when it cannot be had.
    virtual BOOL LoadSysVarDriver(MECPlcDriver& driver);
    // Fills the context's node setup for a node of its own node setup.
    virtual void GetFieldPageNodeSetup(_tagDEFIELD& context, WORD nodeCode) {}

    // The project's panel network is enabled and has nodes.
    virtual bool HasNetworkNodes() { return false; }
    // The project has a panel network and the context's node is another
    // controller than the panel's own (the sheet keeps this in bit 23 of
    // the field-kind flags).
    virtual bool IsRemoteFieldNode(const _tagDEFIELD& context) { return false; }
    // The project's node list (not owned); null when there is none.
    virtual const MDCNetNodeVector* GetNetworkNodes() { return nullptr; }
    // The field keeps its limits when its address moves to another
    // controller.
    virtual bool KeepsLimits(const tagFIELDREC& record) { return false; }
    // Whether the node page is offered at all for the field.
    virtual bool OffersNodePage(const _tagDEFIELD& context) { return HasNetworkNodes(); }

    // The window that gets the sheet's relayed notices when it has no parent.
    virtual HWND MainWindow();
};

// The defaults, for a sheet that is given no services.
FieldSheetServices& DefaultFieldSheetServices();

}  // namespace fieldsheet
