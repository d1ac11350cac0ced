// The card image of the simulated programmer: the file looked up by its name
// for each request, so a test may replace or remove it at any time, or the
// bytes a caller serves from memory.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CardTypes.h"

namespace ssfdc {

class CardImage {
public:
    // The card served from memory, else the image now named by the
    // environment or the user's data folder; nullopt when it is missing or its
    // size fits no card.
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
    CardImage(BYTE* memory, ImageGeometry geometry) : memory_(memory), geometry_(geometry) {}
    bool inRange(unsigned page, unsigned offset, unsigned length) const;
    std::shared_ptr<const int> fd_;
    BYTE* memory_ = nullptr;  // the served card's bytes, when no file is used
    ImageGeometry geometry_;
};

std::string imagePath();

// The served card (null: the image file is the card).
void serveCard(std::vector<BYTE>* card);
std::vector<BYTE>* servedCard();

}  // namespace ssfdc
