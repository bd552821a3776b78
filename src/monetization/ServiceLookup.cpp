/*
 * Finds a component on the services object by type, for callers that need it only for the current
 * action. Both public lookups share one template, which treats a missing object and a missing
 * component alike.
 */
#include "monetization/ServiceLookup.h"

#include "engine/Log.h"
#include "monetization/PlayService.h"
#include "monetization/adControl.h"

namespace onestroke {
namespace {

// T decides what is searched for; the two strings only fill the warning, naming the component and
// the action given up. Callers must check for nullptr.
template <class T>
T* lookUp(const engine::Engine& engine, std::string_view component, std::string_view wanted) {
    engine::SceneObject* services = engine.find(ServiceLookup::kObjectName);
    if (T* found = services ? services->getComponent<T>() : nullptr) return found;
    engine::Log::warn("no " + std::string(component) + " on \"serviceManager\"; " + std::string(wanted) + " skipped");
    return nullptr;
}

}  // namespace

adControl* ServiceLookup::ads(const engine::Engine& engine, std::string_view wanted) {
    return lookUp<adControl>(engine, "adControl", wanted);
}

PlayService* ServiceLookup::play(const engine::Engine& engine, std::string_view wanted) {
    return lookUp<PlayService>(engine, "PlayService", wanted);
}

}  // namespace onestroke
