# The two commands of the README:
#   make run    installs what is missing, builds the programs, and starts karven
#   make test   installs what is missing, builds everything, and runs every test
# and `make bench` for the benchmarks.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
WERROR     := $(if $(CI),ON,OFF)
ARGS       ?=
# karven writes its numbered OLVU.LOGn and OLVU.MESn files into its working
# directory: `make run` starts it in this one, not in the source tree.
RUNDIR     ?= $(BUILD)/run

.PHONY: all deps configure build programs run test unit-asan bench install clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARVEN_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The programs, their launchers and the configuration tree only (no tests,
# no benchmarks).
programs: configure
	@cmake --build $(BUILD) -j $(JOBS) --target programs

run: programs
	@mkdir -p $(RUNDIR)
	@cd $(RUNDIR) && $(abspath $(BUILD))/bin/karven $(ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory unit-asan

# The unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
unit-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKARVEN_SANITIZE=ON \
	   -DKARVEN_BENCH=OFF -DKARVEN_WERROR=$(WERROR) -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	   LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	   ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L unit

bench: build
	@cmake --build $(BUILD) --target run_benchmarks

install: programs
	@cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
