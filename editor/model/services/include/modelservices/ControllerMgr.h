// What the data model asks of the controller configuration: a controller
// plug-in loaded for one task. The editor's controller manager loads the
// plug-in through the driver wrapper; dropping the session frees the
// wrapper's loaded modules.
#pragma once

#include <memory>
#include <optional>

#include "pavimoservices_export.h"
#include "tagFIELDREC.h"

namespace model {

class PavimoDocServices;

class PlcDriverSession {
public:
    virtual ~PlcDriverSession() = default;

    // The plug-in asks for fields to be revalidated after a change of the
    // controller setup.
    virtual bool IsFieldSaveReqd() = 0;
    // Revalidates a field record against the controller setup of the
    // protocol the driver was loaded for.
    virtual void ValidateFieldOnPlcSetupChange(tagFIELDREC& field) = 0;
    // The data format word of a field's address as the driver reports it:
    // its address conversion run on the work record and the field's
    // address, then its data-format conversion. None when the driver lacks
    // one of the exports of the query (the two conversions and the tag
    // index access).
    virtual std::optional<WORD> QueryDataFormatWord(uPLCADR& addressWork, tagFIELDREC& field) {
        return std::nullopt;
    }
};

class ControllerMgr {
public:
    virtual ~ControllerMgr() = default;

    // The driver of the controller that a field record's address names
    // (first or second protocol of the document's project); null when it
    // cannot be loaded.
    virtual std::unique_ptr<PlcDriverSession> LoadDriverForField(PavimoDocServices* document,
                                                                 const tagFIELDREC& field) = 0;
    // The project's controllers changed (a protocol, the Forth program): the
    // manager brings what depends on them up to date.
    virtual void OnControllerChanged() {}
};

// Null until the editor installs its controller manager.
PAVIMOSERVICES_EXPORT ControllerMgr* CurrentControllerMgr();
PAVIMOSERVICES_EXPORT void SetCurrentControllerMgr(ControllerMgr* manager);

}  // namespace model
