// TzPageHint: the row or column of page dots that follows a bound paged box.
//
// Each time it is drawn the hint reads the bound box's page count and page index and, when
// either changed, rebuilds its dots first (a page turned or added redraws the screen, so a
// still screen costs the hint nothing): the current page is drawn with
// "kernal/page-current.png", the others with "kernal/page-other.png". Dots are centred in
// the hint's content rectangle: a row steps 1.5 other-dot widths to the right, a column
// steps 2 other-dot heights down; the current dot is centred on its slot.
//
// Ownership: hintWithType returns an auto-released hint; the bound box is retained until
// rebound or the hint dies. Units: points. Main thread only.
#pragma once

#include <memory>

#include "ui/Game/src/TzNode.h"
#include "ui/Game/src/TzUiConstants.h"

namespace engine {
class Array;
}

namespace TzEngine {

class TzPageScrollBox;

class TzPageHint : public TzNode {
    DECLARE_TZ_CLASS(TzPageHint)

    // type: EnumPageHintType (0 a row, 1 a column). Null when the dot images cannot be
    // found.
    static TzPageHint* hintWithType(int type);

    TzPageHint();
    ~TzPageHint() override;

    // Node init, then the dot images resolved and loaded; false when already initialised
    // or either image is missing. A type other than the two known draws as a column.
    bool initWithType(int type);

    // Retains the new box (null unbinds), releases the old one.
    void setBoundPageScrollBox(TzPageScrollBox* box);
    TzPageScrollBox* getBoundPageScrollBox() const;

    // Number of dots and the bottom-left corner of dot `index` in node space (points), as
    // last drawn; (0, 0) beyond the dots.
    unsigned getDotCount() const;
    // The dot textures in order (owned by the hint).
    engine::Array* getDots() const { return m_dots; }
    engine::Point getDotPosition(unsigned index) const;
    int getType() const { return m_type; }

    void draw() override;

private:
    // Rebuilds the dots when the bound box's page or page count changed.
    void followBox();

    int m_type = EnumPgaeHintTypeHorizontal;
    engine::Array* m_dots = nullptr;  // of Texture2D, retained
    int m_lastPageIndex = 0;
    engine::Size m_currentDotSize;
    engine::Size m_otherDotSize;
    std::unique_ptr<TzString> m_pCurrentFile;
    std::unique_ptr<TzString> m_pOtherFile;
    TzPageScrollBox* m_pBoundBox = nullptr;  // retained
};

}  // namespace TzEngine
