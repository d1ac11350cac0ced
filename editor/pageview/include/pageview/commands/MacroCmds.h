// The undoable edits of key macros: the primitive list of one key event,
// a whole key-macro list, one primitive, and the drags of a primitive, a
// primitive list or key macros between keys and pages. Their changes are not
// drawn on pages: each run tells the model's observers (the workspace tree)
// and marks the project's data changed.
#pragma once

#include <memory>

#include "pavimopageview_export.h"
#include "pageview/commands/PavCmd.h"

class CMacroKeyDataVector;
class CMacroKeyData;
class CPrimitiveData;
class CPrimitiveDataVector;
namespace model {
class PavimoDocServices;
}

#define PAVCMD_CHANGE_PRIMITIVE_VECTOR 374
#define PAVCMD_CHANGE_MACRO_KEY_VECTOR 375
#define PAVCMD_DELETE_PRIMITIVE 376
#define PAVCMD_CHANGE_PRIMITIVE 377
#define PAVCMD_DRAG_PRIMITIVE 385
#define PAVCMD_DRAG_PRIMITIVE_VECTOR 386
#define PAVCMD_DRAG_MACRO_KEY 387

// What the macro commands ask of the document.
class MacroCmdHost : public virtual PavCommandHost {
public:
    // 0: the global keys; a page number; a special page's command id. Null
    // for a list the project does not have.
    virtual CMacroKeyDataVector* GetKeyMacroList(int listId) = 0;
    // The project's data changed and the document is modified.
    virtual void MarkMacrosChanged() = 0;
    virtual model::PavimoDocServices* GetMacroServices() = 0;
};

// A primitive list by its key-macro list, key code and event type.
struct MacroAddress {
    int listId = 0;
    int keyCode = 0;
    int eventType = 0;
};

class CMacroCmd : public CPavCmd {
public:
    explicit CMacroCmd(MacroCmdHost* document, const char* label);
    MacroCmdHost* GetDocument() const { return m_pDoc; }

protected:
    // The primitive list at the address (the power-up key is made when
    // missing); null when the list or key is not there.
    CPrimitiveDataVector* findList(const MacroAddress& address) const;
    // The observers hear of the command and the project is changed.
    int finish();
    // Every key refreshes itself; keys left invalid go, each announced.
    void purge(CMacroKeyDataVector& list) const;
    static void assign(CPrimitiveDataVector& list, const CPrimitiveDataVector& content);
    static void assign(CMacroKeyDataVector& list, const CMacroKeyDataVector& content);
    MacroCmdHost* m_pDoc;
};

class PAVIMOPAGEVIEW_EXPORT CChangePrimitiveVectorCmd : public CMacroCmd {
public:
    // Takes `newList`; `target` is copied as the state before.
    CChangePrimitiveVectorCmd(MacroCmdHost* document, CPrimitiveDataVector* newList, const CPrimitiveDataVector& target,
                              const MacroAddress& address);
    ~CChangePrimitiveVectorCmd() override;
    UINT GetTypeID() const override { return PAVCMD_CHANGE_PRIMITIVE_VECTOR; }
    int Execute() override;
    int Unexecute() override;
    const MacroAddress& GetAddress() const { return m_address; }

private:
    int apply(const CPrimitiveDataVector& content);
    std::unique_ptr<CPrimitiveDataVector> m_new;
    std::unique_ptr<CPrimitiveDataVector> m_old;
    MacroAddress m_address;
};

class PAVIMOPAGEVIEW_EXPORT CChangeMacroKeyVectorCmd : public CMacroCmd {
public:
    CChangeMacroKeyVectorCmd(MacroCmdHost* document, CMacroKeyDataVector* newList, const CMacroKeyDataVector& target,
                             int listId);
    ~CChangeMacroKeyVectorCmd() override;
    UINT GetTypeID() const override { return PAVCMD_CHANGE_MACRO_KEY_VECTOR; }
    int Execute() override;
    int Unexecute() override;
    int GetListId() const { return m_nListId; }

private:
    int apply(const CMacroKeyDataVector& content);
    std::unique_ptr<CMacroKeyDataVector> m_new;
    std::unique_ptr<CMacroKeyDataVector> m_old;
    int m_nListId;
};

