# The two commands of the README:
#   make run    installs what is missing, builds, and starts karven
#   make test   installs what is missing, builds, and runs every test
# and `make bench` for the benchmarks, `make fuzz` for the fuzz targets.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME  ?= 300
JOBS       ?= $(shell nproc)
WERROR     := $(if $(CI),ON,OFF)
ARGS       ?=

.PHONY: all deps configure build run test unit-asan fuzz-build fuzz fuzz-check bench install clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARVEN_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/karven $(ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory unit-asan
	@$(MAKE) --no-print-directory fuzz-check

# The unit tests and the end-to-end cases again under AddressSanitizer and
# UndefinedBehaviorSanitizer: any report stops the program and fails its test
# (the end-to-end runner also fails a case whose error output holds one).
unit-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKARVEN_SANITIZE=ON \
	   -DKARVEN_BENCH=OFF -DKARVEN_WERROR=$(WERROR) -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	   LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	   ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L 'unit|e2e'

# The fuzz targets (fuzz/), built with clang in their own tree.
fuzz-build: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
	   -DCMAKE_CXX_COMPILER=clang++ -DKARVEN_FUZZ=ON -DKARVEN_TESTS=OFF -DKARVEN_BENCH=OFF \
	   -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

# Each target for FUZZ_TIME seconds (a few minutes).
fuzz: fuzz-build
	@fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_TIME) $(JOBS)

# Each target for 30 seconds on its corpus: part of make test.
fuzz-check: fuzz-build
	@fuzz/run.sh $(FUZZ_BUILD) 30 $(JOBS)

bench: build
	@cmake --build $(BUILD) --target run_benchmarks

install: build
	@cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
