#include "projecttext/AddFileTags.h"

std::optional<std::string> CAddFileTags::GetNameOfReference(const uPLCADR& reference) {
    auto name = symbols_.TagNameOf(reference);
    if (name && name->empty()) return std::nullopt;
    return name;
}

// Only a field's main address is fitted to the symbol file; its extra
// address records keep theirs.
void CAddFileTags::VisitField(LegacyReferenceSet::Field& field, CTagVector& tags) {
    CLegacyTags::VisitField(field, tags);
    if (field.main) symbols_.AdaptAddress(*field.main);
}

void CAddFileTags::VisitReference(uPLCADR& reference, CTagVector& tags) {
    CLegacyTags::VisitReference(reference, tags);
    symbols_.AdaptAddress(reference);
}
