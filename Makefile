# Thin wrapper over CMake: `make play` builds and starts the game, `make test` builds and runs every test.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all play test sanitize windows bench clean

all: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

play: all
	./$(BUILD)/numeriad

test: all
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

# Benchmarks of the console rules and of whole scripted games (Google Benchmark), and the real binary's
# time and peak memory over 20000 restarts through a pipe.
bench: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target numeriad_bench numeriad
	./$(BUILD)/numeriad_bench
	bash tests/bench_restarts.sh $(BUILD)/numeriad

sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DNUMERIAD_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure --no-tests=error -j $(JOBS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(WINDOWS_BUILD)

WINDOWS_BUILD ?= build-windows

# Cross-compiles numeriad.exe with mingw-w64 and runs its tests and a few piped games under wine.
windows:
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	bash tests/windows.sh $(WINDOWS_BUILD) $(BUILD)
