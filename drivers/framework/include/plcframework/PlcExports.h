// The export interface of every controller plug-in: plain C functions under
// their undecorated names. Hosts look them up by name; the editor binds a few
// by ordinal (see OrdinalTable.cpp). Records are owned by the host; a plug-in
// reads and fills them in place.
#pragma once

#include "_tagDEFIELD.h"
#include "AlarmDlgRecord.h"
#include "PlcPrintRequest.h"
#include "mec/PlcSetupDlgRecord.h"
#include "sDISPFORMAT.h"
#include "sP32TAG.h"
#include "sPROJECT.h"
#include "sSETUPNETINFO.h"
#include "sSPROTINFO.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/exports.h"
#include "win32/types.h"

// The framework's definitions are weak: a family that gives an export its
// own body defines it in its table source and the linker takes that one.
#define PLC_OVERRIDABLE __attribute__((weak))

// --- identity and frame -----------------------------------------------------
WIN32_EXPORT DWORD ExpGetPLCType();
WIN32_EXPORT BOOL ExpGetDriverCapability(DWORD* capability);
WIN32_EXPORT BOOL ExpIsGenericTagImportSupported(DWORD* capability);
WIN32_EXPORT WORD ExpGetSizeofP32Tag();

// --- tag import -----------------------------------------------------------------
// Loads the tag file dialog's filter text; the length copied.
WIN32_EXPORT int ExpGetCustomTagFileFilters(char* buffer, UINT length);
// Parses `length` bytes of a tag file into the block of sP32TAG records and
// returns the (possibly moved) block, never null when a block was given; the
// caller frees it with std::free.
WIN32_EXPORT void* ExpParseCustomTagFileExt(char* contents, uPLCSETUP* setup, void* block, LONG length, LONG* count,
                                            BYTE option);
WIN32_EXPORT void* ExpParseCustomTagFile(char* contents, uPLCSETUP* setup, void* block, LONG length, LONG* count);

// --- controller setup and models ----------------------------------------------
WIN32_EXPORT BOOL InitPlcDefaults(sTARGSETUP* target, uPLCSETUP* network, uPLCSETUP* setup, tagFIELDREC* field,
                                  WORD request);
// The start offset of the laid-out blocks in the low 16 bits.
WIN32_EXPORT DWORD ExpSetModelUpdateAreas(uPLCADR* address, sTARGSETUP* target, uPLCSETUP* setup, WORD flags);
WIN32_EXPORT BOOL IsRDADefault(void* first, void* second);
WIN32_EXPORT BOOL ExpGetModelName(sSETUPNETINFO* setup, WORD nodeKey, char* buffer, int size);
WIN32_EXPORT LONG ExpGetModelIDandNameArrays(uPLCSETUP* setup, int* ids, char* names);
WIN32_EXPORT void ExpSetPLCModel(int model, uPLCSETUP* setup);
WIN32_EXPORT DWORD ExpConvertPLCStringProject2PLC(char* text, sPROJECT* project);
WIN32_EXPORT const char* ExpConvertPLCStringPLC2Project(const char* stored, sPROJECT* project);

// The controller setup dialog (template 500) on the host's 632-byte record: 1 OK, 0 Cancel.
WIN32_EXPORT BOOL ExecPlcSetupDlg(HWND owner, PlcSetupDlgRecord* record);
WIN32_EXPORT INT_PTR PLCSetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The reference page: procedure, refresh from the field record, and attaching it
// through the host's page-creation callback (module, template, parent, procedure,
// parameter, cookie).
WIN32_EXPORT INT_PTR DefineLocalDBProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
WIN32_EXPORT BOOL ExpInitFieldControls(HWND page, _tagDEFIELD* context, int change);
WIN32_EXPORT int AttachPLCFieldDialog(_tagDEFIELD* context,
                                      int (*createPage)(HINSTANCE, LPCSTR, HWND, INT_PTR (*)(HWND, UINT, WPARAM, LPARAM),
                                                        LPARAM, DWORD),
                                      void* secondCallback, DWORD cookie);
