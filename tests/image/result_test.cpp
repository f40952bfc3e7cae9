#include "image/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace vorn;

namespace {

Result<std::unique_ptr<int>> owned(bool good) {
    if (!good) return fail(QString());
    return std::make_unique<int>(7);
}

}  // namespace

TEST(Result, AValueOrAReasonAndAFailureHasNoValue) {
    Result<std::unique_ptr<int>> got = owned(true);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got.error().isEmpty());
    const std::unique_ptr<int> taken = std::move(got).value();  // values need not be copyable
    EXPECT_EQ(*taken, 7);

    // A failure stays one even when its reason is empty, and hands out no value.
    const Result<std::unique_ptr<int>> refused = owned(false);
    EXPECT_FALSE(refused);
    EXPECT_THROW(refused.value(), std::bad_optional_access);

    const Result<void> done;
    EXPECT_TRUE(done);
    const Result<void> failed = fail(QStringLiteral("No space left on device"));
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), "No space left on device");
    EXPECT_FALSE(Result<void>(fail(QString())));
}
