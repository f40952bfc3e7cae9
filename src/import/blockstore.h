// Storage for many buffers that live and die together (the frames of a loaded GIF): blocks
// handed out front to back. Small blocks come from the heap, whose memory is mostly touched
// already and is given back without a mapping to undo (undoing one flushes the processor's
// address caches, a fixed cost that would dwarf loading a tiny GIF). Touching fresh memory
// costs a page fault per page, so blocks of 2 MB and more are mapped 2 MB aligned and offered
// to the kernel for huge pages: a long animation then faults in once per 2 MB instead of once
// per 4 KB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

class BlockStore {
public:
    BlockStore() = default;
    BlockStore(const BlockStore&) = delete;
    BlockStore& operator=(const BlockStore&) = delete;
    ~BlockStore();

    // n bytes, uninitialised, valid until the store is destroyed; null when memory runs out.
    std::uint8_t* take(std::size_t n);

private:
    struct Block {
        std::uint8_t* base;
        std::size_t size;
    };
    std::vector<Block> blocks_;
    std::uint8_t* top_ = nullptr;  // free space of the last block
    std::size_t left_ = 0;
    static constexpr std::size_t kFirstBlock = std::size_t(64) << 10;
    std::size_t nextSize_ = kFirstBlock;
};

}  // namespace vorn
