#pragma once
// The OPC Data Access 2.0 custom interfaces, their structures, identifiers
// and qualities, for the server and for its clients.

#include <com/objbase.h>
#include <com/objidl.h>
#include <com/ocidl.h>
#include <opcda/opcerror.h>

// The component category every DA 2.0 server registers itself in.
inline constexpr CATID CATID_OPCDAServer10{0x63D5F430, 0xCFE4, 0x11D1, {0xB2, 0xC8, 0x00, 0x60, 0x08, 0x3B, 0xA1, 0xFB}};
inline constexpr CATID CATID_OPCDAServer20{0x63D5F432, 0xCFE4, 0x11D1, {0xB2, 0xC8, 0x00, 0x60, 0x08, 0x3B, 0xA1, 0xFB}};

#define PAV_OPC_IID(name, first) \
    inline constexpr IID name{first, 0x011E, 0x11D0, {0x96, 0x75, 0x00, 0x20, 0xAF, 0xD8, 0xAD, 0xB3}}
PAV_OPC_IID(IID_IOPCServer, 0x39C13A4D);
PAV_OPC_IID(IID_IOPCServerPublicGroups, 0x39C13A4E);
PAV_OPC_IID(IID_IOPCBrowseServerAddressSpace, 0x39C13A4F);
PAV_OPC_IID(IID_IOPCGroupStateMgt, 0x39C13A50);
PAV_OPC_IID(IID_IOPCPublicGroupStateMgt, 0x39C13A51);
PAV_OPC_IID(IID_IOPCSyncIO, 0x39C13A52);
PAV_OPC_IID(IID_IOPCAsyncIO, 0x39C13A53);
PAV_OPC_IID(IID_IOPCItemMgt, 0x39C13A54);
PAV_OPC_IID(IID_IEnumOPCItemAttributes, 0x39C13A55);
PAV_OPC_IID(IID_IOPCDataCallback, 0x39C13A70);
PAV_OPC_IID(IID_IOPCAsyncIO2, 0x39C13A71);
PAV_OPC_IID(IID_IOPCItemProperties, 0x39C13A72);
#undef PAV_OPC_IID
inline constexpr IID IID_IOPCShutdown{0xF31DFDE1, 0x07B6, 0x11D2, {0xB2, 0xD8, 0x00, 0x60, 0x08, 0x3B, 0xA1, 0xFB}};
inline constexpr IID IID_IOPCCommon{0xF31DFDE2, 0x07B6, 0x11D2, {0xB2, 0xD8, 0x00, 0x60, 0x08, 0x3B, 0xA1, 0xFB}};

using OPCHANDLE = DWORD;
using LPWSTR_OPC = OLECHAR*;
using LPCWSTR_OPC = const OLECHAR*;

constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x800;

enum OPCDATASOURCE { OPC_DS_CACHE = 1, OPC_DS_DEVICE = 2 };
enum OPCBROWSETYPE { OPC_BRANCH = 1, OPC_LEAF = 2, OPC_FLAT = 3 };
enum OPCNAMESPACETYPE { OPC_NS_HIERARCHIAL = 1, OPC_NS_FLAT = 2 };
enum OPCBROWSEDIRECTION { OPC_BROWSE_UP = 1, OPC_BROWSE_DOWN = 2, OPC_BROWSE_TO = 3 };
enum OPCEUTYPE { OPC_NOENUM = 0, OPC_ANALOG = 1, OPC_ENUMERATED = 2 };
enum OPCSERVERSTATE {
    OPC_STATUS_RUNNING = 1,
    OPC_STATUS_FAILED = 2,
    OPC_STATUS_NOCONFIG = 3,
    OPC_STATUS_SUSPENDED = 4,
    OPC_STATUS_TEST = 5,
};
enum OPCENUMSCOPE {
    OPC_ENUM_PRIVATE_CONNECTIONS = 1,
    OPC_ENUM_PUBLIC_CONNECTIONS = 2,
    OPC_ENUM_ALL_CONNECTIONS = 3,
    OPC_ENUM_PRIVATE = 4,
    OPC_ENUM_PUBLIC = 5,
    OPC_ENUM_ALL = 6,
};

