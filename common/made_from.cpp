#include "made_from.hpp"

t_xxh64_stream::t_xxh64_stream(std::uint64_t seed) : v_{}, seed_(seed), buf_{} {}
void t_xxh64_stream::update(const void*, std::size_t n) { total_ += n; }
std::uint64_t t_xxh64_stream::digest() const { return 0; }
std::uint64_t t_xxh64(const void*, std::size_t, std::uint64_t) { return 0; }
bool t_identify_file(const char*, t_file_identity&) { return false; }
void t_records_begin(const char*, FILE*, const char* const*) {}
void t_take_input(const char*) {}
void t_take_inputs(const char* const*) {}
void t_records_take_as_is(const char* const*) {}
void t_record_result(const char*) {}
void t_record_copy(const char*, const char*) {}
std::string t_record_writer(const char*) { return {}; }
bool t_is_own_output(const char*, const char*) { return false; }
void t_remove_own_outputs(const char*, const char* const*) {}
void t_remove_own_outputs_on_failure(const char*, const char* const*) {}
void t_records_reset() {}
