// Loaded into the meter simulator with LD_PRELOAD by the tests that must see a reply still on its
// way out: every send() on a TCP connection waits SLOW_TCP_SEND_MS milliseconds before its bytes
// go. Sends between local sockets, as the simulator's capture of a reply, keep their pace.
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

bool is_tcp(int fd) {
    int type = 0;
    socklen_t type_size = sizeof type;
    sockaddr_storage address{};
    socklen_t address_size = sizeof address;
    return ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &type_size) == 0 && type == SOCK_STREAM &&
           ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &address_size) == 0 &&
           (address.ss_family == AF_INET || address.ss_family == AF_INET6);
}

void send_slowly(int fd) {
    const char* delay = std::getenv("SLOW_TCP_SEND_MS");
    if (delay == nullptr || !is_tcp(fd)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
}

template <typename Call>
Call next_definition(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t send(int fd, const void* bytes, size_t length, int flags) {
    static const auto real = next_definition<ssize_t (*)(int, const void*, size_t, int)>("send");
    send_slowly(fd);
    return real(fd, bytes, length, flags);
}
