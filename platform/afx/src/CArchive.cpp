/*
 * Moves bytes, texts, counts and linked objects between a CFile and memory through one buffer,
 * either storing or loading. Classes and objects share one numbering: storeMap_ gives the index of
 * what was already written, and loadArray_ turns an index back into a pointer, so both directions
 * must hand out indices in the same order. WriteObject writes a class tag and then runs the
 * object's Serialize; ReadObject mirrors this through ReadClass and readNewObject. Stored bytes
 * may stay in the buffer until Flush, Close or the destructor. After Close or Abort file_ is null,
 * and further reads and writes throw.
 */
#include "afx/CArchive.h"

#include <algorithm>
#include <cstring>

#include "afx/CFile.h"

namespace {

// The first word of each stored object or class is one of these tags or an index. 0x8000 marks a
// class index, 0x7FFF announces a 32-bit index, and 0xFFFF announces a class description. They are
// part of the stored format, so changing one makes existing archives unreadable.
constexpr WORD nullTag = 0x0000;
constexpr WORD newClassTag = 0xFFFF;
constexpr WORD classTag = 0x8000;
constexpr WORD bigObjectTag = 0x7FFF;
constexpr DWORD bigClassTag = 0x80000000;
// Above this the class flag and an index could no longer be told apart.
constexpr DWORD maxMapCount = 0x7FFFFFFE;

} // namespace

// The buffer limit is at least 128 bytes, even for a bufferSize of 0 or less. The last parameter
// is ignored.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : file_(file),
      loading_((mode & load) != 0),
      flushOnDelete_((mode & bNoFlushOnDelete) == 0),
      bufferLimit_(static_cast<size_t>(std::max(bufferSize, 128))) {
    if (file != nullptr) m_strFileName = file->GetFilePath();
    buffer_.reserve(bufferLimit_);
}

// A CException from the final flush is freed here, because an exception leaving a destructor would
// end the program. Callers who need to know that the last write failed must call Close themselves.
// With bNoFlushOnDelete, bytes still in the buffer are dropped.
CArchive::~CArchive() {
    if (file_ == nullptr) return;
    if (flushOnDelete_) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    } else {
        Abort();
    }
}

BOOL CArchive::IsBufferEmpty() const {
    return readPosition_ >= buffer_.size() ? TRUE : FALSE;
}

// Answers once per value: the field is reset to -1, so a Serialize that needs the schema twice
// must keep the result.
UINT CArchive::GetObjectSchema() {
    const UINT schema = objectSchema_;
    objectSchema_ = static_cast<UINT>(-1);
    return schema;
}

void CArchive::fail(int cause) const {
    AfxThrowArchiveException(cause, m_strFileName);
}

void CArchive::requireOpen() const {
    if (file_ == nullptr) fail(CArchiveException::generic);
}

void CArchive::requireLoading() const {
    requireOpen();
    if (!loading_) fail(CArchiveException::writeOnly);
}

void CArchive::requireStoring() const {
    requireOpen();
    if (loading_) fail(CArchiveException::readOnly);
}

bool CArchive::fillBuffer() {
    // Consumed bytes are removed and unread ones move to the front, so the new data follows them.
    // The resize leaves room for at least one byte, since a zero-byte read would look like the end
    // of the file.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(readPosition_));
    readPosition_ = 0;
    const size_t kept = buffer_.size();
    buffer_.resize(bufferLimit_ > kept ? bufferLimit_ : kept + 1);
    const UINT got = file_->Read(buffer_.data() + kept, static_cast<UINT>(buffer_.size() - kept));
    buffer_.resize(kept + got);
    return got > 0;
}

// Loops over refills, so a request may be larger than the buffer. A result below count means the
// file ended; it is no exception here, and readExact turns it into one.
UINT CArchive::Read(void* buffer, UINT count) {
    requireLoading();
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (readPosition_ >= buffer_.size() && !fillBuffer()) break;
        const size_t chunk = std::min<size_t>(count - done, buffer_.size() - readPosition_);
        std::memcpy(out + done, buffer_.data() + readPosition_, chunk);
        readPosition_ += chunk;
        done += static_cast<UINT>(chunk);
    }
    return done;
}

void CArchive::readExact(void* buffer, UINT count) {
    if (Read(buffer, count) != count) fail(CArchiveException::endOfFile);
}

void CArchive::writeBuffer() {
    if (buffer_.empty()) return;
    // Cleared first, so a failed write is not repeated by the destructor.
    std::vector<BYTE> pending;
    pending.swap(buffer_);
    buffer_.reserve(bufferLimit_);
    file_->Write(pending.data(), static_cast<UINT>(pending.size()));
}

