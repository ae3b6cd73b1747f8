// The columns of a table in a box: heads, rules and what the printout takes.
#include "screen/table_columns.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "screen/screen.h"

// Each head in its own colours; the box's interior shows after it.
void DrawColumnHeads(Toolkit& tk, int row, std::span<const TableColumn> columns) {
  for (const TableColumn& column : columns) {
    tk.SetColor(column.headRole);
    tk.WriteAt(row, column.col, column.head);
  }
}

// A rule stands in the cell after its column.
void DrawColumnRules(Toolkit& tk, std::span<const TableColumn> columns, int top, int bottom,
                     std::initializer_list<int> crossings, char bottomJoin) {
  for (size_t k = 0; k + 1 < columns.size(); ++k) {
    int col = columns[k].col + columns[k].width;
    tk.WriteAt(top, col, "\xD1");
    for (int row = top + 1; row < bottom; ++row) tk.WriteAt(row, col, "\xB3");
    for (int row : crossings) tk.WriteAt(row, col, "\xC5");
    tk.WriteAt(bottom, col, std::string(1, bottomJoin));
  }
}

std::vector<std::string> ColumnHeads(std::span<const TableColumn> columns) {
  std::vector<std::string> heads;
  for (const TableColumn& column : columns) heads.push_back(column.head);
  return heads;
}

std::vector<int> ColumnWidths(std::span<const TableColumn> columns) {
  std::vector<int> widths;
  for (const TableColumn& column : columns) widths.push_back(column.width);
  return widths;
}
