// The General pages of lines and rectangles: the vector page, with the
// character styles the panel offers, and for lines the orientation of a
// character line.
#pragma once

#include "graphics/SVGGenPpg.h"
#include "modelservices/Geometry.h"

class CLineData;
class CRectData;

#define IDD_LINE_GENERAL 3430
#define IDC_LINE_HORIZONTAL 6091
#define IDC_LINE_VERTICAL 6092
#define IDC_LINE_BACK_LABEL 6145

class CRectGenPpg : public CSVGGenPpg {
public:
    explicit CRectGenPpg(CRectData* data);
    BOOL OnInitDialog() override;

protected:
    void OnStyleSet() override;
    // The weight is offered for a vector rectangle on a graphic panel only.
    void ShowWeight();
};

class CLineGenPpg : public CSVGGenPpg {
public:
    explicit CLineGenPpg(CLineData* data);
    BOOL OnInitDialog() override;

    // The styles of lines: character lines, and the vector line first on
    // graphic panels.
    static const std::vector<const char*>& CharacterLines();
    static const std::vector<const char*>& VectorAndCharacterLines();
    static const std::vector<const char*>& VectorLines();

    void OnHorizontal();
    void OnVertical();

    DECLARE_MESSAGE_MAP()

protected:
    void OnStyleSet() override;
    void ShowControls();
    void SetOrientation(BYTE vertical);

    CLineData* m_pLine;
    BYTE m_nVertical;
    BYTE m_nInitialVertical;
    model::Size m_initialSize;
};
