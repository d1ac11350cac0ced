// The document's key-macro lists (global keys, the special pages, the
// system page and its extended keys, and one list per ordinary page) and the
// key-macro table of the image that holds all of them: built on commit, read
// back on load, cleaned of empty keys and adapted to the panel firmware.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "pavimoshell_export.h"
#include "model/macros/MacroKeyDataVector.h"
#include "sPROJECT.h"

class CPageData;

inline constexpr int kGlobalKeysOwner = 128;
inline constexpr int kSystemPageCommand = 32814;
inline constexpr int kExtendedKeyCodes = 512;

// The key table code of a page number or special page command: page number
// | 0x8000 for pages; the codes of the special pages with keys; else -1.
PAVIMOSHELL_EXPORT int GetKeyTableCode(int pageNumber);

class PAVIMOSHELL_EXPORT CKeyMacroLists {
public:
    CKeyMacroLists();

    // The list of a special page command with keys; null for any other.
    CMacroKeyDataVector* GetSpecialPageKeyMacros(int command);
    // 0: the global keys; above 32811: a special page; else a page number
    // (null when the page does not exist).
    CMacroKeyDataVector* GetKeyMacros(int number);
    CMacroKeyDataVector& GlobalKeys() { return global_; }
    CMacroKeyDataVector& ExtendedKeys() { return extended_; }

    // Ordinary pages 1 to count own one list each.
    void SetPageCount(int count);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    // The page lists follow a changed page list: each page keeps the list it
    // had when the lists last followed, a new page takes an empty one and the
    // list of a page that went is deleted with its macros. Without such a
    // record (first call, or after SetPageCount) the lists stand in page order.
    void FollowPageList(const std::vector<const CPageData*>& pages);

    // Replaces the image's table by one holding every list with macros.
    // False when a list cannot be stored (the image then has no table).
    bool StoreKeyMacroTable(sPROJECT& project);
    // Appends the macros of the image's table to the lists. pageOf gives a
    // page's data (for its touch keys); null pages are allowed.
    void LoadKeyMacroTable(const sPROJECT& project,
                           const std::function<const CPageData*(int pageNumber)>& pageOf = {});
    void DeleteAll();
    // The keys of each table the image's key-macro block holds, in the
    // block's order (lists without keys have no table).
    std::vector<std::vector<CMacroKeyData*>> TableKeys();

    // A changed panel: the actions of every list that the panel cannot run
    // are marked, and then leave their macros (keys left without their own
    // flag leave their list).
    void CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC& display);
    void DeleteInvalid(model::PavimoDocServices* document);

private:
    // Every list the document keeps, each once.
    void ForEachList(const std::function<void(CMacroKeyDataVector&)>& use);

    // Calls `use` with every list in the order of the image's tables.
    void WithTableLists(const std::function<void(const std::vector<const CMacroKeyDataVector*>&)>& use);

    struct Special {
        int command;
        int code;
        CMacroKeyDataVector list;
    };
    CMacroKeyDataVector global_;
    CMacroKeyDataVector extended_;
    std::array<Special, 6> special_;
    std::vector<std::unique_ptr<CMacroKeyDataVector>> pages_;
    // The page each list of pages_ belonged to when the lists last followed.
    std::vector<const CPageData*> owners_;
};

// Removes keys with code 0 from every table of the image, freeing tables
// left empty (the count shrinks only for an emptied last table).
PAVIMOSHELL_EXPORT void CleanKeyMacroTable(sPROJECT& project);
// Fits the macro actions of opcode 173 to the firmware version (major x 100
// + minor): above 530 their word at byte 5 becomes 174, at 530 it becomes 13.
PAVIMOSHELL_EXPORT void AdaptMacrosToFirmware(sPROJECT& project, int firmwareVersion);

// Visits every action of every macro of the image's key-macro table: its
// opcode and its bytes (opcode, length word and body), each cut to its block.
PAVIMOSHELL_EXPORT void ForEachImageMacroAction(sPROJECT& project,
                                                const std::function<void(WORD opcode, std::span<BYTE> action)>& visit);
