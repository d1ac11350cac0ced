// Project images on a card of the card's own file system: the ROM file
// (application, project and graphics) split onto the card and put back
// together, and application and project alone.
#include <cstring>
#include <functional>

#include "DeviceShared.h"
#include "GraphicsTable.h"
#include "afx/Exceptions.h"
#include "win32/messagebox.h"

using namespace memcard::mirfs;
using memcard::progress;
using memcard::progressText;

namespace memcard {

void framed(const std::function<void()>& body) {
    try {
        try {
            body();
        } catch (CFileException* fileError) {
            auto* failure = new CSSFDCLibException(fileError);
            fileError->Delete();
            throw failure;
        }
    } catch (CSSFDCLibException* failure) {
        progress(CPM_ENABLEFINISH, 1);
        progressText(CPM_SETMESSAGE, failure->Report(REPORT_RETURN_ONLY));
        throw;
    }
}

void openDiskFile(CFile& file, const CString& name, UINT flags) {
    CFileException error;
    if (!file.Open(name, flags | CFile::typeBinary, &error)) throw new CSSFDCLibException(&error);
}

UploadFile::UploadFile(const CString& name) : m_name(name) {
    openDiskFile(m_file, name, CFile::modeCreate | CFile::modeWrite);
}

UploadFile::~UploadFile() {
    if (m_kept) return;
    m_file.Abort();
    try {
        CFile::Remove(m_name);
    } catch (CFileException* error) {
        error->Delete();
    }
}

void UploadFile::keep() {
    m_file.Close();
    m_kept = true;
}

}  // namespace memcard

