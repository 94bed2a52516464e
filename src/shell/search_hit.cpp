// SPDX-License-Identifier: MIT
#include "shell/search_hit.h"

#include "core/app_state.h"
#include "search/result_banner.h"
#include "search/search_again.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/pane_layout.h"
#include "shell/program_main.h"
#include "textpane/layout.h"
#include "textpane/text_pane.h"

void PlaceSearchHit(Window* owner, uint16_t startLesson, bool sameDocument) {
  const bool fromBottom = App.ActivePane && App.ActivePane == App.BottomPane;
  const uint16_t hitLesson = sameDocument && fromBottom ? static_cast<uint16_t>(App.Lesson + 1) : App.Lesson;
  // A hit in the pane's own document stays in that pane, also when the top
  // pane holds a stored even lesson.
  const bool article = sameDocument ? !fromBottom : hitLesson % 2 == 1;
  if (article) {
    App.ActivePane = App.TopPane;
    App.ActiveScrollBar = App.TopScrollBar;
    // The commentary shown already belongs to the hit's article.
    if (startLesson != hitLesson && startLesson != hitLesson + 1) LoadBottomLesson(owner);
    return;
  }
  App.ActivePane = App.BottomPane;
  App.ActiveScrollBar = App.BottomScrollBar;
  App.Lesson = static_cast<uint16_t>(hitLesson - 1);
  // The article shown already is the commentary's.
  if (startLesson != hitLesson - 1 && startLesson != hitLesson) GoToLesson(App.MainWindow, KeepCurrentLesson);
}

void ShowSearchHit(Window* owner, SearchHit* hit) {
  const bool sameDocument = hit->Document == nullptr;
  if (!sameDocument) SetCurrentLesson(hit->Lesson);
  PlaceSearchHit(owner, hit->StartLesson, sameDocument);
  TextPane* pane = App.ActivePane ? App.ActivePane : App.TopPane;

  bool shown = pane != nullptr;
  if (!sameDocument) {
    uint8_t* document = hit->Document;
    hit->Document = nullptr;
    // A document the pane does not take (refused, or no memory) is freed:
    // the hit's offsets then belong to no document shown.
    if (GiveDocument(pane, document, FreePrevious) != 0) shown = false;
  }
  if (!shown) {
    PaintPanes(nullptr, PaintAll);
    RefreshBookmarkCheck();
    return;
  }

  ShowOffset(pane, hit->End);
  PaintPanes(nullptr, PaintAll);
  pane->HighlightStart = static_cast<uint16_t>(hit->End - hit->Length + 1);
  pane->HighlightEnd = static_cast<uint16_t>(hit->End + 1);
  PaintPanes(nullptr, PaintAllKeepTop);
  RefreshBookmarkCheck();
  DrawResultBanner(pane);
}
