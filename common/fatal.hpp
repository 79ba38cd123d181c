// The one way a run of the suite ends after an error.
#pragma once

// Flushes every stream and ends the process with exit status 1. The error
// lines are written by the caller first; files already written stay.
[[noreturn]] void t_exit_fatal();
