/*
 * Moves page objects to and from the clipboard as a serialized archive. Copying collects the
 * selection with its group members, sorts it by drawing rank, writes it to memory and offers the
 * block under one registered format. Reading rebuilds the chunks from untrusted bytes and yields
 * either the complete set or none. The archive may end with the source panel's cell size and type,
 * which RescaleFromSourceCells uses to convert positions for another panel.
 */
#include "pageview/clipboard/ObjectClipboard.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <exception>
#include <set>

#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "afxui/COleDataSource.h"
#include "model/chunks/ObDataChunk.h"
#include "model/chunks/ObjectKinds.h"
#include "pageview/commands/LayerCmds.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"

namespace {

// The position in this table is the numeric value of ObFormat, so names and enumerators must stay
// in the same order.
constexpr std::array<const char*, static_cast<int>(ObFormat::Count)> kFormatNames = {
    "PavTextOb",    "PavDibOb",     "PavDynOb",      "PavTCOb",       "PavDynGrphOb",
    "PavTrendWndOb", "PavFieldOb",  "PavSVGOb",      "PavCharShapeOb", "PavGroupOb",
    "PavIndLight",  "PavMacroVector", "PavMacroKey", "PavMacroKeyVector"};


constexpr DWORD kArchiveGrowth = 4096;

void AppendGroupMembers(CObDataChunk* chunk, CObDataChunkVector& out) {
    if (!chunk || chunk->GetKindCode() != OBTYPE_GROUP) return;
    // A one-element list lets ExpandGroups do the work without disturbing the caller's list. The
    // chunks are only pointed to, not copied.
    CObDataChunkVector single{chunk};
    single.ExpandGroups();
    // The expansion puts the members before their group; a copy lists them after it.
    single.Remove(chunk);
    out.insert(out.end(), single.begin(), single.end());
}

}  // namespace

const char* ObFormatName(ObFormat format) { return kFormatNames.at(static_cast<int>(format)); }

UINT ObFormatId(ObFormat format) {
    static std::array<UINT, static_cast<int>(ObFormat::Count)> ids{};
    UINT& id = ids.at(static_cast<int>(format));
    // Windows returns the same id for the same name across programs, which lets two running
    // editors exchange objects. A failed registration gives 0, so the next call tries again.
    if (id == 0) id = RegisterClipboardFormat(ObFormatName(format));
    return id;
}

namespace {
bool& objectFormatsRegistered() {
    static bool registered = false;
    return registered;
}
}  // namespace

void RegisterObjectFormats() {
    for (int format = 0; format < static_cast<int>(ObFormat::Count); ++format) ObFormatId(static_cast<ObFormat>(format));
    objectFormatsRegistered() = true;
}

bool ObjectFormatsRegistered() { return objectFormatsRegistered(); }

UINT DibInfoFormatId() {
    static UINT id = 0;
    if (id == 0) id = RegisterClipboardFormat("PavDibInfo");
    return id;
}

std::string DibInfoShortName(std::span<const BYTE> record) {
    constexpr std::size_t kOffset = offsetof(sPAVDIBINFO, name);
    constexpr std::size_t kBitmapName = 8;
    if (record.size() <= kOffset) return {};
    // The smallest of the three bounds keeps the search inside the record even when it is cut
    // short or the name has no terminator. Eight characters without a zero are returned in full.
    const std::size_t room = std::min({record.size() - kOffset, sizeof(sPAVDIBINFO::name), kBitmapName});
    const auto* first = reinterpret_cast<const char*>(record.data() + kOffset);
    return std::string(first, std::find(first, first + room, '\0'));
}

ObFormat ObFormatOfChunk(const CObDataChunk& chunk, bool graphicPanel) {
    // The kind's row names the format; a kind that names none goes by the
    // panel the archive is written on, and a chunk of no kind as text.
    const ObjectKind* kind = FindObjectKindOfClass(chunk.GetRuntimeClass());
    if (!kind) return ObFormat::Text;
    if (!kind->clipboardFormat) return graphicPanel ? ObFormat::Svg : ObFormat::CharShape;
    // The index of the matching name is the enumerator's value; a name outside the table falls
    // back to text.
    const auto named = std::find_if(kFormatNames.begin(), kFormatNames.end(),
                                    [&](const char* name) { return std::strcmp(name, kind->clipboardFormat) == 0; });
    return named == kFormatNames.end() ? ObFormat::Text : static_cast<ObFormat>(named - kFormatNames.begin());
}

const std::vector<ObFormat>& ObPasteOrder() {
    static const std::vector<ObFormat> order = {
        ObFormat::TouchCell, ObFormat::Dyn,       ObFormat::Dib, ObFormat::Text,  ObFormat::Field,   ObFormat::DynGraphic,
        ObFormat::TrendWnd,  ObFormat::CharShape, ObFormat::Svg, ObFormat::Group, ObFormat::IndLight};
    return order;
}

CObDataChunkVector CollectChunksForCopy(const CObDataChunkVector& selection) {
    CObDataChunkVector chunks;
    for (CObDataChunk* chunk : selection) {
        if (!chunk) continue;
        chunks.push_back(chunk);
        AppendGroupMembers(chunk, chunks);
    }
    // The sort is stable, so a group and members of equal rank keep the order in which they were
    // collected, with the group first.
    std::stable_sort(chunks.begin(), chunks.end(),
                     [](const CObDataChunk* a, const CObDataChunk* b) { return a->GetZOrder() < b->GetZOrder(); });
    return chunks;
}

