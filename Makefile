# make run      – install what building and running need, build, start the program
# make test     – install what the suite needs too, build the test variant, run the whole suite
# make package  – the Debian package, build/package/package/qiro-desktop_<version>_<arch>.deb
# make demo     – the program and a small demo site together, all on loopback
# make bench    – the benchmarks, side by side with what a user would pick instead
# make test-sanitize – the whole suite again, built with AddressSanitizer and UBSan (gcc)
# make fuzz     – every fuzz target for FUZZ_SECONDS each (clang + libFuzzer), at once
# make tidy     – clang-tidy (.clang-tidy) over the test build's sources
#
# The test variant has the site address on loopback, where the suite's own server stands in
# for the site.

JOBS          ?= $(shell nproc)
RUN_BUILD     ?= build/run
TEST_BUILD    ?= build/test
TEST_SITE_URL ?= http://127.0.0.1:47811
PACKAGE_BUILD ?= build/package
DEMO_BUILD    ?= build/demo
DEMO_SITE_URL ?= http://127.0.0.1:47900
SANITIZE_BUILD ?= build/sanitize
FUZZ_BUILD    ?= build/fuzz
FUZZ_SECONDS  ?= 60
# The benchmark's https road needs the program built for an https site on loopback.
BENCH_HTTPS_BUILD    ?= build/bench-https
BENCH_HTTPS_SITE_URL ?= https://127.0.0.1:47812

.PHONY: run test package demo bench deps-run deps-test build-run build-test clean

# What each road needs of scripts/debian-packages.txt: running only the build and the
# program's own run-time programs; testing everything the suite starts and checks.
deps-run:
	@./scripts/install-deps build run
deps-test:
	@./scripts/install-deps build run test package fuzz

build-run: deps-run
	cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(RUN_BUILD) -j $(JOBS)

run: build-run
	$(RUN_BUILD)/native/qiro_desktop

build-test: deps-test
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
	      -DQIRO_SITE_URL=$(TEST_SITE_URL)
	cmake --build $(TEST_BUILD) -j $(JOBS)

test: build-test
	ctest --test-dir $(TEST_BUILD) --output-on-failure -j $(JOBS)

package: deps-run
	@./scripts/install-deps package
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack
	-lintian -EIL +pedantic $(PACKAGE_BUILD)/package/*.deb

demo: deps-run
	cmake -S . -B $(DEMO_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
	      -DQIRO_SITE_URL=$(DEMO_SITE_URL)
	cmake --build $(DEMO_BUILD) -j $(JOBS) --target qiro_desktop
	python3 demo/run_demo.py $(DEMO_BUILD)/native/qiro_desktop $(DEMO_SITE_URL)

bench: build-test
	@./scripts/install-deps bench
	cmake -S . -B $(BENCH_HTTPS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
	      -DQIRO_SITE_URL=$(BENCH_HTTPS_SITE_URL)
	cmake --build $(BENCH_HTTPS_BUILD) -j $(JOBS) --target qiro_desktop
	python3 bench/run_all.py $(TEST_BUILD) --https-build $(BENCH_HTTPS_BUILD) \
	        --also 'no sandbox=,WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1'

.PHONY: test-sanitize fuzz tidy

test-sanitize: deps-test
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
	      -DQIRO_SITE_URL=$(TEST_SITE_URL) -DQIRO_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

fuzz: deps-run
	@./scripts/install-deps fuzz
	python3 fuzz/run_fuzzers.py --build $(FUZZ_BUILD) --seconds $(FUZZ_SECONDS)

tidy: build-test
	run-clang-tidy -p $(TEST_BUILD) -j $(JOBS) -quiet '$(CURDIR)/(native|tests|fuzz|bench)/'

clean:
	rm -rf build
