#include "ModelTestSupport.h"

#include <cstring>

#include <cstdlib>

#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "afx/Exceptions.h"
#include "StringFolder.h"
#include "model/chunks/ChunkNumbering.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/ValueTextFolder.h"
#include "model/pages/PageLayers.h"
#include "model/chunks/ProjectImage.h"
#include "model/touch/BitmapTCData.h"
#include "model/touch/TouchPageList.h"
#include "model/touch/TrendBufferData.h"
#include "win32/memory.h"

// Registers the class with schema 1, so an archive can create it by name while loading; this is
// why a constructor without arguments is needed.
IMPLEMENT_SERIAL(TestObject, CObDataChunk, 1)


TestObject::TestObject() : TestObject(0, 0) {}

// The header is initialised first, so that it cannot overwrite the type set after it.
TestObject::TestObject(BYTE kind, WORD drawClass, model::Rect rect) {
    InitObjectRecord(record_.head);
    record_.head.type = kind;
    record_.drawClass = drawClass;
    SetRectExact(rect);
}

void TestObject::CopyNumbers(const CDataChunk& other) {
    CObDataChunk::CopyNumbers(other);
    // A source of another class hands over only what the base copies. Otherwise the whole record,
    // header included, is replaced.
    if (auto* source = dynamic_cast<const TestObject*>(&other)) {
        record_ = source->record_;
        touchOrder = source->touchOrder;
        bitmaps = source->bitmaps;
    }
}

void TestObject::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    CObDataChunk::LoadObjectRecord(image, project, pageNumber);
    loadedPage = pageNumber;
    // An image shorter than the record leaves these fields as they were. The copy starts at
    // drawClass, which must remain the first field after the header, or the offsets no longer
    // match.
    if (image.size() >= sizeof(TestRecord)) {
        std::memcpy(&record_.drawClass, image.data() + sizeof(sOBHDR), sizeof(TestRecord) - sizeof(sOBHDR));
    }
}

void TestObject::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    CObDataChunk::StoreObjectRecord(image, project, pageNumber);
    // Mirrors the load: the base class handles the header and only the part behind it is written
    // here, and nothing when the span is too short.
    if (image.size() >= sizeof(TestRecord)) {
        std::memcpy(image.data() + sizeof(sOBHDR), &record_.drawClass, sizeof(TestRecord) - sizeof(sOBHDR));
    }
}

void TestObject::GetRegion(model::Region& region) const {
    // Without a shape of its own the object uses the base region. With one, the region is cleared
    // first so that earlier contents do not mix in.
    if (shape.empty()) return CObDataChunk::GetRegion(region);
    region.Clear();
    for (const model::Rect& r : shape) region.AddRect(r);
}

TestGroup::TestGroup(BYTE id) : TestObject(OBTYPE_GROUP, 11) { Record().head.subKind = id; }

// Members are numbered from the back: three members and next = 9 get 7, 8 and 9 in list order, and
// 6 is returned as the next free number.
int TestGroup::NumberMembersDownward(int next) {
    for (auto it = members.rbegin(); it != members.rend(); ++it) (*it)->SetZOrder(next--);
    return next;
}

// Depth first, with a nested group after its own members: a list of a and g, where g holds b and
// c, gives a, b, c, g. The group the call starts on is not added.
void TestGroup::ExpandMembers(CObDataChunkVector& out) {
    for (CObDataChunk* member : members) {
        if (auto* group = dynamic_cast<TestGroup*>(member)) group->ExpandMembers(out);
        out.push_back(member);
    }
}

// Appends to what the list already holds but returns only the number added: two entries and three
// objects give a list of five and a result of 3.
int FakeDocument::CountObjectUses(CObDataChunkVector& list) {
    list.insert(list.end(), objects.begin(), objects.end());
    return static_cast<int>(objects.size());
}

bool FakeDocument::GetTrueTypeFont(DWORD index, CTTFData& font) const {
    // Font numbers start at 1, so 0 finds nothing. On failure the caller's font is left untouched.
    if (index == 0 || index > fonts.size()) return false;
    font = fonts[index - 1];
    return true;
}

DWORD FakeDocument::FindOrAddTrueTypeFont(const CTTFData& font) {
    auto it = std::find(fonts.begin(), fonts.end(), font);
    // An equal font is reused and keeps its number. The iterator is taken from insert because
    // growing the vector invalidates the old one; the first font added gets number 1.
    if (it == fonts.end()) it = fonts.insert(fonts.end(), font);
    return static_cast<DWORD>(it - fonts.begin()) + 1;
}

