#include "SyntheticImages.h"

#include <algorithm>
#include <numeric>

#include "win32/memory.h"

namespace savegettest {
namespace {

constexpr std::size_t kMemoryCode = 13;  // record byte: panel memory in 32 KB units, 0 = 512 KB
constexpr BYTE kLargestMemoryCode = 255;
constexpr DWORD kMemoryUnit = 0x8000;

void setMemoryCode(HGLOBAL project, BYTE code) {
    auto bytes = win32::resolve(project, kMemoryCode + 1);
    if (!bytes.empty()) bytes[kMemoryCode] = code;
}

// The encoding time: seconds to year in the project information block,
// which the image head places at offset 37.
constexpr std::size_t kEncodingTime = 37 + 4;
constexpr std::size_t kEncodingTimeBytes = 7;
constexpr std::size_t kChecksumsAt = 34;  // far pointer to the block checksums

}  // namespace

testsupport::SyntheticProjectSpec RoundTripSpec(int pages, std::uint32_t seed) {
    return {.pages = pages, .fieldsPerPage = 20, .seed = seed, .languages = 2, .recipes = false, .setupLists = true};
}

std::vector<BYTE> WithoutEncodingTime(std::vector<BYTE> image) {
    if (image.size() < 256) return image;
    std::fill_n(image.begin() + kEncodingTime, kEncodingTimeBytes, BYTE{0});
    const std::size_t segment = image[kChecksumsAt];
    if (segment == 0) return image;
    const std::size_t checksums = (segment - 1) * kMemoryUnit + (image[kChecksumsAt + 1] | image[kChecksumsAt + 2] << 8);
    if (checksums < image.size()) image[checksums] = static_cast<BYTE>(std::accumulate(image.begin(), image.begin() + 256, 0u));
    return image;
}

ImageSession::ImageSession() : result_(GlobalAlloc(GHND, sizeof(SaveResult))) {
    callbacks_ = callbacksFor(kFieldPlugin);
    uploadCallbacks_ = uploadCallbacksFor(kFieldPlugin);
    callbacks_.result = result_;
}

ImageSession::~ImageSession() { GlobalFree(result_); }

LONG ImageSession::save(HGLOBAL project, HGLOBAL& image) {
    HGLOBAL recipeDefaults = 0;
    image = 0;
    const LONG size = codec.saveProject({project, 0, 0}, &image, &recipeDefaults, &callbacks_, capability_);
    if (recipeDefaults) GlobalFree(recipeDefaults);
    return size;
}

HGLOBAL ImageSession::upload(HGLOBAL image) { return codec.getProject({image, 0, 0}, &uploadCallbacks_, capability_); }

bool ImageSession::fitPanelMemory(HGLOBAL project) {
    setMemoryCode(project, kLargestMemoryCode);
    HGLOBAL image = 0;
    const LONG size = save(project, image);
    if (!image) return false;
    GlobalFree(image);
    const DWORD wanted = static_cast<DWORD>(size) + static_cast<DWORD>(size) / 4;
    setMemoryCode(project, static_cast<BYTE>(std::min<DWORD>(wanted / kMemoryUnit + 1, kLargestMemoryCode)));
    return true;
}

}  // namespace savegettest
