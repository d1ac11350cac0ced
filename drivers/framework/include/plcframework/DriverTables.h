// Bound-checked accessors of the driver description. Every accessor checks
// its ids first (models, areas and formats are numbered from 1) and answers
// the documented fallback for an id outside the tables.
#pragma once

#include "plcframework/DriverDescription.h"

namespace plc {

// The family's ids of the formats the framework treats specially.
WORD FormatBit();
WORD FormatByte();
WORD FormatWord();
WORD FormatDoubleWord();
WORD FormatAscii();

bool IsValidModel(WORD model);
bool IsValidArea(WORD area);
bool IsValidFormat(WORD format);
WORD ModelOf(const uPLCSETUP* setup);  // 0 for a null setup

// Per model.
BOOL GetModelPlcString(WORD model, char* destination);  // destination holds 21 bytes
BYTE GetModelDefaultBaudRate(WORD model);
BYTE GetModelDefaultParity(WORD model);
BYTE GetModelDefaultDataBits(WORD model);
BYTE GetModelDefaultStopBits(WORD model);
BYTE GetModelMinNode(WORD model);
BYTE GetModelMaxNode(WORD model);
BYTE GetDefaultPlcNode(WORD model);
WORD GetModelDefaultArea(WORD model);  // 1 for an invalid model
WORD GetModelRdaArea(WORD model);      // the family's fallback area for an invalid model
WORD GetModelDefaultBlock(WORD model); // 0 for an invalid model
// Masks of -1 (keys, panel, controller, alarms) read that group as 0.
void GetModelRdaElementDefaults(WORD model, BYTE out[kRdaElementCount], SHORT keyMask, SHORT panelMask,
                                SHORT controllerMask, SHORT alarmMask);
void GetModelRdaParams(WORD model, BYTE out[kRdaParamCount]);
BOOL GetModelRdaDefaultDword(WORD model, DWORD* out);
BOOL GetModelRdaDefaultBlock(WORD model, BYTE out[kRdaBlockSize]);
char GetBitSeparatorChar(WORD model);  // a blank for an invalid model
WORD GetDefaultModel();

// Per model and area.
BOOL IsAreaAvailable(WORD model, WORD area);
BOOL IsAreaAvailableSpecial(WORD model, WORD area);
WORD GetAreaDefaultFormat(WORD model, WORD area);
WORD GetAreaSecondFormat(WORD model, WORD area);  // 0: none
DWORD GetAreaMinOffset(WORD model, WORD area);
DWORD GetAreaMaxOffset(WORD model, WORD area);
DWORD GetAreaValidMinOffset(WORD model, WORD area);
DWORD GetAreaValidMaxOffset(WORD model, WORD area);
WORD GetAreaMinBlockNumber(WORD model, WORD area);
WORD GetAreaMaxBlockNumber(WORD model, WORD area);
// Radix of the area's block numbers in texts; 0 when the offset's applies.
BYTE GetAreaBlockRadix(WORD model, WORD area);
WORD GetAreaMinChannel(WORD model, WORD area);
WORD GetAreaMaxChannel(WORD model, WORD area);
BYTE GetAreaChannelRadix(WORD model, WORD area);        // 10 outside the tables
WORD GetAreaMinSetpointGroup(WORD model, WORD area);
WORD GetAreaMaxSetpointGroup(WORD model, WORD area);
BYTE GetAreaSetpointGroupRadix(WORD model, WORD area);  // 10 outside the tables
WORD GetAreaMinSegment(WORD model, WORD area);
WORD GetAreaMaxSegment(WORD model, WORD area);
WORD GetAreaMinByteBoolean(WORD model, WORD area);
WORD GetAreaMaxByteBoolean(WORD model, WORD area);
BYTE GetAreaDecimalRadix(WORD model, WORD area);        // 10: the segment's and the flag's
BOOL IsAreaWithoutSign(WORD model, WORD area);
BYTE GetAreaElementSize(WORD model, WORD area);
BYTE GetAreaWordSize(WORD model, WORD area);
BYTE GetAreaOffsetRadix(WORD model, WORD area);  // 10 outside the tables
WORD GetAreaProjectCode(WORD model, WORD area);
LONG GetAreaOffsetBias(WORD model, WORD area);
BOOL IsAreaByteSwapped(WORD model, WORD area);
BYTE GetAreaReadSpan(WORD model, WORD area);
BYTE GetAreaMaxReadSpan(WORD model, WORD area);
WORD GetAreaWriteBlockSize(WORD model, WORD area);
bool AreaReportedOnLeave(WORD model, WORD area);
bool AreaMarkedOnLeave(WORD model, WORD area);
WORD GetAreaRdaStart(WORD model, WORD area);
BOOL IsFormatOptimizable(WORD model, WORD format, WORD area);

// Per format.
BYTE GetFormatByteSize(WORD format);
BOOL IsFormatBCD(WORD format);
BOOL IsFormatFloat(WORD format);
BOOL GetFormatSwapFlag(WORD format);
BYTE GetFormatProjectCode(WORD format);

}  // namespace plc
