/*
 * Checks an image against its layout rules and gathers broken rules as texts, so that one walk can
 * report several. WalkImage runs the trailer check first, because it sets the end of data that
 * bounds the later checks, and stops there if that end is unusable. The head then supplies the
 * offsets from which the directory, project information and panel setup are read. Findings and
 * faults build up in one shared result.
 */
#include "ImageWalker.h"

namespace savegettest {
namespace {

constexpr DWORD kPage = 0x8000;

struct Walker {
    std::span<const BYTE> bytes;
    WalkedImage out;

    void fault(const std::string& text) { out.faults.push_back(text); }
    // Does no bounds check of its own; callers make sure first that both bytes exist.
    DWORD u16(DWORD at) const { return bytes[at] | (DWORD{bytes[at + 1]} << 8); }
    // Linear offset of a far pointer; 0 for null. Records a fault when it
    // names a byte outside the data.
    DWORD far(DWORD at, const std::string& what) {
        // Pages count from 1: page 3 with offset 0x2345 gives 0x12345. Page 0 is null only with
        // offset 0, otherwise malformed. A pointer past the data is reported but still returned,
        // so callers check the range before reading there.
        const DWORD page = bytes[at], offset = u16(at + 1);
        if (page == 0 && offset == 0) return 0;
        if (page == 0 || offset >= kPage) {
            fault(what + ": malformed far pointer");
            return 0;
        }
        const DWORD linear = (page - 1) * kPage + offset;
        if (linear >= out.endOfData) fault(what + ": points past the data");
        return linear;
    }
    bool inside(DWORD at, DWORD count, const std::string& what) {
        if (at + count <= out.endOfData) return true;
        fault(what + ": runs past the data");
        return false;
    }

    // Returns false only when the end of data cannot be used. An end off a block or a wrong sum is
    // recorded and the walk goes on.
    bool trailer() {
        if (bytes.size() < 37) {
            fault("shorter than the head");
            return false;
        }
        const DWORD page = bytes[34], offset = u16(35);
        if (page == 0) {
            fault("no end of data");
            return false;
        }
        const DWORD end = (page - 1) * kPage + offset;
        if (end % 256 != 0) fault("end of data not on a 256-byte block");
        const DWORD blocks = end / 256;
        // For example, an end of 0x200 has two blocks and needs 514 bytes.
        if (end + blocks != bytes.size()) {
            fault("image size is not end of data plus one sum per block");
            return false;
        }
        out.endOfData = end;
        for (DWORD block = 0; block < blocks; ++block) {
            // Every byte of the block counts, the end pointer of block 0 included.
            unsigned sum = 0;
            for (DWORD i = 0; i < 256; ++i) sum += bytes[block * 256 + i];
            if (static_cast<BYTE>(sum) != bytes[end + block]) fault("checksum of block " + std::to_string(block));
        }
        return true;
    }

    void head() {
        out.projectInfo = u16(0);
        out.panelSetup = u16(2);
        // Near offsets carry no page, so they can reach only the first 0x8000 bytes.
        for (DWORD near : {0u, 2u, 4u, 6u})
            if (u16(near) >= kPage || u16(near) >= out.endOfData) fault("head near offset " + std::to_string(near));
        for (DWORD slot : {10u, 13u, 16u, 19u}) far(slot, "head slot " + std::to_string(slot));
        out.directory = far(25, "directory");
        if (out.directory == 0) fault("no directory");
    }

    void directory() {
        const DWORD d = out.directory;
        if (!d || !inside(d, 257, "directory")) return;
        // The directory takes 257 bytes, so d + 256 is its last byte.
        if (d / kPage != (d + 256) / kPage) fault("directory crosses a page");
        for (DWORD slot = 0; slot + 3 <= 255; slot += 3)
            if (far(d + slot, "directory slot " + std::to_string(slot))) out.presentSlots.push_back(slot);
    }

    // Texts are stored as a length byte followed by the characters. One that runs past the data
    // gives an empty string and a fault.
    std::string text(DWORD at, const std::string& what) {
        if (!inside(at, 1, what)) return {};
        const DWORD length = bytes[at];
        if (!inside(at + 1, length, what)) return {};
        return std::string(reinterpret_cast<const char*>(bytes.data() + at + 1), length);
    }

    void projectInformation() {
        const DWORD p = out.projectInfo;
        if (p != 37) fault("project information not right behind the head");
        if (!inside(p, 31, "project information")) return;
        // The name must follow the 30-byte block directly.
        if (far(p, "project name") != p + 30) fault("project name pointer");
        for (DWORD i = 16; i < 30; ++i)
            if (bytes[p + i] != 0xFF) fault("project information filler");
        if ((bytes[p + 15] & 0xFC) != 0xFC) fault("project information flag bits 2-7");
        out.projectName = text(p + 30, "project name");
    }

    void panelSetup() {
        const DWORD s = out.panelSetup;
        if (!inside(s, 27, "panel setup")) return;
        // This count stretches the block by 8 bytes each, so the first check covers just enough to
        // read it. With a count of 2 the block is 120 bytes long and its parameter set pointer
        // lies at 114.
        const DWORD a = bytes[s + 26];
        out.addressLength = a;
        if (!inside(s, 104 + 8 * a + 1, "panel setup")) return;
        if (!(bytes[s] & 0x40)) fault("panel setup byte 0 bit 6");
        const DWORD nameAt = far(s + 27, "controller name");
        if (nameAt != s + 104 + 8 * a) fault("controller name pointer");
        out.controllerName = text(s + 104 + 8 * a, "controller name");
        const DWORD sets = far(s + 98 + 8 * a, "parameter sets");
        // The sets follow the name's length byte and characters.
        if (sets != s + 104 + 8 * a + 1 + out.controllerName.size()) fault("parameter sets pointer");
        if (!sets || !inside(sets, 3, "parameter sets")) return;
        out.parameterSets = bytes[sets];
        if (out.parameterSets == 0) fault("no parameter set");
        inside(sets, 3 + 13 * out.parameterSets, "parameter sets");
        const DWORD special = u16(s + 79 + 8 * a);
        // An offset of 0 means no special data and is accepted.
        if (special && special >= out.endOfData) fault("special data past the data");
    }
};

}  // namespace

WalkedImage WalkImage(std::span<const BYTE> image) {
    Walker walker{image, {}};
    // A failed trailer leaves the end of data at 0, so no later check could pass.
    if (!walker.trailer()) return walker.out;
    walker.head();
    walker.directory();
    walker.projectInformation();
    walker.panelSetup();
    return walker.out;
}

}  // namespace savegettest
