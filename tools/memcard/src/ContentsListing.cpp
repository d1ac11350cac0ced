// The contents listings of a card: what MirakContents collects and how the
// records print, as plain text or with HTML tags.
#include <cstring>
#include <ctime>
#include <memory>

#include "DeviceShared.h"
#include "GraphicsTable.h"
#include "WCEHeader.h"
#include "memcard/CardContents.h"
#include "memcard/FatCard.h"

using namespace memcard::mirfs;
namespace wce = memcard::wce;

namespace {

bool htmlTags = true;

// A tag, printed only when tags are on.
void tag(FILE* stream, const char* text) {
    if (htmlTags) std::fputs(text, stream);
}

CString addressText(const CSSFDCAddr& address) { return address.DumpToString(); }

// "hh:mm:ss dd-mm-yyyy" in local time.
CString dateText(DWORD time) {
    const std::time_t when = std::time_t(time);
    std::tm local{};
    localtime_r(&when, &local);
    CString text;
    text.Format("%02d:%02d:%02d %02d-%02d-%04d", local.tm_hour, local.tm_min, local.tm_sec, local.tm_mday,
                local.tm_mon + 1, local.tm_year + 1900);
    return text;
}

// Seconds, minutes, hours, day, month and a 16-bit year as a time value; a
// year outside 1990 to 2030 is taken as 2000.
DWORD timeOf(BYTE second, BYTE minute, BYTE hour, BYTE day, BYTE month, unsigned year) {
    if (year < 1990 || year > 2030) year = 2000;
    std::tm local{};
    local.tm_sec = second;
    local.tm_min = minute;
    local.tm_hour = hour;
    local.tm_mday = day;
    local.tm_mon = int(month) - 1;
    local.tm_year = int(year) - 1900;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    return when < 0 ? 0 : DWORD(when);
}

DWORD headerDate(const BYTE* at) { return timeOf(at[0], at[1], at[2], at[3], at[4], le16(at + 5)); }

// A section's frame: "\n", the title in H1, "\n".
void sectionTitle(FILE* stream, const char* title) {
    std::fputs("\n", stream);
    tag(stream, "<H1>\n");
    std::fputs(title, stream);
    tag(stream, "</H1>\n");
    std::fputs("\n", stream);
}

void heading(FILE* stream, const char* level, const char* text) {
    tag(stream, level[1] == '1' ? "<H1>\n" : level[1] == '2' ? "<H2>\n" : "<H3>\n");
    std::fputs(text, stream);
    tag(stream, level[1] == '1' ? "</H1>\n" : level[1] == '2' ? "</H2>\n" : "</H3>\n");
}

}  // namespace

void enableHTMLTags(bool on) { htmlTags = on; }
bool htmlTagsEnabled() { return htmlTags; }

// --- records -----------------------------------------------------------------

void CBitmapDesc::Dump(FILE* stream) const {
    tag(stream, "<PRE>\n");
    std::fprintf(stream, "- Type:                          %d\n", type);
    std::fprintf(stream, "- Size of body:                  %d\n", int(bodySize));
    std::fprintf(stream, "- Width:                         %d\n", width);
    std::fprintf(stream, "- Height:                        %d\n", height);
    std::fprintf(stream, "- Body offset:                   %s\n", addressText(bodyOffset).GetString());
    std::fprintf(stream, "- Huffman offset:                %s\n", addressText(huffmanTableOffset).GetString());
    tag(stream, "</PRE>\n");
    std::fputs("\n", stream);
}

