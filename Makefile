# Convenience front end over CMake and CTest.
BUILD ?= build
JOBS ?= $(shell nproc)

# Each target first checks for the Debian packages its build needs (tools/deps.sh: as
# root it installs what is missing, otherwise it prints the apt-get line and stops).
# VORAL_SKIP_DEPS=1 skips that check.
DEPS = bash tools/deps.sh

.PHONY: all demo test test-sanitize fuzz fuzz-long bench clean

all:
	@$(DEPS) demo test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The demo builds only the two programs, in a folder of its own: one translation unit per
# library folder (a unity build) and light optimisation, so a fresh clone shows its first
# verdict within a minute. It configures nothing else (no voral command, Python module or
# tests), so it needs only a compiler, CMake, make and zlib.
demo:
	@$(DEPS) demo
	cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 \
	  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 -DVORAL_TESTS=OFF \
	  -DVORAL_COMMAND=OFF -DVORAL_PYTHON=OFF > /dev/null
	cmake --build build-demo -j $(JOBS) --target kesto mirel
	@bash examples/run.sh build-demo

test: all
	@$(DEPS) browser viewers
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize:
	@$(DEPS) demo test browser viewers
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVORAL_SANITIZE=ON > /dev/null
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

fuzz:
	@$(DEPS) demo test fuzz
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORAL_FUZZ=ON > /dev/null
	cmake --build build-fuzz -j $(JOBS)
	bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# Every fuzz target for 10 minutes each, before a release (CI runs each for 20 s).
fuzz-long:
	$(MAKE) fuzz FUZZ_SECONDS=600

bench:
	@$(DEPS) demo test
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVORAL_BENCH=ON -DVORAL_TESTS=OFF > /dev/null
	cmake --build build-bench -j $(JOBS)

clean:
	rm -rf build build-demo build-asan build-fuzz build-bench build-python dist