// The bytes are ignored, and the sub-kind is kept only for groups. Type 99 lets a test see how the
// caller deals with a null result.
CObDataChunk* FakeDocument::CreateObjectChunk(BYTE type, BYTE subKind, std::span<const BYTE>) {
    if (type == OBTYPE_GROUP) return new TestGroup(subKind);
    if (type == 99) return nullptr;  // a type without a class
    return new TestObject(type, 0);
}

namespace {

// Holds a reference to its factory and counts its own end there, so the factory must outlive each
// field it made.
class FakeRefField : public model::RefField {
public:
    explicit FakeRefField(FakeRefFieldFactory& factory) : factory_(factory) {}
    ~FakeRefField() override { ++factory_.log.destroyed; }

    void RebindFieldTag(CTagVector* tags) override { factory_.log.rebound.push_back(tags); }
    std::unique_ptr<model::TagBinding> CheckTagBinding(model::RefTagContext&, int kind, model::Point cells) override {
        // The position is logged before the decision, so a check that finds no binding can still
        // be seen.
        factory_.log.checkedAt.push_back(cells);
        if (!factory_.reportBinding || kind != REF_TAG_ENTRY_KIND) return nullptr;
        return std::make_unique<model::TagBinding>();
    }

private:
    FakeRefFieldFactory& factory_;
};

class FakeDriver : public model::PlcDriverSession {
public:
    explicit FakeDriver(FakeControllerMgr& manager) : manager_(manager) {}
    ~FakeDriver() override { ++manager_.driversFreed; }

    bool IsFieldSaveReqd() override { return manager_.saveRequired; }
    // Keeps the address and not a copy, so a test can tell which record was validated but must not
    // use it after that record is gone.
    void ValidateFieldOnPlcSetupChange(tagFIELDREC& field) override { manager_.validated.push_back(&field); }

private:
    FakeControllerMgr& manager_;
};

class FakeFont : public model::FontHandle {
public:
    explicit FakeFont(FakeFontFactory& factory) : factory_(factory) {}
    ~FakeFont() override { ++factory_.deleted; }

private:
    FakeFontFactory& factory_;
};

}  // namespace

std::unique_ptr<model::RefField> FakeRefFieldFactory::CreateRefField(tagFIELDREC& record) {
    log.created.push_back(&record);
    return std::make_unique<FakeRefField>(*this);
}

std::unique_ptr<model::PlcDriverSession> FakeControllerMgr::LoadDriverForField(model::PavimoDocServices*,
                                                                               const tagFIELDREC&) {
    // Turning loads off plays a driver that is not available, and callers must cope with null.
    if (!loads) return nullptr;
    return std::make_unique<FakeDriver>(*this);
}

std::unique_ptr<model::FontHandle> FakeFontFactory::CreateFontIndirect(const model::LogFontBytes& font) {
    // The description is copied, so it can be examined after the font and the caller's structure
    // are gone.
    made.push_back(font);
    return std::make_unique<FakeFont>(*this);
}

ModelEnvironment::ModelEnvironment() {
    // Numbering restarts for each environment, so numbers do not depend on which tests ran before.
    model::ResetChunkNumbering();
    model::SetCurrentPanelDescription(&panel);
    model::SetCurrentEditorState(&editor);
    model::SetCurrentDoc(&document);
    model::SetCurrentPanelPalette(&palette);
    model::SetCurrentRefFieldFactory(&refFields);
    model::SetCurrentControllerMgr(&controllers);
    model::SetCurrentFontFactory(&fonts);
}

// Runs before the members are destroyed and clears the services in reverse order, so no current
// pointer refers to a dead fake.
ModelEnvironment::~ModelEnvironment() {
    model::SetCurrentFontFactory(nullptr);
    model::SetCurrentControllerMgr(nullptr);
    model::SetCurrentRefFieldFactory(nullptr);
    model::SetCurrentPanelPalette(nullptr);
    model::SetCurrentDoc(nullptr);
    model::SetCurrentEditorState(nullptr);
    model::SetCurrentPanelDescription(nullptr);
}


