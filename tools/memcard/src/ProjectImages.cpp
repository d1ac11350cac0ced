// Project images on a card of the card's own file system: the ROM file
// (application, project and graphics) split onto the card and put back
// together, and application and project alone.
#include <cstring>
#include <cstdlib>
#include <functional>
#include <memory>

#include "DeviceShared.h"
#include "GraphicsTable.h"
#include "RomFile.h"
#include "afx/Exceptions.h"
#include "win32/file.h"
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

namespace {

// The file error's own cause for the reason the platform gave, so that the
// message says what went wrong (a full disk, a refused folder).
int fileErrorCause(DWORD reason) {
    switch (reason) {
    case ERROR_DISK_FULL: return CFileException::diskFull;
    case ERROR_ACCESS_DENIED: return CFileException::accessDenied;
    case ERROR_FILE_NOT_FOUND: return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND: return CFileException::badPath;
    case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
    case ERROR_TOO_MANY_OPEN_FILES: return CFileException::tooManyOpenFiles;
    default: return CFileException::generic;
    }
}

}  // namespace

UploadFile::UploadFile(const CString& name) : m_name(name) {}

void UploadFile::keep() {
    const DWORD length = DWORD(m_file.GetLength());
    const std::unique_ptr<BYTE, decltype(&std::free)> bytes(m_file.Detach(), &std::free);
    if (!win32::replaceFileContents(m_name.GetString(),
                                    {reinterpret_cast<const char*>(bytes.get()), length})) {
        const DWORD reason = ::GetLastError();
        CFileException error(fileErrorCause(reason), LONG(reason), m_name.GetString());
        throw new CSSFDCLibException(&error);
    }
}

}  // namespace memcard

