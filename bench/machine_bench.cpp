// The hot paths of the machine: whole-screen save and restore, and one poll
// when nothing happens.
#include <benchmark/benchmark.h>

#include "support/screen.h"
#include "support/screen_rects.h"
#include "tests/harness/harness.h"

namespace {

void BM_SaveRestoreWholeScreen(benchmark::State& state) {
    testing_harness::HeadlessRun run;
    support::ScreenImage image;
    for (auto _ : state) {
        support::SaveScreenRect(1, 1, 25, 80, image);
        support::RestoreScreenRect(1, 1, image);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_SaveRestoreWholeScreen);

// A poll of the keyboard that finds nothing; the script never runs dry
// because every idle point hands it one more harmless step.
void BM_IdlePoll(benchmark::State& state) {
    testing_harness::HeadlessRun run;
    std::function<void()> refill;
    refill = [&] { run.script().Then(refill); };
    run.script().Then(refill);
    for (auto _ : state) benchmark::DoNotOptimize(support::ReadKey());
}
BENCHMARK(BM_IdlePoll);

}  // namespace

BENCHMARK_MAIN();
