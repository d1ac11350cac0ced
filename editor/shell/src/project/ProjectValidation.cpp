/*
 * Goes through a project's pages, fields, texts, alarm classes and touch cells, repairs the values
 * it can and writes the findings to a log. Run opens the log, calls the checks one after another
 * and closes it; the checks work directly on the document's chunks, so their repairs are in place
 * when they return. Questions that need a controller plug-in go through ValidationDrivers, whose
 * implementation here loads the field's plug-in for each question. The helpers that write log
 * lines depend on the log file being open and can only be used while Run is active.
 */
#include "shell/project/ProjectValidation.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <ctime>

#include "shell/ProjectValidationIds.h"
#include "_tagDEFIELD.h"
#include "afx/CString.h"
#include "mec/MECPlcDriver.h"
#include "model/pages/PageData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/text/StaticText.h"
#include "model/alarms/AlarmGroupData.h"
#include "model/fields/FieldDialogs.h"
#include "model/fields/FieldRec.h"
#include "modelservices/PanelDescription.h"
#include "model/touch/TimeBoxData.h"
#include "model/touch/TouchCellData.h"
#include "sDISPLAYREC.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/transfer/RomFileWrite.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"

extern CControllerMgr* g_pControllerMgr;

namespace {

// Field record bytes the checks read.
constexpr BYTE kFieldClassValue = 2;
// A number field with neither of these two bits set has no numeric base.
constexpr BYTE kNumericBaseBits = 0x18;
constexpr BYTE kFixedPoint = 0x01;
constexpr BYTE kIndexBits = 0x03;
constexpr BYTE kIndexKindBits = 0x3C;
// Values from 64 up have bit 6 or 7 set and count as scaled or indexed, not as a plain index.
constexpr BYTE kIndexLimit = 64;
constexpr BYTE kHostScaleBits = 0x0F;
// Each extra address is a 111-byte record whose byte 7 carries the scaled
// flag that index and indexed fields must not keep.
constexpr std::size_t kExtraRecordSize = 111;
constexpr std::size_t kExtraFlagsByte = 7;
constexpr BYTE kExtraScaledFlag = 0x20;
// The checks step through the extra records by this size, so a change to the field record must
// stop the build here.
static_assert(kExtraRecordSize == sizeof(tagFIELDREC));
// Alarm class colours from byte 46: text and background, acknowledged text
// and background; the background index a class lacks.
constexpr std::size_t kClassColours = 46;
constexpr BYTE kDefaultBackground = 15;
static_assert(offsetof(sALARMCLASS, textColour) == kClassColours);

// A field that shows a number (display type 0).
bool ShowsNumber(const tagFIELDREC& record) { return record.display.displayType == 0; }

// Field kinds that hold no controller value of their own.
bool HoldsNoLimits(const tagFIELDREC& record) {
    // The same test also keeps these fields out of the data format check.
    return record.fieldClass == 0 || record.fieldClass == 1 || record.fieldClass == 3;
}

bool IsOrdinaryNumber(const tagFIELDREC& record) {
    return record.width != 0 && record.fieldClass == kFieldClassValue && ShowsNumber(record);
}

// Clears the scaled flag of every extra address; true when one had it.
bool ClearScaledExtras(tagFIELDREC& record) {
    if (record.extraCount == 0 || record.extraRecords == 0) return false;
    // Only the records that lie inside the block are touched.
    const auto block = win32::resolve(record.extraRecords);
    // A count larger than the block is cut down: with 5 records noted but only 300 bytes present,
    // 300 / 111 gives 2 records, whose flag bytes lie at 7 and 118.
    const std::size_t count = std::min<std::size_t>(record.extraCount, block.size() / kExtraRecordSize);
    bool cleared = false;
    for (std::size_t i = 0; i < count; ++i) {
        BYTE& flags = block[i * kExtraRecordSize + kExtraFlagsByte];
        if ((flags & kExtraScaledFlag) == 0) continue;
        flags = static_cast<BYTE>(flags & ~kExtraScaledFlag);
        cleared = true;
    }
    return cleared;
}

bool IsIndexField(const tagFIELDREC& record) {
    // Taken together the tests leave only the indexFlags values 1, 2 and 3, with no host scaling.
    // IsScaledOrIndexed rejects exactly these, so no field is handled by both checks that clear
    // the extra flags.
    return (record.indexFlags & kIndexBits) != 0 && record.indexFlags < kIndexLimit &&
           (record.indexFlags & kIndexKindBits) == 0 && (record.hostByte & kHostScaleBits) == 0;
}

bool IsScaledOrIndexed(const tagFIELDREC& record) {
    return record.indexFlags >= kIndexLimit || (record.hostByte & kHostScaleBits) != 0 ||
           (record.indexFlags & kIndexKindBits) != 0;
}

bool IsEmptyInEveryLanguage(const CStaticText& text) {
    // At least one language is looked at, so a text that reports none is judged by language 0 and
    // not simply taken as empty.
    const int languages = std::max(1, text.GetLanguageCount());
    for (int language = 0; language < languages; ++language)
        if (!text.GetText(language).empty()) return false;
    return true;
}

// The field's plug-in, loaded for one question and freed after it.
class LoadedDriver {
public:
    explicit LoadedDriver(CFieldRec& field) {
        // Without the controller manager, or when loading fails, loaded_ stays false. Callers must
        // ask loaded() before they use the driver.
        loaded_ = g_pControllerMgr != nullptr && g_pControllerMgr->LoadDriverForField(&field, driver_) != 0;
    }
    // Runs on each way out of a question, also after a failed load, so no question can leave a
    // plug-in behind.
    ~LoadedDriver() { driver_.FreeDrivers(); }
    // A copy would free the same drivers a second time.
    LoadedDriver(const LoadedDriver&) = delete;
    LoadedDriver& operator=(const LoadedDriver&) = delete;

