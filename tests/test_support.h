// SPDX-License-Identifier: MIT
// Shared set-up for the tests against the fake platform.
#pragma once

#include <gtest/gtest.h>

#include "fake/fake.h"
#include "core/app_state.h"
#include "shell/program_main.h"

// Every test starts from a fresh program and a fresh fake platform.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    FakeReset();
    FakeTakeUnusedScripts();  // what came before belongs to no scenario of this test
  }
  // A scenario whose program ended before it used its whole script fails here
  // (including scenarios that a test ended with FakeReset() of its own).
  void TearDown() override {
    ResetProgram();
    FakeReset();
    EXPECT_EQ(FakeTakeUnusedScripts(), "") << "the program ended before it used its whole script";
  }
};
