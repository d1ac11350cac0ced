/*
 * Turns the text of an address into an operand: block, offset, format and bit. ReadOperand walks
 * the text from left to right with one position that each step moves on, and any step that fails
 * gives an empty result instead of a partly filled operand. The number fields it expects depend on
 * the ranges of the model's area, and the finished operand must still fit at its offset.
 */
#include "plcframework/OperandText.h"

#include <algorithm>

#include "plcframework/AddressText.h"
#include "plcframework/FormatTests.h"

namespace plc {
namespace {

// A range of a single block number counts as having no blocks, so the text then carries no block
// number to read.
bool hasBlocks(WORD model, WORD area) { return GetAreaMaxBlockNumber(model, area) > GetAreaMinBlockNumber(model, area); }
bool hasOffsets(WORD model, WORD area) { return GetAreaMaxOffset(model, area) > GetAreaMinOffset(model, area); }

// Whether a value of the operand's format fits at its offset.
bool fits(const OperandSyntax& syntax, WORD model, WORD area, const Operand& operand, int width, bool block) {
    int mask = kMaskFitValue;
    if (syntax.widthOnlyInBlocks) {
        const bool wholeText = block && operand.format == FormatAscii();
        if (wholeText) mask |= kMaskReadWrite;
        else width = 0;
    }
    const LONG offset = static_cast<LONG>(operand.offset);
    // Direction 2 asks for no step, so an offset that comes back unchanged is one the area accepts
    // for this format and width.
    return SpinAreaOffset(model, offset, operand.format, area, width, mask, 2) == offset;
}

}  // namespace

bool BlanksUpTo(const std::string& text, std::size_t at, char separator) {
    // Without a separator find gives npos, which the minimum turns into the end of the text.
    const std::size_t end = std::min(text.find(separator, at), text.size());
    for (std::size_t i = at; i < end; ++i)
        if (text[i] != ' ') return false;
    return true;
}

std::optional<Operand> ReadOperand(const OperandSyntax& syntax, const std::string& text, WORD model, WORD area,
                                   const uPLCADR& address, int width, bool block) {
    const std::string prefix = FirstAreaPrefix(area);
    if (prefix.empty() || !text.starts_with(prefix)) return std::nullopt;
    Operand operand{block ? GetAreaDefaultFormat(model, area) : AddressFormat(address)};
    operand.bit = AddressBitField(address);
    std::size_t at = prefix.size();
    if (hasBlocks(model, area)) {
        DWORD number = 0;
        if (!ReadAddressNumber(text, at, 10, number)) return std::nullopt;
        operand.block = static_cast<WORD>(std::min<DWORD>(number, 0xFFFF));
        if (at < text.size()) ++at;  // the separator
    }
    if (hasOffsets(model, area)) {
        if (!ReadAddressNumber(text, at, 10, operand.offset)) return std::nullopt;
    } else {
        operand.offset = GetAreaMinOffset(model, area);
    }
    // This must come before the fit test, which judges the offset by the operand's format.
    if (!IsValueFieldFormat(model, operand.format, area)) operand.format = GetAreaDefaultFormat(model, area);
    if (!BlanksUpTo(text, at, syntax.separator)) return std::nullopt;
    if (block && !IsAreaAvailableSpecial(model, area)) return std::nullopt;
    if (!fits(syntax, model, area, operand, width, block)) return std::nullopt;
    ReadElementBit(model, area, text, at, syntax.separator, operand.format, operand.bit);
    return operand;
}

}  // namespace plc
