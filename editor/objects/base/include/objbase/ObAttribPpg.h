// The Attributes page that nearly every object sheet ends with: the
// object's name and layer, its display attributes and record flags, and the
// dynamic visibility control (a controller address or a panel variable
// that shows and hides the object on the panel). Every control writes
// straight into the working copy.
#pragma once

#include <string>
#include <vector>

#include "pavimoobjectbase_export.h"
#include "mec/CPropertySheetExt.h"

class CObDataChunk;

#define IDD_OB_ATTRIBUTES 3442
#define IDC_ATTR_NAME 2108
#define IDC_ATTR_LAYER 2109
#define IDC_ATTR_VISIBLE 6139
#define IDC_ATTR_BLINK 1277
#define IDC_ATTR_REVERSE 1278
#define IDC_ATTR_HIGHLIGHT 1279
#define IDC_ATTR_DISABLED 6140
#define IDC_ATTR_NON_PRINTABLE 6141
#define IDC_ATTR_NON_SCROLLABLE 6142
#define IDC_ATTR_MASKED 6143
#define IDC_ATTR_DYNAMIC 6423
#define IDC_ATTR_SOURCE_PLC 2320
#define IDC_ATTR_SOURCE_VARIABLE 2321
#define IDC_ATTR_ADDRESS 2324
#define IDC_ATTR_ADDRESS_BROWSE 2325
#define IDC_ATTR_VARIABLES 6424

// Display attribute bits of the object header (record byte 33).
inline constexpr unsigned char OB_ATTR_BLINK = 0x01;
inline constexpr unsigned char OB_ATTR_REVERSE = 0x02;
inline constexpr unsigned char OB_ATTR_HIGHLIGHT = 0x04;
// Record flags the page shows (record byte 3).
inline constexpr unsigned char OB_FLAG_HIDDEN = 0x01;
inline constexpr unsigned char OB_FLAG_NON_SCROLLABLE = 0x04;
inline constexpr unsigned char OB_FLAG_DISABLED = 0x40;
inline constexpr unsigned char OB_FLAG_NON_PRINTABLE = 0x80;
// The dynamic visibility byte (record byte 52): on, and its source is a
// panel variable rather than the embedded controller address.
inline constexpr unsigned char OB_VISIBILITY_ON = 0x01;
inline constexpr unsigned char OB_VISIBILITY_BY_VARIABLE = 0x02;

// The full-attributes flag the object sheets pass: the panel's graphic-panel
// bit (objects placed by pixel), on which every record flag has a meaning.
PAVIMOOBJECTBASE_EXPORT BOOL PanelOffersFullAttributes();

class PAVIMOOBJECTBASE_EXPORT CObAttribPpg : public CPropertyPageExt {
public:
    // fullAttributes: the panel's graphic-panel bit; without it only the
    // name, layer and visibility controls are offered.
    CObAttribPpg(CObDataChunk* data, BOOL fullAttributes, UINT templateId = IDD_OB_ATTRIBUTES);

    BOOL OnInitDialog() override;

    // The panel variables a visibility control may name: those in use,
    // less the trend windows' and video windows' own ("TW", "VDO").
    static std::vector<std::string> OfferedVariables(const std::vector<std::string>& inUse);
    // Whether the sheet may be confirmed: the control is off, or its
    // chosen source names something.
    bool HasVisibilitySource() const;

    void OnBlink() { setAttribute(OB_ATTR_BLINK, IDC_ATTR_BLINK); }
    void OnReverse() { setAttribute(OB_ATTR_REVERSE, IDC_ATTR_REVERSE); }
    void OnHighlight() { setAttribute(OB_ATTR_HIGHLIGHT, IDC_ATTR_HIGHLIGHT); }
    void OnVisible();
    void OnDisabled() { setFlag(OB_FLAG_DISABLED, IDC_ATTR_DISABLED); }
    void OnNonPrintable() { setFlag(OB_FLAG_NON_PRINTABLE, IDC_ATTR_NON_PRINTABLE); }
    void OnNonScrollable() { setFlag(OB_FLAG_NON_SCROLLABLE, IDC_ATTR_NON_SCROLLABLE); }
    void OnDynamic();
    void OnSourcePlc() { chooseSource(false); }
    void OnSourceVariable() { chooseSource(true); }
    void OnBrowseAddress();
    void OnVariableChosen();

    DECLARE_MESSAGE_MAP()

protected:
    void initFlags();
    void initNameAndLayer();
    void initVisibility();
    void initMasked();
    void setAttribute(unsigned char bit, UINT control);
    void setFlag(unsigned char bit, UINT control);
    void chooseSource(bool variable);
    // Shows the controls of the chosen source and hides the other's.
    void showSource(bool variable);
    void enableSourceControls(bool enable);
    // The sheet's OK button follows HasVisibilitySource.
    void updateOk();
    std::string addressText() const;
    void changed();

    CObDataChunk* m_pData;
    int m_bFullAttributes;
    // Whether the panel offers dynamic visibility at all.
    bool m_bVisibilityOffered = false;
};
