#pragma once
#include "mirnetopcserver_export.h"
// The configuration as the XML file the OPC configurator reads: devices,
// their groups as folders and their tags as data items, one element per
// line group, lines ending in CR LF.

#include <opccore/TagTree.h>

#include <afx/CString.h>

#include <cstdio>
#include <string>

class MIRNETOPCSERVER_EXPORT CXmlConfigWriter {
public:
    CXmlConfigWriter(const CString& path, OTagGroup* root);
    // 1 when the file was made and written whole; 0 when it could not be
    // made or a write failed (what was written stays).
    int Write();

private:
    void WriteNode(OTagGroup& group);
    void WriteDevice(ODevice& device);
    void WriteTag(OMirNETDemoTag& tag);
    void Put(const std::string& text);
    std::string Indent() const;

    CString m_strPath;
    OTagGroup* m_pRoot;
    int m_nDepth = 0;
    std::string m_text;  // the file, made whole at the end of Write
};
