// What the macro commands on a controller location get from the running
// editor: the field property sheet for their address step, the plug-in of a
// field for the value conversions, the first protocol's capability record
// and the tag dictionaries' names.
#pragma once

#include "pavimoshell_export.h"
#include "modelservices/ControllerCommandHost.h"

class PAVIMOSHELL_EXPORT CEditorControllerCommandHost : public model::ControllerCommandHost {
public:
    bool RunFieldAddressDialog(tagFIELDREC& record, _tagDEFIELD& block, HWND parent) override;
    std::unique_ptr<model::CommandDriver> LoadDriverForField(const tagFIELDREC& record) override;
    model::DriverCapability FirstProtocolCapability() override;
    std::string FindTagNameForAddress(const uPLCADR& address) override;
    // The binding check of a macro command's record; the row names no field
    // or address object (the caller pairs it with the field it keeps).
    std::unique_ptr<model::TagBinding> CheckTagBinding(tagFIELDREC& record, int usageCode,
                                                       const std::string& label) override;
};
