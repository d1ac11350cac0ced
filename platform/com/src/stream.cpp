/*
 * Implements a COM stream over a movable block of global memory. CreateStreamOnHGlobal wraps the
 * caller's block or allocates an empty one, and GetHGlobalFromStream gets the handle back from
 * such a stream. Clones share the block, the size and one mutex through SharedBlock, while each
 * keeps its own position. Reading and writing take the mutex and then lock the block just for the
 * copy, because its address may change whenever resize grows it.
 */
#include <com/objidl.h>
#include <com/unknown.h>

#include <win32/memory.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

extern "C" {
const IID IID_ISequentialStream{0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
const IID IID_IStream{0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
}

namespace {

// What clones share: the block, the stream's size and who frees the block.
struct SharedBlock {
    std::mutex lock;
    HGLOBAL block = 0;
    ULONGLONG size = 0;
    bool deleteOnRelease = false;
    // Runs when the last clone lets go of the shared state, so releasing one stream never frees
    // the block under another. Without the flag the block stays with whoever holds its handle.
    ~SharedBlock() {
        if (deleteOnRelease && block) GlobalFree(block);
    }
};

class GlobalStream final : public com::UnknownImpl<IStream, IID_ISequentialStream, IID_IStream> {
public:
    explicit GlobalStream(std::shared_ptr<SharedBlock> shared) : m_shared(std::move(shared)) {}

    HGLOBAL block() const { return m_shared->block; }

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (!pv) return STG_E_INVALIDPOINTER;
        std::lock_guard guard(m_shared->lock);
        // A position beyond the end is legal after Seek or after a clone shrinks the stream. It
        // counts as nothing available, which also keeps the unsigned subtraction from wrapping.
        const ULONGLONG available = m_position < m_shared->size ? m_shared->size - m_position : 0;
        const ULONG count = static_cast<ULONG>(std::min<ULONGLONG>(cb, available));
        if (count) {
            const auto* bytes = static_cast<const char*>(GlobalLock(m_shared->block));
            if (!bytes) return E_FAIL;
            std::memcpy(pv, bytes + m_position, count);
            GlobalUnlock(m_shared->block);
        }
        m_position += count;
        if (pcbRead) *pcbRead = count;
        return S_OK;
    }

    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (!pv) return STG_E_INVALIDPOINTER;
        std::lock_guard guard(m_shared->lock);
        if (pcbWritten) *pcbWritten = 0;
        const ULONGLONG end = m_position + cb;
        // Growing comes before GlobalLock, since a locked block cannot be moved. The stream's size
        // and position are still unchanged if this fails.
        if (end > m_shared->size && FAILED(resize(end))) return STG_E_MEDIUMFULL;
        if (cb) {
            auto* bytes = static_cast<char*>(GlobalLock(m_shared->block));
            if (!bytes) return E_FAIL;
            std::memcpy(bytes + m_position, pv, cb);
            GlobalUnlock(m_shared->block);
        }
        m_position = end;
        if (pcbWritten) *pcbWritten = cb;
        return S_OK;
    }

    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        std::lock_guard guard(m_shared->lock);
        LONGLONG base = 0;
        switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(m_position); break;
        case STREAM_SEEK_END: base = static_cast<LONGLONG>(m_shared->size); break;
        default: return STG_E_INVALIDFUNCTION;
        }
        // The target may lie past the end; only a later write grows the stream. From position 10,
        // a move of -4 gives 6, and a move of -11 is refused with the position left at 10.
        const LONGLONG target = base + move.QuadPart;
        if (target < 0) return STG_E_INVALIDFUNCTION;
        m_position = static_cast<ULONGLONG>(target);
        if (newPosition) newPosition->QuadPart = m_position;
        return S_OK;
    }

    HRESULT SetSize(ULARGE_INTEGER newSize) override {
        std::lock_guard guard(m_shared->lock);
        return resize(newSize.QuadPart);
    }

    HRESULT CopyTo(IStream* target, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) override {
        if (!target) return STG_E_INVALIDPOINTER;
        ULONGLONG read = 0, written = 0;
        char buffer[4096];
        // Copies in pieces of up to 4096 bytes: 10000 bytes go as 4096, 4096 and 1808. A read of
        // zero bytes means the end of this stream, so asking for more than it holds is not an
        // error.
        while (read < cb.QuadPart) {
            ULONG got = 0;
            const HRESULT hr = Read(buffer, static_cast<ULONG>(std::min<ULONGLONG>(sizeof buffer, cb.QuadPart - read)), &got);
            if (FAILED(hr)) return hr;
            if (got == 0) break;
            read += got;
            ULONG put = 0;
            // The shared mutex is not held here: Read has already let it go. That matters when the
            // target is a clone, whose Write takes the same non-recursive mutex.
            const HRESULT wr = target->Write(buffer, got, &put);
            written += put;
            if (FAILED(wr)) return wr;
        }
        if (pcbRead) pcbRead->QuadPart = read;
        if (pcbWritten) pcbWritten->QuadPart = written;
        return S_OK;
    }

    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

    HRESULT Stat(STATSTG* stat, DWORD) override {
        if (!stat) return STG_E_INVALIDPOINTER;
        std::lock_guard guard(m_shared->lock);
        *stat = STATSTG{};
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = m_shared->size;
        return S_OK;
    }

    HRESULT Clone(IStream** copy) override {
        if (!copy) return STG_E_INVALIDPOINTER;
        auto* made = new (std::nothrow) GlobalStream(m_shared);
        if (!made) return E_OUTOFMEMORY;
        {
            // The position belongs to this stream but is guarded by the shared mutex, as another
            // thread may be reading through this object. The clone starts there and then moves on
            // its own.
            std::lock_guard guard(m_shared->lock);
            made->m_position = m_position;
        }
        made->AddRef();
        *copy = made;
        return S_OK;
    }

