// Writes the channel fuzzer's corpus: the byte streams a client sends for
// typical sessions (find the class object, create the server object, call
// each of its methods, advise a sink of its own, let go), written with the
// layer's own message writer.
#include <com/channel.h>
#include <com/ocidl.h>
#include <opcda/opcda.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using com::channel::Header;
using com::channel::Kind;
using com::channel::Writer;

// Ids the server gives in the order of a session's first exports.
constexpr DWORD kFactory = 1, kServer = 2, kCommon = 3, kContainer = 4, kPoint = 5;

// Builds one client's side of a conversation as a flat run of messages. Replies are never read, so
// object ids have to be predicted from the order of the requests.
class Session {
public:
    void call(DWORD object, DWORD method, const Writer& args = Writer{}) {
        Header header{};
        // The size is taken from the finished payload, so the arguments must be complete before
        // this call.
        header.size = static_cast<DWORD>(args.bytes.size());
        header.kind = static_cast<DWORD>(Kind::Call);
        // Ids start at 1 and rise by one per call; releases use none, as they get no reply.
        header.callId = ++m_calls;
        header.objectId = object;
        header.method = method;
        add(header, args.bytes);
    }
    // The payload is the 16-byte interface id alone, making the whole message 24 + 16 = 40 bytes.
    void query(DWORD object, REFIID iid) {
        Writer args;
        args.guid(iid);
        call(object, com::channel::kQueryInterface, args);
    }
    // The count travels in the method field, and the size stays 0 because a release has no
    // payload.
    void release(DWORD object, DWORD count) {
        Header header{};
        header.kind = static_cast<DWORD>(Kind::Release);
        header.objectId = object;
        header.method = count;
        add(header, {});
    }
    void save(const std::filesystem::path& file) const {
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(m_bytes.data()),
                                                    static_cast<std::streamsize>(m_bytes.size()));
    }

private:
    void add(const Header& header, const std::vector<BYTE>& payload) {
        // The header is copied as it lies in memory. That matches the wire only because the struct
        // is packed to 24 bytes and the host is little-endian.
        const auto* bytes = reinterpret_cast<const BYTE*>(&header);
        m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof header);
        m_bytes.insert(m_bytes.end(), payload.begin(), payload.end());
    }
    std::vector<BYTE> m_bytes;
    DWORD m_calls = 0;
};

// Starts every session: the class factory becomes export 1, and method 0 on it, CreateInstance,
// makes the server export 2. Later queries therefore take ids from 3 upward.
Session opened() {
    Session session;
    session.query(0, IID_IClassFactory);
    Writer create;
    create.guid(IID_IOPCServer);
    session.call(kFactory, 0, create);
    return session;
}

// Calls methods 0 to 5 in the interface's table order. The arguments follow each method's
// parameters, with a byte of 1 where an output is wanted.
Session serverCalls() {
    Session session = opened();
    Writer add;
    add.text(u"Group1");
    add.i32(TRUE);
    add.u32(0);
    add.u32(7);
    add.u8(1);
    add.i32(60);
    // A 0 byte marks the optional deadband as absent, yet its four bytes still follow, so the
    // layout stays fixed.
    add.u8(0);
    add.f32(0);
    add.u32(LOCALE_SYSTEM_DEFAULT);
    add.u8(1);
    add.u8(1);
    add.guid(IID_IOPCServer);
    add.u8(1);
    session.call(kServer, 0, add);
    Writer error;
    error.i32(E_FAIL);
    error.u32(0x409);
    error.u8(1);
    session.call(kServer, 1, error);
    Writer byName;
    byName.text(u"Group1");
    byName.guid(IID_IUnknown);
    byName.u8(1);
    session.call(kServer, 2, byName);
    Writer status;
    status.u8(1);
    session.call(kServer, 3, status);
    Writer remove;
    // Handle 1 is the one AddGroup gives out.
    remove.u32(1);
    remove.i32(FALSE);
    session.call(kServer, 4, remove);
    Writer enumerator;
    enumerator.u32(OPC_ENUM_ALL);
    enumerator.guid(IID_IUnknown);
    enumerator.u8(1);
    session.call(kServer, 5, enumerator);
    session.release(kServer, 1);
    return session;
}

Session commonCalls() {
    Session session = opened();
    session.query(kServer, IID_IOPCCommon);
    Writer locale;
    // Not the system default locale, so SetLocaleID takes its refusing path.
    locale.u32(0x409);
    session.call(kCommon, 0, locale);
    Writer wants;
    wants.u8(1);
    session.call(kCommon, 1, wants);
    Writer both;
    both.u8(1);
    both.u8(1);
    session.call(kCommon, 2, both);
    Writer error;
    error.i32(OPC_E_INVALIDHANDLE);
    error.u8(1);
    session.call(kCommon, 3, error);
    Writer name;
    name.text(nullptr);
    session.call(kCommon, 4, name);
    return session;
}

