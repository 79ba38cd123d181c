// One complete run of each circuit program in the current folder, shared by
// the console program and the library build. Each returns 0 after a
// complete run; every error ends the process.
#pragma once

int circdrv_run();
int circmat_run();
int circvec_run();
