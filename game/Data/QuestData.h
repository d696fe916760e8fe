#pragma once
// One quest of the document. These are its configured fields; the questions
// answered from the save record (current step, claimable, claim) are added to
// this class beside them.
#include <optional>
#include <string>
#include <vector>

#include "game/Data/QuestStepData.h"

namespace dusk::game {

class QuestData {
public:
    std::optional<std::string> id;                    ///< also the progress counter it watches
    std::optional<std::string> description;           ///< text key; {0} receives the goal shown
    std::optional<std::vector<QuestStepData>> steps;  ///< the ladder, in order

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("id", self.id);
        visit("description", self.description);
        visit("steps", self.steps);
    }
};

}  // namespace dusk::game
