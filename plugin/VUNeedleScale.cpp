/*
 * Fills a shape with fifteen points, from -100 dB at needle position 0 to +4 dB at 1, in
 * increasing order.
 */
#include "plugin/VUNeedleScale.h"

void AddVUNeedlePoints(ShapeLinearCustom& shape)
{
  static constexpr double kPoints[][2] = {
    {-100, 0.0}, {-20, 0.08}, {-10, 0.18}, {-7, 0.295}, {-6, 0.36}, {-5, 0.43}, {-4, 0.5},  {-3, 0.565},
    {-2, 0.625}, {-1, 0.68},  {0, 0.745},  {1, 0.8},    {2, 0.855}, {3, 0.91},  {4, 1.0}};
  for (const auto& p : kPoints) shape.AddPoint(p[0], p[1]);
}
