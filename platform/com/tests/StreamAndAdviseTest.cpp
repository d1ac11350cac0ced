/*
 * Exercises the stream over a global memory block and the data advise holder through their COM
 * interfaces. The stream tests write, seek, clone and read, then inspect the block itself. For the
 * holder, Sink records the medium type of each data notification and counts references, while Data
 * hands out blocks and counts them; together they show who was told, with what and how often. Both
 * live on the stack, so their Release deletes nothing.
 */
#include <com/objidl.h>

#include <win32/memory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(GlobalStream, GrowsItsBlockAndSharesItWithClones) {
    IStream* stream = nullptr;
    // Handle 0 makes the stream allocate its own block, and TRUE makes it free that block with its
    // last reference, so the test never frees it.
    ASSERT_EQ(CreateStreamOnHGlobal(0, TRUE, &stream), S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write("abcdef", 6, &written), S_OK);
    EXPECT_EQ(written, 6u);
    HGLOBAL block = 0;
    ASSERT_EQ(GetHGlobalFromStream(stream, &block), S_OK);
    // The block may be larger than the text, hence "at least"; the exact stream length is checked
    // through Stat below.
    EXPECT_GE(GlobalSize(block), 6u);
    auto* bytes = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(std::string(bytes, 6), "abcdef");
    GlobalUnlock(block);

    LARGE_INTEGER to{2};
    ULARGE_INTEGER at{};
    ASSERT_EQ(stream->Seek(to, STREAM_SEEK_SET, &at), S_OK);
    IStream* clone = nullptr;
    // A clone starts at the position of its source, here 2, so its first read gets 4 of the 16
    // bytes asked for and still returns S_OK.
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    char read[16] = {};
    ULONG got = 0;
    ASSERT_EQ(clone->Read(read, sizeof read, &got), S_OK);
    EXPECT_EQ(std::string(read, got), "cdef");
    // Reading past the end gives nothing rather than stale bytes.
    ASSERT_EQ(clone->Read(read, sizeof read, &got), S_OK);
    EXPECT_EQ(got, 0u);
    LARGE_INTEGER before{-1};
    EXPECT_EQ(stream->Seek(before, STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);

    STATSTG stat{};
    ASSERT_EQ(clone->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 6u);
    clone->Release();
    stream->Release();
}

TEST(GlobalStream, StartsWithTheGivenBlockAndLeavesItToTheCaller) {
    const HGLOBAL block = GlobalAlloc(GHND, 4);
    std::memcpy(GlobalLock(block), "wxyz", 4);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
    char read[8] = {};
    ULONG got = 0;
    ASSERT_EQ(stream->Read(read, sizeof read, &got), S_OK);
    EXPECT_EQ(std::string(read, got), "wxyz");
    stream->Release();
    // FALSE left the block with the caller, so the handle must still be valid after the stream is
    // gone. GlobalFree returns 0 on success.
    EXPECT_EQ(GlobalSize(block), 4u);
    EXPECT_EQ(GlobalFree(block), 0u);
}

struct Sink final : IAdviseSink {
    // The 1 stands for the test's own reference; a count back at 1 shows that the holder returned
    // what it took.
    LONG refs = 1;
    std::vector<DWORD> mediaSeen;
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        *ppv = riid == IID_IUnknown || riid == IID_IAdviseSink ? this : nullptr;
        if (!*ppv) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG Release() override { return static_cast<ULONG>(--refs); }
    // Only the type is kept: the medium belongs to the sender, which may release it after the
    // call.
    void OnDataChange(FORMATETC*, STGMEDIUM* medium) override { mediaSeen.push_back(medium->tymed); }
    void OnViewChange(DWORD, LONG) override {}
    void OnRename(IUnknown*) override {}
    void OnSave() override {}
    void OnClose() override {}
};

// Hands out a fresh global block per GetData and counts them.
struct Data final : IDataObject {
    int handedOut = 0;
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetData(FORMATETC*, STGMEDIUM* medium) override {
        ++handedOut;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = GlobalAlloc(GHND, 8);
        // Null means that whoever receives the medium frees the block itself, through
        // ReleaseStgMedium.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(FORMATETC*) override { return S_OK; }
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
};

TEST(DataAdviseHolder, SendsToEachSinkAsItsFlagsSay) {
    IDataAdviseHolder* holder = nullptr;
    ASSERT_EQ(CreateDataAdviseHolder(&holder), S_OK);
    Data data;
    Sink withData, noData, once;
    FORMATETC format{0xC000, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    DWORD c1 = 0, c2 = 0, c3 = 0;
    ASSERT_EQ(holder->Advise(&data, &format, 0, &withData, &c1), S_OK);
    ASSERT_EQ(holder->Advise(&data, &format, ADVF_NODATA | ADVF_PRIMEFIRST, &noData, &c2), S_OK);
    ASSERT_EQ(holder->Advise(&data, &format, ADVF_ONLYONCE, &once, &c3), S_OK);
    // ADVF_PRIMEFIRST notifies from inside Advise, and ADVF_NODATA makes that notification carry
    // TYMED_NULL, with no GetData call.
    EXPECT_EQ(noData.mediaSeen, std::vector<DWORD>{TYMED_NULL});

    ASSERT_EQ(holder->SendOnDataChange(&data, 0, 0), S_OK);
    ASSERT_EQ(holder->SendOnDataChange(&data, 0, 0), S_OK);
    EXPECT_EQ(withData.mediaSeen, (std::vector<DWORD>{TYMED_HGLOBAL, TYMED_HGLOBAL}));
    EXPECT_EQ(once.mediaSeen.size(), 1u);
    EXPECT_EQ(once.refs, 1);
    // The first send fetches data for withData and for once, the second for withData alone: 2 + 1
    // = 3. The sink without data costs no fetch.
    EXPECT_EQ(data.handedOut, 3);

    IEnumSTATDATA* entries = nullptr;
    ASSERT_EQ(holder->EnumAdvise(&entries), S_OK);
    STATDATA listed[4] = {};
    ULONG fetched = 0;
    // Next returns S_FALSE because 4 entries were asked for and 2 remain; the ADVF_ONLYONCE entry
    // went away after its notification.
    EXPECT_EQ(entries->Next(4, listed, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    // Each listed entry carries a reference to its sink; keeping them would break the reference
    // counts checked below.
    for (ULONG i = 0; i < fetched; ++i) listed[i].pAdvSink->Release();
    entries->Release();

    EXPECT_EQ(holder->Unadvise(c3), OLE_E_NOCONNECTION);
    EXPECT_EQ(holder->Unadvise(c1), S_OK);
    EXPECT_EQ(withData.refs, 1);
    holder->Release();
    // This sink was never unadvised, so releasing the holder has to drop its reference.
    EXPECT_EQ(noData.refs, 1);
}

}  // namespace
