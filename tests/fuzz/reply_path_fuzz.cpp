// The reply path under a fuzzer: a connected window on virtual time gets arbitrary stream bytes,
// datagrams, the meter's answers (repeated, late, misaddressed, or exceptions of any code),
// connects that come up or fail, connections the meter closes and time steps, mixed with the user's
// tab switches, CONNECT and DISCONNECT, address edits and failing sends, on any tab, and with what
// the user does on the pages of tabs 0, 2 and 3 and in the small windows. After every step the
// window's invariants hold; after every timer event and every reply a failure has shown itself;
// every value shown or logged is its register's.
#include <unistd.h>

#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "connection/start_up.h"
#include "connection/window_events.h"
#include "fuzz/failure_evidence.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_meter.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/meter_socket.h"
#include "fuzz/page_user.h"
#include "fuzz/reply_courier.h"
#include "fuzz/reply_judge.h"
#include "fuzz/value_invariants.h"
#include "fuzz/watched_scheduler.h"
#include "fuzz/window_invariants.h"
#include "log/log_location.h"
#include "log/log_workbook.h"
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
    // The meter and the network misbehaving (reply_courier.h).
    repeat_reply,        // back: a reply delivered before comes again, the latest or one before
    late_reply,          // tenths: the meter answers the last request that many tenths of a s late
    misaddressed_reply,  // how: the meter answers the last request misaddressed (Misaddress)
    meter_habits,        // bits: the meter's habits from now on (see habit_delays_ms)
    meter_closes,        // the meter closes the TCP connection that is up (it restarts, say)
};
constexpr int step_count = static_cast<int>(Step::meter_closes) + 1;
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
// Where an exception reply carries its code.
constexpr std::size_t exception_code_at = 8;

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

// The meter's habits as an input byte sets them: bit 0 answers with identifier 0, bit 1 repeats
// every reply at once, bit 2 repeats it 300 ms later, bits 3 and 4 pick how late every request
// reaches it: at once, 0.2 s, past the setup pages' watchdogs, past the polls'.
constexpr std::array<int, 4> habit_delays_ms{0, 200, 1500, 14000};
constexpr int habit_repeat_after_ms = 300;
constexpr int late_reply_unit_ms = 100;

// What an event of the window is, for what must hold after it.
enum class EventCause {
    user,     // the user acted: a request given up on then is the user's choice
    timer,    // a timer of the window fired
    network,  // the network did something that answers no request: a datagram, a connect
    reply,    // a reply of the meter came, whose verdict is known
};

// The request the window awaits as an event begins.
struct AwaitedRequest {
    RequestKind kind = RequestKind::none;
    std::uint16_t transaction_id = 0;
    std::uint32_t connection = 0;
    // Where its frame is among those sent, when it went out on the link open now.
    std::optional<std::size_t> sent;
};

struct EventStart {
    std::optional<AwaitedRequest> awaited;
    int failed_sends = 0;
    FailureEvidence evidence;
};

// The link open now, and what its replies have shown so far.
struct LinkRecord {
    std::uint64_t link = 0;
    LinkJudge judge;
    // A reply nobody can tell from the answer awaited has come on it.
    bool excused = false;
    std::uint16_t last_id_sent = 0;
    // The frames sent before this one have been looked at for last_id_sent.
    std::size_t frames_seen = 0;
};

// A fresh window on virtual time with its log folder under `log_folder`, and the meter that the
// input plays.
class ReplyPathSession {
  public:
    explicit ReplyPathSession(const std::filesystem::path& log_folder)
        : log_folder_(log_folder),
          w_(MainWindowPorts{scheduler_, loop_, dialogs_, socket_, screen,
                             log_folder / "TARVIK_LOG_FILES", log_folder / "fallback"}),
          invariants_(opened(w_), dialogs_),
          values_(w_, meter_, [this] { return values_excused(); }),
          courier_(
              loop_,
              [this](std::size_t request, std::optional<std::uint8_t> exception_code) {
                  return make_reply(request, exception_code);
              },
              [this](const Parcel& parcel, std::uint8_t cut) { deliver(parcel, cut); }) {
        scheduler_.around = [this](const std::function<void()>& tick) {
            event(EventCause::timer, tick);
        };
    }

