# Glimso: `make run` and `make test` do all the set-up on a fresh Debian 12 machine.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
CCACHE := $(shell command -v ccache 2>/dev/null)

.PHONY: all deps configure build run test test-unit sanitize tsan bench fuzz install package clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Builds only what it runs (the binary and its module), not the tests and benchmarks.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target glimso
	@scripts/run-glimso $(BUILD)/glimso

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

test-unit: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L unit

# Every test in a build with address and undefined-behaviour checks; the unit tests in one
# with thread checks. Each has its own build folder.
sanitize:
	@$(MAKE) --no-print-directory test BUILD=build-asan CMAKE_FLAGS="$(CMAKE_FLAGS) -DGLIMSO_SANITIZE=address,undefined"

tsan:
	@$(MAKE) --no-print-directory test-unit BUILD=build-tsan CMAKE_FLAGS="$(CMAKE_FLAGS) -DGLIMSO_SANITIZE=thread"

bench: build
	@$(BUILD)/bench/glimso_bench

# Mutated crash reports against the report parser, for FUZZ_SECONDS (60).
fuzz: build
	@$(BUILD)/bench/glimso_crash_fuzz $(or $(FUZZ_SECONDS),60)

install: build
	@cmake --install $(BUILD)

# glimso_<version>_<arch>.deb in the build folder; install it with apt install ./glimso_*.deb
package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	@rm -rf $(BUILD)
