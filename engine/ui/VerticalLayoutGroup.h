#pragma once
// A LayoutGroup that puts its children in a column, top to bottom.
#include "engine/ui/LayoutGroup.h"

namespace dusk {

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(1) {}
};

}  // namespace dusk
