// The projects of the decoder's fuzz corpus, each with what it is saved
// with; the corpus writer and the round-trip test share them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "SyntheticImages.h"

namespace savegettest {

inline constexpr const char* kCorpusPlugin = "P32MPLC014.dll";

struct CorpusProjectSave {
    std::array<BYTE, 200> capability{};
    std::string plugin;
    SaveCallbacks callbacks{};
};

// The corpus file names, one per project kind.
const std::vector<std::string>& CorpusProjectNames();
// Fills `project` as corpus project `kind` (an index into the names); the
// capability record, plug-in and callbacks to save it with. On the corpus's
// own controller its addresses are spelled as the fuzz corpus holds them; on
// `plugin`'s, the project is made as a new one for it and every controller
// address is one of the plug-in's own (`PluginAddresses`). The extension
// project stays the reference plug-in's.
CorpusProjectSave BuildCorpusProject(std::size_t kind, TestProject& project, const std::string& plugin = kCorpusPlugin);

// The objects image with the descriptor of its first record of
// `recordKind` on page 0 changed to name `descriptorKind`, the block sums
// made again, as one changed byte in transit would leave it; empty when the
// image has no such record.
std::vector<BYTE> WithObjectKindMismatch(std::vector<BYTE> image, BYTE recordKind, WORD descriptorKind);
// The pages image with the second page naming the first page's macro set
// and every key of the first global set naming the first key's events, the
// block sums made again: bytes that the encoder never names twice; empty when
// the image has no such sets.
std::vector<BYTE> WithSharedMacroBytes(std::vector<BYTE> image);
// The image with every block sum of its trailer made again.
std::vector<BYTE> WithBlockSumsRedone(std::vector<BYTE> image);

}  // namespace savegettest
