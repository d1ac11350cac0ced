// Projects through the image codec as a download and an upload pass them,
// with the field stub plug-in as the controller: for the round-trip test of
// the synthetic project and the codec's benchmark.
#pragma once

#include <cstdint>
#include <vector>

#include "CodecTestSupport.h"
#include "testsupport/SyntheticProject.h"
#include "win32/types.h"

namespace savegettest {

// The field stub with the extension query of ordinal 75.
inline constexpr const char* kFieldPlugin = "SaveGetFieldDriverExtension.dll";

// The synthetic project that the upload gives back whole: every field kind,
// value texts, sub-fields and page texts in two languages, recipe pages with
// their values, object bindings, text table, list block and the plug-in
// extension record. The round-trip test and the benchmark both use it, so the benchmark times complete work.
testsupport::SyntheticProjectSpec RoundTripSpec(int pages, std::uint32_t seed);

// Adds what the synthetic project leaves out: the report folder (printer,
// triggers, reports with header, footer and print records), the tag list,
// transfer jobs, the extra reserved data area record, the tag database
// binding (named lists) and the double-protocol values. The blocks are the
// project's, released with it. Their controller references are the field
// stub's, or, given `addresses`, those in turn.
void AddControllerListsAndReports(HGLOBAL project, const std::vector<uPLCADR>& addresses = {});
// Adds the character font (cells of 8 x 8 pixels, two glyphs) and a second
// picture table that names the synthetic project's pictures with one
// placement each, as the editor prepares them for a download: the image
// then holds the picture block and the bitmap table.
void AddPictureBlockAndBitmaps(HGLOBAL project);
// What the editor does with an uploaded project before its next download:
// the second picture table takes the bitmaps of the first (`share`), and
// gives them back before the project is released (`share` false).
void SharePictureBitmaps(HGLOBAL project, bool share);
// The option flag A that asks for full picture records.
inline constexpr BYTE kOptionFullPictureRecords = 0x02;

// Adds a plug-in extension record in the reference plug-in's address form
// (data block at 0, offset at 1-2, format at 3, bit at 4, area at 5-6) for
// its test build with the extension query, which places a reference by its
// data block (group) and offset (slot): group 0 reserves its first K = 8
// slots and holds two reference pairs (a word and a bit); group 1 holds a
// slot item and a slot item with a pair. What an upload gives back: K 8, the
// reserved bytes 0xFF, values below 256.
void AddExtensionRecord(HGLOBAL project);
inline constexpr const char* kExtensionPlugin = "SaveGetReferenceExtension.dll";

// The option flags A that ask for the report folder and the named lists.
inline constexpr BYTE kEveryElementFlags = kOptionReportFolder | kOptionNamedLists;

// An image as if encoded at time 0: its encoding time cleared and its first
// block's checksum made again, so two encodings of a project compare equal.
std::vector<BYTE> WithoutEncodingTime(std::vector<BYTE> image);

class ImageSession {
public:
    // Through the field stub with the extension query, or `plugin`.
    explicit ImageSession(const char* plugin = kFieldPlugin);
    ~ImageSession();
    ImageSession(const ImageSession&) = delete;
    ImageSession& operator=(const ImageSession&) = delete;

    // SaveProject of a project handle: its result, and the image handle
    // (the caller's) or 0.
    LONG save(HGLOBAL project, HGLOBAL& image);
    // GetProject of an image block: the new project handle or 0.
    HGLOBAL upload(HGLOBAL image);
    // Gives the project the smallest panel memory that holds its image with
    // a quarter to spare, so the buffer the codec fills fits the image;
    // false when the image does not fit the largest memory code.
    bool fitPanelMemory(HGLOBAL project);
    // The download's callbacks (option flags and the like).
    SaveCallbacks& saveCallbacks() { return callbacks_; }

    Codec codec;

private:
    SaveCallbacks callbacks_{};
    saveget::UploadCallbacks uploadCallbacks_{};
    BYTE capability_[200] = {};
    HGLOBAL result_ = 0;
};

}  // namespace savegettest
