// What the sheet tables ask of a saved project: its files byte for byte
// against another save, and the project a download of it gives the panel.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../EditorFixture.h"
#include "../PanelImageFiles.h"
#include "shell/project/ProjectData.h"

namespace pavimoinput {

inline std::vector<char> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The project's files of two saves, byte for byte: false, with a failure
// naming each file and its first differing bytes, when they differ.
inline bool expectSameFiles(const std::filesystem::path& saved, const std::filesystem::path& again,
                            const std::string& what) {
    bool same = true;
    for (const auto& entry : std::filesystem::directory_iterator(saved.parent_path())) {
        // A save keeps the file it replaces as the backup.
        if (entry.path().extension() == ".bak") continue;
        const auto a = bytesOf(entry.path()), b = bytesOf(again.parent_path() / entry.path().filename());
        if (a == b) continue;
        same = false;
        std::ostringstream bytes;
        for (std::size_t at = 0, shown = 0; at < std::min(a.size(), b.size()) && shown < 8; ++at)
            if (a[at] != b[at])
                bytes << " " << at << ": " << int(BYTE(a[at])) << " -> " << int(BYTE(b[at])), ++shown;
        ADD_FAILURE() << what << ": " << entry.path().filename() << " differs (sizes " << a.size() << " and "
                      << b.size() << "), at" << bytes.str();
    }
    return same;
}

// The saved project as a download carries it: its panel image, as the panel
// keeps it, written to `rom` and opened again as a project. `beforeOpen` runs
// just before the image is opened (to answer a dialog the open shows). Null,
// with the failure added, where the project or its image does not open; the
// caller closes the document it gets.
inline CPavimoDoc* openAsDownloaded(CPavimoApp& app, const std::filesystem::path& project,
                                    const std::filesystem::path& rom, const std::function<void()>& beforeOpen = {}) {
    app.OpenDocumentFile(project.string().c_str());
    CPavimoDoc* doc = app.GetCurrentDoc();
    if (doc == nullptr) {
        ADD_FAILURE() << project << " does not open here";
        return nullptr;
    }
    doc->SetImageExport(TRUE);
    doc->CommitToImage(doc->GetCommitTarget());
    doc->SetImageExport(FALSE);
    const std::vector<BYTE> image = shelltest::encodeImage(g_hProject);
    doc->OnCloseDocument();
    if (image.empty()) {
        ADD_FAILURE() << "no panel image of " << project;
        return nullptr;
    }
    shelltest::writeFile(rom, shelltest::romFileOf(image));
    if (beforeOpen) beforeOpen();
    app.OpenDocumentFile(rom.string().c_str());
    CPavimoDoc* panel = app.GetCurrentDoc();
    if (panel == nullptr || !panel->HasProject()) {
        ADD_FAILURE() << "the panel image of " << project << " does not open";
        return nullptr;
    }
    return panel;
}

}  // namespace pavimoinput
