// Allocation failures for the out-of-memory tests, loaded with LD_PRELOAD.
// Once main has begun, malloc, calloc and realloc count their calls from 0
// and fail (NULL, errno ENOMEM):
//   SELKA_NOMEM_FROM=n  at call n and every later one;
//   SELKA_NOMEM_AT=n    at call n alone.
// SELKA_NOMEM_COUNT=<file> receives the number of calls the run made and,
// on a second line, the number made before the run took its case folder
// (its first exclusive flock that succeeded; -1 when none). The settings
// are taken out of the environment as main begins: the programs a run
// starts allocate as usual.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t n, size_t size);
extern void* __libc_realloc(void* p, size_t size);

static int armed;
static long fail_from = -1, fail_at = -1;
static long calls;
static long hold_at = -1;
static char count_file[4096];

static long number(const char* name)
{
    const char* text = getenv(name);
    return text == NULL ? -1 : strtol(text, NULL, 10);
}

// True when this call is to fail.
static int refused(void)
{
    if (!__atomic_load_n(&armed, __ATOMIC_RELAXED))
        return 0;
    const long k = __atomic_fetch_add(&calls, 1, __ATOMIC_RELAXED);
    if ((fail_from >= 0 && k >= fail_from) || k == fail_at) {
        errno = ENOMEM;
        return 1;
    }
    return 0;
}

void* malloc(size_t size) { return refused() ? NULL : __libc_malloc(size); }
void* calloc(size_t n, size_t size) { return refused() ? NULL : __libc_calloc(n, size); }
void* realloc(void* p, size_t size) { return refused() ? NULL : __libc_realloc(p, size); }

static int (*real_flock)(int, int);

// Looked up before main: dlsym may allocate.
__attribute__((constructor)) static void find_flock(void)
{
    real_flock = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
}

int flock(int fd, int operation)
{
    const int taken = real_flock != NULL ? real_flock(fd, operation) : -1;
    if (taken == 0 && (operation & LOCK_EX) != 0 && __atomic_load_n(&armed, __ATOMIC_RELAXED) &&
        hold_at < 0)
        hold_at = __atomic_load_n(&calls, __ATOMIC_RELAXED);
    return taken;
}

static int (*real_main)(int, char**, char**);

static int counted_main(int argc, char** argv, char** envp)
{
    fail_from = number("SELKA_NOMEM_FROM");
    fail_at = number("SELKA_NOMEM_AT");
    const char* file = getenv("SELKA_NOMEM_COUNT");
    if (file != NULL && strlen(file) < sizeof count_file)
        strcpy(count_file, file);
    unsetenv("SELKA_NOMEM_FROM");
    unsetenv("SELKA_NOMEM_AT");
    unsetenv("SELKA_NOMEM_COUNT");
    __atomic_store_n(&armed, 1, __ATOMIC_RELAXED);
    return real_main(argc, argv, envp);
}

__attribute__((destructor)) static void write_count(void)
{
    if (count_file[0] == '\0')
        return;
    char text[64];
    const int n = snprintf(text, sizeof text, "%ld\n%ld\n",
                           __atomic_load_n(&calls, __ATOMIC_RELAXED), hold_at);
    const int fd = open(count_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        if (write(fd, text, (size_t)n) != n)
            unlink(count_file);
        close(fd);
    }
}

typedef int (*start_fn)(int (*)(int, char**, char**), int, char**, void (*)(void), void (*)(void),
                        void (*)(void), void*);

int __libc_start_main(int (*main)(int, char**, char**), int argc, char** argv, void (*init)(void),
                      void (*fini)(void), void (*rtld_fini)(void), void* stack_end)
{
    real_main = main;
    start_fn start = (start_fn)dlsym(RTLD_NEXT, "__libc_start_main");
    return start(counted_main, argc, argv, init, fini, rtld_fini, stack_end);
}
