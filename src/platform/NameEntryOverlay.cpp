/*
 * Asks the player for a name, through the browser's prompt in a page and through a drawn card
 * elsewhere. The card keeps the text in one shared string: keys change it through type, the label
 * is redrawn from it, and confirming reads it. Save and Return share one closure, Cancel and the
 * layer's back action another, so the buttons and the keyboard end the card in the same way.
 */
#include "platform/NameEntryOverlay.h"

#include <cstdlib>
#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/Bound.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "platform/DeviceLayer.h"
#include "platform/OverlayKit.h"

namespace platform {
namespace {

#ifdef __EMSCRIPTEN__
// The browser's prompt: null (0) when the player cancelled, else the text,
// which the caller frees.
EM_JS(char*, promptForName, (const char* current), {
    var answer = window.prompt("Your name on the board (1 to 20 characters):", UTF8ToString(current));
    if (answer === null) return 0;
    return stringToNewUTF8(answer);
});
#endif

// The underscore is only drawn; the edited text never holds it.
std::string withCursor(const std::string& text) { return text + "_"; }

}  // namespace

bool NameEntryOverlay::type(std::string& text, const std::string& key) {
    if (key == "Backspace") {
        if (text.empty()) return false;
        text.pop_back();
        return true;
    }
    // Tested after Backspace, so a full name of 20 characters can still be shortened.
    if (text.size() >= kMaxLength) return false;
    if (key == "Space") {
        if (text.empty() || text.back() == ' ') return false;  // the server trims and one space reads best
        text += ' ';
        return true;
    }
    // Named keys such as "Return" or "Left" have more than one character and type nothing.
    if (key.size() != 1) return false;
    const char c = key[0];
    const bool letter = c >= 'A' && c <= 'Z';
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) return false;
    // A word starts with a capital, the rest is small: "Ann Lee", not "ANN LEE".
    const bool startsWord = text.empty() || text.back() == ' ';
    // Letters arrive as capitals: "N" typed after "A" gives 'N' - 'A' + 'a', which is 'n', while
    // after "Ann " it stays 'N'. Digits pass unchanged.
    text += letter && !startsWord ? static_cast<char>(c - 'A' + 'a') : c;
    return true;
}

// The browser's prompt blocks, so there save runs before ask returns; the card returns at once and
// runs save later, from a key or a button.
void NameEntryOverlay::ask(DeviceLayer& layer, const std::string& current, std::function<void(std::string)> save) {
#ifdef __EMSCRIPTEN__
    (void)layer;
    char* answer = promptForName(current.c_str());
    if (!answer) return;
    std::string name(answer);
    // The prompt's text was allocated on the C heap; the string above holds its own copy by now.
    std::free(answer);
    save(std::move(name));
#else
    show(layer, current, std::move(save));
#endif
}

engine::SceneObject& NameEntryOverlay::show(DeviceLayer& layer, const std::string& current,
                                            std::function<void(std::string)> save) {
    engine::SceneObject& root = OverlayKit::screen(layer, kName);
    engine::SceneObject& card = OverlayKit::box(root, "card", {0.f, 0.f}, {420.f, 300.f});
    OverlayKit::fill(card, "frame", {0.f, 0.f}, {420.f, 300.f}, OverlayKit::kCard, engine::ShapeKind::RoundedRect,
                     0.08f);
    OverlayKit::text(card, "title", {0.f, 110.f}, {380.f, 40.f}, 26, "Your name on the board");
    OverlayKit::fill(card, "field", {0.f, 40.f}, {360.f, 56.f}, {1.f, 1.f, 1.f, 1.f}, engine::ShapeKind::RoundedRect,
                     0.2f);
    // Shared because the key handler and confirm both work on it after this function has returned.
    auto text = std::make_shared<std::string>();
    for (char c : current) {
        // Characters the card cannot type are dropped and the first 20 that fit are kept: "J.-P.
        // 7" starts the field as "JP 7". Small letters stay as they are.
        const bool fits = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
        if (fits && text->size() < kMaxLength) *text += c;
    }
    engine::Text& field = OverlayKit::text(card, "nameField", {0.f, 40.f}, {340.f, 56.f}, 26, withCursor(*text));
    OverlayKit::text(card, "hint", {0.f, -20.f}, {380.f, 40.f}, 15,
                     "Letters, digits and spaces, up to 20. Return saves, Escape leaves it.",
                     {0.35f, 0.35f, 0.4f, 1.f});
    const std::function<void()> close = engine::bound(root, [&root] { root.engine().destroy(root); });
    const std::function<void()> confirm = engine::bound(root, [text, close, save = std::move(save)] {
        // Copied and trimmed before the card closes: "Ann " is saved as "Ann". An empty name
        // closes the card without calling save, just as Cancel does.
        std::string name = *text;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        close();
        if (!name.empty()) save(name);
    });
    engine::Button& saveButton = OverlayKit::button(card, "btnSaveName", {-90.f, -100.f}, {160.f, 50.f}, "Save");
    saveButton.onClick().connect(root, [confirm](engine::Button&) { confirm(); });
    engine::Button& cancel = OverlayKit::button(card, "btnCancelName", {90.f, -100.f}, {160.f, 50.f}, "Cancel",
                                                {0.45f, 0.45f, 0.5f, 1.f});
    cancel.onClick().connect(root, [close](engine::Button&) { close(); });
    layer.cover(root, {.pausesApp = false,
                       .back = close,
                       .key = engine::bound(field, [text, &field, confirm](const std::string& key) {
                           // Caught before type, which would refuse both names.
                           if (key == "Return" || key == "Keypad Enter") {
                               confirm();
                               return;
                           }
                           if (NameEntryOverlay::type(*text, key)) field.setText(withCursor(*text));
                       })});
    return root;
}

}  // namespace platform
