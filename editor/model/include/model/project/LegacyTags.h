// CLegacyTags: the visitor behind the two older ways a project named its
// tags - the tag folder of the project image and the symbol file of a
// CoDeSys controller. It walks every controller reference the project holds
// and moves the legacy binding of each into the project's tag list: the
// reference then keeps its tag's list index at offset 30.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "uPLCADR.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

class CTagVector;

// The references a walk visits, gathered by the document: first the
// fields (the data fields of the pages and special pages, the trend buffers'
// fields, the page objects' embedded references, the macro keys' field
// references), then the references of the project root, its transfer jobs
// and its alarm blocks. The pointers stay valid for the walk.
struct LegacyReferenceSet {
    struct Field {
        uPLCADR* main = nullptr;
        std::vector<uPLCADR*> extras;  // the field's extra address records
    };
    std::vector<Field> fields;
    std::vector<uPLCADR*> project;
};

class PAVIMOMODEL_EXPORT CLegacyTags {
public:
    virtual ~CLegacyTags() = default;

    // Every reference that names a legacy tag gets that tag's index in the
    // list (the name added when missing); a reference whose name is not
    // found keeps the index it had.
    void Run(LegacyReferenceSet& references, CTagVector& tags);
    // Every reference loses its legacy binding: index 0, bit 7 of byte 25
    // clear.
    static void ClearLegacyBindings(LegacyReferenceSet& references);

protected:
    virtual void VisitField(LegacyReferenceSet::Field& field, CTagVector& tags);
    virtual void VisitProjectReferences(std::vector<uPLCADR*>& references, CTagVector& tags);
    virtual void VisitReference(uPLCADR& reference, CTagVector& tags);
    // The full tag name the legacy binding of a reference names; none when
    // it names no tag.
    virtual std::optional<std::string> GetNameOfReference(const uPLCADR& reference) { return std::nullopt; }
    virtual std::optional<std::string> GetNameOfField(const uPLCADR& reference) { return GetNameOfReference(reference); }
    // The legacy index of a full name on the node words; 0 when none.
    virtual WORD FindLegacyIndex(const std::string& name, WORD protocolCode, WORD nodeKey) { return 0; }

    // Puts the name into the list and the index into the reference.
    static void BindToTagList(uPLCADR& reference, const std::string& name, CTagVector& tags);
};
