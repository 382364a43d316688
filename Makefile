# The two commands of the README. Each one installs what is missing and builds by itself.
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: run test setup build build-asan build-arm64 fuzz bench clean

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

# Every test in the normal build, then the same under the sanitizers, the portability tests of
# the ARM64 build under qemu-user, then the fuzzer.
test: build build-asan build-arm64
	@ctest --preset default -j $(JOBS)
	@ctest --preset asan -j $(JOBS)
	@ctest --preset arm64 -j $(JOBS)
	@./scripts/fuzz.sh 60

bench: build
	@./scripts/bench.sh

clean:
	rm -rf build out
