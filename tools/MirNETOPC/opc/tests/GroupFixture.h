// A document with one panel, a simulated panel link behind it, a server
// object made as a client makes it, and a gate that lets a test run the
// group threads one turn at a time on a clock it drives.
#pragma once

#include "../../server/tests/ServerTestSupport.h"

#include <opc/OPCGroup.h>
#include <opccore/SafeLock.h>
#include <opcclient/Sinks.h>
#include <opcserver/ComServer.h>
#include <opcserver/OPCServer.h>

#include <win32/time.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace opctest {

// The panel: values and qualities by tag name; a read costs ticks of the
// test clock; writes may be refused.
class SimulatedPanel : public CDeviceLink {
public:
    // The entries own their variants, which may hold strings; VARIANT has no destructor that would
    // free them.
    ~SimulatedPanel() override
    {
        for (auto& [name, entry] : values)
            VariantClear(&entry.value);
    }

    bool Open(ODevice&) override { return true; }

    // Moves the test clock by the cost of the read, then copies the stored state into the tags.
    // m_lock is taken first and the protocol lock second, so that value, quality and time stamp of
    // a tag change together for anyone who holds the protocol lock.
    void ReadTags(ODevice&, OTagList& tags, const std::atomic<LONG>*) override
    {
        std::lock_guard guard(m_lock);
        ticks += readCost;
        ++reads;
        CSafeLockGuard protocol(&CServerState::Get().m_ProtocolLock, __FILE__, __LINE__);
        for (OTag* tag : tags) {
            const auto found = values.find(std::string(tag->m_strName));
            // A tag that was never set keeps whatever it holds, so a test can leave some tags
            // unanswered.
            if (found == values.end()) continue;
            VariantCopy(&tag->m_Value, &found->second.value);
            tag->m_nQuality = found->second.quality;
            tag->m_TimeStamp = found->second.time;
        }
    }

    // An accepted write is only recorded. It does not alter what ReadTags returns, so a later read
    // brings back the value given to Set. The number is kept for VT_I2 alone and is 0 for other
    // types, which the recorded type tells apart.
    bool WriteTag(ODevice&, OTag& tag, const VARIANT& value) override
    {
        std::lock_guard guard(m_lock);
        if (refuseWrites) return false;
        written.push_back({std::string(tag.m_strName), value.vt, value.vt == VT_I2 ? value.iVal : 0});
        return true;
    }

    // Creates the entry on first use and replaces its old value. The variant is copied, string
    // included, so the caller still owns and clears its own.
    void Set(const char* name, VARIANT value, WORD quality = OPC_QUALITY_GOOD, FILETIME time = {})
    {
        std::lock_guard guard(m_lock);
        auto& entry = values[name];
        VariantClear(&entry.value);
        VariantCopy(&entry.value, &value);
        entry.quality = quality;
        entry.time = time;
    }

    struct Written {
        std::string tag;
        VARTYPE type;
        int number;
    };
    // Returns a copy made under the lock, because a group thread may be adding a write at the same
    // moment.
    std::vector<Written> Writes()
    {
        std::lock_guard guard(m_lock);
        return written;
    }

    // These are atomic because the test sets them while group threads read them. Within the
    // fixture the clock moves only when a read adds its cost, so the time between two cycles does
    // not depend on the speed of the machine.
    std::atomic<DWORD> ticks{100000};
    std::atomic<DWORD> readCost{0};
    std::atomic<int> reads{0};
    std::atomic<bool> refuseWrites{false};

private:
    // The entry owns its variant but has no copy logic. It has to stay in place in the map, since
    // a plain copy would share a string that is freed twice.
    struct Entry {
        VARIANT value{};
        WORD quality = OPC_QUALITY_GOOD;
        FILETIME time{};
    };
    std::mutex m_lock;
    std::map<std::string, Entry> values;
    std::vector<Written> written;
};

inline VARIANT i2(SHORT v)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I2;
    value.iVal = v;
    return value;
}

inline VARIANT i4(LONG v)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = v;
    return value;
}