// The whole block is appended before the limit is checked, so the buffer can grow past
// bufferLimit_ for a moment and a large block goes out in one write.
void CArchive::Write(const void* buffer, UINT count) {
    requireStoring();
    const auto* bytes = static_cast<const BYTE*>(buffer);
    buffer_.insert(buffer_.end(), bytes, bytes + count);
    if (buffer_.size() >= bufferLimit_) writeBuffer();
}

void CArchive::Flush() {
    requireOpen();
    if (!loading_) {
        writeBuffer();
        file_->Flush();
        return;
    }
    // Hands the bytes read ahead back to the file, so it stands right after what was consumed.
    const size_t unread = buffer_.size() - readPosition_;
    // With 4096 bytes read ahead and 100 consumed, the file moves back by 3996.
    if (unread > 0) file_->Seek(-static_cast<LONG>(unread), CFile::current);
    buffer_.clear();
    readPosition_ = 0;
}

void CArchive::Close() {
    if (file_ == nullptr) return;
    try {
        Flush();
    } catch (...) {
        // The archive lets go of the file even when the flush fails, so the destructor does not
        // try again. The CFile itself is not closed here.
        file_ = nullptr;
        throw;
    }
    file_ = nullptr;
}

void CArchive::Abort() {
    file_ = nullptr;
    buffer_.clear();
    readPosition_ = 0;
}

// Writes neither a length nor a terminator; a caller who wants to read the text back by line must
// write the newline too.
void CArchive::WriteString(LPCTSTR text) {
    if (text != nullptr) Write(text, static_cast<UINT>(std::strlen(text)));
}

// maxLength includes the terminating NUL. The newline is kept and a preceding '\r' dropped, so
// "ab\r\n" arrives as "ab\n". A longer line is cut, and its rest comes with the next call.
LPTSTR CArchive::ReadString(LPTSTR buffer, UINT maxLength) {
    if (buffer == nullptr || maxLength == 0) return nullptr;
    UINT length = 0;
    bool any = false;
    char ch = 0;
    while (length + 1 < maxLength && Read(&ch, 1) == 1) {
        any = true;
        if (ch == '\n') {
            if (length > 0 && buffer[length - 1] == '\r') --length;
            buffer[length++] = '\n';
            break;
        }
        buffer[length++] = ch;
    }
    buffer[length] = '\0';
    return any ? buffer : nullptr;
}