class PAVIMOPAGEVIEW_EXPORT CDeletePrimitiveCmd : public CMacroCmd {
public:
    CDeletePrimitiveCmd(MacroCmdHost* document, const CPrimitiveData& primitive, const MacroAddress& address,
                        int position);
    ~CDeletePrimitiveCmd() override;
    UINT GetTypeID() const override { return PAVCMD_DELETE_PRIMITIVE; }
    int Execute() override;
    int Unexecute() override;
    const MacroAddress& GetAddress() const { return m_address; }
    int GetPosition() const { return m_nPosition; }

private:
    std::unique_ptr<CPrimitiveData> m_clone;
    MacroAddress m_address;
    int m_nPosition;
};

class PAVIMOPAGEVIEW_EXPORT CChangePrimitiveCmd : public CMacroCmd {
public:
    CChangePrimitiveCmd(MacroCmdHost* document, const CPrimitiveData& edited, const CPrimitiveData& primitive,
                        const MacroAddress& address, int position);
    ~CChangePrimitiveCmd() override;
    UINT GetTypeID() const override { return PAVCMD_CHANGE_PRIMITIVE; }
    int Execute() override;
    int Unexecute() override;
    const MacroAddress& GetAddress() const { return m_address; }
    int GetPosition() const { return m_nPosition; }

private:
    int apply(const CPrimitiveData& state);
    std::unique_ptr<CPrimitiveData> m_before;
    std::unique_ptr<CPrimitiveData> m_after;
    MacroAddress m_address;
    int m_nPosition;
};

class PAVIMOPAGEVIEW_EXPORT CDragPrimitiveCmd : public CMacroCmd {
public:
    // `targetLength`: the length of the caller's new target list.
    CDragPrimitiveCmd(MacroCmdHost* document, const CPrimitiveData& primitive, const MacroAddress& source,
                      int sourcePosition, const CPrimitiveDataVector& target, const MacroAddress& targetAddress,
                      int targetLength);
    ~CDragPrimitiveCmd() override;
    UINT GetTypeID() const override { return PAVCMD_DRAG_PRIMITIVE; }
    int Execute() override;
    int Unexecute() override;
    const MacroAddress& GetSource() const { return m_source; }
    const MacroAddress& GetTarget() const { return m_target; }

private:
    MacroAddress m_source;
    MacroAddress m_target;
    std::unique_ptr<CPrimitiveData> m_clone;
    int m_nSourcePosition;
    int m_nTargetPosition;
    std::unique_ptr<CPrimitiveDataVector> m_oldTarget;
};

class PAVIMOPAGEVIEW_EXPORT CDragPrimitiveVectorCmd : public CMacroCmd {
public:
    // Takes `newTarget`.
    CDragPrimitiveVectorCmd(MacroCmdHost* document, const MacroAddress& source, const CPrimitiveDataVector& sourceList,
                            CPrimitiveDataVector* newTarget, const CPrimitiveDataVector& target,
                            const MacroAddress& targetAddress);
    ~CDragPrimitiveVectorCmd() override;
    UINT GetTypeID() const override { return PAVCMD_DRAG_PRIMITIVE_VECTOR; }
    int Execute() override;
    int Unexecute() override;
    const MacroAddress& GetSource() const { return m_source; }
    const MacroAddress& GetTarget() const { return m_target; }

private:
    MacroAddress m_source;
    MacroAddress m_target;
    std::unique_ptr<CPrimitiveDataVector> m_new;
    std::unique_ptr<CPrimitiveDataVector> m_oldTarget;
    std::unique_ptr<CPrimitiveDataVector> m_oldSource;
};

class PAVIMOPAGEVIEW_EXPORT CDragMacroKeyCmd : public CMacroCmd {
public:
    // `key` null: the whole source list was dragged. Takes `newTarget`.
    CDragMacroKeyCmd(MacroCmdHost* document, const CMacroKeyData* key, int sourceId, int keyCode,
                     CMacroKeyDataVector* newTarget, const CMacroKeyDataVector& target, int targetId,
                     const CMacroKeyDataVector& source);
    ~CDragMacroKeyCmd() override;
    UINT GetTypeID() const override { return PAVCMD_DRAG_MACRO_KEY; }
    int Execute() override;
    int Unexecute() override;
    int GetSourceId() const { return m_nSourceId; }
    int GetTargetId() const { return m_nTargetId; }

private:
    int m_nSourceId;
    int m_nTargetId;
    int m_nKeyCode;
    std::unique_ptr<CMacroKeyData> m_clone;
    std::unique_ptr<CMacroKeyDataVector> m_new;
    std::unique_ptr<CMacroKeyDataVector> m_oldTarget;
    std::unique_ptr<CMacroKeyDataVector> m_oldSource;
};
