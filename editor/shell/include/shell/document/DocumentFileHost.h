// The editor's side of the project file writer (images/ProjectFile.h): the
// panel's touch mode, the messages, and for the EPROM file the encoding, the
// driver of the kept first-protocol module and the memory check.
#pragma once

#include <memory>
#include <string>

#include "pavimoshell_export.h"
#include "images/ProjectFile.h"

class CDocumentRomHost;

// The panel's touch mode that an opened project's data file stored becomes
// the editor's, which its next save stores again.
void TakeStoredTouchMode(HGLOBAL project);

class CPavimoDoc;

class PAVIMOSHELL_EXPORT CDocumentFileHost : public images::ProjectFileHost {
public:
    // `document` may be null: a data file written outside a document.
    explicit CDocumentFileHost(CPavimoDoc* document, HGLOBAL project);
    ~CDocumentFileHost() override;

    LONG EncodeImage(HGLOBAL project, DWORD firmwareVersion, const BYTE* time, const BYTE* date, HGLOBAL& image,
                     HGLOBAL& recipeDefaults, DWORD& recipeSize) override;
    bool MemoryExceeded(DWORD imageSize) override;
    bool HasExternalMemory() override;
    images::Bytes Driver() override;
    void ReleaseDriver() override;
    void NoRoomForDriver() override;
    std::string RecipeDefaultsPath() override;
    void StoreTouchMode() override;
    INT_PTR AskRomOptions(sROMOPTIONS& options) override;
    void BeforeWrite(int type) override;
    void AfterWrite(int type, bool written) override;
    bool NeedsGraphics() override;
    std::string EncodeGraphics() override;
    void WriteTrueTypeFiles() override;
    void MarkSaved() override;
    void ShowError(const std::string& text) override;
    // Whether the write told the user why it failed.
    bool Told() const { return m_bTold; }

private:
    CPavimoDoc* m_pDocument;
    HGLOBAL m_hProject;
    bool m_bTold = false;
    // The encoding, the driver and the graphics of the EPROM file.
    std::unique_ptr<CDocumentRomHost> m_pImages;
    // The write rebuilt or dropped the download character set, which the
    // editor gets back in full afterwards.
    bool m_bRestoreCharSet = false;
};
