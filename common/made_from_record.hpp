// The text of made-from.txt, one block per file a program wrote:
//
//   made-from 1
//   file <size> <hash> <writer> <name>
//   seen <dev> <ino> <size> <mtime_ns> <ctime_ns> <taken_ns>   (optional)
//   from <size> <hash> <name>        (one line per input the writer read)
//   end
//   read <size> <hash> <name>        (a file the suite read and did not write)
//   seen <dev> <ino> <size> <mtime_ns> <ctime_ns> <taken_ns>
//   end
//
// size: the file's length in bytes, decimal; hash: its XXH64 (seed 0), 16
// lower-case hex digits; writer: the program, no blank in it; name: the
// file of the case folder, the rest of the line. seen: the file's stat key
// (decimal; times in ns since the epoch) under which a run found the
// file's identity, and when it took it (t_seen_key). Blocks are sorted by
// name, the `read` blocks after the `file` blocks.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file_identity.hpp"

struct t_made_from_source {
    std::string name;
    t_file_identity id;   // as the writer read it
};

struct t_made_from_block {
    t_file_identity own;   // the file as its writer left it
    std::string writer;
    // The file's stat key when a run found it as `own`, and the key
    // trusted (none for a key not trusted, or no run having found one).
    std::optional<t_seen_key> seen;
    std::vector<t_made_from_source> sources;
};

// A file a program read that no program wrote (the user's): its identity
// under a trusted stat key, so that its next reader need not read it.
struct t_made_from_read {
    t_file_identity own;
    t_seen_key seen;
};

struct t_made_from_record {
    std::map<std::string, t_made_from_block> blocks;   // by file name
    std::map<std::string, t_made_from_read> reads;     // by file name
};

// Reads text into rec (blocks added, a later block of a name replacing an
// earlier one). What cannot be read is left out: the returned Note lines
// ("  Note. made-from.txt, line <n>: ...") say what, one each.
std::vector<std::string> t_parse_made_from(std::string_view text, t_made_from_record& rec);

// The text of rec.
std::string t_format_made_from(const t_made_from_record& rec);
