// SPDX-License-Identifier: MIT
// The reader's command line, read by the process entry before any window
// exists. Its options print something and end, or change how the process
// talks about itself; what the reader shows and keeps never depends on them.
#pragma once

#include <string>

// The options given; all false when there are none.
struct CommandLineOptions {
  bool Help;     // -h, --help
  bool Version;  // --version
  bool Verbose;  // --verbose: say on stderr what became of the start
};

enum CommandLineResult {
  CommandLineRun,      // start the reader
  CommandLineHelp,     // print CommandLineUsage() on stdout and end with 0
  CommandLineVersion,  // print "darvo VERSION" on stdout and end with 0
  CommandLineWrong,    // print the problem and the usage on stderr, end with ExitUsage
};

// The exit status for a command line the reader does not take.
constexpr int ExitUsage = 64;

// Reads argv[1] .. argv[argc - 1] in order into options. --help and --version
// end the reading at once; an unknown option or any other argument (the
// reader takes no operands) makes the result CommandLineWrong with a
// one-line problem ("unknown option '--x'").
CommandLineResult ParseCommandLine(int argc, const char* const* argv, CommandLineOptions* options,
                                   std::string* problem);

// The usage text, made from the option table, ending in a newline.
std::string CommandLineUsage();
