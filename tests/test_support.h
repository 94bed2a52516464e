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
  }
  void TearDown() override {
    ResetProgram();
    FakeReset();
  }
};
