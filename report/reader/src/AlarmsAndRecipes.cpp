// Alarm blocks, passwords and the recipe tables of the pages.
#include <cstring>

#include "ProjectRecordOffsets.h"
#include "rpproject/CProject.h"

using rpproject::BlockView;
using namespace projectrecord;

namespace {

constexpr std::size_t kPopupMode = 421, kPopupDelay = 422, kAlarmOptions = 457;
constexpr std::size_t kAlarmBlockSize = 118, kBlockAlarmCount = 4, kBlockCycle = 8, kBlockReference = 12,
                      kBlockAlarms = 108;
constexpr std::size_t kAlarmRecordSize = 16, kAlarmFlags = 0, kAlarmText = 2, kAlarmPage = 8;
constexpr std::size_t kPasswordSize = 20, kPasswordText = 0, kPasswordFlags = 5, kPasswordFirst = 6, kPasswordLast = 8;
// The extension record of the alarm set: reached through the setup block.
constexpr std::size_t kSetupAlarmExtension = 32, kAlarmFontFlags = 0, kAlarmLogFont = 1;
constexpr BYTE kAlarmFontOwn = 0x04, kAlarmFontPerLanguage = 0x02;

constexpr std::size_t kPageRecordSize = sizeof(sPAGEREC), kPageFieldCount = 50, kPageFields = 52,
                      kPageRecipeSets = 60;
constexpr std::size_t kFieldSize = sizeof(tagFIELDREC);
constexpr std::size_t kFieldValueCount = 40, kFieldValues = 42, kFieldValueType = 46, kFieldStorage = 95;
constexpr BYTE kStorageRecipe = 2;
constexpr std::size_t kValueRecordSize = 16, kValueText = 4, kValueNumber = 6;
constexpr std::size_t kGroupTableCount = 4, kGroupTable = 6, kGroupSize = 10, kGroupPageCount = 4, kGroupPages = 6;

static_assert(sizeof(tagFIELDREC) == 111);
static_assert(sizeof(LOGFONT) == 60);

BlockView fieldView(const tagFIELDREC* field) {
    return BlockView(std::span<const BYTE>(reinterpret_cast<const BYTE*>(field), kFieldSize));
}

template <typename List>
void deleteEntries(CObArray& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<List*>(list.GetAt(i));
    list.RemoveAll();
}

}  // namespace

// ---- alarms

int CProject::GetNumOfAlarmBlocks() const { return loaded_ ? image_.byte(kAlarmBlockCount) : 0; }

int CProject::GetNumOfAlarms(int block) const {
    if (!loaded_ || block < 0) return 0;
    return image_.tableEntry(kAlarmBlockCount, false, kAlarmBlocks, static_cast<std::size_t>(block), kAlarmBlockSize)
        .word(kBlockAlarmCount);
}

CString CProject::AlarmPopupText() const {
    if (!loaded_) return "";
    const BYTE delay = image_.byte(kPopupDelay);
    CString text;
    switch (image_.byte(kPopupMode)) {
        case 0: return "Default";
        case 1: return "Disable alarm popup";
        case 2: return "Show immediately on any alarm";
        case 3:
            if (delay >= 127) text.Format("Set delay after last keystroke: %d [sec]", delay & 0x7F);
            else text.Format("Set delay after last keystroke: %d [msec]", delay * 10);
            return text;
        default: return "N.A.";
    }
}

alarm_block_desc* CProject::GetAlarmBlockData(int block, alarm_block_desc* desc) {
    if (!loaded_ || !desc || block < 0) return nullptr;
    const BlockView record =
        image_.tableEntry(kAlarmBlockCount, false, kAlarmBlocks, static_cast<std::size_t>(block), kAlarmBlockSize);
    if (record.empty()) return nullptr;
    const uPLCADR reference = record.read<uPLCADR>(kBlockReference);
    desc->valid = 1;
    desc->node = plcData_.GetMirNETNode(project_, reference);
    desc->reference = referenceText(reference);
    desc->updateCycle = record.word(kBlockCycle);
    desc->alarmCount = record.word(kBlockAlarmCount);
    desc->popupOption = AlarmPopupText();
    desc->timeAndDateDisplay = (image_.byte(kAlarmOptions) & 0x01) ? 0 : 1;
    return desc;
}

