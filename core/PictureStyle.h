#pragma once
// How a picture shows its surface: every line (wire), the lines the surface
// does not hide plus its outline (hidden), or that over the lit surface
// (shaded); and whether the control nets are drawn.

#include <optional>
#include <string_view>

enum class TPictureStyle { Wire, Hidden, Shaded };

struct TPictureOptions {
  TPictureStyle Style = TPictureStyle::Wire;
  bool Net = true;
  bool operator==(const TPictureOptions&) const = default;
};

// The style of a name on the command line: "wire", "hidden", "shaded".
std::optional<TPictureStyle> StyleNamed(std::string_view Name);
