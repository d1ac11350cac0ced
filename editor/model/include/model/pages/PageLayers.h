// Where the packed cell layers of pages and special screens lie in the
// project image. The colour layer lies once per page (page record) or screen
// (overlay record). The character and attribute layers lie per language in
// the language's text entries when the project has several languages and its
// language table exists, else in the page or overlay record.
#pragma once

#include "model/pages/CellLayerCodec.h"
#include "sLANGREC.h"
#include "sOVLREC.h"
#include "sPAGEREC.h"
#include "sPROJECT.h"
#include "pavimomodel_export.h"

namespace model {

// Layer kinds as the image's layer store numbers them.
enum class LayerKind { Characters = 0, Attributes = 1, Colours = 2 };

// The number of project languages: the count byte, 1 when it is 0.
PAVIMOMODEL_EXPORT int LanguageCount(const sPROJECT& project);
// The project has several languages and its language table exists.
bool HasLanguageTable(const sPROJECT& project);
// The record of a language; null when there is no table or no such record.
PAVIMOMODEL_EXPORT sLANGREC* GetLanguageRecord(const sPROJECT& project, int language);
// A language's text entry of a page (0-based index) or special screen
// (index 0 to 8); null when the table lacks it.
PAVIMOMODEL_EXPORT sLANGTEXTENTRY* GetPageTextEntry(const sPROJECT& project, int pageIndex, int language);
PAVIMOMODEL_EXPORT sLANGTEXTENTRY* GetSpecialTextEntry(const sPROJECT& project, int specialIndex, int language);

// The overlay table and the record of a special screen (index 0 to 8).
PAVIMOMODEL_EXPORT sOVLTABLE* GetOverlayTable(const sPROJECT& project);
sOVLREC* GetOverlayRecord(const sPROJECT& project, int specialIndex);

// The place in a packed record that holds a layer's address (read and
// written by copy: the records are packed). Empty where the image has no
// place for it (no such page, screen or language entry).
class PAVIMOMODEL_EXPORT LayerSlot {
public:
    LayerSlot() = default;
    // The field at `offset` of a packed record.
    LayerSlot(void* record, std::size_t offset) : at_(static_cast<BYTE*>(record) + offset) {}
    explicit operator bool() const { return at_ != nullptr; }
    VADDR Get() const;
    void Set(VADDR layer) const;

private:
    BYTE* at_ = nullptr;
};

PAVIMOMODEL_EXPORT LayerSlot PageLayerSlot(const sPROJECT& project, LayerKind kind, int pageIndex, int language);
PAVIMOMODEL_EXPORT LayerSlot SpecialPageLayerSlot(const sPROJECT& project, LayerKind kind, int specialIndex,
                                                  int language);

// The page's last used row in a language (language entry byte 0 with
// several languages, else record byte 49).
PAVIMOMODEL_EXPORT bool SetPageCellByte(const sPROJECT& project, int pageIndex, int language, BYTE value);
PAVIMOMODEL_EXPORT int GetPageCellByte(const sPROJECT& project, int pageIndex, int language);

// First and last row of a special screen's area in a language.
PAVIMOMODEL_EXPORT int GetSpecialPageFirstRow(const sPROJECT& project, int specialIndex, int language);
int GetSpecialPageLastRow(const sPROJECT& project, int specialIndex, int language);

}  // namespace model

namespace model {

// Frees every packed layer of the pages and special screens, the language
// table with its text entries, and the overlay table with its records.
void FreeTextBlocks(sPROJECT& project);

}  // namespace model

namespace model {

// Language records (the image's text tables of one language): cleared with
// new zeroed tables for the pages and special screens; a copy with
// duplicates of the source's layers; freed with its layers. False when
// memory runs out (nothing is then left allocated).
PAVIMOMODEL_EXPORT bool AllocLanguageRecord(sLANGREC& record, int pageCount, int specialCount);
bool CopyLanguageRecord(sLANGREC& target, const sLANGREC& source, int pageCount, int specialCount);
void FreeLanguageRecord(sLANGREC& record, int pageCount, int specialCount);
// A copy of a packed layer block; 0 for none or when memory runs out.
VADDR DuplicateLayer(VADDR layer);

}  // namespace model
