// CMsgString: the message list of a message text field: one multi-language
// text per value, message i for value minimum + i. It is written into a
// field record (or one extra record of an indexed field) as a value-text
// folder of pooled texts, and read back from one.
#pragma once

#include "CMLStringVector.h"
#include "afx/CObject.h"
#include "tagFIELDREC.h"
#include "pavimomodel_export.h"

class CFieldRec;
class CLightMLStringBasic;

class PAVIMOMODEL_EXPORT CMsgString : public CObject {
    DECLARE_SERIAL(CMsgString)

public:
    // One message, empty in every project language.
    CMsgString();
    CMsgString(const CMsgString&) = delete;
    CMsgString& operator=(const CMsgString&) = delete;
    ~CMsgString() override;

    // A 32-bit message count, then each message's normalized form.
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CMsgString& other);
    CMLStringVector& GetStringVector() { return messages_; }
    const CMLStringVector& GetStringVector() const { return messages_; }
    void DeleteAll() { messages_.deleteAll(); }
    // Appends a message (the list owns it).
    void Append(CLightMLStringBasic* message) { messages_.push_back(message); }

    void LoadFromFieldRecord(tagFIELDREC& record, BYTE kindCode);
    // Writes the messages as the record's value-text folder; false (folder
    // empty) when no block could be had.
    bool StoreToFieldRecord(tagFIELDREC& record, const CFieldRec& field);
    // The longest text in bytes over all messages (and languages).
    int GetMaxTextLength() const;

private:
    CMLStringVector messages_;
};

namespace model {

// The number of languages of the current document's project (1 without one).
PAVIMOMODEL_EXPORT int ProjectLanguageCount();
// A message of the project's languages parsed from a normalized text, with
// any languages beyond the project's dropped.
PAVIMOMODEL_EXPORT CLightMLStringBasic* NewMessage(const char* normalized);

}  // namespace model