namespace {

// The ROM file being read: every read must find its bytes (4114).
class RomFile {
public:
    explicit RomFile(CFile& file) : m_file(file), m_length(file.GetLength()) {}
    void read(BYTE* into, DWORD count) {
        if (count > m_length - m_position || m_file.Read(into, count) != count) ThrowSSFDC(SSFDC_BINARY_TOO_SMALL);
        m_position += count;
    }
    std::vector<BYTE> read(DWORD count) {
        if (count > m_length - m_position) ThrowSSFDC(SSFDC_BINARY_TOO_SMALL);
        std::vector<BYTE> bytes(count);
        read(bytes.data(), count);
        return bytes;
    }
    DWORD position() const { return m_position; }
    void seek(DWORD position) {
        m_file.Seek(LONG(position), CFile::begin);
        m_position = position;
    }

private:
    CFile& m_file;
    DWORD m_length;
    DWORD m_position = 0;
};

// The display code of a project image: the byte 12 after the offset its
// word at 2 gives; 0 when the image is too short to hold it.
BYTE displayCode(const std::vector<BYTE>& image) {
    if (image.size() < 4) return 0;
    const DWORD at = DWORD(le16(image.data() + 2)) + 12;
    return at < image.size() ? image[at] : 0;
}

// Clears an image's fields and stores the header before its blocks are
// freed, so that a failure while the new image is stored leaves a card
// without the image rather than a header naming erased blocks.
void dropImage(CSSFDCMainHeader& header, const HeaderFields& fields) {
    const DWORD address = header.word(fields.address), size = header.word(unsigned(fields.size));
    if (address == 0 && header.byte(unsigned(fields.version)) == 0) return;
    header.setWord(fields.address, 0);
    header.setWord(unsigned(fields.size), 0);
    header.at(unsigned(fields.version))[0] = 0;
    header.StoreHeader();
    if (address != 0) header.DeleteChain(nativeAddress(address), size);
}

// Stores an image's data as a new file and records version, size and address.
void storeImage(CMirSSFDCDevice& device, CSSFDCMainHeader& header, const HeaderFields& fields,
                std::vector<BYTE> data, BYTE version) {
    CSSFDCHeaderFile file(device, header, fields);
    file.Allocate(DWORD(data.size()), data.data());
    progress(CPM_ENABLEPROGRESS, 1);
    file.StoreFile();
    progress(CPM_ENABLEPROGRESS, 0);
    header.at(unsigned(fields.version))[0] = version;
    header.setWord(unsigned(fields.size), DWORD(data.size()));
}

void recordProject(CSSFDCMainHeader& header, const std::vector<BYTE>& image, const BYTE* descriptor) {
    if (descriptor != nullptr) {
        std::memcpy(header.at(H_PROJECT_DATE), descriptor + 1, 7);
        std::memcpy(header.at(H_PROJECT_WORD), descriptor + 12, 4);
    } else {
        std::memset(header.at(H_PROJECT_DATE), 0, 7);
        std::memset(header.at(H_PROJECT_WORD), 0, 4);
    }
    header.at(H_DISPLAY)[0] = header.at(H_DISPLAY_SUB)[0] = displayCode(image);
}

// Frees the old graphics' files and pieces and clears their fields.
void deleteGraphics(CMirSSFDCDevice& device, CSSFDCMainHeader& header) {
    GraphicsTable graphics;
    if (LoadGraphicsTable(device, header, graphics)) {
        const auto& saved = graphics.saved;
        if (const DWORD index = header.word(H_BITMAP_INDEX))
            header.DeleteChain(nativeAddress(index), graphics.bitmaps * graphics.indexEntries * 2);
        if (const DWORD glyphs = saved[graphics.savedGlyphIndex()])
            header.DeleteChain(nativeAddress(glyphs), graphics.glyphSetSize());
        if (const DWORD checksum = header.word(H_CHECKSUM_ADDRESS))
            header.DeleteChain(nativeAddress(checksum), header.word(H_CHECKSUM_SIZE));
        std::vector<std::pair<CSSFDCAddr, DWORD>> huffman, bodies;
        for (DWORD i = 0; i < graphics.bitmaps; ++i) {
            if (const DWORD table = saved[graphics.savedHuffmanIndex(i)]) huffman.emplace_back(nativeAddress(table), kHuffmanBytes);
            if (const DWORD body = saved[graphics.savedBodyIndex(i)]) bodies.emplace_back(nativeAddress(body), graphics.bodySize(i));
        }
        header.FreePieces(huffman);
        header.FreePieces(bodies);
        const DWORD tableBytes = DWORD(graphics.table.size()) + (graphics.version == 2 ? 4 * DWORD(saved.size()) : 0);
        header.DeleteChain(nativeAddress(header.word(H_GRAPHICS_TABLE)), tableBytes);
        if (graphics.version == 3 && header.word(H_SAVED_POINTERS) != 0)
            header.DeleteChain(nativeAddress(header.word(H_SAVED_POINTERS)), 4 * DWORD(saved.size()));
    }
    for (unsigned offset : {H_BITMAP_INDEX, H_SAVED_POINTERS, H_GRAPHICS_SIZE, H_GRAPHICS_TABLE, H_CHECKSUM_ADDRESS,
                            H_CHECKSUM_SIZE})
        header.setWord(offset, 0);
    header.at(H_GRAPHICS_VERSION)[0] = header.at(H_INDEX_ENTRIES)[0] = 0;
    putBe16(header.at(H_BITMAPS), 0);
}

// Stores a file of its own and answers its address (0 when it is empty).
DWORD storeFile(CMirSSFDCDevice& device, CSSFDCMainHeader& header, const std::vector<BYTE>& data) {
    CSSFDCFile file(device, &header);
    file.Allocate(DWORD(data.size()), data.data());
    CSSFDCAddr address;
    if (!file.Store(address, 1, 1, true)) return 0;
    return address.GetLongAddress(false) & 0x7FFFFFFFu;
}

// Sections 3 to 9 of the ROM file onto the card (graphics header, table,
// bitmap index, glyph set, Huffman tables, bitmap bodies, checksum file).
void storeGraphics(CMirSSFDCDevice& device, CSSFDCMainHeader& working, CSSFDCMainHeader& stored, RomFile& rom) {
    BYTE head[kGraphicsHeaderBytes];
    rom.read(head, sizeof head);
    GraphicsTable graphics;
    graphics.indexEntries = head[20];
    graphics.version = graphics.indexEntries != 0 ? 3 : 2;
    BYTE count[2];
    rom.read(count, 2);
    graphics.glyphs = le16(count);
    graphics.table.assign(count, count + 2);
    const std::vector<BYTE> glyphPart = rom.read(7 * graphics.glyphs + 18);
    graphics.table.insert(graphics.table.end(), glyphPart.begin(), glyphPart.end());
    graphics.bitmaps = graphics.version == 3 ? le16(head + 21) : le16(graphics.table.data() + 7 * graphics.glyphs + 16);
    const std::vector<BYTE> descriptors = rom.read(kBitmapBytes * graphics.bitmaps);
    graphics.table.insert(graphics.table.end(), descriptors.begin(), descriptors.end());

    working.at(H_INDEX_ENTRIES)[0] = BYTE(graphics.indexEntries);
    if (graphics.version == 3) putBe16(working.at(H_BITMAPS), WORD(graphics.bitmaps));
    working.at(H_GRAPHICS_VERSION)[0] = BYTE(graphics.version);
    std::memcpy(working.at(H_GRAPHICS_DATE), head + 1, 7);
    working.setWord(H_GRAPHICS_SIZE, le32(head + 8));
    working.setWord(H_CHECKSUM_SIZE, le32(head + 12));
    auto& saved = graphics.saved;
    saved = {0, le32(head + 8), le32(head + 16), le32(head + 12)};
    if (graphics.version == 3) saved.insert(saved.end(), {graphics.bitmaps, graphics.indexEntries, le32(head + 23)});
    saved.resize(saved.size() + 1 + 2 * graphics.bitmaps, 0);
    saved[0] = DWORD(saved.size() - 1);

    if (graphics.indexEntries != 0) {
        const DWORD index = storeFile(device, working, rom.read(graphics.bitmaps * graphics.indexEntries * 2));
        working.setWord(H_BITMAP_INDEX, index);
    }
    if (const DWORD glyphs = storeFile(device, working, rom.read(graphics.glyphSetSize()))) {
        const DWORD native = nativeValue(nativeAddress(glyphs));
        putLe32(graphics.table.data() + 5, native);
        saved[graphics.savedGlyphIndex()] = native;
    }

    std::vector<std::vector<BYTE>> huffman;
    huffman.reserve(graphics.bitmaps);
    CSSFDCFileCluster tables(device, working, stored);
    CSSFDCAddr previous;
    for (DWORD i = 0; i < graphics.bitmaps; ++i) {
        if (le32(graphics.bitmap(i) + BM_HUFFMAN) == 0) continue;
        huffman.push_back(rom.read(kHuffmanBytes));
        previous = tables.Allocate(huffman.back().data(), kHuffmanBytes, previous, true);
        putLe32(graphics.bitmap(i) + BM_HUFFMAN, nativeValue(previous));
        saved[graphics.savedHuffmanIndex(i)] = nativeValue(previous);
    }
    tables.Store();

    progressText(CPM_SETMESSAGE, "Downloading graphics...");
    std::vector<std::vector<BYTE>> bodies;
    bodies.reserve(graphics.bitmaps);
    CSSFDCFileCluster pieces(device, working, stored);
    previous = CSSFDCAddr();
    for (DWORD i = 0; i < graphics.bitmaps; ++i) {
        bodies.push_back(rom.read(graphics.bodySize(i)));
        previous = pieces.Allocate(bodies.back().data(), DWORD(bodies.back().size()), previous, false);
        putLe32(graphics.bitmap(i) + BM_BODY, nativeValue(previous));
        saved[graphics.savedBodyIndex(i)] = nativeValue(previous);
    }
    progress(CPM_ENABLEPROGRESS, 1);
    progress(CPM_SETSIZE, 0, le32(head + 8));
    pieces.Store();
    progress(CPM_ENABLEPROGRESS, 0);

    working.setWord(H_CHECKSUM_ADDRESS, storeFile(device, working, rom.read(le32(head + 12))));

    std::vector<BYTE> table = graphics.table;
    const std::vector<BYTE> savedBytes = graphics.savedBytes();
    if (graphics.version == 2)
        table.insert(table.end(), savedBytes.begin(), savedBytes.end());
    else
        working.setWord(H_SAVED_POINTERS, storeFile(device, working, savedBytes));
    working.setWord(H_GRAPHICS_TABLE, storeFile(device, working, table));
    working.StoreHeader();
}

}  // namespace

