/*
 * Runs PlaceOnScreen over a table of places, sizes and screens and compares the top left corners
 * it gives.
 */
#include "Forms.h"

#include <gtest/gtest.h>

namespace {

TEST(Forms, AFormOffTheScreenComesBackUnchangedInSizeToTheNearestPlace) {
  const QRect Small(0, 0, 800, 600), Wide(0, 0, 1366, 738), None;
  const QSize View(508, 527), Panel(312, 140);
  // An overhanging form moves back just far enough: a width of 508 on 800 gives x = 800 - 508 =
  // 292, a height of 527 on 600 gives y = 73. With None as the holder, Primary decides.
  const struct {
    const char* Name;
    QPoint Place;
    QSize Size;
    QRect Holder, Primary;
    QPoint Expected;
  } Cases[] = {
      {"fits: stays", {350, 90}, View, Wide, Wide, {350, 90}},
      {"beyond the right edge", {350, 90}, View, Small, Small, {292, 73}},
      {"beyond the bottom only", {28, 500}, Panel, Small, Small, {28, 460}},
      {"on no screen (a monitor left of the primary, gone)", {-900, 92}, Panel, None, Small, {0, 92}},
      {"larger than the screen: top left", {350, 90}, QSize(900, 700), Small, Small, {0, 0}},
      {"held by another screen where it fits", {-900, 92}, Panel, QRect(-1280, 0, 1280, 1024), Small,
       {-900, 92}},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(PlaceOnScreen(Case.Place, Case.Size, Case.Holder, Case.Primary), Case.Expected)
        << Case.Name;
}

} // namespace
