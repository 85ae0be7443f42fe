/*
 * Serves the simulated meter over Modbus TCP on the event loop. accept_client takes connections
 * until max_clients_ are open and then stops watching the listener; end_connection resumes
 * watching it. serve_request receives one request per readable event and lets the FaultPlan drop
 * or delay it. answer then takes the reply from captured_reply, which has libmodbus write into a
 * local socket pair, and alters, sends, repeats or closes as the faults say. All sockets share one
 * libmodbus context, so each use sets its socket first.
 */
#include "modbus_server.h"

#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "ipv4_socket.h"
#include "register_layout.h"

namespace meter_sim {

namespace {

constexpr int listen_backlog = 8;

// "answered 4/0x0000 x6": what became of a request, for --report-requests.
void report(std::string_view what, const ModbusRequest& request) {
    // The address is shown as four hex digits and the count in decimal.
    std::ostringstream line;
    line << what << ' ' << static_cast<int>(request.function) << "/0x" << std::hex << std::setw(4)
         << std::setfill('0') << request.address << std::dec << " x" << request.count;
    // Flushed at once so a test watching standard error sees each line as it happens.
    std::cerr << line.str() << std::endl;
}

}  // namespace

// Members initialise in declaration order, so port_ reads listener_ after it is bound. The
// listening socket comes from listen_tcp, and context_ only frames requests and replies.
ModbusServer::ModbusServer(const SimulatorOptions& options, MeterRegisters& registers,
                           FaultPlan& faults, EventLoop& loop)
    : loop_(loop),
      registers_(registers),
      faults_(faults),
      reply_unit_(options.reply_unit),
      context_(modbus_new_tcp(nullptr, options.port)),
      listener_(listen_tcp(options.bind_address, options.port, listen_backlog)),
      max_clients_(options.clients),
      port_(bound_port(listener_.get())),
      report_requests_(options.report_requests) {
    if (!context_) {
        throw std::system_error(errno, std::generic_category(), "modbus_new_tcp");
    }
    std::array<int, 2> pair{};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair.data()) != 0) {
        throw std::system_error(errno, std::generic_category(), "socketpair");
    }
    capture_sender_ = UniqueFd(pair[0]);
    capture_receiver_ = UniqueFd(pair[1]);
    loop_.watch(listener_.get(), [this] { accept_client(); });
}

ModbusServer::~ModbusServer() {
    loop_.unwatch(listener_.get());
    for (const auto& [fd, client] : clients_) {
        loop_.unwatch(fd);
    }
}

void ModbusServer::accept_client() {
    const int fd = ::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return;  // the client gave up before we took it; wait for the next
    }
    clients_[fd] = Client{UniqueFd(fd), ++clients_taken_};
    // At the limit, new connections wait in the listen backlog until end_connection watches the
    // listener again.
    if (clients_.size() == max_clients_) {
        loop_.unwatch(listener_.get());
    }
    loop_.watch(fd, [this, fd] { serve_request(fd); });
}

void ModbusServer::serve_request(int fd) {
    std::array<std::uint8_t, MODBUS_TCP_MAX_ADU_LENGTH> frame{};
    modbus_set_socket(context_.get(), fd);
    const int length = modbus_receive(context_.get(), frame.data());
    if (length < 0) {
        end_connection(fd);  // closed by the client, or a frame no meter would understand
        return;
    }
    const auto received = std::span(frame).first(static_cast<std::size_t>(length));
    const ModbusRequest request = parse_request(received, modbus_get_header_length(context_.get()));
    // A zero length gets no reply, and the connection stays open for the next request.
    if (length == 0) {
        return;
    }
    if (faults_.drops(request)) {
        if (report_requests_) report("dropped", request);
        return;
    }
    const auto delay = faults_.reply_delay(request);
    if (delay.count() == 0) {
        answer(fd, received);
        return;
    }
    // The client's next request waits in its socket until this one is answered.
    loop_.unwatch(fd);
    // The frame is copied because the receive buffer is gone by the time the timer fires. The
    // client is watched again only if the answer left its connection open.
    loop_.call_after(delay,
                     [this, fd, held = std::vector(received.begin(), received.end())]() mutable {
                         if (answer(fd, held)) {
                             loop_.watch(fd, [this, fd] { serve_request(fd); });
                         }
                     });
}

