#pragma once

namespace rpt {

// Layouts are measured in millimetres; pens in points.
constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;

constexpr double mmToPixels(double mm, double dpi) { return mm * dpi / kMmPerInch; }
constexpr double pixelsToMm(double px, double dpi) { return px * kMmPerInch / dpi; }
constexpr double pointsToMm(double pt) { return pt * kMmPerInch / kPointsPerInch; }
constexpr double pointsToPixels(double pt, double dpi) { return pt * dpi / kPointsPerInch; }

} // namespace rpt
