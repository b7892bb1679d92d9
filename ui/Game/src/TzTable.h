// TzTable: a grid of TzTableCell children with per-row heights and per-column widths.
//
// Scripts set the counts and sizes, then call reflashData, which keeps the cells that
// still fit the counts, drops the others (removed with cleanup) and makes the missing
// ones (tag columns x row + column). Row 0 is at the top: cell (i, j) sits at
// x = widths of the columns before j, y = table height - heights of rows 0..i. The table
// takes the size (sum of widths, sum of heights).
//
// Setting a count only stores it; setting a size first brings its list to exactly the
// count (dropping entries from the end or appending 0s). Sizes not stored read as 0.
//
// Ownership: table() returns an auto-released table; cells are its children and retained
// in its cell list until the next layout. Sizes in points. Main thread only.
#pragma once

#include "ui/Game/src/TzDragNode.h"

namespace engine {
class Array;
}

namespace TzEngine {

class TzTableCell;

class TzTable : public TzDragNode {
    DECLARE_TZ_CLASS(TzTable)

    // Node init; null when it fails.
    static TzTable* table();

    TzTable();
    ~TzTable() override;

    virtual unsigned getNumberOfRows() const;
    virtual void setNumberOfRows(unsigned rows);
    virtual unsigned getNumberOfColumns() const;
    virtual void setNumberOfColumns(unsigned columns);

    // Nothing for a row / column not below its count.
    void setHeightForRow(unsigned height, unsigned row);
    void setWidthForColumn(unsigned width, unsigned column);
    // 0 for a row / column not below its count or not stored.
    unsigned getHeightForRow(unsigned row) const;
    unsigned getWidthForColumn(unsigned column) const;
    // Sums over every stored entry.
    unsigned getRowsHeight() const;
    unsigned getColumnsWidth() const;

    // (0, 0) outside the counts.
    engine::Point getPositionForCell(unsigned row, unsigned column) const;
    // Lays the cells out (see above).
    void reflashData();
    // The cell the last layout made for (row, column); null outside the current counts, for
    // a place the last layout did not fill (the counts grew since), or before any layout.
    TzTableCell* cellForRowAndColumn(unsigned row, unsigned column) const;

private:
    TzTableCell* findCell(unsigned row, unsigned column) const;

    unsigned m_numberOfRows = 0;
    unsigned m_numberOfColumns = 0;
    engine::Array* m_rowHeights = nullptr;    // of TzNumber<unsigned>, retained
    engine::Array* m_columnWidths = nullptr;  // of TzNumber<unsigned>, retained
    engine::Array* m_cells = nullptr;         // retained
    unsigned m_layoutColumns = 0;             // columns of the last layout: m_cells' row stride
};

}  // namespace TzEngine