WIN32_EXPORT BOOL PaintItem(void* item);
// The "Define Field" dialog: 1 OK, 0 Cancel or a refused context, 0x8000 Delete, -1 without its template.
WIN32_EXPORT INT_PTR ExecPLCFieldDlg(HWND parent, _tagDEFIELD* context);
WIN32_EXPORT INT_PTR DefineDBProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The alarm list dialog "AlarmDlg" over the project's alarm table: 1 OK, 0 Cancel or failure.
WIN32_EXPORT DWORD ExecAlarmDlg(HWND parent, AlarmDlgRecord* record);
WIN32_EXPORT INT_PTR AlarmProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// --- panel-side driver --------------------------------------------------------
WIN32_EXPORT LONG GetQuenBinaryResource(char** data, sSPROTINFO* header);
WIN32_EXPORT DWORD GetQuenBinaryResourceSize(sSPROTINFO* header);
WIN32_EXPORT BOOL FreeQuenBinaryResource();

// --- address text and tags ------------------------------------------------------
WIN32_EXPORT BOOL ExpGetLogicalTag(char* text, uPLCSETUP* setup, uPLCADR* address);
WIN32_EXPORT BOOL ExpSetLogicalTag(char* text, uPLCSETUP* setup, uPLCADR* address);
WIN32_EXPORT BOOL ExpWriteLogicalAddressString(char* text, sPROJECT* project, uPLCSETUP* setup, uPLCADR* address,
                                               BYTE width, int blockForm, int noTag);
WIN32_EXPORT BOOL ExpDecodeLogicalAddressString(char* text, sPROJECT* project, uPLCSETUP* setup,
                                                uPLCADR* address, BYTE width, int blockForm, int noTag);
WIN32_EXPORT BOOL ExpValidatePLCAddress(uPLCADR* address, uPLCSETUP* setup, sPROJECT* project, BYTE flag);
WIN32_EXPORT BOOL ExpIsValidAddressAndDataFormat(_tagDEFIELD* context, uPLCADR* address, WORD format);
WIN32_EXPORT LONG MoveProjectAddress(uPLCADR* address, uPLCSETUP* setup, int blockForm, int direction, LONG count,
                                     int check);
WIN32_EXPORT BOOL ExpFixNumericbase(uPLCSETUP* setup, tagFIELDREC* field);
WIN32_EXPORT BOOL TagCheckFunction(uPLCADR* first, uPLCADR* second, LONG value);
WIN32_EXPORT void SetToTagAddress(uPLCADR* field, const uPLCADR* tag, uPLCSETUP* setup);
// context: the tag context record (field record address at 44, setup address at 52, usage mask at 60).
WIN32_EXPORT BOOL IsTagContextValid(const BYTE* context, const uPLCADR* tag);
// data: a memory handle, or (isPointer) a 32-bit pointer value; answers the element type's query.
// request: the virtual address of the host's sELEMENTREQUEST (0 none).
WIN32_EXPORT DWORD GetProjectElement(DWORD data, WORD isPointer, WORD type, DWORD request);

// --- data formats -------------------------------------------------------------
WIN32_EXPORT BOOL ExpIsFormatSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD fieldClass,
                                       int mask);
WIN32_EXPORT BOOL ExpIsReadWriteSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD fieldClass);
WIN32_EXPORT BOOL ExpIsNumericBaseSupported(uPLCSETUP* setup, WORD displayType, WORD base, uPLCADR* address,
                                            WORD fieldClass);
WIN32_EXPORT BOOL ExpIsFixedPointSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD base,
                                           WORD fieldClass);
WIN32_EXPORT BOOL ExpIsScalingSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD fieldClass);
WIN32_EXPORT BOOL ExpIsSignedUnsignedSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address,
                                               WORD fieldClass, WORD base);
