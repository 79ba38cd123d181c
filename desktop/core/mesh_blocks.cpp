/*
 * Maps zero-filled anonymous memory for mesh blocks; freeing needs the same byte count as the
 * allocation.
 */
#include <sys/mman.h>

#include "mesh_records.hpp"

void* MeshBlockAlloc(std::size_t bytes)
{
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE,
                   -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void MeshBlockFree(void* p, std::size_t bytes)
{
    if (p)
        munmap(p, bytes);
}
