#include "JuceInitialiserGuard.h"

#include <mutex>

namespace
{
    // Constant-initialised, so it is there before any host can call in and stays until the unload.
    std::mutex setUpAndShutDown;
}

JuceInitialiserGuard::JuceInitialiserGuard()
{
    const std::lock_guard<std::mutex> lock (setUpAndShutDown);
    initialiser.emplace();
}

JuceInitialiserGuard::~JuceInitialiserGuard()
{
    const std::lock_guard<std::mutex> lock (setUpAndShutDown);
    initialiser.reset();
}
