// Drawing one touch object of a panel page as the panel shows it at rest:
// buttons released, switches in their first position, meter needles at the
// start of their scale, trend windows without curves.
//
// `COOTCObject::OnDraw` fills a touch-object model (`COOTC`) from the
// object's record, sets up the drawing state of the call
// (`TouchDrawContext`) and runs the drawer of the object's kind and style.
// Everything it creates (the model, fonts, pens, brushes, regions, bitmaps)
// is deleted before it returns, and every selection is undone.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "rpproject_export.h"
#include "afx/CString.h"
#include "afxui/Gdi.h"
#include "rpproject/CLightMLString.h"
#include "uPLCADR.h"
#include "win32/types.h"

class CProject;
class CRPFont;
class CTouchDesc;

// The touch-object model: the object's drawing fields, and the table of
// operations through which the kind classes hold the editor-side model of
// their kind. The page renderer uses the base object and two of its
// operations (the label text and the label rows in the panel font).
class RPPROJECT_EXPORT COOTC {
public:
    COOTC() = default;
    virtual ~COOTC();
    COOTC(const COOTC&) = delete;
    COOTC& operator=(const COOTC&) = delete;

    virtual void ResetToDefaults() {}
    // The label fitted to the object's width, centred, when the label is in
    // the panel font; 1 then, else 0 and an empty text.
    virtual int GetFixedFontLabel(CString& text);
    virtual int GetNumberOfStates() { return 0; }
    // Bit 0 button, bit 1 light reference set; a switch answers its position.
    virtual int GetReferenceState() { return 0; }
    virtual int GetKeyCode() { return 0; }
    virtual void SetKeyCode(int) {}
    virtual int GetButtonBehaviour() { return 0; }
    virtual int HasButtonBehaviour() { return 0; }
    virtual int GetMacroValue() { return 0; }
    virtual void SetMacroValue(int) {}
    virtual int GetLightValue() { return 0; }
    virtual void SetLightValue(int) {}
    virtual int GetFixedFontLabelRows();
    // -1 sets colour index 1 to its default, -2 keeps it, others store it.
    virtual void ApplyDefaultColors(int colour1);
    virtual int AllReferencesOfPanelType() { return 1; }
    virtual int HasLabel() { return !multiLabel.IsEmpty(); }
    // The kind's record from the object: the descriptor's record (or a zeroed
    // one of the kind's length) with the object's fields written into it.
    virtual void BuildRecord(std::vector<BYTE>& record);
    virtual void GetSwitchReference(uPLCADR&, int) {}
    virtual int CheckSwitchReference() { return 0; }
    virtual void GetButtonReference(uPLCADR&) {}
    virtual int CheckButtonReference() { return 0; }
    virtual void GetLightReference(uPLCADR&) {}
    virtual int CheckLightReference() { return 0; }
    virtual void GetOldKeyReference(BYTE*) {}
    virtual void SetOldKeyReference(const BYTE*) {}
    virtual int GetSwitchPositions() { return 0; }
    virtual void SetSwitchPositions(int) {}
    virtual int SetSwitchPositionLabel(int, const CString&) { return 0; }
    virtual int SetCurrentSwitchPosition(int) { return 0; }
    virtual int GetOldKeyType() { return 1; }
    virtual void SetOldKeyType(int) {}
    virtual int GetOldKeySecondReference() { return 0; }
    virtual void SetOldKeySecondReference(int) {}
    virtual int CheckOldKeyReference() { return 0; }
    virtual void ClearOldKeyReferenceForStyle() {}
    virtual int Reserved() { return 0; }
    virtual void GetSwitchPositionLabel(int, rpproject::CLightMLString&) {}

    // Fills the drawing fields from a descriptor's record.
    void LoadCommon(CTouchDesc& descriptor, int language);
    // The model of the descriptor's kind (the base object for kinds without
    // a class), filled from its record.
    static std::unique_ptr<COOTC> Create(CTouchDesc& descriptor, int language);

    // Fits a text to `width` characters: blanks added or characters cut.
    // alignment 0 left, 1 centre, 2 right.
    static CString FitText(const CString& text, int width, int alignment);

    BYTE kind = 0;
    BYTE style = 0;
    LONG column = 0, row = 0;     // from 1
    LONG columns = 0, rows = 0;   // cells
    WORD colour[4] = {};          // colour indexes 1 to 4
    HFONT font = nullptr;         // owned: made from the record's LOGFONT
    rpproject::CLightMLString multiLabel;
    WORD textColour = 0, textBackColour = 0;
    WORD placement = 0, alignment = 0;
    WORD depth = 0;
    WORD backgroundMode = 0;      // 1 transparent, 2 opaque
    BYTE flags = 0;               // carried, not drawn
    std::array<CString, 4> stateTexts, bitmapNames;
    std::array<HBITMAP, 4> stateBitmaps{};
    CString label;
    std::array<BYTE, 60> logFont{};  // the record's LOGFONT, as it came
    CTouchDesc* descriptor = nullptr;
    int language = 0;
    bool colouredPanel = true;    // for the default colours
};