    bool loaded() const { return loaded_; }
    MECPlcDriver& operator*() { return driver_; }
    MECPlcDriver* operator->() { return &driver_; }

private:
    MECPlcDriver driver_;
    bool loaded_ = false;
};

class PluginValidationDrivers : public ValidationDrivers {
public:
    bool FixNumericBase(CFieldRec& field) override {
        LoadedDriver driver(field);
        tagFIELDREC* record = field.GetFieldRecord();
        if (!driver.loaded() || record == nullptr) return false;
        driver->FixNumericbase(driver->GetPlcSetupPtr(), record);
        return true;
    }
    // Lets the plug-in correct the two limits. The result only says that the plug-in was asked;
    // whether a limit changed is for the caller to find out by comparing.
    bool ValidateLimits(CFieldRec& field, DWORD& minimum, DWORD& maximum) override {
        LoadedDriver driver(field);
        tagFIELDREC* record = field.GetFieldRecord();
        if (!driver.loaded() || record == nullptr) return false;
        // The packed record's limits go to the plug-in as aligned values.
        sDISPFORMAT display = record->display;
        uPLCADR address = record->address;
        // The call takes the maximum before the minimum. Display and address are local copies, so
        // of what the plug-in changes only the two limits get back to the caller.
        driver->ValidateMaxMin(&display, &maximum, &minimum, &address, 0, 1);
        return true;
    }
    bool ResetInvalidDataFormat(CFieldRec& field) override {
        LoadedDriver driver(field);
        tagFIELDREC* record = field.GetFieldRecord();
        if (!driver.loaded() || record == nullptr) return false;
        unsigned short format = 0;
        driver->GetDataFormat(format, &record->address);
        // A valid format returns false like a plug-in that did not load, so true means that the
        // format was actually reset. The reset writes into the field's own display and address.
        if (validFormat(*driver, *record, format)) return false;
        driver->ResetDataFormat(&record->address, driver->GetPlcSetupPtr(), &record->display, record->fieldClass);
        return true;
    }
    bool FixExtraAddressElement2(CFieldRec& field) override {
        LoadedDriver driver(field);
        tagFIELDREC* record = field.GetFieldRecord();
        // The question is put only to the SAIS A-Bus driver; fields of other controllers are left
        // as they are.
        if (!driver.loaded() || record == nullptr || !driver->IsSaisABusDriver()) return false;
        // A plug-in result of 0 is reported as true, and the check then logs the field.
        return driver->FixExtraAddressElement2(driver->GetPlcSetupPtr(), record) == 0;
    }

private:
    // The plug-in reads the field through the context, so the record goes
    // into a block of the address table for the call.
    static bool validFormat(MECPlcDriver& driver, tagFIELDREC& record, unsigned short format) {
        const VADDR copy = win32::heapCalloc(sizeof(tagFIELDREC));
        tagFIELDREC* field = win32::resolveAs<tagFIELDREC>(copy);
        // If no block can be had, the format counts as valid, so a shortage of memory never causes
        // a field to be reset.
        if (field == nullptr) return true;
        *field = record;
        _tagDEFIELD context;
        model::InitFieldDlgParamsBasic(context);
        context.newField = 0;
        // The context takes the address of the block in the address table, not a pointer, which is
        // why the record was copied there.
        context.field = copy;
        context.plcSetup = win32::addressOf(driver.GetPlcSetupPtr());
        // The plug-in takes the controller model from the node's setup.
        if (const uPLCSETUP* setup = driver.GetPlcSetupPtr()) context.nodeSetup = *setup;
        const bool valid = driver.IsValidAddressAndDataFormat(&context, &record.address, format) != FALSE;
        // The block is released before the return and must not be used after it. What the plug-in
        // changed in this copy of the field is dropped with it.
        win32::heapFree(copy);
        return valid;
    }
};

}  // namespace

