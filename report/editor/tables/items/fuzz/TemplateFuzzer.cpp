// Feeds hostile bytes to the template reader. It may refuse them only with
// an archive failure (or the not-a-template answer); nothing may crash,
// leak or read outside the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "TemplateSetup.h"
#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "afx/Exceptions.h"
#include "reportlayout/TemplateFile.h"
#include "reportshell/CFieldContainer.h"
#include "reportshell/CFontContainer.h"
#include "reporttableitems/TableItems.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    templatefuzz::PrepareOnce();
    // Keeps the table items' library loaded, so their classes are registered.
    (void)&tableitems::CreateTableItem;
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    templatefuzz::TemplateDocument document;
    reporttemplate::LoadedTemplate loaded;
    try {
        reporttemplate::LoadTemplate(ar, document, loaded);
    } catch (CArchiveException* e) {
        e->Delete();
        ar.Abort();
    }
    return 0;
}
