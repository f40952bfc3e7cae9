// What every operation that can fail returns: its value, or why it failed, in words that follow
// a file name or a lead text ("No space left on device"). An operation without a value returns
// Result<void>. Both are [[nodiscard]], so no failure can be dropped unseen.
#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace vorn {

// A failed outcome on its way to a Result of any type: `return fail(reason);`.
struct Failure {
    QString reason;
};
inline Failure fail(QString reason) { return Failure{std::move(reason)}; }
// A failure in the system's words for an errno value ("No space left on device").
inline Failure systemFailure(int code) { return fail(qt_error_string(code)); }

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : error_(std::move(failure.reason)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Why it failed; empty on success.
    const QString& error() const { return error_; }

    // The value; asking a failure for it throws std::bad_optional_access.
    T& value() & { return value_.value(); }
    const T& value() const& { return value_.value(); }
    T&& value() && { return std::move(value_).value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

private:
    std::optional<T> value_;
    QString error_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : error_(std::move(failure.reason)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return error_; }

private:
    QString error_;
    bool failed_ = false;
};

}  // namespace vorn
