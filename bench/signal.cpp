// Raising an event with 1, 8 and 64 handlers, and connecting / disconnecting, for our Signal
// beside libsigc++ and Boost.Signals2. A raise must not allocate: the allocation counter below
// is printed with each raise benchmark.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <sigc++/sigc++.h>
#include <atomic>
#include <boost/signals2.hpp>
#include <cstdlib>
#include <new>

#include "game/core/Signal.h"

using bench::allocations;

namespace {

// The sigc::trackable base matters only to libsigc++: sigc::mem_fun sees it and ties the slot to
// the receiver's lifetime, so that bookkeeping is part of what the Sigc benchmarks time.
struct Receiver : sigc::trackable {
    int sum = 0;
    void OnValue(int v) { sum += v; }
};

void BM_Signal_Raise(benchmark::State& state) {
    // Sized once and never grown, because the handlers connected below refer to the elements by
    // address. Declared before the signal, so it is destroyed after it.
    std::vector<Receiver> receivers(static_cast<size_t>(state.range(0)));
    game::Signal<int> s;
    for (auto& r : receivers)
        s.Add(&r, &Receiver::OnValue);
    // Read after the connects, so that only allocations during the raises are counted.
    size_t before = allocations.load();
    for (auto _ : state)
        s.Raise(1);
    // An average over the whole run: 5 allocations in 1,000 raises would print as 0.005, not 0.
    state.counters["allocs_per_raise"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    // Uses the sum so that the compiler can't drop the handlers' additions. Element 0 exists
    // because the smallest argument is 1.
    benchmark::DoNotOptimize(receivers[0].sum);
}

void BM_Sigc_Raise(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<size_t>(state.range(0)));
    sigc::signal<void(int)> s;
    for (auto& r : receivers)
        s.connect(sigc::mem_fun(r, &Receiver::OnValue));
    size_t before = allocations.load();
    for (auto _ : state)
        s.emit(1);
    state.counters["allocs_per_raise"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(receivers[0].sum);
}

void BM_Boost_Raise(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<size_t>(state.range(0)));
    boost::signals2::signal<void(int)> s;
    // The lambda holds a plain reference and Boost tracks nothing here, so each receiver must
    // outlive its connection.
    for (auto& r : receivers)
        s.connect([&r](int v) { r.OnValue(v); });
    size_t before = allocations.load();
    for (auto _ : state)
        s(1);
    state.counters["allocs_per_raise"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(receivers[0].sum);
}

void BM_Signal_ConnectDisconnect(benchmark::State& state) {
    Receiver r;
    game::Signal<int> s;
    for (auto _ : state) {
        // Connection and removal are matched by the same receiver and method; no connection object
        // is kept, unlike in the two library versions below.
        s.Add(&r, &Receiver::OnValue);
        s.Remove(&r, &Receiver::OnValue);
    }
}

// As game code connects: through the owner's sink.
void BM_Sink_ConnectDisconnect(benchmark::State& state) {
    Receiver r;
    game::Signal<int> s;
    game::Sink<game::Signal<int>> sink{s};
    for (auto _ : state) {
        sink.Add(&r, &Receiver::OnValue);
        sink.Remove(&r, &Receiver::OnValue);
    }
}

void BM_Sigc_ConnectDisconnect(benchmark::State& state) {
    Receiver r;
    sigc::signal<void(int)> s;
    for (auto _ : state) {
        // Disconnecting inside the loop keeps handlers from piling up, so each iteration connects
        // to a signal with none left over.
        auto c = s.connect(sigc::mem_fun(r, &Receiver::OnValue));
        c.disconnect();
    }
}

void BM_Boost_ConnectDisconnect(benchmark::State& state) {
    Receiver r;
    boost::signals2::signal<void(int)> s;
    for (auto _ : state) {
        auto c = s.connect([&r](int v) { r.OnValue(v); });
        c.disconnect();
    }
}

}  // namespace

// The argument is the number of receivers, read as state.range(0): with 64, one raise makes 64
// handler calls.
BENCHMARK(BM_Signal_Raise)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Sigc_Raise)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Boost_Raise)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Signal_ConnectDisconnect);
BENCHMARK(BM_Sink_ConnectDisconnect);
BENCHMARK(BM_Sigc_ConnectDisconnect);
BENCHMARK(BM_Boost_ConnectDisconnect);
BENCHMARK_MAIN();
