// The memory use of a project on its panel: the record the encoders fill
// with the sizes of what goes into the panel's memory, what the panel
// offers, the percentages of each limit and the warning for the first limit
// passed. The state the encoders and the transfer workers share (the excess
// flag, the current warning, the ROM size override, the quiet flag) is one
// object of atomics.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

#include "pavimotransfer_export.h"
#include "win32/types.h"

struct sPROJECT;

#pragma pack(push, 1)
struct sMEMORYUSE {
    DWORD imageSize;          // 0: the encoding's result
    DWORD recipeSize;         // 4: codec
    DWORD recipeLimit;        // 8: codec
    DWORD extraSize;          // 12: graphics, smooth fonts, TrueType and alarm icon files, large recipes
    BYTE externalMemory;      // 16: the codec block's external memory flag
    BYTE firmwareType;        // 17: the panel's first firmware type code
    BYTE reserved18[2];       // 18
    DWORD countedImageSize;   // 20: codec: the image size counted against the panel memory
    DWORD flags;              // 24: bit 0 the codec stopped the encoding
    DWORD largeRecipeSize;    // 28: codec
    DWORD graphicsSize;       // 32
    DWORD smoothFontSize;     // 36
    DWORD trueTypeFileSize;   // 40
    DWORD alarmIconsSize;     // 44
    BYTE reserved48[8];       // 48
};
#pragma pack(pop)
static_assert(sizeof(sMEMORYUSE) == 56);
static_assert(offsetof(sMEMORYUSE, externalMemory) == 16);
static_assert(offsetof(sMEMORYUSE, countedImageSize) == 20);
static_assert(offsetof(sMEMORYUSE, largeRecipeSize) == 28);
static_assert(offsetof(sMEMORYUSE, alarmIconsSize) == 44);

inline constexpr DWORD kMemoryUseCodecStopped = 0x01;

namespace transfer {

// The check's state, shared by the user-interface thread and the workers.
class PAVIMOTRANSFER_EXPORT MemoryCheckState {
public:
    std::atomic<bool> excess{false};
    std::atomic<bool> quiet{false};
    // Set by the bank download from the panel's answer; the next evaluation
    // uses it once.
    std::atomic<DWORD> romSizeOverride{0};
    // The project's share of the panel memory in percent at the last
    // evaluation; the project printout's summary prints it.
    std::atomic<int> lastProjectPercent{0};

    void SetWarning(const std::string& text);
    std::string Warning() const;

private:
    mutable std::mutex lock_;
    std::string warning_;
};
PAVIMOTRANSFER_EXPORT MemoryCheckState& CurrentMemoryCheck();

// What the evaluation reads of the project and its panel model.
struct MemoryPanel {
    BYTE externalMemoryCode = 0;   // project byte 404
    BYTE romBanks = 0;             // project byte 13: ROM size in 32 KB units
    bool mipsFiles = false;        // bit 6 of project byte 406
    DWORD mipsFilesSize = 0;       // the panel's largest MIPS code file
    bool support256ColorOnly = false;
    bool largeRecipeSupport = false;
    int blockSize = 0;             // the model's BlockSize: blocks of (n + 1) x 32 KB
    DWORD driverSize = 0;          // the panel-side driver
    int maxNumBitmaps = 0;
    int maxBitmapsIndexTable = 0;
    int staticBitmaps = 0;         // the valid static bitmaps of the bitmap table
    bool dynamicBitmapsUsed = false;
    int dynamicBitmaps = 0;
    int languageCount = 0;         // project byte: languages, 0 for one
};

// How a dialog evaluates: the small check in whole numbers with the image
// rounded to the model's blocks, the command's dialog in floating point
// without the rounding.
enum class MemoryArithmetic { Integer, FloatingPoint };

struct MemoryEvaluation {
    // False when the project has neither external memory nor a ROM size:
    // the dialogs beep and close.
    bool valid = false;
    DWORD romSize = 0;
    DWORD availableMemory = 0;
    DWORD usedMemory = 0;          // external memory: all that the panel holds
    int project = 0;
    int projectImage = 0;          // external memory: the image alone
    int recipe = 0;
    int graphics = 0;
    int staticBitmaps = 0;
    int dynamicBitmaps = 0;
    int bitmapIndex = 0;
    bool externalMemory = false;
    // The first limit passed; empty within every limit.
    std::string warning;
    bool projectTooLarge = false;  // the project size reads "************"
};

// The panel memory of a project: byte 13 x 32768, 851968 when it is 0.
PAVIMOTRANSFER_EXPORT DWORD GetPanelRomSize(BYTE romBanks);
// External memory code k from 1 to 11 is 2^k MB, any other non-zero 4 MB.
PAVIMOTRANSFER_EXPORT DWORD ExternalMemorySize(BYTE code);

// Evaluates the record against the panel. A warning sets the excess flag
// and becomes the current warning of `state`; the override is used and
// cleared.
PAVIMOTRANSFER_EXPORT MemoryEvaluation EvaluateMemoryUse(const sMEMORYUSE& record, const MemoryPanel& panel,
                                                         MemoryArithmetic arithmetic, MemoryCheckState& state);

// "Memory used": "%ld bytes" up to 1024, else "%ld.%ld KBytes".
PAVIMOTRANSFER_EXPORT std::string SmallDialogSizeText(DWORD bytes);
// The command's dialog: "%8d Bytes", "%8.1f KBytes" or "%8.1f MBytes".
PAVIMOTRANSFER_EXPORT std::string SizeCellText(DWORD bytes);
// One line of the command's size table; every line but the first starts
// on a new line.
PAVIMOTRANSFER_EXPORT std::string SizeTableLine(const std::string& label, DWORD bytes, bool first);

// The size of the largest MIPS code file of the panel; the transfer engine
// that reads the panel's code files gives it, 0 until it does.
PAVIMOTRANSFER_EXPORT DWORD GetMipsFilesSize();

// Recipe and event backup memory (bits 6 and 7 of project byte 414).
PAVIMOTRANSFER_EXPORT bool UsesBackupMemory(const sPROJECT& project);
PAVIMOTRANSFER_EXPORT DWORD GetBackupMemorySize(const sPROJECT& project);
// The warning the first time in a program run; true when it was shown.
PAVIMOTRANSFER_EXPORT bool WarnBackupMemoryOnce();

// The static bitmaps of the project's bitmap table (project bytes 716 and
// 722), the table resolved with its count held to the block.
PAVIMOTRANSFER_EXPORT int CountStaticBitmaps(const sPROJECT& project);

}  // namespace transfer
