// The error a scene-script line stops with: its text tells what is wrong; the runner adds
// the line number.
#pragma once

#include <stdexcept>
#include <string>

namespace qivhost {

struct ScriptError : std::runtime_error {
  explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace qivhost
