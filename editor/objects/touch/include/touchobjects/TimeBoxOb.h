// The trend time field on the page: the panel shows the date and time of
// an internal variable; the editor shows a template of the chosen parts
// ("DD-MM-YY hh:mm"), in the panel font or in a TrueType font.
#pragma once

#include <string>

#include "pavimotouchobjects_export.h"
#include "afx/CString.h"
#include "kernel/objects/PavOb.h"
#include "win32ui/gdi.h"

namespace touch {

// The date half of the template for the items shown (TIMEBOX_DAY, ...):
// month, day, year joined by "/" for a month-first project, else day,
// month, year joined by "-". Empty without a date item.
std::string TimeBoxDatePart(WORD items, bool monthFirst);
// The time half: "hh", "mm", "ss" for the items shown, joined by ":", with
// " AM" for the 12-hour clock when any time part is shown.
std::string TimeBoxTimePart(WORD items);
// The whole template of a placement (TIMEBOX_DATE_FIRST, ...): the halves
// on one line with a blank between, or on two lines split by the panel line
// break; a missing half takes no blank and no line break.
PAVIMOTOUCHOBJECTS_EXPORT std::string TimeBoxTemplate(WORD items, LONG placement, bool monthFirst, char lineBreak);

}  // namespace touch

class PAVIMOTOUCHOBJECTS_EXPORT CTimeBoxOb : public CPavOb {
public:
    explicit CTimeBoxOb(CObDataChunk* chunk = nullptr);

    UINT GetKind() const override { return 32989; }
    // Binds the chunk, takes the magnification of its font size code and
    // builds the template again.
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void UpdateFromData() override { AttachData(m_pChunk); }
    // A new field goes through its sheet at once; it stays only on OK.
    BOOL InitNew(CPageViewBase* view) override;
    // General, Layout and Attributes over the working copy.
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    BOOL CanApplyCommand(UINT command) const override;
    void GetDescription(CString& text) const override;

    const CString& GetDisplayText() const { return m_strDisplay; }

private:
    void BuildTemplate();
    void DrawTrueType(HDC dc, const RECT& r, UINT format) const;
    void DrawInPanelFont(HDC dc, const RECT& r, UINT format) const;

    CString m_strDisplay;
    int m_nMagnifyX = 1;
    int m_nMagnifyY = 1;
    CString m_strLineBreak;
    CString m_strTime;
    CString m_strDate;
};
