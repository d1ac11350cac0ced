// The services the data model asks of the editor, installed by the project
// document for as long as it holds a project: the document itself, the
// panel description of the project's panel model, the field host (second
// protocol, panel network), the touch host (internal variables), the alarm
// host (messages), the language host (changes mark the document) and the
// document's second-protocol, recipe and panel-model chunks, the panel text
// host (objects font, text size), the editor state, and the
// controller plug-ins through the driver manager. Destroying the hosts
// restores the built-in answers.
#pragma once

#include <memory>

#include "shell/bars/PavimoStatusBar.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "modelservices/AlarmHost.h"
#include "modelservices/EditorState.h"
#include "model/panel/DisplayRecordPanel.h"
#include "modelservices/FieldHost.h"
#include "modelservices/TransferJobHost.h"
#include "modelservices/LanguageHost.h"
#include "pageview/commands/LanguageCmds.h"
#include "modelservices/PanelTextHost.h"
#include "modelservices/TouchHost.h"
#include "shell/controllers/ControllerDriverHost.h"
#include "shell/controllers/PluginFieldDriver.h"
#include "shell/document/DocumentChunks.h"
#include "projecttext/PanelFontServices.h"

class CDocumentHosts {
public:
    // `onModified` runs when a chunk reports a change of its own;
    // `currentPage` answers the page the editor shows.
    CDocumentHosts(CDocumentChunks& chunks, std::function<void()> onModified, std::function<int()> currentPage = {});
    CDocumentHosts(const CDocumentHosts&) = delete;
    CDocumentHosts& operator=(const CDocumentHosts&) = delete;
    ~CDocumentHosts();
    // After the language table changed the image, the language commands run
    // through `run` on the document (none run until this is set).
    void SetLanguageCommands(LanguageCmdHost* document, std::function<int(CPavCmd*)> run) {
        languages_.SetCommands(document, std::move(run));
    }
    // While the pages are fitted to a new panel model, the objects are laid
    // out in the cell of the model they were drawn for; otherwise (no value)
    // in the cell of the current model.
    void SetPreviousCell(std::optional<model::CellSize> cell) { editor_.SetPreviousCell(cell); }

private:
    class Fields : public model::FieldHost {
    public:
        explicit Fields(CDocumentChunks& chunks) : chunks_(chunks) {}
        bool SecondProtocolOn() const override { return chunks_.secondProtocol.IsInUse(); }
        bool HasNetworkNodes() const override { return chunks_.netNodes->HasNetworkNodes(); }
        void AddVariableUse(const std::string& name) override { chunks_.variables.AddReference(name); }
        void ReleaseVariableUse(const std::string& name) override { chunks_.variables.ReleaseReference(name); }
        void ReplaceVariableUse(const std::string& previous, const std::string& current) override {
            chunks_.variables.ReplaceReference(previous, current);
        }
        std::string TagName(int number) const override { return chunks_.GetTagVector()->GetItemName(number); }
        // An address shown without a plug-in of the caller's (the project
        // tree's alarm blocks, the attribute pages, the printout) is written
        // by the project's plug-in through the controller manager. Fields
        // made, defaulted or saved still load none here, so what the files
        // hold does not depend on plug-in code run at those times.
        std::unique_ptr<model::FieldDriver> LoadAddressTextDriver(const uPLCADR& address) override {
            return LoadPluginAddressTextDriver(address);
        }

    private:
        CDocumentChunks& chunks_;
    };
    // The transfer jobs' plug-ins, through the controller manager.
    class TransferJobs : public model::TransferJobHost {
    public:
        std::optional<model::TransferDataForms> DataForms(const uPLCADR& source, const uPLCADR& destination,
                                                          int transferMode) override;
        std::string AddressText(const uPLCADR& address) override;
        void ShowMessage(const std::string& text) override;
    };
    class Touch : public model::TouchHost {
    public:
        explicit Touch(CDocumentChunks& chunks) : chunks_(chunks) {}
        CInternalVarList* GetInternalVarList() override { return &chunks_.variables; }
        CTrendBufferVector* GetTrendBuffers() override { return &chunks_.trendBuffers; }
        const CPageVector* GetPages() override { return &chunks_.chunks.pages; }

    private:
        CDocumentChunks& chunks_;
    };
    class Alarms : public model::AlarmHost {
    public:
        void ShowMessage(const std::string& text) override;
        HGLOBAL ResizeDib(HGLOBAL dib, int width, int height) override;
        void BeginProgress(const std::string& text, int low, int high) override;
        void SetProgress(int position) override;
        void EndProgress() override;

    private:
        std::unique_ptr<CStatusProgress> progress_;
    };
    class Languages : public model::LanguageHost {
    public:
        explicit Languages(std::function<void()> onModified) : onModified_(std::move(onModified)) {}
        void SetModified() override {
            if (onModified_) onModified_();
        }
        void SetCommands(LanguageCmdHost* document, std::function<int(CPavCmd*)> run) {
            document_ = document;
            run_ = std::move(run);
        }
        void PushInsertLanguage(int index, const std::string& name) override;
        void PushDeleteLanguage(int index) override;
        void PushMoveLanguage(int from, int to, const std::string& name) override;

    private:
        void runCommand(CPavCmd* command);
        std::function<void()> onModified_;
        LanguageCmdHost* document_ = nullptr;
        std::function<int(CPavCmd*)> run_;
    };

    // What texts and touch objects read of the panel display model: the
    // objects font and the current text size.
    class PanelText : public model::PanelTextHost {
    public:
        std::optional<model::LogFontBytes> ObjectsFont() const override;
        int CurrentTextSize() const override;
        bool KeyboardTranslationOn() const override;
        std::string TranslateKbdText(int direction, const std::string& text) const override;
    };

    // The editor's state as the data model reads it: the current layer and
    // page, the snap grid, pixel mode and the page count.
    class Editor : public model::EditorState {
    public:
        Editor(CDocumentChunks& chunks, const model::PanelDescription& panel, std::function<int()> currentPage)
            : chunks_(chunks), panel_(panel), currentPage_(std::move(currentPage)) {}
        unsigned CurrentLayer() const override;
        int SnapGridStep() const override;
        // The cell a panel model change records, else the current model's:
        // an object pasted or imported onto the page keeps its size.
        model::CellSize PreviousCellSize() const override {
            return previousCell_.value_or(model::CellSize{panel_.CharWidth(), panel_.CharHeight()});
        }
        void SetPreviousCell(std::optional<model::CellSize> cell) { previousCell_ = cell; }
        bool IsPixelMode() const override;
        int PageRowWord() const override { return panel_.TextRows(); }
        int CurrentTextRows() const override { return model::PageGridRows(panel_.TextRows()); }
        int CurrentPageNumber() const override { return currentPage_ ? currentPage_() : 1; }
        CPageData* CurrentPage() const override;
        int UsedPageCount() const override;

    private:
        CDocumentChunks& chunks_;
        const model::PanelDescription& panel_;
        std::function<int()> currentPage_;
        std::optional<model::CellSize> previousCell_;
    };

    CDocumentChunks& chunks_;
    model::DisplayRecordPanel panel_;
    PanelText text_;
    Editor editor_;
    Fields fields_;
    TransferJobs transferJobs_;
    Touch touch_;
    Alarms alarms_;
    Languages languages_;
    CControllerDriverHost protocols_;
    text::CPanelFontServices fontServices_;
    text::CPanelGlyphRenderer glyphRenderer_;
};
