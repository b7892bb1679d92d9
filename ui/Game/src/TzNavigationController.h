// TzNavigationController: the window stack of one base scene.
//
// For now it only records the scene that created it (a plain back pointer, not retained);
// the window stack comes with the window controllers.
#pragma once

#include "engine/base/Ref.h"

namespace TzEngine {

class TzBaseScene;

class TzNavigationController : public engine::Ref {
public:
    // Not auto-released: the creator holds the only reference.
    TzNavigationController() = default;
    ~TzNavigationController() override = default;

    void setScene(TzBaseScene* scene) { m_pBindScene = scene; }
    TzBaseScene* getScene() const { return m_pBindScene; }
    // The bound scene, under the name scripts use.
    TzBaseScene* bindScene() const { return m_pBindScene; }

private:
    TzBaseScene* m_pBindScene = nullptr;
};

}  // namespace TzEngine
