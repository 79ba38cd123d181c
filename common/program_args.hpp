// The command line of a suite program: the programs work on the fixed-name
// files of the current folder and take no arguments.
#pragma once

// Any argument ("--help" as well) prints `usage` and the program's name on
// standard error and ends the process with exit status 1 before a file is
// touched. usage: what the program does and where its files are described.
void t_check_no_args(int argc, char** argv, const char* usage);
