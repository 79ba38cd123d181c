// delmesh's main sequence: files, banner, input, meshing, output.
#pragma once

// Returns the exit status: 0 when the mesh is written, 1 otherwise.
int delmesh_run(int argc, char** argv);
