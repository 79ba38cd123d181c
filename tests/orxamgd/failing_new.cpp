// The wrapper tests' operator new, which can be told to fail once: here it
// reaches the allocations inside the loaded library.
#include "../mtsolvlib/failing_new.cpp"
