// The threads of the ICCG parallel region and the phases they run: one
// task per block of rows (block u of n, n the region's threads), the
// tasks' partial values added in task order (the same bits on every run at
// a given thread count, whichever thread ran a task).
//
// A thread runs its own block's task, then waits for the phase's end. A
// task whose owner has not come for it by the time the waiting thread's
// own task took (a thread descheduled for other processes on a shared
// core) is run by the waiting thread instead, so one thread held off its
// core costs a phase at most twice its time unless it was holding a task. Waiting spins at most `spin` rounds and then sleeps
// on a futex: the OpenMP runtime's own barriers spin by the wait policy it
// read at start-up, and a thread spinning for a descheduled one takes the
// core from the very thread it waits for. OMP_WAIT_POLICY and
// GOMP_SPINCOUNT, when the user set them, choose the spin as they do for
// the runtime.
#pragma once

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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

// CPUs the process may run on. With OpenMP's thread binding on, the
// runtime has bound the calling thread to its first place: the places
// then tell the CPUs of the process (the affinity mask it started with).
inline int iccg_process_cpus()
{
    if (omp_get_proc_bind() != omp_proc_bind_false) {
        int cpus = 0;
        for (int p = 0; p < omp_get_num_places(); ++p)
            cpus += omp_get_place_num_procs(p);
        if (cpus > 0)
            return cpus;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 0;
    return CPU_COUNT(&set);
}

// Threads of the region: the OpenMP default, at most the CPUs this process
// may run on (more threads than CPUs only wait for each other).
inline int iccg_thread_count()
{
    int n = omp_get_max_threads();
    const int cpus = iccg_process_cpus();
    if (cpus >= 1 && cpus < n)
        n = cpus;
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
    // Room for up to `capacity` blocks and threads (ok() false when memory
    // ran out); spin rounds as iccg_spin_rounds. set_size starts the phases.
    iccg_team(int capacity, long spin)
        : n_(capacity), m_(capacity), spin_(spin),
          slots_(new (std::nothrow) slot[static_cast<std::size_t>(ring) * capacity]),
          claimed_(new (std::nothrow) padded_long[capacity]),
          progress_(new (std::nothrow) padded_long[capacity])
    {
    }
    bool ok() const { return slots_ != nullptr && claimed_ != nullptr && progress_ != nullptr; }

    // n blocks (at most the capacity) and as many threads, set before any
    // thread runs a phase.
    void set_size(int n)
    {
        n_ = n;
        m_ = n;
        for (int u = 0; u < n; ++u) {
            claimed_[u].v.store(-1, std::memory_order_relaxed);
            progress_[u].v.store(0, std::memory_order_relaxed);
        }
    }
    // Fewer threads than blocks (a runtime's thread limit): the blocks of
    // the missing ones are taken by the others. Set by one thread before
    // any runs a phase.
    void set_threads(int m) { m_ = m < n_ ? m : n_; }
    int size() const { return n_; }

    // One phase, entered by every thread (t its number) in the same order:
    // task(u) is run once for every block u by some thread and returns the
    // block's partial value P (trivially copyable, at most 48 bytes, with
    // +=); every thread gets the parts added in block order. On return
    // every task's writes are visible to the caller.
    template <class P, class F>
    P phase(int t, F&& task)
    {
        static_assert(sizeof(P) <= sizeof(slot::bytes));
        const long ph = progress_[t].v.load(std::memory_order_relaxed);
        if (n_ == 1) {
            P part = task(0);
            progress_[t].v.store(ph + 1, std::memory_order_relaxed);
            return part;
        }
        hold_off_ring(ph);
        auto run = [&](int u) {
            const P part = task(u);
            std::memcpy(slot_of(ph, u), &part, sizeof part);
            finish(ph);
        };
        // A block whose owner is later than this thread's own block took
        // is run by this thread: waiting could cost a time slice, taking it
        // at most the block's own time again.
        using clock = std::chrono::steady_clock;
        const clock::time_point start = clock::now();
        if (claim(t, ph))
            run(t);
        const clock::time_point end = clock::now();
        wait_for(ph, end + std::max<clock::duration>(end - start, min_grace), [&] {
            for (int u = 0; u < n_; ++u)
                if (claim(u, ph))
                    run(u);
        });
        P total;
        std::memcpy(&total, slot_of(ph, 0), sizeof total);
        for (int u = 1; u < n_; ++u) {
            P part;
            std::memcpy(&part, slot_of(ph, u), sizeof part);
            total += part;
        }
        progress_[t].v.store(ph + 1, std::memory_order_release);
        return total;
    }

private:
    // Phases whose parts are kept: a thread that fell behind still reads
    // them; no thread starts a phase ring or more ahead of another.
    static constexpr int ring = 64;
    // The least a waiting thread gives a block's owner before it runs the
    // block itself.
    static constexpr std::chrono::microseconds min_grace{5};
    // Yields, then the sleep between looks, of a wait for a thread that
    // fell a ring behind.
    static constexpr int ring_yields = 16;
    static constexpr long ring_pause_ns = 50000;

    struct alignas(64) slot {
        unsigned char bytes[48];
    };
    struct alignas(64) padded_long {
        std::atomic<long> v{-1};
    };
    struct alignas(64) sync_words {
        std::atomic<long> completed{0};  // tasks finished, all phases
        std::atomic<long> done{0};       // phases finished
        std::atomic<unsigned> word{0};   // futex word, moved at each phase end
        std::atomic<int> sleepers{0};
    };

    void* slot_of(long ph, int u) { return slots_[(ph % ring) * n_ + u].bytes; }

    // Every task is claimed once a phase, in phase order.
    bool claim(int u, long ph)
    {
        long expected = ph - 1;
        return claimed_[u].v.load(std::memory_order_relaxed) == expected &&
               claimed_[u].v.compare_exchange_strong(expected, ph, std::memory_order_acq_rel);
    }

    void finish(long ph)
    {
        if (sync_.completed.fetch_add(1, std::memory_order_acq_rel) + 1 == (ph + 1) * n_) {
            sync_.done.store(ph + 1, std::memory_order_seq_cst);
            sync_.word.fetch_add(1, std::memory_order_seq_cst);
            if (sync_.sleepers.load(std::memory_order_seq_cst) > 0)
                syscall(SYS_futex, word(), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
        }
    }

    template <class Steal>
    void wait_for(long ph, std::chrono::steady_clock::time_point steal_at, Steal&& steal)
    {
        using clock = std::chrono::steady_clock;
        bool stolen = false;
        for (long k = 0; spin_ < 0 || k < spin_; ++k) {
            if (sync_.done.load(std::memory_order_acquire) > ph)
                return;
            if (!stolen && (k & 63) == 63 && clock::now() >= steal_at) {
                steal();
                stolen = true;
            }
            iccg_cpu_relax();
        }
        // Asleep until the phase ends; woken once when the owners' time is
        // up to run the blocks nobody has taken.
        for (;;) {
            sync_.sleepers.fetch_add(1, std::memory_order_seq_cst);
            const unsigned w = sync_.word.load(std::memory_order_seq_cst);
            const bool done = sync_.done.load(std::memory_order_seq_cst) > ph;
            if (!done) {
                timespec wait{};
                timespec* timeout = nullptr;
                if (!stolen) {
                    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        steal_at - clock::now());
                    const long long ns = left.count() > 0 ? left.count() : 0;
                    wait.tv_sec = static_cast<time_t>(ns / 1000000000);
                    wait.tv_nsec = static_cast<long>(ns % 1000000000);
                    timeout = &wait;
                }
                syscall(SYS_futex, word(), FUTEX_WAIT_PRIVATE, w, timeout, nullptr, 0);
            }
            sync_.sleepers.fetch_sub(1, std::memory_order_relaxed);
            if (done || sync_.done.load(std::memory_order_acquire) > ph)
                return;
            if (!stolen && clock::now() >= steal_at) {
                steal();
                stolen = true;
            }
        }
    }

    // Waits (rarely) for a thread so far behind that the ring would lose
    // parts it has still to read. Such a thread is off its core, and no
    // phase end will come to wake this one: a few yields, then short
    // sleeps, so that the wait does not hold a core that others need
    // (yielding without end only with the active wait policy).
    void hold_off_ring(long ph)
    {
        for (int u = 0; u < m_; ++u)
            for (int yields = 0; progress_[u].v.load(std::memory_order_acquire) < ph - ring + 1;) {
                if (spin_ < 0 || yields < ring_yields) {
                    sched_yield();
                    yields += yields < ring_yields;
                } else {
                    timespec pause{0, ring_pause_ns};
                    nanosleep(&pause, nullptr);
                }
            }
    }

    static_assert(sizeof(std::atomic<unsigned>) == sizeof(unsigned));
    unsigned* word() { return reinterpret_cast<unsigned*>(&sync_.word); }

    int n_;  // blocks (tasks a phase)
    int m_;  // threads
    long spin_;
    sync_words sync_;
    std::unique_ptr<slot[]> slots_;
    std::unique_ptr<padded_long[]> claimed_;
    std::unique_ptr<padded_long[]> progress_;
};

// Block bounds of thread t of n (0-based, e < s for an empty block): c =
// ND div n rows each, the last block takes the remainder.
inline void iccg_block(int nd, int n, int t, int& s, int& e)
{
    const int c = nd / n;
    s = t * c;
    e = t == n - 1 ? nd - 1 : (t + 1) * c - 1;
}

// The first row of the block of row k (0-based) in the same layout.
inline int iccg_block_start(int k, int nd, int blocks)
{
    const int c = nd / blocks;
    if (c == 0)
        return 0;  // every row in the last block
    const int b = k / c < blocks - 1 ? k / c : blocks - 1;
    return b * c;
}
