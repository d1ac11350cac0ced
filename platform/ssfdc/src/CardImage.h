// The card image file of the simulated programmer: looked up by its name for
// each request, so a test may replace or remove it at any time.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "CardTypes.h"

namespace ssfdc {

class CardImage {
public:
    // The image now named by the environment or the user's data folder; nullopt
    // when it is missing or its size fits no card.
    static std::optional<CardImage> open();
    CardImage(CardImage&& other) noexcept = default;
    CardImage& operator=(CardImage&&) = delete;
    CardImage(const CardImage&) = delete;

    const ImageGeometry& geometry() const { return geometry_; }
    // Bytes from `offset` inside the page; false when the range leaves the
    // page or the file cannot be read.
    bool read(unsigned page, unsigned offset, BYTE* buffer, unsigned length) const;
    bool write(unsigned page, unsigned offset, const BYTE* data, unsigned length);
    // Programming: each byte becomes old AND new.
    bool program(unsigned page, unsigned offset, const BYTE* data, unsigned length);
    bool erase(unsigned block);

private:
    CardImage(std::shared_ptr<const int> fd, ImageGeometry geometry) : fd_(std::move(fd)), geometry_(geometry) {}
    bool inRange(unsigned page, unsigned offset, unsigned length) const;
    std::shared_ptr<const int> fd_;
    ImageGeometry geometry_;
};

std::string imagePath();

}  // namespace ssfdc
