// The command line of a suite program: most programs work on the fixed-name
// files of the current folder and take no arguments; the probe tools take
// a fixed number of paths.
#pragma once

// Any argument ("--help" as well) prints `usage` and the program's name on
// standard error and ends the process with exit status 1 before a file is
// touched. usage: what the program does and where its files are described.
void t_check_no_args(int argc, char** argv, const char* usage);

// A program of exactly `count` arguments. Another count, or an argument
// that reads as an option ("-" and then a letter or a second "-": --help,
// -v; "-1" stays a value), prints "usage: <name> <synopsis>", `usage` and
// what was wrong on standard error and ends the process with exit status 1
// before a file is touched. refused: a text the program prints on standard
// output when it refuses its command line (nullptr: none).
void t_check_args(int argc, char** argv, int count, const char* synopsis, const char* usage,
                  const char* refused = nullptr);

// Refuses the command line for `why` as t_check_args does (why nullptr for
// a plain request of the usage).
[[noreturn]] void t_refuse_args(char** argv, const char* synopsis, const char* usage,
                                const char* why, const char* refused = nullptr);