std::unique_ptr<ValidationDrivers> MakePluginValidationDrivers() { return std::make_unique<PluginValidationDrivers>(); }

std::string ProjectFixLogPath(const std::string& folder) {
    // An empty folder gives the bare log name, relative to the current folder, instead of a path
    // starting at the root. A folder that already ends in either kind of slash gets no second one.
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + kProjectFixLogName;
    return folder + "/" + kProjectFixLogName;
}

// Returns -1 when the log cannot be opened, in which case no check runs and nothing is repaired, 0
// when a check found something, and 1 when none did.
int CProjectValidation::Run(const std::string& logPath, const std::string& projectName) {
    // Opened for appending, so the reports of earlier runs stay in the file.
    log_ = std::fopen(logPath.c_str(), "a");
    if (log_ == nullptr) return -1;
    line(IDS_FIX_DASHES);
    std::fputs("Project data validation.\n", log_);
    line(IDS_FIX_DASHES);
    std::fprintf(log_, "Project Name  : %s\n", projectName.c_str());
    const std::time_t now = std::time(nullptr);
    char stamp[128] = "";
    if (const std::tm* local = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%A,  %d.%m.%Y - %H:%M", local);
    std::fprintf(log_, "Log file Created on:%s", stamp);

    // Every check runs, whatever the ones before it found.
    bool found = false;
    // The data format check runs before the precision check because a reset may rewrite a field's
    // display, and the number of decimals is then judged on the result.
    for (bool (CProjectValidation::*check)() :
         {&CProjectValidation::CheckDuplicateNumbers, &CProjectValidation::CheckEmptyTexts,
          &CProjectValidation::CheckNumericBases, &CProjectValidation::CheckAlarmColours,
          &CProjectValidation::CheckLimitsAndScaling, &CProjectValidation::CheckDataFormats,
          &CProjectValidation::CheckIndexFields, &CProjectValidation::CheckFixedFontTouchCells,
          &CProjectValidation::CheckExtraAddressElement2, &CProjectValidation::CheckPrecision})
        if ((this->*check)()) found = true;

    std::fputs("\n\n", log_);
    line(IDS_FIX_DASHES);
    std::fputs("\n\n", log_);
    std::fclose(log_);
    // Cleared so that the closed file is not kept as if it were still open.
    log_ = nullptr;
    return found ? 0 : 1;
}

// Formats a string resource with the arguments and writes it without adding a line break. The
// arguments are not checked against the text, so their number and types must fit its placeholders,
// which is why callers cast to int. A string that cannot be loaded writes nothing.
void CProjectValidation::line(UINT stringId, ...) {
    CString format;
    if (!format.LoadString(stringId)) return;
    CString text;
    va_list args;
    va_start(args, stringId);
    text.FormatV(format.GetString(), args);
    va_end(args);
    std::fputs(text.GetString(), log_);
}

void CProjectValidation::heading(UINT stringId) {
    line(stringId);
    line(IDS_FIX_DASHES);
}

void CProjectValidation::none() { line(IDS_FIX_NONE); }

void CProjectValidation::pageLine(int pageNumber) { line(IDS_FIX_PAGE_NUMBER, pageNumber); }

void CProjectValidation::fieldLine(int pageNumber, const tagFIELDREC& record) {
    pageLine(pageNumber);
    // Rows and columns are stored from 0 and logged from 1, so a field at row 0, column 4 is
    // reported at 1 and 5.
    line(IDS_FIX_FIELD_AT, record.row + 1, record.column + 1);
}

// Every later object with the number of an earlier one takes the lowest
// number that no object uses, searched from a start that moves past each
// number given.
bool CProjectValidation::CheckDuplicateNumbers() {
    heading(IDS_FIX_HEADING_DUPLICATE_IDS);
    CObDataChunkVector objects;
    // Gathers the objects once; the loops below then compare each object with those behind it, so
    // the first holder of a number keeps it.
    chunks_.CountObjectUses(objects);
    DWORD start = 1;
    bool found = false;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i] == nullptr) continue;
        for (std::size_t j = i + 1; j < objects.size(); ++j) {
            CObDataChunk* later = objects[j];
            if (later == nullptr || later->GetNumber() != objects[i]->GetNumber()) continue;
            const DWORD old = later->GetNumber();
            // The search covers the whole document, so the new number cannot collide with an
            // object further down the list. If 5 occurs three times and 1 to 4 are free, the
            // second holder gets 1 and the third gets 2.
            const DWORD given = CObDataChunk::GetFreeObjectNumber(&chunks_, start);
            later->SetNumber(given);
            start = given + 1;
            line(IDS_FIX_DUPLICATE_ID, static_cast<int>(old), static_cast<int>(given));
            std::fputs("\n", log_);
            found = true;
        }
    }
    if (!found) none();
    return found;
}

