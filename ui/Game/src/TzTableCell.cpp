/*
 * Stores the grid place that the table's layout assigns and later matches cells by, and finds the
 * owning table through the parent node.
 */
#include "ui/Game/src/TzTableCell.h"

#include "ui/Game/src/TzTable.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzTableCell, TzDragNode)

TzTableCell* TzTableCell::cell() {
    TzTableCell* cell = new TzTableCell();
    cell->autorelease();
    return cell->init() ? cell : nullptr;
}

unsigned TzTableCell::getRowIndex() const {
    return m_rowIndex;
}
void TzTableCell::setRowIndex(unsigned row) {
    m_rowIndex = row;
}
unsigned TzTableCell::getColumnIndex() const {
    return m_columnIndex;
}
void TzTableCell::setColumnIndex(unsigned column) {
    m_columnIndex = column;
}

// Looks at the direct parent only, and accepts classes derived from TzTable too.
TzTable* TzTableCell::boundForTable() const {
    TzNode* parent = dynamic_cast<TzNode*>(getParent());
    if (!parent || !parent->isKindOfClass(&TzTable::classTzTable)) return nullptr;
    return static_cast<TzTable*>(parent);
}

}  // namespace TzEngine