void CGraphicsInfo::Dump(FILE* stream, bool inconsistent) const {
    sectionTitle(stream, "SSFDC graphics information.\n");
    if (version == 0 || inconsistent) return heading(stream, "H2", "Graphics is not found.\n");
    heading(stream, "H2", "General:\n");
    tag(stream, "<PRE>\n");
    std::fprintf(stream, "Graphics version:                %d\n", version);
    std::fprintf(stream, "Graphics size:                   %d\n", int(size));
    std::fprintf(stream, "Graphics date:                   %s\n", dateText(date).GetString());
    std::fprintf(stream, "Graphic header offset:           %s\n", addressText(headerOffset).GetString());
    std::fprintf(stream, "Graphics checksum offset:        %s\n", addressText(checksumOffset).GetString());
    std::fprintf(stream, "Graphics checksum size:          %d\n", int(checksumSize));
    tag(stream, "</PRE>\n");
    std::fputs("\n", stream);
    heading(stream, "H2", "Glyphs:\n");
    tag(stream, "<PRE>\n");
    std::fprintf(stream, "Number of reserved bytes:        %d\n", reservedBytes);
    std::fprintf(stream, "Size of glyphs set:              %d\n", glyphSetSize);
    std::fprintf(stream, "Offset of glyphs set:            %s\n", addressText(glyphSetOffset).GetString());
    tag(stream, "</PRE>\n");
    std::fputs("\n", stream);
    heading(stream, "H2", "Bitmaps:\n");
    tag(stream, "<PRE>\n");
    std::fprintf(stream, "Number of bitmaps:               %d\n", bitmapCount);
    std::fprintf(stream, "Number of bitmaps to upload      %d\n", bitmapsToUpload);
    tag(stream, "</PRE>\n");
    std::fputs("\n", stream);
    for (std::size_t k = 0; k < bitmaps.size(); ++k) {
        CString title;
        title.Format("Bitmap: %03d\n", int(k + 1));
        heading(stream, "H3", title.GetString());
        bitmaps[k]->Dump(stream);
    }
}

void CApplicationInfo::Dump(FILE* stream) const {
    sectionTitle(stream, "SSFDC application information.\n");
    if (version == 0) return heading(stream, "H2", "Application is not found.\n");
    tag(stream, "<PRE>\n");
    std::fprintf(stream, "Application version:            %d\n", version);
    std::fprintf(stream, "Application size:               %d\n", int(size));
    std::fprintf(stream, "Application offset:             %s\n", addressText(offset).GetString());
    tag(stream, "</PRE>\n");
}

void CProjectInfo::Dump(FILE* stream) const {
    sectionTitle(stream, "SSFDC project information.\n");
    if (version == 0) return heading(stream, "H2", "Project is not found.\n");
    tag(stream, "<PRE>\n");
    std::fprintf(stream, "Project version:                %d\n", version);
    std::fprintf(stream, "Project size:                   %d\n", int(size));
    std::fprintf(stream, "Project date:                   %s\n", dateText(date).GetString());
    std::fprintf(stream, "Project offset:                 %s\n", addressText(offset).GetString());
    tag(stream, "</PRE>\n");
}

void CWCEFile::Dump(FILE* stream) const {
    tag(stream, "<H3>\n");
    std::fputs(KindTitle(kind, subtype), stream);
    tag(stream, "</H3>\n");
    tag(stream, "<PRE>\n");
    std::fprintf(stream, "- File type:                    %d\n", kind);
    std::fprintf(stream, "- File subtype:                 %d\n", subtype);
    std::fprintf(stream, "- File offset:                  %s\n", addressText(offset).GetString());
    std::fprintf(stream, "- File size:                    %d\n", int(size));
    if (kind == WCE_KIND_PLACEHOLDER) return tag(stream, "</PRE>\n");
    std::fprintf(stream, "- Version:                      %d\n", version);
    std::fprintf(stream, "- File name:                    %s\n", fileName.GetString());
    std::fprintf(stream, "- Flags:                        %08lx\n", static_cast<unsigned long>(flags));
    auto flag = [&](const char* name, DWORD bit) {
        std::fprintf(stream, "                                - %s[%s]\n", name, (flags & bit) ? "ENABLED" : "DISABLED");
    };
    flag("Enable HW copying   ", WCE_FLAG_HW_COPYING);
    flag("Equal size records  ", WCE_FLAG_EQUAL_RECORDS);
    flag("Permanent file      ", WCE_FLAG_PERMANENT);
    std::fprintf(stream, "- Record size:                  %d\n", recordSize);
    std::fprintf(stream, "- Associated date and time:     %s\n", dateText(dateTime).GetString());
    tag(stream, "</PRE>\n");
}

void CWCEFont::Dump(FILE* stream) const {
    CWCEFile::Dump(stream);
    if (kind == WCE_KIND_PLACEHOLDER) return;
    tag(stream, "<PRE>\n");
    std::fprintf(stream, "- Record size:                  %d\n", int(fontRecordSize));
    std::fprintf(stream, "- Number of records:            %d\n", int(recordCount));
    std::fprintf(stream, "- Character X size:             %d\n", characterWidth);
    std::fprintf(stream, "- Character Y size:             %d\n", characterHeight);
    tag(stream, "</PRE>\n");
}

