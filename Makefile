# Quick start:  make play   (installs what is missing, builds, opens the game window)
#               make test   (installs what is missing, builds, runs every test)
# make test SANITIZE=1 runs the tests under AddressSanitizer + UndefinedBehaviorSanitizer.
PRESET := $(if $(filter 1,$(SANITIZE)),asan,default)
BUILD_DIR := build/$(PRESET)
GAME := build/default/src/app/kfight
ARGS ?=
# The headless demo: 15 s of game time from start-up, ending with a screenshot.
DEMO_ARGS ?= --frames 900 --screenshot build/demo.png

.PHONY: all deps build play demo test bench validate clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

play: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found: the game window cannot open here."; \
	  echo "Run the headless demo instead:  make demo   (or $(GAME) --headless)"; \
	  exit 1; \
	fi
	@$(GAME) $(ARGS)

demo: build
	@$(GAME) --headless $(DEMO_ARGS) $(ARGS)
	@echo "The demo ran headless; its last frame is build/demo.png"

test: build
	@ctest --preset $(PRESET)

bench: build
	@for b in build/default/bench/*_bench; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2; done

validate: build
	@$(GAME) --validate

clean:
	@rm -rf build
