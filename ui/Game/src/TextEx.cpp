#include "ui/Game/src/TextEx.h"

#include "ui/Game/src/TextPaser.h"
#include "core/TzDetectLogObject.h"
#include "engine/scene/Actions.h"

namespace TzEngine {

TextEx* TextEx::createTextEx(unsigned width, int fontSize, const char* fontName) {
    TextEx* text = new TextEx();
    text->autorelease();
    // A factory-made control gets the orphan check back that the constructor cancelled.
    text->scheduleCleanupIfNotBeAdded();
    text->initWithWidthFont(width, fontName, float(fontSize));
    return text;
}

TextEx::TextEx() {
    // Scripts construct and delete controls directly (new / delete / collected new_local):
    // no scheduler may keep a pointer to one it cannot know is gone.
    undoCleanupIfNotBeAdded();
}
TextEx::~TextEx() = default;

void TextEx::setText(const char* markup) {
    TZ_TRACE_SCOPE();
    clear();
    TextPaser::getSingleton()->parser(this, markup);
}

void TextEx::moveTo(float x, float y, float duration) {
    runAction(engine::Sequence::createWithTwoActions(
        engine::MoveTo::create(duration, engine::Point(x, y)),
        engine::CallFunc::create(this, callfunc_selector(TextEx::removeAfterMove))));
}

void TextEx::removeAfterMove() {
    // The action calling this keeps the control alive across the call (CallFunc's callOut).
    if (getParent()) removeFromParentAndCleanup(true);
}

}  // namespace TzEngine
