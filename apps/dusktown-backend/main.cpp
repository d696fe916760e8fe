// dusktown-backend: the game's backend service. Options and endpoints: docs/backend.md.
#include "backend/BackendApp.h"

int main(int argc, char** argv) {
    return dusk::backend::BackendApp::Run(argc, argv);
}