// Sets the display format's signed flag and the family's signed byte; returns the record.
WIN32_EXPORT tagFIELDREC* ExpOnSignedUnsigned(tagFIELDREC* field, int isSigned);
WIN32_EXPORT void ExpResetDataFormat(void* unused, uPLCADR* address, uPLCSETUP* setup, sDISPFORMAT* display,
                                     WORD fieldClass);
WIN32_EXPORT DWORD ExpGetDataFormat(uPLCADR* address);
WIN32_EXPORT DWORD ExpSetDataFormat(uPLCADR* address, WORD format);
WIN32_EXPORT int ExpGetDataFormatStringFromId(WORD format, char* buffer, int size);
WIN32_EXPORT DWORD ExpGetDataFormatIdFromString(const char* text);
WIN32_EXPORT DWORD ExpGetPreferredDataFormat(uPLCSETUP* setup, uPLCADR* address);
WIN32_EXPORT BOOL ExpIsASCIIDataFormat(uPLCADR* address);

// --- neutral addresses and protocol parameters --------------------------------------
WIN32_EXPORT DWORD ExpGetGALength();
WIN32_EXPORT DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw,
                                                int length);
WIN32_EXPORT DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm,
                                                int length, int panelLength);
// record: 13 bytes (family bytes 0-9, model at 10, node and node-set bit 15 at 11).
WIN32_EXPORT DWORD ExpConvertLocalProtocParamProject2PLC(BYTE* record, uPLCSETUP* setup, BYTE* context);
WIN32_EXPORT DWORD ExpConvertLocalProtocParamPLC2Project(BYTE* record, uPLCSETUP* setup, void* unused);

// The neutral forms of a field (pair: class in bits 0-5, word swap bit 6, byte swap bit 7; then
// the bit number, the string length or the sub-kind 0 signed, 1 unsigned, 2 BCD, 3 float).
WIN32_EXPORT DWORD ExpConvertDataFormProject2PLC(uPLCADR* address, int isSigned, int bit, int length, BYTE* pair);
WIN32_EXPORT DWORD ExpConvertDataFormPLC2Project(uPLCADR* address, sDISPFORMAT* display, BYTE* pair, int code);
WIN32_EXPORT DWORD ExpConvertAttributeDataFormPLC2Project(uPLCADR* address, sDISPFORMAT* display, BYTE* pair);
WIN32_EXPORT DWORD ExpConvertDisplayFormProject2PLC(uPLCADR* address, sDISPFORMAT* display, int size1, int size2,
                                                    BYTE* code, BYTE* a, BYTE* b);
WIN32_EXPORT DWORD ExpConvertDisplayFormPLC2Project(uPLCADR* address, sDISPFORMAT* display, BYTE* size1, BYTE* size2,
                                                    int code, int a, int b);
WIN32_EXPORT DWORD ExpConvertMaxMinProject2PLC(BYTE* block, sDISPFORMAT* display, int formClass, int code, int scale,
                                               BYTE* pair);
WIN32_EXPORT DWORD ExpConvertMaxMinPLC2Project(BYTE* block, sDISPFORMAT* display, int formClass, int code, int scale,
                                               BYTE* pair);
// value: the value, or for the text class the address of the text.
WIN32_EXPORT DWORD ExpConvertRecDefProject2PLC(BYTE* out, DWORD_PTR value, sDISPFORMAT* display, BYTE* pair, int code);
// out: a 32-bit value, or for the text class a buffer of length + 1 characters.
WIN32_EXPORT DWORD ExpConvertRecDefPLC2Project(BYTE* in, void* out, sDISPFORMAT* display, BYTE* pair, int code);
// block: the 4-byte reserved-area head, then the 13-byte local block.
WIN32_EXPORT DWORD ExpConvertProtocParamProject2PLC(BYTE* block, sTARGSETUP* target);
WIN32_EXPORT DWORD ExpConvertProtocParamPLC2Project(BYTE* block, sTARGSETUP* target);
WIN32_EXPORT DWORD ExpConvertCommParamProject2PLC(BYTE* out, BYTE* in);
WIN32_EXPORT DWORD ExpConvertCommParamPLC2Project(BYTE* in, BYTE* out);

