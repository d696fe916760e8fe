#pragma once
// Counts heap allocations of a test program, to show that warm frames of a
// service allocate nothing. Linking tests/support/AllocationCounter.cpp into a
// program replaces its global operator new and delete (every form, so each
// allocation pairs with its release, also under the sanitizers); counting only
// happens between Start and Stop.
namespace dusk::test {

class AllocationCounter {
public:
    static void Start();
    /// Stops counting and returns the allocations since Start.
    static long Stop();
};

}  // namespace dusk::test
