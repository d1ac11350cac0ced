// A multi-language text: one byte string per project language, packed into
// one zero-terminated string when it is stored (see GetBSTR), and read back
// from that form or from the 0xFF-separated form (see PutNormalized).
#pragma once

#include <vector>

#include "pavutil2mfc_export.h"
#include "afx/CObject.h"
#include "afx/CString.h"
#include "win32/types.h"

class PAVUTIL2MFC_EXPORT CLightMLStringBasic : public CObject {
public:
    // One empty language.
    CLightMLStringBasic();
    // n empty languages; 0 (or less) means as many as the document has (1).
    explicit CLightMLStringBasic(int n);
    // The languages of a packed or separator-form text, for a document of
    // count languages.
    CLightMLStringBasic(const CString& text, int count);
    CLightMLStringBasic(const CLightMLStringBasic& other);
    ~CLightMLStringBasic() override;

    // Takes other's languages one by one while the size limit allows; the
    // separator and the document fields stay.
    CLightMLStringBasic& operator=(const CLightMLStringBasic& other);

    char GetMLSeparator() const;
    int NumLanguages() const;
    void SetDocumentNumLang(int count, int multi);

    // Empty for an index that names no language.
    CString GetLanguage(int index) const;
    // Sets one language, appending empty ones up to the index first; a
    // negative index appends. FALSE when the packed text would pass the limit.
    BOOL PutLanguage(int index, const CString& text);
    BOOL CanEditText(int index, const CString& text) const;
    // Inserts before position (at the end for -1 or a position past the end)
    // a copy of language source, or an empty language for source -1.
    BOOL InsertLanguage(int position, int source);
    BOOL DeleteLanguage(int index);
    // Moves language from to just after (after true) or before language to.
    BOOL MoveLang(int from, int to, bool after);
    void SetNumLangs(int n);
    BOOL IsEmpty() const;

    void PutNormalized(const CString& text);
    CString GetNormalized() const;
    static BOOL IsBSTRString(const CString& text);
    void PutBSTR(const CString& packed);
    void GetBSTR(CString& out) const;

private:
    int totalLength() const;
    void appendEmptyLanguages(int count);
    void putSeparatedText(const CString& text);

    char separator_;
    int multiLanguage_ = 0;
    int documentLanguages_ = 1;
    std::vector<CString> languages_;
};
