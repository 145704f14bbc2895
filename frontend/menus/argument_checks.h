#pragma once

// Argument checks for the menus' entry points that take player text. A text is anything
// convertible to std::string_view; a null text is a null `const char*`, an empty optional or
// nullptr. Any other value passes both checks.
//
//   ArgumentChecks::MaxLength(name, 24, "the name is too long");   // std::invalid_argument
//   ArgumentChecks::NotBlank(name, "name");                        // ArgumentNullError
//
// Lengths are counted as the engine's texts count them (UTF-16 units), so a limit matches the
// input field's character limit.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/utf16.h"

namespace frontend {

// A required text that is missing or blank; names the parameter.
class ArgumentNullError : public std::invalid_argument {
 public:
  explicit ArgumentNullError(std::string parameter)
      : std::invalid_argument("Value cannot be null or blank. (Parameter '" + parameter + "')"),
        parameter_(std::move(parameter)) {}
  const std::string& parameter() const { return parameter_; }

 private:
  std::string parameter_;
};

namespace ArgumentChecks {

// True for an empty text or one of white space only, every kind Unicode counts (ASCII white
// space, the next-line control, the no-break, ideographic and other spaces, line and paragraph
// separators).
bool IsBlankText(std::string_view text);

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

// Throws std::invalid_argument(message) when the value is a text longer than maxLength.
template <class T>
void MaxLength(const T& value, std::size_t maxLength, std::string_view message) {
  if constexpr (detail::IsOptional<T>::value) {
    if (value) MaxLength(*value, maxLength, message);
  } else if constexpr (std::is_pointer_v<T> &&
                       std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
    if (value != nullptr) MaxLength(std::string_view(value), maxLength, message);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    if (base::Utf16Length(std::string_view(value)) > maxLength) {
      throw std::invalid_argument(std::string(message));
    }
  }
}

// Throws ArgumentNullError(parameter) when the value is a null text or one that is empty once
// trimmed.
template <class T>
void NotBlank(const T& value, std::string_view parameter) {
  if constexpr (std::is_null_pointer_v<T>) {
    throw ArgumentNullError(std::string(parameter));
  } else if constexpr (detail::IsOptional<T>::value) {
    if (!value) throw ArgumentNullError(std::string(parameter));
    NotBlank(*value, parameter);
  } else if constexpr (std::is_pointer_v<T> &&
                       std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
    if (value == nullptr) throw ArgumentNullError(std::string(parameter));
    NotBlank(std::string_view(value), parameter);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    if (IsBlankText(std::string_view(value))) throw ArgumentNullError(std::string(parameter));
  }
}

}  // namespace ArgumentChecks
}  // namespace frontend
