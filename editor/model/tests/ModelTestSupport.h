// Test objects and doubles of the services the data model calls.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/chunks/ObDataChunkVector.h"
#include "modelservices/EditorState.h"
#include "modelservices/ObjectGroup.h"
#include "modelservices/ControllerMgr.h"
#include "modelservices/ObjectFont.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PavimoDocServices.h"
#include "modelservices/RefFieldHost.h"
#include "model/touch/TouchCellData.h"
#include "tagFIELDREC.h"
#include "testsupport/SerializedBytes.h"


#pragma pack(push, 1)
struct TestRecord {
    sOBHDR head;
    WORD drawClass;   // kept in the record so that it survives the image
    DWORD payload;
};
#pragma pack(pop)
static_assert(sizeof(TestRecord) == 178);

// A page object with a record of its own beyond the head.
class TestObject : public CObDataChunk {
    DECLARE_SERIAL(TestObject)

public:
    TestObject();
    TestObject(BYTE kind, WORD drawClass, model::Rect rect = {0, 0, 6, 8});

    sOBHDR* GetRecord() override { return &record_.head; }
    UINT GetRecordSize() const override { return sizeof(TestRecord); }
    BYTE GetKindCode() const override { return record_.head.type; }
    WORD GetDrawClass() const override { return record_.drawClass; }
    DWORD GetPlacementFlags() const override { return 0; }
    int GetTouchOrder() const override { return touchOrder; }
    int GetBitmapCount() const override { return bitmaps; }
    void CopyNumbers(const CDataChunk& other) override;
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    void UpdateRecord() override { ++updates; }
    void GetRegion(model::Region& region) const override;

    TestRecord& Record() { return record_; }

    // When set, the object's area is these rectangles instead of its own.
    std::vector<model::Rect> shape;
    int loadedPage = 0;
    int touchOrder = 10;
    int bitmaps = 0;
    int updates = 0;

private:
    TestRecord record_{};
};

// A group: members are kept in a plain list.
class TestGroup : public TestObject, public model::ObjectGroup {
public:
    explicit TestGroup(BYTE id = 1);

    void ClearMembers() override { members.clear(); }
    void AddMember(CObDataChunk* member) override { members.push_back(member); }
    void UpdateFromMembers() override { ++groupUpdates; }
    int NumberMembersDownward(int next) override;
    void ExpandMembers(CObDataChunkVector& out) override;

    std::vector<CObDataChunk*> members;
    int groupUpdates = 0;
};

class FakePanel : public model::PanelDescription {
public:
    int TextRows() const override { return rows; }
    int TextColumns() const override { return columns; }
    int CharWidth() const override { return charWidth; }
    int CharHeight() const override { return charHeight; }
    bool HasColour() const override { return colour; }
    int ColourBits() const override { return colourBits; }
    bool IsPixelAddressed() const override { return pixelAddressed; }
    bool Has256ColourObjects() const override { return objects256; }
    bool HasCharAttributes() const override { return attributes; }
    bool HasFontDescriptor() const override { return fontDescriptor; }
    int ModelLevel() const override { return level; }
    bool HasCustomScreens() const override { return customScreens; }
    WORD DisplayFlags() const override { return displayFlags; }
    WORD CapabilityFlags() const override { return capabilityFlags; }
    bool TrueTypeNumericFields() const override { return trueTypeNumericFields; }
    bool OffersDynamicVisibility() const override { return dynamicVisibility; }
    bool OffersMaskedFields() const override { return maskedFields; }
    bool HasTouchScreen() const override { return touchScreen; }

    bool attributes = false;
    bool fontDescriptor = false;
    int level = 600;
    bool customScreens = false;
    WORD displayFlags = 0;
    WORD capabilityFlags = 0;
    bool trueTypeNumericFields = false;
    bool dynamicVisibility = false;
    bool maskedFields = false;
    bool touchScreen = false;
    int rows = 16, columns = 40, charWidth = 6, charHeight = 8;
    bool colour = false;
    int colourBits = 1;
    bool pixelAddressed = false;
    bool objects256 = false;
};

class FakeEditorState : public model::EditorState {
public:
    unsigned CurrentLayer() const override { return layer; }
    int SnapGridStep() const override { return snap; }
    model::CellSize PreviousCellSize() const override { return previous; }
    bool IsPixelMode() const override { return pixelMode; }
    int PageRowWord() const override { return pageRows; }
    CPageData* CurrentPage() const override { return currentPage; }
    bool OpeningSecondFileType() const override { return secondFileType; }
    int UsedPageCount() const override { return usedPages; }
    int CurrentPageNumber() const override { return currentPageNumber; }

    unsigned layer = 0;
    int currentPageNumber = 1;
    bool secondFileType = false;
    int usedPages = 0;
    int pageRows = 0;
    int snap = 0;
    model::CellSize previous{6, 8};
    bool pixelMode = false;
    CPageData* currentPage = nullptr;
};

