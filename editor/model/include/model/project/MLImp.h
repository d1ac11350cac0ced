// CMLImp: the document's language manager. It knows the language count and
// the current language, keeps the language names and page titles ready for
// display, and carries out the structural edits (make the project
// multi-lingual, insert, delete, rename and move a language, choose the
// start-up language) on the packed image and on every text that depends on
// the language order. CEnhMLImp adds a font per language.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CLightMLStringBasic.h"
#include "model/chunks/DataChunk.h"
#include "model/project/TypeTags.h"
#include "modelservices/ObjectFont.h"
#include "sLANGREC.h"
#include "sPROJECT.h"
#include "pavimomodel_export.h"

namespace model {
// The code page of a character set byte; 0 for character sets without one.
PAVIMOMODEL_EXPORT UINT CharsetToCodePage(BYTE charSet);
}  // namespace model

class PAVIMOMODEL_EXPORT CMLImp : public CDataChunk {
    DECLARE_DYNAMIC(CMLImp)

public:
    CMLImp() = default;
    ~CMLImp() override = default;

    DWORD GetTypeTag() const override { return model::tags::kMultiLanguageImport; }
    virtual BOOL LoadFromImage(sPROJECT* project);
    virtual BOOL StoreIntoImage() { return TRUE; }
    virtual UINT GetLanguageCodePage(int language) const { return 0; }

    int GetLanguageCount() const;
    int GetLanguageOption() const;
    BOOL SetStartLanguage(int index);
    BOOL SetCurrentLanguage(int index);
    int GetCurrentLanguage() const { return currentLanguage_; }
    static std::string GetDefaultLanguageName();
    std::string GetCurrentLanguageName();
    const std::vector<std::string>& GetLanguageNames() const { return names_; }

    void LoadLanguageTexts();
    void LoadPageTitles();
    // The title of a 1-based page (0: the editor's current page).
    std::string GetPageTitle(int pageNumber);
    std::string GetPageTitleIn(int pageNumber, int language);
    void Reset();

    BOOL EnableLanguages();
    BOOL DisableLanguages();
    // index -1 appends.
    BOOL InsertLanguage(int index, const std::string& name, int source);
    BOOL InsertLanguageCopyingStart(int index, const std::string& name);
    BOOL DeleteLanguage(int index);
    BOOL RenameLanguage(int index, const std::string& name);
    BOOL MoveLanguage(int from, int to, const std::string& name);
    // Where language i lies after moving `from` to `to`.
    static int MovedIndex(int from, int to, int i);

protected:
    sPROJECT* Project() const { return project_; }

private:
    // The languages of a stored text; the entry is released when asked.
    CLightMLStringBasic ReadText(WORD id, bool release) const;
    WORD StoreText(const CLightMLStringBasic& text) const;
    WORD StoreName(const std::string& name, int count) const;
    sLANGREC* Record(int index) const;
    // Rewrites every page title through an edit of its languages.
    template <typename Edit>
    void EditPageTitles(Edit edit, bool plainWhenSingle);
    bool ResizeLanguageTable(int count, int insertAt, const sLANGREC* inserted, int removeAt);
    void FollowGlobalLanguage();

    sPROJECT* project_ = nullptr;
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<CLightMLStringBasic>> titles_;
    int currentLanguage_ = 0;
    int languageCount_ = 1;
};

class PAVIMOMODEL_EXPORT CEnhMLImp : public CMLImp {
    DECLARE_DYNAMIC(CEnhMLImp)

public:
    // Every language gets a font: its entry of the setup block's language
    // font table, else Arial with character set 0.
    BOOL LoadFromImage(sPROJECT* project) override;
    // Replaces the setup block's language font table by the fonts in
    // language order; 0 when a language has no font or the table cannot be
    // written.
    BOOL StoreIntoImage() override;
    UINT GetLanguageCodePage(int language) const override;
    BYTE GetLanguageCharset(int language) const;
    const model::LogFontBytes* GetLanguageFont(int language) const;
    void SetLanguageFont(int language, const model::LogFontBytes& font);
    // Takes, for each language name found in the other map, that font.
    void CopyFontsByName(const std::map<std::string, model::LogFontBytes>& fonts);

private:
    std::map<int, model::LogFontBytes> fonts_;
};
