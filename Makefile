# The two ways in: `make run` and `make test`. Both install what is missing.
JOBS ?= $(shell nproc)

.PHONY: run test deps build build-asan bench clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVITRANO_SANITIZE=ON -DVITRANO_BENCHMARKS=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)

run: build
	./build/vitrano

test: build build-asan
	ctest --test-dir build --output-on-failure -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

bench: build
	./build/bench/vitrano_bench

clean:
	rm -rf build build-asan
