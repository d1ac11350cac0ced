// The services the macro classes, the macro editor and the trend commands
// ask of the open project, installed by the document beside its other
// hosts for as long as it holds a project: clipboard formats, the notice of
// a removed key macro, password levels, pages, trend buffers and the trend
// windows of the pages. Destroying them restores the built-in answers.
#pragma once

#include "modelservices/MacroCommandHost.h"
#include "shell/document/ObjectChoiceDialogs.h"
#include "modelservices/MacroEditorHost.h"
#include "model/macros/MacroHost.h"
#include "modelservices/TrendCommandHost.h"

class CPavimoDoc;

class CDocumentMacroHosts {
public:
    explicit CDocumentMacroHosts(CPavimoDoc& document);
    CDocumentMacroHosts(const CDocumentMacroHosts&) = delete;
    CDocumentMacroHosts& operator=(const CDocumentMacroHosts&) = delete;
    ~CDocumentMacroHosts();

private:
    class Macros : public model::MacroHost {
    public:
        explicit Macros(CPavimoDoc& document) : doc_(document) {}
        void ChunkRemoved(model::PavimoDocServices* document, CDataChunk& chunk) override;
        void RecordDeletedPrimitive(model::PavimoDocServices* document, CPrimitiveDataVector& macro, int index,
                                    std::unique_ptr<CPrimitiveData> primitive) override;
        std::optional<std::string> TrendBufferName(LONG id) const override;
        UINT ClipboardFormat(const char* name) const override;

    private:
        CPavimoDoc& doc_;
    };
    class Commands : public model::MacroCommandHost {
    public:
        explicit Commands(CPavimoDoc& document) : doc_(document) {}
        std::optional<int> PasswordCount() const override;
        bool HasReportDefinitions() const override;
        int ReportCount() const override;
        std::vector<std::optional<std::string>> ReportSlots() const override;
        int PageCount() const override;
        std::string PageName(int number) const override;
        const CPageData* FindEntry(int context) const override;

    private:
        CPavimoDoc& doc_;
    };
    class Trends : public model::TrendCommandHost {
    public:
        explicit Trends(CPavimoDoc& document) : doc_(document) {}
        std::vector<model::TrendBufferEntry> TrendBuffers() const override;
        bool EntryHasTrendWindow(int context) const override;
        bool OldControllerProtocol() const override;

    private:
        CPavimoDoc& doc_;
    };
    class Editor : public model::MacroEditorHost {
    public:
        explicit Editor(CPavimoDoc& document) : doc_(document) {}
        bool ProjectHasTrendWindow() const override;

    private:
        CPavimoDoc& doc_;
    };

    Macros macros_;
    Commands commands_;
    Trends trends_;
    Editor editor_;
    PageObjectChoice objectChoice_;
};
