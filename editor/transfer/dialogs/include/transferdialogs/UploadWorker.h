// The project upload worker of the transfer progress dialog: it reads the
// project image a newer panel holds, bank by bank, after the upload
// password when the panel protects its project. The raw image, with the
// panel's identification and resource records, is handed to the editor,
// which decodes it on the user-interface thread once the dialog has closed
// (the decoding asks the user and loads plug-ins).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pavimotransferdialogs_export.h"
#include "transfer/PanelRecords.h"
#include "transfer/TransferState.h"
#include "win32/types.h"

namespace transfer {

// What the upload asks of the editor.
class UploadSource {
public:
    virtual ~UploadSource() = default;
    // The open project's first protocol is the old-panel driver.
    virtual bool legacyPanelDriver() const = 0;
    // The "Upload Protection" dialog: the password, none when cancelled.
    virtual std::optional<std::string> askPassword() = 0;
    // Boxes, MessageBox-style result.
    virtual int ask(const std::string& text, UINT type) = 0;
};

// The image a panel sent and the records it was read with.
struct UploadedImage {
    std::vector<BYTE> image;
    SystemIdentification identification;
    ApplicationResource resource;
    // The recipe data the panel modified (bank 4), when it was read; set
    // `modifiedRecipesUnreadable` when the panel has some that could not be.
    std::optional<std::vector<BYTE>> modifiedRecipes;
    bool modifiedRecipesUnreadable = false;
    // The card's recipe file ("recipe.dat" or "recipedefault.dat").
    std::optional<std::vector<BYTE>> recipeDefaults;
    // The graphics image, read when the panel keeps enhanced graphics
    // (identification byte 33 = 2).
    std::optional<std::vector<BYTE>> graphics;
};

PAVIMOTRANSFERDIALOGS_EXPORT void SetUploadSource(std::shared_ptr<UploadSource> source);
PAVIMOTRANSFERDIALOGS_EXPORT void SetUploadMemoryOptions(const TransferMemoryOptions& options);
// Whether the recipe data the panel modified is taken (iRecipeUpload).
PAVIMOTRANSFERDIALOGS_EXPORT void SetUploadModifiedRecipes(bool take);
// The image of the last upload that succeeded, taken once.
PAVIMOTRANSFERDIALOGS_EXPORT std::optional<UploadedImage> TakeUploadedImage();

// The thread procedure of the dialog's upload mode: 0 on success. It
// starts a run with the source and options set above and the link options.
PAVIMOTRANSFERDIALOGS_EXPORT DWORD UploadThreadProc(LPVOID);

// One upload: what it was started with and the image it reads.
struct UploadRun {
    UploadSource& source;
    TransferMemoryOptions memory;
    bool takeModifiedRecipes = false;
    LinkOptions link;
    UploadedImage uploaded{};
};
// The bank upload over the open link; 0 on success, else the result has
// been posted.
DWORD UploadBanks(UploadRun& run);

// The upload password goes to the panel as 9 bytes: at most 8 characters
// and a terminating zero.
constexpr std::size_t kUploadPasswordSize = 9;
// Bit 1 of the identification's flags byte: the right password was given.
inline bool IsUploadUnlocked(const SystemIdentification& identification) {
    return (identification.flags() & 0x02) != 0;
}

}  // namespace transfer
