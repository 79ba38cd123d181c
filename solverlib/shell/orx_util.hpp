// Support routines of the shell: dates and times, CPU and memory figures,
// value tests and searches, texts and paths, line reading, fault injection.
#pragma once

#include <cstdint>
#include <cstdio>

extern "C" {
int ORX_getidate();
int ORX_getidate_nday(int n);
int ORX_getitime();
void ORX_getCpuTime(double* user, double* kernel);
void get_cputime(double* seconds);
void get_system_clock(std::int32_t* count, std::int32_t* rate, std::int32_t* maximum);
int GETMEMSIZE();
void GET_USED_MEMORY_SIZE(std::int64_t* bytes);
void GET_REST_MEMORY_SIZE(std::int64_t* rest, const int* limit_mb);
void GET_REST_MEMORY_INTEGER(int* rest, const int* limit_mb);
void ORX_RANDOM(double* value);

int isfperrs(const float* value);
int isfperrd(const double* value);
int ISFPERRD(const double* value);
int isfperrcd(const double* value);
// The searches read nothing for n <= 0 and give 0 then.
void MinMaxInt(const int* values, const int* n, int* min, int* max);
void MinMaxFloat(const float* values, const int* n, float* min, float* max);
void MinMaxDouble(const double* values, const int* n, double* min, double* max);
void MinMaxComplex(const double* values, const int* n, double* min, double* max);

int ORX_str_len(const char* text);
void ORX_str_cpy(char* dest, const char* src);
void ORX_str_cat(char* dest, const char* src);
int ORX_str_cmp(const char* a, const char* b);
// dest must hold 1000 bytes.
void ftnstrcpy(const char* text, int len, char* dest);
int checkTypeInteger(const char* text);
int checkTypeFloat(const char* text);
// The results are parts of the path: a destination as large as the path
// (with its terminator) always suffices.
void getPathName(const char* path, char* dest);
void getLastName(const char* path, char* dest);
void getRootName(const char* path, char* dest);
void getExtName(const char* path, char* dest);
// Reads one line (CR dropped) into buffer, at most cap - 1 characters kept;
// the rest of a longer line is read and dropped, *cut tells whether it was.
// Returns EOF only when the file ended before the first character, else '\n'.
int ORX_get_line(FILE* stream, char* buffer, int cap, int* cut);
void CHKOS(int* flag);
void chkos(int* flag);
void chkos_(int* flag);

void testcase_c(int number);
void testcase_ftn(const int* number);
void TESTCASE_FTN(const int* number);
}

// Copies src into dest of capacity cap, cut to cap - 1 characters; returns
// false when it was cut.
bool orx_copy_cut(char* dest, int cap, const char* src);
// Appends src behind dest's text, cut at cap - 1; false when cut.
bool orx_append_cut(char* dest, int cap, const char* src);
