// The scaled property sets of the steps. A step's solver reads its
// properties from "sc-prop-struct.tmp", the name the unscaled input came
// under, so a later run must tell a scaled set left there from a fresh
// input. A set scaled by time functions carries a mark after its end
// record: the tag "TLSCALED", the size and hash of the base it was scaled
// from ("sc-prop-struct.org") and the hash of its own records. The mark
// travels with the bytes: a copy, an archive or a touch keeps it, and a
// fresh set (the input splitter, the conversion switch) never has one.
// Sets written by an earlier build carry no mark; they are listed by size,
// modification time and hash in "sc-prop-scaled.txt", which is still read.
#pragma once

#include <cstdio>

// True when "sc-prop-struct.tmp" is a scaled set of an earlier run: it
// carries the mark (or is listed) and "sc-prop-struct.org" is its base.
// A scaled set whose base is missing or another one, a set with bytes after
// its end record that are not one whole mark that matches, and a list that
// is no regular file, cannot be opened or is too long, end the run; nothing
// has been replaced by then. `props_kept`: false when the run converts the
// inputs afresh (the list is checked alone).
bool tl_props_are_scaled(bool props_kept, FILE* log);

// Makes "sc-prop-struct.org", the base every step scales, of the fresh set
// under "sc-prop-struct.tmp": the set this run converted (`converted`), or
// the one tl_props_are_scaled found there as the run began, read whole
// through the descriptor it was examined by. The records must read whole
// up to the end record, within maxprp, and end there: a set with a mark
// (scaled by a run's step), or other bytes after its end record, never
// becomes the base; the run ends naming it, the base untouched. The bytes
// checked are written under "sc-prop-struct.org.new", renamed over the
// base, and the set's name removed, unless another set has taken it. A run
// that found no set keeps the base.
void tl_make_base(int maxprp, bool converted, FILE* log);

// Makes the step's set "sc-prop-struct.tmp": write(out) fills a new file
// under a name of its own; with `mark` (the step scaled the set) the mark
// is added; the file is then renamed, so that a kill at any moment leaves
// "sc-prop-struct.tmp" either the set it held or the new one, whole.
template <class Write>
void tl_put_scaled_props(bool mark, FILE* log, Write write);

// The pieces of tl_put_scaled_props.
FILE* tl_open_scaled_props(FILE* log);
void tl_mark_scaled_props(FILE* out, FILE* log);
void tl_place_scaled_props(FILE* out, FILE* log);

template <class Write>
void tl_put_scaled_props(bool mark, FILE* log, Write write)
{
    FILE* out = tl_open_scaled_props(log);
    write(out);
    if (mark)
        tl_mark_scaled_props(out, log);
    tl_place_scaled_props(out, log);
}