std::unique_ptr<CTouchCellData> NewTouchObjectOfClass(int kind) {
    if (kind == model::kTouchTrendBuffer) return std::make_unique<CTrendBufferData>();
    if (kind == model::kTouchBitmap) return std::make_unique<CBitmapTCData>();
    // Checked before the cast to WORD, where -1 would turn into 65535. Trend buffers and bitmaps
    // are built directly above and do not go through the general factory.
    if (kind < 0 || kind > model::kLastTouchKind) return nullptr;
    return std::unique_ptr<CTouchCellData>(model::CreateTouchObjectOfKind(static_cast<WORD>(kind)));
}

// Takes the bytes by value because CMemFile works on this buffer without copying it. The archive
// is declared last, so it closes before the file and the buffer go away.
void SerializeFromBytes(CObject& object, std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

bool RefusedAsArchiveError(CObject& object, const std::vector<BYTE>& bytes) {
    try {
        SerializeFromBytes(object, bytes);
    } catch (CArchiveException* e) {
        e->Delete();
        return true;
    }
    return false;
}

tagFIELDREC AttributeRecordWithStateTexts(sPROJECT& project, const std::vector<std::string>& texts) {
    tagFIELDREC record{};
    record.fieldClass = model::kFieldTypeAttribute;
    record.width = 4;
    record.height = 1;
    sFOLDER& folder = *model::ValueFolder(record);
    folder.kind = model::kFolderKindMessages;
    folder.count = static_cast<WORD>(texts.size());
    // GHND gives zeroed memory, so entry fields not set below are 0. The block stays with the
    // returned record, and the caller has to free it.
    folder.block = GlobalAlloc(GHND, texts.size() * sizeof(sFOLDERREC));
    auto* entries = reinterpret_cast<sFOLDERREC*>(win32::resolve(folder.block).data());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Each text covers a single state, so first and last are equal. With the texts Off and On,
        // state 1 shows On and its marker byte is 2.
        entries[i].first = entries[i].last = static_cast<SHORT>(i);
        entries[i].text = CheckStringIn(texts[i].c_str(), &project);
        entries[i].zero[0] = static_cast<BYTE>(i + 1);
    }
    return record;
}

std::vector<std::string> StateTextsOf(tagFIELDREC& record, sPROJECT& project) {
    const sFOLDER& folder = *model::ValueFolder(record);
    const auto bytes = win32::resolve(folder.block, std::size_t{folder.count} * sizeof(sFOLDERREC));
    std::vector<std::string> texts;
    // A block that cannot be resolved gives an empty list. Entries are copied out first, so their
    // alignment inside the block does not matter.
    for (std::size_t i = 0; !bytes.empty() && i < folder.count; ++i) {
        sFOLDERREC entry{};
        std::memcpy(&entry, bytes.data() + i * sizeof entry, sizeof entry);
        char text[512] = {};
        RemoveString(entry.text, &project, text, sizeof text, FALSE);
        texts.emplace_back(text);
    }
    return texts;
}

TestImage::TestImage(FakeDocument& document, WORD pages) : document_(document) {
    image_ = model::AllocProjectImage();
    // The pointer is valid only while the block stays locked, so the lock is held for the whole
    // life of this object.
    project_ = static_cast<sPROJECT*>(GlobalLock(image_));
    model::AllocPageRecords(*project_, pages);
    document_.project = project_;
}

TestImage::~TestImage() {
    // The document lets go of the project first; unlocking and releasing come after, so it never
    // holds a pointer to freed memory.
    document_.project = nullptr;
    GlobalUnlock(image_);
    model::ReleaseProjectImage(image_);
}

void TestImage::AddLanguages(int count, WORD specials) {
    sPROJECT& project = *project_;
    project.languageCount = static_cast<BYTE>(count);
    project.languagePageEntries = project.pageCount;
    project.languageSpecialEntries = specials;
    // Count and table must be in place before GetLanguageRecord is asked for a record in the loop.
    project.languages = win32::heapCalloc(sizeof(sLANGREC) * count);
    for (int language = 0; language < count; ++language) {
        sLANGREC* record = model::GetLanguageRecord(project, language);
        // At least one entry is allocated even without pages, so the size is never 0. Special
        // entries are left unallocated when none are wanted.
        record->pageEntries = win32::heapCalloc(sizeof(sLANGTEXTENTRY) * std::max<WORD>(1, project.pageCount));
        if (specials) record->specialEntries = win32::heapCalloc(sizeof(sLANGTEXTENTRY) * specials);
    }
}
