// CMemFile: a file in memory that grows in multiples of its increment, each
// time by at least half its buffer. Its buffer is malloc'd, so one handed out
// by Detach is freed with free(), and one handed in by Attach with a non-zero
// growth increment must come from malloc.
#pragma once

#include "afx/CFile.h"
#include "platform_afx_export.h"

class PLATFORM_AFX_EXPORT CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT growBytes = 1024);
    // A file over the caller's buffer; growBytes 0 makes it a fixed-size file
    // holding the whole buffer, else an empty file that may grow it.
    CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    // Hands the buffer to the caller (read GetLength first) and leaves the file empty.
    BYTE* Detach();

    BOOL Open(LPCTSTR, UINT, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    LONG Seek(LONG offset, UINT from) override;
    DWORD GetLength() const override { return fileSize_; }
    void SetLength(DWORD newLength) override;
    DWORD GetPosition() const override { return position_; }
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

private:
    void growTo(size_t size);
    void release();

    BYTE* buffer_ = nullptr;
    size_t bufferSize_ = 0;
    UINT fileSize_ = 0;
    UINT position_ = 0;
    UINT growBytes_;
    bool ownsBuffer_ = true;
};