void CWCEMirakCode::Dump(FILE* stream) const {
    CWCEFile::Dump(stream);
    if (kind == WCE_KIND_PLACEHOLDER) return;
    tag(stream, "<PRE>\n");
    std::fprintf(stream, "- Compatibility mark:           %s\n", compatibilityMark.GetString());
    std::fprintf(stream, "- Version name:                 %s\n", versionName.GetString());
    tag(stream, "</PRE>\n");
}

CWCEHeaderInfo::~CWCEHeaderInfo() {
    for (CWCEFile* file : files) delete file;
}

void CWCEHeaderInfo::Dump(FILE* stream, bool inconsistent) const {
    sectionTitle(stream, "Directory record.\n");
    if (inconsistent) {
        heading(stream, "H2", "Inconsistent directory record has been found.\n");
        tag(stream, "<PRE>\n");
        std::fputs("The WEC image contents dump has been suppressed\n", stream);
        std::fputs("bacuse there is no way to get data out of inconsistent\n", stream);
        std::fputs("WCE image header.", stream);
        tag(stream, "</PRE>\n");
        return;
    }
    if (version == 0) return heading(stream, "H2", "Directory record is not found.\n");
    tag(stream, "<PRE>\n");
    std::fprintf(stream, "Image version:                  %d\n", version);
    std::fprintf(stream, "Offset:                         %s\n", addressText(offset).GetString());
    std::fprintf(stream, "File version:                   %d\n", fileVersion);
    std::fprintf(stream, "Number of files:                %d\n", fileCount);
    std::fprintf(stream, "Bytes for special use:          %d\n", specialUseBytes);
    std::fprintf(stream, "Checksum:                       %08lx\n", static_cast<unsigned long>(checksum));
    tag(stream, "</PRE>\n");
    for (std::size_t k = 0; k < files.size(); ++k) {
        tag(stream, "<H2>\n");
        std::fprintf(stream, "\n%s [%03d]\n", files[k]->fileName.GetString(), int(k + 1));
        tag(stream, "</H2>\n");
        files[k]->Dump(stream);
    }
}

SSFDCContentsInfo::SSFDCContentsInfo() { enableHTMLTags(true); }

SSFDCContentsInfo::~SSFDCContentsInfo() {
    for (CBitmapDesc* bitmap : graphics.bitmaps) delete bitmap;
}

void SSFDCContentsInfo::Dump(FILE* stream, bool wceSuppressed) const {
    tag(stream, "<HTML>\n");
    tag(stream, "<H1>\n");
    std::fputs("\nSSFDC general contents information.\n\n", stream);
    tag(stream, "</H1>\n");
    tag(stream, "<PRE>\n");
    std::fprintf(stream, "SSFDCID:                         %s\n", identification.GetString());
    if (fatCard) {
        std::fprintf(stream, "Free size:                      % 10lld bytes\n", freeSize);
        std::fputs("SSFDC is formatted on FAT file system.\n", stream);
    } else {
        std::fprintf(stream, "BIT offset:                      %s\n", addressText(bitmapIndexOffset).GetString());
        std::fprintf(stream, "Display code:                    %d\n", displayCode);
        std::fprintf(stream, "Display subcode:                 %d\n", displaySubcode);
        std::fprintf(stream, "Format version:                  %d\n", formatVersion);
        std::fprintf(stream, "Header checksum offset:          %d\n", checksumOffset);
        std::fprintf(stream, "Header size:                     %d\n", headerSize);
        std::fprintf(stream, "Hardware code:                   %d\n", hardwareCode);
        std::fprintf(stream, "Hardware subcode:                %d\n", hardwareSubcode);
        std::fprintf(stream, "Keyboard code:                   %d\n", keyboardCode);
        std::fprintf(stream, "Keyboard subcode:                %d\n", keyboardSubcode);
        std::fprintf(stream, "Number of blocks:                %d\n", numberOfBlocks);
        std::fprintf(stream, "Saved pointers block offset:     %s\n", addressText(savedPointersOffset).GetString());
        std::fprintf(stream, "MirFS subversion code:           %d\n", subversionCode);
        std::fprintf(stream, "Touch screen code:               %d\n", touchScreenCode);
    }
    tag(stream, "</PRE>\n");
    if (fatCard) {
        for (const auto* part : {&rootLines, &mirakLines}) {
            tag(stream, "<H2>\n");
            std::fputs(part == &rootLines ? "\nFiles in root directory:\n\n" : "\nFiles in Mirak directory:\n\n", stream);
            tag(stream, "</H2>\n");
            tag(stream, "<PRE>\n");
            for (const CString& line : *part) std::fprintf(stream, "%s\n", line.GetString());
            tag(stream, "</PRE>\n");
        }
    } else {
        graphics.Dump(stream, graphicsInconsistent);
        application.Dump(stream);
        project.Dump(stream);
        wce.Dump(stream, wceSuppressed || wceInconsistent);
    }
    tag(stream, "</HTML>\n");
}

