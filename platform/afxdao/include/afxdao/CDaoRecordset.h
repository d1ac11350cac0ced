// A recordset on a table or a stored query of a database, opened as a
// dynaset: the rows it selected when it was opened or re-queried, with a
// current row, bound member variables, named parameters and the changes add,
// edit, update and delete.
//
// Every value and every find criterion reaches the engine as a bound
// parameter; identifiers (the object and its column names) are quoted.
// A table's rows are identified by their row ids; a stored query's rows by
// the values of all their columns, and the view's triggers make the change.
#pragma once

#include <string>
#include <vector>

#include "afx/CObject.h"
#include "afx/CString.h"
#include "afxdao/CDaoDatabase.h"
#include "afxdao/CDaoFieldExchange.h"
#include "afxdao/COleVariant.h"

#include "platform_afxdao_export.h"

#define dbOpenTable 1
#define dbOpenDynaset 2
#define dbOpenSnapshot 4
#define AFX_DAO_USE_DEFAULT_TYPE (-1)

class PLATFORM_AFXDAO_EXPORT CDaoRecordset : public CObject {
    DECLARE_DYNAMIC(CDaoRecordset)
public:
    explicit CDaoRecordset(CDaoDatabase* database = nullptr);
    ~CDaoRecordset() override;

    // The table or stored query ("[Name]" or Name) that Open uses by default.
    virtual CString GetDefaultSQL();
    // Declares the bound columns and parameters (DFX_ calls).
    virtual void DoFieldExchange(CDaoFieldExchange* fx);

    // Opens on `source` (or the default) and moves to the first row.
    virtual void Open(int openType = AFX_DAO_USE_DEFAULT_TYPE, LPCTSTR source = nullptr, int options = 0);
    virtual void Close();
    BOOL IsOpen() const { return open_; }
    // Selects the rows again with the current parameter values.
    virtual void Requery();

    BOOL IsBOF() const;
    BOOL IsEOF() const;
    // The rows selected, less those deleted through this recordset.
    long GetRecordCount() const;
    BOOL CanUpdate() const;
    BOOL CanAppend() const { return CanUpdate(); }
    BOOL CanScroll() const { return open_; }
    BOOL CanTransact() const;

    // Moving without a current row to leave from (MoveNext at the end)
    // throws CDaoException, as the engine does.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrev();

    // The current row counted from 0 among the rows not deleted; -1 when
    // there is none. Setting it past the rows leaves no current row.
    long GetAbsolutePosition() const;
    void SetAbsolutePosition(long position);
    // The bound output columns, in their order.
    short GetFieldCount() const;
    CString GetFieldName(int index) const;

    // Selects the rows again and makes the first row whose column equals the
    // value current; FALSE (positioned on the first row) when none does. The
    // comparison is the engine's, with the column's collation.
    BOOL FindFirst(LPCTSTR column, const COleVariant& value);

    void AddNew();
    void Edit();
    // Writes the changed fields of the new or edited row.
    void Update();
    void CancelUpdate();
    void Delete();

    COleVariant GetFieldValue(LPCTSTR column);
    // Only between AddNew or Edit and Update.
    void SetFieldValue(LPCTSTR column, const COleVariant& value);
    COleVariant GetParamValue(LPCTSTR name);
    // Takes effect at the next Open or Requery.
    void SetParamValue(LPCTSTR name, const COleVariant& value);

    CDaoDatabase* m_pDatabase;
    int m_nDefaultType = dbOpenDynaset;
    UINT m_nFields = 0;
    UINT m_nParams = 0;

    // Called by the DFX_ functions.
    void bind(CDaoFieldExchange* fx, const char* name, CDaoFieldExchange::ValueType type, void* member);

private:
    struct Binding {
        std::string name;
        UINT fieldType;
        CDaoFieldExchange::ValueType type;
        void* member;
        int column = -1;
        COleVariant loaded;  // what the member held when it was last filled
    };
    struct Row {
        long long rowId = 0;
        std::vector<COleVariant> values;
        bool deleted = false;
    };
    struct Filter {
        int column;
        std::string parameter;
        CDaoFieldExchange::ValueType type;
    };
    enum class EditMode { None, Edit, AddNew };

    void requireOpen() const;
    void requireCurrent() const;
    void requireEditing() const;
    void describeSource(const CString& source);
    void readParameters();
    std::vector<bool> selectRows(int findColumn, const COleVariant* findValue);
    void positionOn(int row);
    void fillMembers();
    void pullMembers();
    int columnIndex(const std::string& name) const;
    Binding* findParameter(const std::string& name);
    std::string keyCondition(int firstParameter) const;
    void bindKey(class SqliteStatement& statement, int firstParameter) const;
    void afterInsert();
    bool currentExists() const;

    bool open_ = false;
    bool isTable_ = false;
    bool readOnly_ = false;
    std::string object_;
    std::vector<std::string> columns_;
    std::vector<Binding> bindings_;
    std::vector<Filter> filters_;
    std::vector<std::pair<std::string, COleVariant>> extraParams_;
    std::vector<Row> rows_;
    long deletedRows_ = 0;  // rows_ marked deleted
    int position_ = -1;
    EditMode editMode_ = EditMode::None;
    std::vector<COleVariant> buffer_;
    std::vector<bool> dirty_;
};
