/*
 * Turns a queue of raw events into touches, keys and one pointer. beginFrame first ages the
 * contacts kept from the last frame, then feeds the events to apply, which updates the contacts or
 * refuses an event that came too early. Only then are the contacts copied to touches_ and the
 * pointer derived from them, so both show the frame's final state. Contacts and the pointer's hold
 * last across frames, while keys and the quit flag start anew.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {

bool Input::keyDown(std::string_view key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

std::vector<std::string> Input::takeKeys() {
    std::vector<std::string> taken;
    taken.swap(keysDown_);
    return taken;
}

// The mouse matches by its flag alone, whatever finger id its events carry. The result points into
// contacts_, so adding or erasing a contact invalidates it.
Input::Contact* Input::findContact(bool mouse, long long finger) {
    for (Contact& c : contacts_) {
        if (c.mouse == mouse && (mouse || c.finger == finger)) {
            return &c;
        }
    }
    return nullptr;
}

// The lowest id no contact holds: with 0 and 2 taken it gives 1. A contact that ended this frame
// still holds its id until the next beginFrame.
int Input::freeId() const {
    for (int id = 0;; ++id) {
        if (std::none_of(contacts_.begin(), contacts_.end(), [id](const Contact& c) { return c.touch.fingerId == id; })) {
            return id;
        }
    }
}

bool Input::apply(const InputEvent& event) {
    using Type = InputEvent::Type;
    switch (event.type) {
    case Type::Key:
        if (!keyDown(event.key)) {
            keysDown_.push_back(event.key);
        }
        return true;
    case Type::Quit:
        quit_ = true;
        return true;
    default:
        break;
    }
    const bool mouse = event.type == Type::MouseDown || event.type == Type::MouseMove || event.type == Type::MouseUp;
    Contact* contact = findContact(mouse, event.fingerId);
    // Began, Ended and Cancelled set this flag but a move does not, so many moves and a release
    // can share one frame.
    if (contact && contact->changed) {
        return false;  // its phase changed already this frame
    }
    switch (event.type) {
    case Type::MouseDown:
    case Type::TouchDown:
        // A press of a contact that is already down is consumed without effect.
        if (!contact) {
            Contact c;
            c.mouse = mouse;
            c.finger = event.fingerId;
            c.touch = Touch{freeId(), TouchPhase::Began, event.position, {}, mouse};
            c.trail = {event.position};
            c.changed = true;
            contacts_.push_back(c);
        }
        break;
    case Type::MouseMove:
    case Type::TouchMove:
        if (contact && event.position != contact->touch.position) {
            // Moves add up over the frame: from x 10 to 14 to 20 gives 4 + 6 = 10.
            contact->touch.deltaPosition = contact->touch.deltaPosition + (event.position - contact->touch.position);
            contact->touch.position = event.position;
            contact->touch.phase = TouchPhase::Moved;
            contact->trail.push_back(event.position);
        }
        // Without a press the mouse still carries the pointer along; while a contact holds the
        // pointer, updatePointer places it instead.
        if (mouse && !pointerHeld_) {
            pointer_.position = event.position;
        }
        break;
    case Type::MouseUp:
    case Type::TouchUp:
        if (contact) {
            contact->touch.deltaPosition = contact->touch.deltaPosition + (event.position - contact->touch.position);
            if (event.position != contact->touch.position) contact->trail.push_back(event.position);
            contact->touch.position = event.position;
            contact->touch.phase = TouchPhase::Ended;
            contact->changed = true;
        }
        break;
    case Type::TouchCancel:
        // The contact was taken away, not moved: it ends where it last was,
        // whatever position the event carries.
        if (contact) {
            contact->touch.phase = TouchPhase::Cancelled;
            contact->changed = true;
        }
        break;
    default:
        break;
    }
    return true;
}

void Input::beginFrame(std::vector<InputEvent>& events) {
    // Ended contacts go before new events are applied, so a finger that presses again gets a fresh
    // contact instead of matching its old one.
    std::erase_if(contacts_, [](const Contact& c) {
        return c.touch.phase == TouchPhase::Ended || c.touch.phase == TouchPhase::Cancelled;
    });
    for (Contact& c : contacts_) {
        c.touch.phase = TouchPhase::Stationary;
        c.touch.deltaPosition = {};
        c.trail = {c.touch.position};
        c.changed = false;
    }
    keysDown_.clear();
    quit_ = false;

    // Events of a contact that already changed phase wait for the next frame,
    // and so do all later events of that contact, to keep their order.
    std::vector<InputEvent> waiting;
    std::vector<std::pair<bool, long long>> held;
    for (InputEvent& event : events) {
        const bool mouse = event.type == InputEvent::Type::MouseDown || event.type == InputEvent::Type::MouseMove ||
                           event.type == InputEvent::Type::MouseUp;
        const std::pair<bool, long long> source{mouse, mouse ? 0 : event.fingerId};
        const bool isContact = event.type != InputEvent::Type::Key && event.type != InputEvent::Type::Quit;
        // If down, move and up of one finger arrive together, down is applied, move is refused and
        // up queues behind it. The next frame applies both and shows Ended, with the move in its
        // delta.
        if (isContact && std::find(held.begin(), held.end(), source) != held.end()) {
            waiting.push_back(std::move(event));
        } else if (!apply(event)) {
            held.push_back(source);
            waiting.push_back(std::move(event));
        }
    }
    events.swap(waiting);

    touches_.clear();
    for (const Contact& c : contacts_) {
        touches_.push_back(c.touch);
    }
    updatePointer();
}

void Input::updatePointer() {
    pointer_.wentDown = false;
    pointer_.wentUp = false;
    pointer_.cancelled = false;
    // Only a contact that began this frame qualifies, so a finger already resting on the screen
    // does not inherit the pointer when its holder lifts.
    if (!pointerHeld_) {
        // The earliest contact that began this frame takes the pointer.
        for (const Contact& c : contacts_) {
            if (c.touch.phase == TouchPhase::Began) {
                pointerHeld_ = true;
                pointerMouse_ = c.mouse;
                pointerFinger_ = c.finger;
                pointer_.wentDown = true;
                break;
            }
        }
    }
    if (!pointerHeld_) {
        pointer_.pressed = false;
        pointer_.path = {pointer_.position};
        return;
    }
    const Contact* owner = findContact(pointerMouse_, pointerFinger_);
    if (!owner) {
        pointerHeld_ = false;
        pointer_.pressed = false;
        pointer_.path = {pointer_.position};
        return;
    }
    pointer_.position = owner->touch.position;
    pointer_.path = owner->trail;
    // Position and path are taken before the hold is dropped, so the release frame still shows
    // where the press ended.
    if (owner->touch.phase == TouchPhase::Ended || owner->touch.phase == TouchPhase::Cancelled) {
        pointer_.wentUp = true;
        pointer_.cancelled = owner->touch.phase == TouchPhase::Cancelled;
        pointer_.pressed = false;
        pointerHeld_ = false;
    } else {
        pointer_.pressed = true;
    }
}

}  // namespace engine
