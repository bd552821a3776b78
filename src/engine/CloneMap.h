#pragma once
// Built while a subtree is cloned: every original object and component of the
// subtree and its copy. Components hand their Ref fields to remap() so that a
// handle into the cloned subtree points at the copy, while handles to
// anything outside it stay as they are.
#include <unordered_map>

#include "engine/Ref.h"

namespace engine {

class CloneMap {
public:
    void add(const Object& original, Object& copy) { copies_[&original] = &copy; }

    template <class T>
    void remap(Ref<T>& ref) const {
        if (T* target = ref.get()) {
            auto it = copies_.find(static_cast<const Object*>(target));
            if (it != copies_.end()) {
                ref = Ref<T>(static_cast<T*>(it->second));
            }
        }
    }

private:
    std::unordered_map<const Object*, Object*> copies_;
};

}  // namespace engine
