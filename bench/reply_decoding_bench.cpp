#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "connection/poll_tick.h"
#include "connection/window_events.h"
#include "support/modbus_replies.h"
#include "support/recording_dialogs.h"
#include "support/scripted_socket.h"
#include "support/virtual_loop.h"
#include "window/main_window.h"

namespace {

using tarvik::testing::Frame;

// Two answers to block 1 of tab 1 with different values, so every cell changes every time.
Frame block_reply(float base) {
    std::vector<std::uint8_t> data;
    for (int value = 0; value < 20; ++value) {
        const auto bytes = tarvik::testing::float_bytes(base + static_cast<float>(value) * 0.5F);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    return tarvik::testing::read_reply(4, data);
}

// One 40-register reply from the socket into the 20 value cells of tab 1's first block: framing,
// matching, decoding and the cell writes. The log is closed: it has its own benchmark.
void FortyRegisterReplyIntoTwentyCells(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("tarvik-bench-" + std::to_string(::getpid()));
    tarvik::testing::VirtualLoop loop;
    tarvik::testing::RecordingDialogs dialogs;
    tarvik::testing::ScriptedSocket socket;
    {
        tarvik::MainWindow w(
            {loop, loop, dialogs, socket, {19200, 16200}, folder, folder / "fallback"});
        tarvik::open_main_window(w);
        w.SSTab1.set_tab(tarvik::tab_read_only_3x);
        w.txtHost.set_text("192.168.1.10");
        w.cmdConnect.click();
        w.log.log_closed = true;
        const std::array<Frame, 2> replies{block_reply(230.25F), block_reply(231.75F)};
        std::size_t turn = 0;
        for (auto _ : state) {
            state.PauseTiming();
            w.polling.poll_block_index = 1;
            tarvik::Timer1_Timer(w);
            state.ResumeTiming();
            socket.deliver(replies[turn++ % 2]);
        }
        if (w.ListView1.cell(20, 2).empty()) state.SkipWithError("the cells were not written");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(FortyRegisterReplyIntoTwentyCells)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
