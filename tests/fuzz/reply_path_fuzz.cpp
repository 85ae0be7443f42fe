// The reply path under a fuzzer: a connected window on virtual time gets arbitrary stream bytes,
// datagrams, the meter's answers, exception replies, connects that come up or fail and time
// steps, mixed with the user's tab switches, CONNECT and DISCONNECT, address edits and failing
// sends, on any tab, and with what the user does on the pages of tabs 0, 2 and 3 and in the
// small windows.
#include <unistd.h>

#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "connection/start_up.h"
#include "connection/window_events.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_meter.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/meter_socket.h"
#include "fuzz/page_user.h"
#include "fuzz/window_invariants.h"
#include "log/log_location.h"
#include "modbus/request_frames.h"
#include "support/modbus_replies.h"
#include "support/recording_dialogs.h"
#include "support/virtual_loop.h"
#include "transport/meter_connection.h"
#include "window/main_window.h"

namespace tarvik::fuzzing {

namespace {

using testing::Frame;

// One step of an input, named by a byte taken modulo step_count and followed by its operands.
enum class Step : std::uint8_t {
    stream_chunk,       // length, bytes: arbitrary bytes on the TCP stream
    datagram,           // sender, length, bytes: an arbitrary datagram
    meter_reply,        // cut: the meter answers the last request, in two segments cut at `cut`
    exception_reply,    // code: the meter refuses the last request with this code
    let_time_pass,      // two bytes: that many tens of ms pass with no answer
    run_meter,          // seconds: the meter takes every connect, answers every request at once
    select_tab,         // tab
    press_connect,      // CONNECT or DISCONNECT, whichever the button shows
    fail_sends,         // odd: sends fail from now on; even: they go out again
    type_address,       // which of `addresses` the address box is set to
    type_port,          // which of `ports` the port box is set to
    clock_to_midnight,  // seconds: the wall clock jumps to 23:59:59 less that many seconds
    close_window,       // the user closes the window; a close that goes ahead ends the input
    type_location,      // which of the locations the unlocked "Location:" box is set to
    connect_outcome,    // even: the connect issued last comes up; odd: it fails
    password_state,     // which of password_states the meter's Password register shows
    other_meters,       // count: one meter more than that answers the probe, each at once
    // The user on the pages and in the small windows (page_user.h).
    choose_parameter,   // Combo1's entry
    read_or_write,      // even: "Read 4x data"; odd: "Write 4x data"
    paste_value,        // the value box's text
    press_key,          // box, key
    press_button,       // which button
    click_device,       // the device list's row
    paste_network_box,  // box, text
    type_password,      // which password
    click_row_check,    // row
    choose_row_entry,   // row, two bytes: the entry
};
constexpr int step_count = static_cast<int>(Step::choose_row_entry) + 1;
constexpr int tab_count = 8;

// Texts the key filters let through: valid, empty, out of range and short addresses.
const std::array<const char*, 6> addresses{"192.168.1.10", "127.0.0.1",       "",
                                           "10.0.0.256",   "010.000.000.007", "1.2.3"};
const std::array<const char*, 5> ports{"502", "1502", "", "0", "65536"};
const std::array<const char*, 4> datagram_senders{"192.168.1.10", "10.0.0.7", "127.0.0.1", ""};

constexpr ScreenSize screen{19200, 16200};
constexpr std::int64_t meter_step_ms = 10;
constexpr std::int64_t time_unit_ms = 10;
constexpr int max_meter_run_seconds = 60;
// An hourly rotation and then some, and still cheap: an input's virtual time ends here.
constexpr std::int64_t virtual_time_budget_ms = 75 * 60 * 1000;

bool is_discovery_probe(const Frame& frame) {
    return frame.size() == 1 && frame[0] == discovery_probe;
}

// The other meters of the network answer from addresses of their own.
std::string other_meter_address(int meter) {
    return "10.1." + std::to_string(meter / 256) + "." + std::to_string(meter % 256);
}

MainWindow& opened(MainWindow& w) {
    open_main_window(w);
    return w;
}

// A fresh window on virtual time with its log folder under `log_folder`, and the meter that the
// input plays.
class ReplyPathSession {
  public:
    explicit ReplyPathSession(const std::filesystem::path& log_folder)
        : w_(MainWindowPorts{loop_, loop_, dialogs_, socket_, screen,
                             log_folder / "TARVIK_LOG_FILES", log_folder / "fallback"}),
          invariants_(opened(w_), dialogs_) {}

