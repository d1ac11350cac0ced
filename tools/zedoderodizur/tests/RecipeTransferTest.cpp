// Recipe uploads and downloads against the simulated panel, with the
// framework's test plug-in naming the items, and the recipe commands of the
// Command list.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "RecipeCommands.h"
#include "RecipeDescription.h"
#include "RecipeTransfer.h"
#include "PostedMessages.h"
#include "ZedoFixture.h"
#include "CardMedia.h"
#include "LargeRecipeData.h"
#include "mec/CPlcInfo.h"
#include "mec/CPlcInfoList.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "simpanel/SimPanel.h"
#include "testsupport/FileSizeLimit.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/module.h"
#include "win32/path.h"

namespace {

using namespace zedotest;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Runs the recipe upload and download threads against a simulated panel on a serial line and
// compares the text files, the panel's banks and the posted status codes with expected ones. A
// test loads a description, an image and an identification into the panel, hands a job to
// RecipeUploadThread or RecipeDownloadThread, and reads the status from a PostedMessages
// collector. The identification says how large the recipe bank is and where it starts, so it must
// reach the panel before the transfer. The later tests feed the parsing, naming and block-reading
// code directly. The environment, the registry key and the link kind are process-wide, so what a
// test changes there has to be put back.
constexpr std::size_t kBankOffset = 0x10;
// Must agree with the number in the plug-in's file name, P32MPLC238.so, which SetUp() creates. The
// application resource and the stick's item record carry the same number.
constexpr std::uint8_t kTestProtocol = 238;

// Reads in binary mode so that the \r\n line ends can be compared exactly. A file that cannot be
// opened gives an empty string, which then fails the comparison with the expected text.
std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Stores the high byte first: 0xFFF0 becomes FF F0. The vector must already reach at + 1, because
// nothing is grown or checked here.
void put16(Bytes& bytes, std::size_t at, unsigned value) {
    bytes[at] = std::uint8_t(value >> 8);
    bytes[at + 1] = std::uint8_t(value);
}

// A normal recipe image: pages (number, sets, set size, data) with their
// data right after the page table, checksum bytes as given.
struct ImagePage {
    // The data holds the sets one after the other, so it should be sets * setSize bytes long. Page
    // 1 of twoPageImage() has 2 sets of 3 bytes and therefore 6 bytes.
    std::uint16_t number, sets, setSize;
    Bytes data;
};

// Lays out a 12-byte header, one 14-byte record per page and then the data. With the two pages of
// twoPageImage() the table ends at 12 + 28 = 40, so page 1's data starts at 40, page 3's at 46,
// and the image is 50 bytes long.
Bytes recipeImage(const std::vector<ImagePage>& pages, std::uint16_t widest, std::uint8_t checksum,
                  std::uint8_t complement) {
    Bytes image(12 + 14 * pages.size(), 0);
    image[4] = checksum;
    image[5] = complement;
    put16(image, 8, unsigned(pages.size()));
    put16(image, 10, widest);
    std::size_t dataAt = image.size();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::size_t record = 12 + 14 * i;
        put16(image, record + 2, pages[i].number);
        put16(image, record + 4, pages[i].sets);
        put16(image, record + 6, pages[i].setSize);
        put16(image, record + 8, unsigned(dataAt));
        dataAt += pages[i].data.size();
    }
    // The data has to follow in the same order as the loop above handed out the offsets, or the
    // records would point at another page's bytes.
    for (const ImagePage& page : pages) image.insert(image.end(), page.data.begin(), page.data.end());
    return image;
}

// Gives a test a running panel, a driver folder with the test plug-in and an identification that
// allows recipes. SetUp() does not send the identification, because the image size is still
// missing: a test calls setImageSize() and then identify().
class RecipeTransfer : public ZedoRun {
protected:
    void SetUp() override {
        ZedoRun::SetUp();
        ASSERT_TRUE(panel_.startSerial());
        // The simulated panel's device stands in for the first serial port through the
        // environment. The variable outlives the fixture object, so TearDown() removes it.
        setenv("PAVIMO_COM1", panel_.serialDevice().c_str(), 1);
        SetTransferPort(0);
        savedKey_ = CPlcInfoList::GetApplicationRegistryKey();
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A key of its own for the running test keeps stored settings from leaking into the next
        // one. The old key is saved first because TearDown() has to restore it.
        CPlcInfoList::SetApplicationRegistryKey(CString(("RecipeTest\\" + test + "\\").c_str()));
        plugins_ = folder_.path() / "plugins";
        fs::create_directories(plugins_);
        // The transfer looks for the driver by protocol number in the job's driver folder, so the
        // test plug-in is copied under a name that carries 238.
        fs::copy_file(fs::path(win32::programFolder()) / "TestPlcPlugin.so", plugins_ / "P32MPLC238.so");
        Bytes resources(65, 0);
        // The value 1 says that the protocol number stands in byte 1, which the next line fills.
        // The ProtocolNumbers() test further down goes through the other values.
        resources[0x10] = 1;
        resources[1] = kTestProtocol;
        panel_.setApplicationResource(resources);
        identification_ = Bytes(65, 0);
        identification_[1] = 5;
        // With 0 in this byte the transfers end with IDS_NO_RECIPE_SUPPORT, as the failure table
        // shows. Byte 0x35 tells the transfer that the recipe image begins kBankOffset bytes into
        // the bank.
        identification_[0x37] = 1;
        identification_[0x35] = std::uint8_t(kBankOffset);
    }
    // Undoes the process-wide changes of SetUp(). The link kind is not among them, so a test that
    // switches g_linkKind must switch it back itself.
    void TearDown() override {
        unsetenv("PAVIMO_COM1");
        CPlcInfoList::SetApplicationRegistryKey(savedKey_);
        ZedoRun::TearDown();
    }