// Unlike the buffer version, this drops the newline. An empty line gives TRUE with an empty text;
// FALSE means that no byte was left.
BOOL CArchive::ReadString(CString& text) {
    std::string line;
    char ch = 0;
    bool any = false;
    while (Read(&ch, 1) == 1) {
        any = true;
        if (ch == '\n') break;
        line += ch;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text = CString(std::string_view(line));
    return any ? TRUE : FALSE;
}

DWORD CArchive::ReadCount() {
    WORD count = 0;
    *this >> count;
    if (count != 0xFFFF) return count;
    DWORD big = 0;
    *this >> big;
    return big;
}

void CArchive::WriteCount(DWORD count) {
    // 65534 takes two bytes. 65535 takes six, because 0xFFFF as a word tells ReadCount that a
    // 32-bit count follows.
    if (count < 0xFFFF) {
        *this << static_cast<WORD>(count);
    } else {
        *this << static_cast<WORD>(0xFFFF) << count;
    }
}

DWORD CArchive::nextIndex() {
    if (mapCount_ >= maxMapCount) fail(CArchiveException::generic);
    return mapCount_++;
}

void CArchive::MapObject(const CObject* object) {
    if (object == nullptr) return;
    if (loading_) {
        // Slot 0 holds a null object, so the null tag resolves like any other reference.
        if (loadArray_.empty()) loadArray_.push_back({nullptr, false, 0});
        nextIndex();
        loadArray_.push_back({const_cast<CObject*>(object), false, 0});
    } else if (storeMap_.find(object) == storeMap_.end()) {
        storeMap_[object] = nextIndex();
    }
}

void CArchive::writeObjectTag(DWORD index, DWORD classFlag) {
    // Object 5 is written as 0x0005 and class 5 as 0x8005. Index 0x7FFF needs the long form: as a
    // word it would be the escape itself, and with the class flag it would read as newClassTag.
    if (index < bigObjectTag) {
        *this << static_cast<WORD>(index | (classFlag ? classTag : 0));
    } else {
        *this << bigObjectTag << (index | classFlag);
    }
}

void CArchive::WriteClass(const CRuntimeClass* runtimeClass) {
    requireStoring();
    if (runtimeClass == nullptr || runtimeClass->m_wSchema == AFX_NOT_SERIAL_SCHEMA) {
        AfxThrowNotSupportedException();
    }
    const auto known = storeMap_.find(runtimeClass);
    if (known != storeMap_.end()) {
        writeObjectTag(known->second, bigClassTag);
        return;
    }
    *this << newClassTag;
    runtimeClass->Store(*this);
    // The class takes its index after its description is written and before its object takes one;
    // readNewClass and readNewObject count in the same order.
    storeMap_[runtimeClass] = nextIndex();
}

void CArchive::WriteObject(const CObject* object) {
    requireStoring();
    if (object == nullptr) {
        *this << nullTag;
        return;
    }
    const auto known = storeMap_.find(object);
    if (known != storeMap_.end()) {
        writeObjectTag(known->second, 0);
        return;
    }
    WriteClass(object->GetRuntimeClass());
    // Registered before Serialize runs, so an object that refers back to itself, directly or
    // through others, is written as an index instead of recursing without end.
    storeMap_[object] = nextIndex();
    const_cast<CObject*>(object)->Serialize(*this);
}

void CArchive::SerializeClass(const CRuntimeClass* runtimeClass) {
    if (IsStoring()) {
        WriteClass(runtimeClass);
    } else {
        ReadClass(runtimeClass);
    }
}

CRuntimeClass* CArchive::readNewClass(UINT& schema) {
    CRuntimeClass* runtimeClass = CRuntimeClass::Load(*this, &schema);
    if (runtimeClass == nullptr || runtimeClass->m_wSchema == AFX_NOT_SERIAL_SCHEMA) {
        fail(CArchiveException::badClass);
    }
    // A differing schema is accepted only for a versionable class, whose Serialize can ask
    // GetObjectSchema which layout it is reading.
    const UINT ownSchema = runtimeClass->m_wSchema & ~VERSIONABLE_SCHEMA;
    if (ownSchema != schema && (runtimeClass->m_wSchema & VERSIONABLE_SCHEMA) == 0) {
        fail(CArchiveException::badSchema);
    }
    nextIndex();
    loadArray_.push_back({runtimeClass, true, schema});
    return runtimeClass;
}

CRuntimeClass* CArchive::knownClass(DWORD index, UINT& schema) const {
    if (index == 0 || index >= loadArray_.size() || !loadArray_[index].isClass) {
        fail(CArchiveException::badIndex);
    }
    schema = loadArray_[index].schema;
    return static_cast<CRuntimeClass*>(loadArray_[index].pointer);
}

// Returns null when the tag names an object or null instead of a class; its index is then in
// objectTag. Without an objectTag pointer such a tag is an error. The schema goes to the caller's
// variable, or to objectSchema_ when none is given.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema, DWORD* objectTag) {
    requireLoading();
    if (requested != nullptr && requested->m_wSchema == AFX_NOT_SERIAL_SCHEMA) {
        AfxThrowNotSupportedException();
    }
    if (loadArray_.empty()) loadArray_.push_back({nullptr, false, 0});

    WORD tag = 0;
    *this >> tag;
    DWORD fullTag = 0;
    if (tag == bigObjectTag) {
        *this >> fullTag;
    } else {
        // Widens a short tag to the long form by moving the class flag from bit 15 to bit 31:
        // 0x8005 becomes 0x80000005.
        fullTag = (static_cast<DWORD>(tag & classTag) << 16) | (tag & ~classTag);
    }
    if ((fullTag & bigClassTag) == 0) {
        if (objectTag == nullptr) fail(CArchiveException::badIndex);
        *objectTag = fullTag;
        return nullptr;
    }

    UINT classSchema = 0;
    // The test uses the 16-bit tag, because newClassTag widens to 0x80007FFF, which looks like an
    // ordinary class index.
    CRuntimeClass* runtimeClass = tag == newClassTag ? readNewClass(classSchema)
                                                     : knownClass(fullTag & ~bigClassTag, classSchema);
    if (requested != nullptr && !runtimeClass->IsDerivedFrom(requested)) {
        fail(CArchiveException::badClass);
    }
    if (schema != nullptr) {
        *schema = classSchema;
    } else {
        objectSchema_ = classSchema;
    }
    if (objectTag != nullptr) *objectTag = fullTag;
    return runtimeClass;
}

CObject* CArchive::knownObject(DWORD index, const CRuntimeClass* requested) const {
    // A reference must name an object read before, never a class entry.
    if (index >= loadArray_.size() || loadArray_[index].isClass) fail(CArchiveException::badIndex);
    auto* object = static_cast<CObject*>(loadArray_[index].pointer);
    if (object != nullptr && requested != nullptr && !object->IsKindOf(requested)) {
        fail(CArchiveException::badClass);
    }
    return object;
}

