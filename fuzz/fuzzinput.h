// Reads a fuzz input as control values followed by payload bytes; past the end every
// value reads as zero, so any input is valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorn::fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t u16() { return std::uint16_t(byte() | (byte() << 8)); }
    std::uint32_t u32() { return std::uint32_t(u16()) | (std::uint32_t(u16()) << 16); }
    // A value in [lo, hi].
    int range(int lo, int hi) { return lo + int(u32() % std::uint32_t(hi - lo + 1)); }
    bool flag() { return byte() & 1; }
    // Up to `n` of the bytes not read yet.
    std::span<const std::uint8_t> take(std::size_t n) {
        const std::size_t k = pos_ < size_ ? (n < size_ - pos_ ? n : size_ - pos_) : 0;
        const std::span<const std::uint8_t> out(data_ + pos_, k);
        pos_ += k;
        return out;
    }
    std::span<const std::uint8_t> rest() { return take(size_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace vorn::fuzz