    // Low byte first, unlike put16(): 66 is stored as 42 00. Only the member changes here, so the
    // panel learns the size at the next identify().
    void setImageSize(std::size_t size) {
        identification_[0x1A] = std::uint8_t(size);
        identification_[0x1B] = std::uint8_t(size >> 8);
    }
    // Belongs after the last change to identification_ and before the transfer. Tests that loop
    // over settings call it again in each round.
    void identify() { panel_.setIdentification(identification_); }
    // The recipe bank as the panel holds it from the transfer offset on.
    Bytes recipeBank(std::size_t size) const {
        Bytes bank = panel_.bank(4, 0, 0x8000);
        // The panel may hold fewer bytes than asked for. Padding with zeros keeps both iterators
        // of the next line inside the vector, and a short bank then shows up as a failed
        // comparison.
        bank.resize(std::max(bank.size(), kBankOffset + size), 0);
        return Bytes(bank.begin() + kBankOffset, bank.begin() + kBankOffset + size);
    }
    // Puts 16 zero bytes in front so that the image starts at the offset that the identification
    // reports. recipeBank() cuts the same prefix off again.
    void setRecipeBank(const Bytes& image) {
        Bytes bank(kBankOffset, 0);
        bank.insert(bank.end(), image.begin(), image.end());
        panel_.setBank(4, 0, 0x8000, bank);
    }
    // Builds the job on the heap for a thread function. The tests pass the pointer on and do not
    // use or delete it afterwards.
    TransferJob* job(const fs::path& text, char separator = ',', bool startAfter = false) const {
        auto* job = new TransferJob;
        job->file = text.string();
        // The folder is given with its closing slash.
        job->driverFolder = plugins_.string() + "/";
        job->optionByte = BYTE(separator);
        job->startAfter = startAfter ? 1 : 0;
        return job;
    }
    bool bankRequested(std::uint8_t area) const {
        for (const auto& request : panel_.requests())
            if ((request.command == 67 || request.command == 68) && request.request.size() > 1 &&
                request.request[1] == area)
                return true;
        return false;
    }

    // The panel address bytes of a word of the test plug-in's data area.
    static Bytes panelWordAddress(WORD offset) {
        HMODULE plugin = LoadLibrary("TestPlcPlugin.dll");
        // EXPECT instead of ASSERT, because a fatal assertion needs a function that returns void.
        // If the export is not found, the address stays all zeros.
        EXPECT_NE(plugin, nullptr);
        using ToPanel = DWORD (*)(BYTE*, uPLCADR*, uPLCSETUP*, BYTE*, int, int);
        const auto toPanel = reinterpret_cast<ToPanel>(GetProcAddress(plugin, "ExpConvertAddressProject2PLC"));
        uPLCSETUP setup{};
        setup.common.model = 1;
        uPLCADR address{};
        address.common.area = 1;
        // The converted offset comes back in the uploaded text: 10 is named DW10 for a word item,
        // while 11 gives DB11.0 for a byte item and 12 gives DD12 for a double word.
        address.common.offset = offset;
        address.common.format = 4;
        Bytes panel(14, 0);
        BYTE bit = 0;
        if (toPanel != nullptr) toPanel(panel.data(), &address, &setup, &bit, 0, 0);
        FreeLibrary(plugin);
        // The buffer is larger than what is kept. Five bytes match the address length that the
        // tests pass to description(5, ...).
        panel.resize(5);
        return panel;
    }

    simpanel::SimPanel panel_;
    fs::path plugins_;
    // The 65 identification bytes as the test has set them so far. The setters change this copy,
    // and identify() hands it to the panel.
    Bytes identification_;
    CString savedKey_;
};

