// Shared pieces of the export tests: hand-made documents, the export text and
// RTF body as strings, and a small RTF reader that reads what a word
// processor would.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "export/export_text.h"
#include "export/rtf_body.h"
#include "platform/memory.h"

struct TestRecord {
  uint8_t Style;
  uint8_t Param;
  std::string Text;  // letter code
};

// An article document as the store delivers it: the records, the three zero
// bytes of the end record and the store's own zero.
inline std::vector<uint8_t> MakeDocument(const std::vector<TestRecord>& records) {
  std::vector<uint8_t> doc;
  for (const TestRecord& r : records) {
    doc.push_back(r.Style);
    doc.push_back(r.Param);
    doc.insert(doc.end(), r.Text.begin(), r.Text.end());
    doc.push_back(0);
  }
  doc.insert(doc.end(), {0, 0, 0, 0});
  return doc;
}

// The export text of document with the letters shaped by shape.
inline std::u16string ExportText(const uint8_t* document, LetterShape shape) {
  char16_t* buffer = nullptr;
  const uint32_t size = MeasureDocumentText(document, &buffer);
  EXPECT_EQ(DocumentToText(document, buffer, size, shape), 0);
  std::u16string text(buffer);
  EXPECT_LE((text.size() + 1) * 2, size);
  MemFree(buffer);
  return text;
}

inline std::string RtfBody(const std::u16string& text) {
  size_t length = 0;
  char* body = MakeRtfBody(text.c_str(), &length);
  std::string out(body, length);
  MemFree(body);
  return out;
}

inline std::string Bytes(const std::vector<uint8_t>& v) {
  return std::string(v.begin(), v.end());
}

// What a reader makes of RTF: its paragraphs as UTF-16 text (empty ones
// dropped), or Error set when the RTF is not well formed.
struct RtfReading {
  std::vector<std::u16string> Paragraphs;
  std::string Error;
};

// Reads control words (a space after one is its delimiter and is dropped;
// "\par" ends a paragraph, "\uN" is the unit N with no fallback), the escaped
// characters \\ \{ \}, groups (the font and colour tables are skipped), and
// ignores CR and LF, as RTF readers do.
inline RtfReading ReadRtf(const std::string& rtf) {
  RtfReading reading;
  std::u16string paragraph;
  int depth = 0;
  bool started = false;
  size_t i = 0;
  const auto endParagraph = [&] {
    if (!paragraph.empty()) reading.Paragraphs.push_back(paragraph);
    paragraph.clear();
  };
  while (i < rtf.size()) {
    const char c = rtf[i];
    if (started && depth == 0) {
      if (c != '\r' && c != '\n') reading.Error = "text after the closing brace";
      ++i;
      continue;
    }
    if (c == '{') {
      ++depth;
      started = true;
      ++i;
      for (const char* table : {"\\fonttbl", "\\colortbl"}) {
        if (rtf.compare(i, std::char_traits<char>::length(table), table) != 0) continue;
        // A destination group: skip to its closing brace.
        for (int inner = 1; i < rtf.size() && inner > 0; ++i) {
          if (rtf[i] == '\\') {
            ++i;
          } else if (rtf[i] == '{') {
            ++inner;
          } else if (rtf[i] == '}') {
            --inner;
          }
        }
        --depth;
      }
      continue;
    }
    if (!started) {
      reading.Error = "text before the opening brace";
      return reading;
    }
    if (c == '}') {
      --depth;
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      paragraph += char16_t(uint8_t(c));
      ++i;
      continue;
    }
    ++i;
    if (i >= rtf.size()) {
      reading.Error = "a backslash at the end";
      return reading;
    }
    const char s = rtf[i];
    if (!std::isalpha(uint8_t(s))) {
      if (s == '\\' || s == '{' || s == '}') paragraph += char16_t(s);
      ++i;
      continue;
    }
    std::string word;
    while (i < rtf.size() && std::isalpha(uint8_t(rtf[i]))) word += rtf[i++];
    bool negative = false, hasNumber = false;
    long number = 0;
    if (i < rtf.size() && rtf[i] == '-') {
      negative = true;
      ++i;
    }
    while (i < rtf.size() && std::isdigit(uint8_t(rtf[i]))) {
      number = number * 10 + (rtf[i++] - '0');
      hasNumber = true;
    }
    if (negative) number = -number;
    if (i < rtf.size() && rtf[i] == ' ') ++i;  // the delimiter
    if (word == "par") {
      endParagraph();
    } else if (word == "u") {
      if (!hasNumber || number < -32768 || number > 65535) {
        reading.Error = "bad \\u" + std::to_string(number);
        return reading;
      }
      paragraph += char16_t(uint16_t(number));
    }
  }
  if (depth != 0) reading.Error = "unbalanced braces";
  endParagraph();
  return reading;
}

// The paragraphs a reader should find in the RTF of an export text: its lines
// (runs of CR and LF end one), empty ones dropped; a run of spaces keeps one
// space more than it has, except after a Unicode escape, whose delimiter the
// reader takes.
inline std::vector<std::u16string> ExpectedParagraphs(const std::u16string& text) {
  std::vector<std::u16string> out;
  std::u16string line;
  bool afterEscape = false;
  for (size_t i = 0; i < text.size();) {
    const char16_t u = text[i];
    if (u == u'\r' || u == u'\n') {
      if (!line.empty()) out.push_back(line);
      line.clear();
      while (i < text.size() && (text[i] == u'\r' || text[i] == u'\n')) ++i;
      afterEscape = false;
      continue;
    }
    if (u == u' ') {
      if (!afterEscape) line += u' ';
      while (i < text.size() && text[i] == u' ') line += text[i++];
      afterEscape = false;
      continue;
    }
    ++i;
    afterEscape = !(u >= 0x21 && u <= 0x7E);
    if (const DecompositionRow* row = afterEscape ? FindDecomposition(u) : nullptr) {
      for (uint16_t part : row->Parts) {
        if (part) line += char16_t(part);
      }
    } else {
      line += u;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}
