// What each written file was made from. A program names the files it reads
// and the files it writes; the case folder's "made-from.txt" then holds, for
// each file a program of the suite wrote, a block: the file's name, its own
// content identity, the program that wrote it and the identity of each
// input that program had read. A reader takes such a file only while those
// inputs are as they were, and otherwise names the program to run again.
//
// A content identity is the size and the XXH64 hash (seed 0) of the bytes,
// never a time: a folder copied by cp -r or tar has new times and the same
// contents. A block may keep the stat key a run found its file under: a
// file found under that key again is not read (file_identity.hpp says when
// a key is trusted); any other key has it hashed. A file whose bytes
// differ from its block (edited since) or that has no block (the front
// end's, a user's, a folder from before) is the user's: taken as it is and
// never removed.
//
// A run's changes to the record are written at its flushes: the record is
// read again, the changes applied, and the whole written under a temporary
// name and renamed into place (the folder's hold keeps one writer at a
// time). A flush comes before a program is started (t_records_flush, which
// a driver calls), before a library build is called in process and as its
// entry returns (t_call_entry, t_entry_fatal_scope), and at a normal exit;
// a fatal end writes nothing, its results being removed. So a program
// started next, or a library build, sees every block written before. A record that cannot
// be read (torn, edited, not ours) never stops a run: each block that does
// not parse is left out with a Note, and its file is then the user's.
//
// Nothing is checked or recorded until t_records_begin: a unit test, or a
// tool that is not a step of a case, works as before.
//
// Names: a file of the current folder, given bare, "./name" or as a path
// whose folder is the current one, is recorded by its bare name; a file of
// another folder is neither recorded nor checked.
#pragma once

#include <cstdio>
#include <string>

// The identity of a file (t_file_identity, t_identify_file) and the
// record's file name (t_made_from_name): the layers below this one.
#include "made_from_file.hpp"

// The variable that once passed the names taken as they are down to the
// programs a run starts. It is no longer honoured: set in the environment
// it gets a Note and is ignored (a shell keeps what a driver once set).
// The names go through run_program's hand-over, which only a starter has.
inline constexpr const char* t_as_is_variable = "SELKA_TAKEN_AS_IS";

// ---------------------------------------------------------------- the run

// Starts the record of this run: program is the name a refusal tells the
// user to run again ("inpsplit", "harmsolv-n1"); log takes the Notes and
// the refusal (nullptr: standard error alone). Then takes each input of the
// nullptr-terminated list (nullptr for none) as t_take_input does: call it
// once the folder is held and the log open, before any result is written,
// so that a refused run writes nothing. Names absent now are skipped.
void t_records_begin(const char* program, FILE* log, const char* const* inputs);

// Takes the file `name` as an input of the run: its identity (as read now)
// becomes a source of every file this run records after, and its block is
// checked, and through it the whole chain it was made from: a file is
// current when each source of its block is as the block says and each
// source with a block of its own is current in turn, back to the user's
// files (each file hashed once a run, a cycle in a damaged record cut).
// Where a file of the chain is stale, the earliest such step (nearest the
// user's files) is named:
//  - one that differs ends the run (exit 1) with
//    "  Error. <name> was made by <writer> from another <source>: run
//     <writer> again, then the steps after it." in the log;
//  - one gone whose block the record still holds (a failed or refused run
//    removed it) is stale as well: its own block is walked for an earlier
//    step, else "  Error. <name> was made by <writer> from <source>, which
//    is gone: run <source's writer> again, then the steps after it.";
//  - a gone one without a block (the user's) gives "  Note. <name> was
//    made by <writer> from <source>, which is gone: <name> is taken as it
//    is." and the file is taken.
// A file with no block, or whose identity differs from its block, is taken
// as it is. An absent file whose block is held has its chain checked (the
// earliest stale step named); otherwise its reader reports it. Notes go to
// the log as they stand and to standard error after "<program>: ".
// Taking a name again re-reads it (a file a loop rewrites).
void t_take_input(const char* name);
// The same for a file just opened as fp (nullptr: not opened) with the
// stdio mode given, when the mode only reads: t_fopen_optional calls it, so
// that every file a program reads is an input (the sources come from where
// files are opened).
void t_take_opened(FILE* fp, const char* name, const char* mode);
// The same for each name of a nullptr-terminated list.
void t_take_inputs(const char* const* names);

// Files that change within a loop by design (a driver's step state, the
// coupled loop's temperatures and powers): taken as they are, neither
// checked as inputs nor compared as sources, by this run and by every
// program it starts and library build it calls (handed on through
// run_program's hand_over_to_started, a sealed descriptor; the environment
// is left alone). The names this run was handed are kept. The list ends
// with nullptr; calls add to it.
void t_records_take_as_is(const char* const* names);

// ---------------------------------------------------------------- writing

// Records the block of the file `name` that this run wrote whole: its
// identity now, the program, and the sources of every input taken so far
// (the file itself left out: a file rewritten in place is not made from
// itself; so are the files taken as they are, which change by design). t_close_file calls it for each result it closes whole; call it
// by hand for a file written another way. A file absent or unreadable now
// has its earlier block dropped.
void t_record_result(const char* name);
// The same for a file whose identity the writer took as it wrote it (the
// bytes hashed on their way out): the file is not read back.
void t_record_written(const char* name, const t_file_identity& id);

// While one is held, a result recorded is made from the inputs taken while
// it is held (the innermost one's), not from every input of the run: a
// program whose results each come from their own inputs (inpsplit's
// conversions) holds one around each. Inputs taken before it that the
// result is made from as well are named in `also` (nullptr-terminated; they
// must have been taken).
class t_record_sources {
public:
    explicit t_record_sources(const char* const* also = nullptr);
    ~t_record_sources();
    t_record_sources(const t_record_sources&) = delete;
    t_record_sources& operator=(const t_record_sources&) = delete;
};

// The log given to t_records_begin is being closed (t_close_log): the
// record writes no more lines into it (the exit flush's error goes to
// standard error alone).
void t_records_log_closed(FILE* log);

// Writes the run's pending changes to the record now; a record the folder
// does not take ends the run with "      Error. in made-from.txt(w).".
void t_records_flush();

// After the file `from` was copied or renamed to `to`: `to` gets the block
// of `from` (its writer and sources, the copy's own identity) when that
// block matches the copy's contents; otherwise `to` has no block (the copy
// of a user's file is the user's). `to` is the run's own doing: a driver
// never adopts it as the product of a program it started.
void t_record_copy(const char* from, const char* to);

// ---------------------------------------------------------------- owners

// The program whose block matches the file `name` now ("" when none: the
// file is absent or the user's).
std::string t_record_writer(const char* name);

// True when the file `name` is as `program` wrote it.
bool t_is_own_output(const char* name, const char* program);

// Removes each file of the nullptr-terminated list that is as `program`
// wrote it (an earlier output this run will not write again), its block
// with it; a user's file stays. Call it at the start of the run.
void t_remove_own_outputs(const char* program, const char* const* names);

// Marks each file of the list that is as `program` wrote it now, so that a
// fatal end of this run removes it (the outputs of a later step that were
// made from the results a failed run removes). Its block stays: a file
// removed so no longer matches it.
void t_remove_own_outputs_on_failure(const char* program, const char* const* names);

// Writes what is pending (t_records_flush), then forgets the run's program,
// sources and as-is names (a library entry called again; the tests); the
// names handed on stay handed on, and the next t_records_begin takes
// them again.
void t_records_reset();
