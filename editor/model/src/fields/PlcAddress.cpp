#include "model/fields/PlcAddress.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/project/ModelStrings.h"
#include "model/fields/FieldDefaults.h"
#include "modelservices/FieldHost.h"

namespace {

std::string Formatted(const char* format, const char* text) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, text);
    return buffer;
}

std::string Formatted(const char* format, int value) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

constexpr WORD kProtocolFlags = kProtocolFirst | kProtocolSecond | kProtocolMemoryBuffer | kProtocolInternal;

}  // namespace

CPlcAddress& CPlcAddress::operator=(const CPlcAddress& other) {
    if (this == &other || !other.part_) return *this;
    if (!part_) {
        part_ = new uPLCADR{};
        owned_ = true;
    }
    std::memcpy(part_, other.part_, sizeof(uPLCADR));
    return *this;
}

CPlcAddress::~CPlcAddress() {
    if (owned_) delete part_;
}

void CPlcAddress::Attach(uPLCADR* part) {
    if (!part_) {
        part_ = part;
        owned_ = false;
    } else if (part && part != part_) {
        std::memcpy(part_, part, sizeof(uPLCADR));
    }
}

void CPlcAddress::SetRecord(uPLCADR* part) {
    part_ = part;
    owned_ = false;
}

void CPlcAddress::CopyTo(uPLCADR* destination) const {
    if (part_ && destination && destination != part_) std::memcpy(destination, part_, sizeof(uPLCADR));
}

std::string CPlcAddress::GetTagName() const {
    const int number = GetTagNumber();
    return number ? model::CurrentFieldHost().TagName(number) : std::string{};
}

BOOL CPlcAddress::FormatWithDriver(std::string& address, std::string& format, model::FieldDriver* driver,
                                   BYTE option, int option2, int option3) const {
    if (!part_) return FALSE;
    model::FieldHost& host = model::CurrentFieldHost();
    std::unique_ptr<model::FieldDriver> loaded;
    if (!driver) {
        loaded = host.LoadAddressTextDriver(*part_);
        if (!loaded) return FALSE;
        driver = loaded.get();
    }
    std::string text =
        option2 ? driver->GetLogicalAddressFull(*part_, option, option2, option3) : driver->GetLogicalAddress(*part_);
    if (text.empty()) text = driver->GetLogicalAddressFull(*part_, option, option2, option3);
    address = text;
    format = driver->GetDataFormatName(driver->GetDataFormat(*part_));
    return TRUE;
}

std::string CPlcAddress::GetAddressText(model::FieldDriver* driver, BYTE option, int option2, int option3) const {
    if (model::CurrentFieldHost().TagsInUse()) {
        std::string tag = GetTagName();
        if (!tag.empty()) return tag;
    }
    std::string address, format;
    FormatWithDriver(address, format, driver, option, option2, option3);
    return address;
}

std::string CPlcAddress::GetControllerText(const char* nodeFormat) const {
    if (!part_) return {};
    const model::FieldHost& host = model::CurrentFieldHost();
    const WORD protocol = GetProtocolCode();
    std::string text;
    switch (protocol & 0xF000) {
        case kProtocolMemoryBuffer: text = "(iM)"; break;
        case kProtocolInternal: text = "(dORO)"; break;
        case kProtocolForth: text = "(FORTH)"; break;
        default:
            if (host.SecondProtocolOn()) {
                if (protocol & kProtocolFirst)
                    text = "(Primary)";
                else if (protocol & kProtocolSecond)
                    text = "(Secondary)";
            }
    }
    if (host.TagsInUse() && host.HasTagDictionary(protocol, GetNodeCode())) {
        const std::string tag = GetTagName();
        if (!tag.empty()) text += Formatted("\r\n Tag : %s ", tag.c_str());
    }
    const bool nodes = host.HasNetworkNodes();
    if (nodes || host.DescribesControllerNetwork(protocol)) {
        const std::string ip = host.NodeIpAddress(protocol, GetNodeCode());
        if (!ip.empty()) return text + Formatted("\r\n IP Addr :%s", ip.c_str());
    }
    if (nodes) {
        const int node = (protocol & kProtocolFlags) ? (protocol & 0xFF) : protocol;
        if (nodeFormat) text += Formatted(nodeFormat, node);
        if (host.DescribesControllerNetwork(protocol)) text += Formatted("Plc Node: %d", GetNodeCode());
    } else if (host.DescribesControllerNetwork(protocol)) {
        text += Formatted("PLC# %d", GetNodeCode());
    }
    return text;
}

void UpdateAddressDriverFlags(uPLCADR& address) {
    model::FieldHost& host = model::CurrentFieldHost();
    WORD protocol = address.record.protocolCode;
    if (auto driver = host.LoadDriverForProtocol(protocol)) {
        if (driver->IsInternalDriver()) protocol |= kProtocolInternal;
        if (driver->GetPlcType() == kMemoryBufferPlcType) protocol |= kProtocolMemoryBuffer;
    }
    if (host.HasNetworkNodes()) {
        const WORD own = protocol & static_cast<WORD>(~kProtocolInternal);
        const auto nodes = host.NetworkNodes();
        const bool known = std::any_of(nodes.begin(), nodes.end(), [own](const auto& node) { return node.first == own; });
        if (!known && !nodes.empty()) {
            protocol = nodes.front().first;
            if (auto driver = host.LoadDriverForProtocol(protocol))
                if (driver->IsInternalDriver()) protocol |= kProtocolInternal;
        }
    } else if (host.SecondProtocolOn() && protocol == 0) {
        protocol = kProtocolFirst;
        model::SetDefaultProtocolIfNone(kProtocolFirst);
    }
    address.record.protocolCode = protocol;
}

void UpdateFieldDriverFlags(tagFIELDREC& field) { UpdateAddressDriverFlags(field.address); }

void model::SwapProtocolDirection(uPLCADR& address) {
    const WORD protocol = address.record.protocolCode;
    if (protocol & kProtocolFirst)
        address.record.protocolCode = kProtocolSecond;
    else if (protocol & kProtocolSecond)
        address.record.protocolCode = kProtocolFirst;
}
