/*
 * Checks how a table lays out its cells and how a box lines tables up as pages. A table keeps its
 * row and column counts apart from its lists of heights and widths, and cells appear when
 * reflashData puts the two together, so the tests set counts, then sizes, then lay out. Cells
 * carry a row-major tag and are reused by later layouts. The box tags its tables by index, places
 * them one page width apart and renumbers them when one is taken out.
 */
#include "ui/Game/src/TzTable.h"

#include <gtest/gtest.h>

#include "ui/Game/src/TzTableBox.h"
#include "ui/Game/src/TzTableCell.h"
#include "tests/unit/ui/UiTestFixture.h"
#include "engine/base/Array.h"

using engine::Point;
using engine::Size;
using TzEngine::TzTable;
using TzEngine::TzTableBox;
using TzEngine::TzTableCell;

namespace {

class TzTableTest : public tz_ui_test::UiTest {
protected:
    // Rows of 20 and columns of 50 points.
    TzTable* grid(unsigned rows, unsigned columns) {
        TzTable* table = TzTable::table();
        EXPECT_NE(table, nullptr);
        ui()->addChild(table);
        // The counts come first because a size set for an index beyond the count is ignored.
        table->setNumberOfRows(rows);
        table->setNumberOfColumns(columns);
        for (unsigned i = 0; i < rows; ++i) table->setHeightForRow(20, i);
        for (unsigned j = 0; j < columns; ++j) table->setWidthForColumn(50, j);
        return table;
    }
};

TEST_F(TzTableTest, SizeListsFollowTheCounts) {
    TzTable* table = grid(3, 2);
    table->setHeightForRow(30, 5);  // beyond the rows: nothing
    EXPECT_EQ(table->getRowsHeight(), 60u);
    EXPECT_EQ(table->getHeightForRow(5), 0u);
    table->setHeightForRow(35, 1);
    EXPECT_EQ(table->getHeightForRow(1), 35u);
    EXPECT_EQ(table->getRowsHeight(), 75u);

    // A lower count hides the extra entries from reads; the next set drops them.
    table->setNumberOfRows(1);
    EXPECT_EQ(table->getHeightForRow(1), 0u);
    // The sum runs over the stored list, not the count, so it still includes the two hidden rows:
    // 20 + 35 + 20 = 75.
    EXPECT_EQ(table->getRowsHeight(), 75u);
    table->setHeightForRow(10, 0);
    EXPECT_EQ(table->getRowsHeight(), 10u);

    // A higher count reads 0 for unstored entries until a set pads the list.
    table->setNumberOfColumns(4);
    EXPECT_EQ(table->getWidthForColumn(3), 0u);
    table->setWidthForColumn(7, 3);
    // 50 + 50 + 0 + 7: setting column 3 pads column 2 with 0.
    EXPECT_EQ(table->getColumnsWidth(), 107u);
    EXPECT_EQ(table->getWidthForColumn(2), 0u);
}

TEST_F(TzTableTest, LayoutPlacesCellsRowMajorFromTheTop) {
    TzTable* table = grid(2, 3);
    EXPECT_EQ(table->cellForRowAndColumn(0, 0), nullptr) << "no layout yet";
    table->reflashData();
    EXPECT_EQ(table->getContentSize(), Size(150, 40));
    ASSERT_EQ(table->getChildren()->count(), 6u);
    for (unsigned i = 0; i < 2; ++i)
        for (unsigned j = 0; j < 3; ++j) {
            TzTableCell* cell = table->cellForRowAndColumn(i, j);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->getTag(), int(3 * i + j));
            EXPECT_EQ(cell->getRowIndex(), i);
            EXPECT_EQ(cell->getColumnIndex(), j);
            EXPECT_EQ(cell->getContentSize(), Size(50, 20));
            EXPECT_EQ(cell->boundForTable(), table);
        }
    // Positions are lower left corners with y going up, so row 0 of a table 40 high is at 40 - 20
    // = 20 and row 1 at 0. Column 2 follows two columns of 50 and starts at x 100.
    EXPECT_EQ(table->cellForRowAndColumn(0, 0)->getPosition(), Point(0, 20));
    EXPECT_EQ(table->cellForRowAndColumn(1, 2)->getPosition(), Point(100, 0));
    EXPECT_EQ(table->cellForRowAndColumn(2, 0), nullptr);
    EXPECT_EQ(table->cellForRowAndColumn(0, 3), nullptr);
    // An index out of range gives the origin, which is also the place of cell (1, 0), so the
    // result alone does not tell a bad index.
    EXPECT_EQ(table->getPositionForCell(2, 0), Point(0, 0));
}

