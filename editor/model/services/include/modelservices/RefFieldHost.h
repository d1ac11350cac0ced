// What page objects use of the field over an embedded field record: the
// field subsystem's reference field (CRefField) implements RefField, and its
// factory is installed by the editor. A RefField works on the record it was
// built on, which stays the object's: the field must not outlive the object.
#pragma once

#include <memory>
#include <vector>

#include "pavimoservices_export.h"
#include "modelservices/Geometry.h"
#include "tagFIELDREC.h"

class CTagVector;

namespace model {

// What the field-list builder reports about a field's tag binding for a
// cross-reference list; its content belongs to the field subsystem.
class TagBinding {
public:
    virtual ~TagBinding() = default;
};

class RefField;
using RefFieldList = std::vector<std::unique_ptr<RefField>>;

// The lists CollectRefTags fills: for each reference with a tag binding to
// report, the entry and the field it came from.
struct RefTagContext {
    std::vector<std::unique_ptr<TagBinding>> entries;
    RefFieldList fields;
};

class RefField {
public:
    virtual ~RefField() = default;

    // Looks the field's tag name up again in the tag list and stores the
    // found tag's id in the record; nothing when the field names no tag.
    virtual void RebindFieldTag(CTagVector* tags) = 0;
    // The field's binding entry for the caller's list, as a field of the
    // given kind at a position in character cells; null when there is none.
    virtual std::unique_ptr<TagBinding> CheckTagBinding(RefTagContext& context, int kind, Point cells) = 0;
};

class RefFieldFactory {
public:
    virtual ~RefFieldFactory() = default;

    virtual std::unique_ptr<RefField> CreateRefField(tagFIELDREC& record) = 0;
};

// Null until the editor installs the field subsystem's factory; the
// operations that need a field then do nothing.
PAVIMOSERVICES_EXPORT RefFieldFactory* CurrentRefFieldFactory();
PAVIMOSERVICES_EXPORT void SetCurrentRefFieldFactory(RefFieldFactory* factory);

}  // namespace model
