// Turbulence: 4-D value noise (space and time) summed over octaves.
//
// Each integer lattice point (x, y, z, t) gets a hashed value that is an odd multiple of
// 1/65536 in (-1, 1); between lattice points the values are blended with the quintic fade
// 6u^5 - 15u^4 + 10u^3, which makes the noise C2. Octave i samples at 2^i times the
// coordinates with amplitude 2^-i, and the sum is divided by the sum of the amplitudes.
// At an integer point every octave sits on a lattice point, and the octaves' odd multiples
// weighted 1, 1/2, 1/4 ... add up to an odd multiple of the finest step: never 0.
#include <cmath>
#include <cstdint>
#include <functional>

#include "api_file.h"
#include "hostlayer/host.h"
#include "leaf_hooks.h"

namespace {

std::function<Float(const Vector&, Float, Float, Bool)> g_noiseHook;

// Octaves past this add nothing a double can hold.
constexpr int kMaxOctaves = 64;

uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

// Value of a lattice point: an odd multiple of 1/65536 in (-1, 1).
Float LatticeValue(const uint32_t c[4]) {
  uint32_t h = 0x9e3779b9U;
  for (int i = 0; i < 4; ++i) h = Mix(h ^ c[i]);
  const int32_t k = static_cast<int32_t>(h & 0xFFFFU);  // 0 .. 65535
  return static_cast<Float>(2 * k + 1 - 65536) / 65536.0;
}

Float Fade(Float u) { return u * u * u * (u * (u * 6.0 - 15.0) + 10.0); }

Float Lerp(Float a, Float b, Float f) { return a + (b - a) * f; }

// Lattice cell of one coordinate: its integer part wrapped to 32 bits, and the fraction.
// A coordinate that is not finite counts as 0.
void Cell(Float v, uint32_t* cell, Float* frac) {
  if (!std::isfinite(v)) v = 0.0;
  const Float fl = std::floor(v);
  *frac = v - fl;
  Float wrapped = std::fmod(fl, 4294967296.0);
  if (wrapped < 0.0) wrapped += 4294967296.0;
  *cell = static_cast<uint32_t>(wrapped);
}

// One octave: the 16 corners of the 4-D cell blended dimension by dimension.
Float ValueNoise(const Float p[4]) {
  uint32_t cell[4];
  Float fade[4];
  for (int d = 0; d < 4; ++d) {
    Float frac;
    Cell(p[d], &cell[d], &frac);
    fade[d] = Fade(frac);
  }
  Float corner[16];
  for (int i = 0; i < 16; ++i) {
    uint32_t c[4];
    for (int d = 0; d < 4; ++d) c[d] = cell[d] + ((i >> d) & 1U);
    corner[i] = LatticeValue(c);
  }
  // Halve the corner set once per dimension: x pairs first, t last.
  for (int d = 0, n = 16; d < 4; ++d) {
    n /= 2;
    for (int i = 0; i < n; ++i) corner[i] = Lerp(corner[2 * i], corner[2 * i + 1], fade[d]);
  }
  return corner[0];
}

}  // namespace

namespace hostlayer {
void ResetNoiseHook() { g_noiseHook = nullptr; }
namespace hooks {
void SetNoise(std::function<Float(const Vector&, Float, Float, Bool)> noise) { g_noiseHook = std::move(noise); }
}  // namespace hooks
}  // namespace hostlayer

// Fractional octaves are rounded down; at least one octave is used.
Float Turbulence(const Vector& p, Float t, Float octaves, Bool absolute) {
  if (g_noiseHook) return g_noiseHook(p, t, octaves, absolute);
  int count = 1;
  if (octaves >= kMaxOctaves) {
    count = kMaxOctaves;
  } else if (octaves > 1.0) {
    count = static_cast<int>(octaves);
  }
  Float sum = 0.0, amplitudes = 0.0, frequency = 1.0, amplitude = 1.0;
  for (int i = 0; i < count; ++i) {
    const Float q[4] = {p.x * frequency, p.y * frequency, p.z * frequency, t * frequency};
    sum += ValueNoise(q) * amplitude;
    amplitudes += amplitude;
    frequency *= 2.0;
    amplitude *= 0.5;
  }
  const Float value = sum / amplitudes;
  return absolute ? std::fabs(value) : value;
}
