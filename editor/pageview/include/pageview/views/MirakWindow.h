// CMirakWindow: the panel display model the project document holds. It reads
// the panel model and the editor options from the INI files, the panel
// font's settings and character maps from the display description, and keeps
// what the page views read in the panel window record.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pavimopageview_export.h"
#include "afx/CString.h"
#include "kernel/objects/PanelWindow.h"
#include "win32ui/gdi.h"

class CFontData;
class CPanelDisplayData;
namespace model {
class CPanelFile;
}

// What the panel fonts ask of the language and font services: whether the
// panel's TrueType font files of a face can be loaded, the panel font
// dialog, the temporary font of the panel font's file, the cell size of a
// face and the project's panel characters. Without installed services no
// face has TrueType files, no dialog runs, the file is not installed, the
// first reported size is the cell and the characters stay as they are.
class PanelFontServices {
public:
    virtual ~PanelFontServices() = default;
    virtual bool LoadPanelTrueTypeFonts(const std::string& face) { return false; }
    virtual void RunPanelFontDialog() {}
    virtual void ReplaceTemporaryFont(const std::string& path) {}
    // False when the services leave the size to the display model.
    virtual bool EnumerateCellSize(HDC dc, const char* face, SIZE& cell) { return false; }
    // The panel font changed: the download characters, or on models with
    // one the panel font block, are built again.
    virtual void RebuildPanelCharacters(bool fontBlock) {}
};
// Installs the services (null restores the built-in ones); the caller keeps
// them alive.
PAVIMOPAGEVIEW_EXPORT void SetPanelFontServices(PanelFontServices* services);
PAVIMOPAGEVIEW_EXPORT PanelFontServices& CurrentPanelFontServices();

class PAVIMOPAGEVIEW_EXPORT CMirakWindow {
public:
    static constexpr int kFontListSize = 10;

    CMirakWindow();
    virtual ~CMirakWindow();
    CMirakWindow(const CMirakWindow&) = delete;
    CMirakWindow& operator=(const CMirakWindow&) = delete;

    void ResetPanelWindow();
    // The panel model and editor options of the main INI file, then colours
    // and the default font of the display type.
    void LoadSettings();
    void SaveSettings();
    // Bit i set for each colour (in table order) that changed.
    int LoadDisplayColors(bool withUserSettings);
    // Rebuilds what depends on the panel model: row count, colours, grid.
    void ApplyDisplaySetup(bool withUserSettings);

    // Selects the panel font (or the display type's default); TRUE when its
    // file was found.
    BOOL LoadPanelFont(const char* name);
    // True when the file of the panel font of that name is found.
    bool FindsPanelFont(const char* name) const;
    void SetFontName(const char* name);
    void SelectDefaultFont(bool withUserSettings);
    int GetFontFlag(const char* name) const;
    // The font that large characters of TrueType texts are built from: the
    // first listed font whose file was found and that has no TrueType
    // files, with the 16 block glyphs from its "BigCharStart". Made on
    // first use and kept; null when no font qualifies.
    CFontData* GetBigCharFontData();
    // The touch-screen entry of the display record's touch type leaves its
    // columns or rows open; FALSE when the table has no such entry.
    BOOL IsModelEntryIncomplete() const;

    void Load2UnicodeMap();
    WORD PanelCharToUnicode(WORD code);
    BYTE UnicodeToPanelChar(WORD code);
    // A new zero-terminated array of length + 1 elements, malloc'ed; the
    // caller frees it.
    WORD* PanelStringToUnicode(const CString& text);
    CString UnicodeToPanelString(const WORD* text);

    BOOL LoadBoxChars(const char* face);
    // The face's "KbdXlat" pairs fill the keyboard tables and switch the
    // translation on; without pairs both tables are empty and it is off.
    BOOL LoadKbdTranslation(const char* face);
    void LoadListSeparator();

