# Convenience front end over CMake and CTest.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all demo test test-sanitize fuzz fuzz-long bench clean

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	cmake --build $(BUILD) -j $(JOBS)

demo: all
	@bash examples/run.sh $(BUILD)

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVORAL_SANITIZE=ON > /dev/null
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

fuzz:
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORAL_FUZZ=ON > /dev/null
	cmake --build build-fuzz -j $(JOBS)
	bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# Every fuzz target for 10 minutes each, before a release (CI runs each for 20 s).
fuzz-long:
	$(MAKE) fuzz FUZZ_SECONDS=600

bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVORAL_BENCH=ON -DVORAL_TESTS=OFF > /dev/null
	cmake --build build-bench -j $(JOBS)

clean:
	rm -rf build build-asan build-fuzz build-bench
