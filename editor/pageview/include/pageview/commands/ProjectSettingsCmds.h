// Project-wide settings changed as commands of the document: the Forth
// program sent with the project, the panel passwords and the pictures of
// the project's bitmaps (both undoable: undo gives back what was there).
#pragma once

#include <memory>

#include <string>
#include <vector>

#include "pavimopageview_export.h"
#include "model/pages/BitmapData.h"
#include "model/project/ForthTransferData.h"
#include "model/project/PasswordData.h"
#include "pageview/commands/PavCmd.h"

#define PAVCMD_FORTH_CONFIGURE 19
#define PAVCMD_PASSWORD_CHANGE 370
#define PAVCMD_REPLACE_BITMAPS 130

// Sets whether the Forth program is sent and which file it is; the
// controller manager then brings the project's controllers up to date.
class PAVIMOPAGEVIEW_EXPORT CForthConfigureCmd : public CPavCmd {
public:
    CForthConfigureCmd(PavCommandHost* document, CForthTransferData* settings, std::string fileName, int enabled);
    UINT GetTypeID() const override { return PAVCMD_FORTH_CONFIGURE; }
    int Execute() override;
    int Unexecute() override;

private:
    PavCommandHost* m_pDoc;
    CForthTransferData* m_pSettings;
    std::string m_strFileName;
    std::string m_strPreviousFileName;
    int m_nEnabled;
    int m_nPreviousEnabled = 0;
};

class PAVIMOPAGEVIEW_EXPORT CPasswordChangeCmd : public CPavCmd {
public:
    // `passwords` is the document's set; the command keeps a copy of it as
    // it is now and owns `changed`, the set it becomes.
    CPasswordChangeCmd(PavCommandHost* document, CPasswordData* passwords, std::unique_ptr<CPasswordData> changed);
    UINT GetTypeID() const override { return PAVCMD_PASSWORD_CHANGE; }
    int Execute() override;
    int Unexecute() override;

private:
    int take(const CPasswordData& set);

    PavCommandHost* m_pDoc;
    CPasswordData* m_pPasswords;
    CPasswordData m_before;
    std::unique_ptr<CPasswordData> m_pAfter;
};

// One picture to put in place of another: the first bitmap of a chain of
// bitmaps that show the same picture, and the new picture (a packed DIB the
// record owns). After the command has run, the record holds the picture it
// replaced, so running and undoing swap the two each time.
class PAVIMOPAGEVIEW_EXPORT CReplaceBmpData {
public:
    CReplaceBmpData(CBitmapData* first, HGLOBAL dib) : m_pFirst(first), m_hDib(dib) {}
    ~CReplaceBmpData();
    CReplaceBmpData(const CReplaceBmpData&) = delete;
    CReplaceBmpData& operator=(const CReplaceBmpData&) = delete;

    CBitmapData* GetFirstBitmap() const { return m_pFirst; }
    HGLOBAL GetDib() const { return m_hDib; }
    // The chain's pictures and the record's change places.
    void Swap();

private:
    CBitmapData* m_pFirst;
    HGLOBAL m_hDib;
};

using CReplaceBmpDataVector = std::vector<std::unique_ptr<CReplaceBmpData>>;

class PAVIMOPAGEVIEW_EXPORT CReplaceBmpListCmd : public CPavCmd {
public:
    CReplaceBmpListCmd(PavCommandHost* document, CReplaceBmpDataVector records);
    UINT GetTypeID() const override { return PAVCMD_REPLACE_BITMAPS; }
    int Execute() override { return swapAll(); }
    int Unexecute() override { return swapAll(); }

private:
    int swapAll();

    PavCommandHost* m_pDoc;
    CReplaceBmpDataVector m_records;
};
