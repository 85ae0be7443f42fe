// Filling selector and report list models while their Qt views are shown: a 450-entry selector,
// the same 450 texts in the twenty selectors of the mapping page, and a 150-row table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/combo_box.h"
#include "platform/report_list.h"
#include "qt/control_views.h"
#include "tables/user_assigned_register_table.h"

namespace {

using namespace tarvik;

constexpr int mapping_selectors = 20;

// The 450 selector texts: each assignable parameter's label and its register offset in hex.
std::vector<std::string> selector_texts() {
    std::vector<std::string> texts;
    for (const TableEntry& entry : user_assigned_register_table()) {
        char offset[8];
        std::snprintf(offset, sizeof offset, "%04X", entry.offset);
        texts.push_back(entry.label + " - 0x" + offset);
    }
    return texts;
}

void fill(ComboBox& combo, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) combo.add_item(text);
}

void FillOneSelector(benchmark::State& state) {
    const std::vector<std::string> texts = selector_texts();
    for (auto _ : state) {
        ComboBox combo;
        QWidget page;
        qt::show_combo_box(combo, &page);
        fill(combo, texts);
        benchmark::DoNotOptimize(&combo);
    }
}
BENCHMARK(FillOneSelector)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void FillTwentySelectorsWithOneList(benchmark::State& state) {
    const std::vector<std::string> texts = selector_texts();
    for (auto _ : state) {
        std::vector<std::unique_ptr<ComboBox>> combos;
        QWidget page;
        for (int k = 0; k < mapping_selectors; ++k) {
            combos.push_back(std::make_unique<ComboBox>());
            qt::show_combo_box(*combos.back(), &page);
            fill(*combos.back(), texts);
        }
        benchmark::DoNotOptimize(combos.data());
    }
}
BENCHMARK(FillTwentySelectorsWithOneList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// A shown table of eleven columns gets 150 rows of register numbers and labels.
void FillShownTable(benchmark::State& state) {
    const auto& entries = user_assigned_register_table();
    for (auto _ : state) {
        ReportList list;
        QWidget page;
        qt::show_report_list(list, &page);
        for (int k = 1; k <= 11; ++k) list.add_column(k, "Parameter", 1000);
        for (int row = 1; row <= 150; ++row) {
            list.add_row(row,
                         register_number_text(entries[static_cast<std::size_t>(row - 1)].offset));
            for (int group = 0; group < 3; ++group) {
                const TableEntry& entry = entries[static_cast<std::size_t>(group * 150 + row - 1)];
                if (group > 0) list.set_cell(row, 4 * group, register_number_text(entry.offset));
                list.set_cell(row, 4 * group + 1, entry.label);
            }
        }
        benchmark::DoNotOptimize(&list);
    }
}
BENCHMARK(FillShownTable)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
