// Script-side casts of a toolkit node to the class it really is: nil (null) when the node
// is not of that class, so a script cannot call one class's functions on another's object.
#pragma once

#include "ui/Game/src/TextEx.h"
#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzEdit.h"
#include "ui/Game/src/TzImage.h"
#include "ui/Game/src/TzLabel.h"
#include "ui/Game/src/TzTextBox.h"
#include "engine/base/Ref.h"
#include "game/NunNode.h"
#include "game/chess.h"
#include "game/SingleFrameAni.h"
#include "game/TimeNode.h"
#include "game/TzMaskNode.h"

namespace TzEngine {

class TypeCast : public engine::Ref {
public:
    static chess* toChess(TzNode* node) { return to<chess>(node); }
    static NunNode* toNunNode(TzNode* node) { return to<NunNode>(node); }
    static TzButton* toButton(TzNode* node) { return to<TzButton>(node); }
    static TzLabel* toLabel(TzNode* node) { return to<TzLabel>(node); }
    static TzImage* toImage(TzNode* node) { return to<TzImage>(node); }
    static TzEdit* toEdit(TzNode* node) { return to<TzEdit>(node); }
    static SingleFrameAni* toSingleFrameAni(TzNode* node) { return to<SingleFrameAni>(node); }
    static TimeNode* toTimeNode(TzNode* node) { return to<TimeNode>(node); }
    static TzMaskNode* toMaskNode(TzNode* node) { return to<TzMaskNode>(node); }
    static TextEx* toTextEx(TzNode* node) { return to<TextEx>(node); }
    static TzTextBox* toTextBox(TzNode* node) { return to<TzTextBox>(node); }

private:
    // Not every class has a runtime class record of its own (TimeNode answers TzNode's),
    // so the language's check decides.
    template <typename T>
    static T* to(TzNode* node) {
        return dynamic_cast<T*>(node);
    }
};

}  // namespace TzEngine
