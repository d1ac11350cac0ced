// The first argument of the codecs' exports (a project, a body or an image):
// the bytes it names, locked for the call when it is a handle and unlocked
// again on every exit.
#pragma once

#include <span>

#include "sPROJECTREF.h"
#include "win32/memory.h"
#include "win32/types.h"

namespace codecsupport {

class LockedReference {
public:
    // A pointer names the bytes from its address to the end of its block; a
    // handle names its whole block.
    explicit LockedReference(sPROJECTREF reference) {
        if (reference.isPointer) {
            bytes_ = win32::resolve(reference.reference);
            valid_ = !bytes_.empty();
            return;
        }
        if (!GlobalLock(reference.reference)) return;
        handle_ = reference.reference;
        const SIZE_T size = GlobalSize(handle_);
        bytes_ = win32::resolve(handle_, size).first(size);
        valid_ = true;
    }
    ~LockedReference() { unlock(); }
    LockedReference(const LockedReference&) = delete;
    LockedReference& operator=(const LockedReference&) = delete;

    void unlock() {
        if (handle_) GlobalUnlock(handle_);
        handle_ = 0;
    }
    // False when the pointer names no live block or the handle cannot be locked.
    bool valid() const { return valid_; }
    std::span<BYTE> bytes() const { return bytes_; }
    // The record at the start of the bytes; null when they are too short for it.
    template <typename T>
    T* as() const {
        return bytes_.size() >= sizeof(T) ? reinterpret_cast<T*>(bytes_.data()) : nullptr;
    }

private:
    std::span<BYTE> bytes_;
    HGLOBAL handle_ = 0;
    bool valid_ = false;
};

}  // namespace codecsupport
