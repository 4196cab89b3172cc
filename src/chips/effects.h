#pragma once
// One-shot effects (crush bursts): an object made from a template that removes itself after its
// lifetime.

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace cf {

class Effect : public Component {
  public:
    float lifetime = 1;
    void Configure(const Props& p) override;

  protected:
    void Update() override;

  private:
    float age_ = 0;
};

// Makes the effect template `name` at a world position under the board's container (so that it
// goes with the board); nothing for an empty name. An unknown template is a DataError.
void SpawnEffect(const std::string& name, Vec3 position);

}  // namespace cf
