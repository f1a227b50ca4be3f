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

# Benchmarks of the console rules and of whole scripted games (Google Benchmark), and the real binary's
# time and peak memory over 20000 restarts through a pipe.
bench: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target numeriad_bench numeriad
	./$(BUILD)/numeriad_bench
	bash tests/bench_restarts.sh $(BUILD)/numeriad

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

# The browser build: the game compiled with Debian's emscripten (Asyncify) and the static page around it,
# assembled in $(WEB_SITE) with index.html at its root. emcc runs its JS tools with the node on PATH, which
# finds Debian's acorn only through NODE_PATH.
WEB_BUILD ?= build-web
WEB_SITE = $(WEB_BUILD)/site
XTERM = web/node_modules/@xterm
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: web web-test web-bench web-tools

web-tools:
	sh tools/install.sh emscripten
	command -v node >/dev/null || sh tools/install.sh nodejs
	command -v npm >/dev/null || sh tools/install.sh npm
	cd web && npm ci --no-audit --no-fund

web: web-tools
	[ -f $(WEB_BUILD)/build.ninja ] || $(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	rm -rf $(WEB_SITE)
	mkdir -p $(WEB_SITE)
	cp web/index.html web/*.css web/*.js $(WEB_BUILD)/numeriad.js $(WEB_BUILD)/numeriad.wasm $(XTERM)/xterm/css/xterm.css $(WEB_SITE)/
	for m in xterm/lib/xterm addon-fit/lib/addon-fit addon-unicode11/lib/addon-unicode11; do \
	  sed '/^\/\/# sourceMappingURL=/d' $(XTERM)/$$m.mjs > $(WEB_SITE)/$${m##*/}.mjs; done

# The browser tests: the site in headless Chromium, against the native game over a pipe at the same second.
web-test: web
	sh tools/install.sh chromium fonts-noto-cjk faketime
	[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS) --target numeriad
	NUMERIAD_SITE=$(WEB_SITE) NUMERIAD_NATIVE=$(BUILD)/numeriad node web/tests/run.mjs

# The site's weight, its time to the first line, its answer to a key, and screenshots in $(WEB_BUILD).
web-bench: web
	sh tools/install.sh chromium fonts-noto-cjk
	NUMERIAD_SITE=$(WEB_SITE) NUMERIAD_SHOTS=$(WEB_BUILD) node web/bench.mjs
