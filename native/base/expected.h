#pragma once

// The one result type of the code base: a value, or the error that stands in its place. It is
// shaped like C++23's std::expected (which this compiler does not have yet), so that it can
// give way to it; unlike std::expected, reading the wrong side is a failed check (checks.h)
// rather than an exception.

#include <type_traits>
#include <utility>
#include <variant>

#include "base/checks.h"

namespace base {

// An error on its way into an Expected: `return Unexpected(ParseError::EmptyHost);`.
template <typename E>
class Unexpected {
 public:
  explicit Unexpected(E error) : error_(std::move(error)) {}

  const E& error() const& noexcept { return error_; }
  E&& error() && noexcept { return std::move(error_); }

 private:
  E error_;
};

template <typename T, typename E>
class [[nodiscard]] Expected {
  static_assert(!std::is_same_v<std::remove_cv_t<T>, E>, "a value and its error need types of their own");

 public:
  using value_type = T;
  using error_type = E;

  template <typename U = T, std::enable_if_t<std::is_default_constructible_v<U>, int> = 0>
  Expected() : storage_(std::in_place_index<0>) {}
  // Never an Expected itself, which its own copy and move constructors take.
  template <
      typename U = T,
      std::enable_if_t<std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Expected>, int> = 0>
  Expected(U&& value) : storage_(std::in_place_index<0>, std::forward<U>(value)) {}
  template <typename G>
  Expected(Unexpected<G> error) : storage_(std::in_place_index<1>, std::move(error).error()) {}

  bool has_value() const noexcept { return storage_.index() == 0; }
  explicit operator bool() const noexcept { return has_value(); }

  T& value() & { return std::get<0>(checked_value()); }
  const T& value() const& { return std::get<0>(checked_value()); }
  T&& value() && { return std::get<0>(std::move(checked_value())); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  template <typename U>
  T value_or(U&& fallback) const& {
    return has_value() ? std::get<0>(storage_) : static_cast<T>(std::forward<U>(fallback));
  }

  const E& error() const& { return std::get<1>(checked_error()); }
  E&& error() && { return std::get<1>(std::move(checked_error())); }

 private:
  // Release builds have no checks; there a misread still throws std::bad_variant_access, which
  // stops at the next C entry (shell/core/c_entry.h) instead of reading the wrong bytes.
  std::variant<T, E>& checked_value() {
    QIRO_CHECK(has_value(), "an Expected's value is read only when it has one");
    return storage_;
  }
  const std::variant<T, E>& checked_value() const {
    QIRO_CHECK(has_value(), "an Expected's value is read only when it has one");
    return storage_;
  }
  std::variant<T, E>& checked_error() {
    QIRO_CHECK(!has_value(), "an Expected's error is read only when it has no value");
    return storage_;
  }
  const std::variant<T, E>& checked_error() const {
    QIRO_CHECK(!has_value(), "an Expected's error is read only when it has no value");
    return storage_;
  }

  std::variant<T, E> storage_;
};

// Success that carries nothing, or the error.
template <typename E>
class [[nodiscard]] Expected<void, E> {
 public:
  using value_type = void;
  using error_type = E;

  Expected() = default;
  template <typename G>
  Expected(Unexpected<G> error) : storage_(std::in_place_index<1>, std::move(error).error()) {}

  bool has_value() const noexcept { return storage_.index() == 0; }
  explicit operator bool() const noexcept { return has_value(); }

  void value() const { QIRO_CHECK(has_value(), "an Expected is read as a success only when it is one"); }

  const E& error() const& {
    QIRO_CHECK(!has_value(), "an Expected's error is read only when it has no value");
    return std::get<1>(storage_);
  }

 private:
  std::variant<std::monostate, E> storage_;
};

}  // namespace base