void ModbusServer::end_connection(int fd) {
    loop_.unwatch(fd);
    modbus_set_socket(context_.get(), -1);
    // Checked before the erase, because the listener was unwatched exactly when the count reached
    // max_clients_.
    if (clients_.size() == max_clients_) {
        loop_.watch(listener_.get(), [this] { accept_client(); });
    }
    clients_.erase(fd);
}

bool ModbusServer::answer(int fd, std::span<std::uint8_t> frame) {
    const ModbusRequest request = parse_request(frame, modbus_get_header_length(context_.get()));
    const auto close_after = faults_.close_after(request);
    std::vector<std::uint8_t> reply = captured_reply(frame);
    // A reply shorter than a transaction identifier means libmodbus wrote nothing to send, and the
    // connection stays open.
    if (reply.size() < 2) {
        return true;
    }
    if (faults_.zero_transaction_id()) {
        // The first two bytes of the MBAP header are the transaction identifier.
        reply[0] = 0;
        reply[1] = 0;
    }
    const bool sent = send_to_client(fd, reply);
    // Told only once the reply is with the client's connection, so that a test which stops the
    // meter and counts its replies counts none that never left.
    if (report_requests_) {
        // Index 7 follows the 7-byte MBAP header, and an exception reply sets bit 0x80 of its
        // function code.
        constexpr std::size_t function_byte = 7;
        const bool refused = reply.size() > function_byte && (reply[function_byte] & 0x80) != 0;
        report(!sent ? "unsent" : refused ? "refused" : "answered", request);
    }
    if (const auto repeat_after = faults_.repeat_after()) {
        // The reply is copied into the timer, which skips the send if the descriptor now belongs
        // to another client or to none.
        loop_.call_after(*repeat_after, [this, fd, reply, number = clients_.at(fd).number] {
            const auto client = clients_.find(fd);
            if (client != clients_.end() && client->second.number == number) {
                send_to_client(fd, reply);
            }
        });
    }
    if (!close_after) {
        return true;
    }
    // A zero delay closes at once and returns false, so the caller does not watch the descriptor
    // again.
    if (close_after->count() == 0) {
        end_connection(fd);
        return false;
    }
    loop_.call_after(*close_after, [this, fd, number = clients_.at(fd).number] {
        const auto client = clients_.find(fd);
        if (client != clients_.end() && client->second.number == number) {
            end_connection(fd);
        }
    });
    return true;
}

std::vector<std::uint8_t> ModbusServer::captured_reply(std::span<std::uint8_t> frame) {
    const int header_length = modbus_get_header_length(context_.get());
    const ModbusRequest request = parse_request(frame, header_length);
    // A forced exception wins over the layout's refusals, which in turn win over the Password
    // check.
    auto exception = faults_.forced_exception(request);
    if (!exception) {
        exception = refusal_for(request);
    }
    if (!exception) {
        exception = registers_.refusal_for_write(request);
    }
    // libmodbus answers with the unit of the request it is given.
    if (reply_unit_) {
        frame[static_cast<std::size_t>(header_length) - 1] = *reply_unit_;
    }
    modbus_set_socket(context_.get(), capture_sender_.get());
    if (exception) {
        modbus_reply_exception(context_.get(), frame.data(), *exception);
    } else {
        // The mapped values are refreshed before libmodbus reads the tables. After libmodbus has
        // applied any write, the Password register is reset to the configured state.
        registers_.refresh_mapped_values();
        modbus_reply(context_.get(), frame.data(), static_cast<int>(frame.size()),
                     registers_.mapping());
        registers_.restore_password_state();
        if (request.writes(network_parameters.first, network_parameters.count)) {
            // The meter keeps serving on its own address; tests read this line to see the write.
            std::cerr << registers_.network_settings().describe() << std::endl;
        }
    }

    std::vector<std::uint8_t> reply;
    std::array<std::uint8_t, MODBUS_TCP_MAX_ADU_LENGTH> chunk{};
    ssize_t received = 0;
    // Drains the capture pair without blocking until it is empty, so no bytes of this reply are
    // left over to prefix the next one.
    while ((received = ::recv(capture_receiver_.get(), chunk.data(), chunk.size(), MSG_DONTWAIT)) >
           0) {
        reply.insert(reply.end(), chunk.begin(), chunk.begin() + received);
    }
    return reply;
}

// MSG_NOSIGNAL turns a closed peer into a failed send instead of SIGPIPE, and a partial send
// counts as unsent.
bool ModbusServer::send_to_client(int fd, const std::vector<std::uint8_t>& reply) {
    // A client that has gone simply misses the reply.
    return ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(reply.size());
}

}  // namespace meter_sim
