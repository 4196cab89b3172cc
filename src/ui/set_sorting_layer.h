#pragma once
// Puts an object's renderer on a sorting layer and order: its sprite or text (Mesh), its
// particles (Particle) or its line (Trail).

#include <string>

#include "platform/component.h"

namespace cf {

enum class SortingLayerType { Mesh = 0, Particle = 1, Trail = 2 };

class SetSortingLayer : public Component {
  public:
    SortingLayerType type = SortingLayerType::Mesh;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void Configure(const Props& p) override;
    void Refresh();

  protected:
    void Start() override { Refresh(); }
};

}  // namespace cf
