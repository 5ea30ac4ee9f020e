# GlimbyStudio: `make run` builds and opens the window, `make test` builds everything
# and runs every test. Both install what is missing first and are quick when nothing is.

BUILD_DIR ?= build
JOBS ?= 2
APP := $(BUILD_DIR)/glimbystudio

# Debian packages the build and the tests need (the tests run the real NASM and emulators).
PACKAGES := build-essential cmake ninja-build pkg-config \
	libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev nlohmann-json3-dev libicu-dev libbrotli-dev \
	libgtest-dev googletest libbenchmark-dev \
	xvfb xauth webkit2gtk-driver xdg-utils imagemagick xdotool python3-gi gir1.2-gtk-3.0 \
	nasm mame stella fceux
# The music imports are held against independent readers: mido (MIDI) and openmpt123 (modules).
PACKAGES += python3-mido openmpt123
# The command line reads the window's stored settings (SQLite); make package and its checks.
PACKAGES += libsqlite3-dev dpkg-dev desktop-file-utils appstream libxml2-utils shared-mime-info
# The SID music tests hold the imports and the synthesiser against sidplayfp playing the
# GoatTracker songs that goattracker ships as examples.
PACKAGES += sidplayfp goattracker

# The fuzz targets' compiler and its sanitizer and libFuzzer runtime (make fuzz only).
FUZZ_PACKAGES := clang-19 libclang-rt-19-dev
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: run test build build-app configure deps packages install-packages ui-deps e2e-deps core-test ui-test e2e-test fuzz clean
.PHONY: package package-test

run: build-app
	$(APP)

test: build e2e-deps
	$(MAKE) --no-print-directory -k core-test ui-test e2e-test package-test

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo; fi

# Everything: the app, the tests.
build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The app alone, for make run.
build-app: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target glimbystudio

deps: packages ui-deps

# dpkg-query answers in milliseconds; apt-get runs only for what is missing.
packages:
	@$(MAKE) --no-print-directory install-packages LIST="$(PACKAGES)"
	@command -v node >/dev/null && command -v npm >/dev/null || \
		{ echo "GlimbyStudio needs node and npm (node 20 or later) on PATH."; exit 1; }

install-packages:
	@missing=$$(for p in $(LIST); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

# npm ci again only when the lock file is newer than the installed tree.
define npm_ci
	@if [ ! -d $(1)/node_modules ] || [ $(1)/package-lock.json -nt $(1)/node_modules ]; then \
		cd $(1) && npm ci --no-audit --no-fund && touch node_modules; \
	fi
endef

ui-deps:
	$(call npm_ci,ui)

e2e-deps:
	$(call npm_ci,e2e)

core-test: build
	cd $(BUILD_DIR) && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j $(JOBS)

ui-test: ui-deps
	cd ui && npx vitest run

e2e-test: build e2e-deps
	cd e2e && GLIMBY_APP=$(abspath $(APP)) npm test

# The Debian package, from the same build tree (only the app is built for it).
package: build-app
	cd $(BUILD_DIR) && cpack -G DEB

# The package unpacked and checked: the binary runs, the desktop files validate.
package-test: package
	packaging/check-package.sh $(BUILD_DIR)

# On demand, never part of make test: builds the fuzz targets with clang and the
# sanitizers, then runs each for FUZZ_SECONDS, one at a time, on a working copy of its
# seeds. A crash stops the run and leaves its input beside the target (crash-*).
fuzz:
	@$(MAKE) --no-print-directory install-packages LIST="$(PACKAGES) $(FUZZ_PACKAGES)"
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then \
		CXX=clang++-19 cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
			-DGLIMBY_FUZZ=ON -DGLIMBY_WITH_WINDOW=OFF -DGLIMBY_WITH_TESTS=OFF; fi
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $$(ls fuzz/corpus)
	@for target in $$(ls fuzz/corpus); do \
		mkdir -p $(FUZZ_DIR)/corpus/$$target && cp -n fuzz/corpus/$$target/* $(FUZZ_DIR)/corpus/$$target/; \
		echo "== $$target ($(FUZZ_SECONDS) s)"; \
		(cd $(FUZZ_DIR) && nice -n 15 ./fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			corpus/$$target) || exit 1; \
	done

# On demand, never part of make test: the UI's mutation fuzzer over the asset readers and
# the music importers, FUZZ_SECONDS per target, JOBS targets at a time. Findings (one input
# per kind of fault, and findings.json) go to $(FUZZ_DIR)/ui-findings.
.PHONY: fuzz-ui
fuzz-ui: ui-deps
	cd ui && nice -n 15 node scripts/fuzz/fuzz-ui.mjs --seconds $(FUZZ_SECONDS) --jobs $(JOBS) --out $(abspath $(FUZZ_DIR))/ui-findings

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR) ui/dist
