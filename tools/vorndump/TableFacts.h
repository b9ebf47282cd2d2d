// The tables of a document as the table reader decodes them: size, rows and columns with their
// sizes, the table's outer edges, and every cell with its span, size, insets, edges, fill and the
// range and the text of its story that the cell's id names.
// Lengths in points, shades in percent, colours by their InDesign uid (1 black and -3 none where
// the file sets no colour).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "StoryFacts.h"

namespace vorn {
struct ConversionContext;
}

namespace vorndump {

struct EdgeFacts {
  double weights[4] = {0, 0, 0, 0};  // left, top, right, bottom
  int32_t colours[4] = {0, 0, 0, 0};
  int32_t styles[4] = {0, 0, 0, 0};
  double shades[4] = {0, 0, 0, 0};
};

struct CellFact {
  int32_t row = 0, column = 0;
  int32_t rowSpan = 1, columnSpan = 1;
  bool covered = false;
  bool sized = false;
  double width = 0, height = 0;  // with the insets
  double insets[4] = {0, 0, 0, 0};
  EdgeFacts edges;
  int32_t fillColour = -3;
  double fillShade = 100;
  int32_t id = -1;                          // the number the story's run ranges name the cell by
  int32_t textStart = -1, textLength = 0;  // the cell's text in its story (file positions), -1: none
  std::string text;                        // its units (UTF-8), with its closing return
};

struct TableFact {
  int32_t anchorUid = 0;
  int32_t modelUid = 0;
  bool read = false;       // the reader made a record
  bool withCells = false;  // ... with its cells
  int32_t rows = 0, columns = 0, headerRows = 0, footerRows = 0;
  double width = 0, height = 0;  // with the edges
  std::vector<double> rowHeights, columnWidths;
  std::vector<double> rowListHeights;  // the row list's heights, when the model has one
  EdgeFacts edges;
  bool bordersGiven[4] = {false, false, false, false};  // the sides the table's own list sets
  std::vector<CellFact> cells;
};

// Reads the table of every table anchor of the document (in index order).
std::vector<TableFact> ReadTableFacts(vorn::ConversionContext* ctx);
// Each cell's text range and text, from the run ranges of the stories ({model uid, cell id}).
void FindCellTexts(std::vector<TableFact>* tables, const std::vector<StoryFact>& stories);
nlohmann::json TablesJson(const std::vector<TableFact>& tables);
void PrintTables(std::ostream& out, const std::vector<TableFact>& tables);

}  // namespace vorndump