using memcard::framed;
using memcard::openDiskFile;

void CMirSSFDCDevice::DownloadROMFile(const CString& fileName) {
    if (useFAT) return DownloadFATROMFile(fileName);
    checkCard();
    CSSFDCMainHeader working(*this);
    working.ReadAndVerify();
    memcard::progressStart("Downloading SSFDC ROM file.", "Application download in progress...");
    framed([&] {
        CFile file;
        openDiskFile(file, fileName, CFile::modeRead);
        RomFile rom(file);
        for (const bool project : {false, true}) {
            if (project) progressText(CPM_SETMESSAGE, "Project download in progress...");
            const HeaderFields& fields = project ? kProjectFields : kApplicationFields;
            BYTE descriptor[kDescriptorBytes];
            rom.read(descriptor, sizeof descriptor);
            std::vector<BYTE> data = rom.read(le32(descriptor + 8));
            dropImage(working, fields);
            if (project) recordProject(working, data, descriptor);
            storeImage(*this, working, fields, std::move(data), descriptor[0]);
        }
        progressText(CPM_SETMESSAGE, "Deleting graphics...");
        deleteGraphics(*this, working);
        working.StoreHeader();

        const DWORD graphicsStart = rom.position();
        for (;;) {
            progressText(CPM_SETMESSAGE, "Preparing graphics for download...");
            CSSFDCMainHeader fresh(*this), stored(*this);
            fresh.ReadAndVerify();
            stored.ReadAndVerify();
            try {
                storeGraphics(*this, fresh, stored, rom);
                break;
            } catch (const FileClusterBadBlock& bad) {
                // The block is marked bad and the graphics go down again.
                CSSFDCMainHeader marked(*this);
                marked.ReadAndVerify();
                marked.markBad(bad.block);
                marked.StoreHeader();
                rom.seek(graphicsStart);
            }
        }
        memcard::progressEnd("Successfully finished.");
    });
}

