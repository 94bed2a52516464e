// SPDX-License-Identifier: MIT
// The process entry: reads the command line before anything of the platform
// exists (--help and --version print and end without a window), then hands
// control to the program through the platform.
#include <cstdio>
#include <string>

#include "darvo_version.h"
#include "platform/app.h"
#include "shell/command_line.h"
#include "shell/program_main.h"

namespace {

// Prints text on stdout; a failed write (a closed pipe, a full disk) ends
// with 1 rather than a silent success.
int PrintAndEnd(const std::string& text) {
  const bool written = std::fputs(text.c_str(), stdout) >= 0;
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLineOptions options;
  std::string problem;
  switch (ParseCommandLine(argc, argv, &options, &problem)) {
    case CommandLineHelp:
      return PrintAndEnd(CommandLineUsage());
    case CommandLineVersion:
      return PrintAndEnd("darvo " DARVO_VERSION "\n");
    case CommandLineWrong:
      std::fprintf(stderr, "darvo: %s\n%s", problem.c_str(), CommandLineUsage().c_str());
      return ExitUsage;
    case CommandLineRun:
      break;
  }
  SetVerbose(options.Verbose);
  return RunPlatform(argc, argv, ProgramMain);
}
