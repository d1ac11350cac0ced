// The metafile converter program: a metafile the kit has checked on its
// standard input, its size and drawing (see convertMetafile) on its standard
// output; exit status 0 when it gave them. The kit bounds its time.
#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "imagingconverter/MetafileConversion.h"

namespace {

std::vector<std::uint8_t> readInput() {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(0, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return bytes;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

bool writeAll(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(1, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += written;
    }
    return true;
}

}  // namespace

int main() {
    imaging::converter::limitConverterMemory();
    const QByteArray result = imaging::converter::convertMetafile(readInput());
    // _Exit: what the converters leave allocated ends with the process, and
    // no leak report of theirs turns a good picture into a failure.
    std::_Exit(!result.isEmpty() && writeAll(result) ? 0 : 1);
}
