#pragma once
// Counts heap allocations of a program, to show that warm frames of a service
// allocate nothing. Linking tests/support/AllocationCounter.cpp into a program
// (every test program, every benchmark) replaces its global operator new and
// delete, every form, so each allocation pairs with its release, also under the
// sanitizers.
namespace dusk::test {

class AllocationCounter {
public:
    /// Allocations since the program started; compare two readings.
    static long Count();
};

}  // namespace dusk::test