private:
    // Called with the shared lock held.
    HRESULT resize(ULONGLONG size) {
        // Caps the stream below 4 GB, so the size also fits SIZE_T in a 32-bit process.
        if (size > 0xFFFFFFFFULL) return STG_E_MEDIUMFULL;
        const SIZE_T blockSize = GlobalSize(m_shared->block);
        if (size > blockSize) {
            // The handle may change, so it is stored in the shared state where the clones see it
            // too. On failure the old block stays valid and the size is untouched.
            const HGLOBAL grown = GlobalReAlloc(m_shared->block, static_cast<SIZE_T>(size), GMEM_MOVEABLE | GMEM_ZEROINIT);
            if (!grown) return E_OUTOFMEMORY;
            m_shared->block = grown;
        }
        // Shrinking changes only this number; the block keeps its memory.
        m_shared->size = size;
        return S_OK;
    }

    std::shared_ptr<SharedBlock> m_shared;
    ULONGLONG m_position = 0;
};

}  // namespace

extern "C" HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL deleteOnRelease, IStream** stream) {
    if (!stream) return E_INVALIDARG;
    *stream = nullptr;
    auto shared = std::make_shared<SharedBlock>();
    if (hGlobal) {
        // Locking serves as a check that the handle names a usable block.
        if (!GlobalLock(hGlobal)) return E_INVALIDARG;
        GlobalUnlock(hGlobal);
        shared->block = hGlobal;
        // The whole block counts as existing content, with the position at 0, so the first writes
        // replace bytes rather than append.
        shared->size = GlobalSize(hGlobal);
    } else {
        shared->block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0);
        if (!shared->block) return E_OUTOFMEMORY;
    }
    shared->deleteOnRelease = deleteOnRelease != FALSE;
    auto* made = new (std::nothrow) GlobalStream(std::move(shared));
    if (!made) return E_OUTOFMEMORY;
    made->AddRef();
    *stream = made;
    return S_OK;
}

extern "C" HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* hGlobal) {
    if (!stream || !hGlobal) return E_INVALIDARG;
    // Only our own streams answer: a foreign IStream is not cast blindly.
    IStream* own = nullptr;
    if (FAILED(stream->QueryInterface(IID_IStream, reinterpret_cast<void**>(&own)))) return E_INVALIDARG;
    // The handle remains the stream's: it must not be freed while the stream owns it, and later
    // growth may replace it.
    auto* global = dynamic_cast<GlobalStream*>(own);
    *hGlobal = global ? global->block() : 0;
    own->Release();
    return global ? S_OK : E_INVALIDARG;
}
