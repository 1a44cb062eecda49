/*
 * Finds a style by exact name; the table index becomes the enum value.
 */
#include "PictureStyle.h"

namespace {
// In TPictureStyle's order: index 1, "hidden", casts to Hidden.
constexpr std::string_view Names[] = {"wire", "hidden", "shaded"};
}

std::optional<TPictureStyle> StyleNamed(std::string_view Name) {
  for (int K = 0; K < 3; ++K)
    if (Names[K] == Name)
      return static_cast<TPictureStyle>(K);
  return std::nullopt;
}