// The image of those pages: page 1 with two sets of 3 bytes, page 3 with one
// set of 4; both checksum bytes wrong.
Bytes twoPageImage() {
    // Page 1 holds a little-endian word and a byte per set: 34 12 07 is 4660 and 7, and 10 00 C8
    // is 16 and 200, which reads as -56 in a signed byte. Page 3 holds the double word 1.
    return recipeImage({{1, 2, 3, {0x34, 0x12, 7, 0x10, 0x00, 200}}, {3, 1, 4, {1, 0, 0, 0}}}, 4, 0, 0);
}

// A full round trip: the bank becomes text, the text goes back into the bank, and a second upload
// must give the same text. The addresses are made by the plug-in so that it can name them again
// during the upload.
TEST_F(RecipeTransfer, UploadDownloadAndUploadAgainKeepTheBankAndRecomputeItsChecksum) {
    const Bytes d10 = panelWordAddress(10), d11 = panelWordAddress(11), d12 = panelWordAddress(12);
    panel_.setRecipeDescription(description(5, twoPages(d10, d11, d12)));
    const Bytes image = twoPageImage();
    // The panel reports room for the image and the tail its check asks for.
    setImageSize(image.size() + 16);
    identify();
    Bytes bank = image;
    // The bank gets the same 16 extra bytes that the reported size includes, here 50 + 16 = 66.
    bank.resize(image.size() + 16, 0);
    setRecipeBank(bank);

    const fs::path text = folder_.path() / "recipes.csv";
    {
        PostedMessages posted;
        RecipeUploadThread(job(text, ';'));
        EXPECT_EQ(posted.last(), UINT(IDS_RECIPES_UPLOAD_DONE));
    }
    const std::string expected = "#Page 01;Item;DS1;DS2\r\nWORD;DW10;4660;16\r\nBYTE;DB11.0;7;-56\r\n"
                                 "#Page 03;Item;DS1\r\nDWORD;DD12;1\r\n";
    EXPECT_EQ(fileText(text), expected);
    // The second file holds the same values turned round: a row per data set and a column per
    // item. Its name is the first one with "r_" in front.
    EXPECT_EQ(fileText(folder_.path() / "r_recipes.csv"),
              "#Page 01;WORD;BYTE\r\nItem;DW10;DB11.0\r\nDS1;4660;7\r\nDS2;16;-56\r\n#Page 03;DWORD\r\nItem;DD12\r\nDS1;1\r\n");

    {
        PostedMessages posted;
        // The last argument asks for a start of the panel after the download.
        RecipeDownloadThread(job(text, ';', true));
        const std::vector<UINT> codes = posted.codes();
        // Two codes are needed before the next line may index from the end. The download reports
        // its own success first and the start afterwards.
        ASSERT_GE(codes.size(), 2u);
        EXPECT_EQ(codes[codes.size() - 2], UINT(IDS_RECIPE_DOWNLOAD_DONE));
        EXPECT_EQ(codes.back(), UINT(IDS_START_DONE));
        const auto requests = panel_.requests();
        EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const auto& r) { return r.command == 66; }))
            << "started after the download";
    }
    Bytes checked = image;
    std::uint8_t sum = 0;
    // The sum runs over the data alone, from byte 40 on, and wraps at 8 bits. Here the bytes add
    // up to 294, so byte 4 becomes 0x26 and byte 5 its complement 0xD9. Both were 0 before, which
    // shows that the download computed them.
    for (std::size_t i = 12 + 2 * 14; i < image.size(); ++i) sum = std::uint8_t(sum + image[i]);
    checked[4] = sum;
    checked[5] = std::uint8_t(~sum);
    EXPECT_EQ(recipeBank(image.size()), checked);

    // This upload reads the bank that the download wrote, under a new file name so that the first
    // text cannot be mistaken for the result.
    const fs::path again = folder_.path() / "again.csv";
    PostedMessages posted;
    RecipeUploadThread(job(again, ';'));
    EXPECT_EQ(posted.last(), UINT(IDS_RECIPES_UPLOAD_DONE));
    EXPECT_EQ(fileText(again), expected);
}

