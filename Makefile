# make run   – install what is missing, build, start the program
# make test  – install what is missing, build the test variant, run the whole suite
#
# The test variant has the site address on loopback, where the suite's own server stands in
# for the site.

JOBS          ?= $(shell nproc)
RUN_BUILD     ?= build/run
TEST_BUILD    ?= build/test
TEST_SITE_URL ?= http://127.0.0.1:47811

.PHONY: run test deps build-run build-test clean

deps:
	@./scripts/install-deps

build-run: deps
	cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(RUN_BUILD) -j $(JOBS)

run: build-run
	$(RUN_BUILD)/native/qiro_desktop

build-test: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
	      -DQIRO_SITE_URL=$(TEST_SITE_URL)
	cmake --build $(TEST_BUILD) -j $(JOBS)

test: build-test
	ctest --test-dir $(TEST_BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf build
