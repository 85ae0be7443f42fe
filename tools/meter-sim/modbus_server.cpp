#include "modbus_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <string>
#include <system_error>

namespace meter_sim {

namespace {

constexpr const char* listen_address = "127.0.0.1";
constexpr int listen_backlog = 8;

std::uint16_t bound_port(int socket_fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::system_error(errno, std::generic_category(), "getsockname");
    }
    return ntohs(address.sin_port);
}

}  // namespace

ModbusServer::ModbusServer(const SimulatorOptions& options, EventLoop& loop, int stop_fd)
    : loop_(loop),
      stop_fd_(stop_fd),
      context_(modbus_new_tcp(listen_address, options.port)),
      registers_(options),
      faults_(options) {
    if (!context_) {
        throw std::system_error(errno, std::generic_category(), "modbus_new_tcp");
    }
    listener_ = UniqueFd(modbus_tcp_listen(context_.get(), listen_backlog));
    if (!listener_.valid()) {
        throw std::system_error(
            errno, std::generic_category(),
            std::string("cannot listen on ") + listen_address + ":" + std::to_string(options.port));
    }
    port_ = bound_port(listener_.get());
    loop_.watch(listener_.get(), [this] { accept_client(); });
}

ModbusServer::~ModbusServer() {
    loop_.unwatch(listener_.get());
    loop_.unwatch(client_.get());
}

void ModbusServer::accept_client() {
    const int fd = ::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return;  // the client gave up before we took it; wait for the next
    }
    client_ = UniqueFd(fd);
    modbus_set_socket(context_.get(), fd);
    loop_.unwatch(listener_.get());
    loop_.watch(fd, [this] { serve_request(); });
}

void ModbusServer::serve_request() {
    std::array<std::uint8_t, MODBUS_TCP_MAX_ADU_LENGTH> frame{};
    const int length = modbus_receive(context_.get(), frame.data());
    if (length < 0) {
        end_connection();  // closed by the client, or a frame no meter would understand
    } else if (length > 0) {
        answer(std::span(frame).first(static_cast<std::size_t>(length)));
    }
}

void ModbusServer::end_connection() {
    loop_.unwatch(client_.get());
    modbus_set_socket(context_.get(), -1);
    client_.reset();
    loop_.watch(listener_.get(), [this] { accept_client(); });
}

void ModbusServer::answer(std::span<const std::uint8_t> frame) {
    if (faults_.drop_next_request()) {
        return;
    }
    if (faults_.reply_delay().count() > 0 && wait_readable(stop_fd_, faults_.reply_delay())) {
        return;  // stopping: the loop ends on the same signal
    }
    const ModbusRequest request = parse_request(frame, modbus_get_header_length(context_.get()));
    auto exception = faults_.forced_exception(request);
    if (!exception) {
        exception = refusal_for(request);
    }
    if (exception) {
        modbus_reply_exception(context_.get(), frame.data(), *exception);
        return;
    }
    registers_.refresh_mapped_values();
    modbus_reply(context_.get(), frame.data(), static_cast<int>(frame.size()),
                 registers_.mapping());
}

}  // namespace meter_sim
