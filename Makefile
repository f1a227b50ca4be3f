# Shortcuts: `make play` and `make test` run ./play.sh and ./test.sh; the other targets build what they need
# first and install their Debian packages through tools/install.sh, from their lines in tools/packages.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
WINDOWS_BUILD ?= build-windows
FUZZ_BUILD ?= build-fuzz
WEB_BUILD ?= build-web
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
export JOBS

INSTALL = sh tools/install.sh --for
.PHONY: all native play test sanitize windows windows-build msi bench fuzz dist dist-check windows-zip source-tarball deb ports deb-ports clean

all: native

# The game alone in build-play/, started at once.
play:
	./play.sh

# Every test, in $(BUILD).
test:
	BUILD=$(BUILD) ./test.sh

# The Linux build in $(BUILD): the game, and its tests when GoogleTest is installed.
native:
	$(INSTALL) native
	sh tools/configure.sh $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# The real binary against `cat` of its own output, in one table (bench/stream_bench.cpp), then Google
# Benchmark over the scripted console.
bench:
	$(INSTALL) bench
	sh tools/configure.sh $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target numeriad numeriad_stream_bench numeriad_bench
	$(BUILD)/numeriad_stream_bench
	$(BUILD)/numeriad_bench

FUZZ_SECONDS ?= 60

# The whole game under libFuzzer with the sanitizers, for FUZZ_SECONDS; findings are written to $(FUZZ_BUILD).
fuzz:
	$(INSTALL) fuzz
	sh tools/configure.sh $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DNUMERIAD_SANITIZE=ON -DNUMERIAD_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_game
	cd $(FUZZ_BUILD) && ./fuzz_game -dict=$(CURDIR)/tests/fuzz_game.dict -max_total_time=$(FUZZ_SECONDS) -timeout=10 -max_len=4096 -print_final_stats=1