namespace {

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
                const std::vector<BYTE>& data, BYTE version) {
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

// Blocks a chained file of `size` bytes takes.
DWORD blocksFor(std::size_t size, DWORD blockBytes) { return size == 0 ? 0 : DWORD((size - 1) / blockBytes + 1); }

DWORD emptyBlocks(const CSSFDCMainHeader& header) {
    DWORD count = 0;
    for (unsigned block = 1; block < header.blocks(); ++block)
        if (header.freeCounter(block) == header.bytesPerBlock()) ++count;
    return count;
}

// What the card's images occupy: chained files and pieces packed into blocks.
struct OldImages {
    std::vector<std::pair<CSSFDCAddr, DWORD>> chains, pieces;
};

OldImages findOldImages(CMirSSFDCDevice& device, CSSFDCMainHeader& header) {
    OldImages old;
    for (const HeaderFields* fields : {&kApplicationFields, &kProjectFields})
        if (const DWORD address = header.word(fields->address))
            old.chains.emplace_back(nativeAddress(address), header.word(unsigned(fields->size)));
    GraphicsTable graphics;
    if (!LoadGraphicsTable(device, header, graphics)) return old;
    const auto& saved = graphics.saved;
    if (const DWORD index = header.word(H_BITMAP_INDEX))
        old.chains.emplace_back(nativeAddress(index), graphics.bitmaps * graphics.indexEntries * 2);
    if (const DWORD glyphs = saved[graphics.savedGlyphIndex()])
        old.chains.emplace_back(nativeAddress(glyphs), graphics.glyphSetSize());
    if (const DWORD checksum = header.word(H_CHECKSUM_ADDRESS))
        old.chains.emplace_back(nativeAddress(checksum), header.word(H_CHECKSUM_SIZE));
    for (DWORD i = 0; i < graphics.bitmaps; ++i) {
        if (const DWORD table = saved[graphics.savedHuffmanIndex(i)]) old.pieces.emplace_back(nativeAddress(table), kHuffmanBytes);
        if (const DWORD body = saved[graphics.savedBodyIndex(i)]) old.pieces.emplace_back(nativeAddress(body), graphics.bodySize(i));
    }
    const DWORD tableBytes = DWORD(graphics.table.size()) + (graphics.version == 2 ? 4 * DWORD(saved.size()) : 0);
    old.chains.emplace_back(nativeAddress(header.word(H_GRAPHICS_TABLE)), tableBytes);
    if (graphics.version == 3 && header.word(H_SAVED_POINTERS) != 0)
        old.chains.emplace_back(nativeAddress(header.word(H_SAVED_POINTERS)), 4 * DWORD(saved.size()));
    return old;
}

// Gives the old images' blocks back to the table.
void releaseOldImages(CSSFDCMainHeader& header, const OldImages& old, bool erase) {
    for (const auto& [start, size] : old.chains) header.DeleteChain(start, size, erase);
    header.FreePieces(old.pieces, erase);
}

// While the new images are stored beside the old ones, the old pieces' blocks
// count as full, so that no new piece shares a block that is freed whole later.
void keepOldPiecesApart(CSSFDCMainHeader& header, const OldImages& old) {
    for (const unsigned block : header.PieceBlocks(old.pieces)) header.setEntry(block, 0, header.next(block));
}

// The header names no application, project or graphics.
void clearImageFields(CSSFDCMainHeader& header) {
    for (const HeaderFields* fields : {&kApplicationFields, &kProjectFields}) {
        header.setWord(fields->address, 0);
        header.setWord(unsigned(fields->size), 0);
        header.at(unsigned(fields->version))[0] = 0;
    }
    for (unsigned offset : {H_BITMAP_INDEX, H_SAVED_POINTERS, H_GRAPHICS_SIZE, H_GRAPHICS_TABLE, H_CHECKSUM_ADDRESS,
                            H_CHECKSUM_SIZE})
        header.setWord(offset, 0);
    header.at(H_GRAPHICS_VERSION)[0] = header.at(H_INDEX_ENTRIES)[0] = 0;
    putBe16(header.at(H_BITMAPS), 0);
}

// Whether the ROM file's images find room in the header's free blocks, laid
// out as the download lays them: chained files take whole empty blocks, the
// Huffman tables and bitmap bodies are packed as pieces. Works on the table
// alone; the card is not touched.
class RoomPlan {
public:
    RoomPlan(CMirSSFDCDevice& device, const CSSFDCMainHeader& header) : m_device(device), m_plan(device) {
        m_plan.CopyStateOf(header);
    }
    bool fits(const RomContents& rom) {
        const GraphicsTable& graphics = rom.graphics.graphics;
        const DWORD savedWords = 2 * graphics.bitmaps + (graphics.version == 3 ? 7 : 4) + 1;
        try {
            if (!chain(rom.application.size()) || !chain(rom.project.size()) || !chain(rom.graphics.index.size()) ||
                !chain(rom.graphics.glyphSet.size()))
                return false;
            pieces(rom.graphics.huffman, true);
            pieces(rom.graphics.bodies, false);
            const DWORD tableBytes = DWORD(graphics.table.size()) + (graphics.version == 2 ? 4 * savedWords : 0);
            return chain(rom.graphics.checksum.size()) && (graphics.version == 2 || chain(4 * savedWords)) &&
                   chain(tableBytes);
        } catch (CSSFDCLibException* full) {
            delete full;
            return false;
        }
    }

private:
    bool chain(std::size_t size) {
        const DWORD blockBytes = m_device.m_status.bytesPerBlock;
        std::size_t count = size == 0 ? 0 : (size - 1) / blockBytes + 1;
        for (unsigned block = 1; block < m_plan.blocks() && count > 0; ++block)
            if (m_plan.freeCounter(block) == blockBytes) {
                m_plan.setEntry(block, 0, 0);
                --count;
            }
        return count == 0;
    }
    // A cluster's blocks are full once it is stored.
    void pieces(const std::vector<std::vector<BYTE>>& parts, bool oneBlock) {
        const std::vector<BYTE> before = m_plan.m_data;
        CSSFDCFileCluster cluster(m_device, m_plan, m_plan);
        CSSFDCAddr previous;
        for (const std::vector<BYTE>& part : parts)
            if (!part.empty() || !oneBlock) previous = cluster.Allocate(part.data(), DWORD(part.size()), previous, oneBlock);
        for (unsigned block = 1; block < m_plan.blocks(); ++block)
            if (std::memcmp(before.data() + H_BLOCK_TABLE + 4 * block, m_plan.at(H_BLOCK_TABLE + 4 * block), 4) != 0)
                m_plan.setEntry(block, 0, m_plan.next(block));
    }

    CMirSSFDCDevice& m_device;
    CSSFDCMainHeader m_plan;
};

// Stores a file of its own and answers its address (0 when it is empty).
DWORD storeFile(CMirSSFDCDevice& device, CSSFDCMainHeader& header, const std::vector<BYTE>& data) {
    CSSFDCFile file(device, &header);
    file.Allocate(DWORD(data.size()), data.data());
    CSSFDCAddr address;
    if (!file.Store(address, 1, 1, true)) return 0;
    return address.GetLongAddress(false) & 0x7FFFFFFFu;
}

// Sections 3 to 9 of the ROM file onto the card (graphics header, table,
// bitmap index, glyph set, Huffman tables, bitmap bodies, checksum file),
// recorded in the working header; the caller stores it.
void storeGraphics(CMirSSFDCDevice& device, CSSFDCMainHeader& working, CSSFDCMainHeader& stored,
                   const RomGraphics& rom) {
    const BYTE* head = rom.head;
    GraphicsTable graphics = rom.graphics;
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

    if (graphics.indexEntries != 0) working.setWord(H_BITMAP_INDEX, storeFile(device, working, rom.index));
    if (const DWORD glyphs = storeFile(device, working, rom.glyphSet)) {
        const DWORD native = nativeValue(nativeAddress(glyphs));
        putLe32(graphics.table.data() + 5, native);
        saved[graphics.savedGlyphIndex()] = native;
    }

    CSSFDCFileCluster tables(device, working, stored);
    CSSFDCAddr previous;
    for (DWORD i = 0; i < graphics.bitmaps; ++i) {
        if (le32(graphics.bitmap(i) + BM_HUFFMAN) == 0) continue;
        previous = tables.Allocate(rom.huffman[i].data(), kHuffmanBytes, previous, true);
        putLe32(graphics.bitmap(i) + BM_HUFFMAN, nativeValue(previous));
        saved[graphics.savedHuffmanIndex(i)] = nativeValue(previous);
    }
    tables.Store();

    progressText(CPM_SETMESSAGE, "Downloading graphics...");
    CSSFDCFileCluster pieces(device, working, stored);
    previous = CSSFDCAddr();
    for (DWORD i = 0; i < graphics.bitmaps; ++i) {
        previous = pieces.Allocate(rom.bodies[i].data(), DWORD(rom.bodies[i].size()), previous, false);
        putLe32(graphics.bitmap(i) + BM_BODY, nativeValue(previous));
        saved[graphics.savedBodyIndex(i)] = nativeValue(previous);
    }
    progress(CPM_ENABLEPROGRESS, 1);
    progress(CPM_SETSIZE, 0, le32(head + 8));
    pieces.Store();
    progress(CPM_ENABLEPROGRESS, 0);

    working.setWord(H_CHECKSUM_ADDRESS, storeFile(device, working, rom.checksum));

    std::vector<BYTE> table = graphics.table;
    const std::vector<BYTE> savedBytes = graphics.savedBytes();
    if (graphics.version == 2)
        table.insert(table.end(), savedBytes.begin(), savedBytes.end());
    else
        working.setWord(H_SAVED_POINTERS, storeFile(device, working, savedBytes));
    working.setWord(H_GRAPHICS_TABLE, storeFile(device, working, table));
}

}  // namespace

