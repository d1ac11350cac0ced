// The project's bitmap directory: named source pictures, and for each the
// instances it is shown in (a size in character cells, a key text, the
// rendered picture) with the objects that use each instance. The instances
// of bitmap i follow those of bitmaps 0 to i - 1 in the instance table.
// Counts are checked against the blocks they describe: a directory whose
// counts overrun its tables is searched only as far as the blocks reach and
// is not changed.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "pavimodrawcore_export.h"
#include "sBITMAPENTRY.h"
#include "sBITMAPTABLE.h"
#include "win32/types.h"

namespace draw {

// User kinds whose users also differ by their key.
inline constexpr WORD kKeyedUserPage = BMPUSE_PAGE_CODE_PAGE;
inline constexpr WORD kKeyedUserUnplaced = BMPUSE_PAGE_CODE_UNPLACED;
// Attribute bits of user items.
inline constexpr WORD kUserAttributeFirst = 0x0001;
inline constexpr WORD kUserAttributeDither = BMPUSE_ATTR_DITHER;
inline constexpr WORD kUserAttributeMatchWhole = 0x1000;  // instances share only equal attributes
// Users with these bits are not pictures the panel lists.
inline constexpr WORD kUserAttributeUnlisted = 0x8100;

// The longest candidate name MakeUniqueBitmapName forms, with its end.
inline constexpr std::size_t kUniqueNameRoom = 12;
inline constexpr int kUniqueNameAttempts = 50;

// One use of a picture, as the object that registers it describes it.
struct BitmapUse {
    std::string name;                    // the bitmap's or, with instanceName, the instance's
    std::optional<std::string> keyText;  // none: the instance has no key text
    DWORD owner1 = 0;
    DWORD owner2 = 0;
    WORD cellWidth = 0;
    WORD cellHeight = 0;
    WORD key = 0;
    bool instanceName = false;
    WORD kind = 0;
    WORD attribute = 0;
};

// Where a use is or would go.
struct BitmapUseLocation {
    bool newInstance = false;  // no instance fits: instance is the insertion point
    bool userFound = false;
    int instance = 0;
    int user = 0;
};

// The directory's tables and an instance's users as far as their blocks
// hold what the counts say: empty when a block is shorter.
PAVIMODRAWCORE_EXPORT std::span<sBITMAPENTRY> DirectoryBitmaps(const sBITMAPTABLE& table);
PAVIMODRAWCORE_EXPORT std::span<sBMPPLACEMENT> DirectoryInstances(const sBITMAPTABLE& table);
PAVIMODRAWCORE_EXPORT std::span<sBMPUSE> InstanceUsers(const sBMPPLACEMENT& instance);

int FindBitmapEntry(const sBITMAPTABLE& table, const std::string& name);
// The flat index of the instance named `name`; its bitmap's index goes to
// bitmapIndex. -1 for both when absent.
int FindBitmapInstance(const sBITMAPTABLE& table, const std::string& name, int* bitmapIndex = nullptr);
// The name is not empty and no bitmap has it.
bool IsNewBitmapName(const sBITMAPTABLE& table, const std::string& name);
// The name itself when it is new, else the first new candidate of at most
// 50 (LAMP gives LAMP_A, LAMP_B, ...; PICTURE1 gives PICTUR_A); none when
// every candidate is taken.
PAVIMODRAWCORE_EXPORT std::optional<std::string> MakeUniqueBitmapName(const sBITMAPTABLE& table,
                                                                      const std::string& name, int attempt = 0);
// The attribute of the instance's first user of this kind and owners (and
// key for keyed kinds) whose attribute bit 0 is set as asked; 0 when none.
PAVIMODRAWCORE_EXPORT WORD GetInstanceUserAttribute(const sBITMAPTABLE& table, int instance, WORD kind, WORD key,
                                                    DWORD owner1, DWORD owner2, bool bit0Set);
// False when the named bitmap or instance does not exist.
PAVIMODRAWCORE_EXPORT bool FindInstanceUser(const sBITMAPTABLE& table, const BitmapUse& use,
                                            BitmapUseLocation& location);
// Removes the user item of the use; an instance left without users goes, and
// with dropBitmap a bitmap left without instances goes too. Every step is
// checked before anything changes: false leaves the directory as it was.
PAVIMODRAWCORE_EXPORT bool RemoveNamedTableUser(sBITMAPTABLE& table, const BitmapUse& use, bool dropBitmap);
// Frees the source pictures, user lists, key texts and both tables. The
// rendered instance pictures go with PrepareProjectBitmaps(false).
PAVIMODRAWCORE_EXPORT void FreeNamedTables(sBITMAPTABLE& table);
// Instances whose first user is listed (no bit of kUserAttributeUnlisted).
PAVIMODRAWCORE_EXPORT int CountListedBitmaps(const sBITMAPTABLE& table);
// The key text of an instance; none without one.
std::optional<std::string> InstanceKeyText(const sBMPPLACEMENT& instance);

}  // namespace draw