bool CProjectValidation::CheckEmptyTexts() {
    heading(IDS_FIX_HEADING_EMPTY_TEXTS);
    bool found = false;
    for (CPageData* page : chunks_.chunks.pages) {
        if (page == nullptr) continue;
        bool removed = false;
        for (CObDataChunk* object : page->GetList(model::PageList::StaticTexts)) {
            // The cast gives null for other object types and for empty entries, so both are
            // skipped.
            auto* text = dynamic_cast<CStaticText*>(object);
            if (text == nullptr || !IsEmptyInEveryLanguage(*text)) continue;
            const model::Point cell = text->GetPositionInCells();
            pageLine(page->GetPageNumber());
            line(IDS_FIX_TEXT_AT, cell.y, cell.x);
            // The text is only marked here. Removing it at once would change the list while the
            // loop is still walking through it.
            text->SetValid(FALSE);
            removed = true;
        }
        // Takes out the marked texts in one go after the page's loop has ended. From here on
        // pointers to them must not be used.
        if (removed) page->RemoveInvalidObjects(&chunks_);
        found = found || removed;
    }
    if (!found) none();
    return found;
}

// Every field of a page of the document, with its page.
template <typename Visit>
static void ForEachField(CDocumentChunks& chunks, Visit visit) {
    // The visitor gets the live record, so what it writes goes straight into the document. It must
    // not add or remove pages or fields, because the lists are being walked at that moment.
    for (CPageData* page : chunks.chunks.pages) {
        if (page == nullptr) continue;
        for (CObDataChunk* object : page->GetList(model::PageList::Fields)) {
            auto* field = dynamic_cast<CFieldRec*>(object);
            if (field != nullptr && field->GetFieldRecord() != nullptr) visit(*page, *field, *field->GetFieldRecord());
        }
    }
}

