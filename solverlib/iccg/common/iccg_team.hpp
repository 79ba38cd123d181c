// The threads of the ICCG parallel region: their number, a barrier that
// spins briefly and then sleeps, and sums of per-thread partial values in
// thread order (the same bits on every run at a given thread count).
//
// The region's own barriers would spin by the OpenMP runtime's wait
// policy, which the runtime reads from the environment at start-up: on
// cores that other processes share, a thread spinning for a descheduled
// one takes the core from the very thread it waits for. This barrier spins
// at most `spin` rounds and then sleeps on a futex; OMP_WAIT_POLICY and
// GOMP_SPINCOUNT, when the user set them, choose the spin as they do for
// the runtime.
#pragma once

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <memory>
#include <new>

#include <omp.h>

#include "iccg_value.hpp"

// Spin rounds before a waiting thread sleeps: none with OMP_WAIT_POLICY
// passive, without end (-1) with active, GOMP_SPINCOUNT's count when it is
// set (a number or "infinite"), else a few microseconds' worth.
inline constexpr long iccg_default_spin = 2000;

inline long iccg_spin_rounds(const char* wait_policy, const char* spincount)
{
    if (spincount != nullptr && *spincount != '\0') {
        if (std::strcmp(spincount, "infinite") == 0 || std::strcmp(spincount, "infinity") == 0)
            return -1;
        char* end = nullptr;
        const long long n = std::strtoll(spincount, &end, 10);
        long long scale = 1;
        if (end != nullptr && (*end == 'k' || *end == 'K'))
            scale = 1000, ++end;
        else if (end != nullptr && (*end == 'M'))
            scale = 1000000, ++end;
        if (end != spincount && end != nullptr && *end == '\0' && n >= 0)
            return n > LONG_MAX / scale ? -1 : static_cast<long>(n * scale);
    }
    if (wait_policy != nullptr) {
        if (strcasecmp(wait_policy, "passive") == 0)
            return 0;
        if (strcasecmp(wait_policy, "active") == 0)
            return -1;
    }
    return iccg_default_spin;
}

inline long iccg_spin_rounds_from_env()
{
    return iccg_spin_rounds(std::getenv("OMP_WAIT_POLICY"), std::getenv("GOMP_SPINCOUNT"));
}

// Threads of the region: the OpenMP default, at most the CPUs this process
// may run on (more threads than CPUs only wait for each other).
inline int iccg_thread_count()
{
    int n = omp_get_max_threads();
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int cpus = CPU_COUNT(&set);
        if (cpus >= 1 && cpus < n)
            n = cpus;
    }
    return n < 1 ? 1 : n;
}

inline void iccg_cpu_relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

class iccg_team {
public:
    // Room for up to `capacity` threads (ok() false when memory ran out);
    // spin rounds as iccg_spin_rounds.
    iccg_team(int capacity, long spin)
        : n_(capacity), spin_(spin),
          slots_(new (std::nothrow) slot[2 * static_cast<std::size_t>(capacity)]),
          round_(new (std::nothrow) per_thread[capacity])
    {
    }
    bool ok() const { return slots_ != nullptr && round_ != nullptr; }

    // The threads the region really has (at most the capacity), set by one
    // thread before any of them meets the others.
    void set_size(int n) { n_ = n; }
    int size() const { return n_; }

    // Every thread of the team waits here until all have arrived.
    void barrier()
    {
        if (n_ == 1)
            return;
        const unsigned gen = sync_.gen.load(std::memory_order_acquire);
        if (sync_.count.fetch_add(1, std::memory_order_acq_rel) == n_ - 1) {
            sync_.count.store(0, std::memory_order_relaxed);
            sync_.gen.fetch_add(1, std::memory_order_seq_cst);
            if (sync_.sleepers.load(std::memory_order_seq_cst) > 0)
                wake_all();
            return;
        }
        for (long k = 0; spin_ < 0 || k < spin_; ++k) {
            if (sync_.gen.load(std::memory_order_acquire) != gen)
                return;
            iccg_cpu_relax();
        }
        sync_.sleepers.fetch_add(1, std::memory_order_seq_cst);
        while (sync_.gen.load(std::memory_order_seq_cst) == gen)
            sleep_while(gen);
        sync_.sleepers.fetch_sub(1, std::memory_order_relaxed);
    }

    // The sum of every thread's part, added in thread order; entered by all
    // threads (t the caller's number), which all get the same value. Two
    // slot sets alternate: a set is written again only after every thread
    // has passed the barrier of the sum that follows its reading.
    template <class T>
    T sum(int t, const T& part)
    {
        static_assert(sizeof(T) <= sizeof(slot::v));
        const int set = round_[t].next;
        round_[t].next ^= 1;
        slot* s = slots_.get() + static_cast<std::size_t>(set) * n_;
        std::memcpy(s[t].v, &part, sizeof(T));
        barrier();
        T total;
        std::memcpy(&total, s[0].v, sizeof(T));
        for (int u = 1; u < n_; ++u) {
            T v;
            std::memcpy(&v, s[u].v, sizeof(T));
            total += v;
        }
        return total;
    }

private:
    struct alignas(64) slot {
        double v[2];
    };
    struct alignas(64) per_thread {
        int next = 0;
    };
    struct alignas(64) sync_words {
        std::atomic<int> count{0};
        std::atomic<unsigned> gen{0};
        std::atomic<int> sleepers{0};
    };

    static_assert(sizeof(std::atomic<unsigned>) == sizeof(unsigned));
    unsigned* gen_word() { return reinterpret_cast<unsigned*>(&sync_.gen); }
    void wake_all() { syscall(SYS_futex, gen_word(), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0); }
    // Returns at once when the generation has moved on already.
    void sleep_while(unsigned gen)
    {
        syscall(SYS_futex, gen_word(), FUTEX_WAIT_PRIVATE, gen, nullptr, nullptr, 0);
    }

    int n_;
    long spin_;
    sync_words sync_;
    std::unique_ptr<slot[]> slots_;
    std::unique_ptr<per_thread[]> round_;
};

// Block bounds of thread t of n (0-based, e < s for an empty block): c =
// ND div n rows each, the last block takes the remainder.
inline void iccg_block(int nd, int n, int t, int& s, int& e)
{
    const int c = nd / n;
    s = t * c;
    e = t == n - 1 ? nd - 1 : (t + 1) * c - 1;
}