// The client's own sink crosses as an interface pointer of its side (tag 1);
// the server asks it for IOPCShutdown, which this stream never answers.
Session shutdownPoint() {
    Session session = opened();
    // Not called afterwards, but it takes export 3, so that the container becomes 4 and its
    // connection point 5, as the constants expect.
    session.query(kServer, IID_IOPCCommon);
    session.query(kServer, IID_IConnectionPointContainer);
    Writer find;
    find.guid(IID_IOPCShutdown);
    session.call(kContainer, 1, find);
    session.call(kPoint, 0);
    session.call(kPoint, 1);
    Writer advise;
    advise.u8(1);
    advise.u32(1);
    advise.guid(IID_IUnknown);
    session.call(kPoint, 2, advise);
    Writer unadvise;
    // Cookie 1 is what a successful Advise returns.
    unadvise.u32(1);
    session.call(kPoint, 3, unadvise);
    session.call(kPoint, 4);
    session.call(kContainer, 0);
    return session;
}

// The server's own objects handed back to it (tag 2), and a lock.
Session ownObjectsBack() {
    Session session = opened();
    Writer lock;
    lock.i32(TRUE);
    session.call(kFactory, 1, lock);
    session.query(kServer, IID_IConnectionPointContainer);
    Writer find;
    find.guid(IID_IOPCShutdown);
    // IOPCCommon was not queried here, so the container is 3 and the point 4, one lower than the
    // named constants.
    session.call(3, 1, find);
    Writer advise;
    advise.u8(2);
    advise.u32(kServer);
    session.call(4, 2, advise);
    return session;
}

// The fields follow OPCITEMDEF: a null access path, the id, the active flag, the client handle, a
// blob of one byte preceded by its length, and the requested type.
void writeDefinition(Writer& out, const char16_t* id, DWORD client, VARTYPE requested) {
    out.text(nullptr);
    out.text(id);
    out.i32(TRUE);
    out.u32(client);
    out.u32(1);
    out.u8(0x11);
    out.u16(requested);
}

// A count of 2, then one good handle and one zero, so a single call yields both S_OK and
// OPC_E_INVALIDHANDLE.
void writeHandles(Writer& out) {
    out.u32(2);
    out.u32(1);
    out.u32(0);
}

// Values of each kind the wire carries: a scalar, a text and an array.
void writeValues(Writer& out) {
    // No count is written: the two values pair with the two handles from writeHandles. The text's
    // length is in characters, so "ok" is 2 followed by four bytes.
    out.u16(VT_I2);
    out.u16(33);
    out.u16(VT_BSTR);
    out.u32(2);
    out.u16('o');
    out.u16('k');
}

Session groupCalls() {
    constexpr DWORD kItems = 3, kSync = 4, kState = 5, kAsync = 6, kCallback = 7;
    Session session = opened();
    // The order of this list assigns ids 3 to 7, so it must change together with the constants
    // above.
    for (const IID* iid : {&IID_IOPCItemMgt, &IID_IOPCSyncIO, &IID_IOPCGroupStateMgt, &IID_IOPCAsyncIO2,
                           &IID_IOPCDataCallback})
        session.query(kServer, *iid);
    Writer add;
    add.u32(2);
    writeDefinition(add, u"PLC1.Motors.Speed", 41, VT_I2);
    // The empty id draws OPC_E_INVALIDITEMID beside the first item's success.
    writeDefinition(add, u"", 42, VT_EMPTY);
    add.u8(1);
    add.u8(1);
    session.call(kItems, 0, add);
    Writer validate;
    validate.u32(1);
    writeDefinition(validate, u"PLC1.Motors.Load", 43, VT_R4);
    validate.i32(TRUE);
    validate.u8(1);
    // Leaves the errors output unasked for, unlike the AddItems call above.
    validate.u8(0);
    session.call(kItems, 1, validate);
    Writer remove;
    writeHandles(remove);
    remove.u8(1);
    session.call(kItems, 2, remove);
    Writer types;
    writeHandles(types);
    types.u32(2);
    types.u16(VT_I4);
    types.u16(VT_BSTR);
    types.u8(1);
    session.call(kItems, 5, types);

    Writer read;
    read.u32(OPC_DS_DEVICE);
    writeHandles(read);
    read.u8(1);
    read.u8(1);
    session.call(kSync, 0, read);
    Writer write;
    writeHandles(write);
    writeValues(write);
    write.u8(1);
    session.call(kSync, 1, write);

    Writer state;
    for (int i = 0; i < 8; ++i) state.u8(1);
    session.call(kState, 0, state);
    Writer setState;
    setState.u8(1);
    setState.u32(0);
    setState.u8(1);
    // The five remaining settings are absent. Each is four bytes wide whatever its type, so one
    // loop can write them all.
    for (int i = 0; i < 5; ++i) {
        setState.u8(0);
        setState.u32(0);
    }
    session.call(kState, 1, setState);

    Writer asyncWrite;
    writeHandles(asyncWrite);
    writeValues(asyncWrite);
    asyncWrite.u32(9);
    asyncWrite.u8(1);
    asyncWrite.u8(1);
    session.call(kAsync, 1, asyncWrite);
    Writer refresh;
    refresh.u32(OPC_DS_CACHE);
    refresh.u32(10);
    refresh.u8(1);
    session.call(kAsync, 2, refresh);

    Writer change;
    change.u32(0);
    change.u32(77);
    change.i32(S_OK);
    change.i32(S_OK);
    change.u32(1);
    change.u32(41);
    // An array of two 32-bit integers from lower bound 0.
    change.u16(VT_ARRAY | VT_I4);
    // Lower bound 0, then a count of 2, then the elements 5 and 6.
    change.i32(0);
    change.u32(2);
    change.u32(5);
    change.u32(6);
    change.u16(OPC_QUALITY_GOOD);
    change.fileTime(FILETIME{});
    change.i32(S_OK);
    session.call(kCallback, 0, change);
    return session;
}

