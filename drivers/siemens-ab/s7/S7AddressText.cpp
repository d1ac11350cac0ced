// The S7 address text: "DB<n>." before a data block address, the rest in
// the framework's syntax over the family's mnemonics.
#include <cctype>
#include <cstring>
#include <string>

#include "S7Family.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"

namespace plc::s7 {
namespace {

constexpr std::size_t kMaxInputText = 255;

}  // namespace

BOOL FormatS7Address(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                     int preferred) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    // Every failure past this point leaves the caller an empty string.
    text[0] = '\0';
    std::string out = FormatPlcAddress(setup, *address, width, preferred);
    if (out.empty()) return FALSE;
    // The framework's text lacks the block number: word 4 of block 10 comes back as DBW4 and
    // becomes DB10.DBW4.
    if (AddressArea(*address) == kDataBlock)
        out = "DB" + std::to_string(AddressBlock(*address)) + GetBitSeparatorChar(ModelOf(setup)) + out;
    // Cuts the text to leave room for the terminator copied below; a size of 5 keeps DB10.
    if (out.size() >= size) out.resize(size - 1);
    std::memcpy(text, out.c_str(), out.size() + 1);
    return TRUE;
}

BOOL ParseS7Address(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int preferred) {
    if (text == nullptr || address == nullptr) return FALSE;
    std::string work(text, strnlen(text, kMaxInputText));
    // Text of blanks only gives npos here, which erases everything.
    work.erase(0, work.find_first_not_of(' '));
    for (char& c : work) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const WORD model = ModelOf(setup);
    // Works on a copy, so a rejected text leaves the caller's address unchanged.
    uPLCADR parsed = *address;
    WORD block = 0;
    const bool dataBlock = work.starts_with("DB");
    if (dataBlock) {
        // A data block prefix names a block of the model or nothing at all.
        std::size_t digits = 2;
        unsigned long number = 0;
        // Stopping above 0xFFFF keeps the number from overflowing; DB70000 ends at 70000 and fails
        // the range check.
        while (digits < work.size() && std::isdigit(static_cast<unsigned char>(work[digits])) && number <= 0xFFFF)
            number = number * 10 + static_cast<unsigned>(work[digits++] - '0');
        // No digit after DB, as in DBW4, is refused too.
        if (digits == 2 || number < GetAreaMinBlockNumber(model, kDataBlock) ||
            number > GetAreaMaxBlockNumber(model, kDataBlock))
            return FALSE;
        block = static_cast<WORD>(number);
        // Removes the separator as well: DB10.DBW4 has digits at 4, loses five characters and
        // leaves DBW4.
        work.erase(0, std::min(work.size(), digits + 1));
        SetAddressArea(parsed, kDataBlock);
    }
    if (!ParsePlcAddress(work.c_str(), setup, parsed, width, preferred)) return FALSE;
    const WORD area = AddressArea(parsed);
    // Refuses a prefix before another area, such as DB1.MW4.
    if (dataBlock != (area == kDataBlock)) return FALSE;
    if (preferred && !OffersArea(model, area)) return FALSE;
    // Other areas get block 0, clearing any number copied from the caller's address.
    SetAddressBlock(parsed, block);
    *address = parsed;
    return TRUE;
}

}  // namespace plc::s7