constexpr DWORD OPC_READABLE = 0x1;
constexpr DWORD OPC_WRITEABLE = 0x2;

// Qualities: the bit field QQSSSSLL.
constexpr WORD OPC_QUALITY_MASK = 0xC0;
constexpr WORD OPC_STATUS_MASK = 0xFC;
constexpr WORD OPC_LIMIT_MASK = 0x03;
constexpr WORD OPC_QUALITY_BAD = 0x00;
constexpr WORD OPC_QUALITY_UNCERTAIN = 0x40;
constexpr WORD OPC_QUALITY_GOOD = 0xC0;
constexpr WORD OPC_QUALITY_CONFIG_ERROR = 0x04;
constexpr WORD OPC_QUALITY_NOT_CONNECTED = 0x08;
constexpr WORD OPC_QUALITY_DEVICE_FAILURE = 0x0C;
constexpr WORD OPC_QUALITY_SENSOR_FAILURE = 0x10;
constexpr WORD OPC_QUALITY_LAST_KNOWN = 0x14;
constexpr WORD OPC_QUALITY_COMM_FAILURE = 0x18;
constexpr WORD OPC_QUALITY_OUT_OF_SERVICE = 0x1C;
constexpr WORD OPC_QUALITY_LAST_USABLE = 0x44;
constexpr WORD OPC_QUALITY_SENSOR_CAL = 0x50;
constexpr WORD OPC_QUALITY_EGU_EXCEEDED = 0x54;
constexpr WORD OPC_QUALITY_SUB_NORMAL = 0x58;
constexpr WORD OPC_QUALITY_LOCAL_OVERRIDE = 0xD8;

struct OPCSERVERSTATUS {
    FILETIME ftStartTime;
    FILETIME ftCurrentTime;
    FILETIME ftLastUpdateTime;
    OPCSERVERSTATE dwServerState;
    DWORD dwGroupCount;
    DWORD dwBandWidth;
    WORD wMajorVersion;
    WORD wMinorVersion;
    WORD wBuildNumber;
    WORD wReserved;
    OLECHAR* szVendorInfo;
};

struct OPCITEMDEF {
    OLECHAR* szAccessPath;
    OLECHAR* szItemID;
    BOOL bActive;
    OPCHANDLE hClient;
    DWORD dwBlobSize;
    BYTE* pBlob;
    VARTYPE vtRequestedDataType;
    WORD wReserved;
};

struct OPCITEMRESULT {
    OPCHANDLE hServer;
    VARTYPE vtCanonicalDataType;
    WORD wReserved;
    DWORD dwAccessRights;
    DWORD dwBlobSize;
    BYTE* pBlob;
};

struct OPCITEMSTATE {
    OPCHANDLE hClient;
    FILETIME ftTimeStamp;
    WORD wQuality;
    WORD wReserved;
    VARIANT vDataValue;
};

struct OPCITEMATTRIBUTES {
    OLECHAR* szAccessPath;
    OLECHAR* szItemID;
    BOOL bActive;
    OPCHANDLE hClient;
    OPCHANDLE hServer;
    DWORD dwAccessRights;
    DWORD dwBlobSize;
    BYTE* pBlob;
    VARTYPE vtRequestedDataType;
    VARTYPE vtCanonicalDataType;
    OPCEUTYPE dwEUType;
    VARIANT vEUInfo;
};

