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
SharedSelectorTexts selector_texts() {
    SelectorTexts texts;
    for (const TableEntry& entry : user_assigned_register_table()) {
        char offset[8];
        std::snprintf(offset, sizeof offset, "%04X", entry.offset);
        texts.push_back(entry.label + " - 0x" + offset);
    }
    return std::make_shared<const SelectorTexts>(std::move(texts));
}

// The Qt model of a list goes with the last selector that shows it, so every round makes its own.
void FillOneSelector(benchmark::State& state) {
    const SharedSelectorTexts texts = selector_texts();
    for (auto _ : state) {
        ComboBox combo;
        QWidget page;
        qt::show_combo_box(combo, &page);
        combo.set_items(texts);
        benchmark::DoNotOptimize(&combo);
    }
}
BENCHMARK(FillOneSelector)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// The mapping page's twenty selectors share one list; the first shows entry 28 its own way.
void FillTwentySelectorsWithOneList(benchmark::State& state) {
    const SharedSelectorTexts texts = selector_texts();
    for (auto _ : state) {
        std::vector<std::unique_ptr<ComboBox>> combos;
        QWidget page;
        for (int k = 0; k < mapping_selectors; ++k) {
            combos.push_back(std::make_unique<ComboBox>());
            qt::show_combo_box(*combos.back(), &page);
            combos.back()->set_items(
                texts, k == 0 ? SelectorOverrides{{28, "VA Sum - 0x0038"}} : SelectorOverrides{});
        }
        benchmark::DoNotOptimize(combos.data());
    }
}
BENCHMARK(FillTwentySelectorsWithOneList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// Tab 7's table of 150 rows built into a shown list.
void FillShownTable(benchmark::State& state) {
    const ParameterTableLayout layout{user_assigned_register_table,
                                      user_assigned_register_rows,
                                      {15, 8, 10, 41, 15, 8, 9, 41, 15, 6.15, 9}};
    for (auto _ : state) {
        ReportList list;
        QWidget page;
        list.set_width(18000);
        qt::show_report_list(list, &page);
        build_parameter_table(list, layout, TableBuildStep::whole_table);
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
