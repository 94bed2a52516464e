// darvo-pack export: the bytes Copy puts on the clipboard, on stdout.
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/app_state.h"
#include "documents/lesson_store.h"
#include "export/clipboard_export.h"
#include "fake/fake_clipboard.h"
#include "platform/clipboard.h"
#include "platform/memory.h"
#include "test_support.h"

namespace {

// Runs darvo-pack with args; its stdout and exit status.
std::string RunPack(const std::string& args, int* status) {
  // Stderr goes to /dev/null, so the returned string holds only what the command prints on stdout,
  // and a run that prints only an error yields an empty string.
  const std::string command = std::string("'") + DARVO_PACK + "' " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
  // pclose returns the shell's wait status, which the next line turns into the exit code, or into
  // -1 when the process did not exit normally.
  const int raw = pclose(pipe);
  *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// Encodes each UTF-16 unit on its own into one to three UTF-8 bytes, with no pairing of units.
// Example: U+05D0 is below 0x800 and becomes 0xD7 0x90.
std::string Utf8(const std::u16string& text) {
  std::string out;
  for (char16_t u : text) {
    if (u < 0x80) {
      out += char(u);
    } else if (u < 0x800) {
      out += char(0xC0 | u >> 6);
      out += char(0x80 | (u & 0x3F));
    } else {
      out += char(0xE0 | u >> 12);
      out += char(0x80 | (u >> 6 & 0x3F));
      out += char(0x80 | (u & 0x3F));
    }
  }
  return out;
}

using ExportCommandTest = ProgramTest;

// For each volume, lesson and case, Copy runs in-process against the fake clipboard, and
// darvo-pack export with the same lesson, kind and base must print exactly those bytes and exit
// with 0.
TEST_F(ExportCommandTest, WritesWhatCopyPutsOnTheClipboard) {
  for (const char* volume : {"/content/darvo-content.bin", "/content/fixture-volume.bin"}) {
    const std::string bundle = std::string(DARVO_BINARY_DIR) + volume;
    FakeReset();
    ASSERT_TRUE(FakeLoadBundle(bundle));
    for (int lesson : {1, 2, 345}) {
      uint8_t* doc = LoadLesson(lesson, nullptr);
      ASSERT_NE(doc, nullptr);
      // kind, base given (0: the default), the base Copy runs with.
      const struct {
        const char* Kind;
        int Given;
        int Base;
      } cases[] = {{"text", 0, 97}, {"text", 224, 224}, {"text", 1488, 1488}, {"rtf", 0, 1488}, {"rtf", 1488, 1488}};
      for (const auto& c : cases) {
        FakeResetClipboard();
        App.font.LetterBase = c.Base;
        // Flags are set to 0 for every case, so each export runs with the same flags whatever ran
        // before.
        App.Flags = 0;
        ExportDocumentToClipboard(doc, ClipboardReplace);
        std::string expected;
        if (std::strcmp(c.Kind, "rtf") == 0) {
          // The RTF block is looked up by its registered name, so this name must match the one
          // Copy registers.
          const std::vector<uint8_t>& rtf = FakeClipboard.Data[FakeClipboardFormat(u"Rich Text Format")];
          expected.assign(rtf.begin(), rtf.end());
        } else {
          const std::vector<uint8_t>& data = FakeClipboard.Data[ClipboardUnicodeText];
          // The Unicode text block is UTF-16 ending in one zero unit, and size / 2 - 1 drops that
          // terminator. Example: 6 bytes give 2 characters.
          std::u16string text(data.size() / 2 - 1, 0);
          std::memcpy(text.data(), data.data(), text.size() * 2);
          // Converted to UTF-8, because export must print the clipboard text in that encoding on
          // stdout.
          expected = Utf8(text);
        }
        int status = -1;
        // The base is appended only when Given is nonzero, as in "export 'bundle' 1 text 224".
        const std::string args = "export '" + bundle + "' " + std::to_string(lesson) + " " + c.Kind +
                                 (c.Given ? " " + std::to_string(c.Given) : "");
        EXPECT_EQ(RunPack(args, &status), expected) << args;
        EXPECT_EQ(status, 0) << args;
      }
      MemFree(doc);
    }
  }
}

TEST_F(ExportCommandTest, RefusesWhatItCannotExport) {
  const std::string bundle = "'" DARVO_BINARY_DIR "/content/darvo-content.bin'";
  const std::pair<std::string, int> cases[] = {
      {"export " + bundle + " 1 rtf 97", 64},     // no RTF with a single-byte base
      {"export " + bundle + " 1 html", 64},
      {"export " + bundle + " 0 text", 64},
      {"export " + bundle + " 347 text", 64},
      {"export " + bundle + " 31767 text", 64},  // the index is no article
      {"export " + bundle + " 1 text 0", 64},
      {"export " + bundle + " 1 text x", 64},
      {"export /nonexistent 1 text", 66},
  };
  for (const auto& [args, code] : cases) {
    int status = -1;
    // Every refused command prints nothing on stdout. It exits with 64 for a bad argument and with
    // 66 when the bundle cannot be opened.
    EXPECT_EQ(RunPack(args, &status), "") << args;
    EXPECT_EQ(status, code) << args;
  }
}

}  // namespace