struct IEnumString : IUnknown {
    virtual HRESULT Next(ULONG celt, OLECHAR** rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumString** ppenum) = 0;

protected:
    ~IEnumString() = default;
};
inline constexpr IID IID_IEnumString{0x00000101, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IEnumUnknown{0x00000100, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IOPCServer : IUnknown {
    virtual HRESULT AddGroup(LPCWSTR_OPC szName, BOOL bActive, DWORD dwRequestedUpdateRate, OPCHANDLE hClientGroup,
                             LONG* pTimeBias, FLOAT* pPercentDeadband, DWORD dwLCID, OPCHANDLE* phServerGroup,
                             DWORD* pRevisedUpdateRate, REFIID riid, IUnknown** ppUnk) = 0;
    virtual HRESULT GetErrorString(HRESULT dwError, LCID dwLocale, OLECHAR** ppString) = 0;
    virtual HRESULT GetGroupByName(LPCWSTR_OPC szName, REFIID riid, IUnknown** ppUnk) = 0;
    virtual HRESULT GetStatus(OPCSERVERSTATUS** ppServerStatus) = 0;
    virtual HRESULT RemoveGroup(OPCHANDLE hServerGroup, BOOL bForce) = 0;
    virtual HRESULT CreateGroupEnumerator(OPCENUMSCOPE dwScope, REFIID riid, IUnknown** ppUnk) = 0;

protected:
    ~IOPCServer() = default;
};

struct IOPCCommon : IUnknown {
    virtual HRESULT SetLocaleID(LCID dwLcid) = 0;
    virtual HRESULT GetLocaleID(LCID* pdwLcid) = 0;
    virtual HRESULT QueryAvailableLocaleIDs(DWORD* pdwCount, LCID** pdwLcid) = 0;
    virtual HRESULT GetErrorString(HRESULT dwError, OLECHAR** ppString) = 0;
    virtual HRESULT SetClientName(LPCWSTR_OPC szName) = 0;

protected:
    ~IOPCCommon() = default;
};

struct IOPCShutdown : IUnknown {
    virtual HRESULT ShutdownRequest(LPCWSTR_OPC szReason) = 0;

protected:
    ~IOPCShutdown() = default;
};

struct IOPCItemProperties : IUnknown {
    virtual HRESULT QueryAvailableProperties(LPWSTR_OPC szItemID, DWORD* pdwCount, DWORD** ppPropertyIDs,
                                             OLECHAR*** ppDescriptions, VARTYPE** ppvtDataTypes) = 0;
    virtual HRESULT GetItemProperties(LPWSTR_OPC szItemID, DWORD dwCount, DWORD* pdwPropertyIDs, VARIANT** ppvData,
                                      HRESULT** ppErrors) = 0;
    virtual HRESULT LookupItemIDs(LPWSTR_OPC szItemID, DWORD dwCount, DWORD* pdwPropertyIDs,
                                  OLECHAR*** ppszNewItemIDs, HRESULT** ppErrors) = 0;

protected:
    ~IOPCItemProperties() = default;
};

struct IOPCBrowseServerAddressSpace : IUnknown {
    virtual HRESULT QueryOrganization(OPCNAMESPACETYPE* pNameSpaceType) = 0;
    virtual HRESULT ChangeBrowsePosition(OPCBROWSEDIRECTION dwBrowseDirection, LPCWSTR_OPC szString) = 0;
    virtual HRESULT BrowseOPCItemIDs(OPCBROWSETYPE dwBrowseFilterType, LPCWSTR_OPC szFilterCriteria,
                                     VARTYPE vtDataTypeFilter, DWORD dwAccessRightsFilter, IEnumString** ppIEnumString) = 0;
    virtual HRESULT GetItemID(LPWSTR_OPC szItemDataID, OLECHAR** szItemID) = 0;
    virtual HRESULT BrowseAccessPaths(LPCWSTR_OPC szItemID, IEnumString** ppIEnumString) = 0;

protected:
    ~IOPCBrowseServerAddressSpace() = default;
};

struct IOPCGroupStateMgt : IUnknown {
    virtual HRESULT GetState(DWORD* pUpdateRate, BOOL* pActive, OLECHAR** ppName, LONG* pTimeBias,
                             FLOAT* pPercentDeadband, DWORD* pLCID, OPCHANDLE* phClientGroup,
                             OPCHANDLE* phServerGroup) = 0;
    virtual HRESULT SetState(DWORD* pRequestedUpdateRate, DWORD* pRevisedUpdateRate, BOOL* pActive, LONG* pTimeBias,
                             FLOAT* pPercentDeadband, DWORD* pLCID, OPCHANDLE* phClientGroup) = 0;
    virtual HRESULT SetName(LPCWSTR_OPC szName) = 0;
    virtual HRESULT CloneGroup(LPCWSTR_OPC szName, REFIID riid, IUnknown** ppUnk) = 0;

protected:
    ~IOPCGroupStateMgt() = default;
};

struct IEnumOPCItemAttributes : IUnknown {
    virtual HRESULT Next(ULONG celt, OPCITEMATTRIBUTES** ppItemArray, ULONG* pceltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumOPCItemAttributes** ppEnumItemAttributes) = 0;

protected:
    ~IEnumOPCItemAttributes() = default;
};

struct IOPCItemMgt : IUnknown {
    virtual HRESULT AddItems(DWORD dwCount, OPCITEMDEF* pItemArray, OPCITEMRESULT** ppAddResults,
                             HRESULT** ppErrors) = 0;
    virtual HRESULT ValidateItems(DWORD dwCount, OPCITEMDEF* pItemArray, BOOL bBlobUpdate,
                                  OPCITEMRESULT** ppValidationResults, HRESULT** ppErrors) = 0;
    virtual HRESULT RemoveItems(DWORD dwCount, OPCHANDLE* phServer, HRESULT** ppErrors) = 0;
    virtual HRESULT SetActiveState(DWORD dwCount, OPCHANDLE* phServer, BOOL bActive, HRESULT** ppErrors) = 0;
    virtual HRESULT SetClientHandles(DWORD dwCount, OPCHANDLE* phServer, OPCHANDLE* phClient,
                                     HRESULT** ppErrors) = 0;
    virtual HRESULT SetDatatypes(DWORD dwCount, OPCHANDLE* phServer, VARTYPE* pRequestedDatatypes,
                                 HRESULT** ppErrors) = 0;
    virtual HRESULT CreateEnumerator(REFIID riid, IUnknown** ppUnk) = 0;

protected:
    ~IOPCItemMgt() = default;
};

struct IOPCSyncIO : IUnknown {
    virtual HRESULT Read(OPCDATASOURCE dwSource, DWORD dwCount, OPCHANDLE* phServer, OPCITEMSTATE** ppItemValues,
                         HRESULT** ppErrors) = 0;
    virtual HRESULT Write(DWORD dwCount, OPCHANDLE* phServer, VARIANT* pItemValues, HRESULT** ppErrors) = 0;

protected:
    ~IOPCSyncIO() = default;
};

// OPC DA 1.0 asynchronous I/O: the results come back through the group's
// IDataObject advise connection that dwConnection names.
struct IOPCAsyncIO : IUnknown {
    virtual HRESULT Read(DWORD dwConnection, OPCDATASOURCE dwSource, DWORD dwCount, OPCHANDLE* phServer,
                         DWORD* pTransactionID, HRESULT** ppErrors) = 0;
    virtual HRESULT Write(DWORD dwConnection, DWORD dwCount, OPCHANDLE* phServer, VARIANT* pItemValues,
                          DWORD* pTransactionID, HRESULT** ppErrors) = 0;
    virtual HRESULT Refresh(DWORD dwConnection, OPCDATASOURCE dwSource, DWORD* pTransactionID) = 0;
    virtual HRESULT Cancel(DWORD dwTransactionID) = 0;

protected:
    ~IOPCAsyncIO() = default;
};

struct IOPCPublicGroupStateMgt : IUnknown {
    virtual HRESULT GetState(BOOL* pPublic) = 0;
    virtual HRESULT MoveToPublic() = 0;

protected:
    ~IOPCPublicGroupStateMgt() = default;
};

struct IOPCAsyncIO2 : IUnknown {
    virtual HRESULT Read(DWORD dwCount, OPCHANDLE* phServer, DWORD dwTransactionID, DWORD* pdwCancelID,
                         HRESULT** ppErrors) = 0;
    virtual HRESULT Write(DWORD dwCount, OPCHANDLE* phServer, VARIANT* pItemValues, DWORD dwTransactionID,
                          DWORD* pdwCancelID, HRESULT** ppErrors) = 0;
    virtual HRESULT Refresh2(OPCDATASOURCE dwSource, DWORD dwTransactionID, DWORD* pdwCancelID) = 0;
    virtual HRESULT Cancel2(DWORD dwCancelID) = 0;
    virtual HRESULT SetEnable(BOOL bEnable) = 0;
    virtual HRESULT GetEnable(BOOL* pbEnable) = 0;

protected:
    ~IOPCAsyncIO2() = default;
};

struct IOPCDataCallback : IUnknown {
    virtual HRESULT OnDataChange(DWORD dwTransid, OPCHANDLE hGroup, HRESULT hrMasterquality,
                                 HRESULT hrMastererror, DWORD dwCount, OPCHANDLE* phClientItems, VARIANT* pvValues,
                                 WORD* pwQualities, FILETIME* pftTimeStamps, HRESULT* pErrors) = 0;
    virtual HRESULT OnReadComplete(DWORD dwTransid, OPCHANDLE hGroup, HRESULT hrMasterquality,
                                   HRESULT hrMastererror, DWORD dwCount, OPCHANDLE* phClientItems,
                                   VARIANT* pvValues, WORD* pwQualities, FILETIME* pftTimeStamps,
                                   HRESULT* pErrors) = 0;
    virtual HRESULT OnWriteComplete(DWORD dwTransid, OPCHANDLE hGroup, HRESULT hrMastererr, DWORD dwCount,
                                    OPCHANDLE* pClienthandles, HRESULT* pErrors) = 0;
    virtual HRESULT OnCancelComplete(DWORD dwTransid, OPCHANDLE hGroup) = 0;

protected:
    ~IOPCDataCallback() = default;
};

// The data-advise streams (formats "OPCSTMFORMATDATA", "OPCSTMFORMATDATATIME"
// and "OPCSTMFORMATWRITECOMPLETE") in the standard's 32-bit layout: a group
// header, one item header per item, then for data streams the values as
// 16-byte VARIANT records (pointer fields 0) with string and array data
// right behind each. Offsets count from the start of the stream.
#pragma pack(push, 1)
struct OPCGROUPHEADER {
    DWORD dwSize;
    DWORD dwItemCount;
    OPCHANDLE hClientGroup;
    DWORD dwTransactionID;
    HRESULT hrStatus;
};
static_assert(sizeof(OPCGROUPHEADER) == 20);

struct OPCITEMHEADER1 {
    OPCHANDLE hClient;
    DWORD dwValueOffset;
    WORD wQuality;
    WORD wReserved;
    FILETIME ftTimeStampItem;
};
static_assert(sizeof(OPCITEMHEADER1) == 20);

struct OPCITEMHEADER2 {
    OPCHANDLE hClient;
    DWORD dwValueOffset;
    WORD wQuality;
    WORD wReserved;
};
static_assert(sizeof(OPCITEMHEADER2) == 12);

struct OPCGROUPHEADERWRITE {
    DWORD dwItemCount;
    OPCHANDLE hClientGroup;
    DWORD dwTransactionID;
    HRESULT hrStatus;
};
static_assert(sizeof(OPCGROUPHEADERWRITE) == 16);

struct OPCITEMHEADERWRITE {
    OPCHANDLE hClient;
    HRESULT dwError;
};
static_assert(sizeof(OPCITEMHEADERWRITE) == 8);

// A VARIANT as a 32-bit process lays it out; the value bytes hold the number
// itself, and 0 where the value is a pointer.
struct OPCVARIANT32 {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    BYTE value[8];
};
static_assert(sizeof(OPCVARIANT32) == 16);

// A one-dimensional SAFEARRAY descriptor as a 32-bit process lays it out.
struct OPCSAFEARRAY32 {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    DWORD pvData;
    ULONG cElements;
    LONG lLbound;
};
static_assert(sizeof(OPCSAFEARRAY32) == 24);
#pragma pack(pop)
