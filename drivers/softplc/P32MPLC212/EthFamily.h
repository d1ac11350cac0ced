// P32MPLC212 "CoDeSys ETH": the CoDeSys v2 family over TCP/IP. Three models,
// the family's fourteen areas and four that override a node's connection
// data; the address packs the segment (POURef), a bit-addressed flag and a
// BIT mark into byte 12, keeps the native format of an imported variable
// and the value's index inside it; the panel reads a 10-byte address with
// the tag index.
#pragma once

#include <cstddef>

#include "_tagDEFIELD.h"
#include "plcframework/DriverDescription.h"
#include "win32/exports.h"

namespace plc::codesys2eth {

enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kWordInv, kDwordInv, kTime, kTimeInv,
    kFloat, kFloatInv,
};
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kAreaCount = 18;
inline constexpr WORD kRetainArea = 5;
inline constexpr BYTE kRetainSegment = 3;
// Setup bytes.
inline constexpr std::size_t kSetupRetainActive = 5, kSetupMotorola = 6, kSetupIp = 7, kSetupTimeout = 11,
                             kSetupPort = 12;
inline constexpr DWORD kPanelAddressLength = 10;

// Byte 12 of the address.
inline constexpr BYTE kSegmentBits = 0x0F, kBitAddressedFlag = 0x10, kBitFormatFlag = 0x20;
BYTE Segment(const uPLCADR& address);
void SetSegment(uPLCADR& address, BYTE segment);
bool BitAddressed(const uPLCADR& address);
void SetBitAddressed(uPLCADR& address, bool on);
WORD NativeFormat(const uPLCADR& address);
BYTE ValueIndex(const uPLCADR& address);

// Whether the segment stands in the address text (PLC Retain, whose segment
// is always 3, and PLC Parameters).
bool SegmentInText(WORD area);
// Bits of a native format (0: none to count in).
int NativeBits(WORD format);

BOOL FormatEthAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                      int useDefaultFormat);
BOOL ParseEthAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int useDefaultFormat);

// The setup dialog's controls and the node list's checks.
void SetEthSetup(DriverDescription& description);
BYTE TimeoutOfMilliseconds(UINT milliseconds);
void NodeIpText(const uPLCSETUP& node, char* text, std::size_t size);
// The page's labels of the node override areas and the host's marks of a
// bound field; the marks as the page starts; the value of the variable a
// field is bound to (its native format).
void RefreshEthPage(HWND page, _tagDEFIELD& context);
void MarkEthPage(HWND page, _tagDEFIELD& context);
BoundValue BoundEthValue(const uPLCADR& address);
// The read datagrams.
void SetEthDatagrams(DriverDescription& description);

void PackEthProtocolParams(const uPLCSETUP& setup, BYTE* record);
void UnpackEthProtocolParams(const BYTE* record, uPLCSETUP& setup);
void EthModelDefaults(uPLCSETUP& setup);

}  // namespace plc::codesys2eth

struct sPROJECT;
struct _tagDEFIELD;
WIN32_EXPORT void ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text);
// The native format of the field's address from the bound tag's format name.
WIN32_EXPORT void ExpInitFieldControls1(HWND page, _tagDEFIELD* context, WORD change, char* unused, char* formatName);
WIN32_EXPORT void ExpResetNativeDataFormat(_tagDEFIELD* context);
WIN32_EXPORT BOOL ExpIsCompatibleTag(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address);
WIN32_EXPORT BOOL ExpUpdateFieldFromTagDb(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address);
WIN32_EXPORT BOOL ExpIsPLCParamDataDriver();
WIN32_EXPORT DWORD ExpSetPLCParamData(uPLCSETUP* setup, DWORD length, char* text);
WIN32_EXPORT bool ExpAfterPrjLoadAndUpload(sPROJECT* project, WORD protocolFlags);
WIN32_EXPORT bool ExpBeforePrjSaveAndDownload(sPROJECT* project, WORD protocolFlags);
