// SPDX-License-Identifier: MIT
// The reader's command line: the options that print and end, and everything
// else it refuses rather than ignores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_line.h"

namespace {

TEST(CommandLineTest, OptionsInOrderAndWhatIsRefused) {
  const struct {
    std::vector<const char*> Arguments;
    CommandLineResult Result;
    const char* Problem;
  } cases[] = {
      {{}, CommandLineRun, ""},
      {{"--help"}, CommandLineHelp, ""},
      {{"-h"}, CommandLineHelp, ""},
      {{"--version"}, CommandLineVersion, ""},
      // The first option that prints wins; what follows it is not read.
      {{"--version", "--help"}, CommandLineVersion, ""},
      {{"--help", "--bogus"}, CommandLineHelp, ""},
      {{"--bogus", "--help"}, CommandLineWrong, "unknown option '--bogus'"},
      {{"-x"}, CommandLineWrong, "unknown option '-x'"},
      {{"-hh"}, CommandLineWrong, "unknown option '-hh'"},
      {{"-help"}, CommandLineWrong, "unknown option '-help'"},
      {{"--help=yes"}, CommandLineWrong, "unknown option '--help=yes'"},
      {{"--vers"}, CommandLineWrong, "unknown option '--vers'"},
      // Qt's own options are not taken: the environment (QT_QPA_PLATFORM...) is.
      {{"-platform", "offscreen"}, CommandLineWrong, "unknown option '-platform'"},
      // No operands: a file name or a lesson number would be silently ignored.
      {{"12"}, CommandLineWrong, "unexpected argument '12'"},
      {{"-"}, CommandLineWrong, "unexpected argument '-'"},
      {{"--"}, CommandLineRun, ""},
      {{"--", "--help"}, CommandLineWrong, "unexpected argument '--help'"},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"darvo"};
    argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
    std::string trace;
    for (const char* a : c.Arguments) trace += std::string(a) + " ";
    SCOPED_TRACE(trace);
    CommandLineOptions options{true, true, true};
    std::string problem;
    EXPECT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, &problem), c.Result);
    EXPECT_EQ(problem, c.Problem);
    EXPECT_EQ(options.Help, c.Result == CommandLineHelp);
    EXPECT_EQ(options.Version, c.Result == CommandLineVersion);
    EXPECT_FALSE(options.Verbose);
  }
}

// --verbose starts the reader as usual and may stand anywhere before an
// option that prints; it takes no value.
TEST(CommandLineTest, VerboseIsTakenBesideTheOthers) {
  const struct {
    std::vector<const char*> Arguments;
    CommandLineResult Result;
    bool Verbose;
  } cases[] = {
      {{"--verbose"}, CommandLineRun, true},
      {{"--verbose", "--verbose"}, CommandLineRun, true},
      {{"--verbose", "--"}, CommandLineRun, true},
      {{"--verbose", "--help"}, CommandLineHelp, true},
      {{"--version", "--verbose"}, CommandLineVersion, false},
      {{"--verbose=yes"}, CommandLineWrong, false},
      {{"-v"}, CommandLineWrong, false},
      {{"--", "--verbose"}, CommandLineWrong, false},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"darvo"};
    argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
    SCOPED_TRACE(std::string(c.Arguments[0]) + (c.Arguments.size() > 1 ? std::string(" ") + c.Arguments[1] : ""));
    CommandLineOptions options;
    std::string problem;
    EXPECT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, &problem), c.Result);
    EXPECT_EQ(options.Verbose, c.Verbose);
  }
}

TEST(CommandLineTest, UsageNamesEveryOptionOnALineOfItsOwn) {
  const std::string usage = CommandLineUsage();
  EXPECT_EQ(usage.rfind("usage: darvo [OPTION]...\n", 0), 0u) << usage;
  EXPECT_NE(usage.find("\n  -h, --help        print this help and exit\n"), std::string::npos) << usage;
  EXPECT_NE(usage.find("\n      --version     print the version and exit\n"), std::string::npos) << usage;
  EXPECT_NE(usage.find("\n      --verbose     say on stderr when a running copy takes over this start\n"),
            std::string::npos)
      << usage;
  EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