alarm_desc* CProject::GetAlarmData(int block, int alarm, alarm_desc* desc) {
    if (!loaded_ || !desc || block < 0 || alarm < 0) return nullptr;
    const BlockView blockRecord =
        image_.tableEntry(kAlarmBlockCount, false, kAlarmBlocks, static_cast<std::size_t>(block), kAlarmBlockSize);
    if (blockRecord.empty() || static_cast<unsigned>(alarm) >= blockRecord.word(kBlockAlarmCount)) return nullptr;
    const BlockView record = blockRecord.follow(kBlockAlarms).record(static_cast<std::size_t>(alarm), kAlarmRecordSize);
    if (record.empty()) return nullptr;
    const BYTE flags = record.byte(kAlarmFlags);
    desc->number = static_cast<DWORD>(alarm) + 1;
    desc->page = record.word(kAlarmPage);
    desc->acknowledgement = (flags >> 6) & 1;
    desc->printAcknowledgeTime = (flags >> 2) & 1;
    desc->logToEventList = (flags & 0x01) ? 0 : 1;
    desc->printAlarmOn = (flags >> 4) & 1;
    desc->printAlarmOff = (flags >> 3) & 1;
    desc->messageOnly = (flags >> 1) & 1;
    const WORD textId = record.word(kAlarmText);
    desc->text = GetMLStringFromProject(textId, currentLanguage_);
    desc->texts.RemoveAll();
    const int selected = EnumSelectedLanguages();
    for (int n = 0; n < selected; ++n) {
        const int language = GetSelectedLanguage(n);
        if (language == -1) break;
        desc->texts.Add(CString(GetMLStringFromProject(textId, language)) + GetLanguageName(language, false));
    }
    return desc;
}

bool CProject::ExtendedAlarmUsed() const {
    if (!loaded_) return false;
    const BlockView extension = image_.follow(kSetupBlock).follow(kSetupAlarmExtension);
    return (extension.byte(kAlarmFontFlags) & (kAlarmFontOwn | kAlarmFontPerLanguage)) != 0;
}

const LOGFONT* CProject::GetAlarmCustomFont() {
    if (!loaded_) return nullptr;
    const BlockView extension = image_.follow(kSetupBlock).follow(kSetupAlarmExtension);
    // Only an alarm set with a font of its own has one; per-language fonts are the languages'.
    if (!(extension.byte(kAlarmFontFlags) & kAlarmFontOwn) || !extension.holds(kAlarmLogFont, sizeof alarmFont_))
        return nullptr;
    std::memcpy(&alarmFont_, extension.data() + kAlarmLogFont, sizeof alarmFont_);
    alarmFont_.lfFaceName[LF_FACESIZE - 1] = '\0';
    return &alarmFont_;
}

// ---- passwords

int CProject::GetNumOfPasswords() const { return loaded_ ? image_.byte(kPasswordCount) : 0; }

void CProject::GetPasswordData(int index, pass_desc* desc) const {
    if (!loaded_ || !desc || index < 0) return;
    const BlockView record =
        image_.tableEntry(kPasswordCount, false, kPasswords, static_cast<std::size_t>(index), kPasswordSize);
    if (record.empty()) return;
    // The text ends before the flag byte whether or not it is terminated.
    desc->password = record.text(kPasswordText, kPasswordFlags - kPasswordText).c_str();
    const BYTE flags = record.byte(kPasswordFlags);
    const int bits[7] = {0, 1, 2, 3, 4, 6, 7};
    for (int i = 0; i < 7; ++i) desc->flags[i] = (flags >> bits[i]) & 1;
    desc->firstPage = record.word(kPasswordFirst);
    desc->lastPage = record.word(kPasswordLast);
}

