// SPDX-License-Identifier: MIT
// The line tables of every lesson of the sample volume with Qt's metrics of
// the installed fonts, against the checksums kept in
// tests/fixtures/line_tables_qt.txt (see tests/line_tables.h): the Hebrew face
// at the main window's width and at 480 pixels, its Windows-1255 letter base,
// and a Latin face through letter base 97, whose letters differ in width.
#include <gtest/gtest.h>

#include <QImage>

#include "documents/letter_code.h"
#include "line_tables.h"
#include "platform/qt/image_surface.h"
#include "qt_app.h"

namespace {

TEST(QtLineTablesTest, EveryLessonBreaksAsBefore) {
  EnsureQtApplication();
  ResetAppState();
  QImage image(500, 200, QImage::Format_RGB32);
  Surface* surface = CreateImageSurface(&image, nullptr);
  const std::vector<std::string> rows = LineTableRows(surface, {
      {"david16-480", {u"David CLM", 16, 1488}, 480},
      {"david16-219", {u"David CLM", 16, 1488}, 219},
      {"david16-480-base224", {u"David CLM", 16, 224}, 480},
      {"dejavu20-480-base97", {u"DejaVu Sans", 20, 97}, 480},
  });
  ExpectLineTables(DARVO_FIXTURES "/line_tables_qt.txt", rows);
  FreeImageSurface(surface);
  FreeDisplayBuffer(&SharedDisplayBuffer);
  ResetAppState();
}

}  // namespace
