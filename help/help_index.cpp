// The manual's topic index: a list of the 19 topics beside the viewer with a
// highlight bar; Enter makes the viewer jump to the chosen topic.
#include <cstdint>
#include <string>

#include "help/viewer_parts.h"
#include "help/topics.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "session/session.h"

namespace {

// Covers the viewer's title, key line and the frame's screen title, then
// draws the index window with its key labels and heading box.
void DrawIndexWindow(Toolkit& tk) {
  tk.SetColor(ColorHelpText);
  tk.WriteAt(4, 12, std::string(10, ' '));
  tk.WriteAt(22, 12, std::string(57, ' '));
  tk.SetColor(ColorTitleBox);
  tk.WriteAt(2, 19, std::string(22, ' '));
  tk.DrawShadowBox(2, 41, 22, 78, ColorListBox);
  tk.DrawKeyLabel(11, 31, kArrowsKey, "Browse");
  tk.DrawKeyLabel(16, 31, kEnterKey, "Select");
  tk.DrawKeyLabel(21, 25, "Esc", "Help Screen");
  tk.DrawShadowBox(4, 20, 7, 42, ColorNoteBox);
  tk.SetColor(ColorNote);
  tk.WriteAt(5, 23, "Help Screen Index");
  tk.WriteAt(6, 23, "w/ Quick-Selector");
}

// The 19 titles; the highlighted one black on cyan, and its line becomes
// the viewer's top line.
void DrawTopicList(Toolkit& tk, Session& s) {
  for (int i = 1; i <= kIndexedTopicCount; ++i)
    tk.DrawChoiceEntry(i + 2, 45, kTopics[i - 1].title, i == s.HelpIndexSel);
  s.HelpLine = kTopics[s.HelpIndexSel - 1].line;
}

}  // namespace

// Lets the user pick a topic; on return HelpLine is the viewer's new top
// line (the one shown before when Esc closed the index).
void HelpIndex(Toolkit& tk, Session& s) {
  if (s.HelpIndexSel < 1 || s.HelpIndexSel > kIndexedTopicCount) s.HelpIndexSel = 1;
  int16_t shownBefore = s.HelpLine;
  SavedScreen saved(tk, Slot::UnderHelpPopUp);
  DrawIndexWindow(tk);
  if (!tk.ChooseFromList(s.HelpIndexSel, kIndexedTopicCount, [&](int16_t) { DrawTopicList(tk, s); }))
    s.HelpLine = shownBefore;
  tk.SetColor(ColorHelpText);
}
