// The manual's topic index: a list of the 19 topics beside the viewer with a
// highlight bar; Enter makes the viewer jump to the chosen topic.
#include <string>

#include "help/help.h"
#include "help/topics.h"
#include "screen/screen.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"

namespace {

// Covers the viewer's title, key line and the frame's screen title, then
// draws the index window with its key labels and heading box.
void DrawIndexWindow() {
  WriteAt(4, 12, std::string(10, ' '));
  WriteAt(22, 12, std::string(57, ' '));
  SetBackground(Magenta);
  WriteAt(2, 19, std::string(22, ' '));
  DrawShadowBox(2, 41, 22, 78, Black, Brown);
  DrawKeyLabel(11, 31, kArrowsKey, "Browse");
  DrawKeyLabel(16, 31, kEnterKey, "Select");
  DrawKeyLabel(21, 25, "Esc", "Help Screen");
  DrawShadowBox(4, 20, 7, 42, Black, Cyan);
  SetForeground(Blue);
  WriteAt(5, 23, "Help Screen Index");
  WriteAt(6, 23, "w/ Quick-Selector");
}

// The 19 titles; the highlighted one black on cyan, and its line becomes
// the viewer's top line.
void DrawTopicList() {
  for (int i = 1; i <= kTopicCount; ++i) {
    if (i == TheSession().HelpIndexSel) {
      SetColor(Black, Cyan);
      TheSession().HelpLine = kTopics[i - 1].line;
    } else {
      SetColor(Blue, Brown);
    }
    WriteAt(i + 2, 45, kTopics[i - 1].title);
  }
}

}  // namespace

// Lets the user pick a topic; on return HelpLine is the viewer's new top
// line (the one shown before when Esc closed the index).
void HelpIndex() {
  if (TheSession().HelpIndexSel < 1 || TheSession().HelpIndexSel > kTopicCount) TheSession().HelpIndexSel = 1;
  int16_t shownBefore = TheSession().HelpLine;
  SavedScreen saved(TheToolkit(), Slot::UnderHelpPopUp);
  DrawIndexWindow();
  if (!ChooseFromList(TheSession().HelpIndexSel, kTopicCount, [](int16_t) { DrawTopicList(); }))
    TheSession().HelpLine = shownBefore;
  SetColor(Cyan, Black);
}
