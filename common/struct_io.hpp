// Byte layout of the struct files: raw little-endian int32 and IEEE double.
//
// A record written whole is a plain struct whose padding is spelled out as
// int32 fields (so the bytes on disk are always defined); each record header
// carries static_asserts on its size and offsets. A record written field by
// field uses the scalar helpers and has no padding.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "struct files are little-endian");
static_assert(sizeof(double) == 8 && sizeof(int) == 4);

template <class T>
bool t_read_rec(FILE* fp, T& rec)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::fread(&rec, sizeof(T), 1, fp) == 1;
}

template <class T>
bool t_write_rec(FILE* fp, const T& rec)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::fwrite(&rec, sizeof(T), 1, fp) == 1;
}

// Reads or writes n contiguous values (an array of records or scalars).
template <class T>
bool t_read_array(FILE* fp, T* data, std::size_t n)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::fread(data, sizeof(T), n, fp) == n;
}

template <class T>
bool t_write_array(FILE* fp, const T* data, std::size_t n)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::fwrite(data, sizeof(T), n, fp) == n;
}

inline bool t_read_i32(FILE* fp, std::int32_t& v) { return t_read_rec(fp, v); }
inline bool t_write_i32(FILE* fp, std::int32_t v) { return t_write_rec(fp, v); }
inline bool t_read_f64(FILE* fp, double& v) { return t_read_rec(fp, v); }
inline bool t_write_f64(FILE* fp, double v) { return t_write_rec(fp, v); }
