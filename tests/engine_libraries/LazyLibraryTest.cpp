// The lazy stubs over a library of the test's own: nothing is loaded before the first call,
// every argument reaches the function whichever way it travels (the first call goes through the
// binding routine, the later ones straight to the function), first calls racing from several
// threads all arrive, and what cannot be bound is reported by name. (Where the program links its
// libraries the ordinary way there are no stubs to test.)
#include "engine/libraries/LazyLibrary.h"

#if defined(NAILRUSH_LAZY_FIXTURE)
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine_libraries/fixture/LazyFixture.h"

namespace {

using engine::FixtureLibrary;

bool Mapped() {
    void* handle = dlopen(NAILRUSH_LAZY_FIXTURE, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Runs `body` in a new process of this test program (gtest's "threadsafe" style starts the
// program again), so the library is not loaded yet whatever ran before: passes if `body`
// returns, fails with its message if not.
void InFreshProcess(void (*body)()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

void CallEveryKindTwice() {
    Require(!FixtureLibrary().IsOpen() && !Mapped(), "nothing loaded before the first call");
    for (int round = 0; round < 2; ++round) {
        Require(lazy_sum(1, 2, 3, 4, 5, 6, 7, 8) == 204, "integers in registers and on the stack");
        Require(FixtureLibrary().IsOpen() && Mapped(), "the first call opened the library");
        Require(lazy_mix(3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 40) == 3000 + 285 + 40,
                "doubles in vector registers and on the stack");
        char text[64];
        Require(lazy_format(text, sizeof text, "%d %.2f %s %.1f", 7, 2.5, "x", -1.25) == 13 &&
                    std::strcmp(text, "7 2.50 x -1.2") == 0,
                "a variadic call with doubles");
        const LazyTriple t = lazy_triple(5);
        Require(t.a == 5 && t.b == 10 && t.c == 15, "a result returned through memory");
    }
}

TEST(LazyLibraryTest, TheFirstCallOpensTheLibraryAndEveryArgumentArrives) {
    InFreshProcess(CallEveryKindTwice);
}

void RaceFirstCalls() {
    constexpr int kThreads = 8, kCallsEach = 1000;
    std::vector<std::thread> threads;
    std::vector<long> sums(kThreads);
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int n = 0; n < kCallsEach; ++n)
                lazy_calls();
            sums[size_t(i)] = lazy_sum(i, 0, 0, 0, 0, 0, 0, 1);
        });
    for (std::thread& t : threads)
        t.join();
    Require(lazy_calls() == kThreads * kCallsEach + 1, "every racing call arrived");
    for (int i = 0; i < kThreads; ++i)
        Require(sums[size_t(i)] == i + 8, "every racing first call got its own arguments");
}

TEST(LazyLibraryTest, FirstCallsRacingFromThreadsAllArrive) {
    InFreshProcess(RaceFirstCalls);
}

TEST(LazyLibraryTest, AFunctionTheLibraryLacksEndsTheRunNamingBoth) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(lazy_absent(), "lazy_fixture_library.*has no function lazy_absent");
}

TEST(LazyLibraryTest, ALibraryThatCannotBeLoadedIsReportedByOpen) {
    static const char* const names[] = {"anything"};
    static void* slots[1];
    engine::LazyLibrary missing("libnailrush-no-such-library.so.0", names, slots, 1);
    std::string error;
    EXPECT_FALSE(missing.Open(error));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_NE(error.find("cannot load libnailrush-no-such-library.so.0: "), std::string::npos)
        << error;
    // Opening what is there is reported as done, and stays so.
    EXPECT_TRUE(FixtureLibrary().Open(error));
    EXPECT_TRUE(FixtureLibrary().Open(error));
    EXPECT_TRUE(FixtureLibrary().IsOpen());
}

}  // namespace
#endif
