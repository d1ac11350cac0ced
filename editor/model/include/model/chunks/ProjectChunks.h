// The chunks a document builds from its project image and commits back: the
// TrueType table, the project font, the languages, the pages and special
// pages with their objects, the bitmap list, the internal controller
// transfer settings and the alarm options. Build follows the order in which
// the image's blocks depend on each other; Commit writes every chunk back in
// one of the two page layouts. Chunks of other parts of the editor (fields,
// touch objects, macros, the panel setup) join through their own code.
#pragma once

#include "model/alarms/AlarmOptions.h"
#include "model/pages/BitmapData.h"
#include "model/text/FontData.h"
#include "model/project/ForthTransferData.h"
#include "model/project/MLImp.h"
#include "model/pages/PageVector.h"
#include "model/panel/PanelDisplayData.h"
#include "model/pages/SpecialPages.h"
#include "model/text/TTFData.h"
#include "model/project/TargetSetupData.h"
#include "pavimomodel_export.h"

namespace model {

// Commit modes: the per-kind layout of character-based panels and the
// object-list layout of pixel-addressed ones.
inline constexpr int kCommitPerKind = 3;
inline constexpr int kCommitObjectLists = 4;

class PAVIMOMODEL_EXPORT ProjectChunks {
public:
    ProjectChunks() = default;
    ProjectChunks(const ProjectChunks&) = delete;
    ProjectChunks& operator=(const ProjectChunks&) = delete;
    ~ProjectChunks();

    void Build(sPROJECT& project);
    // False when memory runs out on the way.
    bool Commit(sPROJECT& project, int mode);
    // Forgets every chunk (the image stays as it is).
    void Clear();
    // Gives every page and special page its SVG file in the project's folder
    // (folder and base name of the project path); the next commit writes
    // the files of the pages that hold SVG shapes. An empty text: none.
    void AssignSvgPaths(const std::string& folderAndBase);
    // The panel font that keeps the large texts in the cells; null: none.
    const CFontData* LargeTextFont() const;

    CTTFTable trueTypeFonts;
    CFontData font;
    CEnhMLImp languages;
    CPageVector pages;
    CSpecialPageVector specialPages;
    CBitmapDB bitmaps;
    CForthTransferData forthTransfer;
    CAlarmOptions alarmOptions;
    // Attached to the image's setup record and to the application's current
    // display record while the chunks are built.
    CTargetSetupData targetSetup;
    CPanelDisplayData panelModel{&CurrentDisplayRecord()};
};

// The image's 13-byte panel setup extension (through the setup block) and
// its 131-byte panel model block; null when the image has none.
PAVIMOMODEL_EXPORT BYTE* GetSetupExtension(const sPROJECT& project);
PAVIMOMODEL_EXPORT BYTE* GetPanelModelBlock(const sPROJECT& project);

// The image's TrueType table, through the setup block; null without one.
sTTFTABLE* GetTrueTypeTable(const sPROJECT& project, bool create);

}  // namespace model
