/*
 * Enters references that have a legacy name in the tag list and notes the index of the entry in
 * tagListIndex. Run takes the fields first and the project references after them; a reference
 * without a name stays unchanged. ClearLegacyBindings walks the same set, but resets tagIndex and
 * the from-tag flag and leaves tagListIndex alone.
 */
#include "model/project/LegacyTags.h"

#include "modelservices/TagServices.h"

void CLegacyTags::BindToTagList(uPLCADR& reference, const std::string& name, CTagVector& tags) {
    const int index = tags.FindOrAddTag(name, reference.record.protocolCode, reference.record.nodeKey, reference, 0);
    // The record keeps 16 bits, so the index must not exceed 65535.
    reference.record.tagListIndex = static_cast<WORD>(index);
}

void CLegacyTags::VisitField(LegacyReferenceSet::Field& field, CTagVector& tags) {
    // The main reference is named through its field, the extras through the reference itself.
    if (field.main)
        if (const auto name = GetNameOfField(*field.main)) BindToTagList(*field.main, *name, tags);
    for (uPLCADR* extra : field.extras)
        if (extra)
            if (const auto name = GetNameOfReference(*extra)) BindToTagList(*extra, *name, tags);
}

void CLegacyTags::VisitProjectReferences(std::vector<uPLCADR*>& references, CTagVector& tags) {
    for (uPLCADR* reference : references)
        if (reference) VisitReference(*reference, tags);
}

void CLegacyTags::VisitReference(uPLCADR& reference, CTagVector& tags) {
    if (const auto name = GetNameOfReference(reference)) BindToTagList(reference, *name, tags);
}

void CLegacyTags::Run(LegacyReferenceSet& references, CTagVector& tags) {
    for (LegacyReferenceSet::Field& field : references.fields) VisitField(field, tags);
    VisitProjectReferences(references.project, tags);
}

namespace {

void Unbind(uPLCADR* reference) {
    if (!reference) return;
    reference->record.tagIndex = 0;
    // Only this one bit is cleared; the other link flags keep their values.
    reference->record.linkFlags &= static_cast<BYTE>(~kPlcAdrFromTag);
}

}  // namespace

void CLegacyTags::ClearLegacyBindings(LegacyReferenceSet& references) {
    for (LegacyReferenceSet::Field& field : references.fields) {
        Unbind(field.main);
        for (uPLCADR* extra : field.extras) Unbind(extra);
    }
    for (uPLCADR* reference : references.project) Unbind(reference);
}
