# Front door for the two set-up commands in README.md. Everything else is CMake.
SANITIZE ?= 0
ifeq ($(SANITIZE),1)
BUILD ?= build-sanitize
CMAKE_FLAGS += -DSANITIZE=ON
else
BUILD ?= build
endif
APP ?= Pilecalc
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps configure build run test bench soak drawings screenshots clean

deps:
	@sh scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/$(APP)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Start-up time and peak memory against a bare Qt window, on a private X server.
bench: deps
	scripts/bench.sh

# The 计算书 against its reference model on fresh random sequences, for
# SOAK_SECONDS (600 unless given), one copy and two; prints how many held.
SOAK_SECONDS ?= 600
soak: build
	SHEET_MODEL_SOAK_SECONDS=$(SOAK_SECONDS) QT_QPA_PLATFORM=offscreen \
		QTEST_FUNCTION_TIMEOUT=$$(( ($(SOAK_SECONDS) + 600) * 1000 )) \
		$(BUILD)/bin/tst_sheetmodel storeEqualsModel

# Regenerates the committed PNG drawings from their source in tools/drawings.
drawings: configure
	cmake --build $(BUILD) --target drawings

# Regenerates the README's screenshots (docs/screenshots) on a private X server.
screenshots: build
	BUILD=$(abspath $(BUILD)) scripts/screenshots.sh

clean:
	rm -rf $(BUILD)
