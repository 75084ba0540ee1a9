/*
 * Turns captured scene state into SVG files. CaptureJoints records one frame's joint positions and
 * bones, and WriteFilmstripSvg lays a list of such figures out as cells. ExtendTrails appends one
 * world point per skeleton root on each call, matching roots to trails by node id, so the caller
 * keeps the vector and calls it once per evaluation before WritePathSvg plots the trails over the
 * viewport's line and circle calls. Both writers return false when the file cannot be opened,
 * written or flushed. Lines and trail points with non-finite coordinates are left out.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace qivhost {

namespace {
constexpr double kCell = 160.0;  // filmstrip cell, pixels
constexpr size_t kCellsPerRow = 8;
constexpr double kTop = 520.0;   // path picture, pixels
constexpr double kMargin = 16.0;
constexpr int kCircleSegments = 32;

bool Finite(const Vector& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A joint is a root when it has no parent or its parent is not a joint; objects of any other type
// are never roots.
bool IsSkeletonRoot(BaseObject* op) {
  BaseObject* up = op->GetUp();
  return op->GetType() == Ojoint && !(up && up->GetType() == Ojoint);
}

std::string Rgb(const Vector& c) {
  // Each channel is clamped to [0, 1] and rounded: {0.55, 0.8, 1.0} gives rgb(140,204,255).
  auto channel = [](double v) { return static_cast<int>(std::lround(ClampValue(v, 0.0, 1.0) * 255.0)); };
  std::ostringstream s;
  s << "rgb(" << channel(c.x) << "," << channel(c.y) << "," << channel(c.z) << ")";
  return s.str();
}

void Line(std::ostringstream& svg, double x1, double y1, double x2, double y2, const std::string& stroke) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  svg << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2 << "\" y2=\"" << y2 << "\" stroke=\"" << stroke
      << "\" stroke-width=\"1\"/>\n";
}

void Text(std::ostringstream& svg, double x, double y, const std::string& text) {
  svg << "<text x=\"" << x << "\" y=\"" << y << "\" fill=\"rgb(200,200,200)\" font-family=\"sans-serif\" "
      << "font-size=\"11\">" << text << "</text>\n";
}

std::string Open(double w, double h) {
  std::ostringstream s;
  s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
    << " " << h << "\">\n<rect width=\"100%\" height=\"100%\" fill=\"rgb(48,48,52)\"/>\n";
  return s.str();
}

bool Save(const std::string& text, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  return out && (out << text) && out.flush();
}
}  // namespace

JointFigure CaptureJoints(BaseDocument* doc, Int32 frame) {
  JointFigure figure;
  figure.frame = frame;
  hostlayer::ForEachObject(doc, [&](BaseObject* op) {
    if (op->GetType() != Ojoint) return;
    const Vector p = op->GetMg().off;
    figure.joints.push_back(p);
    // A joint that is not a root always has a joint as its parent, so GetUp() is not null here.
    if (!IsSkeletonRoot(op)) {
      figure.from.push_back(op->GetUp()->GetMg().off);
      figure.to.push_back(p);
    }
  });
  return figure;
}

bool WriteFilmstripSvg(const std::vector<JointFigure>& figures, const std::string& path) {
  // Each cell stands its figure on its own lowest joint and centres it horizontally, so the
  // strip shows poses, not travel; all cells share one scale.
  struct Range { double lo = 1e300, hi = -1e300; void Add(double v) { if (std::isfinite(v)) { lo = std::min(lo, v); hi = std::max(hi, v); } } };
  std::vector<double> ground, midFront, midSide;
  // Starting span at 1.0 keeps scale at or below 128 pixels per unit and avoids dividing by zero
  // for a single joint.
  double span = 1.0;
  for (const auto& f : figures) {
    Range height, front, side;
    for (const Vector& p : f.joints) {
      height.Add(p.y);
      front.Add(p.x);
      side.Add(-p.z);
    }
    const bool any = height.lo <= height.hi;
    ground.push_back(any ? height.lo : 0.0);
    midFront.push_back(any ? 0.5 * (front.lo + front.hi) : 0.0);
    midSide.push_back(any ? 0.5 * (side.lo + side.hi) : 0.0);
    if (any) span = std::max({span, height.hi - height.lo, front.hi - front.lo, side.hi - side.lo});
  }
  // For example, a widest figure 2 units tall gives (160 - 32) / 2 = 64 pixels per unit in every
  // cell.
  const double scale = (kCell - 2 * kMargin) / span;
  // Rows of kCellsPerRow figures, each a front strip above a side strip.
  const size_t columns = std::clamp<size_t>(figures.size(), 1, kCellsPerRow);
  const size_t rows = std::max<size_t>(1, (figures.size() + kCellsPerRow - 1) / kCellsPerRow);
  std::ostringstream svg;
  svg.precision(6);
  svg << Open(columns * kCell, rows * 2 * kCell);
  const std::string bone = Rgb({0.55, 0.8, 1.0}), rule = "rgb(90,90,96)";
  for (size_t r = 0; r < rows; ++r) {
    const double top = r * 2 * kCell;
    if (r) Line(svg, 0, top, columns * kCell, top, rule);
    Text(svg, 6, top + 14, "front");
    Text(svg, 6, top + kCell + 14, "side");
  }
  for (size_t i = 0; i < figures.size(); ++i) {
    const JointFigure& f = figures[i];
    // Figure 9 lands in column 1 of row 1: left 160, top 320.
    const double left = (i % kCellsPerRow) * kCell, top = (i / kCellsPerRow) * 2 * kCell;
    if (i % kCellsPerRow) Line(svg, left, top, left, top + 2 * kCell, rule);
    Text(svg, left + 6, top + 2 * kCell - 6, "frame " + std::to_string(f.frame));
    auto px = [&](int view, const Vector& p) {
      const double h = view == 0 ? p.x - midFront[i] : -p.z - midSide[i];
      return left + 0.5 * kCell + h * scale;
    };
    // The figure's lowest joint sits kMargin above its cell's bottom; view 1, the side view, is
    // drawn one cell lower.
    auto py = [&](int view, const Vector& p) { return top + view * kCell + kCell - kMargin - (p.y - ground[i]) * scale; };
    for (int view = 0; view < 2; ++view) {
      for (size_t b = 0; b < f.from.size(); ++b)
        Line(svg, px(view, f.from[b]), py(view, f.from[b]), px(view, f.to[b]), py(view, f.to[b]), bone);
    }
  }
  svg << "</svg>\n";
  return Save(svg.str(), path);
}

void ExtendTrails(BaseDocument* doc, std::vector<Trail>& trails) {
  hostlayer::ForEachObject(doc, [&](BaseObject* op) {
    if (!IsSkeletonRoot(op)) return;
    // A root first seen at a later evaluation gets a new trail that starts there. Earlier trails
    // keep their order.
    auto it = std::find_if(trails.begin(), trails.end(), [&](const Trail& t) { return t.node == op->GetNodeId(); });
    if (it == trails.end()) it = trails.insert(trails.end(), Trail{op->GetNodeId(), {}});
    it->points.push_back(op->GetMg().off);
  });
}

bool WritePathSvg(const hostlayer::Viewport& vp, const std::vector<Trail>& trails, const std::string& path) {
  std::vector<std::pair<Vector, Vector>> lines;
  std::vector<Vector> pens;
  for (const hostlayer::DrawCall& c : vp.Calls()) {
    if (c.kind == hostlayer::DrawCall::Line) {
      lines.push_back({c.worldA, c.worldB});
      pens.push_back(c.pen);
    } else if (c.kind == hostlayer::DrawCall::Circle) {
      Vector prev;
      // Thirty-three points make 32 segments. The first point only seeds prev, and each point is
      // built on the circle's own axes and then moved into world space by c.matrix.
      for (int i = 0; i <= kCircleSegments; ++i) {
        const double t = 2.0 * PI * i / kCircleSegments;
        const Vector p = c.matrix * (c.circle.off + c.circle.v1 * std::cos(t) + c.circle.v2 * std::sin(t));
        if (i) lines.push_back({prev, p}), pens.push_back(c.pen);
        prev = p;
      }
    }
  }
  double x0 = 1e300, x1 = -1e300, z0 = 1e300, z1 = -1e300;
  auto extend = [&](const Vector& p) {
    if (!Finite(p)) return;
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
  };
  for (const auto& l : lines) extend(l.first), extend(l.second);
  for (const auto& t : trails) for (const Vector& p : t.points) extend(p);
  // With no finite point at all, the view falls back to the unit square.
  if (x0 > x1) x0 = z0 = 0.0, x1 = z1 = 1.0;
  // The larger extent, but at least 1 unit, fills 488 pixels: an extent of 4 gives 122 pixels per
  // unit, centred at 260.
  const double scale = (kTop - 2 * kMargin) / std::max({x1 - x0, z1 - z0, 1.0});
  auto sx = [&](const Vector& p) { return kTop * 0.5 + (p.x - 0.5 * (x0 + x1)) * scale; };
  auto sy = [&](const Vector& p) { return kTop * 0.5 + (p.z - 0.5 * (z0 + z1)) * scale; };

  std::ostringstream svg;
  svg.precision(6);
  svg << Open(kTop, kTop);
  Text(svg, 6, 14, "from above (x right, z down)");
  for (size_t i = 0; i < lines.size(); ++i)
    Line(svg, sx(lines[i].first), sy(lines[i].first), sx(lines[i].second), sy(lines[i].second), Rgb(pens[i]));
  for (const Trail& t : trails) {
    if (t.points.empty()) continue;
    svg << "<polyline fill=\"none\" stroke=\"rgb(255,200,80)\" stroke-width=\"1.5\" points=\"";
    for (const Vector& p : t.points)
      if (Finite(p)) svg << sx(p) << "," << sy(p) << " ";
    // The dot marks the first recorded point of the trail.
    svg << "\"/>\n<circle cx=\"" << sx(t.points.front()) << "\" cy=\"" << sy(t.points.front())
        << "\" r=\"3\" fill=\"rgb(255,200,80)\"/>\n";
  }
  svg << "</svg>\n";
  return Save(svg.str(), path);
}

}  // namespace qivhost