// The disk fills up after the item file: the upload whose "r_" file was
// refused ends with the upload error, not with "Recipes upload done".
TEST_F(RecipeTransfer, AnUploadWhoseSecondTextFileIsRefusedEndsWithTheUploadError) {
    const Bytes d10 = panelWordAddress(10), d11 = panelWordAddress(11), d12 = panelWordAddress(12);
    panel_.setRecipeDescription(description(5, twoPages(d10, d11, d12)));
    const Bytes image = twoPageImage();
    setImageSize(image.size() + 16);
    identify();
    Bytes bank = image;
    bank.resize(image.size() + 16, 0);
    setRecipeBank(bank);
    const fs::path whole = folder_.path() / "whole.csv";
    {
        PostedMessages posted;
        RecipeUploadThread(job(whole, ';'));
        ASSERT_EQ(posted.last(), UINT(IDS_RECIPES_UPLOAD_DONE));
    }
    // The size of a complete item file serves as the limit. An identical file still fits exactly,
    // while the longer "r_" file is cut off.
    const std::size_t first = fs::file_size(whole);
    // Without this the limit would let both files through and the test would prove nothing.
    ASSERT_GT(fs::file_size(folder_.path() / "r_whole.csv"), first);
    PostedMessages posted;
    {
        // The limit covers the upload and ends with the block, while the collector outside it
        // keeps the codes for the checks below.
        testsupport::FileSizeLimit full(first);
        ASSERT_TRUE(full.active());
        RecipeUploadThread(job(folder_.path() / "cut.csv", ';'));
    }
    EXPECT_EQ(posted.last(), UINT(IDS_UPLOAD_ERROR));
    // The item file, written before the limit was hit, is complete although the transfer as a
    // whole reports an error.
    EXPECT_EQ(fileText(folder_.path() / "cut.csv"), fileText(whole));
}

// A panel that takes 512-byte blocks gives its description with the 16-bit
// end mark; one longer than a block arrives in several.
TEST_F(RecipeTransfer, TheDescriptionArrivesInBlocksWithEitherEndMark) {
    std::vector<DescribedItem> items;
    Bytes data;
    std::string lines = "#Page 01,Item,DS1\r\n";
    for (std::uint16_t i = 0; i < 12; ++i) {
        // Item i is a word at offset 2 * i of the set, so twelve items fill the 24 bytes of the
        // single page. Its value is i, because the low byte is stored first.
        items.push_back({1, 2, 1, 0x30, 0, std::uint16_t(2 * i), {}});
        data.insert(data.end(), {std::uint8_t(i), 0});
        lines += "WORD,T0," + std::to_string(i) + "\r\n";  // the plug-in names address 0 "T0"
    }
    const Bytes described = description(0, items);
    // At most 255 bytes are asked for at a time, so a longer description needs a second block. A
    // shorter one would not test the joining.
    ASSERT_GT(described.size(), 255u);
    panel_.setRecipeDescription(described);
    const Bytes image = recipeImage({{1, 1, 24, data}}, 24, 0, 0);
    setImageSize(image.size() + 56);
    Bytes bank = image;
    bank.resize(image.size() + 56, 0);
    setRecipeBank(bank);
    for (std::uint8_t blockMode : {0x00, 0x02}) {
        // 0x02 selects the 512-byte mode and 0x00 the other one. The same description must give
        // the same text in both.
        identification_[0x25] = blockMode;
        identify();
        const fs::path text = folder_.path() / "blocks.csv";
        PostedMessages posted;
        RecipeUploadThread(job(text));
        EXPECT_EQ(posted.last(), UINT(IDS_RECIPES_UPLOAD_DONE)) << int(blockMode);
        EXPECT_EQ(fileText(text), lines) << int(blockMode);
    }
}