# Every test again, built with clang and -fsanitize=address,undefined.
sanitize:
	$(INSTALL) sanitize
	sh tools/configure.sh $(SANITIZE_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DNUMERIAD_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure --no-tests=error -j $(JOBS)

# numeriad.exe cross-compiled with mingw-w64 (with its scene tests when GoogleTest is installed), its icon
# made from packaging/numeriad.svg.
windows-build:
	$(INSTALL) windows-build
	sh tools/configure.sh $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The Windows installer, $(WINDOWS_BUILD)/msi/numeriad-VERSION-windows.msi, made with wixl from
# packaging/numeriad.wxs.in by packaging/msi.cmake.
msi: windows-build
	$(INSTALL) msi
	cmake --build $(WINDOWS_BUILD) --target msi

# The Windows build's scene tests, a few piped games (compared with the Linux build's) and the installer
# under wine.
windows: native
	$(INSTALL) windows
	$(MAKE) msi
	bash tests/windows.sh $(WINDOWS_BUILD) $(BUILD)

# The Debian package, built from debian/ by dpkg-buildpackage in a clean copy of the tree, into $(DEB_BUILD):
# the .deb, its debug symbols, the .changes and .buildinfo, and the build's log.
DEB_BUILD ?= build-deb

deb:
	rm -rf $(DEB_BUILD)
	sh tools/deb-build.sh $(DEB_BUILD)

# The release, in dist/: what a player takes (the .debs, the Windows zip and installer, the source tarball)
# and SHA256SUMS over them, and beside them the Debian build's records for the distribution's checks (the debug symbols'
# package, the .changes, the .buildinfo and the log; tools/deb-check.sh reads them, `make site` leaves them).
# The zip, the installer and the tarball are dated by tools/source-date-epoch.sh (SOURCE_DATE_EPOCH, else the tarball's own,
# else the last commit's time, else debian/changelog's), so that they are the same bytes wherever and whenever
# they are made; tools/dist-check.sh makes them again elsewhere to hold them to that.
NUMERIAD_VERSION = $(shell cat VERSION)
DIST ?= dist
WINDOWS_STAGE = $(WINDOWS_BUILD)/stage

# The .debs of other architectures in the release (`make deb-ports`, checked there); DIST_PORTS= leaves them out.
DIST_PORTS ?= arm64 armhf

dist: deb msi
	$(INSTALL) dist
	[ -z "$(DIST_PORTS)" ] || $(MAKE) deb-ports DEB_PORTS="$(DIST_PORTS)"
	rm -rf $(DIST)
	mkdir $(DIST)
	$(MAKE) windows-zip source-tarball
	cp $(DEB_BUILD)/*.deb $(DEB_BUILD)/*.changes $(DEB_BUILD)/*.buildinfo $(DEB_BUILD)/*.build \
	  $(foreach arch,$(DIST_PORTS),$(DEB_PORTS_BUILD)/numeriad_$(NUMERIAD_VERSION)_$(arch).deb) \
	  $(WINDOWS_BUILD)/msi/*.msi $(DIST)/
	cd $(DIST) && sha256sum $$(ls *.deb | grep -v -e '-dbgsym_') *.zip *.msi *.tar.gz >SHA256SUMS
	@echo "numeriad: $(DIST)/ holds the release; SHA256SUMS lists what a player takes:"; cat $(DIST)/SHA256SUMS

# make dist's two dated files, each from what is built already: the zip of $(WINDOWS_BUILD), the tarball of
# the source tree.
# (mingw's strip writes the time into the exe's header as it strips it: SOURCE_DATE_EPOCH's.)
windows-zip:
	rm -rf $(WINDOWS_STAGE)
	epoch=$$(sh tools/source-date-epoch.sh) && \
	  SOURCE_DATE_EPOCH=$$epoch cmake --install $(WINDOWS_BUILD) --prefix $(abspath $(WINDOWS_STAGE)) --strip >/dev/null && \
	  python3 tools/windows-zip.py $(WINDOWS_STAGE) \
	    $(DIST)/numeriad-$(NUMERIAD_VERSION)-windows.zip numeriad-$(NUMERIAD_VERSION)-windows $$epoch

source-tarball:
	epoch=$$(sh tools/source-date-epoch.sh) && sh tools/source-tarball.sh $(DIST) $$epoch

# The release files held to what they promise (tools/dist-check.sh): the sums, the tarball's contents, and
# the tarball and the Windows files made again from the unpacked tarball elsewhere, later, under another umask:
# the same bytes; ./play.sh plays there.
dist-check:
	sh tools/dist-check.sh $(DIST)

# The ports: the game cross-built for other Debian architectures (cmake/linux-ARCH.cmake, in build-ARCH/) and
# played under qemu-user: the whole C++ suite for those in PORTS_TESTS, and for every one of PORTS piped
# games that must write the native build's bytes (tools/ports.sh).
PORTS ?= arm64 armhf i386 riscv64 ppc64el s390x
PORTS_TESTS ?= $(PORTS)

ports: native
	$(INSTALL) ports
	PORTS_TESTS="$(PORTS_TESTS)" sh tools/ports.sh $(BUILD) $(PORTS)

# The Debian package cross-built for arm64 and armhf (dpkg-buildpackage -a), each checked as the native one is
# (lintian, hardening, blhc, the metainfo, reproducibility) and played under qemu-user against the native
# build, into $(DEB_PORTS_BUILD) with SHA256SUMS.
DEB_PORTS ?= arm64 armhf
DEB_PORTS_BUILD ?= build-deb-ports

deb-ports: native
	NATIVE=$(BUILD)/numeriad sh tools/deb-ports.sh $(DEB_PORTS_BUILD) $(DEB_PORTS)

clean:
	rm -rf $(BUILD) build-play $(SANITIZE_BUILD) $(WINDOWS_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(DEB_BUILD) dist
	rm -rf $(addprefix build-,$(PORTS)) build-ports $(DEB_PORTS_BUILD)

# The browser build: the game compiled with Debian's emscripten (Asyncify) and the static page around it,
# assembled in $(WEB_SITE) with index.html at its root: the page's files, web/assets/ whole, the icons drawn
# from packaging/numeriad.svg, and sw.js told the build's name (the hash of the rest) and its files. emcc runs
# its JS tools with the node on PATH, which finds Debian's acorn only through NODE_PATH.
WEB_SITE = $(WEB_BUILD)/site
XTERM = web/node_modules/@xterm
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs
ICON = packaging/numeriad.svg
LIGHTHOUSE = $(WEB_BUILD)/lighthouse/node_modules/.bin/lighthouse

.PHONY: web web-test web-bench web-tools site

web-tools:
	$(INSTALL) web $$(command -v npm >/dev/null || echo npm)
	cd web && npm ci --no-audit --no-fund

web: web-tools
	[ -f $(WEB_BUILD)/build.ninja ] || $(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	rm -rf $(WEB_SITE)
	mkdir -p $(WEB_SITE)
	cp web/*.html web/*.css web/*.js web/manifest.webmanifest $(WEB_BUILD)/numeriad.js $(WEB_BUILD)/numeriad.wasm \
	  $(XTERM)/xterm/css/xterm.css $(WEB_SITE)/
	mkdir -p $(WEB_SITE)/assets
	cp web/assets/*.woff2 web/assets/OFL.txt packaging/numeriad.svg $(WEB_SITE)/assets/
	mkdir -p $(WEB_SITE)/assets/licenses
	for p in xterm addon-fit; do printf '@xterm/%s\n\n' $$p; cat $(XTERM)/$$p/LICENSE; echo; done \
	  >$(WEB_SITE)/assets/licenses/xterm.txt
	cp packaging/licenses/Unicode.txt $(WEB_SITE)/assets/licenses/
	for m in xterm/lib/xterm addon-fit/lib/addon-fit; do \
	  sed '/^\/\/# sourceMappingURL=/d' $(XTERM)/$$m.mjs > $(WEB_SITE)/$${m##*/}.mjs; done
	rsvg-convert -w 192 -h 192 $(ICON) -o $(WEB_SITE)/icon-192.png
	rsvg-convert -w 512 -h 512 $(ICON) -o $(WEB_SITE)/icon-512.png
	rsvg-convert -w 400 -h 400 --page-width 512 --page-height 512 --left 56 --top 56 -b '#1b1f2a' $(ICON) \
	  -o $(WEB_SITE)/icon-maskable-512.png
	node web/site.mjs precache $(WEB_SITE)

