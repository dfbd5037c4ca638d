// The block tools on a whole screen, each of which must answer within one
// frame (16 ms): a fill whose region is the whole design, and a paste of a
// block the size of the screen (what each move of the floating block and
// its drop cost: the block written over the design, the design shown, and
// at the drop the undo step). They run inside a designer started on the
// headless machine, from a script step, as the main loop would run them.
#include <benchmark/benchmark.h>

#include <functional>

#include "designer/blocks.h"
#include "designer/canvas.h"
#include "designer/designer.h"
#include "designer/designer_state.h"
#include "designer/fill.h"
#include "designer/undo.h"
#include "tests/harness/harness.h"

namespace {

// Runs `measure` at an idle point of a designer started in colour; the
// script is kept from running dry while it runs.
void InDesigner(const std::function<void()>& measure) {
    testing_harness::HeadlessRun run;
    bool measuring = true;
    std::function<void()> refill = [&] {
        if (measuring) run.script().Then(refill);
    };
    run.script().Press(platform::Key::kEnter).Then([&] {
        run.script().Then(refill);
        measure();
        measuring = false;  // the script runs dry and the designer ends
    });
    run.Run([] { designer::StartDesigner(); });
}

void BM_FillTheWholeScreen(benchmark::State& state) {
    InDesigner([&] {
        int16_t& drawChar = designer::State().draw.drawChar;
        for (auto _ : state) {
            drawChar = drawChar == 219 ? 176 : 219;  // every fill changes every cell
            designer::FillAt(13, 40);
        }
    });
}
BENCHMARK(BM_FillTheWholeScreen)->Unit(benchmark::kMicrosecond);

void BM_PasteTheWholeScreen(benchmark::State& state) {
    InDesigner([&] {
        const designer::Block block = designer::CopyBlock(
            designer::ScreenImageOfCells(std::string(4000, 'x')).substr(2), {1, 1, 25, 80});
        int16_t row = 1;
        for (auto _ : state) {
            std::string cells = designer::DesignCells();
            row = row == 1 ? 2 : 1;  // moved a row each time: every cell changes
            designer::PasteBlock(cells, block, row, 1, false);
            designer::RecordUndoStep();
            designer::ShowDesignCells(cells);
        }
    });
}
BENCHMARK(BM_PasteTheWholeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
