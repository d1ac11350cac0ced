// CArchive: the framework's binary archive format, byte for byte.
//
// Little-endian values; a text is a length prefix (one byte below 0xFF; else
// 0xFF and a WORD below 0xFFFE; else 0xFF, WORD 0xFFFF and a DWORD) and its
// bytes, and a reader also accepts 0xFF, WORD 0xFFFE and a second prefix
// counting UTF-16 characters. A count is a WORD below 0xFFFF, else 0xFFFF and
// a DWORD. An object is a WORD tag: 0 for none; 0xFFFF for a new class (WORD
// schema, WORD name length, name bytes) followed by the object; 0x8000 | n for
// a new object of the known class n; n for the object already read as n;
// 0x7FFF and a DWORD for indexes from 0x7FFF on (classes with bit 0x80000000).
// Classes and objects share one index counter, starting at 1.
//
// Every read is checked against the data: an archive that ends early raises
// CArchiveException::endOfFile and nothing is read past its end.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "afx/CObject.h"
#include "afx/CString.h"
#include "afx/Exceptions.h"
#include "platform_afx_export.h"

class CFile;

class PLATFORM_AFX_EXPORT CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return loading_ ? TRUE : FALSE; }
    BOOL IsStoring() const { return loading_ ? FALSE : TRUE; }
    BOOL IsByteSwapping() const { return FALSE; }
    // True when everything read into the buffer has been consumed.
    BOOL IsBufferEmpty() const;
    CFile* GetFile() const { return file_; }

    // The schema of the object being read; reading it resets it to (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { objectSchema_ = schema; }

    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    void Flush();
    void Close();
    // Ends the archive without writing what is buffered and without raising.
    void Abort();

    // Text lines: WriteString writes the bytes only; ReadString reads up to a
    // line feed and drops "\r\n" (the buffer form keeps a '\n').
    void WriteString(LPCTSTR text);
    LPTSTR ReadString(LPTSTR buffer, UINT maxLength);
    BOOL ReadString(CString& text);

    DWORD ReadCount();
    void WriteCount(DWORD count);

    CObject* ReadObject(const CRuntimeClass* requested);
    void WriteObject(const CObject* object);
    CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, UINT* schema = nullptr,
                             DWORD* objectTag = nullptr);
    void WriteClass(const CRuntimeClass* runtimeClass);
    void SerializeClass(const CRuntimeClass* runtimeClass);
    // Gives an object an index without writing it, so later references name it.
    void MapObject(const CObject* object);
    // True while the object's own Serialize is still reading it: a reference
    // to it may be kept, but it cannot be owned by anything it is reading,
    // since a failed read frees it with everything it owns.
    bool IsReadingObject(const CObject* object) const;
    // True when the last ReadObject made its object, false when it answered
    // a reference to one read before: only a made object is the reader's to free.
    bool LastObjectWasNew() const { return lastObjectWasNew_; }
    void SetStoreParams(UINT = 2053, UINT = 128) {}
    void SetLoadParams(UINT = 1024) {}

    CArchive& operator<<(BYTE value) { return writeValue(value); }
    CArchive& operator<<(char value) { return writeValue(value); }
    CArchive& operator<<(signed char value) { return writeValue(value); }
    CArchive& operator<<(WORD value) { return writeValue(value); }
    CArchive& operator<<(short value) { return writeValue(value); }
    CArchive& operator<<(LONG value) { return writeValue(value); }
    CArchive& operator<<(DWORD value) { return writeValue(value); }
    CArchive& operator<<(LONGLONG value) { return writeValue(value); }
    CArchive& operator<<(ULONGLONG value) { return writeValue(value); }
    CArchive& operator<<(long long value) { return writeValue(static_cast<LONGLONG>(value)); }
    CArchive& operator<<(unsigned long long value) { return writeValue(static_cast<ULONGLONG>(value)); }
    CArchive& operator<<(float value) { return writeValue(value); }
    CArchive& operator<<(double value) { return writeValue(value); }

    CArchive& operator>>(BYTE& value) { return readValue(value); }
    CArchive& operator>>(char& value) { return readValue(value); }
    CArchive& operator>>(signed char& value) { return readValue(value); }
    CArchive& operator>>(WORD& value) { return readValue(value); }
    CArchive& operator>>(short& value) { return readValue(value); }
    CArchive& operator>>(LONG& value) { return readValue(value); }
    CArchive& operator>>(DWORD& value) { return readValue(value); }
    CArchive& operator>>(LONGLONG& value) { return readValue(value); }
    CArchive& operator>>(ULONGLONG& value) { return readValue(value); }
    CArchive& operator>>(long long& value) { return readValue(value); }
    CArchive& operator>>(unsigned long long& value) { return readValue(value); }
    CArchive& operator>>(float& value) { return readValue(value); }
    CArchive& operator>>(double& value) { return readValue(value); }

    void* m_pDocument = nullptr;
    CString m_strFileName;

private:
    struct LoadEntry {
        void* pointer;
        bool isClass;
        UINT schema;  // the schema stored for a class entry
    };

    template <typename T>
    CArchive& writeValue(T value) {
        Write(&value, sizeof value);
        return *this;
    }
    template <typename T>
    CArchive& readValue(T& value) {
        readExact(&value, sizeof value);
        return *this;
    }

    void readExact(void* buffer, UINT count);
    void requireOpen() const;
    void requireLoading() const;
    void requireStoring() const;
    bool fillBuffer();
    void writeBuffer();
    void writeObjectTag(DWORD index, DWORD classFlag);
    DWORD nextIndex();
    CRuntimeClass* readNewClass(UINT& schema);
    CRuntimeClass* knownClass(DWORD index, UINT& schema) const;
    CObject* knownObject(DWORD index, const CRuntimeClass* requested) const;
    CObject* readNewObject(CRuntimeClass* runtimeClass, UINT schema);
    [[noreturn]] void fail(int cause) const;

    CFile* file_;
    bool loading_;
    bool flushOnDelete_;
    std::vector<BYTE> buffer_;
    size_t bufferLimit_;
    size_t readPosition_ = 0;
    UINT objectSchema_ = static_cast<UINT>(-1);
    DWORD mapCount_ = 1;
    std::unordered_map<const void*, DWORD> storeMap_;
    std::vector<LoadEntry> loadArray_;
    std::vector<const CObject*> objectsBeingRead_;
    bool lastObjectWasNew_ = false;
};

PLATFORM_AFX_EXPORT CArchive& operator<<(CArchive& ar, const CString& text);
PLATFORM_AFX_EXPORT CArchive& operator>>(CArchive& ar, CString& text);
PLATFORM_AFX_EXPORT CArchive& operator<<(CArchive& ar, const CObject* object);
PLATFORM_AFX_EXPORT CArchive& operator>>(CArchive& ar, CObject*& object);
CArchive& operator>>(CArchive& ar, const CObject*& object);
