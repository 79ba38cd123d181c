// One run per case folder: a program that writes fixed-name files into the
// current folder takes the folder for the length of its run, so that a
// second program started there meanwhile cannot rewrite what the first
// reads and writes.
#pragma once

// The variable that passes the holding descriptor's number down to the
// programs a run starts.
inline constexpr const char* t_case_folder_variable = "SELKA_CASE_FOLDER_FD";

// Takes the current folder for this run: an exclusive advisory lock (flock)
// on the folder itself, held by an open descriptor of it, which the kernel
// releases when the last process that has the descriptor ends, so that a
// killed run never blocks the next. Nothing is created in the folder.
// The descriptor stays open across the programs the run starts, its number
// in t_case_folder_variable: a program started so runs under its starter's
// hold. The variable only names a descriptor to try; the lock decides, so a
// stale variable lets no program past another's hold. A run started under
// a hold taken by hand is admitted the same way: a descriptor of the folder
// it inherited through which the lock is held ("flock . timeloop"; not
// "flock -o", which closes it before the command runs) becomes the run's
// hold, passed down in its place.
// Every process the lock admits then claims the run, so that the processes
// that share one hold (two programs in the background of one "flock .", or
// of a script or make -j under it) run one at a time: an exclusive flock
// on a file named after the folder and a level in a folder of this user's
// that nobody else may enter ($XDG_RUNTIME_DIR/selka, else
// ${TMPDIR:-/tmp}/selka-<uid>, else $HOME/.cache/selka-claims, each 0700),
// which the kernel releases when the last process that has it open ends;
// another user cannot take or block it. A run that
// inherited no claim takes level 0; a program it starts takes the level
// below its starter's claim, whose descriptor it inherits, so one program
// at a time runs under each starter. A claim already taken refuses the
// process as a second hold does, naming the claimant.
// A folder that another run holds ends the process with exit status 1
// before any file is touched, the line on standard error only:
//   "<program>: Error. The folder <path> is in use by <holder> (process <pid>):
//    one run at a time in a case folder."
// The holder is the process that took the lock or, once that has ended
// (a killed driver), one that holds it through an inherited descriptor
// ("in use by another program" when the kernel tells neither).
// A folder that cannot be opened or locked ends the same way with
//   "<program>: Error. Can't take the folder <path> for the run (<reason>)."
void t_hold_case_folder();

// Whether this program runs under the claim of the program of the suite
// that started it (a driver's solver, a solver's circuit program), not
// started by the user: false before t_hold_case_folder.
bool t_started_by_a_run();
