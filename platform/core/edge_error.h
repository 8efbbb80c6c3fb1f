// Errors at the platform's edge: outside input (a setting, a script, a file, a display) that the
// platform cannot take. Each names the input, the place in it and what is wrong, and makes the
// one line the program prints before it ends with exit status 2.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace win16 {

struct EdgeError {
  std::string input;    // what was read: "WIN16_SCREEN", "script run.txt", "display :0"
  std::string place;    // where in it, such as a line number; empty for the input as a whole
  std::string message;  // what is wrong, quoting the input's own text through Quote

  // "input:place: message" (or "input: message"), control characters escaped, so it is always
  // one line.
  std::string Line() const;

  // A piece of the input as a message quotes it: in single quotes, control characters escaped
  // (\n, \t, \xHH), cut after kQuotedCharacters characters with "..." after the quote.
  static std::string Quote(std::string_view text);
  static constexpr int kQuotedCharacters = 80;
};

// A value, or the edge error that kept it from being made.
template <class T>
class [[nodiscard]] EdgeResult {
 public:
  template <class U>
  requires std::convertible_to<U, T> EdgeResult(U&& value)
      : state_(std::in_place_index<0>, std::forward<U>(value)) {}
  EdgeResult(EdgeError error) : state_(std::move(error)) {}

  explicit operator bool() const { return state_.index() == 0; }
  T& operator*() { return std::get<T>(state_); }
  const T& operator*() const { return std::get<T>(state_); }
  T* operator->() { return &std::get<T>(state_); }
  const T* operator->() const { return &std::get<T>(state_); }
  const EdgeError& error() const { return std::get<EdgeError>(state_); }

 private:
  std::variant<T, EdgeError> state_;
};

// Success with nothing to hand back, or the edge error.
template <>
class [[nodiscard]] EdgeResult<void> {
 public:
  EdgeResult() = default;
  EdgeResult(EdgeError error) : error_(std::move(error)) {}

  explicit operator bool() const { return !error_.has_value(); }
  const EdgeError& error() const { return *error_; }

 private:
  std::optional<EdgeError> error_;
};

}  // namespace win16
