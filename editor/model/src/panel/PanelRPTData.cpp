/*
 * Keeps a panel's pass-through settings in one record and carries them between the editor and the
 * project image. Numbers are copied field by field, while the texts live in the image as string
 * references: loading reads them into fixed buffers, storing removes the old string and checks the
 * new text in. The caret conversions turn a carriage return into the visible pair ^M and back, on
 * a string or on a buffer in place.
 */
#include "model/panel/PanelRPTData.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "StringFolder.h"
#include "sPROJECT.h"

IMPLEMENT_DYNCREATE(CPanelRPTData, CDataChunk)

namespace {

// Indexes into the record's text array.
enum Text { kDial, kEscape, kHangUp };

void SetText(char (&buffer)[kPassThroughTextSize], const std::string& text) {
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
}

// Replaces every `from` by `to` in the text.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string result;
    // `from` must not be empty, or the position would stand still on a match. Replaced text is not
    // scanned again, as the search runs over the source only.
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, from.size(), from) == 0) {
            result += to;
            at += from.size();
        } else {
            result += text[at++];
        }
    }
    return result;
}

// The result may be longer than the source and is cut to the buffer: "ATD\r" becomes "ATD^M",
// which needs 6 bytes; with 5 it ends as "ATD^".
void ConvertInPlace(char* buffer, std::size_t size, std::string (*convert)(const std::string&)) {
    if (!buffer || size == 0) return;
    const std::string converted = convert(std::string(buffer, strnlen(buffer, size)));
    const std::size_t length = std::min(converted.size(), size - 1);
    std::memcpy(buffer, converted.data(), length);
    buffer[length] = '\0';
}

}  // namespace

// The base is default-constructed here, so its numbers are brought over by the qualified call,
// which stays with the base's version.
CPanelRPTData::CPanelRPTData(const CPanelRPTData& other) : record_(other.record_) { CDataChunk::CopyNumbers(other); }

// Assigns the record only; the base's numbers travel through CopyNumbers.
CPanelRPTData& CPanelRPTData::operator=(const CPanelRPTData& other) {
    record_ = other.record_;
    return *this;
}

void CPanelRPTData::CopyNumbers(const CDataChunk& other) {
    CDataChunk::CopyNumbers(other);
    // A chunk of another type leaves the record as it is.
    if (const auto* settings = dynamic_cast<const CPanelRPTData*>(&other)) *this = *settings;
}

void CPanelRPTData::SetDefaults() {
    record_ = sPASSTHROUGH{};
    record_.baudRate = 9600;
    record_.dataBits = 8;
    record_.stopBits = 1;
    SetText(record_.texts[kDial], "ATD\r");
    SetText(record_.texts[kEscape], "+++");
    SetText(record_.texts[kHangUp], "ATH0\r");
}

// The description is not consulted: a reset gives the fixed defaults, and without one the settings
// stay.
BOOL CPanelRPTData::ReadModelDescription(const model::CPanelFile&, int, BOOL reset) {
    if (reset) SetDefaults();
    return TRUE;
}

BOOL CPanelRPTData::ReadModelDescriptionFile(const std::string&, int, BOOL reset) {
    if (reset) SetDefaults();
    return TRUE;
}

BOOL CPanelRPTData::LoadFromImage(sPROJECT& project, const sPASSTHROUGHIMAGE& record) {
    record_.mode = record.mode;
    record_.baudRate = record.baudRate;
    record_.parity = record.parity;
    record_.dataBits = record.dataBits;
    record_.stopBits = record.stopBits;
    record_.modem = record.modem;
    record_.networkDelay = record.networkDelay;
    for (int i = 0; i < kPassThroughTexts; ++i) {
        char text[kPassThroughTextSize] = {};
        // A zero reference leaves the text empty.
        if (record.texts[i]) RemoveString(record.texts[i], &project, text, sizeof text, FALSE);
        text[sizeof text - 1] = '\0';
        std::memcpy(record_.texts[i], text, sizeof text);
    }
    return TRUE;
}

BOOL CPanelRPTData::StoreIntoImage(sPROJECT& project, sPASSTHROUGHIMAGE& record) {
    record.mode = record_.mode;
    record.baudRate = record_.baudRate;
    record.parity = record_.parity;
    record.dataBits = record_.dataBits;
    record.stopBits = record_.stopBits;
    record.modem = record_.modem;
    record.networkDelay = record_.networkDelay;
    for (int i = 0; i < kPassThroughTexts; ++i) {
        // The old string is removed before its reference is overwritten below, the last moment at
        // which it is still known.
        if (record.texts[i]) RemoveString(record.texts[i], &project, nullptr, 0, TRUE);
        // The bounded length also covers a text that fills its buffer without a terminator.
        const std::string text(record_.texts[i], strnlen(record_.texts[i], kPassThroughTextSize));
        record.texts[i] = CheckStringIn(text.c_str(), &project);
    }
    return TRUE;
}

BOOL CPanelRPTData::LoadFromImage(const sPROJECT& project) {
    // Reading a text changes no reference count; the folder calls take the
    // project as their host all the same.
    auto& host = const_cast<sPROJECT&>(project);
    return LoadFromImage(host, host.passThrough);
}

BOOL CPanelRPTData::StoreIntoImage(sPROJECT& project) { return StoreIntoImage(project, project.passThrough); }

std::string CPanelRPTData::ControlToCaret(const std::string& text) { return ReplaceAll(text, "\r", "^M"); }
std::string CPanelRPTData::CaretToControl(const std::string& text) { return ReplaceAll(text, "^M", "\r"); }

void CPanelRPTData::ControlToCaret(char* buffer, std::size_t size) {
    // The cast picks the string overload, since the name alone is ambiguous between the two.
    ConvertInPlace(buffer, size, static_cast<std::string (*)(const std::string&)>(&CPanelRPTData::ControlToCaret));
}

void CPanelRPTData::CaretToControl(char* buffer, std::size_t size) {
    ConvertInPlace(buffer, size, static_cast<std::string (*)(const std::string&)>(&CPanelRPTData::CaretToControl));
}
