#pragma once
#include "mirnetopcserver_export.h"
// The sheet in which the server edits a tag's controller address: the
// plug-in's field dialog on the page "General", and the node page when the
// device's driver addresses several controllers.

#include <fieldsheet/FieldPropertySheet.h>
#include <uPLCSETUP.h>

// Chooses the controller node a field record addresses, from the setup's
// node table.
class CPlcNodesPage : public CFieldPropertyPage {
    DECLARE_DYNCREATE(CPlcNodesPage)

public:
    CPlcNodesPage();
    explicit CPlcNodesPage(_tagDEFIELD* context);

    // Page type of the node page among the sheet's pages.
    static constexpr unsigned long kPageType = 3;
    unsigned long GetPageType() override { return kPageType; }

    void SetData(const uPLCSETUP* setup, tagFIELDREC* record);
    BOOL OnInitDialog() override;
    // The selected node becomes the record's node; returns the record.
    tagFIELDREC* Apply();
    void OnOK() override;

private:
    const uPLCSETUP* m_pSetup = nullptr;
    tagFIELDREC* m_pRecord = nullptr;
};

// Runs the sheet over the context the driver prepared; IDOK when confirmed.
class CDeviceDriver;
class CTagAddressContext;
MIRNETOPCSERVER_EXPORT INT_PTR RunTagAddressSheet(CDeviceDriver& driver, CTagAddressContext& context);
