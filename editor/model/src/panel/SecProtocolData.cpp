// The second protocol chunk and the protocol pair services.
#include "model/panel/SecProtocolData.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "model/ProtocolRecipeResource.h"
#include "model/panel/DriverPairRules.h"
#include "model/project/ModelStrings.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelFile.h"
#include "modelservices/ProtocolHost.h"
#include "sDISPLAYREC.h"
#include "win32/ini.h"
#include "win32/memory.h"

namespace {

constexpr const char* kSection = "Pavimo";
// Only lent, not owned: nothing here deletes the chunk, so whoever sets it must replace or clear
// it before the chunk goes away.
CSecProtocolData* currentChunk = nullptr;

// The first bank header of an image; null when the image is too short.
const sDRIVERBANKHEADER* FirstHeader(const std::vector<BYTE>& image) {
    if (image.size() < sizeof(sDRIVERBANKHEADER)) return nullptr;
    return reinterpret_cast<const sDRIVERBANKHEADER*>(image.data());
}

// Writes `header` with the total bank count at the start of `banks` banks
// from `offset`.
void RewriteBankHeaders(std::vector<BYTE>& buffer, std::size_t offset, int banks, sDRIVERBANKHEADER header,
                        BYTE total) {
    // The same header goes to every bank of the part, so whatever the first bank's header says
    // holds for all of them afterwards.
    header.totalBanks = total;
    for (int i = 0; i < banks; ++i)
        std::memcpy(buffer.data() + offset + static_cast<std::size_t>(i) * DRIVER_BANK_SIZE, &header, sizeof header);
}

// A part's bank headers all lie inside the part.
bool BanksFit(const std::vector<BYTE>& image, int banks) {
    if (banks == 0) return true;
    // The last bank may be short but must hold its header: three banks need two full bank sizes
    // plus one header.
    return static_cast<std::size_t>(banks - 1) * DRIVER_BANK_SIZE + sizeof(sDRIVERBANKHEADER) <= image.size();
}

}  // namespace

namespace model {

bool PanelHasDoubleProtocol() { return (CurrentDisplayRecord().capabilities & DISPLAY_CAP_DOUBLE_PROTOCOL) != 0; }

// Puts the second image behind the first and stamps both parts with the common bank count. An
// image too short for its headers gives an empty result.
std::vector<BYTE> MergeDriverImages(const std::vector<BYTE>& first, const std::vector<BYTE>& second) {
    const sDRIVERBANKHEADER* a = FirstHeader(first);
    const sDRIVERBANKHEADER* b = FirstHeader(second);
    if (!a || !b || !BanksFit(first, a->ownBanks) || !BanksFit(second, b->ownBanks)) return {};
    const sDRIVERBANKHEADER headerA = *a, headerB = *b;
    std::vector<BYTE> merged(first);
    merged.insert(merged.end(), second.begin(), second.end());
    // With 3 and 2 own banks, all five headers get a total of 5, while the own counts stay 3 and
    // 2.
    const BYTE total = static_cast<BYTE>(headerA.ownBanks + headerB.ownBanks);
    RewriteBankHeaders(merged, 0, headerA.ownBanks, headerA, total);
    // The second part starts where the first image ends, so its banks are counted from that offset
    // and not from the start of the merged image.
    RewriteBankHeaders(merged, first.size(), headerB.ownBanks, headerB, total);
    return merged;
}

CSecProtocolData* CurrentSecProtocol() { return currentChunk; }
void SetCurrentSecProtocol(CSecProtocolData* chunk) { currentChunk = chunk; }

}  // namespace model

// The assignment leaves the option word out, so a copy does not get it from its source.
CSecProtocolData::CSecProtocolData(const CSecProtocolData& other) : CDataChunk(other) { *this = other; }

CSecProtocolData& CSecProtocolData::operator=(const CSecProtocolData& other) {
    // The option word stays: it belongs to the image block the chunk came from.
    multiPort = other.multiPort;
    used = other.used;
    controllerType = other.controllerType;
    setup = other.setup;
    return *this;
}

void CSecProtocolData::CopyNumbers(const CDataChunk& other) {
    CDataChunk::CopyNumbers(other);
    if (const auto* chunk = dynamic_cast<const CSecProtocolData*>(&other)) *this = *chunk;
}

// Both must hold: the current panel can run two protocols, and the flag is exactly 1. The answer
// can therefore change with the panel while the chunk stays the same.
bool CSecProtocolData::IsInUse() const { return model::PanelHasDoubleProtocol() && used == 1; }

void CSecProtocolData::LoadFromImage(const sPROJECT& project) {
    const auto* record = win32::resolveAs<sSECPROTOCOL>(project.secondProtocol);
    // An image without a second protocol record leaves the chunk's values as they were.
    if (!record) return;
    multiPort = record->multiPort;
    used = record->used;
    controllerType = record->controllerType;
    optionWord = record->optionWord;
    setup = record->setup;
}

void CSecProtocolData::StoreIntoImage(sPROJECT& project) {
    // The record is made at the first store, zero-filled, and its handle stays in the project for
    // later stores.
    if (!project.secondProtocol) project.secondProtocol = win32::heapCalloc(sizeof(sSECPROTOCOL));
    auto* record = win32::resolveAs<sSECPROTOCOL>(project.secondProtocol);
    if (!record) return;
    record->multiPort = multiPort;
    // A panel without a second protocol gets 0 in the image, but the chunk keeps its own flag, so
    // the choice is still there if a capable panel is selected again.
    record->used = model::PanelHasDoubleProtocol() ? used : 0;
    record->controllerType = controllerType;
    record->optionWord = optionWord;
    record->setup = setup;
}