// Walks through cases that must end with a given status. The downloads ask for a start afterwards,
// so the check on command 66 shows that a failed download leaves the panel unstarted.
TEST_F(RecipeTransfer, FailuresEndWithTheirStatus) {
    const Bytes described = description(5, twoPages({}, {}, {}));
    const Bytes image = twoPageImage();
    const fs::path text = folder_.path() / "in.csv";
    std::ofstream(text, std::ios::binary) << "#Page 01,Item,DS1\nWORD,,1\nBYTE,,2\n#Page 03,Item,DS1\nDWORD,,3\n";
    // The description knows pages 1 and 3, so page 2 in the text has nothing to be matched with.
    const fs::path foreignPage = folder_.path() / "page2.csv";
    std::ofstream(foreignPage, std::ios::binary) << "#Page 02,Item,DS1\nWORD,,1\nBYTE,,2\n";
    // The offset field of the second record is at 12 + 14 + 8 = 34. 0xFFF0 is 65520, far beyond
    // the 66 bytes of the bank.
    Bytes pastTheEnd = image;
    put16(pastTheEnd, 12 + 14 + 8, 0xFFF0);  // page 3's data offset
    struct Case {
        const char* what;
        bool download;
        std::uint8_t recipeSupport;
        Bytes description;
        Bytes bank;
        int refusedBlocks;
        fs::path text;
        UINT status;
        // Sets bit 0x08 in identification byte 0x22, which makes the upload look for the panel's
        // recipe file. No listing is set up here, so that file cannot be found.
        bool large = false;
    } cases[] = {
        {"no recipes: upload", false, 0, described, image, 0, text, IDS_NO_RECIPE_SUPPORT},
        {"no recipes: download", true, 0, described, image, 0, text, IDS_NO_RECIPE_SUPPORT},
        {"description of another version", false, 1, {2, 5}, image, 0, text, IDS_RECIPE_DESCRIPTION_FAILED},
        {"description without items", false, 1, {1, 5}, image, 0, text, IDS_NO_RECIPE_DATA},
        {"image of one page", false, 1, described,
         recipeImage({{1, 2, 3, {0, 0, 0, 0, 0, 0}}}, 3, 0, 0xFF), 0, text, IDS_ISF_MISMATCH},
        {"page data past the image", false, 1, described, pastTheEnd, 0, text, IDS_ISF_MISMATCH},
        {"image without pages", false, 1, described, recipeImage({}, 0, 0, 0xFF), 0, text, IDS_NO_RECIPES},
        {"large recipes without the panel's file", false, 1, described, image, 0, text, IDS_RECIPE_UPLOAD_FAILED,
         true},
        {"bank write refused", true, 1, described, image, 1000, text, IDS_RECIPE_DOWNLOAD_ERROR},
        {"undescribed page", true, 1, described, image, 0, foreignPage, IDS_FILE_FORMAT_ERROR},
    };
    for (const Case& c : cases) {
        // Faults of the previous case are cleared before the panel is set up again. The new ones
        // are switched on right before the transfer.
        panel_.misbehave({});
        identification_[0x37] = c.recipeSupport;
        identification_[0x22] = c.large ? 0x08 : 0;
        setImageSize(image.size() + 16);
        identify();
        panel_.setRecipeDescription(c.description);
        Bytes bank = c.bank;
        // Shorter banks are filled with zeros to the size that setImageSize() reported, so a case
        // fails for its content and not for its length.
        bank.resize(image.size() + 16, 0);
        setRecipeBank(bank);
        simpanel::Misbehaviour faults;
        faults.refuseBlocks = c.refusedBlocks;
        panel_.misbehave(faults);
        // The panel's request list grows over all cases. Remembering its length lets the loop
        // below look at this transfer alone.
        const std::size_t before = panel_.requests().size();
        PostedMessages posted;
        if (c.download) RecipeDownloadThread(job(c.text, ',', true));
        else RecipeUploadThread(job(folder_.path() / "out.csv"));
        EXPECT_EQ(posted.last(), c.status) << c.what;
        const auto requests = panel_.requests();
        for (std::size_t i = before; i < requests.size(); ++i) {
            EXPECT_NE(requests[i].command, 66) << c.what << ": the panel was started";
            if (c.recipeSupport == 0) {
                // Without recipe support the transfer has to give up before it reads area 4 or 13
                // with command 68. The length is tested first because a request may have no second
                // byte.
                EXPECT_FALSE(requests[i].command == 68 && requests[i].request.size() > 1 &&
                             (requests[i].request[1] == 13 || requests[i].request[1] == 4))
                    << c.what << ": a recipe bank was read";
            }
        }
    }
}

