// SPDX-License-Identifier: MIT
#include "shell/command_line.h"

#include <cstring>

namespace {

// One row per option; the parser and the usage text both read this table,
// so a new option is one row here and one field in CommandLineOptions.
struct OptionRow {
  char Short;        // 0: none
  const char* Long;  // without the leading "--"
  const char* Help;
  // The bool this option sets; the parser writes it through options->*Field.
  bool CommandLineOptions::*Field;
};

constexpr OptionRow Options[] = {
    {'h', "help", "print this help and exit", &CommandLineOptions::Help},
    {0, "version", "print the version and exit", &CommandLineOptions::Version},
    {0, "verbose", "say on stderr when a running copy takes over this start", &CommandLineOptions::Verbose},
};

const OptionRow* FindOption(const char* argument) {
  for (const OptionRow& row : Options) {
    // A "--" prefix compares the whole rest with Long; a single dash matches only one letter
    // standing alone, so "-h" is found but "-hx" is not.
    if (argument[1] == '-' ? std::strcmp(argument + 2, row.Long) == 0
                           : row.Short && argument[1] == row.Short && argument[2] == 0) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace

CommandLineResult ParseCommandLine(int argc, const char* const* argv, CommandLineOptions* options,
                                   std::string* problem) {
  *options = CommandLineOptions{};
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    // The first "--" ends the options; because the reader takes no operands, anything after it is
    // then refused as unexpected.
    if (!optionsEnded && std::strcmp(argument, "--") == 0) {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || argument[0] != '-' || argument[1] == 0) {
      *problem = std::string("unexpected argument '") + argument + "'";
      return CommandLineWrong;
    }
    const OptionRow* row = FindOption(argument);
    if (!row) {
      *problem = std::string("unknown option '") + argument + "'";
      return CommandLineWrong;
    }
    options->*row->Field = true;
    // Help is tested before Version and both end the loop at once, so "--version --help" gives
    // CommandLineVersion and the later arguments are never checked.
    if (options->Help) return CommandLineHelp;
    if (options->Version) return CommandLineVersion;
  }
  return CommandLineRun;
}

std::string CommandLineUsage() {
  std::string text =
      "usage: darvo [OPTION]...\n"
      "Reads the volume and its commentary in a window of its own.\n"
      "\n"
      "options:\n";
  for (const OptionRow& row : Options) {
    std::string names = row.Short ? std::string("  -") + row.Short + ", --" : std::string("      --");
    names += row.Long;
    // Names are padded to 20 columns so the help texts line up; a longer name gets one space. "
    // --version" is 15 characters and gets 5 spaces.
    names.resize(names.size() < 20 ? 20 : names.size() + 1, ' ');
    text += names + row.Help + "\n";
  }
  text +=
      "\n"
      "The settings and bookmarks are kept in $XDG_CONFIG_HOME/darvo/registry.sqlite3\n"
      "($DARVO_REGISTRY names another file); darvo-reg shows and sets them.\n"
      "See darvo(1).\n";
  return text;
}