    void run(FuzzInput& input) {
        user([&] {
            select_tab(input.byte());
            w_.txtHost.set_text(addresses[input.byte() % addresses.size()]);
            w_.cmdConnect.click();
        });
        invariants_.check();
        while (!input.used_up() && take_step(input)) invariants_.check();
        // The log open now is saved as closing the window saves it, and read back with the rest.
        if (w_.log.log_workbook != nullptr) user([this] { close_log_at_exit(w_); });
        values_.check_saved_logs(log_folder_);
    }

  private:
    // False once the window has closed.
    bool take_step(FuzzInput& input) {
        const auto step = static_cast<Step>(input.byte() % step_count);
        switch (step) {
            case Step::stream_chunk: {
                const std::vector<std::uint8_t> bytes = input.bytes(input.byte());
                if (!socket_.stream_open() || bytes.empty()) break;
                current_link().judge.taint();
                const Judgement unjudged{ReplyVerdict::unjudged, false};
                event(
                    EventCause::reply, [&] { socket_.deliver(bytes); }, &unjudged);
                break;
            }
            case Step::datagram: {
                const char* sender = datagram_senders[input.byte() % datagram_senders.size()];
                const std::vector<std::uint8_t> bytes = input.bytes(input.byte());
                if (socket_.datagrams_open()) {
                    event(EventCause::network, [&] { socket_.deliver(bytes, sender); });
                }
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
            case Step::fail_sends:
                socket_.fail_sends = input.byte() % 2 == 1;
                break;
            case Step::clock_to_midnight:
                set_clock_before_midnight(input.byte());
                break;
            case Step::close_window: {
                int cancel = 0;
                user([&] { Form_Unload(w_, cancel); });
                return cancel != 0;
            }
            case Step::meter_closes:
                if (socket_.stream_open()) {
                    event(EventCause::network, [this] { socket_.close_from_meter(); });
                }
                break;
            case Step::connect_outcome: {
                const bool comes_up = input.byte() % 2 == 0;
                event(EventCause::network, [&] { socket_.settle_connect(comes_up); });
                break;
            }
            case Step::password_state:
                meter_.set_password_state(password_states[input.byte() % password_states.size()]);
                break;
            case Step::other_meters: {
                const int count = input.byte() + 1;
                event(EventCause::network, [&] { other_meters_answer(count); });
                break;
            }
            case Step::repeat_reply:
            case Step::late_reply:
            case Step::misaddressed_reply:
            case Step::meter_habits:
                misbehave(step, input.byte());
                break;
            default:
                user([&] { act_as_user(step, input); });
                break;
        }
        return true;
    }

    void act_as_user(Step step, FuzzInput& input) {
        switch (step) {
            case Step::select_tab:
                select_tab(input.byte());
                break;
            case Step::press_connect:
                w_.cmdConnect.click();
                break;
            case Step::type_address:
                w_.txtHost.set_text(addresses[input.byte() % addresses.size()]);
                break;
            case Step::type_port:
                w_.txtPort.set_text(ports[input.byte() % ports.size()]);
                break;
            case Step::type_location:
                type_location(input.byte());
                break;
            default:
                act_on_page(step, input);
                break;
        }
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

    // The meter answers the last request late or misaddressed, repeats a reply, or takes on
    // habits.
    void misbehave(Step step, std::uint8_t operand) {
        if (step == Step::repeat_reply) {
            courier_.repeat(operand);
            return;
        }
        if (step == Step::meter_habits) {
            courier_.habits = {.answers_zero = (operand & 1) != 0,
                               .repeats_at_once = (operand & 2) != 0,
                               .repeats_after_ms = (operand & 4) != 0 ? habit_repeat_after_ms : 0,
                               .delay_ms = habit_delays_ms[operand >> 3 & 3]};
            return;
        }
        if (socket_.sent.empty()) return;
        const std::size_t last = socket_.sent.size() - 1;
        if (!answerable(last) || is_discovery_probe(socket_.sent[last])) return;
        mark_answered(last);
        if (step == Step::late_reply) {
            courier_.answer_late(last, (operand + 1) * late_reply_unit_ms);
            return;
        }
        const auto how = static_cast<Misaddress>(operand % misaddress_count);
        courier_.answer_misaddressed(last, how, earlier_id(last));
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
        if (!is_discovery_probe(socket_.sent[request])) {
            courier_.answer(request, cut, std::nullopt);
            return;
        }
        const std::string text = meter_.discovery_answer();
        event(EventCause::network, [&] {
            socket_.deliver({text.begin(), text.end()}, meter_.address());
        });
    }

    std::optional<Parcel> make_reply(std::size_t request,
                                     std::optional<std::uint8_t> exception_code) {
        const Frame& frame = socket_.sent[request];
        if (!exception_code) {
            const std::optional<Frame> reply = meter_.answer(frame);
            if (!reply) return std::nullopt;
            return Parcel{request, *reply};
        }
        if (frame.size() < modbus::read_request_size) return std::nullopt;
        return Parcel{request, testing::answering(
                                   frame, testing::exception_reply(frame[7], *exception_code))};
    }

    // A reply reaches the program, if the link it belongs to is still open.
    void deliver(const Parcel& parcel, std::uint8_t cut) {
        if (!socket_.stream_open() || !socket_.on_current_link(parcel.request)) return;
        const std::optional<AwaitedRequest> waiting = awaited();
        const bool known = waiting && waiting->sent;
        LinkRecord& link = current_link();
        const Judgement judgement =
            link.judge.judge(parcel.frame, known ? &socket_.sent[*waiting->sent] : nullptr,
                             known && *waiting->sent == parcel.request, link.last_id_sent);
        if (judgement.ambiguous) link.excused = true;
        const Frame& reply = parcel.frame;
        event(
            EventCause::reply,
            [&] {
                const auto split = static_cast<std::ptrdiff_t>(cut % reply.size());
                if (split > 0) socket_.deliver({reply.begin(), reply.begin() + split});
                // The first segment may have closed the connection the rest was coming on.
                if (socket_.stream_open() && socket_.on_current_link(parcel.request)) {
                    socket_.deliver({reply.begin() + split, reply.end()});
                }
            },
            &judgement, reply.size() > exception_code_at ? reply[exception_code_at] : 0);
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
        if (!answerable(last) || socket_.sent[last].size() < modbus::read_request_size) return;
        mark_answered(last);
        courier_.answer(last, 0, code);
    }

    // The identifier of the request sent before `request` on its link, or one never sent.
    std::uint16_t earlier_id(std::size_t request) const {
        for (std::size_t k = request; k-- > 0 && socket_.on_current_link(k);) {
            if (socket_.sent[k].size() >= modbus::read_request_size) {
                return testing::transaction_id_of(socket_.sent[k]);
            }
        }
        return 0xFFFF;
    }

    std::int64_t time_left_ms() const { return virtual_time_budget_ms - loop_.elapsed_ms(); }

    void pass_time(std::int64_t ms) { loop_.advance(std::min(ms, time_left_ms())); }

    void run_meter(std::int64_t ms) {
        for (std::int64_t run = 0; run < ms && time_left_ms() >= meter_step_ms;
             run += meter_step_ms) {
            loop_.advance(meter_step_ms);
            event(EventCause::network, [this] { socket_.settle_connect(true); });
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

    // The record of the link open now, started afresh when the link has changed.
    LinkRecord& current_link() {
        if (link_.link != socket_.link()) {
            link_ = LinkRecord{};
            link_.link = socket_.link();
            // Frames of this link may have gone out before anything was delivered on it.
            std::size_t first = socket_.sent.size();
            while (first > 0 && socket_.on_current_link(first - 1)) --first;
            link_.frames_seen = first;
        }
        for (; link_.frames_seen < socket_.sent.size(); ++link_.frames_seen) {
            const Frame& frame = socket_.sent[link_.frames_seen];
            if (frame.size() >= modbus::read_request_size) {
                link_.last_id_sent =
                    std::max(link_.last_id_sent, testing::transaction_id_of(frame));
            }
        }
        return link_;
    }

    bool values_excused() {
        const LinkRecord& link = current_link();
        return link.excused || link.judge.tainted();
    }

    std::optional<AwaitedRequest> awaited() const {
        const OutstandingRequest& request = w_.transport.outstanding;
        if (request.kind == RequestKind::none) return std::nullopt;
        AwaitedRequest waiting{request.kind, request.transaction_id,
                               w_.transport.connection_generation, std::nullopt};
        for (std::size_t k = socket_.sent.size(); k-- > 0 && socket_.on_current_link(k);) {
            const Frame& frame = socket_.sent[k];
            if (frame.size() >= modbus::read_request_size &&
                testing::transaction_id_of(frame) == request.transaction_id) {
                waiting.sent = k;
                break;
            }
        }
        return waiting;
    }

    bool still_awaited(const AwaitedRequest& waiting) const {
        const OutstandingRequest& request = w_.transport.outstanding;
        return request.kind == waiting.kind && request.transaction_id == waiting.transaction_id &&
               w_.transport.connection_generation == waiting.connection;
    }

    template <typename Action>
    void user(Action action) {
        values_.set_user_at_value_box(true);
        event(EventCause::user, action);
        values_.set_user_at_value_box(false);
    }

    // Runs one event of the window and checks that every failure in it showed itself on the page
    // that asked: a send that did not go out, an exception reply and an invalid reply to the
    // request awaited, and a request no longer awaited without its answer. Not failures: a
    // request the user gave up on (another SEND, a tab switch, DISCONNECT), and a late or
    // repeated reply dropped while the request stays awaited. Replies on a connection that
    // carried bytes no meter sent are not judged; its timeouts and failed sends still are.
    template <typename Action>
    void event(EventCause cause, Action action, const Judgement* judgement = nullptr,
               std::uint8_t exception_code = 0) {
        const EventStart start{awaited(), socket_.failed_sends(), FailureEvidence(w_, dialogs_)};
        action();
        if (socket_.failed_sends() > start.failed_sends) {
            expect_shown(start, page_of_tab(w_.SSTab1.tab()), {Failure::Kind::not_sent});
        }
        if (cause == EventCause::user || !start.awaited) return;
        const AwaitedRequest& waiting = *start.awaited;
        const ReplyVerdict verdict = judgement ? judgement->verdict : ReplyVerdict::ignored;
        switch (verdict) {
            case ReplyVerdict::exception:
                expect_shown(start, page_of(waiting.kind),
                             {Failure::Kind::exception, exception_code});
                break;
            case ReplyVerdict::invalid:
                expect_shown(start, page_of(waiting.kind), {Failure::Kind::invalid_reply});
                break;
            case ReplyVerdict::answer:
            case ReplyVerdict::unjudged:
                break;
            default:
                if (!still_awaited(waiting)) {
                    expect_shown(start, page_of(waiting.kind), {Failure::Kind::no_reply});
                }
                break;
        }
    }

    void expect_shown(const EventStart& start, Page page, const Failure& failure) const {
        if (start.evidence.shown_since(w_, dialogs_, page, failure)) return;
        invariant_broken(failure.description() + " shows nothing (at " +
                         std::to_string(loop_.elapsed_ms()) + " ms, tab " +
                         std::to_string(w_.SSTab1.tab()) + " shown, request kind " +
                         std::to_string(static_cast<int>(start.awaited ? start.awaited->kind
                                                                       : RequestKind::none)) +
                         ")");
    }

    std::filesystem::path log_folder_;
    testing::VirtualLoop loop_;
    WatchedScheduler scheduler_{loop_};
    testing::RecordingDialogs dialogs_;
    MeterSocket socket_;
    FuzzMeter meter_;
    MainWindow w_;
    WindowInvariants invariants_;
    ValueInvariants values_;
    ReplyCourier courier_;
    LinkRecord link_;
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
