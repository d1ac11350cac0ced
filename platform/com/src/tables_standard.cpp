// The standard interfaces that cross to local servers: IUnknown (an object
// known only by its identity, such as a sink before it is asked for its
// interface), the class factory and the connection points.
#include "tables.h"

#include <com/ocidl.h>

namespace com::remote {
namespace {

using channel::Reader;
using channel::Writer;

// ---- IUnknown: no methods of its own ---------------------------------------
class UnknownProxy final : public Proxy<IUnknown> {
public:
    using Proxy::Proxy;
};
extern const InterfaceTable kUnknown;
const InterfaceTable kUnknown{
    &IID_IUnknown, 0,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new UnknownProxy(c, id, kUnknown); },
    [](IUnknown*, DWORD, Reader&, Connection&, HRESULT&, Writer&) { return false; }};

// ---- IClassFactory ---------------------------------------------------------
enum ClassFactoryMethod : DWORD { kCreateInstance, kLockServer, kClassFactoryMethods };

class ClassFactoryProxy final : public Proxy<IClassFactory> {
public:
    using Proxy::Proxy;
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // An object in another process cannot be part of one in this one.
        if (outer) return CLASS_E_NOAGGREGATION;
        Writer args;
        args.guid(riid);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kCreateInstance, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) { return readResultInterface(in, connection(), ppv); });
    }
    HRESULT LockServer(BOOL lock) override {
        Writer args;
        args.i32(lock);
        std::vector<BYTE> reply;
        return finishCall(*this, call(kLockServer, args, reply), reply, [](Reader&) { return true; });
    }
};

bool classFactoryStub(IUnknown* object, DWORD method, Reader& in, Connection& connection, HRESULT& status,
                      Writer& out) {
    auto* factory = static_cast<IClassFactory*>(object);
    if (method == kCreateInstance) {
        IID iid{};
        if (!in.guid(iid) || !in.finished()) return false;
        void* created = nullptr;
        status = factory->CreateInstance(nullptr, iid, &created);
        if (SUCCEEDED(status)) writeOutInterface(connection, out, created, iid, status);
        return true;
    }
    LONG lock = 0;
    if (!in.i32(lock) || !in.finished()) return false;
    status = factory->LockServer(lock);
    return true;
}

extern const InterfaceTable kClassFactory;
const InterfaceTable kClassFactory{
    &IID_IClassFactory, kClassFactoryMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* {
        return new ClassFactoryProxy(c, id, kClassFactory);
    },
    classFactoryStub};

// ---- IConnectionPointContainer ---------------------------------------------
enum ContainerMethod : DWORD { kEnumConnectionPoints, kFindConnectionPoint, kContainerMethods };

class ContainerProxy final : public Proxy<IConnectionPointContainer> {
public:
    using Proxy::Proxy;
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override {
        if (!ppEnum) return E_POINTER;
        *ppEnum = nullptr;
        std::vector<BYTE> reply;
        const HRESULT hr = call(kEnumConnectionPoints, Writer{}, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            return readResultInterface(in, connection(), reinterpret_cast<void**>(ppEnum));
        });
    }
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override {
        if (!ppCP) return E_POINTER;
        *ppCP = nullptr;
        Writer args;
        args.guid(riid);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kFindConnectionPoint, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            return readResultInterface(in, connection(), reinterpret_cast<void**>(ppCP));
        });
    }
};

bool containerStub(IUnknown* object, DWORD method, Reader& in, Connection& connection, HRESULT& status,
                   Writer& out) {
    auto* container = static_cast<IConnectionPointContainer*>(object);
    if (method == kEnumConnectionPoints) {
        if (!in.finished()) return false;
        IEnumConnectionPoints* points = nullptr;
        status = container->EnumConnectionPoints(&points);
        if (SUCCEEDED(status)) writeOutInterface(connection, out, points, IID_IEnumConnectionPoints, status);
        return true;
    }
    IID iid{};
    if (!in.guid(iid) || !in.finished()) return false;
    IConnectionPoint* point = nullptr;
    status = container->FindConnectionPoint(iid, &point);
    if (SUCCEEDED(status)) writeOutInterface(connection, out, point, IID_IConnectionPoint, status);
    return true;
}

