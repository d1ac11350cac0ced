#include "catalogues/CatalogueString.h"

#include "afxui/ResourceChain.h"

CString CatalogueString(UINT id) {
    char text[512] = {};
    AfxLoadString(id, text, sizeof text);
    return CString(text);
}
