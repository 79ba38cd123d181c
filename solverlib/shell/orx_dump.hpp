// Matrix dump files: the dispatcher, the writers of the five kinds and the
// record framing.
#pragma once

#include <cstdio>
#include <string>

extern "C" {
void ORX_DataDump();
void ORX_DataDump_NS22();
void ORX_DataDump_AMGV2();
void ORX_DataDump_AMGV4();
void ORX_DataDump_MGM20();
void ORX_DataDump_ICCG();
}

// Formats a dump name from a pattern that holds at most one integer
// conversion (flags, width and precision of up to two digits each) and any
// "%%"; false when the pattern holds anything else or the name would not fit
// `cap` bytes.
bool orx_dump_name(const char* pattern, int number, char* out, int cap);
