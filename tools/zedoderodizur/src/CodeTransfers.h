// Sending panel code, drivers, project images and graphics files to a
// panel: the checks of the panel and of a code file's name, the binary
// header, the bank and card-file transfer calls, the project package and the
// .rom file with code behind its image. The routines run on a worker thread
// whose panel connection is open.
#pragma once

#include <array>
#include <atomic>
#include <optional>
#include <string>

#include "FileBytes.h"
#include "TransferParams.h"
#include "win32/types.h"

constexpr std::size_t kBinaryHeaderSize = 36;
constexpr std::size_t kCodeBlockSize = 16384;

// Set only while the application download sends its .rom file: then the
// code behind a .rom file's image goes out as a code download of its own.
extern std::atomic<BOOL> g_splitFlag;

// Identification and file checks.
BOOL CheckPanelType(int portIndex, int family, BYTE* identification);
// Whether a family accepts a panel of that hardware number (0 passes).
bool FamilyAcceptsHardware(int family, int hardware);

struct CodeFileName {
    bool boot = false;
    bool firmware = false;
    bool mips = false;
    bool mser = false;
    int version = 0;
};
// The kind and version a code file's name tells; nothing when it carries no
// known tag (its firmware flag would then be the only one set).
std::optional<CodeFileName> ParseCodeFileName(const std::string& name);
BOOL CheckCodeFile(const BYTE* buffer, std::size_t length, const std::string& name, int family,
                   const TransferParams& params, UINT& statusId);

// Puts the 36-byte binary header in front of the data when the flag asks for
// it and the data do not start with a matching one already.
void EnsureBinaryHeader(ByteVector& data, BYTE headerFlag);

// The project image's size with its check bytes, from the end pointer in
// bytes 34 to 36 (0 for page 0, offset 0). Needs 37 bytes.
std::uint32_t ProjectImageSize(const BYTE* header);

// Reports the failures with their own status ids (1370, 1290, 1321, 20161,
// 1030) and notes that it did, so that the caller does not report them again.
BOOL DownloadFileToBank(const std::string& path, const std::string& name, int family, const TransferParams& params);
BOOL DownloadFile(const std::string& path, const std::string& name, int family, const TransferParams& params);

struct FilePart {
    std::string path;
    std::string name;
    int family = 0;
    TransferParams params;
};
// A project package (first byte 1) split into its three sections, each in a
// temporary file; false when the file is no package. A package whose
// sections run past its end is damaged and has no parts.
BOOL SplitPackageFile(const std::string& path, int family, const TransferParams& params,
                      std::array<std::optional<FilePart>, 3>& parts, bool* damaged = nullptr);
// Sends the sections in the order code, graphics, image; stops at the first failure.
BOOL DownloadPackageParts(const std::array<std::optional<FilePart>, 3>& parts);

// The offset of the body of a file that carries the card file header whose
// total length equals the file's length; 0 otherwise.
std::size_t GetCardFileBodyOffset(const ByteVector& file);
std::size_t GetCardFileBodyOffset(const std::string& path);

// Whether this thread's routines have already posted the final status of a
// failure; cleared by the call.
bool TakeFailureReported();
