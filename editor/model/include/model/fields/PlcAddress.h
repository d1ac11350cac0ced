// CPlcAddress: typed access to one 32-bit controller address part (the
// bytes at offset 63 of a field record, or the same layout inside alarm and
// touch records). It writes the address as the editor shows it: the
// controller plug-in's syntax or the bound tag's name, and a description of
// the controller, node and tag.
#pragma once

#include <memory>
#include <string>

#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "pavimomodel_export.h"

namespace model {
class FieldDriver;
class TagChangeRecord;
}

// Protocol codes and their flags.
inline constexpr WORD kProtocolFirst = 0x1000;
inline constexpr WORD kProtocolSecond = 0x2000;
inline constexpr WORD kProtocolMemoryBuffer = 0x4000;
inline constexpr WORD kProtocolInternal = 0x8000;
inline constexpr WORD kProtocolForth = 0xA000;
// Controller type of the internal memory buffer's controllers.
inline constexpr BYTE kMemoryBufferPlcType = 222;

namespace model {
// The first and the second protocol changed places: a code naming the first
// names the second and the reverse; other codes stay.
PAVIMOMODEL_EXPORT void SwapProtocolDirection(uPLCADR& address);
}  // namespace model

class PAVIMOMODEL_EXPORT CPlcAddress {
public:
    CPlcAddress() = default;
    explicit CPlcAddress(uPLCADR* part) { Attach(part); }
    CPlcAddress(const CPlcAddress&) = delete;
    virtual CPlcAddress& operator=(const CPlcAddress& other);
    virtual ~CPlcAddress();

    // Without a part: attaches it. With one: copies the given bytes in.
    void Attach(uPLCADR* part);
    // Attaches unconditionally, not owned; the previous part is left alone.
    void SetRecord(uPLCADR* part);
    void CopyTo(uPLCADR* destination) const;
    uPLCADR* GetPart() const { return part_; }
    bool IsOwned() const { return owned_; }

    WORD GetProtocolCode() const { return part_ ? part_->record.protocolCode : 0; }
    WORD GetNodeCode() const { return part_ ? part_->record.nodeKey : 0; }
    SHORT GetTagNumber() const { return part_ ? static_cast<SHORT>(part_->record.tagListIndex) : 0; }

    std::string GetTagName() const;
    // The address in the driver's syntax and the name of its data format;
    // false (texts unchanged) when no driver can be loaded.
    BOOL FormatWithDriver(std::string& address, std::string& format, model::FieldDriver* driver, BYTE option,
                          int option2, int option3) const;
    // The tag's name while tags are in use and the address has one; else the
    // driver's address text (empty when no driver can be loaded).
    std::string GetAddressText(model::FieldDriver* driver, BYTE option, int option2, int option3) const;
    // Controller, tag and node of the address; `nodeFormat` holds one %d.
    std::string GetControllerText(const char* nodeFormat) const;
    // The report entry when the address's tag binding no longer agrees
    // with the tag database; null when it does or the address has no tag.
    std::unique_ptr<model::TagChangeRecord> CheckTagBinding(int usage, BYTE row, BYTE column,
                                                            const std::string& pageText) const;

private:
    uPLCADR* part_ = nullptr;
    bool owned_ = false;
};

// Adds the internal-controller and memory-buffer flags to an address's
// protocol code from its controller, and gives an address without a
// protocol the first protocol while two protocols are in use.
PAVIMOMODEL_EXPORT void UpdateAddressDriverFlags(uPLCADR& address);
void UpdateFieldDriverFlags(tagFIELDREC& field);