TEST_F(RecipeTransfer, LargeRecipesTravelAsThePanelsRecipeFile) {
    // This bit switches both directions to the large form: the values then travel in a recipe file
    // instead of the image.
    identification_[0x22] = 0x08;
    panel_.setRecipeDescription(description(5, twoPages(panelWordAddress(1), panelWordAddress(2), panelWordAddress(3))));
    // The page table of a large image: 16-byte records, 32-bit data offsets.
    Bytes image(12 + 2 * 16, 0);
    put16(image, 8, 2);
    put16(image, 10, 4);
    const std::size_t dataAt = image.size();
    const std::uint16_t pages[2][3] = {{1, 2, 3}, {3, 1, 4}};
    for (std::size_t i = 0; i < 2; ++i) {
        put16(image, 12 + 16 * i + 2, pages[i][0]);
        put16(image, 12 + 16 * i + 4, pages[i][1]);
        put16(image, 12 + 16 * i + 6, pages[i][2]);
        // The offset is 32 bits with the high byte first, so its low half stands at +14. Page 1's
        // data starts at 44 and page 3's at 44 + 6 = 50.
        put16(image, 12 + 16 * i + 14, unsigned(dataAt + (i == 0 ? 0 : 6)));
    }
    // The image's data area stays zero. The values expected in the text can therefore come from
    // the recipe file alone.
    image.resize(dataAt + 10, 0);
    // The panel reports less than the image needs: it is read again in full.
    setImageSize(dataAt);
    identify();
    setRecipeBank(image);
    // Its recipe file: the header, page 1's two sets, page 3's set, the sum.
    Bytes file(33, 0);
    // The length of "recipe.dat". A card file header takes 23 bytes plus its name, hence the 33
    // bytes above.
    file[12] = 10;
    const Bytes data{0x34, 0x12, 9, 0x02, 0x00, 1, 5, 0, 0, 0};
    file.insert(file.end(), data.begin(), data.end());
    // The sum is left at 0 and the upload still has to end with its done status.
    file.insert(file.end(), {0, 0});
    // Its card listing entry: size at 4, the name's length at 17, the name from 18.
    Bytes listing{28, 64, 0, 0, std::uint8_t(file.size()), 0, 0, 0};
    // Byte 0 is the entry's own length, 18 + 10 = 28, and must agree with what is appended here.
    listing.resize(17, 0);
    listing.push_back(10);
    for (char c : std::string("recipe.dat")) listing.push_back(std::uint8_t(c));
    panel_.setListing(137, listing);
    // The upload reads this bank and the download writes it, so the same three numbers are used
    // again below.
    panel_.setBank(9, 6, 32768, file);

    const fs::path text = folder_.path() / "large.csv";
    {
        PostedMessages posted;
        RecipeUploadThread(job(text));
        EXPECT_EQ(posted.last(), UINT(IDS_LARGE_RECIPES_UPLOAD_DONE));
    }
    EXPECT_EQ(fileText(text), "#Page 01,Item,DS1,DS2\r\nWORD,DW1,4660,2\r\nBYTE,DB2.0,9,1\r\n#Page 03,Item,DS1\r\nDWORD,DD3,5\r\n");

    // The item names are blank and each value is one higher than in the upload, so the sent bytes
    // must differ from those already in the bank.
    std::ofstream(text, std::ios::binary) << "#Page 01,Item,DS1,DS2\nWORD,,4661,3\nBYTE,,10,2\n#Page 03,Item,DS1\nDWORD,,6\n";
    PostedMessages posted;
    RecipeDownloadThread(job(text));
    EXPECT_EQ(posted.last(), UINT(kStatusProgress));
    // The done status is followed by a progress message, so it is the last but one.
    EXPECT_EQ(posted.codes()[posted.codes().size() - 2], UINT(IDS_LARGE_RECIPE_DOWNLOAD_DONE));
    const Bytes sent = panel_.bank(9, 6, 32768);
    ASSERT_GE(sent.size(), file.size());
    const Bytes expectedData{0x35, 0x12, 10, 0x03, 0x00, 2, 6, 0, 0, 0};
    EXPECT_EQ(Bytes(sent.begin() + 33, sent.begin() + 43), expectedData);
    EXPECT_EQ(std::string(sent.begin() + 13, sent.begin() + 23), "recipe.dat");
    // The file's total size, 33 + 10 + 2 = 45, which fits into the lowest byte of the field.
    EXPECT_EQ(sent[27], file.size());
    // The 16-bit sum of the data bytes, low byte first, follows the data at 33 + 10 = 43. Here it
    // is 92.
    EXPECT_EQ(sent[43] | sent[44] << 8, 0x35 + 0x12 + 10 + 3 + 2 + 6);
}

TEST_F(RecipeTransfer, ItemsAreNamedByThePluginOfTheirAddressFlags) {
    // Addresses of 13 bytes: byte 12 holds the flags.
    const auto flagged = [](Bytes address, std::uint8_t flags) {
        address.resize(13, 0);
        address[12] = flags;
        return address;
    };
    CRecipe recipe;
    // The flags choose who names an item: 0x40 the panel variables' plug-in from the list, 0x20
    // the second protocol, and 0 the first one.
    const Bytes described = description(13, {{1, 2, 1, 0x30, 0, 0, flagged(panelWordAddress(10), 0x40)},
                                             {1, 2, 1, 0x30, 0, 2, flagged(panelWordAddress(11), 0x20)},
                                             {1, 2, 1, 0x30, 0, 4, flagged(panelWordAddress(12), 0)}});
    ASSERT_TRUE(recipe.ParseDescription(described.data(), described.size()));
    // The panel's own variables are served by the plug-in of protocol 222.
    CPlcInfoList list("");
    auto* panelVariables = new CPlcInfo;
    panelVariables->SetProjectCode(222);
    panelVariables->SetFullPath(CString((win32::programFolder() + "/").c_str()));
    panelVariables->SetDLLName("TestPlcPlugin.dll");
    list.AddTail(panelVariables);
    HMODULE plugin = LoadLibrary("TestPlcPlugin.dll");
    ASSERT_NE(plugin, nullptr);
    // Reads the names from the recipe at each call, so it can be used again after the second
    // resolving.
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& item : recipe.m_items.at(1)) out.push_back(item->name);
        return out;
    };
    recipe.ResolveItemNames(&list, {nullptr, plugin});
    EXPECT_EQ(names(), (std::vector<std::string>{"DW10", "DW11", ""})) << "no first protocol: the plain item stays unnamed";
    // Old names are wiped, or the second check could pass on leftovers of the first.
    for (auto& item : recipe.m_items.at(1)) item->name.clear();
    recipe.ResolveItemNames(nullptr, {plugin, nullptr});
    EXPECT_EQ(names(), (std::vector<std::string>{"", "DW11", "DW12"})) << "without a second protocol its items go to the first";
    FreeLibrary(plugin);
}

