/*
 * Lays out a grid of cell children from stored row heights and column widths. The setters only
 * record counts and lengths; reflashData then drops cells outside the counts, sizes the table, and
 * creates or reuses a cell for each place. Positions are measured down from the table's own
 * height, so the size has to be set before cells are placed. The finished cells are kept in row
 * order together with the column count of that layout, which later lookups use as their stride.
 */
#include "ui/Game/src/TzTable.h"

#include <vector>

#include "ui/Game/src/TzNumber.h"
#include "ui/Game/src/TzTableCell.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzTable, TzNode)

namespace {

using Length = TzNumber<unsigned int>;

unsigned lengthAt(const engine::Array* list, unsigned index) {
    const Length* length = static_cast<Length*>(list->objectAtIndex(index));
    return length ? length->getNumber() : 0;
}

unsigned sum(const engine::Array* list) {
    unsigned total = 0;
    for (engine::Ref* object : *list) total += static_cast<Length*>(object)->getNumber();
    return total;
}

// Trims from the tail so that lower indices keep their lengths. Each appended entry is a separate
// number object, because the setters change the stored object in place.
void resize(engine::Array* list, unsigned count) {
    while (list->count() > count) list->removeObjectAtIndex(list->count() - 1);
    while (list->count() < count) list->addObject(Length::number(0));
}

// Compares the exact runtime class, so other children of the table, even ones of a class derived
// from the cell, are left alone by the layout.
bool isCell(engine::Node* node) {
    TzNode* toolkit = dynamic_cast<TzNode*>(node);
    return toolkit && toolkit->getRuntimeClass() == &TzTableCell::classTzTableCell;
}

}  // namespace

TzTable* TzTable::table() {
    TzTable* table = new TzTable();
    table->autorelease();
    return table->init() ? table : nullptr;
}

TzTable::TzTable() {
    // The three lists live as long as the table: each retain here is matched by a release in the
    // destructor.
    m_rowHeights = engine::Array::create();
    m_rowHeights->retain();
    m_columnWidths = engine::Array::create();
    m_columnWidths->retain();
    m_cells = engine::Array::create();
    m_cells->retain();
}

TzTable::~TzTable() {
    m_rowHeights->release();
    m_columnWidths->release();
    m_cells->release();
}

unsigned TzTable::getNumberOfRows() const {
    return m_numberOfRows;
}
void TzTable::setNumberOfRows(unsigned rows) {
    m_numberOfRows = rows;
}
unsigned TzTable::getNumberOfColumns() const {
    return m_numberOfColumns;
}
void TzTable::setNumberOfColumns(unsigned columns) {
    m_numberOfColumns = columns;
}

void TzTable::setHeightForRow(unsigned height, unsigned row) {
    if (row >= m_numberOfRows) return;
    // Brings the list to the row count first, so the index checked above is sure to have an entry.
    // With 3 rows and an empty list, setting row 1 to 20 leaves 0, 20, 0.
    resize(m_rowHeights, m_numberOfRows);
    static_cast<Length*>(m_rowHeights->objectAtIndex(row))->setNumber(height);
}

void TzTable::setWidthForColumn(unsigned width, unsigned column) {
    if (column >= m_numberOfColumns) return;
    resize(m_columnWidths, m_numberOfColumns);
    static_cast<Length*>(m_columnWidths->objectAtIndex(column))->setNumber(width);
}

unsigned TzTable::getHeightForRow(unsigned row) const {
    return row < m_numberOfRows ? lengthAt(m_rowHeights, row) : 0;
}

unsigned TzTable::getWidthForColumn(unsigned column) const {
    return column < m_numberOfColumns ? lengthAt(m_columnWidths, column) : 0;
}

unsigned TzTable::getRowsHeight() const {
    return sum(m_rowHeights);
}
unsigned TzTable::getColumnsWidth() const {
    return sum(m_columnWidths);
}

