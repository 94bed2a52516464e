// SPDX-License-Identifier: MIT
// darvo-pack: compiles a volume's source text into the content bundle the
// program embeds, and back; decodes documents with the program's own store.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bundle.h"
#include "console_platform.h"
#include "core/app_state.h"
#include "darvo_version.h"
#include "documents/lesson_store.h"
#include "export/clipboard_export.h"
#include "platform/clipboard.h"
#include "platform/memory.h"
#include "platform/resources.h"
#include "volume_source.h"

namespace {

// Exit codes besides the store's statuses 1..5.
enum : int {
  ExitUsage = 64,
  ExitBadSource = 65,
  ExitNoInput = 66,
  ExitCannotWrite = 73,
};

// Printed on stdout for --help, and on stderr whenever main matches no command.
const char kHelp[] =
    "usage:\n"
    "  darvo-pack pack SRC_DIR OUT        compile a volume source into a resource bundle file\n"
    "  darvo-pack unpack BUNDLE OUT_DIR   write a bundle's documents back as volume source\n"
    "  darvo-pack dump BUNDLE LESSON      write the document of LESSON (1..346, or 31767 for\n"
    "                                     the index) to stdout, as the lesson store returns it,\n"
    "                                     without the appended zero byte\n"
    "  darvo-pack decode FILE             decode one resource in the stored layout (header,\n"
    "                                     stream, four zero bytes) to stdout the same way\n"
    "  darvo-pack export BUNDLE LESSON text|rtf [BASE]\n"
    "                                     write to stdout what Copy puts on the clipboard for\n"
    "                                     LESSON (1..346) with the letter base BASE and Reverse\n"
    "                                     off: the text as UTF-8 (text; BASE defaults to 97) or\n"
    "                                     the RTF (rtf; BASE above 256, default 1488)\n"
    "  darvo-pack --help                  this text\n"
    "  darvo-pack --version               the version\n"
    "\n"
    "exit status:\n"
    "  0      success\n"
    "  1..5   the document could not be decoded; the store's status (1 no such resource,\n"
    "         2 empty resource or no memory, 3 bad header, 4 nothing to decode,\n"
    "         5 the stream does not fill the document exactly); its message is on stderr\n"
    "  64     wrong command line\n"
    "  65     bad volume source (FILE:LINE: message on stderr; nothing is written)\n"
    "  66     an input cannot be read or is not a bundle\n"
    "  73     an output cannot be written\n"
    "\n"
    "The source format and the bundle layout are described in tools/darvo-pack/README.md.\n";

// Prints the message on stderr after the tool's name and hands the code back, so callers can end
// with return Fail(...).
int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "darvo-pack: %s\n", message.c_str());
  return code;
}

