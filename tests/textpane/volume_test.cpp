// SPDX-License-Identifier: MIT
// Every lesson of the sample volume and of the format fixture volume lays out
// and paints on the fake surface, page after page to its last line and back,
// with every line inside its record and inside the pane.
#include <cstring>
#include <string>

#include "documents/lesson_store.h"
#include "page_through.h"
#include "pane_fixture.h"

namespace {

class VolumeTest : public PaneTest {
 protected:
  // Lays out every lesson in a pane of the main window's shape and pages
  // through it.
  void LayOutAndPaintAll(int32_t width) {
    for (int lesson = 1; lesson <= 346; ++lesson) {
      SCOPED_TRACE("lesson " + std::to_string(lesson));
      int status = 0;
      uint8_t* doc = LoadLesson(lesson, &status);
      ASSERT_NE(doc, nullptr) << "status " << status;
      size_t size = 0;
      const uint8_t* p = doc;
      while (p[0]) p += 2 + std::strlen(reinterpret_cast<const char*>(p + 2)) + 1;
      size = static_cast<size_t>(p - doc);

      MakePane(4, 4, width, 128);
      EXPECT_EQ(LayoutDocument(pane, doc, FreePrevious), 0);
      EXPECT_GT(pane->LineCount, 0);
      EXPECT_LE(pane->MaxFirstVisible, pane->DisplayLines);
      for (const LineRecord* line = pane->Lines; line->Style; ++line) {
        EXPECT_LE(line->TextOffset + line->Length, size);
        if ((line->Style & 7) != 7 && line->Length > 1) {
          // The hanging column stands right of a reversed line's text, left of another's.
          const bool reversed = (line->Style & 0x10) != 0;
          EXPECT_GE(line->X - (reversed ? 0 : line->HangWidth), pane->Left) << int(line->Style);
          EXPECT_LE(line->X + line->Width + (reversed ? line->HangWidth : 0), pane->Left + pane->Width)
              << int(line->Style);
        }
      }
      // Page to the end and back, painting each page as the reader would.
      FakeDrawing.Calls.clear();
      PageToTheEndAndBack(pane);
      EXPECT_GT(FakeCallsOf(FakeDrawLineInBox).size(), 0u);
      EXPECT_EQ(FakeDrawing.MisusedObjects, 0);
    }
  }
};

TEST_F(VolumeTest, SampleVolume) {
  ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
  App.font.LetterBase = 1488;
  LayOutAndPaintAll(219);
}

TEST_F(VolumeTest, FormatFixtureVolume) {
  ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/fixture-volume.bin"));
  App.font.LetterBase = 1488;
  App.Flags = FlagReverse;
  LayOutAndPaintAll(219);
  // A narrow pane where hanging columns and indents leave no room still ends.
  LayOutAndPaintAll(9);
}

}  // namespace