// The kind classes, one per button, switch and light kind.
class COOTCFuncKey : public COOTC {
public:
    virtual void LoadKind(const CTouchDesc& descriptor);
    void BuildRecord(std::vector<BYTE>& record) override;
    void ResetToDefaults() override;
    int GetNumberOfStates() override;
    int GetKeyCode() override { return keyCode; }
    void SetKeyCode(int code) override { keyCode = code; }
    int GetMacroValue() override { return macro; }
    void SetMacroValue(int value) override { macro = value; }
    int keyCode = 0;
    int macro = 0;
};
class COOTCAsciiKey : public COOTCFuncKey {};
class RPPROJECT_EXPORT COOTCPushKey : public COOTC {
public:
    virtual void LoadKind(const CTouchDesc& descriptor);
    void BuildRecord(std::vector<BYTE>& record) override;
    void ResetToDefaults() override;
    int GetNumberOfStates() override;
    int GetReferenceState() override { return hasButton ? 1 : 0; }
    int GetButtonBehaviour() override { return behaviour; }
    int HasButtonBehaviour() override { return 1; }
    int GetMacroValue() override { return macro; }
    void SetMacroValue(int value) override { macro = value; }
    int CheckButtonReference() override { return hasButton; }
    int behaviour = 1;
    int macro = 0;
    bool hasButton = false;
};
class COOTCIllumKey : public COOTCPushKey {
public:
    void LoadKind(const CTouchDesc& descriptor) override;
    int GetNumberOfStates() override;
    int GetReferenceState() override { return (hasButton ? 1 : 0) | (hasLight ? 2 : 0); }
    int GetLightValue() override { return light; }
    void SetLightValue(int value) override { light = value; }
    int CheckLightReference() override { return hasLight; }
    int light = 0;
    bool hasLight = false;
};
class RPPROJECT_EXPORT COOTCSwitchKey : public COOTC {
public:
    void LoadKind(const CTouchDesc& descriptor);
    void BuildRecord(std::vector<BYTE>& record) override;
    void ResetToDefaults() override;
    int GetFixedFontLabel(CString& text) override;
    int GetNumberOfStates() override { return style < 8 ? positions : 0; }
    int GetReferenceState() override { return current; }
    int GetFixedFontLabelRows() override;
    int HasLabel() override;
    int GetSwitchPositions() override { return positions; }
    void SetSwitchPositions(int count) override { positions = count < 2 ? 2 : count > 4 ? 4 : count; }
    int SetSwitchPositionLabel(int position, const CString& text) override;
    int SetCurrentSwitchPosition(int position) override;
    int positions = 2;
    int current = 0;
    std::array<CString, 4> positionLabels;
};
class COOTCLight : public COOTC {
public:
    void LoadKind(const CTouchDesc& descriptor);
    void ResetToDefaults() override;
    int GetNumberOfStates() override;
    int GetReferenceState() override { return hasLight ? 2 : 0; }
    int GetLightValue() override { return light; }
    void SetLightValue(int value) override { light = value; }
    int CheckLightReference() override { return hasLight; }
    int light = 0;
    bool hasLight = false;
};
class COOTCOldKey : public COOTCFuncKey {
public:
    void LoadKind(const CTouchDesc& descriptor) override;
    void BuildRecord(std::vector<BYTE>& record) override;
    int GetNumberOfStates() override;
    void ApplyDefaultColors(int colour1) override;
    int GetOldKeyType() override { return keyType; }
    void SetOldKeyType(int type) override { keyType = type < 1 ? 1 : type > 3 ? 3 : type; }
    int GetOldKeySecondReference() override { return secondReference; }
    void SetOldKeySecondReference(int value) override { secondReference = value; }
    int keyType = 1;
    int secondReference = 0;
    bool hasLight = false;
};

// The drawing state of one OnDraw call.
struct TouchDrawContext {
    int cellWidth = 0, cellHeight = 0;
    CProject* project = nullptr;
    bool unreferencedGeneric = false;
    CFont* windowFonts[4] = {};
    CRPFont* panelFont = nullptr;
    HDC dc = nullptr;
    int width = 0, height = 0;
    RECT rect{};                  // the object rectangle, moved and shrunk by the drawers
    COOTC* object = nullptr;
    bool coloured = true;
    bool useDisplayColours = true;
    bool noFaceFill = false;
    bool bitmapWithFrame = false;
    bool pressed = false, lightOn = false;
    bool shadowRing = true;
    int shadowInset = 2;
    bool border = true;
    int borderWidth = 1;
    int bodyDepth = 0;
    bool grip = false;
    bool lightFlag = false;
    int backgroundMode = 0;
    // Colour roles, resolved RGB.
    COLORREF frame = 0, background = 0, face = 0, pressedColour = 0, released = 0, mark = 0, highlight = 0,
             shadow = 0, light = 0, text = 0, textBack = 0, darkShadow = 0, white = 0, black = 0;
    HBRUSH pattern = nullptr;     // the 8 x 8 checkerboard of this call
    int language = 0;
    int pictureOrigin = 0;
};

class RPPROJECT_EXPORT COOTCObject {
public:
    COOTCObject() = default;
    COOTCObject(const COOTCObject&) = default;
    COOTCObject& operator=(const COOTCObject&) = default;
    virtual ~COOTCObject() = default;

    void OnDraw(CPoint position, CSize size, CDC* dc, CTouchDesc* descriptor, CProject* project, int language,
                CRPFont* panelFont, CFont** windowFonts);
    // The same for a raw device context.
    void OnDraw(CPoint position, CSize size, HDC dc, CTouchDesc* descriptor, CProject* project, int language,
                CRPFont* panelFont, CFont** windowFonts);
};
