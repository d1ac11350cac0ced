// Fuzzes what a local server reads from its clients: the input is the byte
// stream a client sends on its connection (messages, their arguments, the
// interface pointers inside them). A bad message must end the connection and
// let go of everything it held, never crash the server or leak a reference.
#include "ServedObject.h"

#include <com/localserver.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace {

channelfuzz::ServedObject g_object;

void writeInput(int socket, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0) break;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    ::shutdown(socket, SHUT_WR);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
    com::localserver::serve(ends[0], &g_object);
    std::thread writer(writeInput, ends[1], data, size);
    // Whatever the server answers is read and dropped until it closes.
    char answer[4096];
    while (::recv(ends[1], answer, sizeof answer, 0) > 0) {
    }
    writer.join();
    ::close(ends[1]);
    // The connection's threads let go of the object as they finish.
    for (int i = 0; g_object.references != 1; ++i) {
        if (i == 100000) {
            std::fprintf(stderr, "references left held: %ld\n", static_cast<long>(g_object.references));
            std::abort();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return 0;
}