// --- collecting ----------------------------------------------------------------

namespace {

void collectGraphics(CMirSSFDCDevice& device, CSSFDCMainHeader& header, CGraphicsInfo& info) {
    GraphicsTable table;
    if (!LoadGraphicsTable(device, header, table)) return;
    info.version = header.byte(H_GRAPHICS_VERSION);
    info.date = headerDate(header.at(H_GRAPHICS_DATE));
    info.size = header.word(H_GRAPHICS_SIZE);
    info.headerOffset = header.address(H_GRAPHICS_TABLE);
    info.checksumOffset = header.address(H_CHECKSUM_ADDRESS);
    info.checksumSize = header.word(H_CHECKSUM_SIZE);
    info.reservedBytes = table.table[2];
    info.glyphSetSize = WORD(table.glyphSetSize());
    info.glyphSetOffset = nativeAddress(table.saved[table.savedGlyphIndex()]);
    const DWORD counts = table.descriptorsAt() - 4;
    info.bitmapCount = WORD(table.bitmaps);
    info.bitmapsToUpload = le16(table.table.data() + counts + 2);
    for (DWORD i = 0; i < table.bitmaps; ++i) {
        const BYTE* at = table.bitmap(i);
        auto* bitmap = new CBitmapDesc;
        bitmap->type = le16(at);
        bitmap->width = le16(at + 6);
        bitmap->height = le16(at + 8);
        bitmap->bodySize = le32(at + BM_BODY_SIZE);
        bitmap->bodyOffset = nativeAddress(table.saved[table.savedBodyIndex(i)]);
        bitmap->huffmanTableOffset = nativeAddress(table.saved[table.savedHuffmanIndex(i)]);
        info.bitmaps.push_back(bitmap);
    }
}

// A file record of an entry: kind, place and size, and what its header says.
std::unique_ptr<CWCEFile> fileRecord(CMirSSFDCDevice& device, CSSFDCMainHeader& header,
                                     const CSSFDCWCEDirectory::Entry& entry) {
    std::unique_ptr<CWCEFile> record;
    if (entry.type == WCE_KIND_FONT)
        record = std::make_unique<CWCEFont>();
    else if (entry.type == WCE_KIND_MIRAK_CODE)
        record = std::make_unique<CWCEMirakCode>();
    else
        record = std::make_unique<CWCEFile>();
    record->kind = entry.type;
    record->subtype = entry.subtype;
    record->offset = entry.address;
    record->size = entry.size;
    if (entry.type == WCE_KIND_PLACEHOLDER) return record;
    const std::vector<BYTE> head = wce::readHead(device, header, entry);
    wce::Header parsed;
    if (!wce::parse(head.data(), head.size(), parsed)) ThrowSSFDC(SSFDC_EOF_WHILE_READING);
    record->version = parsed.version;
    record->fileName = CString(parsed.name.c_str());
    record->dateTime = timeOf(parsed.second, parsed.minute, parsed.hour, parsed.day, parsed.month, parsed.year);
    record->flags = parsed.flagsLowFirst;
    record->recordSize = parsed.recordSize;
    const std::vector<BYTE>& rest = parsed.rest;
    if (auto* font = dynamic_cast<CWCEFont*>(record.get()); font != nullptr && rest.size() >= 11) {
        font->fontRecordSize = le32(rest.data());
        font->recordCount = le32(rest.data() + 4);
        font->characterWidth = rest[9];
        font->characterHeight = rest[10];
    }
    if (auto* code = dynamic_cast<CWCEMirakCode*>(record.get()); code != nullptr && rest.size() >= 13) {
        code->compatibilityMark = CString(std::string(reinterpret_cast<const char*>(rest.data()), 2).c_str());
        code->versionName = CString(std::string(reinterpret_cast<const char*>(rest.data() + 2), 11).c_str());
    }
    return record;
}

void collectWinCE(CMirSSFDCDevice& device, CSSFDCMainHeader& header, CWCEHeaderInfo& info) {
    CSSFDCWCEDirectory directory(device, header);
    directory.Open();
    info.version = header.byte(H_WCE_PRESENT);
    info.offset = header.address(H_WCE_ADDRESS);
    info.fileVersion = directory.m_data[0];
    info.fileCount = directory.count();
    info.specialUseBytes = directory.specialBytes();
    info.checksum = be32(directory.m_data.data() + directory.m_size - 4);
    for (const auto& entry : directory.Entries()) info.files.push_back(fileRecord(device, header, entry).release());
}

}  // namespace

