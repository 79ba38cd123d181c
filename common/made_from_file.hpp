// made-from.txt in the case folder: read only while it is a regular file
// (a pipe in its place would hold every program of the folder), and
// written whole under "made-from.txt.new", renamed into place, never
// through a link left under either name.
#pragma once

#include <string>

#include "file_identity.hpp"

// The record's file in the case folder.
inline constexpr const char* t_made_from_name = "made-from.txt";

struct t_record_file {
    bool present = false;   // a regular file is there
    t_stat_key key;         // its, when present
    friend bool operator==(const t_record_file&, const t_record_file&) = default;
};

// The record's file as the folder has it now (one stat, no open).
t_record_file t_record_file_now();

// Reads the record's text; false when there is no regular file to read
// (none, or a pipe, a device, a folder: no file has a record then).
bool t_read_record_file(std::string& text, t_record_file& state);

// Writes text as the folder's record; false when the folder does not take
// it (the record stays as it was). A fatal end while it is being written,
// a stop signal's too, leaves no "made-from.txt.new".
bool t_write_record_file(const std::string& text, t_record_file& state);
