// SPDX-License-Identifier: MIT
// The line tables of every lesson of the sample volume, as one checksum per
// lesson and pane shape, against a table kept in tests/fixtures: any change to
// where lines break (or to a line's offset, width, position or style) shows up
// as the lessons whose checksum moved. Used on the fake surface and on the Qt
// one, each with its own fixture file.
//
// DARVO_UPDATE_LINE_TABLES=1 writes the fixture afresh from the layout at hand
// instead of comparing; do that only for a change meant to move lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "documents/lesson_store.h"
#include "platform/memory.h"
#include "textpane/layout.h"
#include "textpane/text_pane.h"

// One pane shape: a name for the fixture, the font and the pane's width.
struct LineTableShape {
  std::string Name;
  FontSpec Font;
  int32_t Width;
};

// FNV-1a over every field of every line, and the pane's counts.
inline uint64_t LineTableChecksum(const TextPane* pane) {
  uint64_t h = 1469598103934665603u;
  auto add = [&h](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      h ^= (value >> (8 * i)) & 0xFF;
      h *= 1099511628211u;
    }
  };
  for (const LineRecord* l = pane->Lines; l->Style; ++l) {
    add(l->TextOffset, 2);
    add(l->Length, 2);
    add(l->X, 2);
    add(l->HangWidth, 2);
    add(l->Width, 2);
    add(l->Height, 2);
    add(l->Style, 1);
  }
  add(pane->LineCount, 2);
  add(pane->DisplayLines, 2);
  add(pane->MaxFirstVisible, 2);
  return h;
}

// "shape lesson lines checksum" for every lesson in every shape, laid out in
// a pane of the shape at (4, 4), 128 pixels high, on surface.
inline std::vector<std::string> LineTableRows(Surface* surface, const std::vector<LineTableShape>& shapes) {
  std::vector<std::string> rows;
  for (const LineTableShape& shape : shapes) {
    App.font = shape.Font;
    const Rect rect{4, 4, 4 + shape.Width, 4 + 128};
    TextPane* pane = CreateTextPane(surface, &rect, &shape.Font, 100);
    for (int lesson = 1; lesson <= 346; ++lesson) {
      uint8_t* doc = LoadLesson(lesson, nullptr);
      char row[96];
      if (!doc || LayoutDocument(pane, doc, FreePrevious) != 0) {
        MemFree(doc);
        std::snprintf(row, sizeof row, "%s %d failed", shape.Name.c_str(), lesson);
      } else {
        std::snprintf(row, sizeof row, "%s %d %d %016llx", shape.Name.c_str(), lesson, pane->LineCount,
                      static_cast<unsigned long long>(LineTableChecksum(pane)));
      }
      rows.push_back(row);
    }
    DestroyTextPane(pane);
  }
  return rows;
}

// Compares rows with the fixture file (or writes it, see above).
inline void ExpectLineTables(const std::string& path, const std::vector<std::string>& rows) {
  const char* update = std::getenv("DARVO_UPDATE_LINE_TABLES");
  if (update && std::string(update) == "1") {
    std::ofstream out(path);
    out << "# SPDX-License-Identifier: MIT\n"
        << "# shape lesson lines checksum: the line table of every lesson, see tests/line_tables.h\n";
    for (const std::string& row : rows) out << row << "\n";
    ASSERT_TRUE(out.good()) << path;
    return;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << "no fixture " << path;
  std::map<std::string, std::string> expected;  // "shape lesson" -> the row
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string shape, lesson;
    fields >> shape >> lesson;
    expected[shape + " " + lesson] = line;
  }
  ASSERT_EQ(expected.size(), rows.size()) << "shapes or lessons differ from " << path;
  int moved = 0;
  for (const std::string& row : rows) {
    std::istringstream fields(row);
    std::string shape, lesson;
    fields >> shape >> lesson;
    const auto it = expected.find(shape + " " + lesson);
    const std::string want = it == expected.end() ? "(none)" : it->second;
    if (want != row && ++moved <= 20) ADD_FAILURE() << "expected " << want << "\n     got " << row;
  }
  EXPECT_EQ(moved, 0) << "lessons whose line table changed";
}
