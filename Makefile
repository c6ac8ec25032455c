BUILD_DIR ?= build
BENCH_DIR ?= build-bench
FUZZ_DIR ?= build-fuzz
# Seconds each fuzz target runs for: `make fuzz FUZZ_SECONDS=600`.
FUZZ_SECONDS ?= 60
# Readers to fuzz (all when empty): `make fuzz FUZZ_TARGETS="m3u json"`. scripts/fuzz also reads
# FUZZ_RUNS, FUZZ_JOBS and FUZZ_MAX_LEN from the environment.
FUZZ_TARGETS ?=
JOBS ?= $(shell nproc)
# Extra options for the build folder's configuration: `make test CMAKE_FLAGS=-DNABRIO_BUILD_BENCH=ON`.
CMAKE_FLAGS ?=

.PHONY: setup configure build run test lint screenshots bench fuzz clean

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	@bash scripts/run $(BUILD_DIR)

test: build
	@bash scripts/test $(BUILD_DIR)

# Bindings of the module's QML against the C++ types they read.
lint: build
	@bash scripts/qmllint $(BUILD_DIR)

# Runs the tests that draw screens, writing their pictures into build/screenshots/.
screenshots: build
	@NABRIO_SCREENSHOT_DIR=$(abspath $(BUILD_DIR))/screenshots bash scripts/test $(BUILD_DIR) -R app_

bench: setup
	@cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DNABRIO_BUILD_TESTS=OFF -DNABRIO_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j$(JOBS)
	@bash scripts/bench $(BENCH_DIR)

fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNABRIO_FUZZ=ON \
		-DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" >/dev/null
	@cmake --build $(FUZZ_DIR) -j$(JOBS) --target write_fuzz_seeds fuzz_m3u fuzz_json fuzz_enigma2 fuzz_xtream fuzz_catalogue fuzz_datafiles
	@bash scripts/fuzz $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(FUZZ_DIR)
