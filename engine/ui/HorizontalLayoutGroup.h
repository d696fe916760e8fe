#pragma once
// A LayoutGroup that puts its children in a row, left to right.
#include "engine/ui/LayoutGroup.h"

namespace dusk {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(0) {}
};

}  // namespace dusk
