// The columns of a table that a screen lists in a box: where each column
// starts, its width, its colour and its head, with the rules between them.
// The printout of the same table takes its heads and widths from here too.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "screen/colours.h"
#include "screen/screen.h"

struct TableColumn {
  int col;
  int width;
  ColorRole text;        // the column's texts
  ColorRole textChosen;  // on the highlighted line
  ColorRole headRole;    // its head
  const char* head;
};

// The heads on `row`, each in its colours.
void DrawColumnHeads(Toolkit& tk, int row, std::span<const TableColumn> columns);
// A rule after each column but the last, in the current colours, from the
// box's top edge (row `top`) to row `bottom`, with a join on the top edge,
// on each separator row of `crossings` and on `bottom` (`bottomJoin`).
void DrawColumnRules(Toolkit& tk, std::span<const TableColumn> columns, int top, int bottom,
                     std::initializer_list<int> crossings, char bottomJoin);
// The heads and the widths, for the printout.
std::vector<std::string> ColumnHeads(std::span<const TableColumn> columns);
std::vector<int> ColumnWidths(std::span<const TableColumn> columns);