extern const InterfaceTable kContainer;
const InterfaceTable kContainer{
    &IID_IConnectionPointContainer, kContainerMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new ContainerProxy(c, id, kContainer); },
    containerStub};

// ---- IConnectionPoint ------------------------------------------------------
enum PointMethod : DWORD {
    kGetConnectionInterface,
    kGetConnectionPointContainer,
    kAdvise,
    kUnadvise,
    kEnumConnections,
    kPointMethods
};

class PointProxy final : public Proxy<IConnectionPoint> {
public:
    using Proxy::Proxy;
    HRESULT GetConnectionInterface(IID* piid) override {
        if (!piid) return E_POINTER;
        std::vector<BYTE> reply;
        const HRESULT hr = call(kGetConnectionInterface, Writer{}, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) { return in.guid(*piid); });
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override {
        if (!ppCPC) return E_POINTER;
        *ppCPC = nullptr;
        std::vector<BYTE> reply;
        const HRESULT hr = call(kGetConnectionPointContainer, Writer{}, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            return readResultInterface(in, connection(), reinterpret_cast<void**>(ppCPC));
        });
    }
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        *cookie = 0;
        Writer args;
        const HRESULT sent = connection().writeInterface(args, sink, IID_IUnknown);
        if (FAILED(sent)) return sent;
        std::vector<BYTE> reply;
        const HRESULT hr = call(kAdvise, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) { return in.u32(*cookie); });
    }
    HRESULT Unadvise(DWORD cookie) override {
        Writer args;
        args.u32(cookie);
        std::vector<BYTE> reply;
        return finishCall(*this, call(kUnadvise, args, reply), reply, [](Reader&) { return true; });
    }
    HRESULT EnumConnections(IEnumConnections** ppEnum) override {
        if (!ppEnum) return E_POINTER;
        *ppEnum = nullptr;
        std::vector<BYTE> reply;
        const HRESULT hr = call(kEnumConnections, Writer{}, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            return readResultInterface(in, connection(), reinterpret_cast<void**>(ppEnum));
        });
    }
};

bool pointStub(IUnknown* object, DWORD method, Reader& in, Connection& connection, HRESULT& status, Writer& out) {
    auto* point = static_cast<IConnectionPoint*>(object);
    switch (method) {
    case kGetConnectionInterface: {
        if (!in.finished()) return false;
        IID iid{};
        status = point->GetConnectionInterface(&iid);
        out.guid(iid);
        return true;
    }
    case kGetConnectionPointContainer: {
        if (!in.finished()) return false;
        IConnectionPointContainer* container = nullptr;
        status = point->GetConnectionPointContainer(&container);
        if (SUCCEEDED(status)) writeOutInterface(connection, out, container, IID_IConnectionPointContainer, status);
        return true;
    }
    case kAdvise: {
        void* sink = nullptr;
        if (!connection.readInterface(in, &sink)) return false;
        if (!in.finished()) {
            if (sink) static_cast<IUnknown*>(sink)->Release();
            return false;
        }
        DWORD cookie = 0;
        // A null sink is the point's own case to answer (E_POINTER).
        status = point->Advise(static_cast<IUnknown*>(sink), &cookie);
        if (sink) static_cast<IUnknown*>(sink)->Release();
        out.u32(cookie);
        return true;
    }
    case kUnadvise: {
        DWORD cookie = 0;
        if (!in.u32(cookie) || !in.finished()) return false;
        status = point->Unadvise(cookie);
        return true;
    }
    default: {
        if (!in.finished()) return false;
        IEnumConnections* connections = nullptr;
        status = point->EnumConnections(&connections);
        if (SUCCEEDED(status)) writeOutInterface(connection, out, connections, IID_IEnumConnections, status);
        return true;
    }
    }
}

extern const InterfaceTable kPoint;
const InterfaceTable kPoint{
    &IID_IConnectionPoint, kPointMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new PointProxy(c, id, kPoint); },
    pointStub};

}  // namespace

void standardTables(std::vector<const InterfaceTable*>& out) {
    out.insert(out.end(), {&kUnknown, &kClassFactory, &kContainer, &kPoint});
}

}  // namespace com::remote
