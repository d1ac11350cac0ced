// The WMF reader on hostile bytes: the information, then the picture at a
// size kept small so that every input runs quickly.
#include <QGuiApplication>
#include <cstdint>
#include <span>

#include "MetafileConverter.h"
#include "imaging/Metafile.h"
#include "imagingconverter/MetafileConversion.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);  // fonts for the text records
    // The converters in this process, where their faults are found.
    imaging::setMetafileConverter(imaging::converter::convertMetafile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (imaging::metafileKind(bytes) != imaging::MetafileKind::Wmf) return 0;
    imaging::MetafileInfo info;
    if (!imaging::readMetafileInfo(bytes, info)) return 0;
    imaging::renderMetafile(bytes, info.size.boundedTo(QSize(64, 64)));
    return 0;
}
