#pragma once
// Connection points: the standard way an object calls back the sinks that
// clients hand it, with the enumerators over its points and connections.

#include <com/objbase.h>

#include "platform_com_export.h"

constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200U);
constexpr HRESULT CONNECT_E_ADVISELIMIT = static_cast<HRESULT>(0x80040201U);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = static_cast<HRESULT>(0x80040202U);

extern "C" PLATFORM_COM_EXPORT const IID IID_IConnectionPoint;
extern "C" PLATFORM_COM_EXPORT const IID IID_IConnectionPointContainer;
extern "C" const IID IID_IEnumConnections;
extern "C" const IID IID_IEnumConnectionPoints;

struct CONNECTDATA {
    IUnknown* pUnk;
    DWORD dwCookie;
};

struct IConnectionPointContainer;
struct IEnumConnections;

struct IConnectionPoint : IUnknown {
    virtual HRESULT GetConnectionInterface(IID* piid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) = 0;
    virtual HRESULT Advise(IUnknown* pUnkSink, DWORD* pdwCookie) = 0;
    virtual HRESULT Unadvise(DWORD dwCookie) = 0;
    virtual HRESULT EnumConnections(IEnumConnections** ppEnum) = 0;

protected:
    ~IConnectionPoint() = default;
};

struct IEnumConnections : IUnknown {
    virtual HRESULT Next(ULONG cConnections, CONNECTDATA* rgcd, ULONG* pcFetched) = 0;
    virtual HRESULT Skip(ULONG cConnections) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnections** ppEnum) = 0;

protected:
    ~IEnumConnections() = default;
};

struct IEnumConnectionPoints : IUnknown {
    virtual HRESULT Next(ULONG cConnections, IConnectionPoint** ppCP, ULONG* pcFetched) = 0;
    virtual HRESULT Skip(ULONG cConnections) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnectionPoints** ppEnum) = 0;

protected:
    ~IEnumConnectionPoints() = default;
};

struct IConnectionPointContainer : IUnknown {
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) = 0;
    virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

namespace com {
// Enumerators over a snapshot: each holds its own reference on every element
// and releases them when it goes. The count starts at one reference held by
// the caller. `onLifetime` (may be null) is told +1 on creation and -1 on
// destruction, so a server can count the objects its clients hold.
using LifetimeNotice = void (*)(int delta);
PLATFORM_COM_EXPORT IEnumConnections* newConnectionsEnumerator(const CONNECTDATA* records, ULONG count,
                                                               LifetimeNotice onLifetime);
PLATFORM_COM_EXPORT IEnumConnectionPoints* newConnectionPointsEnumerator(IConnectionPoint* const* points, ULONG count,
                                                                         IUnknown* owner, LifetimeNotice onLifetime);
}  // namespace com