// --- read optimisation and datagrams ------------------------------------------------
WIN32_EXPORT DWORD ExpOptimizationSupported(uPLCSETUP* setup, tagFIELDREC* field, BYTE* count);
WIN32_EXPORT DWORD ExpNumBytesForOptimization(uPLCSETUP* setup, uPLCADR* address);
WIN32_EXPORT WORD SetMaxOptMsgLen(WORD length);
WIN32_EXPORT DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second);
WIN32_EXPORT DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP* setup, DWORD length, DWORD value,
                                                   DWORD* lengthOut);
WIN32_EXPORT DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP* setup);
// The datagram exports take the codec's message entry and the byte that
// receives a datagram's data length inside the image block; the handle
// ExpCreateNewDataGram answers is the datagram's 1-based number.
WIN32_EXPORT DWORD ExpCreateNewDataGram(BYTE* message, BYTE* lengthByte, WORD* messageCount, WORD* totalCount,
                                        DWORD key, uPLCSETUP* setup, DWORD flag, BYTE* secondAddress,
                                        BYTE* address);
WIN32_EXPORT DWORD ExpPlaceDataItemInDataGram(DWORD valueBytes, BYTE* address, BYTE* message, BYTE* lengthByte,
                                              WORD* messageCount, WORD* totalCount, DWORD key, DWORD value,
                                              uPLCSETUP* setup);
WIN32_EXPORT DWORD ExpPlaceDataGramsInProjectFile(BYTE* image, DWORD position);
WIN32_EXPORT void ExpAlignPointersToDataGrams(LONG shift);
WIN32_EXPORT DWORD ExpDataItemInDataGram(BYTE* message, DWORD flag, BYTE* image, uPLCSETUP* setup, BYTE* address,
                                         DWORD* offset);
WIN32_EXPORT DWORD ExpPutSpecialFile(void* project, void* image, DWORD length);
WIN32_EXPORT DWORD ExpGetSlaveIDFromGA(BYTE* panel, uPLCSETUP* setup, WORD* id);
WIN32_EXPORT DWORD ExpGetSetGATagIndex(BYTE* panel, int set, DWORD value, DWORD length);
WIN32_EXPORT DWORD ExpIsWriteOptimizationSupported(uPLCSETUP* setup, tagFIELDREC* field, BYTE* count);
WIN32_EXPORT DWORD ExpNumBytesForWriteOptimization(uPLCSETUP* setup, uPLCADR* address);

// --- printout ------------------------------------------------------------------
// One piece (section) of the controller part of the project printout.
WIN32_EXPORT DWORD PlcPrint(PlcPrintRequest* request);

// --- limits and scaling -----------------------------------------------------------
WIN32_EXPORT BOOL ExpConvertString2MaxMin(sDISPFORMAT* display, DWORD* value, char* text, uPLCADR* address,
                                          int action);
// Writes at most kLimitTextSize bytes (terminator included) and returns the text.
WIN32_EXPORT char* ExpConvertMaxMin2String(sDISPFORMAT* display, DWORD value, char* text, uPLCADR* address);
WIN32_EXPORT void ExpValidateMaxMin(sDISPFORMAT* display, DWORD* maximum, DWORD* minimum, uPLCADR* address,
                                    int reset, int moveMaximum);
WIN32_EXPORT BOOL ExpConvertString2ScaleFac(int type, sDISPFORMAT* display, DWORD* value, char* text,
                                            uPLCADR* address);
WIN32_EXPORT char* ExpConvertScaleFac2String(int type, sDISPFORMAT* display, DWORD value, char* text,
                                             uPLCADR* address);
WIN32_EXPORT BOOL ExpValidateScaleFac(int type, sDISPFORMAT* display, DWORD* value, uPLCADR* address);