TEST_F(TzTableTest, RelayoutKeepsFittingCellsAndDropsTheRest) {
    TzTable* table = grid(2, 3);
    table->reflashData();
    TzTableCell* kept = table->cellForRowAndColumn(0, 1);
    TzTableCell* dropped = table->cellForRowAndColumn(1, 0);
    // Keeps the cell alive after the table lets go of it, so that its parent can still be read;
    // the release below balances it.
    dropped->retain();

    table->reflashData();
    EXPECT_EQ(table->cellForRowAndColumn(0, 1), kept);
    EXPECT_EQ(table->getChildren()->count(), 6u);

    table->setNumberOfRows(1);
    table->reflashData();
    EXPECT_EQ(table->getChildren()->count(), 3u);
    EXPECT_EQ(table->cellForRowAndColumn(0, 1), kept);
    EXPECT_EQ(table->cellForRowAndColumn(1, 0), nullptr);
    EXPECT_EQ(dropped->getParent(), nullptr);
    // The row height list still holds row 1 until a height is set.
    EXPECT_EQ(table->getContentSize(), Size(150, 40));
    // The y is still 20 because it is counted down from the old total of 40, not from the one row
    // left.
    EXPECT_EQ(kept->getPosition(), Point(50, 20));
    dropped->release();

    // Growing makes new cells only for the missing places, with a wider column.
    table->setNumberOfColumns(4);
    table->setWidthForColumn(30, 3);
    table->reflashData();
    EXPECT_EQ(table->getChildren()->count(), 4u);
    EXPECT_EQ(table->cellForRowAndColumn(0, 1), kept);
    TzTableCell* added = table->cellForRowAndColumn(0, 3);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getTag(), 3);
    EXPECT_EQ(added->getContentSize(), Size(30, 20));
    // x is the sum of the three columns of 50 before it; its own width of 30 plays no part.
    EXPECT_EQ(added->getPosition(), Point(150, 20));
}

TEST_F(TzTableTest, OnlyExactCellsAreManaged) {
    TzTable* table = grid(1, 1);
    TzEngine::TzNode* other = TzEngine::TzNode::node();
    // A plain node among the table's children has to survive a layout that wants no cells at all.
    table->addChild(other);
    table->setNumberOfRows(0);
    table->reflashData();
    EXPECT_EQ(table->getChildren()->count(), 1u);
    EXPECT_EQ(other->getParent(), table);
}

class TzTableBoxTest : public tz_ui_test::UiTest {
protected:
    TzTableBox* boxWithTables(unsigned count) {
        TzTableBox* box = TzTableBox::boxWithWidthHeight(300, 100);
        EXPECT_NE(box, nullptr);
        ui()->addChild(box);
        for (unsigned i = 0; i < count; ++i) box->addTable(TzTable::table());
        return box;
    }
};

TEST_F(TzTableBoxTest, TablesArePagesTaggedByIndex) {
    TzTableBox* box = boxWithTables(3);
    EXPECT_FALSE(box->getScrollVertical());
    EXPECT_EQ(box->getTableHeight(), 100u);
    EXPECT_EQ(box->getContentSize(), Size(900, 100));
    EXPECT_GE(box->getPageFlagCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        TzTable* table = box->getTableByIndex(i);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->getTag(), i);
        EXPECT_EQ(table->getPosition(), Point(300.0f * i, 0));
    }
    EXPECT_EQ(box->getTableByIndex(3), nullptr);
}

TEST_F(TzTableBoxTest, RemovingATableClosesTheGap) {
    TzTableBox* box = boxWithTables(3);
    // Both pointers are taken first, since the removal changes what an index refers to: the table
    // at index 2 moves to index 1 and from x 600 to x 300.
    TzTable* first = box->getTableByIndex(0);
    TzTable* last = box->getTableByIndex(2);
    box->removeTableByIndex(1);
    EXPECT_EQ(box->getChildren()->count(), 2u);
    EXPECT_EQ(box->getContentSize(), Size(600, 100));
    EXPECT_EQ(first->getPosition(), Point(0, 0));
    EXPECT_EQ(last->getTag(), 1);
    EXPECT_EQ(last->getPosition(), Point(300, 0));
    EXPECT_EQ(box->getTableByIndex(1), last);

    box->removeTableByIndex(5);  // no such table
    EXPECT_EQ(box->getChildren()->count(), 2u);

    // A table not in the box (same tag as one that is) is not removed.
    TzTable* stranger = TzTable::table();
    stranger->setTag(0);
    box->removeTable(stranger);
    EXPECT_EQ(box->getChildren()->count(), 2u);

    box->removeTable(first);
    EXPECT_EQ(last->getTag(), 0);
    EXPECT_EQ(last->getPosition(), Point(0, 0));
    EXPECT_EQ(box->getContentSize(), Size(300, 100));

    // Removing the last one leaves the content size as it was.
    box->setContentSize(Size(900, 100));
    box->removeTableByIndex(0);
    EXPECT_EQ(box->getChildren()->count(), 0u);
    EXPECT_EQ(box->getContentSize(), Size(900, 100));
}

TEST_F(TzTableBoxTest, RemoveAllTablesResetsContentAndFlags) {
    TzTableBox* box = boxWithTables(3);
    box->removeAllTables();
    EXPECT_EQ(box->getChildren()->count(), 0u);
    EXPECT_EQ(box->getPageFlagCount(), 0u);
    EXPECT_EQ(box->getContentSize(), Size(300, 100));
    // Tags start again at 0, and one table needs the same content size as the empty box: a single
    // page.
    box->addTable(TzTable::table());
    EXPECT_EQ(box->getTableByIndex(0)->getTag(), 0);
    EXPECT_EQ(box->getContentSize(), Size(300, 100));
}

}  // namespace
