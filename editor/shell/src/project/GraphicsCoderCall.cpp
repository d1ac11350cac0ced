/*
 * Calls the graphics coder in both directions through an sGFXPARAMS block, which carries heap
 * addresses rather than pointers. RunGraphicsCoder hands over an empty cell, and the coder leaves
 * the handle of its file there; DecodeGraphicsIntoProject hands over a cell that already holds a
 * copy of the pictures. The cells, palettes and stamps are owned by local objects that free them
 * on return, so their addresses are good only while the call runs.
 */
#include "shell/project/GraphicsCoderCall.h"

#include <cstring>
#include <span>

#include "drawcore/PanelColours.h"
#include "modelservices/PanelDescription.h"
#include "shell/app/Managers.h"
#include "shell/options/OptionsMgr.h"
#include "transfer/CodecCalls.h"
#include "win32/memory.h"

namespace shell {
namespace {

// A block of the address table that lives as long as the call.
class HeapBlock {
public:
    // A size of 0 allocates nothing and leaves address 0, the same state as a failed allocation;
    // bytes() is then empty, so users test its size before writing.
    explicit HeapBlock(std::size_t size) : address_(size != 0 ? win32::heapCalloc(size) : 0), size_(size) {}
    ~HeapBlock() {
        if (address_ != 0) win32::heapFree(address_);
    }
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;
    VADDR address() const { return address_; }
    std::span<BYTE> bytes() const { return address_ != 0 ? win32::resolve(address_, size_) : std::span<BYTE>{}; }

private:
    VADDR address_;
    std::size_t size_;
};

// A palette as the coder reads it: 4 bytes a colour (red, green, blue, unused).
class CoderPalette {
public:
    // Each colour keeps red in its lowest byte, so 0x00123456 is written as 56 34 12; the fourth
    // byte keeps the zero from heapCalloc. A table of 256 colours takes 1024 bytes.
    explicit CoderPalette(const draw::ColourTable& table) : block_(4 * table.size()) {
        const auto bytes = block_.bytes();
        if (bytes.size() < 4 * table.size()) return;
        for (std::size_t i = 0; i < table.size(); ++i) {
            bytes[4 * i] = static_cast<BYTE>(table[i]);
            bytes[4 * i + 1] = static_cast<BYTE>(table[i] >> 8);
            bytes[4 * i + 2] = static_cast<BYTE>(table[i] >> 16);
        }
    }
    VADDR address() const { return block_.address(); }

private:
    HeapBlock block_;
};

// The panel palettes for 16, 256 and 8 colours (the last for eight-colour
// pictures, which the coder cannot read back without it).
struct CoderPalettes {
    CoderPalette sixteen{draw::GetPaletteTable(draw::kSixteenColourBits, 0)};
    CoderPalette all256{draw::GetPaletteTable(draw::k256ColourBits, 0)};
    CoderPalette eight{draw::GetPaletteTable(draw::kGreyBits, 0)};
    // Only the addresses go into the parameter block, so this object must outlive the coder call.
    void fill(sGFXPARAMS& block) const {
        block.palette16 = sixteen.address();
        block.palette256 = all256.address();
        block.palette8 = eight.address();
    }
};

// The caller owns the returned block and must free it with heapFree. If the block does not resolve
// to the full count, nothing is copied into it.
VADDR CopyToHeap(const BYTE* bytes, std::size_t count) {
    const VADDR block = win32::heapCalloc(count);
    if (const auto held = win32::resolve(block, count); held.size() == count) std::memcpy(held.data(), bytes, count);
    return block;
}

// Reads the handle out of the cell by copying bytes; a cell that could not be allocated reads as
// 0.
HGLOBAL HandleAt(const HeapBlock& cell) {
    HGLOBAL handle = 0;
    if (const auto held = cell.bytes(); held.size() >= sizeof handle) std::memcpy(&handle, held.data(), sizeof handle);
    return handle;
}

}  // namespace

// A stamp is seven bytes, three of time followed by four of date. The null test keeps a missing
// stamp from becoming the pointer 3, so neither block is made for it.
StampBlocks::StampBlocks(const BYTE* stamp)
    : StampBlocks(stamp, stamp != nullptr ? stamp + 3 : nullptr) {}

StampBlocks::StampBlocks(const BYTE* time, const BYTE* date) {
    if (time != nullptr) time_ = CopyToHeap(time, 3);
    if (date != nullptr) date_ = CopyToHeap(date, 4);
}

StampBlocks::~StampBlocks() {
    if (time_ != 0) win32::heapFree(time_);
    if (date_ != 0) win32::heapFree(date_);
}

std::vector<BYTE> RunGraphicsCoder(const GraphicsCoderInput& input, GraphicsCoderProc call) {
    // The cell starts zeroed, so a coder that leaves no file gives handle 0 below.
    HeapBlock output(sizeof(HGLOBAL));
    if (output.address() == 0) return {};
    const CoderPalettes palettes;
    const StampBlocks stamp(input.stamp);
    sGFXPARAMS block{};
    block.project = input.project;
    block.dataHandle = output.address();
    if (input.palettes) palettes.fill(block);
    block.compress = g_pOptionsMgr != nullptr ? g_pOptionsMgr->bCompressGraphics : 0;
    block.flags = input.flags;
    // The file head keeps the stamp as a u16 and a byte, then a u32.
    block.identification = stamp.time();
    block.identificationValue = stamp.date();
    // The result comes in two parts: the size as return value, the file's handle through the cell.
    const DWORD size = call(block);
    const HGLOBAL file = HandleAt(output);
    std::vector<BYTE> bytes;
    // The bytes are taken only if the handle resolves to exactly the size reported; a size of 0 or
    // a shorter block gives an empty vector.
    if (const auto data = win32::resolve(file, size); size != 0 && data.size() == size) bytes.assign(data.begin(), data.end());
    // The file block is released here even when its bytes were not taken, and only after they have
    // been copied.
    if (file != 0) GlobalFree(file);
    return bytes;
}

DWORD EightColourGraphicsFlag() {
    return model::CurrentPanelDescription().ColourBits() == draw::kGreyBits ? GFX_FLAG_ONE_PIXEL_BYTE : 0;
}

// Having no pictures counts as success, and the coder is not called at all.
bool DecodeGraphicsIntoProject(HGLOBAL project, std::span<const BYTE> graphics, DWORD flags) {
    if (graphics.empty()) return true;
    const HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, graphics.size());
    const auto target = win32::resolve(copy, graphics.size());
    HeapBlock cell(sizeof(HGLOBAL));
    const auto held = cell.bytes();
    // Either allocation may have failed; the cell frees itself, but the copy is a plain handle and
    // needs freeing by hand.
    if (target.size() < graphics.size() || held.size() < sizeof copy) {
        if (copy != 0) GlobalFree(copy);
        return false;
    }
    std::memcpy(target.data(), graphics.data(), graphics.size());
    std::memcpy(held.data(), &copy, sizeof copy);
    const CoderPalettes palettes;
    sGFXPARAMS block{};
    block.project = project;
    block.dataHandle = cell.address();
    block.flags = flags;
    palettes.fill(block);
    const DWORD result = transfer::XsgGetProject(block);
    // The coder hands back the block it was given, or one it made.
    const HGLOBAL left = HandleAt(cell);
    // A block the coder made is freed here and the copy below, so each is freed once even when the
    // cell still holds the copy.
    if (left != 0 && left != copy) GlobalFree(left);
    GlobalFree(copy);
    // The coder answers 1 when it read the pictures.
    return result != 0;
}

}  // namespace shell
