// CDataChunk: the root of every persistent item of project data. A chunk
// carries a document-wide number, a version word and a validity flag, and a
// fixed set of virtual operations through which the document, the views,
// the undo commands and the containers treat all chunks alike.
#pragma once

#include <span>

#include "afx/CObject.h"
#include "modelservices/ObjectFont.h"
#include "sPROJECT.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

class CObDataChunkVector;

namespace model {
class PavimoDocServices;
}

// fontKind values.
#define CHUNK_FONT_PANEL 1
#define CHUNK_FONT_TRUETYPE 2
#define CHUNK_FONT_LANGUAGE 4

#define CHUNK_DEFAULT_VERSION 0x0101

class PAVIMOMODEL_EXPORT CDataChunk : public CObject {
    DECLARE_SERIAL(CDataChunk)

public:
    CDataChunk();
    // Copy construction goes through CopyNumbers.
    explicit CDataChunk(const CDataChunk& other);
    ~CDataChunk() override = default;

    void Serialize(CArchive& ar) override;

    // The copy operation of every chunk: the base copies the two numbers,
    // derived classes their contents after calling it.
    virtual void CopyNumbers(const CDataChunk& other);
    virtual DWORD GetTypeTag() const { return 0; }
    virtual void SetNumber(DWORD number) { number_ = number; }
    virtual void SetDefaults() {}
    virtual BOOL IsValid() const { return valid_; }
    virtual void SetValid(BOOL valid) { valid_ = valid; }
    virtual BOOL AddToDocument(model::PavimoDocServices* document) { return TRUE; }
    virtual BOOL RemoveFromDocument(model::PavimoDocServices* document) { return TRUE; }
    virtual BOOL CanReplace(model::PavimoDocServices* document, CDataChunk* previous) { return TRUE; }
    virtual void PrepareForStore() {}
    virtual BOOL RefreshRecord() { return TRUE; }
    virtual BOOL AfterPaste(model::PavimoDocServices* document, CObDataChunkVector* pasted, BOOL flag) { return TRUE; }
    virtual void SetAttribute(LONG value) { attribute_ = value; }
    virtual LONG GetAttribute() const { return attribute_; }

    DWORD GetNumber() const { return number_; }
    LONG GetAuxNumber() const { return auxNumber_; }
    void SetAuxNumber(LONG value) { auxNumber_ = value; }
    SHORT GetVersion() const { return version_; }
    SHORT GetFontKind() const { return fontKind_; }
    void SetFontKind(SHORT kind) { fontKind_ = kind; }
    // The version word Serialize writes next (a class with a newer archive
    // form sets its own).
    void SetVersion(SHORT version) { version_ = version; }

    // A text of a 32-bit character count and the characters holds only
    // blanks; 0xFF escapes the byte after it. An absent text counts as blank,
    // and so does a count that runs past the bytes given.
    static bool IsBlankAttributedText(std::span<const BYTE> text);

    // The font of the chunk's text on the screen.
    model::ChunkFont& GetFont() { return font_; }
    // Replaces the font that `font` holds by one made from the logical font.
    // A chunk of fontKind 4 takes the face name and character set of the
    // language's TrueType face when the language has one.
    void CreateObjectFont(model::ChunkFont& font, const model::LogFontBytes& logFont, int language) const;

private:
    model::ChunkFont font_;
    LONG auxNumber_ = 0;
    BOOL valid_ = TRUE;
    DWORD number_;
    SHORT version_ = CHUNK_DEFAULT_VERSION;
    LONG attribute_ = 0;
    SHORT fontKind_ = CHUNK_FONT_PANEL;
};

// The base of the setting chunks: they keep a copy of their packed record,
// read in from the image when a project is opened and written back when the
// document commits.
class CSettingChunk : public CDataChunk {
public:
    virtual BOOL LoadFromImage(const sPROJECT& project) = 0;
    virtual BOOL StoreIntoImage(sPROJECT& project) = 0;
};
