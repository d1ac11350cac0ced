#pragma once

#include "_tagDEFIELD.h"
#include "macrodlg/CMacroParamDlgBase.h"
#include "tagFIELDREC.h"

// Dialog template 644: the source and target addresses of a generic toggle
// relay, each chosen in the field dialog behind its "..." button. The
// dialog works on copies; a confirmed field dialog already makes its record
// the project's default field record.
class CMacrodlgGenericToggleRelay : public CMacroParamDlgBase {
public:
    explicit CMacrodlgGenericToggleRelay(CWnd* parent);

    tagFIELDREC m_source{};
    tagFIELDREC m_target{};
    _tagDEFIELD m_block{};

protected:
    BOOL OnInitDialog() override;
    void OnSource();
    void OnTarget();

    DECLARE_MESSAGE_MAP()

private:
    void ChooseAddress(tagFIELDREC& record, int edit);
    void ShowAddress(tagFIELDREC& record, int edit);
};
