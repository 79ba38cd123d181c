// probeheat's driver: five paths (control, output, geometry, post file, log).
#pragma once

// Returns the exit status (0, or 1 after an error).
int probeheat_run(int argc, char** argv);
