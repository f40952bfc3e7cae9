#include "import/blockstore.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

// Under AddressSanitizer the free part of a block and a gap after every buffer stay poisoned,
// so that a write past a buffer is caught as it would be on the heap.
#if defined(__SANITIZE_ADDRESS__)
#define VORN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_ASAN 1
#endif
#endif
#ifdef VORN_ASAN
#include <sanitizer/asan_interface.h>
#define VORN_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VORN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
constexpr std::size_t kGap = 32;
#else
#define VORN_POISON(p, n) ((void)(p), (void)(n))
#define VORN_UNPOISON(p, n) ((void)(p), (void)(n))
constexpr std::size_t kGap = 0;
#endif

namespace vorn {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kMaxBlock = std::size_t(32) << 20;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// Below 2 MB a block of the heap; from 2 MB on (a multiple of it) an anonymous mapping that
// starts on a 2 MB boundary and asks for huge pages.
bool mapped(std::size_t size) { return size >= kHugePage; }

std::uint8_t* newBlock(std::size_t size) {
    if (!mapped(size)) return static_cast<std::uint8_t*>(std::malloc(size));
    void* p = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    auto* raw = static_cast<std::uint8_t*>(p);
    const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(raw) + kHugePage - 1) & ~(kHugePage - 1);
    auto* base = reinterpret_cast<std::uint8_t*>(at);
    if (base > raw) munmap(raw, std::size_t(base - raw));
    if (const std::size_t tail = std::size_t(raw + size + kHugePage - (base + size))) munmap(base + size, tail);
    madvise(base, size, MADV_HUGEPAGE);  // only advice: without huge pages it is plain memory
    return base;
}

}  // namespace

BlockStore::~BlockStore() {
    for (const Block& b : blocks_) {
        VORN_UNPOISON(b.base, b.size);
        if (mapped(b.size))
            munmap(b.base, b.size);
        else
            std::free(b.base);
    }
}

std::uint8_t* BlockStore::take(std::size_t want) {
    const std::size_t n = roundUp(want + kGap, 16);  // buffers start 16-byte aligned
    if (n > left_) {
        // Blocks double from 64 KB to 32 MB, so a small GIF stays small; a larger buffer gets a
        // block of its own.
        std::size_t size = std::max(nextSize_, roundUp(n, std::size_t(64) << 10));
        if (size >= kHugePage) size = roundUp(size, kHugePage);
        std::uint8_t* base = newBlock(size);
        if (!base) return nullptr;
        VORN_POISON(base, size);
        blocks_.push_back({base, size});
        top_ = base;
        left_ = size;
        nextSize_ = std::min(nextSize_ * 2, kMaxBlock);
    }
    std::uint8_t* p = top_;
    VORN_UNPOISON(p, want);
    top_ += n;
    left_ -= n;
    return p;
}

}  // namespace vorn