    int GetPageRowCount() const;
    int GetPageColumnCount() const;
    int GetCurrentPageRowCount() const;
    // Lets the panel model data read its description and stores the
    // firmware version bytes.
    void SetModelVersion(int version);

    // The drawing objects of the panel window record (pageview/PanelDisplayGdi.h).
    void BuildBitmapFontObjects();
    void FreeBitmapFontObjects();
    void BuildColourObjects();
    void CreatePanelFonts();
    void FreePanelFonts();
    // Creates the touch-key font of the record's touch font; TRUE, and the
    // record's valid flag set, when it exists.
    BOOL CreateTouchFont();
    void FreeDisplayObjects();
    // The font of the panel font table at the current font index.
    HFONT GetCurrentPanelFont() const;

    const CString& GetFontName() const { return m_strFontName; }
    const CString& GetFontFileName() const { return m_strFontFile; }
    BYTE GetLineFeedCode() const { return m_lineFeed; }
    BYTE GetPreviousLineFeedCode() const { return m_previousLineFeed; }
    BYTE GetBlankCode() const { return m_blank; }
    char GetListSeparator() const { return m_listSeparator; }
    const std::vector<BYTE>& GetBoxConnectList() const { return m_boxConnect; }
    // The first two rows of the box-character table: positions 2 to 9.
    const std::array<std::array<BYTE, 10>, 2>& GetBoxCharTable() const { return m_boxChars; }
    BOOL Has2UnicodeMap() const { return m_b2UnicodePresent; }
    const std::array<CString, kFontListSize>& GetFontList() const { return m_fontNames; }
    const std::array<int, kFontListSize>& GetFontFound() const { return m_fontFound; }
    const std::array<int, kFontListSize>& GetBigCharStarts() const { return m_bigCharStart; }
    CPanelDisplayData* GetPanelDisplayData() const { return m_pDisplayData.get(); }
    // The reader of the panel model's file, kept while the model names the
    // same file and opened again when it names another; null when it names
    // none or the file is not there (a bare name lies in "Panels" beside
    // the display description). Reopen reads the file again whatever it is.
    const model::CPanelFile* GetPanelFile() const;
    void ReopenPanelFile();

    // Files read and written; the program folder's unless set (tests).
    static std::string MainIniFile();
    static std::string DisplaysIniFile();
    static std::string UserSettingsFile();

private:
    std::string DisplaySection() const;
    std::string FontSection() const;
    std::string FontFileOf(const std::string& name) const;
    bool FindFontFile(const std::string& file, std::string& path) const;
    void ReadFontList();
    void ReadFontKeys();
    void ZoomCellSize();
    // Cell height and width the window layer reports for a face; zero
    // sizes when it knows no such face.
    SIZE EnumeratedCellSize(const char* face) const;
    // The font's glyphs drawn at the panel's cell size.
    std::vector<BYTE> RenderFontGlyphs(const char* face, int width, int height) const;

    std::array<CString, kFontListSize> m_fontNames;
    std::array<int, kFontListSize> m_bigCharStart{};
    std::array<int, kFontListSize> m_trueType{};
    std::array<int, kFontListSize> m_fontFound{};
    BYTE m_lineFeed = 0;
    BYTE m_previousLineFeed = 0;
    BYTE m_blank = 127;
    char m_listSeparator = ';';
    CString m_strQuotes = "\"\"";
    char m_quote = '"';
    std::unique_ptr<CPanelDisplayData> m_pDisplayData;
    mutable std::unique_ptr<model::CPanelFile> m_pPanelFile;
    mutable std::string m_panelFileName;
    std::unique_ptr<CFontData> m_pBigCharFontData;
    CString m_strFontName;
    CString m_strFontFile;
    std::vector<BYTE> m_boxConnect;
    std::array<std::array<BYTE, 10>, 2> m_boxChars{};
    std::vector<std::uint32_t> m_2Unicode;  // (panel code << 16) | 16-bit code
    BOOL m_b2UnicodePresent = FALSE;
    BOOL m_b2UnicodeLoaded = FALSE;
};