class FakeDocument : public model::PavimoDocServices {
public:
    int CountObjectUses(CObDataChunkVector& list) override;
    bool GetTrueTypeFont(DWORD index, CTTFData& font) const override;
    DWORD FindOrAddTrueTypeFont(const CTTFData& font) override;
    void RegisterObjectBitmaps(CObDataChunk& object) override { registered.push_back(&object); }
    void ReleaseObjectBitmaps(CObDataChunk& object) override { released.push_back(&object); }
    CObDataChunk* CreateObjectChunk(BYTE type, BYTE subKind, std::span<const BYTE> record) override;
    void FixReferenceNode(BYTE (&fieldRef)[OBHDR_FIELDREF_SIZE]) override { ++nodeFixes; }
    sPROJECT* GetProject() override { return project; }
    CTagVector* GetTagVector() override { return tags; }
    std::optional<LanguageFace> GetLanguageFace(int language) const override {
        auto it = std::find_if(faces.begin(), faces.end(), [language](const auto& f) { return f.first == language; });
        if (it == faces.end()) return std::nullopt;
        return it->second;
    }
    int ValidatePlcAddress(sPROJECT* root, BYTE* address, int mode, int value, BYTE network) override {
        checkedAddress = address;
        checkedNetwork = network;
        return mode;
    }

    std::vector<CObDataChunk*> objects;
    std::vector<CTTFData> fonts;
    std::vector<CObDataChunk*> registered, released;
    int nodeFixes = 0;
    sPROJECT* project = nullptr;
    CTagVector* tags = nullptr;
    std::vector<std::pair<int, LanguageFace>> faces;
    BYTE* checkedAddress = nullptr;
    BYTE checkedNetwork = 0;
};

// A palette of kind 0 only: index i has the colour 0x10 * i, for 16 indexes.
// Other kinds have no colours.
class FakePalette : public model::PanelPalette {
public:
    LONG GetPaletteColor(int index, int kind) const override {
        return (kind == model::kPalette16Colours && index >= 0 && index < 16) ? 0x10 * index : model::kNoColour;
    }
    int GetPaletteIndex(LONG colour, int kind) const override { return indexAnswer >= 0 ? indexAnswer : colour / 0x10; }

    int indexAnswer = -1;  // forces the answer when set
};

// Reference fields that log what was asked of them.
struct RefFieldLog {
    std::vector<tagFIELDREC*> created;
    std::vector<CTagVector*> rebound;
    std::vector<model::Point> checkedAt;
    int destroyed = 0;
};

class FakeRefFieldFactory : public model::RefFieldFactory {
public:
    std::unique_ptr<model::RefField> CreateRefField(tagFIELDREC& record) override;

    RefFieldLog log;
    bool reportBinding = true;
};

class FakeControllerMgr : public model::ControllerMgr {
public:
    std::unique_ptr<model::PlcDriverSession> LoadDriverForField(model::PavimoDocServices* document,
                                                                const tagFIELDREC& field) override;

    bool loads = true;
    bool saveRequired = true;
    std::vector<const tagFIELDREC*> validated;
    int driversFreed = 0;
};

class FakeFontFactory : public model::FontFactory {
public:
    std::unique_ptr<model::FontHandle> CreateFontIndirect(const model::LogFontBytes& font) override;

    std::vector<model::LogFontBytes> made;
    int deleted = 0;
};

// Installs the doubles as the current services for one test and restores
// the built-in ones afterwards.
class ModelEnvironment {
public:
    ModelEnvironment();
    ~ModelEnvironment();

    FakePanel panel;
    FakeEditorState editor;
    FakeDocument document;
    FakePalette palette;
    FakeRefFieldFactory refFields;
    FakeControllerMgr controllers;
    FakeFontFactory fonts;
};


// A new object of the class of a touch kind (0 to 12), the trend buffer and
// the bitmap touch object included, which the kind factory does not make;
// null for any other number.
std::unique_ptr<CTouchCellData> NewTouchObjectOfClass(int kind);

// The bytes an object writes with Serialize into an archive.
using testsupport::SerializeToBytes;
// Reads an object back with Serialize from the given bytes.
void SerializeFromBytes(CObject& object, std::vector<BYTE> bytes);
// Whether reading the bytes back into the object ends in an archive error.
bool RefusedAsArchiveError(CObject& object, const std::vector<BYTE>& bytes);

// A page record of an attribute field whose value-text folder holds a state
// text for each value from 0 on, each entry taking a use of its pooled text.
tagFIELDREC AttributeRecordWithStateTexts(sPROJECT& project, const std::vector<std::string>& texts);
// The pooled texts of a record's value-text folder, in entry order.
std::vector<std::string> StateTextsOf(tagFIELDREC& record, sPROJECT& project);

// A project image with page records, installed as the test document's
// project while it lives; released (with every block it holds) at the end.
class TestImage {
public:
    explicit TestImage(FakeDocument& document, WORD pages = 3);
    ~TestImage();
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;

    sPROJECT& Project() { return *project_; }
    // Gives the project `count` languages with a table of zeroed records and
    // text entries for every page and `specials` special screens.
    void AddLanguages(int count, WORD specials = 0);

private:
    FakeDocument& document_;
    HGLOBAL image_ = 0;
    sPROJECT* project_ = nullptr;
};
