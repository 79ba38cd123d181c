// The scaled property sets of the steps. A step's solver reads its
// properties from "sc-prop-struct.tmp", the name the unscaled input came
// under, so each scaled set written there is listed by its identity in
// "sc-prop-scaled.txt": a later run (after a kill or a finished run) tells
// it from a fresh input and keeps "sc-prop-struct.org" as its base.
#pragma once

#include <cstdio>

// True when "sc-prop-struct.tmp" is a scaled set a step of this driver
// wrote (its size, modification time and bytes as listed).
bool tl_props_are_scaled();

// Forgets the listed sets: the input under "sc-prop-struct.tmp" becomes
// the base of a new run.
void tl_forget_scaled_props();

// Makes the step's scaled set "sc-prop-struct.tmp": write(out) fills a
// new file under a name of its own, which is listed and then renamed, so
// that a kill at any moment leaves "sc-prop-struct.tmp" either the set it
// held or the new one, each of them listed.
template <class Write>
void tl_put_scaled_props(FILE* log, Write write);

// The pieces of tl_put_scaled_props.
FILE* tl_open_scaled_props(FILE* log);
void tl_list_and_place_scaled_props(FILE* out, FILE* log);

template <class Write>
void tl_put_scaled_props(FILE* log, Write write)
{
    FILE* out = tl_open_scaled_props(log);
    write(out);
    tl_list_and_place_scaled_props(out, log);
}
