// Resets of the test-hook state kept by the file, noise and console parts of the host layer;
// hooks::Reset() calls them.
#pragma once

namespace hostlayer {
// Empties the file selector's answer queue and request log; byte-file writes no longer fail.
void ResetFileHooks();
// Turbulence uses the real noise again.
void ResetNoiseHook();
// Forgets the console lines kept so far.
void ResetConsoleLines();
}  // namespace hostlayer
