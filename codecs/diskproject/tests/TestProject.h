// A synthetic project image for the codec tests, and the codec loaded as the
// editor loads it.
#pragma once

#include <string>
#include <vector>

#include "P32MPRJ200.h"
#include "win32/types.h"

struct sPROJECT;

namespace mprjtest {

struct Codec {
    Codec();
    ~Codec();
    GETPROJECTPROC getProject = nullptr;
    GETPROJECTEXTPROC getProjectExt = nullptr;
    SAVEPROJECTPROC saveProject = nullptr;
    SAVEPROJECTELEMENTPROC saveElement = nullptr;
    GETPROJECTELEMENTPROC getElement = nullptr;
    READDIBFOLDERPROC readDibFolder = nullptr;
    HMODULE module = nullptr;
};

struct ProjectOptions {
    int pages = 2;
    int languages = 1;
    bool picture = false;
    bool full = false;  // every optional block
    bool badTagName = false;  // a touch tag name with a blank
    bool everyTouchKind = false;  // the touch list also holds a record of every kind, 0 to 11
};

// A new project record (handle) built from the options.
HGLOBAL BuildProject(const ProjectOptions& options);
sPROJECT* Lock(HGLOBAL project);
sPROJECTREF Handle(HGLOBAL block);

// The body of a project, or empty when saving failed.
std::vector<BYTE> Save(const Codec& codec, HGLOBAL project);
HGLOBAL Load(const Codec& codec, const std::vector<BYTE>& body, const char* options = nullptr);

// The text of a string reference of the project.
std::string Text(sPROJECT* project, WORD reference);





}  // namespace mprjtest
