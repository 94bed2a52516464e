// SPDX-License-Identifier: MIT
// Assistive technology on the Qt platform: the main window's panes read as
// text in reading order, updated on scrolling and on a new lesson; names of
// the controls.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>
#include <vector>

#include "core/command_ids.h"
#include "main_window_probe.h"
#include "textpane/text_pane.h"

namespace {

// The words of a lesson's source file (records "SS PP|text"), in order.
QStringList SourceWords(int lesson) {
  // Lesson files are named by their number padded to three digits, so lesson 3 is read from
  // 003.txt. A failed open is reported but not fatal; the list then stays empty.
  QFile file(QStringLiteral(DARVO_SOURCE_DIR "/content/lessons/%1.txt").arg(lesson, 3, 10, QLatin1Char('0')));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList words;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    // Comment lines and lines without a bar carry no text. For the rest, only what follows the
    // first bar counts, split on single spaces with empty pieces dropped.
    if (line.startsWith(QLatin1Char('#')) || !line.contains(QLatin1Char('|'))) continue;
    words += line.mid(line.indexOf(QLatin1Char('|')) + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  }
  return words;
}

// Splits pane text on spaces and on the newlines that end its lines, so a pane's words match
// SourceWords wherever the lines broke.
QStringList Words(const QString& text) {
  return text.split(QRegularExpression(QStringLiteral("[ \n]")), Qt::SkipEmptyParts);
}

// True when part is a run of whole words of all, from its start (at) on.
bool ContainsRun(const QStringList& all, const QStringList& part, int* at) {
  // Tries every start in turn and compares the whole run there. An empty part matches at 0. A part
  // longer than all, or found nowhere, returns false and leaves *at as it was.
  for (int i = 0; i + part.size() <= all.size(); ++i) {
    if (all.mid(i, part.size()) == part) {
      *at = i;
      return true;
    }
  }
  return false;
}

// Returns the first direct child whose accessible name is exactly name, or nullptr; only one level
// is searched.
QAccessibleInterface* ChildNamed(QAccessibleInterface* parent, const QString& name) {
  for (int i = 0; i < parent->childCount(); ++i) {
    QAccessibleInterface* child = parent->child(i);
    if (child && child->text(QAccessible::Name) == name) return child;
  }
  return nullptr;
}

QString AllText(QAccessibleInterface* pane) {
  QAccessibleTextInterface* text = pane->textInterface();
  // An empty string when the pane offers no text interface.
  return text ? text->text(0, text->characterCount()) : QString();
}

class QtAccessibilityTest : public ::testing::Test {
 protected:
  // Each test opens a fresh main window and closes it after; the tests read lesson 3 as the
  // article and lesson 4 as the commentary.
  void SetUp() override { probe.Open(3); }
  void TearDown() override { probe.Close(); }
  MainWindowProbe probe;
};

TEST_F(QtAccessibilityTest, EachPaneReadsItsVisibleLinesInReadingOrder) {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(probe.Widget());
  ASSERT_NE(window, nullptr);
  QAccessibleInterface* article = ChildNamed(window, QStringLiteral("Article"));
  QAccessibleInterface* commentary = ChildNamed(window, QStringLiteral("Commentary"));
  ASSERT_NE(article, nullptr);
  ASSERT_NE(commentary, nullptr);
  EXPECT_EQ(article->role(), QAccessible::EditableText);
  EXPECT_TRUE(article->state().readOnly);
  EXPECT_TRUE(article->state().multiLine);
  EXPECT_EQ(article->parent()->object(), probe.Widget());
  EXPECT_EQ(window->indexOfChild(article), 0);
  EXPECT_EQ(window->indexOfChild(commentary), 1);
  const TextPane* top = App.TopPane;
  // The accessible rectangle is the pane's own rectangle, moved from window to screen coordinates
  // by mapToGlobal.
  EXPECT_EQ(article->rect(), QRect(probe.Widget()->mapToGlobal(QPoint(top->Left, top->Top)),
                                   QSize(top->Width, top->Height)));
  EXPECT_EQ(window->childAt(article->rect().center().x(), article->rect().center().y()), article);

  // The document's visible lines: as many as were painted, each a run of the
  // source's words in order (Hebrew letters as Unicode, in reading order).
  const QString shown = AllText(article);
  const QStringList lines = shown.split(QLatin1Char('\n'));
  const QStringList source = SourceWords(3);
  // The title is the start of the lesson's first four words, cut to however much of it the first
  // line holds.
  EXPECT_EQ(lines[0], source.mid(0, 4).join(QLatin1Char(' ')).left(lines[0].size())) << "the title";
  EXPECT_TRUE(lines[1].isEmpty()) << "the title's blank line";
  // One accessible line per painted line: the text covers what was drawn, not the whole document.
  EXPECT_EQ(lines.size(), top->PaintedLines);
  int at = -1;
  ASSERT_TRUE(ContainsRun(source, Words(shown), &at)) << shown.toStdString();
  EXPECT_EQ(at, 0);
  EXPECT_EQ(article->text(QAccessible::Value), shown);
  int commentaryAt = -1;
  EXPECT_TRUE(ContainsRun(SourceWords(4), Words(AllText(commentary)), &commentaryAt));
  EXPECT_EQ(commentaryAt, 0);
}

TEST_F(QtAccessibilityTest, TheTextFollowsScrollingAndANewLesson) {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(probe.Widget());
  QAccessibleInterface* article = ChildNamed(window, QStringLiteral("Article"));
  ASSERT_NE(article, nullptr);
  const QString before = AllText(article);
  // Counts the panes whose text changed since the last call; the first call after opening sees
  // both as new.
  EXPECT_EQ(AnnounceTextChanges(probe.window), 2) << "both texts are new once shown";

  SendMessage(probe.window, MsgKeyDown, KeyPageDown, 0);
  QCoreApplication::processEvents();
  const QString paged = AllText(article);
  EXPECT_NE(paged, before);
  int at = -1;
  ASSERT_TRUE(ContainsRun(SourceWords(3), Words(paged), &at));
  EXPECT_GT(at, 0) << "further on in the lesson";
  // (No screen reader listens under the offscreen platform: the changes are
  // looked for as a paint that reached the screen looks for them.)
  EXPECT_EQ(AnnounceTextChanges(probe.window), 1) << "the article changed, the commentary did not";
  // A second call with nothing painted in between finds no change, so each change is counted once.
  EXPECT_EQ(AnnounceTextChanges(probe.window), 0) << "announced once";

  SendMessage(probe.window, MsgCommand, CommandNextArticle, 0);
  QCoreApplication::processEvents();
  const QString next = AllText(article);
  ASSERT_TRUE(ContainsRun(SourceWords(5), Words(next), &at));
  EXPECT_EQ(at, 0) << "lesson 5 from its start";
  EXPECT_EQ(AnnounceTextChanges(probe.window), 2) << "a new article and its commentary";
  // A repaint that leaves the text as it was must not count, so changes are judged by the text and
  // not by the paint.
  probe.Widget()->update();
  QCoreApplication::processEvents();
  EXPECT_EQ(AnnounceTextChanges(probe.window), 0) << "a repaint that changes nothing announces nothing";
}

TEST_F(QtAccessibilityTest, TheWindowsControlsHaveNames) {
  QStringList names;
  // The names are compared in the order findChildren yields the buttons, so that order is pinned
  // too.
  for (QToolButton* button : probe.Widget()->findChildren<QToolButton*>()) {
    const QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(iface, nullptr);
    names << iface->text(QAccessible::Name);
  }
  EXPECT_EQ(names, (QStringList{QStringLiteral("Go"), QStringLiteral("Marginel"), QStringLiteral("Previous Article"),
                                QStringLiteral("Choose Article"), QStringLiteral("Next Article"),
                                QStringLiteral("Choose Font"), QStringLiteral("Search"),
                                QStringLiteral("Search Again")}));
  QStringList bars;
  for (QScrollBar* bar : probe.Widget()->findChildren<QScrollBar*>()) {
    bars << QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name);
  }
  // Sorted first, so only the bars' names count and not which was found first.
  bars.sort();
  EXPECT_EQ(bars, (QStringList{QStringLiteral("Article scroll bar"), QStringLiteral("Commentary scroll bar")}));
}

}  // namespace
