// Every document of the sample and the fixture volume with each letter base:
// the export text fits its buffer, the counting pass bounds the body, and the
// RTF reads back as the text, paragraph by paragraph.
#include "documents/lesson_store.h"
#include "export_support.h"
#include "test_support.h"

namespace {

using ExportVolumeTest = ProgramTest;

TEST_F(ExportVolumeTest, EveryDocumentReadsBackFromItsRtf) {
  size_t checked = 0;
  for (const char* bundle : {"/content/darvo-content.bin", "/content/fixture-volume.bin"}) {
    FakeReset();
    ASSERT_TRUE(FakeLoadBundle(std::string(DARVO_BINARY_DIR) + bundle));
    for (int lesson = 1; lesson <= 346; ++lesson) {
      uint8_t* doc = LoadLesson(lesson, nullptr);
      ASSERT_NE(doc, nullptr);
      for (int32_t base : {97, 224, 1488}) {
        for (bool reverse : {false, true}) {
          SCOPED_TRACE(std::string(bundle) + " lesson " + std::to_string(lesson) + " base " + std::to_string(base) +
                       (reverse ? " mirrored" : ""));
          const std::u16string text = ExportText(doc, {base, reverse});
          const size_t bound = RtfBodyLength(text.c_str());
          // The writer into a block of exactly the counted size.
          std::vector<char> body(bound);
          const size_t written = WriteRtfBody(text.c_str(), body.data());
          ASSERT_LE(written, bound);
          body.resize(written);
          ASSERT_EQ(RtfBody(text), std::string(body.begin(), body.end()));
          const RtfReading reading = ReadRtf(RtfHeader + std::string(body.begin(), body.end()) + RtfTrailer);
          ASSERT_EQ(reading.Error, "");
          ASSERT_EQ(reading.Paragraphs, ExpectedParagraphs(text));
          ++checked;
        }
      }
      MemFree(doc);
    }
  }
  EXPECT_EQ(checked, 2u * 346 * 3 * 2);
  EXPECT_TRUE(FakeMessageBox.Calls.empty());
}

}  // namespace
