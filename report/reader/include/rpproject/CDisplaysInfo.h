// The panel models of the panel model file, read once per project object.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rpproject_export.h"
#include "afx/CString.h"
#include "win32/file_stamp.h"
#include "win32/types.h"

enum eColorType { ScreenTextColor = 0, ScreenDataColor = 1, ScreenBgrColor = 2, GridColor = 3, AttributeColor = 4 };

class RPPROJECT_EXPORT CDisplayParam {
public:
    virtual ~CDisplayParam() = default;

    CString modelName;
    CString modelSection;
    int displayType = 0;
    int rows = 32;
    int columns = 80;
    int charHeight = 16;
    int charWidth = 8;
    int touchScreenType = 0;
    BYTE coloured = 0;
    BYTE semiGraphics = 0;
    CString fontFile;
    DWORD screenTextColor = 0xFF0000;
    DWORD gridColor = 0x00FF00;
    DWORD screenDataColor = 0;
    DWORD screenBgrColor = 0xFFFFFF;
    DWORD attributeColor = 0x0000FF;

    DWORD color(int kind, bool* known = nullptr) const;
};

class RPPROJECT_EXPORT CDisplaysInfo {
public:
    CDisplaysInfo();
    virtual ~CDisplaysInfo();
    CDisplaysInfo(const CDisplaysInfo&) = delete;
    CDisplaysInfo& operator=(const CDisplaysInfo&) = delete;

    // The panel model file that every CDisplaysInfo reads (set by the
    // constructor from CIniFile::getDisplaysIni).
    static void SetDisplaysIniPath(const char* path);
    static CString GetDisplaysIniPath();

    // Reads every model of the file; answers how many were read.
    int LoadModels();
    int GetModelCount() const { return static_cast<int>(models_.size()); }
    // The first model of that display type; null when none.
    CDisplayParam* FindModel(int displayType) const;
    // The model a project's panel is drawn and described with: the first of
    // its display type; a project that names no display type (0), and that no
    // model claims, takes the first model the file lists, the display that the
    // project editor shows such a project on. Null when there is none.
    CDisplayParam* FindProjectModel(int displayType) const;

    // The character translation of a panel font ("NAME.FON" -> section "NAME Font").
    void LoadKbdXlat(const char* fontFileName);
    char XlatChar(char character) const;

private:
    std::vector<std::unique_ptr<CDisplayParam>> models_;
    std::vector<UINT> xlatCodes_;
    std::vector<UINT> xlatReplacements_;
    // What the translation above was read from, to read it again only when
    // the font or either file changed.
    struct XlatSource {
        CString setting;
        std::string shipped;
        std::string user;
        std::string section;
        std::optional<win32::FileStamp> shippedStamp;
        std::optional<win32::FileStamp> userStamp;
        bool read = false;
    };
    XlatSource xlatSource_;
};

// "r,g,b" in decimal (missing parts 0) as a colour with red in the low byte;
// the default for an empty text.
RPPROJECT_EXPORT DWORD parseIniColor(const char* text, DWORD defaultColor);
