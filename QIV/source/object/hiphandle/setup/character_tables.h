// The data behind mapping an existing character onto the rig: the hierarchy layouts of
// character types 0-7 (layout_tables.cpp), the joint-name patterns of types 8, 10 and 11
// (name_tables.cpp) and the posture presets each type writes first (posture_presets.cpp).
#pragma once

#include <span>

#include "hiphandle_settings.h"

namespace hiphandle {

// One row of a layout: from the joint found for role `from` (a bone link id, or kFromHip
// for the linked hip itself) walk `steps` ('c' first child, 's' next sibling, 'p' parent;
// empty: the start joint itself); the joint reached is the joint of role `link` and is
// written into that link.
inline constexpr Int32 kFromHip = 0;

struct LayoutRow {
  Int32 link;
  Int32 from;
  const char* steps;
};

// The rows of layout `type`, in the order they run; empty outside types 0-7.
std::span<const LayoutRow> LayoutRows(Int32 type);

// What a name pattern writes besides its own link.
enum class AlsoLink : unsigned char {
  None,
  Joint,       // the matching joint again
  Parent,      // the joint's parent (an empty link without one)
  FirstChild,  // the joint's first child (an empty link without one)
};

// A joint whose name contains `pattern` (letter case counting) goes into `link`, and
// `also` into `alsoLink`.
struct NamePattern {
  const char* pattern;
  Int32 link;
  Int32 alsoLink;
  AlsoLink also;
};

std::span<const NamePattern> LongNamePatterns();   // type 8
std::span<const NamePattern> ShortNamePatterns();  // types 10 and 11

// One posture value of a character type: a Vector, or a Float kept in value.x.
struct PresetWrite {
  Int32 id;
  EntryKind kind;
  Vector value;
};

// The posture values of character type `type` in writing order; empty for the types
// without a set (below 0, 9, 12 and above).
std::span<const PresetWrite> PosturePresets(Int32 type);

}  // namespace hiphandle
