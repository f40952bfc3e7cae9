// Progress of work done in steps of known weight (roughly the bytes each one passes over): a step
// reports its own done of total, and the whole hears the share of all the weights done so far.
#pragma once

#include "image/progress.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace vorn {

class Stages {
public:
    // An empty `whole` gives empty steps: work that nobody watches need not report.
    Stages(Progress whole, std::vector<std::int64_t> weights) : whole_(std::move(whole)), weights_(std::move(weights)) {
        for (std::int64_t& w : weights_) w = std::max<std::int64_t>(w, 1);  // every step moves the bar
        total_ = std::accumulate(weights_.begin(), weights_.end(), std::int64_t(0));
    }
    Stages(const Stages&) = delete;
    Stages& operator=(const Stages&) = delete;

    // The progress step k reports through; valid while this lives.
    Progress step(std::size_t k) const {
        if (!whole_) return {};
        return [this, k](std::int64_t done, std::int64_t total) {
            const double part = total > 0 ? double(std::clamp<std::int64_t>(done, 0, total)) / double(total) : 0.0;
            return whole_(before(k) + std::int64_t(part * double(weights_[k])), total_);
        };
    }
    // Step k is done (and every one before it); false when the whole says stop.
    bool done(std::size_t k) const { return goOn(whole_, before(k + 1), total_); }
    bool watched() const { return bool(whole_); }

private:
    std::int64_t before(std::size_t k) const {
        return std::accumulate(weights_.begin(), weights_.begin() + std::ptrdiff_t(std::min(k, weights_.size())),
                               std::int64_t(0));
    }

    Progress whole_;
    std::vector<std::int64_t> weights_;
    std::int64_t total_ = 0;
};

}  // namespace vorn
