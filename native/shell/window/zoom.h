#pragma once

namespace shell {

enum class ZoomStep { In, Out, Reset };

inline constexpr double kZoomStep = 0.2;
inline constexpr double kMinZoom = 0.2;
inline constexpr double kMaxZoom = 10.0;

// The zoom level after one step of 0.2, clamped to [kMinZoom, kMaxZoom].
double zoomed(double level, ZoomStep step);

}  // namespace shell
