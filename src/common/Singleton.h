#pragma once
// The base of components a scene holds exactly one of and that other code
// reaches through the class instead of a reference: Datas and Localization.
// It creates nothing and keeps nothing alive across scene loads; the scene's
// author places the component and Instance finds it there.
//
// T names itself for the log through `static constexpr const char* kClassName`.
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ref.h"

namespace onestroke {

template <class T>
class Singleton : public engine::Component {
public:
    // The scene's component, found on demand; none (with a warning) when the
    // loaded scene has no active one.
    static T* Instance(const engine::Engine& engine) {
        if (!instance_) {
            instance_ = engine.findObjectOfType<T>();
        }
        if (!instance_) {
            engine::Log::warn(std::string("An instance of ") + T::kClassName +
                              " is needed in the scene, but there is none.");
        }
        return instance_.get();
    }

    // Set and alive; never searches.
    static bool IsInstance() { return static_cast<bool>(instance_); }

protected:
    Singleton() = default;
    Singleton(const Singleton&) = default;

    // The first one registers; a later one, while the first lives, takes its
    // whole object away with it.
    void awake() override {
        T* self = static_cast<T*>(this);
        if (instance_ && instance_.get() != self) {
            engine().destroy(sceneObject());
            return;
        }
        instance_ = self;
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace onestroke
