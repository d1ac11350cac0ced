// Page objects on the clipboard: the private formats, the chunk archive that
// carries copied objects (a count, the archived chunks, then the character
// cell and kind of the panel they came from), and the reading of such an
// archive, which may come from any program and is checked as it is read.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pavimopageview_export.h"
#include "modelservices/Geometry.h"
#include "mec/PavDibInfo.h"
#include "model/chunks/ObDataChunkVector.h"
#include "win32/types.h"

class COleDataSource;

// The private formats, in the order of their names below.
enum class ObFormat : int {
    Text,
    Dib,
    Dyn,
    TouchCell,
    DynGraphic,
    TrendWnd,
    Field,
    Svg,
    CharShape,
    Group,
    IndLight,
    MacroVector,
    MacroKey,
    MacroKeyVector,
    Count
};

PAVIMOPAGEVIEW_EXPORT const char* ObFormatName(ObFormat format);
// The process-wide id of the format, registered on first use.
PAVIMOPAGEVIEW_EXPORT UINT ObFormatId(ObFormat format);
// Registers every object format; a page view does so when it is made.
PAVIMOPAGEVIEW_EXPORT void RegisterObjectFormats();
// Whether a page view has registered the object formats since the program
// started: until then no other window takes page objects.
PAVIMOPAGEVIEW_EXPORT bool ObjectFormatsRegistered();
// "PavDibInfo": the image browser's record written beside a picture.
PAVIMOPAGEVIEW_EXPORT UINT DibInfoFormatId();

// The name a pasted picture's bitmap object takes from the record: the
// first 8 characters of the short name; empty when the record is too short
// to hold one.
std::string DibInfoShortName(std::span<const BYTE> record);
// The format a chunk travels under; shapes differ between graphic and
// character panels.
PAVIMOPAGEVIEW_EXPORT ObFormat ObFormatOfChunk(const CObDataChunk& chunk, bool graphicPanel);
// The order in which a paste looks for the object formats.
const std::vector<ObFormat>& ObPasteOrder();

// Most objects a page can hold.
inline constexpr int kMaxObjectsPerPage = 2000;
// Archive version from which the trailing panel words are written.
inline constexpr SHORT kArchiveTrailerVersion = 0x0101;

// The panel an archive was written on.
struct ArchivePanel {
    WORD cellWidth = 0;
    WORD cellHeight = 0;
    bool graphic = false;
};

// The chunks to copy: every group followed by its members, then the list in
// drawing order (equal ranks keep their order).
PAVIMOPAGEVIEW_EXPORT CObDataChunkVector CollectChunksForCopy(const CObDataChunkVector& selection);
// The archive bytes of the chunks.
PAVIMOPAGEVIEW_EXPORT std::vector<BYTE> WriteChunkArchive(const CObDataChunkVector& chunks, const ArchivePanel& panel);
// Puts the chunks' archive into the data source under the format of the
// last chunk; false when there is nothing to copy.
PAVIMOPAGEVIEW_EXPORT bool CopyChunksToDataSource(COleDataSource& source, const CObDataChunkVector& selection,
                                                  const ArchivePanel& panel);

enum class ArchiveReadResult {
    Ok,
    // The page cannot take that many more objects; nothing was read.
    TooManyObjects,
    // Short, damaged or foreign data: nothing is kept.
    Invalid
};

// What an archive held. The chunks belong to the holder until they are
// handed on (release them one by one, or let the holder delete them).
struct ChunkArchiveContent {
    ChunkArchiveContent() = default;
    ChunkArchiveContent(const ChunkArchiveContent&) = delete;
    ChunkArchiveContent& operator=(const ChunkArchiveContent&) = delete;
    ~ChunkArchiveContent() { chunks.DeleteAll(); }

    CObDataChunkVector chunks;
    // False for archives of older writers, which end after the chunks.
    bool hasPanel = false;
    ArchivePanel panel;
};

// Reads an archive for a page that holds `pageObjects` objects. Only page
// object chunks are accepted, each object once; the count is checked against
// the page's limit before any chunk is read.
PAVIMOPAGEVIEW_EXPORT ArchiveReadResult ReadChunkArchive(std::span<const BYTE> bytes, int pageObjects,
                                                         ChunkArchiveContent& content, void* document = nullptr);

// The rectangle of a chunk written on another kind of panel, from that
// panel's character cells to this panel's; unchanged when a cell size is 0.
PAVIMOPAGEVIEW_EXPORT model::Rect RescaleFromSourceCells(const model::Rect& rect, const ArchivePanel& source,
                                                         int cellWidth, int cellHeight);

// The size in character cells of a text pasted as a text object: one line
// plus one per line feed; the width is the longest run before a line feed
// (a carriage return counts), or the length plus one without line feeds.
PAVIMOPAGEVIEW_EXPORT model::Size TextPasteCells(std::string_view text);
