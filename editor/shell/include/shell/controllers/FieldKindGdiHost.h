// The field kinds' window-side needs bound to the window layer: the metrics
// of a TrueType font through the graphics interface (a memory device context
// compatible with the screen, the font selected into it).
#pragma once

#include "pavimoshell_export.h"
#include "fieldsheet/FieldSheetServices.h"
#include "modelservices/FieldKindHost.h"

// What the field sheet asks of the open project: the first protocol is
// served by the kept module; the panel network by the project's node list.
class PAVIMOSHELL_EXPORT CEditorFieldSheetServices : public fieldsheet::FieldSheetServices {
public:
    BOOL LoadDriverForProtocol(MECPlcDriver& driver, WORD protocolCode) override;
    BOOL LoadSysVarDriver(MECPlcDriver& driver) override;
    bool HasNetworkNodes() override;
    const MDCNetNodeVector* GetNetworkNodes() override;
    // The node page is offered when the project has a choice of
    // controllers: a panel network, a second protocol or a first protocol
    // that reaches several controllers.
    bool OffersNodePage(const _tagDEFIELD& context) override;
    // The project's tag setting and tag list, as the data model has them;
    // the dictionaries' group managers come from the controller manager.
    bool UsesTagDictionaries() override;
    CString GetTagListName(WORD tagNumber) override;
    // The tag manager of the dictionary the node list names for the node.
    MDCGroupMgr* GetTagGroupManager(WORD protocolCode, WORD nodeCode) override;
    void GetFieldPageNodeSetup(_tagDEFIELD& context, WORD nodeCode) override;
    // "Edit Tags" on the project's tag database; the address button runs
    // the field definition sheet.
    bool EditTags(tagFIELDREC& field, MDCGroupMgr& groups, MECPlcDriver* driver, LONG groupId,
                  const CString& tag) override;
};

class PAVIMOSHELL_EXPORT CFieldKindGdiHost : public model::FieldKindHost {
public:
    std::optional<model::FontMetrics> GetTrueTypeMetrics(const model::LogFontBytes& font) const override;
    std::optional<model::TextExtent> MeasureTrueTypeText(const model::LogFontBytes& font,
                                                          std::string_view text) const override;
    // The panel font's keyboard tables, while they are loaded.
    bool KeyboardTranslationActive() const override;
    void TranslateKbdText(int direction, std::string& text) const override;
    // The field property sheet, on the driver of the record's protocol.
    std::unique_ptr<model::FieldDialogDriver> LoadDriverForField(const tagFIELDREC& record) override;
    model::FieldSheetResult RunFieldSheet(const model::FieldSheetRequest& request, HWND parent) override;

private:
    CEditorFieldSheetServices sheetServices_;
};
