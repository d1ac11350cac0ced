// Deterministic damage for decoder tests: from one valid input, variants with
// flipped, dropped, inserted or overwritten bytes, cuts, and length-like fields
// set to zero, all-ones or huge values. A fixed seed makes every run feed the
// same bytes, so a failure can be replayed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

using MutatedBytes = std::vector<std::uint8_t>;

class Mutator {
public:
    explicit Mutator(std::uint32_t seed = 20261217) : random_(seed) {}

    // One damaged copy of `valid`; each call picks another kind of damage.
    MutatedBytes mutate(const MutatedBytes& valid) {
        MutatedBytes bytes = valid;
        const int rounds = 1 + static_cast<int>(pick(3));
        for (int i = 0; i < rounds; ++i) damage(bytes);
        return bytes;
    }

    // Every prefix of `valid`, the empty one included.
    static std::vector<MutatedBytes> truncations(const MutatedBytes& valid) {
        std::vector<MutatedBytes> cuts;
        for (std::size_t length = 0; length < valid.size(); ++length)
            cuts.emplace_back(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length));
        return cuts;
    }

    std::size_t pick(std::size_t bound) {
        return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }

private:
    void damage(MutatedBytes& bytes) {
        switch (pick(8)) {
            case 0: flipBit(bytes); break;
            case 1: setByte(bytes); break;
            case 2: cut(bytes); break;
            case 3: insert(bytes); break;
            case 4: erase(bytes); break;
            case 5: setField(bytes, 2); break;
            case 6: setField(bytes, 4); break;
            default: duplicate(bytes); break;
        }
    }
    void flipBit(MutatedBytes& bytes) {
        if (!bytes.empty()) bytes[pick(bytes.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
    }
    void setByte(MutatedBytes& bytes) {
        static const std::uint8_t kValues[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
        if (!bytes.empty()) bytes[pick(bytes.size())] = kValues[pick(std::size(kValues))];
    }
    void cut(MutatedBytes& bytes) { bytes.resize(pick(bytes.size() + 1)); }
    void insert(MutatedBytes& bytes) {
        const std::size_t at = pick(bytes.size() + 1);
        const std::size_t count = 1 + pick(8);
        MutatedBytes extra(count);
        for (auto& b : extra) b = static_cast<std::uint8_t>(pick(256));
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
    }
    void erase(MutatedBytes& bytes) {
        if (bytes.empty()) return;
        const std::size_t at = pick(bytes.size());
        const std::size_t count = std::min(bytes.size() - at, 1 + pick(8));
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
    }
    // A length, count or offset field: zero, all ones, a huge or a slightly-off value.
    void setField(MutatedBytes& bytes, std::size_t width) {
        if (bytes.size() < width) return;
        static const std::uint32_t kValues[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF,
                                                0x7FFFFFFF, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
        const std::size_t at = pick(bytes.size() - width + 1);
        std::uint32_t value = kValues[pick(std::size(kValues))];
        std::memcpy(&bytes[at], &value, width);
    }
    void duplicate(MutatedBytes& bytes) {
        if (bytes.empty()) return;
        const std::size_t from = pick(bytes.size());
        const std::size_t count = std::min(bytes.size() - from, 1 + pick(16));
        MutatedBytes piece(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                           bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
        const std::size_t at = pick(bytes.size() + 1);
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
    }

    std::mt19937 random_;
};

}  // namespace testsupport
