#pragma once
// On a shatterable obstacle part: StartExplosion() sends "Explode" to the part and everything
// below it (the mesh explosion effect there shatters the mesh) and removes the part.

#include "platform/core/Behaviour.hpp"

namespace quorbel {

class Explode : public engine::Cloneable<Explode, engine::Behaviour> {
public:
    void StartExplosion();
};

}  // namespace quorbel