    void run(FuzzInput& input) {
        select_tab(input.byte());
        w_.txtHost.set_text(addresses[input.byte() % addresses.size()]);
        w_.cmdConnect.click();
        invariants_.check();
        while (!input.used_up() && take_step(input)) invariants_.check();
    }

  private:
    // False once the window has closed.
    bool take_step(FuzzInput& input) {
        const auto step = static_cast<Step>(input.byte() % step_count);
        switch (step) {
            case Step::stream_chunk: {
                const std::vector<std::uint8_t> bytes = input.bytes(input.byte());
                if (socket_.stream_open() && !bytes.empty()) socket_.deliver(bytes);
                break;
            }
            case Step::datagram: {
                const char* sender = datagram_senders[input.byte() % datagram_senders.size()];
                const std::vector<std::uint8_t> bytes = input.bytes(input.byte());
                if (socket_.datagrams_open()) socket_.deliver(bytes, sender);
                break;
            }
            case Step::meter_reply:
                answer_last_request(input.byte());
                break;
            case Step::exception_reply:
                refuse_last_request(input.byte());
                break;
            case Step::let_time_pass:
                pass_time(input.word() * time_unit_ms);
                break;
            case Step::run_meter:
                run_meter((input.byte() % max_meter_run_seconds + 1) * 1000);
                break;
            case Step::select_tab:
                select_tab(input.byte());
                break;
            case Step::press_connect:
                w_.cmdConnect.click();
                break;
            case Step::fail_sends:
                socket_.fail_sends = input.byte() % 2 == 1;
                break;
            case Step::type_address:
                w_.txtHost.set_text(addresses[input.byte() % addresses.size()]);
                break;
            case Step::type_port:
                w_.txtPort.set_text(ports[input.byte() % ports.size()]);
                break;
            case Step::clock_to_midnight:
                set_clock_before_midnight(input.byte());
                break;
            case Step::close_window: {
                int cancel = 0;
                Form_Unload(w_, cancel);
                return cancel != 0;
            }
            case Step::type_location:
                type_location(input.byte());
                break;
            case Step::connect_outcome:
                socket_.settle_connect(input.byte() % 2 == 0);
                break;
            case Step::password_state:
                meter_.set_password_state(password_states[input.byte() % password_states.size()]);
                break;
            case Step::other_meters:
                other_meters_answer(input.byte() + 1);
                break;
            default:
                act_on_page(step, input);
                break;
        }
        return true;
    }

    void act_on_page(Step step, FuzzInput& input) {
        switch (step) {
            case Step::choose_parameter:
                choose_setup_parameter(w_, input.byte());
                break;
            case Step::read_or_write:
                choose_read_or_write(w_, input.byte());
                break;
            case Step::paste_value:
                paste_setup_value(w_, input.byte());
                break;
            case Step::press_key: {
                const std::uint8_t box = input.byte();
                press_key(w_, box, input.byte());
                break;
            }
            case Step::press_button:
                press_button(w_, input.byte());
                break;
            case Step::click_device:
                click_device_row(w_, input.byte());
                break;
            case Step::paste_network_box: {
                const std::uint8_t box = input.byte();
                paste_network_box(w_, box, input.byte());
                break;
            }
            case Step::type_password:
                type_password(w_, input.byte());
                break;
            case Step::click_row_check:
                click_row_check(w_, input.byte());
                break;
            default: {
                const std::uint8_t row = input.byte();
                choose_row_entry(w_, row, input.word());
                break;
            }
        }
    }

    void select_tab(std::uint8_t tab) { w_.SSTab1.set_tab(tab % tab_count); }

    // However many meters answer, the search lists at most 255 of them.
    void other_meters_answer(int count) {
        for (int meter = 0; meter < count && socket_.datagrams_open(); ++meter) {
            const std::string answer = "METER-" + std::to_string(meter) + "\r\n00-11-22-33-44-" +
                                       std::to_string(meter) + "\r\n";
            socket_.deliver({answer.begin(), answer.end()}, other_meter_address(meter));
        }
    }

