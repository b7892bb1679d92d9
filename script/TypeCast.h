// Script-side casts of a toolkit node to the class it really is. There is no check: the
// script must only cast a node of that class (as the real class's own functions expect).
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
    static chess* toChess(TzNode* node) { return static_cast<chess*>(node); }
    static NunNode* toNunNode(TzNode* node) { return static_cast<NunNode*>(node); }
    static TzButton* toButton(TzNode* node) { return static_cast<TzButton*>(node); }
    static TzLabel* toLabel(TzNode* node) { return static_cast<TzLabel*>(node); }
    static TzImage* toImage(TzNode* node) { return static_cast<TzImage*>(node); }
    static TzEdit* toEdit(TzNode* node) { return static_cast<TzEdit*>(node); }
    static SingleFrameAni* toSingleFrameAni(TzNode* node) {
        return static_cast<SingleFrameAni*>(node);
    }
    static TimeNode* toTimeNode(TzNode* node) { return static_cast<TimeNode*>(node); }
    static TzMaskNode* toMaskNode(TzNode* node) { return static_cast<TzMaskNode*>(node); }
    static TextEx* toTextEx(TzNode* node) { return static_cast<TextEx*>(node); }
    static TzTextBox* toTextBox(TzNode* node) { return static_cast<TzTextBox*>(node); }
};

}  // namespace TzEngine
