// TzTableCell: one cell of a TzTable, a drag node that knows its row and column. Cells
// are made by TzTable::reflashData and filled by scripts.
//
// Ownership: cell() returns an auto-released cell. Main thread only.
#pragma once

#include "ui/Game/src/TzDragNode.h"

namespace TzEngine {

class TzTable;

class TzTableCell : public TzDragNode {
    DECLARE_TZ_CLASS(TzTableCell)

    // Node init; null when it fails.
    static TzTableCell* cell();

    virtual unsigned getRowIndex() const;
    virtual void setRowIndex(unsigned row);
    virtual unsigned getColumnIndex() const;
    virtual void setColumnIndex(unsigned column);

    // The parent as a table; null when the cell is not in a table.
    TzTable* boundForTable() const;

private:
    unsigned m_rowIndex = 0;
    unsigned m_columnIndex = 0;
};

}  // namespace TzEngine
