// Message writers: tagged lines with a code, raw lines, the log file with
// its backup chain, and the rule that keeps the highest code.
#pragma once

#include <cstdio>

extern "C" {
void ORX_ERR_C(const char* tag, int code, const char* text);
void ORX_ERR(const char* tag, int taglen, const int* code, const char* text, int textlen);
void orx_err(const char* tag, int taglen, const int* code, const char* text, int textlen);
void ORX_LOG(const char* text, int len);
void ORX_DBG(const char* text, int len);
void orx_dbg(const char* text, int len);
void orx_dbg_(const char* text, int len);
void ORX_LOG_C(const char* line);
void ORX_SetErrorCode(int code);
FILE* ORX_LOGOPEN();
void ORX_LOGCLOSE();
// Rotates the backup chain of `name`; true when the file itself was moved.
bool mvFnameBk(const char* name);
}

// Closes the log and empties LOGFILE; keep_lock (the detach) leaves the
// log marked as in use for the rest of the process, so that no library
// loaded later rotates it.
void orx_log_close(bool keep_lock);

// Codes from this one on are errors of the numeric routines (a solve that
// could not be made or was cut short).
constexpr int orx_code_fatal = 10000;

// An unconverged ending (a step limit or a stall, 1000 or 1001) stands over
// the warnings a completed solve raised before it (repaired parameters,
// pool limits, the switch to the relaxation solver, a breakdown cured or
// not), so that the result never reads as converged; an error stands over
// it. Those warnings keep their lines in the log.
void orx_set_unconverged(int code);

// ORX_ERR_C with a printf text formatted in ORXMESG.
void orx_errf(const char* tag, int code, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// ORX_LOG_C with a printf line formatted in ORXMESG.
void orx_logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The line of the table of forms for tag, code and text, cut to cap - 1
// characters.
void orx_format_line(char* out, int cap, const char* tag, int code, const char* text);

// A counted text as the writers take it: at most 999 characters, up to a
// zero byte, trailing blanks (and tabs) cut; the older writers keep only
// printable characters. The result is cut to cap - 1 characters.
void orx_counted_text(const char* text, int len, char* out, int cap);
