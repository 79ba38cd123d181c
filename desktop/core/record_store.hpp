// The store shape shared by points, lines and surfaces: blocks of 1000
// records with a backup twin per block, allocated lazily and kept until the
// view goes; a tail (block, count) and a high-water pair that emptying never
// lowers, since the load backup walks every record up to it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "model_records.hpp"

struct StoreMark {
    int block = 0;
    int count = 0;
};

enum class StoreReserve { ok, full, no_memory };

// Test hook: returns true to make the next allocation fail.
using AllocFault = std::function<bool()>;

template <class Rec>
struct RecordStore {
    using Block = std::array<Rec, kStoreBlockSize>;

    std::vector<std::unique_ptr<Block>> blocks;    // block table; empty until the first append
    std::vector<std::unique_ptr<Block>> backup;    // twin table (ModelBackUp)
    std::array<int, kStoreBlocks> used{};          // 1 when block k and its twin exist
    StoreMark tail;                                // next free position
    StoreMark high;                                // furthest tail since creation

    int size() const { return tail.block * kStoreBlockSize + tail.count; }

    // Records held in block b (0 past the tail).
    int records_in(int b) const
    {
        if (b < tail.block)
            return kStoreBlockSize;
        return b == tail.block ? tail.count : 0;
    }

    // Blocks that hold at least one record.
    int blocks_in_use() const { return tail.block + (tail.count > 0 ? 1 : 0); }

    Rec& at(int b, int i) { return (*blocks[b])[i]; }
    const Rec& at(int b, int i) const { return (*blocks[b])[i]; }
    Rec& at_pos(int pos) { return at(pos / kStoreBlockSize, pos % kStoreBlockSize); }
    const Rec& at_pos(int pos) const { return at(pos / kStoreBlockSize, pos % kStoreBlockSize); }

    // Number of the last record, 0 for an empty store.
    int last_number() const { return size() == 0 ? 0 : at_pos(size() - 1).number; }

    // Makes room for one record at the tail: full at 9999 records; allocates
    // the tables and the tail block with its twin (all fields zeroed) when
    // the tail opens an unused block. Frees what this call allocated when a
    // later allocation fails.
    StoreReserve reserve(const AllocFault& fault)
    {
        if (size() >= kStoreMaxRecords)
            return StoreReserve::full;
        if (tail.count != 0 || used[tail.block])
            return StoreReserve::ok;
        bool made_tables = false;
        if (blocks.empty()) {
            if (fault && fault())
                return StoreReserve::no_memory;
            try {
                blocks.resize(kStoreBlocks);
                backup.resize(kStoreBlocks);
            } catch (const std::bad_alloc&) {
                blocks.clear();
                backup.clear();
                return StoreReserve::no_memory;
            }
            made_tables = true;
        }
        auto drop_tables = [&] {
            if (made_tables) {
                blocks.clear();
                backup.clear();
            }
        };
        std::unique_ptr<Block> main_block;
        if (!(fault && fault()))
            main_block.reset(new (std::nothrow) Block{});
        if (!main_block) {
            drop_tables();
            return StoreReserve::no_memory;
        }
        std::unique_ptr<Block> twin;
        if (!(fault && fault()))
            twin.reset(new (std::nothrow) Block{});
        if (!twin) {
            drop_tables();
            return StoreReserve::no_memory;
        }
        blocks[tail.block] = std::move(main_block);
        backup[tail.block] = std::move(twin);
        used[tail.block] = 1;
        return StoreReserve::ok;
    }

    Rec& tail_record() { return at(tail.block, tail.count); }

    // Moves the tail past the record just written and raises the high mark.
    void advance()
    {
        if (++tail.count == kStoreBlockSize) {
            ++tail.block;
            tail.count = 0;
        }
        if (tail.block > high.block || (tail.block == high.block && tail.count > high.count))
            high = tail;
    }

    // Emptying keeps the blocks and the high-water pair.
    void empty() { tail = StoreMark{}; }
};
