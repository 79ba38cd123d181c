// The command line of a suite program: most work on the fixed-name files of
// the current folder and take no arguments; a few take paths or numbers.
#pragma once

#include <initializer_list>
#include <vector>

// Any argument ("--help" as well) prints `usage` and the program's name on
// standard error and ends the process with exit status 1 before a file is
// touched. usage: what the program does and where its files are described.
void t_check_no_args(int argc, char** argv, const char* usage);

// A program that takes arguments: `counts` lists the numbers of arguments it
// accepts, `synopsis` what follows its name on the usage line. Another
// count, "--help", "-h" or any option (an argument that begins with '-' and
// is no decimal integer: "-1" stays a value) prints "usage: <name>
// <synopsis>", `usage` and what was wrong on standard error and ends the
// process with exit status 1 before a file is touched. refused: a text the
// program prints on standard output when it refuses its command line
// (nullptr: none).
void t_check_args(int argc, char** argv, std::initializer_list<int> counts, const char* synopsis,
                  const char* usage, const char* refused = nullptr);

// The usage of t_check_args, then "<name>: <complaint>" unless complaint is
// nullptr (the user asked for the usage), and exit status 1.
[[noreturn]] void t_exit_usage(char** argv, const char* synopsis, const char* usage,
                               const char* complaint, const char* refused = nullptr);

// An output that names an input (t_same_file), or another output, would
// destroy what the run reads or writes: the usage of t_check_args with "the
// output <name> is also an input" or "two outputs are <name>", and exit
// status 1 before a file is touched.
void t_check_outputs(char** argv, const std::vector<const char*>& inputs,
                     const std::vector<const char*>& outputs, const char* synopsis,
                     const char* usage, const char* refused = nullptr);