// y is up and a cell's y is its lower edge, hence the loop includes the row itself. With heights
// 20 and 30 and widths 40 and 50 the table is 50 high: cell (0, 1) sits at (40, 30) and cell (1,
// 1) at (40, 0).
engine::Point TzTable::getPositionForCell(unsigned row, unsigned column) const {
    if (row >= m_numberOfRows || column >= m_numberOfColumns) return engine::Point(0, 0);
    unsigned x = 0;
    for (unsigned j = 0; j < column; ++j) x += lengthAt(m_columnWidths, j);
    unsigned above = 0;
    for (unsigned i = 0; i <= row; ++i) above += lengthAt(m_rowHeights, i);
    return engine::Point(float(x), TzNode::getContentSize().height - float(above));
}

// Searches by the stored row and column rather than by tag, since a tag depends on the column
// count in force when the cell was made.
TzTableCell* TzTable::findCell(unsigned row, unsigned column) const {
    engine::Array* children = getChildren();
    if (!children) return nullptr;
    for (engine::Ref* object : *children) {
        engine::Node* child = static_cast<engine::Node*>(object);
        if (!isCell(child)) continue;
        TzTableCell* cell = static_cast<TzTableCell*>(child);
        if (cell->getRowIndex() == row && cell->getColumnIndex() == column) return cell;
    }
    return nullptr;
}

void TzTable::reflashData() {
    // Collected first: removing while walking the child list would skip entries.
    std::vector<TzTableCell*> dropped;
    if (engine::Array* children = getChildren()) {
        for (engine::Ref* object : *children) {
            engine::Node* child = static_cast<engine::Node*>(object);
            if (!isCell(child)) continue;
            TzTableCell* cell = static_cast<TzTableCell*>(child);
            if (cell->getRowIndex() >= m_numberOfRows ||
                cell->getColumnIndex() >= m_numberOfColumns)
                dropped.push_back(cell);
        }
    }
    // Gives up the list's references before the removal below; the dropped cells stay alive as
    // children until removeChild reaches them.
    m_cells->removeAllObjects();
    for (TzTableCell* cell : dropped) removeChild(cell, true);

    // Must come before the loop, because getPositionForCell subtracts from this height.
    setContentSize(engine::Size(float(getColumnsWidth()), float(getRowsHeight())));

    m_layoutColumns = m_numberOfColumns;
    for (unsigned i = 0; i < m_numberOfRows; ++i) {
        for (unsigned j = 0; j < m_numberOfColumns; ++j) {
            TzTableCell* cell = findCell(i, j);
            if (!cell) {
                cell = new TzTableCell();
                if (!cell->init()) {
                    cell->release();
                    ENGINE_FAIL_COND(true, "TzTable::reflashData: cell init failed");
                }
                cell->setTag(int(m_numberOfColumns * i + j));
                cell->setRowIndex(i);
                cell->setColumnIndex(j);
                addChild(cell);
                // The table holds the new cell as a child from addChild on, so the reference from
                // new is given back.
                cell->release();
            }
            cell->setContentSize(
                engine::Size(float(lengthAt(m_columnWidths, j)), float(lengthAt(m_rowHeights, i))));
            cell->setPosition(getPositionForCell(i, j));
            m_cells->addObject(cell);
        }
    }
}

TzTableCell* TzTable::cellForRowAndColumn(unsigned row, unsigned column) const {
    if (row >= m_numberOfRows || column >= m_numberOfColumns || column >= m_layoutColumns)
        return nullptr;
    // Uses the stride of the last layout, not the current column count. After a 2 x 3 layout, (1,
    // 2) is entry 5. If the columns are then raised to 5, column 3 is refused by the test above;
    // otherwise it would read entry 3, which is cell (1, 0).
    const unsigned index = column + row * m_layoutColumns;
    return index < m_cells->count() ? static_cast<TzTableCell*>(m_cells->objectAtIndex(index))
                                    : nullptr;
}

}  // namespace TzEngine
