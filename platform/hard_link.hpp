// Writing a file of the case folder without writing through a hard link:
// a folder cloned with `cp -al` shares every file with its original, and a
// rerun in the clone must leave the original's files as they were.
#pragma once

#include <cstdio>

// Takes the regular file `name` off every other hard link before it is
// written: with keep_content false (a write that replaces the file) the
// name is unlinked, so the open creates a new file; with keep_content true
// (an append, an update in place) the content is copied to a new file of
// the folder, with the old file's permissions, that is renamed over the
// name. A file with one link, a symbolic link (a deliberate redirection),
// a device, a pipe or no file at all is left as it is. Returns false with
// errno set when the link could not be broken (a read-only folder, a full
// disk): the caller must not write through it then. Needs no heap.
bool break_hard_link(const char* name, bool keep_content);

// Removes the copy that break_hard_link is making ("<name>.link-XXXXXX")
// when one exists: a fatal end of the run calls it, so that a stop in the
// middle of the copy leaves none behind. Makes only calls a signal handler
// may.
void remove_link_temporary();

// std::fopen that breaks the link first (break_hard_link) for a mode that
// writes: "w..." replaces the file, "a..." and "r+..." keep its content.
// A read-only mode opens as std::fopen does. nullptr with errno set when
// the link could not be broken.
FILE* fopen_unlinked(const char* name, const char* mode);
