// SPDX-License-Identifier: MIT
// The line tables of every lesson, on the fake surface, against the checksums
// kept in tests/fixtures/line_tables_fake.txt (see tests/line_tables.h): the
// sample volume at three widths, and the format fixture volume (hanging words,
// indents, rules) at the main window's width and at one too narrow for them.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "line_tables.h"
#include "pane_fixture.h"

namespace {

using LineTablesTest = PaneTest;

TEST_F(LineTablesTest, EveryLessonBreaksAsBefore) {
  const FontSpec font{u"David", 16, 1488};
  ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
  std::vector<std::string> rows =
      LineTableRows(surface, {{"sample-480", font, 480}, {"sample-219", font, 219}, {"sample-40", font, 40}});

  const std::string dir = DARVO_BINARY_DIR "/test-tmp/line-tables-fixture";
  std::filesystem::create_directories(dir);
  const std::string command = std::string("'") + DARVO_BINARY_DIR + "/tools/darvo-pack/darvo-pack' pack '" +
                              DARVO_FIXTURES "/volume' '" + dir + "/fixture.bin'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  FakeResetResources();
  ASSERT_TRUE(FakeLoadBundle(dir + "/fixture.bin"));
  for (const std::string& row : LineTableRows(surface, {{"fixture-219", font, 219}, {"fixture-9", font, 9}})) {
    rows.push_back(row);
  }
  ExpectLineTables(DARVO_FIXTURES "/line_tables_fake.txt", rows);
}

}  // namespace