    // Nothing, the log folder alone, a name in it, or a name in a folder that does not exist.
    void type_location(std::uint8_t choice) {
        if (w_.excel_address.locked()) return;
        const std::array<std::string, 4> locations{"", log_folder_text(w_), "run.xls",
                                                   "missing/run.xls"};
        w_.excel_address.set_text(locations[choice % locations.size()]);
    }

    // A request the meter has not answered, whose answer can still reach the program.
    bool answerable(std::size_t request) const {
        const bool answered = request < answered_.size() && answered_[request];
        if (answered || !socket_.on_current_link(request)) return false;
        return is_discovery_probe(socket_.sent[request]) ? socket_.datagrams_open()
                                                         : socket_.stream_open();
    }

    // The meter's answer; a Modbus reply cut at `cut` comes as two segments.
    void answer(std::size_t request, std::uint8_t cut) {
        mark_answered(request);
        const Frame frame = socket_.sent[request];
        if (is_discovery_probe(frame)) {
            const std::string text = meter_.discovery_answer();
            socket_.deliver({text.begin(), text.end()}, meter_.address());
            return;
        }
        const std::optional<Frame> reply = meter_.answer(frame);
        if (!reply) return;
        const auto split = static_cast<std::ptrdiff_t>(cut % reply->size());
        if (split > 0) socket_.deliver({reply->begin(), reply->begin() + split});
        // The first segment may have closed the connection the rest was coming on.
        if (socket_.stream_open() && socket_.on_current_link(request)) {
            socket_.deliver({reply->begin() + split, reply->end()});
        }
    }

    void mark_answered(std::size_t request) {
        if (answered_.size() <= request) answered_.resize(request + 1);
        answered_[request] = true;
    }

    void answer_last_request(std::uint8_t cut) {
        if (socket_.sent.empty()) return;
        const std::size_t last = socket_.sent.size() - 1;
        if (answerable(last)) answer(last, cut);
    }

    void refuse_last_request(std::uint8_t code) {
        if (socket_.sent.empty()) return;
        const std::size_t last = socket_.sent.size() - 1;
        const Frame frame = socket_.sent[last];
        if (!answerable(last) || frame.size() < modbus::read_request_size) return;
        mark_answered(last);
        socket_.deliver(testing::answering(frame, testing::exception_reply(frame[7], code)));
    }

    std::int64_t time_left_ms() const { return virtual_time_budget_ms - loop_.elapsed_ms(); }

    void pass_time(std::int64_t ms) { loop_.advance(std::min(ms, time_left_ms())); }

    void run_meter(std::int64_t ms) {
        for (std::int64_t run = 0; run < ms && time_left_ms() >= meter_step_ms;
             run += meter_step_ms) {
            loop_.advance(meter_step_ms);
            socket_.settle_connect(true);
            // An answer may bring on the next request; that one is answered too.
            for (; settled_ < socket_.sent.size(); ++settled_) {
                if (answerable(settled_)) answer(settled_, 0);
            }
        }
    }

    void set_clock_before_midnight(std::uint8_t seconds) {
        const LocalDateTime now = loop_.now();
        loop_.set_clock({now.year, now.month, now.day, 23, 59, 59 - seconds % 60});
    }

    testing::VirtualLoop loop_;
    testing::RecordingDialogs dialogs_;
    MeterSocket socket_;
    FuzzMeter meter_;
    MainWindow w_;
    WindowInvariants invariants_;
    std::vector<bool> answered_;
    // The requests before this one are answered, or went out on a link that is gone.
    std::size_t settled_ = 0;
};

// A folder of this process for one input's logs, removed with all they left in it.
class ScratchFolder {
  public:
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("tarvik-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace

}  // namespace tarvik::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvik::fuzzing;
    try {
        const ScratchFolder folder;
        FuzzInput input(data, size);
        ReplyPathSession session(folder.path());
        session.run(input);
    } catch (const std::exception& error) {
        invariant_broken(std::string("an exception escaped: ") + error.what());
    }
    return 0;
}