int CProject::GetPasswordTimeout() const { return loaded_ ? image_.word(kPasswordTimeout) : 0; }

// ---- recipes

void CProject::FreeRecipesPageList() {
    for (INT_PTR i = 0; i < recipePages.GetSize(); ++i) deleteEntries<CStringArray>(*static_cast<CObArray*>(recipePages.GetAt(i)));
    deleteEntries<CObArray>(recipePages);
    recipePageNames.RemoveAll();
    deleteEntries<CStringArray>(multiPageGroups);
    recipePageIndexes.RemoveAll();
}

int CProject::GetRecipeParameterSet(tagFIELDREC* field, CStringArray* values, sPAGEREC* page, int sets) {
    if (!field || !values) return -1;
    const BlockView view = fieldView(field);
    const BlockView block = view.follow(kFieldValues);
    if (view.dword(kFieldValues) == 0 || block.empty()) return -1;
    const WORD type = view.word(kFieldValueType);
    int count = 0;
    CString last;
    for (WORD i = 0; i < view.word(kFieldValueCount); ++i) {
        const BlockView value = block.record(i, kValueRecordSize);
        if (value.empty()) break;
        ++count;
        if (type == 1)
            last = plcData_.GetValue2StringFromPLC(image_.word(kProtocolNumber), project_, page, field,
                                                   value.dword(kValueNumber), this);
        else if (type == 0) last = GetStringFromProjectStringFolder(value.word(kValueText));
        else continue;
        values->Add(last);
    }
    for (int i = count; i < sets; ++i) values->Add(last);
    return count;
}

bool CProject::RCPPrepareAll() {
    largestRecipeSetCount = 0;
    recipePageIndexes.RemoveAll();
    for (INT_PTR i = 0; i < recipePages.GetSize(); ++i) deleteEntries<CStringArray>(*static_cast<CObArray*>(recipePages.GetAt(i)));
    deleteEntries<CObArray>(recipePages);
    recipePageNames.RemoveAll();
    if (!loaded_) return false;

    const BlockView pages = image_.follow(kPages);
    const WORD pageCount = image_.word(kPageCount);
    bool anySets = false;
    for (WORD p = 0; p < pageCount; ++p) {
        const BlockView page = pages.record(p, kPageRecordSize);
        if (page.empty()) break;
        const WORD sets = page.word(kPageRecipeSets);
        if (sets == 0) continue;
        anySets = true;
        if (sets > largestRecipeSetCount) largestRecipeSetCount = sets;
        sPAGEREC pageRecord{};
        std::memcpy(&pageRecord, page.data(), sizeof pageRecord);
        auto* fieldLists = new CObArray;
        const BlockView fields = page.follow(kPageFields);
        for (WORD f = 0; f < page.word(kPageFieldCount); ++f) {
            const BlockView record = fields.record(f, kFieldSize);
            if (record.empty()) break;
            if (record.byte(kFieldStorage) != kStorageRecipe) continue;
            tagFIELDREC field = record.read<tagFIELDREC>(0);
            auto* values = new CStringArray;
            values->Add(fieldAddressText(field));
            if (GetRecipeParameterSet(&field, values, &pageRecord, sets) > 0) fieldLists->Add(values);
            else delete values;
        }
        if (fieldLists->GetSize() > 0) {
            recipePageNames.Add(GetStringFromProjectStringFolder(page.word(0)));
            recipePages.Add(fieldLists);
            recipePageIndexes.Add(p);
        } else {
            delete fieldLists;
        }
    }
    return anySets;
}

