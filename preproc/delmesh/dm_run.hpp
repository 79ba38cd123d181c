// delmesh's main sequence: files, banner, input, meshing, output.
#pragma once

// Returns 0 when the mesh is written; an error ends the process with exit
// status 1 after its lines in the log and its one line on standard error.
int delmesh_run(int argc, char** argv);
