// A card device over a simulated card, with helpers that read the card's
// own file system straight from the image.
#pragma once

#include <memory>

#include "CardFixture.h"
#include "MirFS.h"
#include "memcard/CardProgress.h"
#include "memcard/MirSSFDCDevice.h"

namespace cardtest {

// Runs the body and answers the card error it threw (4096 when none).
template <typename Body>
DWORD cardError(Body body) {
    try {
        body();
    } catch (CSSFDCLibException* failure) {
        const DWORD code = failure->m_code;
        delete failure;
        return code;
    }
    return SSFDC_OK;
}

class RawCardTest : public CardTest {
protected:
    void insertRawCard(unsigned megabytes) {
        insertCard(megabytes);
        ASSERT_TRUE(device_.getSSFDCInfo(device_.m_status));  // the page size of the image helpers
        card_.initSSFDC(0);
        card_.checkCard();
    }
    void insertFormattedRawCard(unsigned megabytes) {
        insertRawCard(megabytes);
        card_.Format(false);
    }
    // The data bytes of a block, its pages one after another.
    Bytes blockData(unsigned block) {
        const CSSFDCStatus& status = card_.m_status;
        Bytes data;
        for (unsigned page = 0; page < status.pagesPerBlock; ++page) {
            const Bytes bytes = imageBytes(block * status.pagesPerBlock + page, 0, status.bytesPerPage);
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        return data;
    }
    std::unique_ptr<memcard::mirfs::CSSFDCMainHeader> header() {
        auto read = std::make_unique<memcard::mirfs::CSSFDCMainHeader>(card_);
        read->ReadAndVerify();
        return read;
    }
    std::vector<unsigned> badBlocks() {
        auto read = header();
        std::vector<unsigned> bad;
        for (unsigned block = 0; block < read->blocks(); ++block)
            if (read->freeCounter(block) == memcard::mirfs::kBadBlock) bad.push_back(block);
        return bad;
    }

    CMirSSFDCDevice card_;
};

// Operations that ask for the progress window get a layer without one: the
// test never starts the window library's thread.
class WindowlessCardTest : public RawCardTest {
protected:
    void SetUp() override {
        RawCardTest::SetUp();
        memcard::setProgressWindowLayer({nullptr, [] {}});
    }
    void TearDown() override {
        memcard::setProgressWindowLayer({});
        memcard::setProgressThreadStarted(false);
        RawCardTest::TearDown();
    }
};

}  // namespace cardtest
