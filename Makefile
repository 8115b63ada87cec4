# Quick start:  make play   (installs what is missing, builds, opens the game window)
#               make test   (installs what is missing, builds, runs every test)
# make test SANITIZE=1 runs the tests under AddressSanitizer + UndefinedBehaviorSanitizer, then every fuzz
#               target of the loaders for a few seconds on its corpus (a loader regression fails it).
# make fuzz     fuzzes every loader for FUZZ_SECONDS each (default 60; FUZZ_JOBS at once): scripts/fuzz.sh
PRESET := $(if $(filter 1,$(SANITIZE)),asan,default)
BUILD_DIR := build/$(PRESET)
GAME := build/default/src/app/kfight
ARGS ?=
# The headless demo: 15 s of game time from a first start, in a data folder of its own under build/ (never
# the player's), ending with a screenshot.
DEMO_DATA := build/demo-data
DEMO_ARGS ?= --frames 900 --screenshot build/demo.png

FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4

.PHONY: all deps build game play demo test bench validate fuzz clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

# Only the game, for play and demo: the tests are not needed to play.
game: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default --target kfight

# Without a display nothing is installed or built: it says what to run instead and ends there (exit 0).
play:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$SDL_VIDEODRIVER" ]; then \
	  echo "No display found, so the game window cannot open here."; \
	  echo "Run the headless demo instead (it builds the game, plays 15 s and writes build/demo.png):"; \
	  echo "  make demo"; \
	else \
	  $(MAKE) --no-print-directory game && $(GAME) $(ARGS); \
	fi

demo: game
	@rm -rf $(DEMO_DATA)
	@$(GAME) --headless --data-dir $(DEMO_DATA) $(DEMO_ARGS) $(ARGS)
	@echo "The demo ran headless; its last frame is build/demo.png (saves and log in $(DEMO_DATA))"

test: build
	@ctest --preset $(PRESET)
	@if [ "$(SANITIZE)" = 1 ]; then FUZZ_SECONDS=3 FUZZ_JOBS=8 scripts/fuzz.sh; fi

fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) scripts/fuzz.sh

bench: build
	@for b in build/default/bench/*_bench; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2; done

validate: game
	@$(GAME) --validate

clean:
	@rm -rf build