CObject* CArchive::readNewObject(CRuntimeClass* runtimeClass, UINT schema) {
    CObject* object = runtimeClass->CreateObject();
    if (object == nullptr) fail(CArchiveException::badClass);
    const DWORD index = nextIndex();
    // Entered before Serialize, so references back to this object from within its own data can be
    // resolved.
    loadArray_.push_back({object, false, 0});
    // Serialize may read further objects, each with a schema of its own; the outer value is put
    // back afterwards.
    const UINT savedSchema = objectSchema_;
    objectSchema_ = schema;
    objectsBeingRead_.push_back(object);
    try {
        object->Serialize(*this);
    } catch (...) {
        // The half-read object belongs to no one yet: free it instead of leaking it.
        objectsBeingRead_.pop_back();
        loadArray_[index].pointer = nullptr;
        objectSchema_ = savedSchema;
        delete object;
        throw;
    }
    objectsBeingRead_.pop_back();
    objectSchema_ = savedSchema;
    return object;
}

// True for the object whose Serialize is running and for the ones enclosing it.
bool CArchive::IsReadingObject(const CObject* object) const {
    return std::find(objectsBeingRead_.begin(), objectsBeingRead_.end(), object) != objectsBeingRead_.end();
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested) {
    UINT schema = 0;
    DWORD objectTag = 0;
    CRuntimeClass* runtimeClass = ReadClass(requested, &schema, &objectTag);
    if (runtimeClass == nullptr) {
        CObject* known = knownObject(objectTag, requested);
        lastObjectWasNew_ = false;
        return known;
    }
    CObject* made = readNewObject(runtimeClass, schema);
    // Set after the read, because nested ReadObject calls change the flag too.
    lastObjectWasNew_ = true;
    return made;
}

void CRuntimeClass::Store(CArchive& ar) const {
    const size_t length = std::strlen(m_lpszClassName);
    // The schema is cut to its low 16 bits, and the name follows its length without a terminator.
    ar << static_cast<WORD>(m_wSchema) << static_cast<WORD>(length);
    ar.Write(m_lpszClassName, static_cast<UINT>(length));
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* schema) {
    WORD storedSchema = 0;
    WORD length = 0;
    ar >> storedSchema >> length;
    std::string name(length, '\0');
    if (ar.Read(name.data(), length) != length) {
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    }
    if (schema != nullptr) *schema = storedSchema;
    return FromName(name.c_str());
}

namespace {

// Reads a length prefix; wide is set when the UTF-16 marker came first.
DWORD readStringLength(CArchive& ar, bool& wide) {
    wide = false;
    // At most two rounds: one for the UTF-16 marker and one for the length after it. The bytes FF,
    // the word 0xFFFE and then 05 mean five UTF-16 units.
    for (int prefix = 0; prefix < 2; ++prefix) {
        BYTE shortLength = 0;
        ar >> shortLength;
        if (shortLength < 0xFF) return shortLength;
        WORD mediumLength = 0;
        ar >> mediumLength;
        if (mediumLength == 0xFFFE) {
            if (wide) break;  // a second marker: not a length at all
            wide = true;
            continue;
        }
        if (mediumLength < 0xFFFF) return mediumLength;
        DWORD longLength = 0;
        ar >> longLength;
        return longLength;
    }
    AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
}

// Reads count bytes in steps, so a damaged length cannot allocate more than
// the archive actually holds.
std::string readBytes(CArchive& ar, size_t count) {
    constexpr size_t step = 64 * 1024;
    std::string bytes;
    while (bytes.size() < count) {
        const size_t chunk = std::min(step, count - bytes.size());
        const size_t old = bytes.size();
        bytes.resize(old + chunk);
        if (ar.Read(bytes.data() + old, static_cast<UINT>(chunk)) != chunk) {
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        }
    }
    return bytes;
}

} // namespace

CArchive& operator<<(CArchive& ar, const CString& text) {
    const DWORD length = static_cast<DWORD>(text.GetLength());
    // Lengths up to 254 take one byte, and 255 to 65533 take three. 65534 already needs seven,
    // since 0xFFFE as a word is the UTF-16 marker.
    if (length < 0xFF) {
        ar << static_cast<BYTE>(length);
    } else if (length < 0xFFFE) {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    } else {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << length;
    }
    ar.Write(text.GetString(), length);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& text) {
    bool wide = false;
    const DWORD length = readStringLength(ar, wide);
    if (!wide) {
        text = CString(std::string_view(readBytes(ar, length)));
        return ar;
    }
    // The length counts UTF-16 units, so twice as many bytes are read. They arrive before the
    // character buffer is allocated, so a damaged length fails in readBytes first.
    const std::string bytes = readBytes(ar, static_cast<size_t>(length) * 2);
    std::u16string chars(length, u'\0');
    std::memcpy(chars.data(), bytes.data(), bytes.size());
    // The wide constructor stops at a NUL, as the framework's conversion does.
    text = CString(chars.c_str());
    return ar;
}

CArchive& operator<<(CArchive& ar, const CObject* object) {
    ar.WriteObject(object);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& object) {
    // A null class means that any type is accepted; callers needing a certain one pass it to
    // ReadObject.
    object = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& object) {
    object = ar.ReadObject(nullptr);
    return ar;
}
