// TzTableBox: a horizontally paged box showing one TzTable per page.
//
// Tables are children of the box's container, tagged with their page index and placed at
// (index x box width, 0); adding and removing tables keeps the tags dense and resizes the
// scrollable content to cover the tables. Box width and height are the viewport's.
//
// Ownership: boxWithWidthHeight returns an auto-released box; tables are children of its
// container. Units: points. Main thread only.
#pragma once

#include "ui/Game/src/TzPageScrollBox.h"

namespace TzEngine {

class TzTable;

class TzTableBox : public TzPageScrollBox {
    DECLARE_TZ_CLASS(TzTableBox)

    // Null when the box cannot be built.
    static TzTableBox* boxWithWidthHeight(unsigned width, unsigned height);

    // The paged box's init, the table height stored, vertical scrolling off.
    bool initWithWidthHeight(unsigned width, unsigned height) override;

    // Appends the table as the next page. Null is ignored.
    void addTable(TzTable* table);
    // The container child tagged `index`; null when none.
    TzTable* getTableByIndex(int index);
    // Removes the table when it is the one holding its tag.
    void removeTable(TzTable* table);
    // Removes the table with cleanup; later tables move one page to the left and their
    // tags drop by one. Nothing when no table has the tag.
    void removeTableByIndex(int index);
    // Removes every table; the content size becomes the viewport.
    void removeAllTables();

    unsigned getTableHeight() const { return m_tableHeight; }

private:
    unsigned m_tableHeight = 0;
};

}  // namespace TzEngine