# The site to publish: the page, and beside it what a player takes from `make dist` (the files SHA256SUMS
# lists, and SHA256SUMS), listed in the page's download section. The Debian build's records stay in dist/.
site: web
	$(MAKE) dist
	cp dist/SHA256SUMS $$(sed 's/^[0-9a-f]*  /dist\//' dist/SHA256SUMS) $(WEB_SITE)/
	node web/site.mjs downloads $(WEB_SITE)

# The browser tests: the site in headless Chromium, against the native game over a pipe at the same second.
web-test: web
	$(INSTALL) web-test
	sh tools/configure.sh $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target numeriad
	NUMERIAD_SITE=$(WEB_SITE) NUMERIAD_NATIVE=$(BUILD)/numeriad node web/tests/run.mjs

# The page's figures in one table: its weight, its first line cold and warm at 1x, 4x and 6x CPU, its answer
# to a key, its memory over 400 games and Lighthouse's scores (lighthouse 12.2.3 from npm, in $(WEB_BUILD));
# screenshots in $(WEB_BUILD).
web-bench: web
	$(INSTALL) web-bench
	[ -x $(LIGHTHOUSE) ] || npm install --no-audit --no-fund --prefix $(WEB_BUILD)/lighthouse lighthouse@12.2.3
	NUMERIAD_SITE=$(WEB_SITE) NUMERIAD_SHOTS=$(WEB_BUILD) NUMERIAD_LIGHTHOUSE=$(LIGHTHOUSE) node web/bench.mjs
