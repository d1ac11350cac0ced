// CSecProtocolData: the project's second controller protocol on a panel that
// talks to two controllers at once. It copies its values from and to the
// 80-byte block at sPROJECT +971, remembers the last second protocol in the
// main INI file and offers what the transfer code and the protocol dialogs
// need of a protocol pair: the size of both panel-side drivers, one merged
// driver image for the download and the compatibility check of two drivers.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/chunks/DataChunk.h"
#include "sSPROTINFO.h"
#include "uPLCSETUP.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

namespace model {
class ProtocolDriver;
}

#pragma pack(push, 1)
struct sSECPROTOCOL {
    BYTE reserved[10];   // 0: not touched by the chunk
    BYTE multiPort;      // 10: panel port(s) the second protocol uses
    BYTE used;           // 11: 1 the second protocol is in use
    WORD controllerType; // 12: driver number
    WORD optionWord;     // 14: carried
    uPLCSETUP setup;     // 16
};

// The 17-byte header at the start of every 16 KB bank of a panel-side
// driver image.
struct sDRIVERBANKHEADER {
    BYTE protocolId[13]; // 0
    BYTE totalBanks;     // 13: banks of the whole downloaded image
    BYTE carried;        // 14
    BYTE pairFlags;      // 15: DRIVER_PAIR_*
    BYTE ownBanks;       // 16: banks of this driver
};
#pragma pack(pop)

static_assert(sizeof(sSECPROTOCOL) == 80);
static_assert(offsetof(sSECPROTOCOL, setup) == 16);
static_assert(sizeof(sDRIVERBANKHEADER) == 17);

#define DRIVER_BANK_SIZE 16384
#define DRIVER_PAIR_XDATA 0x01
#define DRIVER_PAIR_TIMERS 0x02
#define DRIVER_PAIR_ETHERNET 0x08
#define DRIVER_PAIR_TCM 0x10
#define DRIVER_PAIR_SECOND_UART 0x20
#define DRIVER_PAIR_RS485_RESTRICTED 0x40
#define DRIVER_PAIR_DPROTO_READY 0x80

// Network kinds that CheckProtocolPair weighs.
#define PAIR_NETWORK_RS485 1
#define PAIR_NETWORK_UDP 2

class PAVIMOMODEL_EXPORT CSecProtocolData : public CDataChunk {
public:
    CSecProtocolData() = default;
    CSecProtocolData(const CSecProtocolData& other);
    CSecProtocolData& operator=(const CSecProtocolData& other);
    ~CSecProtocolData() override = default;

    void CopyNumbers(const CDataChunk& other) override;

    // The block that sPROJECT +971 points to.
    void LoadFromImage(const sPROJECT& project);
    void StoreIntoImage(sPROJECT& project);
    void LoadFromIni();
    void SaveToIni() const;

    // Bytes of the first protocol's panel-side driver plus, while the panel
    // has two protocols and the second is used, the second's. The protocol
    // identification of each driver is copied out when asked for.
    DWORD GetProtocolDriverSize(sSPROTINFO* first, sSPROTINFO* second) const;
    // The driver image to download; empty when an image is missing or
    // damaged.
    std::vector<BYTE> GetMergedProtocolDriver(sSPROTINFO* first, sSPROTINFO* second) const;
    // Whether two drivers can run together (the rules of
    // model/DriverPairRules.h; with `internalController` neither may use the
    // TCM board); otherwise false with the reason. Network kinds are
    // PAIR_NETWORK_*.
    bool CheckProtocolPair(model::ProtocolDriver* first, model::ProtocolDriver* second, int networkKind,
                           int controllerOrder, bool internalController, std::string& message) const;

    // True while the current panel has two protocols and the second is on.
    bool IsInUse() const;

    BYTE multiPort = 1;
    BYTE used = 0;
    WORD controllerType = 0;
    WORD optionWord = 0;
    uPLCSETUP setup{};
};

namespace model {

// The current panel model allows two protocols.
PAVIMOMODEL_EXPORT bool PanelHasDoubleProtocol();
// Merges two panel-side driver images: every bank header of each part is
// the part's first header with the total bank count. Empty when an image is
// too short for its header or names more banks than it holds.
PAVIMOMODEL_EXPORT std::vector<BYTE> MergeDriverImages(const std::vector<BYTE>& first, const std::vector<BYTE>& second);
// The document's second-protocol chunk; null while no document has one.
PAVIMOMODEL_EXPORT CSecProtocolData* CurrentSecProtocol();
PAVIMOMODEL_EXPORT void SetCurrentSecProtocol(CSecProtocolData* chunk);

}  // namespace model
