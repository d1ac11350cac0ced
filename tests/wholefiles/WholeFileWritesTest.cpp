// Every writer of a user's file, cut short by a full disk: the file that was
// there stays byte for byte, no temporary file is left beside it, the writer
// says it failed, and the next write once there is room makes the whole file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DOMDocument.h"
#include "DOMElement.h"
#include "LargeRecipeData.h"
#include "TextExport.h"
#include "afx/CMemFile.h"
#include "afx/CArchive.h"
#include "afxui/CDocument.h"
#include "afxui/SECUserTool.h"
#include "imaging/ImageFile.h"
#include "imaging/Picture.h"
#include "paint/CDIBSection.h"
#include "panelreports/PrinterFile.h"
#include "mcat/CCatalogue.h"
#include "projecttext/CsvFile.h"
#include "testsupport/CutWrite.h"
#include "testsupport/TempFolder.h"
#include "win32ui/testing.h"

namespace {

namespace fs = std::filesystem;

// One way of writing a file, as a table row. The name only labels failures, while write makes the
// whole file at the path for the given round and returns true only when the writer reported
// success.
struct Writer {
    const char* name;
    testsupport::FileWriter write;
};

// Round 0 gives 6000 times 'a' and round 1 gives 6000 times 'b', so the contents of two rounds
// differ in every byte and a mixed file cannot pass for either.
std::string filler(int round) { return std::string(6000, static_cast<char>('a' + round)); }

// A document of the framework whose contents are one text.
class TextDocument : public CDocument {
public:
    std::string text;
    void Serialize(CArchive& ar) override {
        // Only storing is handled, because the test never loads the document; a loading archive
        // would leave text as it is.
        if (ar.IsStoring()) ar.Write(text.data(), static_cast<UINT>(text.size()));
    }
};

const std::vector<Writer>& writers() {
    // The table is built on the first call and then shared. Its functions capture nothing, so each
    // call creates its own writer object and no state passes from one round to the next.
    static const std::vector<Writer> rows = {
        {"a picture", [](const std::string& path, int round) {
             CDIBSection picture;
             // A row of 64 pixels at 3 bytes is 192 bytes, already a multiple of four, so the
             // buffer of 64 * 64 * 3 bytes needs no row padding.
             std::vector<BYTE> bits(64 * 64 * 3, static_cast<BYTE>(round * 40));
             return picture.CreateBitmap(64, 64, 1, 24, bits.data()) && picture.Save(path.c_str());
         }},
        {"a BMP export", [](const std::string& path, int round) {
             imaging::Picture picture;
             picture.image = QImage(64, 64, QImage::Format_RGB32);
             picture.image.fill(round == 0 ? Qt::red : Qt::blue);
             picture.bits = 24;
             return imaging::saveBmp(picture, path, 24);
         }},
        {"the user tools", [](const std::string& path, int round) {
             SECUserTool tool;
             tool.menuText = filler(round).c_str();
             tool.command = "/usr/bin/true";
             return SaveUserToolFile(path, {tool}) != FALSE;
         }},
        {"a text export", [](const std::string& path, int round) {
             CCsvFile file(';');
             // The comma expression drops the result of WriteString and goes on with true, so an
             // error while writing has to show in the result of Close.
             return file.Open(path.c_str(), CFile::modeWrite) && (file.WriteString(filler(round).c_str()), true) &&
                    file.Close();
         }},
        {"large recipe data", [](const std::string& path, int round) {
             CLargeRecipeData data;
             // The added 1 keeps the bytes from being zero in round 0.
             data.m_data.assign(6000, static_cast<std::uint8_t>(round + 1));
             return data.Save(path);
         }},
        {"an exchanger's text export", [](const std::string& path, int round) {
             CMemFile text;
             const std::string lines = filler(round);
             text.Write(lines.data(), static_cast<UINT>(lines.size()));
             return SaveExportFile(text, path.c_str());
         }},
        {"a printer definition", [](const std::string& path, int round) {
             return WritePrinterFile(path, CPrinterDef(filler(round)));
         }},
        {"an SVG document", [](const std::string& path, int round) {
             DOMDocument document;
             auto* element = new DOMElement("text");
             element->setAttribute("body", filler(round).c_str());
             document.appendChild(element);
             return document.save(path.c_str()) == 1;
         }},
        {"a framework document", [](const std::string& path, int round) {
             // Catches the message box of a failed save, so it has to exist before OnSaveDocument
             // runs.
             win32::MessageBoxSink boxes;
             TextDocument document;
             document.text = filler(round);
             document.SetModifiedFlag(TRUE);
             // A save counts as successful only if it also cleared the modified flag. After a
             // failure the flag must still be set and exactly one box must have been shown.
             if (document.OnSaveDocument(path.c_str())) return document.IsModified() == FALSE;
             EXPECT_TRUE(document.IsModified()) << "a failed save forgot the changes";
             EXPECT_EQ(boxes.shown().size(), 1u) << "the failed save was not shown";
             return false;
         }},
        {"a catalogue", [](const std::string& path, int round) {
             CCatalogue catalogue;
             catalogue.m_strPath = path.c_str();
             auto* object = new CCatalogueOb(catalogue.m_strPath);
             object->SetLabel("Valve");
             object->SetIconBytes(std::vector<BYTE>(6000, static_cast<BYTE>(round + 1)), {}, 32);
             object->SetData({0xC123, "Valve data", "dat", {1, 2, 3}, ""});
             catalogue.InsertAt(0, object);
             return catalogue.Save() != FALSE;
         }},
    };
    return rows;
}

TEST(WholeFileWrites, AWriteTheDiskCutsShortLeavesTheFileThatWasThere) {
    for (const Writer& writer : writers()) {
        // Adds the writer's name to each failure message, since all rows run through the same
        // check.
        SCOPED_TRACE(writer.name);
        // A new folder for each writer, so a file left behind by one cannot be blamed on the next.
        testsupport::TempFolder folder;
        testsupport::expectACutWriteKeepsTheFile(folder.path() / "kept.file", writer.write);
    }
}

}  // namespace
