// What the data model asks of the project document. The editor's document
// implements this; tests use a small double. Chunks that are given no
// document use the current one (GetCurrentDoc), as the editor does with its
// active document.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "pavimoservices_export.h"
#include "sOBHDR.h"
#include "sPROJECT.h"
#include "win32/types.h"

class CObDataChunk;
class CObDataChunkVector;
class CTTFData;
class CTagVector;
class CBitmapDB;

namespace model {

class PavimoDocServices {
public:
    virtual ~PavimoDocServices() = default;

    // Appends every object of every regular and special page; the total.
    virtual int CountObjectUses(CObDataChunkVector& list) = 0;

    // Entry `index` (1-based) of the document's TrueType font list; false
    // when the list has no such entry.
    virtual bool GetTrueTypeFont(DWORD index, CTTFData& font) const = 0;
    // The 1-based index of an equal entry, the description appended when
    // there is none.
    virtual DWORD FindOrAddTrueTypeFont(const CTTFData& font) = 0;

    // The project's bitmap list: an object joining the document registers
    // its bitmaps (new bitmaps of non-bitmap objects get provisional
    // numbers); an object leaving releases one reference of each.
    virtual void RegisterObjectBitmaps(CObDataChunk& object) = 0;
    virtual void ReleaseObjectBitmaps(CObDataChunk& object) = 0;

    // A new page object of the class that type and subKind name, loaded
    // from the record when one is given (not empty); null for a type without
    // a class, and for a record shorter than the object's own.
    virtual CObDataChunk* CreateObjectChunk(BYTE type, BYTE subKind, std::span<const BYTE> record) = 0;

    // The root record of the document's project image; null without one.
    virtual sPROJECT* GetProject() = 0;
    // The controller plug-in's answer for a controller address (0 when the
    // plug-in cannot be loaded or lacks the check).
    virtual int ValidatePlcAddress(sPROJECT* project, BYTE* address, int mode, int value, BYTE networkFlag) = 0;

    // Binds an embedded field reference to an existing node of the panel
    // network (the first node when its own is gone).
    virtual void FixReferenceNode(BYTE (&fieldRef)[OBHDR_FIELDREF_SIZE]) = 0;

    // The project's tag list; null while the project has none.
    virtual CTagVector* GetTagVector() = 0;

    // The TrueType face a project language shows its texts in.
    struct LanguageFace {
        std::string faceName;
        BYTE charSet = 0;
    };
    // The face of a language of the project's language table; none when the
    // language has no TrueType face name.
    virtual std::optional<LanguageFace> GetLanguageFace(int language) const = 0;
    // The group number the document hands out for a group's object number;
    // 0 when it has none.
    virtual int GetGroupNumber(DWORD objectNumber) { return 0; }
    // The document's list of every bitmap of the project; null without one.
    virtual CBitmapDB* GetBitmapDB() { return nullptr; }
    // The project keeps its pictures at 8 bits at least on 256-colour
    // panels.
    virtual bool WantsEightBitBitmaps() const { return false; }
};

PAVIMOSERVICES_EXPORT PavimoDocServices* GetCurrentDoc();
PAVIMOSERVICES_EXPORT void SetCurrentDoc(PavimoDocServices* document);

}  // namespace model