// Properties, browsing and the DA 1.0 stream: a format by name, a medium
// with its bytes, the DA 1.0 requests.
Session addressSpaceAndStreams() {
    constexpr DWORD kProperties = 3, kBrowse = 4, kData = 5, kAsync = 6, kSink = 7;
    Session session = opened();
    // As in groupCalls, the order here yields ids 3 to 7.
    for (const IID* iid : {&IID_IOPCItemProperties, &IID_IOPCBrowseServerAddressSpace, &IID_IDataObject,
                           &IID_IOPCAsyncIO, &IID_IAdviseSink})
        session.query(kServer, *iid);
    Writer get;
    get.text(u"PLC1.Motors.Speed");
    // One count covers the property ids that follow; the server answers these two with the values
    // 0 and 1.
    get.u32(2);
    get.u32(1);
    get.u32(6);
    get.u8(1);
    get.u8(1);
    session.call(kProperties, 1, get);
    Writer browse;
    browse.u32(OPC_LEAF);
    browse.text(u"*");
    browse.u16(VT_EMPTY);
    browse.u32(0);
    browse.u8(1);
    session.call(kBrowse, 2, browse);
    Writer id;
    id.text(u"Speed");
    id.u8(1);
    session.call(kBrowse, 3, id);

    // The name goes out as a length and its characters without the terminator: 20, then 20 bytes.
    // The fixed fields add 14, so a format takes 38 bytes.
    auto format = [](Writer& out) {
        const char name[] = "OPCSTMFORMATDATATIME";
        out.u32(sizeof name - 1);
        out.raw(name, sizeof name - 1);
        out.u16(0);
        out.u32(1);
        out.i32(-1);
        out.u32(1);
    };
    Writer advise;
    format(advise);
    advise.u32(0);
    advise.u8(1);
    advise.u32(2);
    advise.guid(IID_IAdviseSink);
    session.call(kData, 6, advise);
    Writer query;
    format(query);
    session.call(kData, 2, query);
    Writer change;
    format(change);
    change.u32(1);  // a global block
    // The block's length in bytes, which has to match the single 32-bit value after it.
    change.u32(4);
    change.u32(20);
    session.call(kSink, 0, change);
    Writer refresh;
    // Connection 1 is the number DAdvise returns.
    refresh.u32(1);
    refresh.u32(OPC_DS_CACHE);
    refresh.u8(1);
    session.call(kAsync, 2, refresh);
    return session;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    // Every file comes from a fresh session, so its call and object ids start over and it can be
    // replayed alone.
    opened().save(folder / "opened.bin");
    serverCalls().save(folder / "server-calls.bin");
    commonCalls().save(folder / "common-calls.bin");
    shutdownPoint().save(folder / "shutdown-point.bin");
    ownObjectsBack().save(folder / "own-objects-back.bin");
    groupCalls().save(folder / "group-calls.bin");
    addressSpaceAndStreams().save(folder / "address-space-and-streams.bin");
    return 0;
}