namespace {

// Writes a descriptor of 36 bytes with the version and the size.
std::vector<BYTE> descriptorFor(BYTE version, DWORD size) {
    std::vector<BYTE> descriptor(kDescriptorBytes, 0);
    descriptor[0] = version;
    putLe32(descriptor.data() + 8, size);
    return descriptor;
}

void writeBytes(CFile& file, const std::vector<BYTE>& bytes) {
    if (!bytes.empty()) file.Write(bytes.data(), UINT(bytes.size()));
}

// Loads a file whose address sits at `addressOffset`, or nothing.
std::vector<BYTE> loadAt(CMirSSFDCDevice& device, CSSFDCMainHeader& header, DWORD value, DWORD size) {
    if (value == 0) return {};
    CSSFDCFile file(device, &header);
    file.LoadChained(nativeAddress(value), size);
    return file.m_data;
}

}  // namespace

void CMirSSFDCDevice::UploadROMFile(const CString& fileName) {
    if (useFAT) return UploadFATROMFile(fileName);
    checkCard();
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    memcard::progressStart("Uploading SSFDC ROM file.", "Application upload in progress...");
    framed([&] {
        memcard::UploadFile output(fileName);
        CFile& file = output.file();
        for (const bool project : {false, true}) {
            if (project) progressText(CPM_SETMESSAGE, "Project upload in progress...");
            const HeaderFields& fields = project ? kProjectFields : kApplicationFields;
            progress(CPM_ENABLEPROGRESS, 1);
            CSSFDCHeaderFile image(*this, header, fields);
            image.Open();
            std::vector<BYTE> descriptor = descriptorFor(header.byte(unsigned(fields.version)), image.m_size);
            if (project) {
                std::memcpy(descriptor.data() + 1, header.at(H_PROJECT_DATE), 7);
                std::memcpy(descriptor.data() + 12, header.at(H_PROJECT_WORD), 4);
            }
            writeBytes(file, descriptor);
            writeBytes(file, image.m_data);
            progress(CPM_ENABLEPROGRESS, 0);
        }

        progressText(CPM_SETMESSAGE, "Preparing graphics for uploading...");
        GraphicsTable graphics;
        if (!LoadGraphicsTable(*this, header, graphics)) {
            output.keep();  // a card without graphics still gives its application and project
            ThrowSSFDC(SSFDC_NO_GRAPHICS);
        }
        const auto& saved = graphics.saved;
        std::vector<BYTE> head(kGraphicsHeaderBytes, 0);
        head[0] = 2;
        std::memcpy(head.data() + 1, header.at(H_GRAPHICS_DATE), 7);
        putLe32(head.data() + 8, saved[1]);
        putLe32(head.data() + 12, saved[3]);
        putLe32(head.data() + 16, saved[2]);
        if (graphics.version == 3) {
            head[20] = BYTE(saved[5]);
            putLe16(head.data() + 21, WORD(saved[4]));
            putLe32(head.data() + 23, saved[6]);
        } else {
            putLe16(head.data() + 21, WORD(graphics.bitmaps));
        }
        writeBytes(file, head);
        putLe32(graphics.table.data() + 5, saved[graphics.savedGlyphIndex()]);
        for (DWORD i = 0; i < graphics.bitmaps; ++i) {
            putLe32(graphics.bitmap(i) + BM_HUFFMAN, saved[graphics.savedHuffmanIndex(i)]);
            putLe32(graphics.bitmap(i) + BM_BODY, saved[graphics.savedBodyIndex(i)]);
        }
        writeBytes(file, graphics.table);

        writeBytes(file, loadAt(*this, header, header.word(H_BITMAP_INDEX), graphics.bitmaps * graphics.indexEntries * 2));
        writeBytes(file, loadAt(*this, header, saved[graphics.savedGlyphIndex()], graphics.glyphSetSize()));
        for (DWORD i = 0; i < graphics.bitmaps; ++i)
            writeBytes(file, loadAt(*this, header, saved[graphics.savedHuffmanIndex(i)], kHuffmanBytes));

        progressText(CPM_SETMESSAGE, "Graphics upload in progress...");
        progress(CPM_ENABLEPROGRESS, 1);
        progress(CPM_SETSIZE, 0, saved[1]);
        progress(CPM_ENABLEPROGRESS, 0);
        DWORD total = 0;
        for (DWORD i = 0; i < graphics.bitmaps; ++i) total += graphics.bodySize(i);
        progress(CPM_SETRANGE, 0, total);
        DWORD running = 0;
        for (DWORD i = 0; i < graphics.bitmaps; ++i) {
            running += graphics.bodySize(i);
            progress(CPM_SETPOS, 0, running);
            if (saved[graphics.savedBodyIndex(i)] == 0 && graphics.bodySize(i) != 0) ThrowSSFDC(SSFDC_EOF_WHILE_READING);
            writeBytes(file, loadAt(*this, header, saved[graphics.savedBodyIndex(i)], graphics.bodySize(i)));
        }
        writeBytes(file, loadAt(*this, header, header.word(H_CHECKSUM_ADDRESS), header.word(H_CHECKSUM_SIZE)));
        output.keep();
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::DownloadApplication(const CString& fileName) { downloadImage(false, fileName); }
void CMirSSFDCDevice::DownloadProject(const CString& fileName) { downloadImage(true, fileName); }
void CMirSSFDCDevice::UploadApplication(const CString& fileName) { uploadImage(false, fileName); }
void CMirSSFDCDevice::UploadProject(const CString& fileName) { uploadImage(true, fileName); }
void CMirSSFDCDevice::DeleteApplication() { deleteImage(false); }
void CMirSSFDCDevice::DeleteProject() { deleteImage(true); }

void CMirSSFDCDevice::downloadImage(bool project, const CString& fileName) {
    checkCard();
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    memcard::progressStart(project ? "Downloading project file." : "Downloading application.", "Download in progress.");
    framed([&] {
        CFile file;
        openDiskFile(file, fileName, CFile::modeRead);
        CSSFDCFile disk(*this, &header);
        disk.LoadDiskFile(file, 0);
        const HeaderFields& fields = project ? kProjectFields : kApplicationFields;
        dropImage(header, fields);
        if (project) recordProject(header, disk.m_data, nullptr);
        storeImage(*this, header, fields, std::move(disk.m_data), 1);
        header.StoreHeader();
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::uploadImage(bool project, const CString& fileName) {
    checkCard();
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    if (CThreadSync* lock = getSyncObject()) {
        lock->Lock();
        lock->WaitToUnlock(true);
    }
    progress(CPM_ENABLEFINISH, 0);
    progress(CPM_SHOWSIZE, 1);
    progressText(CPM_SETMODE, project ? "Uploading project file." : "Uploading application file.");
    progressText(CPM_SETMESSAGE, "Uploading in progress.");
    framed([&] {
        CSSFDCHeaderFile image(*this, header, project ? kProjectFields : kApplicationFields);
        image.Open();
        image.WriteDiskFile(fileName);
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::deleteImage(bool project) {
    checkCard();
    if (useFAT) return project ? FATDeleteProject() : FATDeleteApplication();
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    const HeaderFields& fields = project ? kProjectFields : kApplicationFields;
    if (header.byte(unsigned(fields.version)) == 0) ThrowSSFDC(project ? SSFDC_NO_PROJECT : SSFDC_NO_APPLICATION);
    dropImage(header, fields);
    header.StoreHeader();
    MessageBox(nullptr, project ? "Project is deleted successfully." : "Application is deleted successfully.", "",
               MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
}