// A record of a stream at an offset (zero past the end).
template <typename T>
T at(const std::vector<BYTE>& bytes, std::size_t offset)
{
    T value{};
    // A record that lies only partly inside the bytes also comes back as zero, so a stream that is
    // too short fails a comparison instead of reading out of bounds. The copy avoids alignment
    // trouble, as records may start at any offset.
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Parks each group thread at its wait until the test lets it run one turn.
class ThreadGate {
public:
    // Runs on the group's own thread in place of its real wait. It notes the duration asked for
    // but does not sleep for it; the thread stays until its wake handle is signalled or the test
    // grants a permit. The results are those of WaitForSingleObject, so a permit looks to the
    // thread like an elapsed period.
    DWORD Wait(HANDLE wake, opc::GroupWait kind, DWORD milliseconds)
    {
        std::unique_lock guard(m_lock);
        auto& state = m_states[static_cast<int>(kind)];
        state.waits.push_back(milliseconds);
        ++state.parked;
        m_changed.notify_all();
        for (;;) {
            // The handle is looked at before the permits, so a woken thread leaves without using
            // up a turn meant for a later Step.
            if (WaitForSingleObject(wake, 0) == WAIT_OBJECT_0) {
                --state.parked;
                return WAIT_OBJECT_0;
            }
            if (state.permits > 0) {
                --state.permits;
                --state.parked;
                return WAIT_TIMEOUT;
            }
            // Signalling the wake handle does not notify the condition variable, so it has to be
            // polled; the lock is free during these 5 ms.
            m_changed.wait_for(guard, std::chrono::milliseconds(5));
        }
    }

    // Waits until `threads` threads of the kind are parked.
    bool Parked(opc::GroupWait kind, int threads = 1)
    {
        std::unique_lock guard(m_lock);
        auto& state = m_states[static_cast<int>(kind)];
        // The limit is in real time, not on the test clock, so a thread that never arrives fails
        // the test instead of hanging it.
        return m_changed.wait_for(guard, std::chrono::seconds(20), [&] { return state.parked >= threads; });
    }

    // Lets the parked thread of the kind run one turn and waits until it is
    // back at its wait.
    bool Step(opc::GroupWait kind)
    {
        // Parked takes the same non-recursive mutex, so it must finish before the lock below is
        // taken.
        if (!Parked(kind)) return false;
        std::unique_lock guard(m_lock);
        auto& state = m_states[static_cast<int>(kind)];
        // The end of the turn is seen by a new entry in waits. The parked count would not do,
        // because it still includes the thread until it has picked up the permit.
        const std::size_t before = state.waits.size();
        ++state.permits;
        m_changed.notify_all();
        return m_changed.wait_for(guard, std::chrono::seconds(20), [&] { return state.waits.size() > before; });
    }

    DWORD LastWait(opc::GroupWait kind)
    {
        std::lock_guard guard(m_lock);
        const auto& waits = m_states[static_cast<int>(kind)].waits;
        return waits.empty() ? 0 : waits.back();
    }

private:
    // waits is never shortened, so its size is also the number of waits begun so far. Several
    // groups share one State per kind, and a permit goes to whichever parked thread sees it first.
    struct State {
        int parked = 0;
        int permits = 0;
        std::vector<DWORD> waits;
    };
    std::mutex m_lock;
    std::condition_variable m_changed;
    // Indexed by the GroupWait value, which therefore has to be 0 or 1.
    State m_states[2];
};

class GroupTest : public opcservertest::DocTest {
protected:
    // The panel, the clock and the gate are put in place before the server exists, so that every
    // group thread started later finds them from its first turn.
    void SetUp() override
    {
        DocTest::SetUp();
        COPCClipboardFormats::Get().Register();
        CServerState::Get().m_pDeviceLink = &panel;
        win32::setTickSource([this] { return panel.ticks.load(); });
        // The hook and the gate take the duration and the kind in opposite order.
        opc::SetWaitFunction([this](HANDLE wake, DWORD ms, opc::GroupWait kind) { return gate.Wait(wake, kind, ms); });
        plc = opcservertest::addDevice(doc, "PLC1");
        motors = opcservertest::addGroup(*plc, "Motors");
        speed = opcservertest::addTag(*motors, "Speed", VT_I2);
        torque = opcservertest::addTag(*motors, "Torque", VT_I2);
        load = opcservertest::addTag(*motors, "Load", VT_R4);
        ASSERT_EQ(COPCServer::CreateInstance(nullptr, IID_IOPCServer, reinterpret_cast<void**>(&server)), S_OK);
    }

    // The groups and the server are released while the gate and the panel are still installed,
    // because threads that are still running go through both. The hooks are cleared afterwards,
    // since their lambdas point into this fixture and would outlive it.
    void TearDown() override
    {
        for (IUnknown* held : holds)
            held->Release();
        if (server) server->Release();
        opc::SetWaitFunction({});
        win32::setTickSource({});
        CServerState::Get().m_pDeviceLink = nullptr;
    }

    // A group as a client adds it; the test keeps the reference.
    template <typename T>
    T* AddGroup(const char16_t* name, BOOL active = TRUE, DWORD rate = 1000, const IID& iid = IID_IOPCItemMgt)
    {
        IUnknown* group = nullptr;
        EXPECT_EQ(server->AddGroup(name, active, rate, 77, nullptr, nullptr, LOCALE_SYSTEM_DEFAULT, nullptr, nullptr,
                                   iid, &group),
                  S_OK);
        if (group) holds.push_back(group);
        // A new group's threads first run a turn of their own; the test starts
        // once both are parked.
        ++groupsMade;
        // The count covers all groups made so far: after a second group, two threads of each kind
        // have to be parked. This assumes that the earlier groups still exist and rest at the
        // gate.
        if (gated) {
            EXPECT_TRUE(gate.Parked(opc::GroupWait::Update, groupsMade));
            EXPECT_TRUE(gate.Parked(opc::GroupWait::Request, groupsMade));
        }
        // The cast is unchecked, so T has to be the interface that iid names. The reference is
        // already in holds and must not be released by the test.
        return reinterpret_cast<T*>(group);
    }

    template <typename T>
    T* As(IUnknown* object, const IID& iid)
    {
        // The new reference goes into holds, so the caller just uses the pointer. If the interface
        // is missing, the expectation fails and null is returned.
        T* out = nullptr;
        EXPECT_EQ(object->QueryInterface(iid, reinterpret_cast<void**>(&out)), S_OK);
        if (out) holds.push_back(out);
        return out;
    }

    struct Added {
        HRESULT hr = E_FAIL;
        std::vector<OPCITEMRESULT> results;
        std::vector<HRESULT> errors;
    };

    Added AddItems(IOPCItemMgt* items, std::vector<std::u16string> ids, BOOL active = TRUE,
                   std::vector<OPCHANDLE> clients = {}, VARTYPE requested = VT_EMPTY)
    {
        std::vector<OPCITEMDEF> defs(ids.size());
        for (std::size_t k = 0; k < ids.size(); ++k) {
            defs[k] = OPCITEMDEF{};
            defs[k].szItemID = ids[k].data();
            defs[k].bActive = active;
            // Handles that are not given count from 1 by position: clients {8} for two items gives
            // 8 and 2.
            defs[k].hClient = k < clients.size() ? clients[k] : static_cast<OPCHANDLE>(k + 1);
            defs[k].vtRequestedDataType = requested;
        }
        Added added;
        OPCITEMRESULT* results = nullptr;
        HRESULT* errors = nullptr;
        added.hr = items->AddItems(static_cast<DWORD>(defs.size()), defs.data(), &results, &errors);
        // The arrays are copied into the result before they are freed; an array the server did not
        // return leaves its vector empty.
        if (results) added.results.assign(results, results + defs.size());
        if (errors) added.errors.assign(errors, errors + defs.size());
        CoTaskMemFree(results);
        CoTaskMemFree(errors);
        return added;
    }

    // The callback point of a group, with the sink advised.
    void Advise(IUnknown* group, opcclient::DataCallbackSink& sink)
    {
        auto* container = As<IConnectionPointContainer>(group, IID_IConnectionPointContainer);
        IConnectionPoint* point = nullptr;
        ASSERT_EQ(container->FindConnectionPoint(IID_IOPCDataCallback, &point), S_OK);
        holds.push_back(point);
        // The cookie is not kept, so a sink advised here cannot be unadvised by the test later.
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    }

    SimulatedPanel panel;
    ThreadGate gate;
    bool gated = true;
    int groupsMade = 0;
    // The client's sinks outlive the groups they are advised to.
    opcclient::DataCallbackSink sink;
    opcclient::StreamAdviseSink streamSink;
    IOPCServer* server = nullptr;
    // Every reference obtained through the helpers, released by TearDown in the order it was
    // taken.
    std::vector<IUnknown*> holds;
    ODevice* plc = nullptr;
    OTagGroup* motors = nullptr;
    OMirNETDemoTag* speed = nullptr;
    OMirNETDemoTag* torque = nullptr;
    OMirNETDemoTag* load = nullptr;
};

}  // namespace opctest
