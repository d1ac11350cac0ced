/*
 * Builds the two connection point enumerators by copying the caller's array into a snapshot that
 * holds a reference on each element. The caller's array may therefore change or go away once the
 * call returns.
 */
#include <com/ocidl.h>

#include "SnapshotEnumerator.h"

namespace {

struct ConnectionTraits {
    // Null pointers are let through here, so a record without a sink can be listed.
    static void addRef(const CONNECTDATA& d) { if (d.pUnk) d.pUnk->AddRef(); }
    static void release(CONNECTDATA& d) { if (d.pUnk) d.pUnk->Release(); }
};
struct PointTraits {
    static void addRef(IConnectionPoint* p) { if (p) p->AddRef(); }
    static void release(IConnectionPoint* p) { if (p) p->Release(); }
};

using ConnectionsEnumerator =
    com::SnapshotEnumerator<IEnumConnections, IID_IEnumConnections, CONNECTDATA, ConnectionTraits>;
using PointsEnumerator =
    com::SnapshotEnumerator<IEnumConnectionPoints, IID_IEnumConnectionPoints, IConnectionPoint*, PointTraits>;

}  // namespace

namespace com {

IEnumConnections* newConnectionsEnumerator(const CONNECTDATA* records, ULONG count, LifetimeNotice onLifetime) {
    auto snapshot = std::make_shared<Snapshot<CONNECTDATA, ConnectionTraits>>();
    snapshot->assign(records, count);
    // If Make returns null, the snapshot dies with it and gives its references back.
    return ConnectionsEnumerator::Make(std::move(snapshot), onLifetime);
}

IEnumConnectionPoints* newConnectionPointsEnumerator(IConnectionPoint* const* points, ULONG count, IUnknown* owner,
                                                     LifetimeNotice onLifetime) {
    auto snapshot = std::make_shared<Snapshot<IConnectionPoint*, PointTraits>>();
    snapshot->assign(points, count);
    // The snapshot keeps the owner alive until the last enumerator sharing it, clones included, is
    // gone; it releases the points first and the owner after them.
    if (owner) {
        owner->AddRef();
        snapshot->owner = owner;
    }
    return PointsEnumerator::Make(std::move(snapshot), onLifetime);
}

}  // namespace com
