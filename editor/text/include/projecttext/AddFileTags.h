// CAddFileTags: the open step for a project whose CoDeSys controller kept
// its symbol file with the project. The tag name of every field address
// comes from the symbol file through the controller's plug-in; the tag goes
// into the project's tag list and the address is adapted to the symbol
// file. The references of the project root are not visited.
#pragma once

#include <optional>
#include <string>

#include "pavimotext_export.h"
#include "model/project/LegacyTags.h"

class PAVIMOTEXT_EXPORT CAddFileTags : public CLegacyTags {
public:
    // What the walk asks of the reference's controller plug-in.
    class SymbolFile {
    public:
        virtual ~SymbolFile() = default;
        // The tag name the symbol file gives the address; none when it gives none.
        virtual std::optional<std::string> TagNameOf(const uPLCADR& reference) = 0;
        // Lets the plug-in fit the address to the symbol file.
        virtual void AdaptAddress(uPLCADR& reference) = 0;
    };

    explicit CAddFileTags(SymbolFile& symbols) : symbols_(symbols) {}

protected:
    void VisitField(LegacyReferenceSet::Field& field, CTagVector& tags) override;
    void VisitProjectReferences(std::vector<uPLCADR*>&, CTagVector&) override {}
    void VisitReference(uPLCADR& reference, CTagVector& tags) override;
    std::optional<std::string> GetNameOfReference(const uPLCADR& reference) override;

private:
    SymbolFile& symbols_;
};