using memcard::framed;
using memcard::openDiskFile;

// The whole ROM file is read and checked before the card changes. The new
// images then go into free blocks beside the old ones, and one store of the
// main header switches the card from the old project to the new: a failure
// on the way leaves the header, and so the card, as it was. Only a card that
// cannot hold both has the old images freed first, once the new ones are
// known to fit in their place.
void CMirSSFDCDevice::DownloadROMFile(const CString& fileName) {
    if (useFAT) return DownloadFATROMFile(fileName);
    checkCard();
    CSSFDCMainHeader working(*this);
    working.ReadAndVerify();
    memcard::progressStart("Downloading SSFDC ROM file.", "Application download in progress...");
    framed([&] {
        CFile file;
        openDiskFile(file, fileName, CFile::modeRead);
        const RomContents rom = ReadRomFile(file, ULONGLONG(working.blocks()) * m_status.bytesPerBlock);
        file.Close();
        // The card's own layout keeps graphics with every project.
        if (!rom.hasGraphics) ThrowSSFDC(SSFDC_BINARY_TOO_SMALL);
        const OldImages old = findOldImages(*this, working);
        CSSFDCMainHeader beside(*this);
        beside.CopyStateOf(working);
        keepOldPiecesApart(beside, old);
        const bool staged = RoomPlan(*this, beside).fits(rom);
        if (!staged) {
            CSSFDCMainHeader freed(*this);
            freed.CopyStateOf(working);
            releaseOldImages(freed, old, false);
            if (!RoomPlan(*this, freed).fits(rom)) ThrowSSFDC(SSFDC_NO_FREE_SPACE);
        }
        clearImageFields(working);
        if (staged) {
            keepOldPiecesApart(working, old);
        } else {
            // The card names no image before their blocks are erased.
            working.StoreHeader();
            progressText(CPM_SETMESSAGE, "Deleting graphics...");
            releaseOldImages(working, old, true);
            working.StoreHeader();
        }

        for (const bool project : {false, true}) {
            if (project) progressText(CPM_SETMESSAGE, "Project download in progress...");
            const HeaderFields& fields = project ? kProjectFields : kApplicationFields;
            const BYTE* descriptor = project ? rom.projectDescriptor : rom.applicationDescriptor;
            const std::vector<BYTE>& data = project ? rom.project : rom.application;
            if (project) recordProject(working, data, descriptor);
            storeImage(*this, working, fields, data, descriptor[0]);
        }

        CSSFDCMainHeader beforeGraphics(*this);
        beforeGraphics.CopyStateOf(working);
        for (;;) {
            progressText(CPM_SETMESSAGE, "Preparing graphics for download...");
            CSSFDCMainHeader attempt(*this), stored(*this);
            attempt.CopyStateOf(beforeGraphics);
            stored.ReadAndVerify();
            try {
                storeGraphics(*this, attempt, stored, rom.graphics);
            } catch (const FileClusterBadBlock& bad) {
                // The block is marked bad and the graphics go down again.
                CSSFDCMainHeader marked(*this);
                marked.ReadAndVerify();
                marked.markBad(bad.block);
                marked.StoreHeader();
                beforeGraphics.markBad(bad.block);
                continue;
            }
            if (staged) {
                progressText(CPM_SETMESSAGE, "Deleting graphics...");
                releaseOldImages(attempt, old, false);
            }
            attempt.StoreHeader();
            break;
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
        // The new image goes beside the old one, which the header names until
        // it is stored; a card without room for both frees the old one first,
        // once the new one is known to fit in its place.
        const DWORD oldAddress = header.word(fields.address), oldSize = header.word(unsigned(fields.size));
        const DWORD needed = blocksFor(disk.m_data.size(), m_status.bytesPerBlock);
        const DWORD empty = emptyBlocks(header);
        const bool beside = needed <= empty;
        if (!beside && needed > empty + (oldAddress != 0 ? blocksFor(oldSize, m_status.bytesPerBlock) : 0))
            ThrowSSFDC(SSFDC_NO_FREE_SPACE);
        if (beside) {
            header.setWord(fields.address, 0);
            header.setWord(unsigned(fields.size), 0);
        } else {
            dropImage(header, fields);
        }
        if (project) recordProject(header, disk.m_data, nullptr);
        storeImage(*this, header, fields, disk.m_data, 1);
        if (beside && oldAddress != 0) header.DeleteChain(nativeAddress(oldAddress), oldSize, false);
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