// Reads the whole file. It is false only when the file cannot be opened or a read error sets
// badbit; reaching the end is not a failure. An empty file gives an empty vector and true.
bool ReadBinary(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes through a temporary file, so a failure leaves nothing half written.
bool WriteBinary(const std::string& path, const void* data, size_t size) {
  // The temporary file sits beside the target as OUT.tmp. The target is replaced by the rename
  // only after every byte has been written and flushed.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(static_cast<const char*>(data), std::streamsize(size));
    out.close();
    // close() flushes the stream, so checking after it also catches a write that fails only on the
    // final flush.
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

// Maps the store's status to its message. The default covers status 5 and any other value.
const char* StatusText(int status) {
  switch (status) {
    case StatusNotFound: return "no such resource";
    case StatusNotLoaded: return "the resource is empty or cannot be loaded";
    case StatusBadHeader: return "bad resource header";
    case StatusNothingToDecode: return "nothing to decode";
    default: return "the stream does not fill the document exactly";
  }
}

// Decodes with the program's store; prints the document or the failure.
int Decode(const uint8_t* resource, uint32_t size, const std::string& what) {
  int status = 0;
  // On failure the store returns null and sets status, which becomes the exit code (1..5). On
  // success the buffer belongs to the caller and is released with MemFree.
  uint8_t* doc = DecodeLessonResource(resource, size, &status);
  if (!doc) return Fail(status, what + ": " + StatusText(status) + " (status " + std::to_string(status) + ")");
  // The document length is the big-endian 16-bit value at header bytes 8 and 9; bytes 0x01 0x2C
  // give 300. The zero byte the store appends after the document lies past this length, so it is
  // not written.
  const size_t length = size_t(resource[8]) << 8 | resource[9];
  std::fwrite(doc, 1, length, stdout);
  MemFree(doc);
  // The exit status comes from the flush, so a full disk or a closed pipe reports 73 rather than
  // 0.
  return std::fflush(stdout) == 0 ? 0 : Fail(ExitCannotWrite, "cannot write to stdout");
}

// Nothing is written unless every source file compiles and every resource is built; any source
// fault returns 65 before the output is touched.
int Pack(const std::string& srcDir, const std::string& out) {
  VolumeDocuments volume;
  SourceError error;
  if (!ReadVolumeSource(srcDir, &volume, &error)) {
    const std::string where = error.Line ? error.File + ":" + std::to_string(error.Line) : error.File;
    std::fprintf(stderr, "%s: %s\n", where.c_str(), error.Message.c_str());
    return ExitBadSource;
  }
  std::vector<BundleEntry> entries;
  std::string message;
  if (!MakeVolumeResources(volume, &entries, &message)) {
    // Named by its source file, like every other fault of the source.
    std::fprintf(stderr, "%s/%s\n", srcDir.c_str(), message.c_str());
    return ExitBadSource;
  }
  // The entries are moved into MakeBundle and are not used afterwards.
  const std::vector<uint8_t> bundle = MakeBundle(std::move(entries));
  if (!WriteBinary(out, bundle.data(), bundle.size())) return Fail(ExitCannotWrite, "cannot write " + out);
  return 0;
}

// Installs the parsed entries as the program's resources. LoadLesson and FindProgramResource read
// what is installed here, so Unpack, Dump and Export call this before any lesson is loaded.
bool LoadBundle(const std::string& path, std::string* message) {
  std::vector<uint8_t> bytes;
  if (!ReadBinary(path, &bytes)) {
    *message = "cannot read " + path;
    return false;
  }
  std::vector<BundleEntry> entries;
  if (!ParseBundle(bytes, &entries, message)) {
    *message = path + ": " + *message;
    return false;
  }
  ConsoleInstallResources(std::move(entries));
  return true;
}

int Unpack(const std::string& bundlePath, const std::string& outDir) {
  std::string message;
  if (!LoadBundle(bundlePath, &message)) return Fail(ExitNoInput, message);
  // Every document is decoded and written back in memory first.
  std::vector<std::pair<std::string, std::string>> files;
  // The loop runs kLessonCount + 1 times; its last pass (n = 347) stands for the index,
  // kIndexLesson.
  for (int n = 1; n <= kLessonCount + 1; ++n) {
    const int lesson = n <= kLessonCount ? n : kIndexLesson;
    const std::string what = lesson == kIndexLesson ? "index" : "lesson " + std::to_string(lesson);
    int status = 0;
    uint8_t* doc = LoadLesson(lesson, &status);
    if (!doc) return Fail(status, what + ": " + StatusText(status) + " (status " + std::to_string(status) + ")");
    // Lesson resources have id 1000 + lesson (lesson 5 is 1005), and the index has
    // kIndexResourceId. The header again gives the document length at bytes 8 and 9.
    const Resource* r = FindProgramResource(kRawDataType, uint16_t(lesson == kIndexLesson ? kIndexResourceId : 1000 + lesson));
    const uint8_t* header = static_cast<const uint8_t*>(ResourceBytes(r));
    const size_t length = size_t(header[8]) << 8 | header[9];
    const std::vector<uint8_t> document(doc, doc + length);
    MemFree(doc);
    std::string text;
    // A document that cannot be written as source stops the unpack with 65 before any file is
    // created.
    if (!DocumentToSource(document, lesson, &text, &message)) return Fail(ExitBadSource, what + ": " + message);
    files.emplace_back(LessonFileName(lesson), std::move(text));
  }
  std::error_code ec;
  // create_directories also creates outDir. It runs only after every document has converted, so a
  // failing document leaves the output folder untouched.
  std::filesystem::create_directories(outDir + "/lessons", ec);
  if (ec) return Fail(ExitCannotWrite, "cannot create " + outDir + "/lessons");
  for (const auto& [name, text] : files) {
    if (!WriteBinary(outDir + "/" + name, text.data(), text.size())) {
      return Fail(ExitCannotWrite, "cannot write " + outDir + "/" + name);
    }
  }
  return 0;
}

int Dump(const std::string& bundlePath, const std::string& lessonText) {
  char* end = nullptr;
  errno = 0;
  const long lesson = std::strtol(lessonText.c_str(), &end, 10);
  // Any number from 1 to 65535 passes this check; a number with no resource is left to LoadLesson,
  // whose status becomes the exit code.
  if (lessonText.empty() || *end || errno || lesson < 1 || lesson > 0xFFFF) {
    return Fail(ExitUsage, "LESSON must be a lesson number (1..346, or 31767 for the index)");
  }
  std::string message;
  if (!LoadBundle(bundlePath, &message)) return Fail(ExitNoInput, message);
  int status = 0;
  uint8_t* doc = LoadLesson(int(lesson), &status);
  const std::string what = "lesson " + lessonText;
  if (!doc) return Fail(status, what + ": " + StatusText(status) + " (status " + std::to_string(status) + ")");
  // The document's length is the uncompressed length in its resource's header.
  const Resource* r = FindProgramResource(kRawDataType, uint16_t(uint16_t(lesson - 1) + 1001));
  const uint8_t* header = static_cast<const uint8_t*>(ResourceBytes(r));
  const size_t length = size_t(header[8]) << 8 | header[9];
  std::fwrite(doc, 1, length, stdout);
  MemFree(doc);
  return std::fflush(stdout) == 0 ? 0 : Fail(ExitCannotWrite, "cannot write to stdout");
}

// UTF-16 as UTF-8, as the desktop clipboard hands text on (a lone surrogate becomes U+FFFD).
std::string Utf8(const char16_t* units, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = units[i];
    // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    // The code point's range picks 1 to 4 bytes; U+05D0 is below 0x800 and becomes 0xD7 0x90.
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | c >> 6);
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | c >> 12);
      out += char(0x80 | (c >> 6 & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | c >> 18);
      out += char(0x80 | (c >> 12 & 0x3F));
      out += char(0x80 | (c >> 6 & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Copy of one lesson onto the tool's own clipboard, then what it holds in the
// asked format to stdout.
int Export(const std::vector<std::string>& args) {
  // main calls this only with 4 or 5 arguments, so args[1] to args[3] exist and args[4] is
  // optional.
  const std::string& bundlePath = args[1];
  const std::string& lessonText = args[2];
  const std::string& kind = args[3];
  if (kind != "text" && kind != "rtf") return Fail(ExitUsage, "the export is text or rtf");
  char* end = nullptr;
  errno = 0;
  const long lesson = std::strtol(lessonText.c_str(), &end, 10);
  // Unlike Dump, the index number is refused here; only lessons 1..kLessonCount can be exported.
  if (lessonText.empty() || *end || errno || lesson < 1 || lesson > kLessonCount) {
    return Fail(ExitUsage, "LESSON must be a lesson number (1..346)");
  }
  // Without BASE, text uses 97 and rtf uses 1488.
  long base = kind == "rtf" ? 1488 : 97;
  if (args.size() == 5) {
    errno = 0;
    base = std::strtol(args[4].c_str(), &end, 10);
    if (args[4].empty() || *end || errno || base < 1 || base > 0xFFFF) {
      return Fail(ExitUsage, "BASE must be a letter base (97, 224 or 1488)");
    }
  }
  // A base given for rtf must also be above 256; the default 1488 already is.
  if (kind == "rtf" && base <= 256) return Fail(ExitUsage, "RTF is made with a letter base above 256 (1488)");
  std::string message;
  if (!LoadBundle(bundlePath, &message)) return Fail(ExitNoInput, message);
  int status = 0;
  uint8_t* doc = LoadLesson(int(lesson), &status);
  if (!doc) {
    return Fail(status, "lesson " + lessonText + ": " + StatusText(status) + " (status " + std::to_string(status) + ")");
  }
  // ExportDocumentToClipboard reads these global settings, so they are set before it runs.
  // Clearing Flags leaves Reverse off, as the help states.
  App.font.LetterBase = int32_t(base);
  App.Flags = 0;
  ExportDocumentToClipboard(doc, ClipboardReplace);
  MemFree(doc);
  // RTF is looked up as a registered format by its name; text uses the fixed Unicode text format.
  const uint32_t format = kind == "rtf" ? RegisterClipboardFormat(u"Rich Text Format") : ClipboardUnicodeText;
  size_t size = 0;
  // Returns a copy that the caller frees with MemFree. Null means the clipboard holds nothing in
  // that format, reported as exit 65.
  uint8_t* data = ReadClipboardCopy(format, &size);
  if (!data) return Fail(ExitBadSource, "lesson " + lessonText + ": nothing to export");
  if (kind == "rtf") {
    std::fwrite(data, 1, size, stdout);
  } else {
    // The Unicode clipboard format holds UTF-16 units, two bytes each, which are converted to
    // UTF-8 for stdout.
    std::vector<char16_t> units(size / 2);
    std::memcpy(units.data(), data, size);
    const std::string text = Utf8(units.data(), units.size());
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  MemFree(data);
  return std::fflush(stdout) == 0 ? 0 : Fail(ExitCannotWrite, "cannot write to stdout");
}

int DecodeFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadBinary(path, &bytes)) return Fail(ExitNoInput, "cannot read " + path);
  // An empty file is an empty resource: the store reports it (status 2).
  const uint8_t none = 0;
  // An empty vector may have a null data pointer, so a pointer to a local zero byte is passed with
  // size 0 instead.
  return Decode(bytes.empty() ? &none : bytes.data(), uint32_t(bytes.size()), path);
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments start after the program name.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    std::fputs(kHelp, stdout);
    return std::fflush(stdout) == 0 ? 0 : ExitCannotWrite;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::fputs("darvo-pack " DARVO_VERSION "\n", stdout);
    return std::fflush(stdout) == 0 ? 0 : ExitCannotWrite;
  }
  if (args.size() == 3 && args[0] == "pack") return Pack(args[1], args[2]);
  if (args.size() == 3 && args[0] == "unpack") return Unpack(args[1], args[2]);
  if (args.size() == 3 && args[0] == "dump") return Dump(args[1], args[2]);
  if (args.size() == 2 && args[0] == "decode") return DecodeFile(args[1]);
  // export takes BASE as an optional fifth argument.
  if ((args.size() == 4 || args.size() == 5) && args[0] == "export") return Export(args);
  // Any other command line prints the usage on stderr and exits 64.
  std::fputs(kHelp, stderr);
  return ExitUsage;
}
