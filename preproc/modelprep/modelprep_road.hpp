// modelprep: "Ana.csv", "Prop.csv" and "Model.msh" to every solver input of
// one analysis step. argv: step and mode (-1 thermal, 0 electromagnetic at
// the global frequency, k electromagnetic for coil k alone).
#pragma once

// Returns 0 after a complete run, 2 after one whose held node takes back a
// net coil current (a warning said so); an error ends the process with
// status 1.
int modelprep_run(int argc, char** argv);