void CMirSSFDCDevice::MirakContents(SSFDCContentsInfo& info, bool skipWCE) {
    checkCard();
    if (useFAT) return FATMirakContents(info);
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    info.identification = CString(std::string(reinterpret_cast<const char*>(header.at(H_IDENT)), 10).c_str());
    info.formatVersion = header.byte(H_VERSION);
    info.headerSize = int(header.word(H_SIZE));
    info.hardwareCode = header.byte(15);
    info.hardwareSubcode = header.byte(16);
    info.displayCode = header.byte(H_DISPLAY);
    info.displaySubcode = header.byte(H_DISPLAY_SUB);
    info.keyboardCode = header.byte(25);
    info.keyboardSubcode = header.byte(26);
    info.touchScreenCode = header.byte(27);
    info.subversionCode = header.byte(36);
    info.checksumOffset = int(header.word(H_CHECKSUM_OFFSET));
    info.numberOfBlocks = be16(header.at(H_BLOCK_COUNT));
    info.bitmapIndexOffset = header.address(H_BITMAP_INDEX);
    info.savedPointersOffset = header.address(H_SAVED_POINTERS);
    info.project.version = header.byte(H_PROJECT_VERSION);
    info.project.date = headerDate(header.at(H_PROJECT_DATE));
    info.project.size = header.word(H_PROJECT_SIZE);
    info.project.offset = header.address(H_PROJECT_ADDRESS);
    info.application.version = header.byte(H_APP_VERSION);
    info.application.size = header.word(H_APP_SIZE);
    info.application.offset = header.address(H_APP_ADDRESS);
    try {
        collectGraphics(*this, header, info.graphics);
    } catch (CSSFDCLibException* failure) {
        delete failure;
        info.graphicsInconsistent = true;
        for (CBitmapDesc* bitmap : info.graphics.bitmaps) delete bitmap;
        info.graphics = CGraphicsInfo();
    }
    if (skipWCE) return;
    try {
        collectWinCE(*this, header, info.wce);
    } catch (CSSFDCLibException* failure) {
        delete failure;
        info.wceInconsistent = true;
    }
}

namespace {

// "%d-%m-%y\t%H:%M\t<attributes>\t% 9d\t<name>" of the file the card holds open.
CString fatLine(CFatCard& card, const CString& name, bool root) {
    BYTE attribute = 0;
    DWORD size = 0;
    FatTime time;
    card.FatGetInfo(&attribute, &size, &time);
    char flags[5] = "....";
    const struct {
        char letter;
        BYTE bit;
    } rootOrder[] = {{'H', 0x02}, {'S', 0x04}, {'R', 0x01}, {'A', 0x20}},
      folderOrder[] = {{'R', 0x01}, {'H', 0x02}, {'S', 0x04}, {'A', 0x20}};
    for (int i = 0; i < 4; ++i) {
        const auto& bit = root ? rootOrder[i] : folderOrder[i];
        if (attribute & bit.bit) flags[i] = bit.letter;
    }
    CString line;
    line.Format("%02d-%02d-%02d\t%02d:%02d\t%s\t% 9d\t%s", time.day, time.month, time.year % 100, time.hour, time.minute,
                flags, int(size), name.GetString());
    return line;
}

std::vector<CString> fatLines(CMirSSFDCDevice* device, const char* pattern, const char* folder) {
    std::vector<CString> names;
    CFatCard lister(device);
    for (CString name = lister.FatListFirst(pattern); !name.IsEmpty(); name = lister.FatListNext()) names.push_back(name);
    std::vector<CString> lines;
    for (const CString& name : names) {
        CFatCard card(device);
        if (card.FatOpen((CString(folder) + name).GetString(), FAT_READ) != FAT_OK) continue;
        lines.push_back(fatLine(card, name, *folder == '\0'));
        card.FatClose();
    }
    return lines;
}

}  // namespace

