// SPDX-License-Identifier: MIT
// The bookmarks group: built from the bookmark list and the index, joined in
// front of the index, shown first in the tree.
#include "index/bookmarks_group.h"
#include "index_fixture.h"

namespace {

class BookmarksGroupTest : public IndexTest {
 protected:
  void TearDown() override {
    MemFree(App.BookmarkList);
    App.BookmarkList = nullptr;
    IndexTest::TearDown();
  }
  // Sets the bookmark list (a terminated copy, as the settings load makes it).
  static void SetBookmarks(const std::vector<uint16_t>& lessons) {
    MemFree(App.BookmarkList);
    App.BookmarkList = static_cast<uint16_t*>(MemAlloc((lessons.size() + 1) * sizeof(uint16_t)));
    for (size_t i = 0; i < lessons.size(); ++i) App.BookmarkList[i] = lessons[i];
    App.BookmarkList[lessons.size()] = 0;
    App.BookmarkCount = static_cast<uint16_t>(lessons.size());
  }
  static std::string TextOf(const uint8_t* record) {
    return reinterpret_cast<const char*>(IndexText(record));
  }
};

TEST_F(BookmarksGroupTest, LeavesInListOrderWithTheirIndexTexts) {
  uint8_t* index = ShippedIndex();
  ASSERT_NE(index, nullptr);
  SetBookmarks({33, 5});
  uint8_t* group = BuildBookmarksGroup(index);
  ASSERT_NE(group, nullptr);
  const std::vector<uint8_t> header(group, group + 9);
  EXPECT_EQ(header, (std::vector<uint8_t>{0x77, 0x88, 0xC1, 0x01, 'p', 'o', 'j', 'r', 0}));
  const uint8_t* leaf = NextIndexRecord(group);
  for (uint16_t lesson : {33, 5}) {
    EXPECT_EQ(IndexKey(leaf), KeyLeaf | lesson);
    EXPECT_EQ(IndexStyle(leaf), 0x81);
    EXPECT_EQ(IndexLevel(leaf), 2);
    EXPECT_EQ(TextOf(leaf), TextOf(FindIndexRecord(index, Leaf(lesson))));
    leaf = NextIndexRecord(leaf);
  }
  EXPECT_EQ(std::vector<uint8_t>(leaf, leaf + 5), std::vector<uint8_t>(5, 0));
  MemFree(group);

  // In front of the index, as the dialog shows it: the heading open, the two leaves, then the index.
  MakeView(0, 0, 227, 320);
  ASSERT_EQ(SetIndexDocument(view, PrependBookmarks(index), FreeOldIndexDocument), 0);
  EXPECT_EQ(view->LineCount, 182 + 3);
  const std::vector<uint16_t> keys = VisibleKeys();
  ASSERT_EQ(keys.size(), 3u + 9u);
  EXPECT_EQ(keys[0], BookmarksGroupKey);
  EXPECT_EQ(keys[1], Leaf(33));
  EXPECT_EQ(keys[2], Leaf(5));
  EXPECT_EQ(keys[3], Group(0x3FFE));
  PaintIndexView(view, 1);
  const auto icons = FakeCallsOf(FakeCopyBitmap);
  EXPECT_EQ(icons[0].BitmapId, 202) << "the heading shows its minus box";
  EXPECT_EQ(icons[1].BitmapId, 203);
  EXPECT_EQ(DrawnTexts()[0], u"pojr");

  // A bookmarked current lesson is found in the bookmarks: nothing else opens.
  ExpandToLesson(view, 5);
  EXPECT_EQ(view->VisibleCount, 12);

  // The heading toggles its group (-2167); a bookmark leaf answers as the index's own.
  const IndexLine& heading = view->Lines[0];
  EXPECT_EQ(HitTestIndex(view, heading.X + 1, 5), -2167);
  EXPECT_EQ(VisibleKeys().size(), 1u + 9u);
  EXPECT_EQ(HitTestIndex(view, heading.X + 1, 5), -2167);
  EXPECT_EQ(VisibleKeys().size(), 3u + 9u);
  const IndexLine& leaf33 = view->Lines[1];
  EXPECT_EQ(HitTestIndex(view, leaf33.X + 1, heading.Height + 2), 33);
}

TEST_F(BookmarksGroupTest, ABookmarkWithoutALeafGetsNoLineButTheHeadingStays) {
  uint8_t* index = ShippedIndex();
  SetBookmarks({4, 9999});
  uint8_t* joined = PrependBookmarks(index);
  MakeView(0, 0, 227, 320);
  ASSERT_EQ(SetIndexDocument(view, joined, FreeOldIndexDocument), 0);
  const std::vector<uint16_t> keys = VisibleKeys();
  EXPECT_EQ(keys.size(), 1u + 9u);
  EXPECT_EQ(keys[0], BookmarksGroupKey);
  EXPECT_EQ(keys[1], Group(0x3FFE));
  // Its heading has nothing beneath it: tapping it leaves the index's groups shown.
  EXPECT_EQ(HitTestIndex(view, view->Lines[0].X + 1, 5), -2167);
  EXPECT_EQ(VisibleKeys().size(), 1u + 9u);
}

TEST_F(BookmarksGroupTest, WithoutBookmarksOrIndex) {
  uint8_t* index = ShippedIndex();
  EXPECT_EQ(PrependBookmarks(index), index) << "no list";
  SetBookmarks({});
  EXPECT_EQ(PrependBookmarks(index), index) << "an empty list";
  MemFree(index);

  // No index: the heading alone.
  SetBookmarks({5});
  uint8_t* group = PrependBookmarks(nullptr);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(IndexRecordsSize(group), 9u);
  EXPECT_EQ(std::vector<uint8_t>(group + 9, group + 14), std::vector<uint8_t>(5, 0));
  MemFree(group);

  // No memory for the group: the index alone, nothing reported.
  index = ShippedIndex();
  FakeMemory.FailAfter = 0;
  EXPECT_EQ(PrependBookmarks(index), index);
  FakeMemory.FailAfter = -1;
  EXPECT_TRUE(FakeMessageBox.Calls.empty());
  MemFree(index);
}

TEST_F(BookmarksGroupTest, JoiningConsumesBothInputs) {
  uint8_t* a = IndexDocBuilder().Add(Leaf(1), 0x81, 1, "ab").Build();
  uint8_t* b = IndexDocBuilder().Add(Leaf(3), 0x81, 1, "cde").Add(Leaf(5), 0x81, 1, "f").Build();
  EXPECT_EQ(JoinIndexDocuments(a, nullptr), a);
  EXPECT_EQ(JoinIndexDocuments(nullptr, b), b);
  uint8_t* joined = JoinIndexDocuments(a, b);
  ASSERT_EQ(IndexRecordsSize(joined), 7u + 8u + 6u);
  EXPECT_EQ(IndexKey(joined), Leaf(1));
  EXPECT_EQ(IndexKey(FindIndexRecord(joined, Leaf(5))), Leaf(5));
  EXPECT_EQ(std::vector<uint8_t>(joined + 21, joined + 26), std::vector<uint8_t>(5, 0));

  // No memory for the joined buffer: the first is freed, the second returned.
  uint8_t* c = IndexDocBuilder().Add(Leaf(7), 0x81, 1, "g").Build();
  FakeMemory.FailAfter = 0;
  EXPECT_EQ(JoinIndexDocuments(c, joined), joined);
  FakeMemory.FailAfter = -1;
  MemFree(joined);
}

TEST_F(BookmarksGroupTest, AHugeEditedListStaysWithinTheAddressableDocument) {
  // 20,000 entries (a registry value edited by hand): found ones, missing ones.
  uint8_t* index = ShippedIndex();
  const size_t indexBytes = IndexRecordsSize(index);
  std::vector<uint16_t> lessons;
  for (int i = 0; i < 20000; ++i) lessons.push_back(static_cast<uint16_t>(i % 3 == 2 ? 2 : 2 * (i % 173) + 1));
  SetBookmarks(lessons);
  uint8_t* joined = PrependBookmarks(index);
  ASSERT_NE(joined, nullptr);
  const size_t bytes = IndexRecordsSize(joined);
  EXPECT_LE(bytes + 5, MaxIndexDocumentBytes);
  EXPECT_GT(bytes + 5, MaxIndexDocumentBytes - 20) << "filled up to what offsets can address";
  // The group comes whole, then the whole index.
  const uint8_t* record = joined;
  size_t leaves = 0;
  for (record = NextIndexRecord(record); IndexKey(record) & KeyLeaf; record = NextIndexRecord(record)) ++leaves;
  EXPECT_EQ(IndexKey(record), Group(0x3FFE));
  EXPECT_EQ(IndexRecordsSize(record), indexBytes);
  EXPECT_GT(leaves, 5000u);

  MakeView(0, 0, 227, 320);
  ASSERT_EQ(SetIndexDocument(view, joined, FreeOldIndexDocument), 0);
  EXPECT_EQ(view->LineCount, 1 + leaves + 182);
  const IndexLine& last = view->Lines[view->LineCount - 1];
  EXPECT_EQ(last.Key, Leaf(345));
  EXPECT_LT(last.TextOffset + last.Length, int(MaxIndexDocumentBytes));
}

}  // namespace
