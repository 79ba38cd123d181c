// The streams the suite writes its outputs and logs through: fully
// buffered over the file's descriptor (one write(2) per 64 KiB, not one per
// line), a result's bytes hashed on their way out so that its record needs
// no reading back, a log's buffer written by a signal's end before its own
// line. A caller keeps its FILE* and every stdio call on it.
#pragma once

#include <cstdio>

#include <sys/stat.h>

#include "made_from.hpp"

enum class t_output_kind {
    output,   // buffered
    result,   // buffered, its bytes hashed as they go
    log,      // buffered; a stop writes what the buffer holds (t_output_drain)
};

// Takes over fp, a stream just opened for writing with mode and nothing
// written yet, and returns the stream that stands for it (fp is closed with
// it). fp itself comes back, as it is, for a file that is no regular file
// (a device, a pipe: written as before), for a mode that appends or reads,
// or when memory for the buffer is short.
FILE* t_buffer_output(FILE* fp, const char* mode, t_output_kind kind);

// Closes fp as std::fclose does (0, or EOF on a failed write or close).
// known is set, and id holds the file's identity, when fp is a result
// stream each of whose bytes went out through it in order: no seek off its
// end, no other writer of the file while it was open. Otherwise the caller
// has to read the file to know it.
int t_close_output(FILE* fp, t_file_identity& id, bool& known);

// The file `name` is about to be written another way (a second open, a
// program the run starts): a result stream open on it no longer knows the
// file's identity.
void t_output_written_elsewhere(const char* name);

// The stat of the file a buffered stream writes, as its last write left it
// (its device and inode those of its open); false for any other stream.
bool t_output_opened_as(FILE* fp, struct stat& st);

// A buffered stream as a signal's end takes it (nullptr for any other).
struct t_output;
t_output* t_output_of(FILE* fp);

// Writes what the buffered stream holds and has not written yet to fd, its
// descriptor or a duplicate of it, without a lock or the heap, as a
// signal's end may: the lines of a log before the end's own. The
// interrupted code may be inside a call on the stream, a write of it
// included; what the file already took does not go twice.
bool t_output_drain(t_output* stream, int fd);