TEST_F(RecipeTransfer, StickTransfersUseTheCommaAndNameItemsByTheirProtocol) {
    const fs::path mirak = folder_.path() / "stick" / "MIRAK";
    fs::create_directories(mirak);
    TheUsbStick().SetRoot((folder_.path() / "stick").string());
    RecipeFieldItemRecord record{};
    // Fills the first 5 bytes of the address field. The rest stays zero from the record's
    // initialisation.
    const Bytes address = panelWordAddress(10);
    std::copy(address.begin(), address.end(), record.address);
    record.typeCode = kRecipeWord;
    record.subFormat = 1;
    record.displayFormat = 0x30;
    record.protocol = kTestProtocol;
    Bytes described{1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};  // page 2: 2 sets, 1 item
    // The record is appended with its memory layout, so the file depends on the exact layout of
    // RecipeFieldItemRecord.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    described.insert(described.end(), bytes, bytes + sizeof record);
    std::ofstream(mirak / "rcpfdsc.dat", std::ios::binary).write(reinterpret_cast<const char*>(described.data()),
                                                                  std::streamsize(described.size()));
    // The length is given because the text contains zero bytes. The words are 5 and 6 for the two
    // data sets and then their sum, 5 + 6 = 11.
    std::ofstream(mirak / "RECIPE.DAT", std::ios::binary).write("\x05\x00\x06\x00\x0B\x00", 6);
    g_linkKind = kLinkUsbStick;
    const fs::path text = folder_.path() / "stick.csv";
    {
        PostedMessages posted;
        // The job asks for a semicolon, but the text checked below is separated by commas.
        RecipeUploadThread(job(text, ';'));
        EXPECT_EQ(posted.codes(), (std::vector<UINT>{IDS_LARGE_RECIPES_UPLOAD_DONE}));
    }
    EXPECT_TRUE(fileText(text).starts_with("#Page 02,Item,DS1,DS2\r\nWORD,DW10,5,6\r\n")) << fileText(text);
    // With the file gone, the final comparison can succeed only if the download writes it anew.
    fs::remove(mirak / "RECIPE.DAT");
    PostedMessages posted;
    RecipeDownloadThread(job(text, ';'));
    // Set back before the checks, because the fixture does not restore the link kind for later
    // tests.
    g_linkKind = kLinkSerial;
    EXPECT_EQ(posted.codes(), (std::vector<UINT>{IDS_LARGE_RECIPE_DOWNLOAD_DONE}));
    EXPECT_EQ(fileText(mirak / "RECIPE.DAT"), std::string("\x05\x00\x06\x00\x0B\x00", 6));
}

// A panel recipe file that ends early gives empty values past its end.
TEST(RecipeLargeExport, AShortPanelFileLeavesTheMissingValuesEmpty) {
    testsupport::TempFolder folder;
    CRecipe recipe(true);
    const Bytes described = description(0, twoPages({}, {}, {}));
    ASSERT_TRUE(recipe.ParseDescription(described.data(), described.size()));
    Bytes image(12 + 2 * 16, 0);
    put16(image, 8, 2);
    put16(image, 12 + 2, 1), put16(image, 12 + 4, 2), put16(image, 12 + 6, 3);
    // The second record starts at 12 + 16 = 28. The data offsets stay 0.
    put16(image, 28 + 2, 3), put16(image, 28 + 4, 1), put16(image, 28 + 6, 4);
    ASSERT_TRUE(recipe.LoadImage(image.data(), image.size()));
    class NoUi : public RecipeTextUi {
        std::string LoadText(unsigned) override { return ""; }
        void Show(const std::string&) override {}
    } ui;
    // A size counts the 33 header bytes, the data and 2 bytes of sum. With 33 + 4 + 2 the data is
    // 34 12 09 02: the first set is whole, but the second word would need one more byte and stays
    // empty. 20 bytes do not even hold the header.
    const struct {
        std::size_t size;
        const char* text;
    } cases[] = {
        {33 + 10 + 2, "#Page 01,Item,DS1,DS2\r\nWORD,,4660,2\r\nBYTE,,9,1\r\n#Page 03,Item,DS1\r\nDWORD,,5\r\n"},
        {33 + 4 + 2, "#Page 01,Item,DS1,DS2\r\nWORD,,4660,\r\nBYTE,,9,\r\n#Page 03,Item,DS1\r\nDWORD,,\r\n"},
        {20, "#Page 01,Item,DS1,DS2\r\nWORD,,,\r\nBYTE,,,\r\n#Page 03,Item,DS1\r\nDWORD,,\r\n"},
    };
    for (const auto& c : cases) {
        Bytes file(33, 0);
        file.insert(file.end(), {0x34, 0x12, 9, 0x02, 0x00, 1, 5, 0, 0, 0, 0, 0});
        file.resize(c.size);
        const fs::path text = folder.path() / "large.csv";
        ASSERT_TRUE(recipe.ExportLargeCsv(text.string(), ui, {}, file));
        EXPECT_EQ(fileText(text), c.text) << c.size;
    }
}

