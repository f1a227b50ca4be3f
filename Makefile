# Thin wrapper over CMake: `make play` builds and starts the game, `make test` builds and runs every test.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all play test sanitize windows bench fuzz clean

all: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

play: all
	./$(BUILD)/numeriad

test: all
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

# The real binary against `cat` of its own output, in one table (bench/stream_bench.cpp), then Google
# Benchmark over the scripted console. Installs what it measures with first.
BENCH_PACKAGES ?= libbenchmark-dev strace

bench:
	sh tools/install.sh $(BENCH_PACKAGES)
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS) --target numeriad numeriad_stream_bench numeriad_bench
	$(BUILD)/numeriad_stream_bench
	$(BUILD)/numeriad_bench

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

# The whole game under libFuzzer with the sanitizers, for FUZZ_SECONDS; findings are written to $(FUZZ_BUILD).
fuzz:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DNUMERIAD_SANITIZE=ON -DNUMERIAD_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_game
	cd $(FUZZ_BUILD) && ./fuzz_game -max_total_time=$(FUZZ_SECONDS) -timeout=10 -max_len=4096 -print_final_stats=1

sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DNUMERIAD_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure --no-tests=error -j $(JOBS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(WINDOWS_BUILD) $(FUZZ_BUILD)

WINDOWS_BUILD ?= build-windows

# Cross-compiles numeriad.exe with mingw-w64 and runs its tests and a few piped games under wine.
windows:
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	bash tests/windows.sh $(WINDOWS_BUILD) $(BUILD)
