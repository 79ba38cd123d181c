// The chain check of a file read: it is current when each source of its
// block is as the block says and each source that has a block of its own
// is current, back to the files without one (the user's), as make has it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "made_from_record.hpp"

// What the check asks of the run.
struct t_chain_view {
    // The block of a name as the run sees it (nullptr: none).
    std::function<const t_made_from_block*(const std::string&)> block_of;
    // A file taken as it is: neither compared nor followed.
    std::function<bool(const std::string&)> as_is;
    // A file this run wrote: compared, not followed (it is made from the
    // run's own inputs, each checked as it was taken).
    std::function<bool(const std::string&)> own;
    // A source that `program` takes across from another model: compared
    // where it is named, not followed (that model's files are rewritten by
    // the next one, by design).
    std::function<bool(std::string_view program, std::string_view source)> crossing;
    // The program reading the file checked.
    std::string reader;
    // The identity of a file now (false: gone), as t_identify_file.
    std::function<bool(const std::string&, t_file_identity&)> identify;
};

// A file made from another source than the one in the folder now, or from
// a source gone whose block the record still holds (removed by a run that
// failed or was refused).
struct t_chain_stale {
    std::string file;
    std::string writer;
    std::string source;
    std::string rerun;   // the step to run again: writer, or the gone source's
    bool gone = false;
};

struct t_chain_verdict {
    // "  Note. <file> was made by <writer> from <source>, which is gone:
    // <file> is taken as it is." for each source of the file read that is
    // gone and has no block (a user's file tidied away; one gone deeper in
    // the chain is taken so without a word). A gone source that still has
    // a block is stale.
    std::vector<std::string> notes;
    // The earliest stale step: the stale file nearest the user's files
    // (first in the block order among equals); none when current.
    std::optional<t_chain_stale> stale;
    // The depth of the file read (0: no block of its own).
    int depth = 0;
};

// The files found current so far in a run (the ones read), with the
// identity they were found current in and their depth above the user's
// files (1: made from the user's files alone): a file met again unchanged
// is not walked again.
struct t_chain_current {
    t_file_identity id;
    int depth = 1;
};
using t_chain_known = std::map<std::string, t_chain_current, std::less<>>;

// The check of the file `name`, whose identity now is id. A file this run
// wrote is compared where the file read names it, and neither compared nor
// followed deeper. Each block is walked once a check; a cycle in a damaged
// record is cut where it closes.
t_chain_verdict t_check_chain(const std::string& name, const t_file_identity& id,
                              const t_chain_view& view, const t_chain_known& known);
