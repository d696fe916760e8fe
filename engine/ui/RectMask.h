#pragma once
// Clips everything below its object (not the object's own picture) to its rect: cut
// at its edges, graphics wholly outside are neither drawn nor hit by the pointer.
// A scroll list's viewport carries one. Masks inside masks clip to their overlap.
#include "engine/core/Component.h"

namespace dusk {

class RectMask : public Component {};

}  // namespace dusk
