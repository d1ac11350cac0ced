// The trend time field's sheet: General (items shown, arrangement, control
// variable) and Layout (colours and the panel or a TrueType font).
#pragma once

#include "textobjects/TextPpg.h"
#include "touchobjects/TCPps.h"

class CTimeBoxData;

class CTimeBoxGenPpg : public CTCGenPpg {
public:
    explicit CTimeBoxGenPpg(CTimeBoxData* data);
    BOOL OnInitDialog() override;
    // The sheet's OK button is offered only while some item is ticked.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Refused (1617) while no control variable is named.
    BOOL OnApply() override;

    void OnItemClicked(UINT id);
    void OnArrangementChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

protected:
    int ShownStyle(int) const override;

private:
    void UpdateOkButton();

    CComboBox m_variables;
    CTimeBoxData* m_pTimeBox;
    bool m_bInitialised = false;
};

// The layout page of the date and time fields, with the trend time field's
// own rule for offering TrueType fonts and its size following its items.
class CTimeBoxLayPpg : public CTTFTextLayout {
public:
    explicit CTimeBoxLayPpg(CTimeBoxData* data);

protected:
    bool OffersTrueTypeFont() const override;
    void FitToPanelFont() override;
    void FitToTrueTypeFont() override {}
    void FollowFontKind() override;

private:
    CTimeBoxData* m_pTimeBox;
};
