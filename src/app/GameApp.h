#pragma once
// Builds the engine and the game for the command line, and runs the frame loop until quit.
#include "app/CommandLine.h"

namespace sh {

// Returns the process exit code.
int RunGame(const CommandLine& cl);

}  // namespace sh
