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

    // Questions answered from DataManager::Instance's save record (completed steps are
    // the data.questSaveData entries with this quest's id). Without a data manager the
    // quest reads as untouched.

    /// Completed steps, claimed or not: the index of the next step to complete.
    int GetCurrentStep() const;
    /// Goal of the next step to complete; -1 when every step is completed.
    float GetCurrentGoal() const;
    /// Goal of the last step; 0 for a quest without steps.
    float GetMaxGoal() const;
    /// The next step to complete; nullptr when every step is completed.
    const QuestStepData* GetQuestStep() const;
    /// Same as GetQuestStep: the reward the next step will pay.
    const QuestStepData* GetCurrentReward() const;
    /// Every step is completed.
    bool IsMax() const;
    /// At least one completed step is unclaimed.
    bool IsClaimable() const;
    /// The step of the first unclaimed entry (save-list order); nullptr when none.
    const QuestStepData* GetClaimableReward() const;
    /// Marks the first unclaimed entry claimed and returns its step; -1 when none.
    int Claim();
    /// Claimed steps, or the number of steps − 1 when that is exceeded (the medal picture).
    int GetCurrentIconIndex() const;
    /// Number of steps in the ladder.
    int StepCount() const;
};

}  // namespace dusk::game
