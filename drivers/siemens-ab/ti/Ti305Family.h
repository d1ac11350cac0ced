// The Simatic TI 305/405 controllers: timer, counter, user and relay areas
// addressed by a prefix and an octal offset ("V1400", "TW17", "X20", "V1400 15"
// for bit 16 of V1400), on the framework's address text. The models fall into
// groups that share their ranges and panel codes; a member names its models
// and its areas with each group's range, type character and base as data.
#pragma once

#include <array>
#include <span>

#include "plcframework/DriverDescription.h"

namespace plc::ti305 {

enum Format : WORD { kBit = 1, kByteBin, kByteBcd, kWordBin, kWordBcd, kDwordBin, kDwordBcd, kAscii };
inline constexpr WORD kFormatCount = 14;
inline constexpr int kGroupCount = 3;

// What one element of an area is in a model group; None: the group lacks the area.
enum class Element : BYTE { None, Bit, Byte, Word };

// An area in one model group: its offsets (decimal values of the octal
// texts), the highest offset numeric fields may read and write, and where the
// panel finds it: the type character and the base added to the offset.
struct AreaInGroup {
    Element element = Element::None;
    DWORD lowest = 0;
    DWORD highest = 0;
    DWORD readWriteHighest = 0;  // 0: the highest offset
    char typeCharacter = '1';
    LONG base = 0;
};

struct AreaRow {
    const char* prefix;
    std::array<AreaInGroup, kGroupCount> groups;
    bool userArea = false;   // bytes, bits of its words and texts live here
    bool readWrite = false;  // numeric, message and text fields may write it
};

struct ModelRow {
    const char* plcString;
    BYTE group;               // 0 to kGroupCount - 1
    WORD defaultArea;         // new fields, index variables and the reserved data area
    bool userBytes;           // the user area offers the byte formats
    BYTE interfaceByte;       // per-slave record byte 0
    BYTE programmingPort;     // per-slave record bytes 1 and 2
};

struct Member {
    WORD protocol;
    const char* familyText;   // head of the controller string
    std::span<const ModelRow> models;
    std::span<const AreaRow> areas;
};

DriverDescription Ti305Description(const Member& member);

}  // namespace plc::ti305
