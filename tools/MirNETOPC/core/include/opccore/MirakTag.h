#pragma once
#include "mirnetopccore_export.h"
// Where a network tag's value lives in the panel's controller and how its raw
// bytes map to an automation value.

#include <afx/CObject.h>
#include <afx/CString.h>
#include <com/oleauto.h>
#include <tagFIELDREC.h>

#include <cstdint>
#include <span>

// A value and its packed BCD form: the high word holds the digits for 10^7 to
// 10^4, the low word those for 10^3 to 10^0, one per nibble.
class CBcdValue {
public:
    CBcdValue() { Set(0); }
    explicit CBcdValue(std::int32_t value) { Set(value); }
    explicit CBcdValue(std::int16_t value) { Set(value); }

    std::int32_t Value() const { return m_value; }
    WORD High() const { return m_high; }
    WORD Low() const { return m_low; }

    void SetRaw32(DWORD raw, bool byteSwap, bool wordSwap);
    void SetRaw16(WORD raw, bool byteSwap);
    void SetRawByte(BYTE raw, bool nibbleSwap);
    DWORD Raw32(bool byteSwap, bool wordSwap) const;
    WORD Raw16(bool byteSwap) const;
    BYTE RawByte(bool nibbleSwap) const;

private:
    void Set(std::int32_t value);
    void ComputeValue();
    std::int32_t m_value = 0;
    WORD m_high = 0;
    WORD m_low = 0;
};

class MIRNETOPCCORE_EXPORT CMirakTag : public CObject {
    DECLARE_SERIAL(CMirakTag)
public:
    enum : BYTE { Bit = 0, Byte = 1, Word = 2, DoubleWord = 3, Text = 4 };
    // Text fields are 1 to 60 bytes; a format byte outside that is held to it.
    static constexpr int kMaxText = 60;

    CMirakTag();
    CMirakTag(const CMirakTag& other) : CObject() { *this = other; }
    CMirakTag& operator=(const CMirakTag& other);

    void Serialize(CArchive& ar) override;

    BYTE* GetPlcAddress() { return m_PlcAddress; }
    const BYTE* GetPlcAddress() const { return m_PlcAddress; }
    const CString& GetAddressText() const { return m_AddressText; }

    BYTE TypeCode() const { return m_Format[0] & 0x3F; }
    WORD GetDataSize() const;
    DWORD GetBitSelector(DWORD value) const;
    CString GetFormatText() const;

    // raw holds at least GetDataSize() bytes; false (and VT_EMPTY) otherwise.
    bool ToVariant(std::span<const BYTE> raw, VARIANT& value) const;
    // Fills raw[0, GetDataSize()); false, nothing written, when the value does
    // not convert or its BCD field cannot hold it.
    bool FromVariant(const VARIANT& value, std::span<BYTE> raw) const;

    tagFIELDREC m_FieldRecord;
    BYTE m_PlcAddress[32];
    BYTE m_Format[2];
    CString m_AddressText;
    LONG m_IsNew;

private:
    bool Swap() const { return (m_Format[0] & 0x80) != 0; }
    bool WordSwap() const { return (m_Format[0] & 0x40) != 0; }
    int TextLength() const;
};
