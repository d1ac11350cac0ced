// FieldRecordFollower: an object that follows the field record a field sheet
// edits. The sheet hands it the record it attaches, and null before the record
// goes, so the caller's field object and the sheet never disagree on which
// record is being edited. The editor hands in its field object this way.
#pragma once

struct tagFIELDREC;

class FieldRecordFollower {
public:
    virtual void SetFieldRecord(tagFIELDREC* record) = 0;

protected:
    ~FieldRecordFollower() = default;
};