void CMirSSFDCDevice::FATMirakContents(SSFDCContentsInfo& info) {
    info.fatCard = true;
    info.identification = ssfdcID.Left(9);
    info.rootLines = fatLines(this, "*", "");
    info.mirakLines = fatLines(this, "MIRAK\\*", "MIRAK\\");
    info.freeSize = CFatCard(this).FatFreeBytes();
}

void CMirSSFDCDevice::DumpBadBlocks(FILE* stream) {
    if (!IsFormatted(true)) return;
    checkCard();
    std::vector<unsigned> bad;
    try {
        CSSFDCMainHeader header(*this);
        header.ReadAndVerify();
        for (unsigned block = 0; block < header.blocks(); ++block)
            if (header.freeCounter(block) == kBadBlock) bad.push_back(block);
    } catch (CSSFDCLibException* failure) {
        delete failure;
        return;
    }
    if (bad.empty()) {
        std::fputs("No bad blocks!\n", stream);
        return;
    }
    std::fprintf(stream, "%ld bad block%s found: ", long(bad.size()), bad.size() == 1 ? "" : "s");
    for (std::size_t i = 0; i < bad.size(); ++i) std::fprintf(stream, "%s%ld", i == 0 ? "" : ", ", long(bad[i]));
    std::fputs(".\n", stream);
}

int CMirSSFDCDevice::DumpControlBlock(FILE* stream) {
    if (useFAT) return 1;
    if (!IsFormatted(true)) return 0;
    checkCard();
    CSSFDCMainHeader header(*this);
    try {
        header.ReadAndVerify();
    } catch (CSSFDCLibException* failure) {
        delete failure;
        return 0;
    }
    static const char* const kDashes = "----------------------------------------------------\n";
    struct Area {
        CString name;
        unsigned block;
    };
    auto blockAt = [&](unsigned offset) { return unsigned(header.address(offset).m_block); };
    std::vector<Area> areas = {{"MIPS FAT", blockAt(H_WCE_ADDRESS)},
                               {"Project", blockAt(H_PROJECT_ADDRESS)},
                               {"Application", blockAt(H_APP_ADDRESS)},
                               {"Graphic", blockAt(H_GRAPHICS_TABLE)},
                               {"Graphic checksum", blockAt(H_CHECKSUM_ADDRESS)}};
    std::fputs(kDashes, stream);
    std::fprintf(stream, "Prj\t%04X\n", areas[1].block);
    std::fprintf(stream, "App\t%04X\n", areas[2].block);
    std::fprintf(stream, "MIPS FAT\t%04X\n", areas[0].block);
    std::fprintf(stream, "Grp\t%04X\n", areas[3].block);
    std::fprintf(stream, "GrpChks\t%04X\n", areas[4].block);
    try {
        CSSFDCWCEDirectory directory(*this, header);
        directory.Open();
        const auto entries = directory.Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            CString name;
            name.Format(entries[i].type == WCE_KIND_FONT          ? "FONT file (%d)"
                        : entries[i].type == WCE_KIND_MIRAK_CODE ? "MirakCode file (%d)"
                                                                  : "WCE file (%d)",
                        int(i));
            areas.push_back({name, entries[i].address.m_block});
            std::fprintf(stream, "MIPS FILE\t%04X\n", unsigned(entries[i].address.m_block));
        }
    } catch (CSSFDCLibException* failure) {
        delete failure;
    }
    std::fputs(kDashes, stream);

    const unsigned blocks = header.blocks();
    std::vector<CString> owners(blocks);
    for (const Area& area : areas) {
        // Block 0 is the header: an area whose address is 0 has no blocks.
        unsigned block = area.block;
        for (unsigned steps = 0; block != 0 && block < blocks && steps < 2001; ++steps) {
            owners[block] = owners[block].IsEmpty() ? area.name : "(!!!) " + owners[block] + " + " + area.name;
            block = header.next(block);
        }
    }
    for (unsigned block = 0; block < blocks; ++block)
        std::fprintf(stream, "%04X\t%s\t%04X - %s\n", block, header.freeCounter(block) != 0 ? "---" : "XXX",
                     unsigned(header.next(block)), owners[block].GetString());
    std::fputs(kDashes, stream);
    std::fputs("--- - Free block\nXXX - Full block\n", stream);
    return 0;
}
