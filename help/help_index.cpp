// The manual's topic index: a list of the 19 topics beside the viewer with a
// highlight bar; Enter makes the viewer jump to the chosen topic.
#include <string>

#include "help/help.h"
#include "screen/screen.h"
#include "shell/shell.h"

namespace {

// A topic: the manual line it starts at and its title as listed.
struct Topic {
  int16_t line;
  const char* title;
};

constexpr int kTopicCount = 19;
const Topic kTopics[kTopicCount] = {
    {1, "Introduction"},
    {16, "Program Requirements"},
    {31, "Program Features"},
    {102, "Starting the Program"},
    {147, "The Account Index Screen"},
    {162, "  Adding   an Account"},
    {177, "  Editing  an Account"},
    {192, "  Deleting an Account"},
    {207, "The Account Register Screen"},
    {222, "  Adding   a Transaction"},
    {237, "    Date Entry"},
    {244, "    Type Entry"},
    {251, "    Description Entry"},
    {265, "    Amount Entry"},
    {280, "  Editing  a Transaction"},
    {295, "  Deleting a Transaction"},
    {310, "  Printing  the Account Register"},
    {325, "  Searching the Account Register"},
    {341, "Quitting the Program"},
};

// The highlighted row, 1..19; 0 until the index is first opened. It is kept
// for the rest of the run.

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

// The next row, after the last the first.
void NextTopic() { TheSession().HelpIndexSel = static_cast<int16_t>(TheSession().HelpIndexSel % kTopicCount + 1); }

// The previous row, before the first the last.
void PreviousTopic() {
  TheSession().HelpIndexSel = static_cast<int16_t>(TheSession().HelpIndexSel == 1 ? kTopicCount : TheSession().HelpIndexSel - 1);
}

}  // namespace

// Lets the user pick a topic; on return HelpLine is the viewer's new top
// line and KeyCode is 0, so the Esc that closed the index keeps the viewer.
void HelpIndex() {
  if (TheSession().HelpIndexSel < 1 || TheSession().HelpIndexSel > kTopicCount) TheSession().HelpIndexSel = 1;
  int16_t shownBefore = TheSession().HelpLine;
  SaveScreen(4);
  DrawIndexWindow();
  do {
    DrawTopicList();
    GetKey();
    switch (TheToolkit().KeyCode) {
      case KeyDown: case KeySpace: NextTopic(); break;
      case KeyUp: PreviousTopic(); break;
      case KeyEsc: TheSession().HelpLine = shownBefore; break;
      default: break;
    }
  } while (TheToolkit().KeyCode != KeyEnter && TheToolkit().KeyCode != KeyEsc);
  SetColor(Cyan, Black);
  TheToolkit().KeyCode = 0;
  RestoreScreen(4);
}
