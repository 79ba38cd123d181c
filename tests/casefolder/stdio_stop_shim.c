/* A stop signal that lands inside a stdio call whose stream's lock is held
 * and never given back: loaded with LD_PRELOAD into a program of the suite,
 * the n-th call of one kind on one file (fread, fwrite, or fprintf and
 * vfprintf) first has a thread of its own take the stream's lock and keep
 * it, then raises the signal in the caller. A handler that flushes or
 * locks that stream waits for good; one that makes only the calls a
 * handler may ends the run. An fopen of the file raises it before the
 * stream is made (a log about to be opened).
 *
 *   SELKA_STOP_PROGRAM  the program whose calls count (its short name)
 *   SELKA_STOP_CALL     "fread", "fwrite", "fprintf" or "fopen"
 *   SELKA_STOP_FILE     the file's name (without its folder)
 *   SELKA_STOP_AT       the call that stops, counted from 1
 *   SELKA_STOP_SIGNAL   the signal's number
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum kind { k_fread, k_fwrite, k_fprintf, k_fopen };

static const char* const kind_names[] = {"fread", "fwrite", "fprintf", "fopen"};

static int fired = 0;
static long counted = 0;

/* Whether this call on the file `path` is the one that stops. */
static int wanted_at(enum kind k, const char* path)
{
    const char* program = getenv("SELKA_STOP_PROGRAM");
    const char* call = getenv("SELKA_STOP_CALL");
    const char* file = getenv("SELKA_STOP_FILE");
    const char* at = getenv("SELKA_STOP_AT");
    if (fired || !program || !call || !file || !at || strcmp(call, kind_names[k]) != 0 ||
        strcmp(program, program_invocation_short_name) != 0)
        return 0;
    const char* slash = strrchr(path, '/');
    if (strcmp(slash ? slash + 1 : path, file) != 0)
        return 0;
    return ++counted == atol(at);
}

static int wanted(enum kind k, FILE* fp)
{
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(fp));
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return 0;
    path[n] = '\0';
    return wanted_at(k, path);
}

static sem_t held;

static void* hold_lock(void* arg)
{
    flockfile((FILE*)arg);
    sem_post(&held);
    for (;;)
        pause();
    return NULL;
}

static void stop_inside(FILE* fp)
{
    fired = 1;
    sem_init(&held, 0, 0);
    /* The holder takes no stop signal: the caller's thread gets it. */
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    pthread_t t;
    const int made = pthread_create(&t, NULL, hold_lock, fp);
    pthread_sigmask(SIG_SETMASK, &old, NULL);
    if (made != 0)
        abort();
    while (sem_wait(&held) != 0 && errno == EINTR) {
    }
    raise(atoi(getenv("SELKA_STOP_SIGNAL")));
}

size_t fread(void* ptr, size_t size, size_t n, FILE* fp)
{
    static size_t (*real)(void*, size_t, size_t, FILE*);
    if (!real)
        real = (size_t(*)(void*, size_t, size_t, FILE*))dlsym(RTLD_NEXT, "fread");
    if (wanted(k_fread, fp))
        stop_inside(fp);
    return real(ptr, size, n, fp);
}

size_t fwrite(const void* ptr, size_t size, size_t n, FILE* fp)
{
    static size_t (*real)(const void*, size_t, size_t, FILE*);
    if (!real)
        real = (size_t(*)(const void*, size_t, size_t, FILE*))dlsym(RTLD_NEXT, "fwrite");
    if (wanted(k_fwrite, fp))
        stop_inside(fp);
    return real(ptr, size, n, fp);
}

int vfprintf(FILE* fp, const char* format, va_list ap)
{
    static int (*real)(FILE*, const char*, va_list);
    if (!real)
        real = (int (*)(FILE*, const char*, va_list))dlsym(RTLD_NEXT, "vfprintf");
    if (wanted(k_fprintf, fp))
        stop_inside(fp);
    return real(fp, format, ap);
}

FILE* fopen(const char* path, const char* mode)
{
    static FILE* (*real)(const char*, const char*);
    if (!real)
        real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen");
    if (wanted_at(k_fopen, path)) {
        fired = 1;
        raise(atoi(getenv("SELKA_STOP_SIGNAL")));
    }
    return real(path, mode);
}

int fprintf(FILE* fp, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    const int n = vfprintf(fp, format, ap);
    va_end(ap);
    return n;
}
