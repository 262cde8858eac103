#include "shell/window/zoom.h"

#include <algorithm>
#include <cmath>

namespace shell {
namespace {

// Sums of 0.2 drift in binary floating point (1 + 5 * 0.2 != 2); a millionth is far below
// anything the page can show, so rounding there keeps repeated steps exact.
double without_drift(double level) { return std::round(level * 1e6) / 1e6; }

}  // namespace

double zoomed(double level, ZoomStep step) {
  switch (step) {
    case ZoomStep::Reset:
      return 1.0;
    case ZoomStep::In:
      return std::clamp(without_drift(level + kZoomStep), kMinZoom, kMaxZoom);
    case ZoomStep::Out:
      return std::clamp(without_drift(level - kZoomStep), kMinZoom, kMaxZoom);
  }
  return level;
}

}  // namespace shell