TEST(RecipeDescriptionBank, BlocksAreReadUntilThePanelMarksTheLast) {
    struct Case {
        bool mode512;
        DWORD room;
        std::vector<std::uint16_t> marks;  // end mark of each block
        DWORD failAt;                       // block whose read fails (none when past the marks)
        DWORD expectedSize;
        // A mark of 0 means that more blocks follow, and another value is the number of bytes used
        // in the last one. So 0, 0, 40 gives 128 + 128 + 40 = 296 bytes.
        WORD expectedResult;
    } cases[] = {
        {false, 10000, {0, 0, 40}, 99, 128 + 128 + 40, 0},
        {true, 10000, {0, 300}, 99, 255 + 255, 0},  // a mark beyond the block takes what arrived
        {true, 10000, {0, 10}, 99, 255 + 10, 0},
        {false, 200, {0, 0, 0}, 99, 200, 0},  // the room ends the reading
        {false, 10000, {0, 0, 0}, 1, 128, 1},
    };
    for (const Case& c : cases) {
        std::vector<DWORD> asked;
        // Plays the panel: it shortens the requested count to its block size and fills the block
        // with its number plus one, so the buffer shows which block wrote a byte.
        const DescriptionBlockReader read = [&](DWORD block, DWORD* count, BYTE* destination, BYTE* status,
                                                 bool wide) -> DWORD {
            EXPECT_EQ(wide, c.mode512);
            asked.push_back(*count);
            if (block == c.failAt) return 1;
            *count = std::min<DWORD>(*count, wide ? 512 : 128);
            std::fill_n(destination, *count, BYTE(block + 1));
            const std::uint16_t mark = block < c.marks.size() ? c.marks[block] : 0;
            // The wide form puts 0xFF first and then the mark with its low byte first: 300 becomes
            // FF 2C 01. The narrow form has a single byte.
            if (wide) status[0] = 0xFF, status[1] = BYTE(mark), status[2] = BYTE(mark >> 8);
            else status[0] = BYTE(mark);
            return 0;
        };
        Bytes buffer(c.room, 0);
        // Goes in as the room in the buffer and comes back as the number of bytes read, also when
        // a block fails: 128 after a failure at block 1.
        DWORD size = c.room;
        EXPECT_EQ(ReadDescriptionBank(size, buffer.data(), 0, c.mode512, read), c.expectedResult);
        EXPECT_EQ(size, c.expectedSize);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked[0], std::min<DWORD>(255, c.room)) << "at most 255 bytes are asked for";
        ASSERT_GT(size, 0u);
        EXPECT_EQ(buffer[0], 1);
        // A failed block was asked for but wrote nothing, so the last byte is still block 0's.
        // With room for 200 bytes two blocks are read, 128 and 72, and the last byte is 2.
        EXPECT_EQ(buffer[size - 1], BYTE(c.failAt == 1 ? 1 : std::min<std::size_t>(c.marks.size(), asked.size())));
    }
}

TEST(RecipeProtocols, TheApplicationResourceSaysWhereTheProtocolsStand) {
    Bytes resources(65, 0);
    // Different numbers in the four places show which byte was read. Selector 2 is the one that
    // gives two protocols, from bytes 6 and 0x14, and an unknown selector gives none.
    resources[1] = 11, resources[6] = 22, resources[0x0B] = 33, resources[0x14] = 44;
    const struct {
        BYTE where;
        std::array<BYTE, 2> expected;
    } cases[] = {{1, {11, 0}}, {2, {22, 44}}, {3, {33, 0}}, {0, {0, 0}}, {4, {0, 0}}};
    for (const auto& c : cases) {
        resources[0x10] = c.where;
        EXPECT_EQ(ProtocolNumbers(resources.data()), c.expected) << int(c.where);
    }
}

TEST_F(RecipeTransfer, TheUploadCommandRunsFromTheCommandLine) {
    // The commands have to be registered before run() can find number 0, the upload.
    RegisterRecipeCommands();
    panel_.setRecipeDescription(description(5, twoPages({}, {}, {})));
    const Bytes image = twoPageImage();
    setImageSize(image.size() + 16);
    identify();
    Bytes bank = image;
    bank.resize(image.size() + 16, 0);
    setRecipeBank(bank);
    const fs::path text = folder_.path() / "batch.csv";
    EXPECT_EQ(run("-cmd 0 -file " + text.string() + " -quit"), 0);
    EXPECT_TRUE(fileText(text).starts_with("#Page 01,Item,DS1,DS2\r\n"));
}

}  // namespace