bool CProject::RCPPrepareMultipageRecipes() {
    deleteEntries<CStringArray>(multiPageGroups);
    multiPagePrepared = 1;
    const BlockView table = loaded_ ? image_.follow(kRecipeGroups) : BlockView();
    if (table.empty()) return false;
    const BlockView groups = table.follow(kGroupTable);
    for (WORD g = 0; g < table.word(kGroupTableCount); ++g) {
        const BlockView group = groups.record(g, kGroupSize);
        if (group.empty()) break;
        const BlockView ids = group.follow(kGroupPages);
        auto* texts = new CStringArray;
        for (WORD i = 0; i < group.word(kGroupPageCount) && ids.holds(2u * i, 2); ++i) {
            const WORD id = ids.word(2u * i);
            CString text;
            // Identifiers of special pages carry bit 15 over their number.
            text.Format("%i", id > 0x8000 ? id & 0xFF : id);
            texts->Add(text);
        }
        if (texts->GetSize() > 0) multiPageGroups.Add(texts);
        else delete texts;
    }
    return true;
}

int CProject::RCPGetNumOfFieldsOnPage(int recipePage) const {
    if (recipePage < 0 || recipePage >= recipePages.GetSize()) return -1;
    return static_cast<int>(static_cast<CObArray*>(recipePages.GetAt(recipePage))->GetSize());
}

CStringArray* CProject::RCPGetListOfDefinedValues(int recipePage, int field) const {
    if (recipePage < 0 || recipePage >= recipePages.GetSize()) return nullptr;
    const auto* fields = static_cast<CObArray*>(recipePages.GetAt(recipePage));
    if (field < 0 || field >= fields->GetSize()) return nullptr;
    return static_cast<CStringArray*>(fields->GetAt(field));
}

CStringArray* CProject::RCPGetMultiPageGroup(int group) const {
    if (group < 0 || group >= multiPageGroups.GetSize()) return nullptr;
    return static_cast<CStringArray*>(multiPageGroups.GetAt(group));
}

bool CProject::RCPIsPageInMultiPageGroup(int page) const {
    CString text;
    text.Format("%i", page);
    for (INT_PTR g = 0; g < multiPageGroups.GetSize(); ++g) {
        const auto* group = static_cast<CStringArray*>(multiPageGroups.GetAt(g));
        for (INT_PTR i = 0; i < group->GetSize(); ++i)
            if (group->GetAt(i) == text) return true;
    }
    return false;
}

int CProject::GetTypeAndIndex(unsigned char* type, unsigned char* index, tagFIELDREC* field, BYTE* address) {
    if (!loaded_ || !field) return 0;
    BYTE scratch[kGenericAddressSize] = {};
    BYTE* generic = address ? address : scratch;
    BYTE* bytes = reinterpret_cast<BYTE*>(field);
    if (RIZAVIGetDOROMode() != IPLC_NONE) {
        generic[10] = static_cast<BYTE>(0x80 | (bytes[88] & 0x7F));
        std::memcpy(generic + 11, bytes + 85, sizeof(WORD));
    }
    const int protocol = image_.word(kProtocolNumber);
    uPLCADR plcAddress{};
    std::memcpy(&plcAddress, bytes + 63, sizeof plcAddress);
    BYTE dataForm = 0;
    plcData_.ConvertAddressProject2PLC(protocol, project_, field, generic, &plcAddress, controllerSetup(), &dataForm, 0,
                                       1, this);
    BYTE dataType[8] = {};
    plcData_.ConvertDataFormProject2PLC(protocol, project_, field, &plcAddress, 0, dataForm, 1, dataType, this);
    if (type) *type = dataType[0] & static_cast<BYTE>(~0x40);
    if (index) *index = dataType[1];
    return 1;
}

CString CProject::GetRecipeType2String(tagFIELDREC* field) {
    BYTE type = 0, index = 0;
    if (!GetTypeAndIndex(&type, &index, field, nullptr)) return "";
    CString text;
    switch (type & 0x0F) {
        case 0: text.Format("BIT %d", index); break;
        case 1: text = "BYTE"; break;
        case 2: text = "WORD"; break;
        case 3: text = "DWORD"; break;
        case 4: text.Format("BYTE[%d]", index); break;
        default: text = "Unknown"; break;
    }
    return text;
}