// The layout is a count word, the objects, then cell width, cell height and a graphic flag.
// ReadChunks must read the same fields in the same order.
std::vector<BYTE> WriteChunkArchive(const CObDataChunkVector& chunks, const ArchivePanel& panel) {
    CMemFile file(kArchiveGrowth);
    {
        CArchive archive(&file, CArchive::store);
        archive << static_cast<WORD>(chunks.size());
        for (const CObDataChunk* chunk : chunks) archive.WriteObject(chunk);
        archive << panel.cellWidth << panel.cellHeight << static_cast<WORD>(panel.graphic ? 1 : 0);
        // Closing flushes the archive's buffer into the file; the length taken below would
        // otherwise miss the last bytes.
        archive.Close();
    }
    const DWORD length = file.GetLength();
    // Detach passes the memory to this function, which has to release it with free once the bytes
    // are copied.
    BYTE* buffer = file.Detach();
    std::vector<BYTE> bytes(buffer, buffer + length);
    free(buffer);
    return bytes;
}

bool CopyChunksToDataSource(COleDataSource& source, const CObDataChunkVector& selection, const ArchivePanel& panel) {
    const CObDataChunkVector chunks = CollectChunksForCopy(selection);
    if (chunks.empty()) return false;
    const std::vector<BYTE> bytes = WriteChunkArchive(chunks, panel);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size());
    if (!block) return false;
    if (void* target = GlobalLock(block)) {
        std::copy(bytes.begin(), bytes.end(), static_cast<BYTE*>(target));
        GlobalUnlock(block);
    }
    // A mixed selection travels under the format of its last object.
    source.CacheGlobalData(ObFormatId(ObFormatOfChunk(*chunks.back(), panel.graphic)), block);
    return true;
}

namespace {

// Reads the chunks; throws the archive's exceptions on short or bad data.
ArchiveReadResult ReadChunks(CArchive& archive, int pageObjects, ChunkArchiveContent& content) {
    WORD count = 0;
    archive >> count;
    // The limit is tested before any object is created, so an excessive count costs nothing.
    if (pageObjects + count > kMaxObjectsPerPage) return ArchiveReadResult::TooManyObjects;
    std::set<const CObject*> seen;
    for (WORD i = 0; i < count; ++i) {
        // The archive refuses any class that is not a data chunk before
        // creating it; a data chunk that is no page object is refused once
        // read. A reference back to an object read before would paste one
        // chunk twice.
        CObject* object = archive.ReadObject(RUNTIME_CLASS(CDataChunk));
        if (!object) return ArchiveReadResult::Invalid;
        auto* chunk = dynamic_cast<CObDataChunk*>(object);
        if (!chunk) {
            if (!seen.count(object)) delete object;
            return ArchiveReadResult::Invalid;
        }
        if (!seen.insert(object).second) return ArchiveReadResult::Invalid;
        // From here the content owns the chunk, and ReadChunkArchive deletes it if a later object
        // turns out bad.
        content.chunks.push_back(chunk);
    }
    // Only the version of the last chunk tells whether the panel fields follow; an archive without
    // chunks is read without them.
    if (!content.chunks.empty() && content.chunks.back()->GetVersion() >= kArchiveTrailerVersion) {
        WORD graphic = 0;
        archive >> content.panel.cellWidth >> content.panel.cellHeight >> graphic;
        content.panel.graphic = graphic != 0;
        content.hasPanel = true;
    }
    return ArchiveReadResult::Ok;
}

}  // namespace

ArchiveReadResult ReadChunkArchive(std::span<const BYTE> bytes, int pageObjects, ChunkArchiveContent& content,
                                   void* document) {
    // Chunks left in the content from an earlier read are deleted, so the caller must have taken
    // out those it wants to keep.
    content.chunks.DeleteAll();
    content.hasPanel = false;
    // The memory file needs a writable buffer and does not own it. Declared first, the copy
    // outlives both the file and the archive.
    std::vector<BYTE> copy(bytes.begin(), bytes.end());
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    ArchiveReadResult result = ArchiveReadResult::Invalid;
    try {
        CArchive archive(&file, CArchive::load);
        archive.m_pDocument = document;
        result = ReadChunks(archive, pageObjects, content);
        archive.Abort();
    } catch (CException* error) {
        // MFC exceptions are thrown as pointers and have to be deleted by whoever catches them.
        error->Delete();
        result = ArchiveReadResult::Invalid;
    } catch (const std::exception&) {
        result = ArchiveReadResult::Invalid;
    }
    // A partial result is dropped, so the caller sees the whole archive or an empty list.
    if (result != ArchiveReadResult::Ok) content.chunks.DeleteAll();
    return result;
}

model::Rect RescaleFromSourceCells(const model::Rect& rect, const ArchivePanel& source, int cellWidth,
                                   int cellHeight) {
    if (source.cellWidth == 0 || source.cellHeight == 0) return rect;
    // Dividing first keeps results on target cells: with cells of 8 and 10, both 24 and 27 become
    // 30. The zero test above protects this division.
    auto x = [&](LONG value) { return value / source.cellWidth * cellWidth; };
    auto y = [&](LONG value) { return value / source.cellHeight * cellHeight; };
    return {x(rect.left), y(rect.top), x(rect.right), y(rect.bottom)};
}

model::Size TextPasteCells(std::string_view text) {
    const auto lineFeeds = std::count(text.begin(), text.end(), '\n');
    // A single line asks for one cell more than its length: STOP gives 5 by 1.
    if (lineFeeds == 0) return {static_cast<LONG>(text.size()) + 1, 1};
    LONG widest = 0;
    std::size_t start = 0;
    for (std::size_t feed = text.find('\n'); feed != std::string_view::npos; feed = text.find('\n', start)) {
        widest = std::max(widest, static_cast<LONG>(feed - start));
        start = feed + 1;
    }
    return {widest, static_cast<LONG>(lineFeeds) + 1};
}