// Nothing is changed until the driver has been loaded; each earlier return leaves the chunk as it
// was.
void CSecProtocolData::LoadFromIni() {
    if (!model::PanelHasDoubleProtocol()) return;
    const std::string& ini = model::MainIniFileName();
    if (GetPrivateProfileInt(kSection, "SecondProtoUsed", 0, ini.c_str()) == 0) return;
    std::array<char, 261> library{};
    GetPrivateProfileString(kSection, "SecondTargetLib", "", library.data(), library.size(), ini.c_str());
    if (library[0] == '\0') return;
    auto driver = model::CurrentProtocolHost().LoadDriverFile(library.data());
    if (!driver) return;
    used = 1;
    // The type comes from the driver itself; the ini file names only its library.
    controllerType = driver->GetPlcType();
    multiPort = static_cast<BYTE>(GetPrivateProfileInt(kSection, "MultiPortSelection", 3, ini.c_str()));
    // The driver also fills a field record, which is not needed here and is dropped.
    tagFIELDREC scratch{};
    driver->InitPlcDefaults(setup, scratch);
}

// Writes the choice whether or not the panel can use it. If no driver is found for the controller
// type, the library name is written empty, and LoadFromIni then stops before taking a second
// protocol.
void CSecProtocolData::SaveToIni() const {
    const std::string& ini = model::MainIniFileName();
    char number[16];
    std::snprintf(number, sizeof number, "%d", used != 0 ? 1 : 0);
    WritePrivateProfileString(kSection, "SecondProtoUsed", number, ini.c_str());
    std::string library;
    if (auto driver = model::CurrentProtocolHost().LoadDriverByType(controllerType)) library = driver->GetFileName();
    WritePrivateProfileString(kSection, "SecondTargetLib", library.c_str(), ini.c_str());
    std::snprintf(number, sizeof number, "%d", multiPort);
    WritePrivateProfileString(kSection, "MultiPortSelection", number, ini.c_str());
}

// Measures the driver images by asking for them and adding their sizes. A driver that cannot be
// loaded adds nothing, and its info is not written.
DWORD CSecProtocolData::GetProtocolDriverSize(sSPROTINFO* first, sSPROTINFO* second) const {
    model::ProtocolHost& host = model::CurrentProtocolHost();
    sSPROTINFO info{};
    DWORD size = 0;
    if (auto driver = host.LoadFirstProtocolDriver()) {
        size = static_cast<DWORD>(driver->GetPanelDriverImage(info).size());
        // Copied out at once, since the second driver's call uses the same info variable.
        if (first) *first = info;
    }
    if (!IsInUse()) return size;
    if (auto driver = host.LoadDriverByType(controllerType)) {
        size += static_cast<DWORD>(driver->GetPanelDriverImage(info).size());
        if (second) *second = info;
    }
    return size;
}

// Gives the first image unchanged when no second protocol is in use. If one is in use but its
// driver is missing, the result is empty and not the first image alone, so a caller cannot mistake
// half a pair for the whole.
std::vector<BYTE> CSecProtocolData::GetMergedProtocolDriver(sSPROTINFO* first, sSPROTINFO* second) const {
    model::ProtocolHost& host = model::CurrentProtocolHost();
    auto firstDriver = host.LoadFirstProtocolDriver();
    if (!firstDriver) return {};
    sSPROTINFO info{};
    std::vector<BYTE> firstImage = firstDriver->GetPanelDriverImage(info);
    if (firstImage.empty()) return {};
    if (first) *first = info;
    if (!IsInUse()) return firstImage;
    auto secondDriver = host.LoadDriverByType(controllerType);
    if (!secondDriver) return {};
    const std::vector<BYTE> secondImage = secondDriver->GetPanelDriverImage(info);
    if (second) *second = info;
    return model::MergeDriverImages(firstImage, secondImage);
}

bool CSecProtocolData::CheckProtocolPair(model::ProtocolDriver* first, model::ProtocolDriver* second,
                                         int networkKind, int controllerOrder, bool internalController,
                                         std::string& message) const {
    // A pair with a driver missing, or below with an image that yields no flags, passes unchecked
    // and leaves the message alone.
    if (!first || !second) return true;
    sSPROTINFO info{};
    const auto f1 = model::DriverPairFlags(first->GetPanelDriverImage(info));
    const auto f2 = model::DriverPairFlags(second->GetPanelDriverImage(info));
    if (!f1 || !f2) return true;
    const model::PairPanel panel = model::CurrentPairPanel();
    // The general pair check comes first, so its refusal wins over those for the internal
    // controller and the network.
    if (!model::CheckDoubleProtocolFlags(*f1, *f2, panel, message)) return false;
    // The internal controller takes the TCM board itself.
    if (internalController && ((*f1 | *f2) & DRIVER_PAIR_TCM) != 0) {
        // The flags were joined, so it is enough that one of the two drivers needs the board.
        message = model::LoadModelString(IDS_DPROTO_INTERNAL);
        return false;
    }
    // Network kinds other than RS485 and UDP are passed on as 0.
    const int kind = networkKind == PAIR_NETWORK_RS485 ? model::kPairNetworkRs485
                     : networkKind == PAIR_NETWORK_UDP ? model::kPairNetworkUdp
                                                       : 0;
    return model::CheckNetworkPairFlags(*f1, *f2, panel, kind, controllerOrder, message);
}
