// SPDX-License-Identifier: MIT
// Shared set-up for the index tests: a fake surface, index documents built by
// hand or the sample volume's index, the index icons loaded, and the letter
// base that keeps letters on 'a'..'{' so that drawn text reads as the bytes written.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "documents/lesson_store.h"
#include "documents/letter_code.h"
#include "documents/record_format.h"
#include "fake/fake.h"
#include "index/index_tree.h"
#include "index/index_view.h"
#include "platform/drawing.h"
#include "platform/memory.h"
#include "test_support.h"

// An index document under construction; texts are given in reading order and
// stored reversed, as index texts are.
class IndexDocBuilder {
 public:
  IndexDocBuilder& Add(uint16_t key, uint8_t style, uint8_t level, std::string readingText) {
    std::reverse(readingText.begin(), readingText.end());
    bytes_.push_back(static_cast<uint8_t>(key & 0xFF));
    bytes_.push_back(static_cast<uint8_t>(key >> 8));
    bytes_.push_back(style);
    bytes_.push_back(level);
    bytes_.insert(bytes_.end(), readingText.begin(), readingText.end());
    bytes_.push_back(0);
    return *this;
  }
  // A new block with the records and five zero bytes; the caller owns it.
  uint8_t* Build() const {
    std::vector<uint8_t> all = bytes_;
    all.insert(all.end(), {0, 0, 0, 0, 0});
    uint8_t* block = static_cast<uint8_t*>(MemAlloc(all.size()));
    std::memcpy(block, all.data(), all.size());
    return block;
  }

 private:
  std::vector<uint8_t> bytes_;
};

// Keys and styles of the records in the tests below.
constexpr uint8_t HeaderStyle = 0x8C;  // visible, closed, bold, larger: as shipped
constexpr uint8_t LeafStyle = 0x01;    // hidden, plain: as shipped
constexpr uint16_t Group(uint16_t id) { return static_cast<uint16_t>(KeyGroup | id); }
constexpr uint16_t Leaf(uint16_t lesson) { return static_cast<uint16_t>(KeyLeaf | lesson); }

class IndexTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    App.font.LetterBase = 97;
    surface = FakeCreateSurface();
    for (int i = 0; i < 3; ++i) App.IndexBitmaps[i] = LoadBitmapResource(201 + i);
  }
  void TearDown() override {
    DestroyIndexView(view, 1);
    view = nullptr;
    for (Bitmap*& bitmap : App.IndexBitmaps) {
      FreeBitmap(bitmap);
      bitmap = nullptr;
    }
    FreeDisplayBuffer(&SharedDisplayBuffer);
    ProgramTest::TearDown();
  }

  // Makes the view at (left, top) of the given size, font size 0 (plain lines
  // 16 pixels high, larger ones 20).
  IndexView* MakeView(int32_t left, int32_t top, int32_t width, int32_t height, uint16_t capacity = 100) {
    DestroyIndexView(view, 1);
    FontSpec font{};
    font.LetterBase = 97;
    const Rect rect{left, top, left + width, top + height};
    view = CreateIndexView(surface, &rect, &font, capacity);
    return view;
  }

  // The sample volume's index document (a new buffer).
  static uint8_t* ShippedIndex() {
    if (!FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin")) return nullptr;
    return LoadLesson(IndexLesson, nullptr);
  }

  // The keys of the visible lines, one per line.
  std::vector<uint16_t> VisibleKeys() const {
    std::vector<uint16_t> out;
    for (const IndexLine* l = view->Lines; l->LineFlags; ++l) {
      if (l->LineFlags & LineVisible) out.push_back(l->Key);
    }
    return out;
  }

  // The line of the first record with key.
  IndexLine* LineOf(uint16_t key) const {
    for (IndexLine* l = view->Lines; l->LineFlags; ++l) {
      if (l->Key == key) return l;
    }
    return nullptr;
  }

  static std::vector<std::u16string> DrawnTexts() {
    std::vector<std::u16string> out;
    for (const FakeDrawCall& c : FakeCallsOf(FakeDrawLineInBox)) out.push_back(c.Text);
    return out;
  }

  Surface* surface = nullptr;
  IndexView* view = nullptr;
};
