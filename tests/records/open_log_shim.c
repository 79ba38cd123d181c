/* Logs every file a program opens for reading, "<program> <path>" a line,
 * to the file SELKA_OPEN_LOG names (LD_PRELOAD), and at the program's end
 * copies the folder's made-from.txt to "<log>.<program>": the record tests
 * compare the two, the record as the program left it (a later program may
 * write a block of the same file). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The wrappers at the bottom of a preloaded library stand in for open, openat, fopen and their
   64-bit names: each passes the call on to the next definition dlsym finds and, once a read-only
   open has succeeded, gives the path to log_read, which appends a line to the log. A destructor
   copies the record when the program ends. The functions share no variable but the environment's
   log name, and each keeps its looked-up pointer in a static of its own. The helpers open their
   own files through that real pointer, so these opens go round the wrappers and never reach the
   log. */
static void log_read(const char* path)
{
    /* Looked up at each call; with the variable unset the wrappers still forward, and nothing is
       logged. */
    const char* log = getenv("SELKA_OPEN_LOG");
    if (log == NULL || path == NULL)
        return;
    /* Logging makes calls that may set errno, so the value the program's own open left is put back
       before returning to it. */
    const int saved = errno;
    char line[4096];
    /* snprintf returns the length the whole line needs, even when it was cut: "reswrite Ana.csv"
       with its newline gives 17. */
    const int n = snprintf(line, sizeof line, "%s %s\n", program_invocation_short_name, path);
    static int (*real_open)(const char*, int, ...);
    if (real_open == NULL)
        real_open = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    /* O_APPEND puts each write at the log's end, so programs that run one after another or
       together add to one file instead of overwriting it. */
    const int fd = real_open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) {
        /* A line of 4096 bytes or more is left out rather than logged cut, and a failed write is
           passed over: the traced program goes on either way. */
        if (n > 0 && (size_t)n < sizeof line && write(fd, line, (size_t)n) < 0) {
        }
        close(fd);
    }
    errno = saved;
}

/* O_NOCTTY marks the record's own reads (a file hashed), not the program's. */
static int reads_only(int flags)
{
    /* O_RDONLY is zero and can't be tested as a bit, so the access mode is masked out and
       compared: O_RDONLY | O_CLOEXEC counts as a read, O_RDWR does not. */
    return (flags & O_ACCMODE) == O_RDONLY && (flags & (O_DIRECTORY | O_NOCTTY)) == 0;
}

/* The name serves both as the function defined and, through #name, as the symbol looked up, so
   each expansion forwards to its own namesake. Logging follows the real call, and a path that
   fails to open leaves no line. */
#define OPEN_LIKE(name)                                                                  \
    int name(const char* path, int flags, ...)                                           \
    {                                                                                    \
        static int (*real)(const char*, int, ...);                                       \
        if (real == NULL)                                                                \
            real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #name);              \
        va_list ap;                                                                      \
        va_start(ap, flags);                                                             \
        const mode_t mode = (mode_t)va_arg(ap, int);                                     \
        va_end(ap);                                                                      \
        const int fd = real(path, flags, mode);                                          \
        if (fd >= 0 && reads_only(flags))                                                \
            log_read(path);                                                              \
        return fd;                                                                       \
    }
/* The 64-bit names are separate symbols, which a program built for large files calls, so each
   needs its own wrapper. */
OPEN_LIKE(open)
OPEN_LIKE(open64)

#define OPENAT_LIKE(name)                                                                \
    int name(int dir, const char* path, int flags, ...)                                  \
    {                                                                                    \
        static int (*real)(int, const char*, int, ...);                                  \
        if (real == NULL)                                                                \
            real = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, #name);         \
        va_list ap;                                                                      \
        va_start(ap, flags);                                                             \
        const mode_t mode = (mode_t)va_arg(ap, int);                                     \
        va_end(ap);                                                                      \
        const int fd = real(dir, path, flags, mode);                                     \
        if (fd >= 0 && reads_only(flags))                                                \
            log_read(path);                                                              \
        return fd;                                                                       \
    }
OPENAT_LIKE(openat)
OPENAT_LIKE(openat64)

#define FOPEN_LIKE(name)                                                                 \
    FILE* name(const char* path, const char* mode)                                       \
    {                                                                                    \
        static FILE* (*real)(const char*, const char*);                                  \
        if (real == NULL)                                                                \
            real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, #name);       \
        FILE* fp = real(path, mode);                                                     \
        if (fp != NULL && mode[0] == 'r' && strchr(mode, '+') == NULL)                   \
            log_read(path);                                                              \
        return fp;                                                                       \
    }
FOPEN_LIKE(fopen)
FOPEN_LIKE(fopen64)

/* Run after the program's exit hooks, which write the record. */
__attribute__((destructor)) static void keep_record(void)
{
    const char* log = getenv("SELKA_OPEN_LOG");
    if (log == NULL)
        return;
    char to[4096];
    /* With the log at /w/opened.txt, reswrite's copy is /w/opened.txt.reswrite; a second run of
       the same program replaces it. */
    snprintf(to, sizeof to, "%s.%s", log, program_invocation_short_name);
    static int (*real_open)(const char*, int, ...);
    if (real_open == NULL)
        real_open = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    /* The path is relative, so the record is taken from the folder the program is in when it ends.
       With no record there, the function returns before the copy is opened, and an earlier copy
       stays as it was. */
    const int in = real_open("made-from.txt", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return;
    const int out = real_open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    char buf[65536];
    ssize_t n;
    /* Testing out first means that nothing is read when the copy couldn't be opened. The loop ends
       at the end of the record, at a read error or at a short write. */
    while (out >= 0 && (n = read(in, buf, sizeof buf)) > 0)
        if (write(out, buf, (size_t)n) != n)
            break;
    if (out >= 0)
        close(out);
    close(in);
}
