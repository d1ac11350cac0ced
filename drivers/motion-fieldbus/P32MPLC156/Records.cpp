// The indexer's 103 command records: mnemonic (the address prefix), value
// type, flags, radix, offset and index ranges, and the name the page lists.
#include <array>

#include "Indexer.h"

namespace plc::indexer {
namespace {

constexpr std::array<Record, kRecordCount> kRecords = {{
    {"ALM", TEXT, READABLE, 10, 0, 0, false, 0, 0, "Alarm"},  // 1
    {"ALM", TEXT, READABLE, 10, 0, 0, true, 0, 9, "Alarm History"},  // 2
    {"DBRMS", DWORD_VALUE, READABLE, 10, 0, 0, false, 0, 0, "DB Load Ratio Monitor"},  // 3
    {"DST", SIGNED_DWORD, READABLE | SIGNED, 10, 0, 0, false, 0, 0, "Target Distance Monitor"},  // 4
    {"ERR", TEXT, READABLE, 10, 0, 0, false, 0, 0, "Error"},  // 5
    {"EVENT", TEXT, READABLE | WRITABLE, 10, 0, 0, true, 0, 127, "Event"},  // 6
    {"EVTIME", DWORD_VALUE, READABLE, 10, 0, 0, false, 0, 0, "Event Lapse of Time"},  // 7
    {"IN1", BYTE_VALUE, READABLE, 10, 0, 0, false, 0, 0, "SGDH Input"},  // 8
    {"IN2", BYTE_VALUE, READABLE, 10, 0, 0, false, 0, 0, "NS600 Input"},  // 9
    {"JSPDT", DWORD_VALUE, READABLE | WRITABLE, 10, 0, 15, false, 0, 0, "Jog Speed Table"},  // 10
    {"LOOP", DWORD_VALUE, READABLE, 10, 0, 0, false, 0, 0, "Program LOOP Pass Through"},  // 11
    {"LOOPT", DWORD_VALUE, READABLE | WRITABLE, 10, 0, 127, false, 0, 0, "Program Table LOOP"},  // 12
    {"MON", DWORD_VALUE, READABLE, 10, 1, 11, false, 0, 0, "Monitor"},  // 13
    {"MTSIZE", DWORD_VALUE, READABLE, 10, 0, 0, false, 0, 0, "Motor Capacity"},  // 14
    {"MTTYPE", DWORD_VALUE, READABLE, 10, 0, 0, false, 0, 0, "Motor Type"},  // 15
    {"NEXTT", TEXT, READABLE | WRITABLE, 10, 0, 0, true, 0, 127, "Program Table NEXT"},  // 16
    {"NFB", SIGNED_DWORD, READABLE | SIGNED, 10, 0, 0, false, 0, 0, "Motor Speed"},  // 17
    {"NREF", SIGNED_DWORD, READABLE | SIGNED, 10, 0, 0, false, 0, 0, "Speed Reference"},  // 18
    {"OUT 1", BYTE_VALUE, READABLE, 10, 0, 0, false, 0, 0, "SDGH Side Output"},  // 19
    {"OUT 2", BYTE_VALUE, READABLE, 10, 0, 0, false, 0, 0, "NS600 Side Output"},  // 20
    {"PER", SIGNED_DWORD, READABLE | SIGNED, 10, 0, 0, false, 0, 0, "Position Error"},  // 21
    {"PFB", SIGNED_DWORD, READABLE | SIGNED, 10, 0, 0, false, 0, 0, "Current Motor Position"},  // 22
    {"PGMSTEP", TEXT, READABLE, 10, 0, 0, false, 0, 0, "Program PGMSTEP Pass Through"},  // 23
    {"PGTYPE", DWORD_VALUE, READABLE, 10, 0, 0, false, 0, 0, "PG Type"},  // 24
    {"PGVER", DWORD_VALUE, READABLE, 10, 0, 0, false, 0, 0, "PG Software Version"},  // 25
    {"POS", SIGNED_DWORD, READABLE | SIGNED, 10, 0, 0, false, 0, 0, "Target Position"},  // 26
    {"POST", TEXT, READABLE | WRITABLE, 10, 0, 0, true, 0, 127, "Program Table POS"},  // 27
    {"POUT", TEXT, READABLE, 10, 0, 0, false, 0, 0, "POUT"},  // 28
    {"POUTT", TEXT, READABLE | WRITABLE, 10, 0, 0, true, 0, 127, "Program Table POUT"},  // 29
    {"PRM", SIGNED_DWORD, READABLE | WRITABLE | SIGNED | RESTRICTED, 16, 0, 2088, false, 0, 0, "Parameter"},  // 30
    {"PUN", SIGNED_DWORD, READABLE | SIGNED, 10, 0, 0, false, 0, 0, "Current Issue Position"},  // 31
    {"RDST", SIGNED_DWORD, READABLE | SIGNED, 10, 0, 0, false, 0, 0, "Registration Target Distance"},  // 32
    {"RDSTT", DWORD_VALUE, READABLE | WRITABLE, 10, 0, 127, false, 0, 0, "Program Table RDST"},  // 33
    {"RGRMS", SIGNED_DWORD, READABLE | SIGNED, 10, 0, 0, false, 0, 0, "Regenerative Load Ratio"},  // 34
    {"RPOS", SIGNED_DWORD, READABLE | SIGNED, 10, 0, 0, false, 0, 0, "Registration Target Position"},  // 35
    {"RSPDT", DWORD_VALUE, READABLE | WRITABLE, 10, 0, 127, false, 0, 0, "Program Table RSPD"},  // 36
    {"SPDT", DWORD_VALUE, READABLE | WRITABLE, 10, 0, 127, false, 0, 0, "Program Table SPD"},  // 37
    {"STIFF", DWORD_VALUE, READABLE | WRITABLE, 10, 0, 0, false, 0, 0, "Rigidity"},  // 38
    {"STS", BYTE_VALUE, READABLE | TEXT_SIGN, 10, 0, 0, false, 0, 0, "Status Flag"},  // 39
    {"SVTYPE", DWORD_VALUE, READABLE, 10, 0, 0, false, 0, 0, "SGDH Type Code"},  // 40
    {"SVVER", DWORD_VALUE, READABLE, 10, 0, 0, false, 0, 0, "SGDH Software Version"},  // 41
    {"SVYSPEC", DWORD_VALUE, READABLE, 10, 0, 0, false, 0, 0, "SGDH Y Spec. No."},  // 42
    {"TREF", SIGNED_DWORD, READABLE | SIGNED, 10, 0, 0, false, 0, 0, "Torque Reference"},  // 43
    {"TRM", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 16, 0, 4095, false, 0, 0, "Temporary Parameter"},  // 44
    {"TRMS", SIGNED_DWORD, READABLE | SIGNED, 10, 0, 0, false, 0, 0, "Total Load Ratio"},  // 45
    {"TYPE", DWORD_VALUE, READABLE, 10, 0, 0, false, 0, 0, "NS600 Type Code"},  // 46
    {"VER", DWORD_VALUE, READABLE, 10, 0, 0, false, 0, 0, "NS600 Software Version"},  // 47
    {"YSPEC", DWORD_VALUE, READABLE, 10, 0, 0, false, 0, 0, "NS600 Y Spec. No."},  // 48
    {"ZONENT", DWORD_VALUE, READABLE | WRITABLE, 10, 0, 31, false, 0, 0, "Zone Table ZONEN"},  // 49
    {"ZONEPT", DWORD_VALUE, READABLE | WRITABLE, 10, 0, 31, false, 0, 0, "Zone Table ZONEP"},  // 50
    {"ABSPGRES", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Absolute PG Reset"},  // 51
    {"ALMTRCCLR", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Alarm Trace Clear"},  // 52
    {"ARES", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Alarm Reset"},  // 53
    {"CURZERO", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Motor Current Zero Adjustment"},  // 54
    {"HOLD", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Positioning Interruption"},  // 55
    {"INERTIA", DWORD_VALUE, READABLE, 10, 0, 0, false, 0, 0, "Auto-tuning Inertia Display"},  // 56
    {"JSPDINIT", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "JOG Speed Table Initialization"},  // 57
    {"JSPDSTORE", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "JOG Speed Table Save"},  // 58
    {"MLTLIMSET", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Multi Turn Limit Setting"},  // 59
    {"PGMINIT", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Program Initialization"},  // 60
    {"PGMRES", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Program Reset"},  // 61
    {"PGMSTORE", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Program Table Save"},  // 62
    {"PRMINIT", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Parameter Initialization"},  // 63
    {"RES", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Reset"},  // 64
    {"RS", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Pos Start with Registration"},  // 65
    {"SKIP", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Pos Stop"},  // 66
    {"ST", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Pos Start"},  // 67
    {"START", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Program Operation Restart"},  // 68
    {"STIFF", TEXT, WRITABLE | COMMAND, 10, 1, 13, false, 0, 0, "Rigidity Reservation"},  // 69
    {"STOP", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Program Operation Interruption"},  // 70
    {"SVOFF", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Servo OFF"},  // 71
    {"SVON", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Servo ON"},  // 72
    {"TUNESTORE", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Auto-tuning Inertia Save"},  // 73
    {"ZONEINIT", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "ZONE Table Initialization"},  // 74
    {"ZONESTORE", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "ZONE Table Save"},  // 75
    {"ZRN", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Homing Start"},  // 76
    {"ACC", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Acceleration Reservation"},  // 77
    {"DEC", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Deceleration Reservation"},  // 78
    {"IN2TEST", TEXT, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Input Signal Reservation"},  // 79
    {"JOGP", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Jog Forward"},  // 80
    {"JOGN", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Jog Reverse"},  // 81
    {"OUT2TEST", TEXT, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Output Signal Reservation"},  // 82
    {"POS", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Target Position Reserv Absolute"},  // 83
    {"POSA", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Target Position Reserv Absolute"},  // 84
    {"POSI", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Target Position Reserv Relative"},  // 85
    {"POUT", TEXT, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "POUT Reservation"},  // 86
    {"RDST", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Registration Distance Reservation"},  // 87
    {"RS", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Positioning Start w/ Registration"},  // 88
    {"RSA", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Positioning Start w/ Registration"},  // 89
    {"RSI", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Positioning Start (Relative)w/ Reg"},  // 90
    {"RSPD", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Registration Speed Reservation"},  // 91
    {"SPD", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Positioning Speed Reservation"},  // 92
    {"ST", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Positioning Start (Absolute Pos)"},  // 93
    {"STA", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Positioning Start (Absolute Pos)"},  // 94
    {"START", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Program Operation Start"},  // 95
    {"STI", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Positioning Start (Relative)"},  // 96
    {"RJOGP", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Jog Forward w/ registration (Rel)"},  // 97
    {"RJOGN", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Jog Reverse w/ registration (Rel)"},  // 98
    {"ZSET", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 0, false, 0, 0, "Coordinates Setting"},  // 99
    {"POSTA", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 127, false, 0, 0, "Program Table POS Absolute"},  // 100
    {"POSTI", SIGNED_DWORD, READABLE | WRITABLE | SIGNED, 10, 0, 127, false, 0, 0, "Program Table POS Incremental"},  // 101
    {"IN2TESTEND", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Clear IN2TEST command"},  // 102
    {"OUT2TESTEND", TEXT, WRITABLE | COMMAND, 10, 0, 0, false, 0, 0, "Clear OUT2TEST command"},  // 103
}};

}  // namespace

const Record* RecordOf(WORD id) { return id >= 1 && id <= kRecordCount ? &kRecords[id - 1u] : nullptr; }

BYTE ElementSizeOf(ValueType type) {
    constexpr BYTE sizes[] = {0, 1, 2, 2, 4, 4, 1};
    return type <= TEXT ? sizes[type] : 0;
}

bool HasOffsetRange(const Record& record) { return record.lastOffset > record.firstOffset; }

}  // namespace plc::indexer
