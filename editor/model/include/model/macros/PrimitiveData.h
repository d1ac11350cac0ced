// CPrimitiveData: one panel command of a macro in the editor. Every command
// kind derives from it; the macro list, the key macros, the editors and the
// document's change notifications treat all kinds through this interface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "afx/CArchive.h"
#include "model/chunks/DataChunk.h"
#include "sACTION.h"
#include "sDISPLAYREC.h"
#include "pavimomodel_export.h"

struct tagFIELDREC;

class CTagVector;
class CRefField;

namespace model {
class TagBinding;
}

// Macro contexts: owners of key-macro lists that are special screens.
#define MACRO_CONTEXT_ALL_PAGES 0
#define MACRO_CONTEXT_DATA_ENTRY 32812
#define MACRO_CONTEXT_COMMAND_MENU 32813
#define MACRO_CONTEXT_SYSTEM 32814
#define MACRO_CONTEXT_TIME_DATE 32818
#define MACRO_CONTEXT_ALARM_PAGE 32819
#define MACRO_CONTEXT_EVENT_PAGE 32820

// The text of an action's one-line description is this string id + opcode.
#define IDS_ACTION_DESCRIPTION_BASE 9184

class PAVIMOMODEL_EXPORT CPrimitiveData : public CDataChunk {
    DECLARE_DYNAMIC(CPrimitiveData)

public:
    CPrimitiveData() = default;
    ~CPrimitiveData() override = default;

    void PrepareForStore() override {}

    virtual void CopyFrom(const CPrimitiveData& source);
    // Takes opcode and length from the record header, then the parameters.
    // The record holds 4 + its length bytes; a null record is ignored.
    virtual void LoadAction(const sACTION* record);
    // Writes the record; the caller provides 4 + parameter length bytes.
    virtual void StoreAction(sACTION* record) const;
    virtual BOOL EditParameters(BOOL isNew, HWND parent) { return FALSE; }
    virtual void SetOpcode(SHORT opcode) { opcode_ = opcode; }
    virtual SHORT GetOpcode() const { return opcode_; }
    virtual void SetParamLength(WORD length) { length_ = length; }
    virtual WORD GetParamLength() const { return length_; }
    virtual BOOL CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display) { return TRUE; }
    virtual std::string GetDescription() const;
    virtual BOOL HasParameters() const { return FALSE; }
    virtual BOOL IsAllowedIn(int context, int eventType) const { return TRUE; }
    // Storing: writes this action, returns null. Loading: reads one action
    // into this object's opcode and length and returns a new primitive built
    // from it (null for an unknown opcode). Throws CArchiveException on a
    // short or damaged archive.
    CPrimitiveData* SerializeAction(CArchive& ar);
    virtual void CheckTagBindings(std::vector<std::unique_ptr<model::TagBinding>>& changes,
                                  std::vector<CRefField*>& references, const std::string& label) {}
    virtual void CollectTags(CTagVector* tags) {}
    virtual void AddTagsToProject() {}
    virtual void CollectAddresses(std::vector<std::unique_ptr<CRefField>>& references) {}
    // The field records the action keeps its controller addresses in, the
    // action's own (not copies): walks that bind references write them.
    virtual void CollectFieldRecords(std::vector<tagFIELDREC*>& records) {}
    virtual void ValidateAddresses(int networkNode) {}
    virtual void RefreshAddresses() {}
    virtual BOOL OnLanguageInserted(int index, int source) { return TRUE; }
    virtual void OnLanguageDeleted(int index) {}
    virtual void OnPageDeleted(int pageNumber) {}
    virtual void OnPageInserted(int pageNumber) {}
    virtual void OnReportDeleted(int reportNumber) {}
    virtual void OnFieldDeleted(int fieldNumber) {}
    virtual void OnFieldInserted(int fieldNumber) {}
    virtual BOOL OnObjectDeleted(DWORD objectId) { return FALSE; }
    virtual BOOL OnTrendBufferDeleted(LONG bufferId) { return FALSE; }

    // The text that travels with the action in its archive form (the display
    // text of a multi-language project, a command string); false for none.
    virtual bool GetArchiveText(std::string& text) const { return false; }
    // Takes the text read with the archive form.
    virtual void SetArchiveText(const std::string& text) {}
    // The toggle number of a set-toggle-key action; 0 for other kinds.
    virtual int GetToggleKeyNumber() const { return 0; }
    // Numbers a set-toggle-key action that joins a macro.
    virtual void NumberToggleKey(int number) {}

    SHORT GetTreeIcon() const { return treeIcon_; }
    void SetTreeIcon(SHORT icon) { treeIcon_ = icon; }
    // A new primitive of the same kind with the same contents; null when the
    // kind cannot be created.
    CPrimitiveData* Clone() const;
    // 4 + parameter length.
    std::size_t GetRecordSize() const { return ACTION_HEADER_SIZE + std::size_t{GetParamLength()}; }

private:
    SHORT opcode_ = 0;
    WORD length_ = 0;
    SHORT treeIcon_ = 0;
};

// A primitive that keeps its parameters as the bytes of its record: the base
// of the generic primitive and of the kinds whose parameters are not decoded.
class PAVIMOMODEL_EXPORT CPrimitiveRawData : public CPrimitiveData {
    DECLARE_DYNAMIC(CPrimitiveRawData)

public:
    void CopyFrom(const CPrimitiveData& source) override;
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    // The parameter bytes grow (zero-filled) or shrink with the length.
    void SetParamLength(WORD length) override;

    const std::vector<BYTE>& GetParameters() const { return parameters_; }

protected:
    std::vector<BYTE> parameters_;
};

// The generic primitive: opcode 0 and no parameters until it is loaded; the
// scratch object through which archived actions are read, and the stand-in
// for an editor command without a row in the command table.
class PAVIMOMODEL_EXPORT CDummyMacro : public CPrimitiveRawData {
    DECLARE_DYNCREATE(CDummyMacro)
};
