// Field-by-field transfer of one binary record. The circuit files name the
// field that could not be read or written in their error lines, so a record
// goes through these one field at a time and the first failure keeps its tag.
#pragma once

#include <cstdio>

#include "struct_io.hpp"

struct t_fields_out {
    FILE* fp;
    const char* failed = nullptr;   // tag of the first field not written

    template <class T>
    t_fields_out& put(const T& value, const char* tag)
    {
        if (failed == nullptr && !t_write_rec(fp, value))
            failed = tag;
        return *this;
    }
};

struct t_fields_in {
    FILE* fp;
    const char* failed = nullptr;   // tag of the first field not read

    template <class T>
    t_fields_in& get(T& value, const char* tag)
    {
        if (failed == nullptr && !t_read_rec(fp, value))
            failed = tag;
        return *this;
    }
};