bool CProjectValidation::CheckNumericBases() {
    heading(IDS_FIX_HEADING_NUMERIC_BASE);
    bool found = false;
    ForEachField(chunks_, [&](CPageData& page, CFieldRec& field, tagFIELDREC& record) {
        // Picks numbers with a width and neither base bit: display flags of 0x01 qualify, 0x09
        // does not because bit 0x08 is set.
        if (!IsOrdinaryNumber(record) || (record.display.flags & kNumericBaseBits) != 0) return;
        drivers_.FixNumericBase(field);
        pageLine(page.GetPageNumber());
        line(IDS_FIX_FIELD_AT, record.row, record.column);
        found = true;
    });
    if (!found) none();
    return found;
}

bool CProjectValidation::CheckAlarmColours() {
    heading(IDS_FIX_HEADING_ALARM_COLOURS);
    bool found = false;
    // The colours are looked at only on displays with enhanced alarms; on others the check reports
    // that nothing was found.
    if ((model::CurrentDisplayRecord().displayFlags & DISPLAY_FLAG_ENHANCED_ALARMS) != 0) {
        for (CAlarmGroupData* alarmClass : chunks_.alarms.GetClasses()) {
            if (alarmClass == nullptr) continue;
            // Points into the class's own image, so the colour written below is stored in the
            // document.
            BYTE* colours = reinterpret_cast<BYTE*>(&alarmClass->GetImage()) + kClassColours;
            // The pairs are normal (0, 1) and acknowledged (2, 3). Only a pair with both bytes
            // zero is changed: 0, 0, 7, 0 becomes 0, 15, 7, 0, and the second pair stays because
            // its text colour is set.
            for (int pair : {0, 2}) {
                if (colours[pair] != 0 || colours[pair + 1] != 0) continue;
                colours[pair + 1] = kDefaultBackground;
                found = true;
            }
        }
    }
    // One line stands for the whole check, however many classes were changed.
    if (found)
        line(IDS_FIX_ALARM_BACKGROUND);
    else
        none();
    return found;
}

// Makes two passes under one heading: first the limits the plug-in corrects, then the scaled flags
// on the extra addresses of scaled or indexed fields. A field that needs both repairs is logged
// twice.
bool CProjectValidation::CheckLimitsAndScaling() {
    heading(IDS_FIX_HEADING_LIMITS);
    bool found = false;
    ForEachField(chunks_, [&](CPageData& page, CFieldRec& field, tagFIELDREC& record) {
        if (!ShowsNumber(record) || HoldsNoLimits(record)) return;
        DWORD minimum = record.display.minimum, maximum = record.display.maximum;
        if (!drivers_.ValidateLimits(field, minimum, maximum)) return;
        // The plug-in also answers for limits that are already right, so equal values end the
        // visit without a log line.
        if (minimum == record.display.minimum && maximum == record.display.maximum) return;
        record.display.minimum = minimum;
        record.display.maximum = maximum;
        fieldLine(page.GetPageNumber(), record);
        found = true;
    });
    ForEachField(chunks_, [&](CPageData& page, CFieldRec&, tagFIELDREC& record) {
        // The order of the tests matters, since ClearScaledExtras changes the record and must run
        // only for fields of the right kind.
        if (!IsScaledOrIndexed(record) || !ClearScaledExtras(record)) return;
        fieldLine(page.GetPageNumber(), record);
        found = true;
    });
    if (!found) none();
    return found;
}

bool CProjectValidation::CheckDataFormats() {
    heading(IDS_FIX_HEADING_DATA_FORMATS);
    bool found = false;
    ForEachField(chunks_, [&](CPageData& page, CFieldRec& field, tagFIELDREC& record) {
        // Class 6 is left out here, although its limits are checked above.
        if (!ShowsNumber(record) || HoldsNoLimits(record) || record.fieldClass == 6) return;
        if (!drivers_.ResetInvalidDataFormat(field)) return;
        fieldLine(page.GetPageNumber(), record);
        found = true;
    });
    if (!found) none();
    return found;
}

