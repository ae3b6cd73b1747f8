// What the entry routine tests share: a fixture that replays the first keys
// of a script so a routine can be seen after every key, and a stand-in help
// viewer that draws over the screen.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/screen.h"
#include "support/headless.h"

// A key in a script: a character code, or an extended key's scan code + 1000 (the
// same numbering as Headless::Ext, usable in tables outside a test).
constexpr int Ext(int scan) { return 1000 + scan; }

class EntryReplay : public Headless {
 protected:
  // Presses the keys of the first `n` steps, runs `call` until it ends or the
  // keys run out, and checks that the sounds so far are those of the steps.
  // Returns whether the call ended.
  template <class Step>
  bool ReplayFirstKeys(const std::vector<Step>& steps, size_t n, const std::function<void()>& call) {
    ClearSounds();
    std::vector<std::string> sounds;
    for (size_t i = 0; i < n; ++i) {
      int key = steps[i].key;
      if (key >= 1000) platform.PressExtended(key - 1000);
      else platform.PressChar(static_cast<char>(key));
      if (!steps[i].sound.empty()) sounds.push_back(steps[i].sound);
    }
    bool ended = Run(call) == -2;
    EXPECT_EQ(SoundNames(), sounds);
    EXPECT_EQ(ended, n == steps.size());
    return ended;
  }

  // Makes F1 run a stand-in help viewer: it draws a row in its own colours,
  // which moves the cursor, changes the cursor shape, waits for its own key
  // and puts the screen back.
  void InstallDrawingViewer() {
    tk().SetHelpHandler([this] {
      ++viewerRuns;
      tk().SaveScreen(Slot::UnderHelp);
      tk().SetColor(Yellow, Red);
      tk().WriteAt(viewerRow, 1, std::string(80, 'H'));
      tk().SetCursorShape(0, 7);
      tk().GetKey();
      tk().RestoreScreen(Slot::UnderHelp);
    });
  }
  // How often the stand-in viewer ran, and the row it draws over.
  int viewerRuns = 0;
  int viewerRow = 1;
};
