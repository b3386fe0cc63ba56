#pragma once
#include <cstddef>
#include <vector>

namespace diagram {

// A point or extent {x, y}; compared coordinate by coordinate exactly (IEEE:
// a NaN never equal, +0.0 equal to -0.0).
template <class T>
struct PointTemplate {
  T x{};
  T y{};
  PointTemplate() = default;
  PointTemplate(T x_, T y_) : x(x_), y(y_) {}
  friend bool operator==(const PointTemplate& a, const PointTemplate& b) { return a.x == b.x && a.y == b.y; }
  friend bool operator!=(const PointTemplate& a, const PointTemplate& b) { return !(a == b); }
  friend PointTemplate operator+(const PointTemplate& a, const PointTemplate& b) {
    return PointTemplate(a.x + b.x, a.y + b.y);
  }
  friend PointTemplate operator-(const PointTemplate& a, const PointTemplate& b) {
    return PointTemplate(a.x - b.x, a.y - b.y);
  }
};

typedef PointTemplate<double> DPoint;

// A sequence of points; equal when the counts and every point are equal.
class Path {
 public:
  Path() = default;
  explicit Path(std::vector<DPoint> points) : fPoints(std::move(points)) {}
  const std::vector<DPoint>& points() const { return fPoints; }
  std::vector<DPoint>& points() { return fPoints; }
  size_t size() const { return fPoints.size(); }
  void push_back(const DPoint& p) { fPoints.push_back(p); }
  friend bool operator==(const Path& a, const Path& b) { return a.fPoints == b.fPoints; }
  friend bool operator!=(const Path& a, const Path& b) { return !(a == b); }

 private:
  std::vector<DPoint> fPoints;
};

}  // namespace diagram