bool CProjectValidation::CheckIndexFields() {
    heading(IDS_FIX_HEADING_INDEX_FIELDS);
    bool found = false;
    ForEachField(chunks_, [&](CPageData& page, CFieldRec&, tagFIELDREC& record) {
        if (!IsIndexField(record) || !ClearScaledExtras(record)) return;
        fieldLine(page.GetPageNumber(), record);
        found = true;
    });
    if (!found) none();
    return found;
}

// A report only: fixed-font touch cells no higher than a character cell.
bool CProjectValidation::CheckFixedFontTouchCells() {
    heading(IDS_FIX_HEADING_TOUCH_HEIGHT);
    line(IDS_FIX_TOUCH_HEIGHT_HELP);
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    // The cell sizes are used as divisors below, so a panel description that gives 0 is raised to
    // 1.
    const int cellWidth = std::max(1, panel.CharWidth()), cellHeight = std::max(1, panel.CharHeight());
    bool found = false;
    const auto visit = [&](CPageData& page, bool special) {
        for (CObDataChunk* object : page.GetList(model::PageList::TouchCells)) {
            auto* cell = dynamic_cast<CTouchCellData*>(object);
            // Time boxes are passed over on ordinary pages but checked on special pages.
            if (cell == nullptr || (!special && dynamic_cast<CTimeBoxData*>(cell) != nullptr)) continue;
            const model::Rect rect = cell->GetRect();
            if (!IsTooLowFixedFontCell(*cell, cellHeight)) continue;
            if (special)
                line(IDS_FIX_SPECIAL_PAGE_NUMBER, model::SpecialPageCodeFromCommand(page.GetPageNumber()));
            else
                pageLine(page.GetPageNumber());
            // Pixels become character cells counted from 1: with a cell height of 16, a top edge
            // at 35 gives 35 / 16 + 1 = 3.
            line(IDS_FIX_TOUCH_AT, rect.top / cellHeight + 1, rect.left / cellWidth + 1);
            found = true;
        }
    };
    for (CPageData* page : chunks_.chunks.pages)
        if (page != nullptr) visit(*page, false);
    for (CPageData* page : chunks_.chunks.specialPages)
        if (page != nullptr) visit(*page, true);
    if (!found) none();
    // Nothing is changed, yet a low cell counts as a finding and makes Run return 0.
    return found;
}

bool CProjectValidation::CheckExtraAddressElement2() {
    heading(IDS_FIX_HEADING_EXTRA_ADDRESS);
    bool found = false;
    ForEachField(chunks_, [&](CPageData& page, CFieldRec& field, tagFIELDREC& record) {
        // The cheap test on the record comes first, so the plug-in is loaded only for value fields
        // that show a number and have a width.
        if (!IsOrdinaryNumber(record) || !drivers_.FixExtraAddressElement2(field)) return;
        fieldLine(page.GetPageNumber(), record);
        found = true;
    });
    if (!found) none();
    return found;
}

// Fixed-point fields keep at most width - 2 decimals.
bool CProjectValidation::CheckPrecision() {
    heading(IDS_FIX_HEADING_PRECISION);
    bool found = false;
    ForEachField(chunks_, [&](CPageData& page, CFieldRec& field, tagFIELDREC& record) {
        if (record.fieldClass != kFieldClassValue || !ShowsNumber(record) || (record.display.flags & kFixedPoint) == 0 ||
            record.width < 3)
            return;
        // A width of 6 allows 4 decimals, so 5 is lowered to 4 and 3 is kept. The width is at
        // least 3 here, so at least one decimal remains allowed.
        const int most = record.width - 2;
        if (record.display.decimals <= most) return;
        record.display.decimals = static_cast<BYTE>(most);
        // This line names the field by its object number and not by its position, as the number is
        // what the duplicate check has made unique.
        line(IDS_FIX_PAGE_OBJECT, page.GetPageNumber(), static_cast<int>(field.GetNumber()));
        found = true;
    });
    if (!found) none();
    return found;
}
