// SVG picture of a viewport frame: a front view (x right, y up) and a side view (-z right,
// y up) side by side, with every recorded line, circle and handle in its pen colour, and
// the host's own drawing of joints and null objects.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "internal.h"

using namespace hostlayer;

namespace {
constexpr double kPanel = 480.0;   // size of one view in pixels
constexpr double kMargin = 24.0;
// Each circle becomes 32 straight chords; the loop below visits i = 0 through 32, so the last
// point lands back on the first and closes the ring.
constexpr int kCircleSegments = 32;

struct Segment {
  Vector a, b;
  Vector pen;
};
// Unlike segment ends, size is a radius in pixels and does not follow the view's scale: handles
// get 3, joints 1.5.
struct Dot {
  Vector p;
  Vector pen;
  double size;
};

// Each channel is clamped to [0, 1] and scaled to 0..255 with rounding, e.g. 0.55 gives 140.25,
// written as 140.
std::string Colour(const Vector& c) {
  auto channel = [](double v) { return static_cast<int>(std::lround(ClampValue(v, 0.0, 1.0) * 255.0)); };
  std::ostringstream s;
  s << "rgb(" << channel(c.x) << "," << channel(c.y) << "," << channel(c.z) << ")";
  return s.str();
}

// The picture's content in world space.
struct Scene {
  std::vector<Segment> segments;
  std::vector<Dot> dots;

  void Add(const Vector& a, const Vector& b, const Vector& pen) { segments.push_back({a, b, pen}); }
};

// Viewport draw calls come first, then the document's joints (a line to a parent joint plus a dot)
// and null objects (a three-axis cross).
Scene Collect(const Viewport& vp, BaseDocument* doc) {
  Scene scene;
  for (const DrawCall& c : vp.Calls()) {
    switch (c.kind) {
      case DrawCall::Line: scene.Add(c.worldA, c.worldB, c.pen); break;
      case DrawCall::Circle: {
        Vector prev;
        for (int i = 0; i <= kCircleSegments; ++i) {
          double t = 2.0 * PI * i / kCircleSegments;
          // The circle's point at angle t is off + v1 cos t + v2 sin t in its own space, then
          // moved into world space by its matrix.
          Vector p = c.matrix * (c.circle.off + c.circle.v1 * std::cos(t) + c.circle.v2 * std::sin(t));
          if (i > 0) scene.Add(prev, p, c.pen);
          prev = p;
        }
        break;
      }
      case DrawCall::Handle: scene.dots.push_back({c.worldA, c.pen, 3.0}); break;
      default: break;
    }
  }
  const Vector jointPen(0.55, 0.8, 1.0), nullPen(0.7, 0.7, 0.7);
  ForEachObject(doc, [&](BaseObject* op) {
    Vector p = op->GetMg().off;
    if (op->GetType() == Ojoint) {
      BaseObject* up = op->GetUp();
      if (up && up->GetType() == Ojoint) scene.Add(up->GetMg().off, p, jointPen);
      scene.dots.push_back({p, jointPen, 1.5});
    } else if (op->GetType() == Onull) {
      // Half-length of the cross in world units, so it shrinks and grows with the scale.
      const double s = 4.0;
      scene.Add(p - Vector(s, 0, 0), p + Vector(s, 0, 0), nullPen);
      scene.Add(p - Vector(0, s, 0), p + Vector(0, s, 0), nullPen);
      scene.Add(p - Vector(0, 0, s), p + Vector(0, 0, s), nullPen);
    }
  });
  return scene;
}

// One orthographic view: which world coordinates give the picture's x and y.
struct View {
  const char* label;
  double (*horizontal)(const Vector&);
  double offsetX;
};

double FrontX(const Vector& p) { return p.x; }
double SideX(const Vector& p) { return -p.z; }
}  // namespace

bool hostlayer::WriteSvg(const Viewport& vp, BaseDocument* doc, const std::string& path, std::string* error) {
  Scene scene = Collect(vp, doc);
  const View views[] = {{"front", FrontX, 0.0}, {"side", SideX, kPanel}};

  // One scale for both views, so sizes compare.
  double minY = 0, maxY = 1, minH[2] = {0, 0}, maxH[2] = {1, 1};
  // The starting bounds 0..1 hold only for a scene with no finite point: the first finite point
  // replaces them.
  bool any = false;
  auto extend = [&](const Vector& p) {
    // A point with any non-finite coordinate is left out so it cannot stretch the bounds to
    // infinity.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    if (!any) {
      minY = maxY = p.y;
      for (int v = 0; v < 2; ++v) minH[v] = maxH[v] = views[v].horizontal(p);
      any = true;
    }
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    for (int v = 0; v < 2; ++v) {
      minH[v] = std::min(minH[v], views[v].horizontal(p));
      maxH[v] = std::max(maxH[v], views[v].horizontal(p));
    }
  };
  for (const auto& s : scene.segments) { extend(s.a); extend(s.b); }
  for (const auto& d : scene.dots) extend(d.p);
  // The largest extent over y and both horizontal axes sets one scale; the floor of 1 keeps a
  // single point from dividing by zero. Example: extents 10, 40 and 5 give span 40 and scale 432 /
  // 40 = 10.8.
  double span = std::max({maxY - minY, maxH[0] - minH[0], maxH[1] - minH[1], 1.0});
  double scale = (kPanel - 2 * kMargin) / span;

  // Centres the bounds' midpoint in the view's panel and flips y, since SVG's y grows downward; a
  // non-finite result reports false and the caller skips that element.
  auto project = [&](int v, const Vector& p, double* x, double* y) {
    double mid = 0.5 * (minH[v] + maxH[v]);
    *x = views[v].offsetX + kPanel * 0.5 + (views[v].horizontal(p) - mid) * scale;
    *y = kPanel * 0.5 - (p.y - 0.5 * (minY + maxY)) * scale;
    return std::isfinite(*x) && std::isfinite(*y);
  };

  std::ostringstream svg;
  svg.precision(6);
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << 2 * kPanel << "\" height=\"" << kPanel
      << "\" viewBox=\"0 0 " << 2 * kPanel << " " << kPanel << "\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"rgb(48,48,52)\"/>\n";
  svg << "<line x1=\"" << kPanel << "\" y1=\"0\" x2=\"" << kPanel << "\" y2=\"" << kPanel
      << "\" stroke=\"rgb(90,90,96)\"/>\n";
  for (int v = 0; v < 2; ++v) {
    svg << "<text x=\"" << views[v].offsetX + 8 << "\" y=\"16\" fill=\"rgb(200,200,200)\" font-family=\"sans-serif\" "
        << "font-size=\"12\">" << views[v].label << "</text>\n";
    for (const auto& s : scene.segments) {
      double x1, y1, x2, y2;
      // A segment is dropped whole when either end fails to project.
      if (!project(v, s.a, &x1, &y1) || !project(v, s.b, &x2, &y2)) continue;
      svg << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2 << "\" y2=\"" << y2 << "\" stroke=\""
          << Colour(s.pen) << "\" stroke-width=\"1\"/>\n";
    }
    for (const auto& d : scene.dots) {
      double x, y;
      if (!project(v, d.p, &x, &y)) continue;
      svg << "<circle cx=\"" << x << "\" cy=\"" << y << "\" r=\"" << d.size << "\" fill=\"" << Colour(d.pen)
          << "\"/>\n";
    }
  }
  svg << "</svg>\n";

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Failing to open, write or flush all report the same message, naming the path.
  if (!out || !(out << svg.str()) || !out.flush()) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}
