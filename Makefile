# The two ways in: `make run` and `make test`. Both install what is missing.
JOBS ?= $(shell nproc)

.PHONY: run test deps build build-asan build-fuzz web web-run fuzz soak bench clean
PORT ?= 8080

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVITRANO_SANITIZE=ON -DVITRANO_BENCHMARKS=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)

# The fuzz targets, built with clang on their own.
build-fuzz: deps
	@cmake -S . -B build-fuzz -DVITRANO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

run: build
	./build/vitrano

# The designer as a web page in build/web, and served on this machine.
web: build
	@JOBS=$(JOBS) bash scripts/build-page.sh

web-run: web
	@node scripts/serve-page.mjs build/web $(PORT)

# The page is built for its browser tests wherever its compiler is there.
test: build build-asan build-fuzz
	@if command -v emcc >/dev/null; then $(MAKE) --no-print-directory web; fi
	ctest --test-dir build --output-on-failure -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)
	ctest --test-dir build-fuzz --output-on-failure -j $(JOBS)

# The long fuzz run: each target for FUZZ_SECONDS from its seeds. A finding
# lands in build-fuzz/fuzz/fuzz-findings/; copied into the target's
# fuzz/corpus folder, it is a regression case of every later run.
FUZZ_SECONDS ?= 240
FUZZ_TARGETS = design_record font_files foreign_screens text_import terminal_decoder
fuzz: build-fuzz
	@for t in $(FUZZ_TARGETS); do \
	  sh fuzz/run_fuzz.sh build-fuzz/fuzz/$${t}_fuzz fuzz/corpus/$$t -max_total_time=$(FUZZ_SECONDS) 2>&1 \
	    | grep -E '^stat::number_of_executed_units|ERROR|broken' | sed "s/^/$$t: /" || exit 1; \
	done

# The long soak: the whole designer under SOAK_STEPS random input steps,
# with the sanitizers.
SOAK_STEPS ?= 1000000
soak: build-asan
	VITRANO_SOAK_STEPS=$(SOAK_STEPS) ./build-asan/tests/designer/soak_tests

bench: build
	./build/bench/vitrano_bench

clean:
	rm -rf build build-asan build-fuzz build-web
