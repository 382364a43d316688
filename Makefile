# The two commands of the README. Each one installs what is missing and builds by itself.
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: run test setup build build-asan build-arm64 fuzz bench clean web web-serve web-bench

setup:
	@./scripts/setup.sh

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

build-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

# The module for ARM64 (phones' processors), cross-built; its tests run under qemu-user.
build-arm64: setup
	@cmake --preset arm64 >/dev/null
	@cmake --build --preset arm64 -j $(JOBS)

# The main job: a Flapwing training run, in a window when a display exists, otherwise headless.
run: build
	@./scripts/run.sh

# The web module (build/web): peepster.mjs, peepster.wasm, peepster.data and the demo page.
web: build
	@JOBS=$(JOBS) ./scripts/web_build.sh

# The demo page on http://127.0.0.1:$(PORT)/ (loopback only).
PORT ?= 8019
web-serve: web
	@node web/serve.mjs build/web $(PORT)

# Size, load time and frame times of the web module next to the native ones.
web-bench: web
	@node bench/web/web_bench.mjs

# Every test in the normal build, then the same under the sanitizers, the portability tests of
# the ARM64 build under qemu-user, then the two fuzzers, then the web module in Node and in
# headless Chromium.
test: build build-asan build-arm64 web
	@ctest --preset default -j $(JOBS)
	@ctest --preset asan -j $(JOBS)
	@ctest --preset arm64 -j $(JOBS)
	@./scripts/fuzz.sh 60
	@./scripts/abi_fuzz.sh 60
	@./scripts/web_test.sh

bench: build
	@./scripts/bench.sh

clean:
	rm -rf build out
