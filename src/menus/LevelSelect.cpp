/*
 * Builds the level select's dots and pages, fills a page with buttons when it nears the screen,
 * and turns pages by sliding the strip. At start, build makes the dots and empty page containers;
 * showPagesInReach, called from start and lateUpdate, adds buttons and switches pages on or off.
 * Arrows, dots and releases choose a page and call animateTo, which finishes in dotclicked. Two
 * flags gate input: canmove is false from the start of a turn until dotclicked, and isMoving is
 * true from a drag until the end of the frame that handles its release.
 */
#include "menus/LevelSelect.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "common/GameData.h"
#include "engine/Button.h"
#include "engine/CloneMap.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "services/GameManager.h"
#include "services/Localization.h"

namespace onestroke {

namespace {

constexpr engine::Color kDotIdle{1.f, 1.f, 1.f, 0.5f};
constexpr engine::Color kDotCurrent{1.f, 1.f, 1.f, 1.f};
// The strip comes to rest exactly on a page, but the page's world x is a sum
// of offsets left by drags; a release this close to the middle is at rest.
constexpr float kRestTolerance = 0.01f;

// Accepts the text only if the whole of it is a number that fits an int: "12" parses, while "",
// "12a" and "+5" give nullopt. A minus sign is accepted, so callers check the range themselves.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// build reads the score from GameData and captions from Localization, and the buttons read
// progress and stars, so both are set up first. groups is taken after build so that it includes
// the page copies; swipePage indexes it by page number, which relies on the strip's children being
// in page order.
void LevelSelect::start() {
    GameManager::getInstance().init();
    GameData::getInstance().resetData(prefs());
    if (Localization* localization = Localization::Instance(engine())) {
        localization->SetLanguage(GameData::GetSystemLaguage());
    }
    build();
    if (engine::SceneObject* strip = engine().find("mainContainer")) {
        mainContainer = strip;
        groups.clear();
        for (engine::SceneObject* child : strip->children()) groups.emplace_back(child);
        showPagesInReach();
    } else {
        engine::Log::error("level select: the scene has no \"mainContainer\"; pages cannot be dragged");
    }
}

void LevelSelect::lateUpdate() { showPagesInReach(); }

void LevelSelect::showPagesInReach() {
    // Page centres in canvas pixels; a page in view has its centre within
    // a page width of the screen's, one beside it within two.
    const float w = static_cast<float>(engine::Screen::kWidth);
    // With w = 100 and pages 100 apart, the first page at rest has its centre at 50, the next at
    // 150 and the third at 250. Distances from the middle are 0, 100 and 200; the comparison is
    // strict, so the third stays out of reach until the strip moves.
    const auto inReach = [w](const engine::SceneObject& group) { return std::fabs(group.position().x - w / 2.f) < 2.f * w; };
    for (std::size_t p = 0; p < gContainer.size(); ++p) {
        if (gContainer[p] && !pageBuilt_[p] && inReach(*gContainer[p])) buildPage(p);
    }
    for (const auto& group : groups) {
        if (group) group->setActive(inReach(*group));
    }
}

void LevelSelect::build() {
    // perpage is a public field and serves as a divisor here and in buildButton, so it has to be
    // at least 1 before anything uses it.
    if (perpage < 1) {
        engine::Log::error("level select: perpage " + std::to_string(perpage) + " is not a page size; using 1");
        perpage = 1;
    }
    // The index of the last page, not the number of pages: 25 levels at 10 a page give 24 / 10 =
    // 2, so pages 0 to 2. The dot loop therefore includes its upper bound.
    pages = (GameData::totalLevel - 1) / perpage;

    if (dot) {
        for (int i = 0; i <= pages; ++i) {
            engine::SceneObject& copy = engine().clone(*dot, dot->parent());
            copy.setActive(true);
            // clickDot reads the page number back from this name, after its first four characters;
            // changing the prefix means changing that offset too.
            copy.setName("dot_" + std::to_string(i));
            pageDots.emplace_back(&copy);
        }
    }
    setpageDot();
    fadeOut();

    if (!levelButton || !levelButton->parent()) {
        engine::Log::error("level select: no level button template inside a page container; no levels to show");
        return;
    }
    gContainer = {engine::Ref<engine::SceneObject>(levelButton->parent())};
    beforePageCopies();
    engine::SceneObject& first = *gContainer.front();
    // The copies are of the empty page: one template is enough.
    levelButton->setParent(nullptr, false);
    for (int c = 1; c * perpage < GameData::totalLevel; ++c) gContainer.emplace_back(&copyPage(first, c));
    levelButton->setParent(&first, false);
    // Runs after the copies are made because it must match gContainer in length: showPagesInReach
    // indexes both with the same p.
    pageBuilt_.assign(gContainer.size(), false);

    GameData& data = GameData::getInstance();
    if (engine::SceneObject* score = engine().find("txtScore")) {
        if (auto* text = score->getComponent<engine::Text>()) {
            text->setText(Localization::Get(engine(), scoreKey()) + std::to_string(data.bestScore));
        }
    }
    Localization::SetCaption(engine(), "confirm", "continue");
}

// Covers levels from p * perpage up to the page's end or the last level, whichever comes first:
// page 2 of 25 levels at 10 a page gets indices 20 to 24.
void LevelSelect::buildPage(std::size_t p) {
    pageBuilt_[p] = true;
    const int first = static_cast<int>(p) * perpage;
    for (int j = first; j < std::min(first + perpage, GameData::totalLevel); ++j) buildButton(j);
}

// j counts from 0, while the label and the object's name count from 1. The stars and the lock are
// looked up under the label's parent, so a button without a label gets neither. scaleButton runs
// after the scale is reset to 1, so the layout's own scale is the one that stays.
void LevelSelect::buildButton(int j) {
    const GameData& data = GameData::getInstance();
    engine::SceneObject& container = *gContainer[static_cast<std::size_t>(j / perpage)];
    engine::SceneObject& button = engine().clone(*levelButton);
    button.setPosition({0.f, 0.f, 0.f});
    button.setRotation(0.f);
    button.setParent(&container, true);
    button.setActive(true);
    button.setLocalScale({1.f, 1.f, 1.f});

    auto* label = button.getComponentInChildren<engine::Text>(true);  // its page may be off
    engine::SceneObject* face = label ? label->sceneObject().parent() : nullptr;
    if (label) label->setText(std::to_string(j + 1));
    scaleButton(button, container);

    if (face && j < static_cast<int>(data.lvStar.size())) {
        // A stored count past 3 shows the three stars there are; below 1, none.
        for (int k = 1; k <= data.lvStar[static_cast<std::size_t>(j)]; ++k) {
            engine::SceneObject* star = face->findChild("star" + std::to_string(k));
            if (!star) break;
            if (auto* image = star->getComponent<engine::Image>()) image->setEnabled(true);
        }
    }

    // levelPassed is the highest open index: at 3, levels 1 to 4 are open and level 5 is locked.
    // The first level is open whatever is stored. A locked tile returns before it is named,
    // connected to clickLevel or has its lock hidden.
    if (j >= 1 && j > data.levelPassed) {
        if (label) label->setEnabled(false);
        // A locked tile does nothing when tapped, so it does not look pressed either.
        if (auto* control = button.getComponent<engine::Button>()) control->setEnabled(false);
        return;
    }
    button.setName("level" + std::to_string(j + 1));
    if (auto* control = button.getComponent<engine::Button>()) {
        control->onClick().connect(*this, [this](engine::Button& pressed) { clickLevel(pressed.sceneObject()); });
    }
    if (engine::SceneObject* lock = face ? face->findChild("lock") : nullptr) {
        if (auto* image = lock->getComponent<engine::Image>()) image->setEnabled(false);
    }
}

// The chosen level comes from the tile's label, so a label of "7" sets cLevel to 6. While isMoving
// holds, a tap makes at most a sound, since it belongs to the drag's release.
void LevelSelect::clickLevel(engine::SceneObject& tbtn) {
    if (isMoving) {
        if (pageSounds_) playSfx("click");
        return;
    }
    int number = 0;
    if (auto* label = tbtn.getComponentInChildren<engine::Text>(true)) number = parseInt(label->text()).value_or(0);
    GameData::getInstance().cLevel = number - 1;
    fadeIn("Game");
    if (pageSounds_) playSfx("click");
}

// A stored progress below zero opens the first level, past the end the last.
void LevelSelect::continueLevel() {
    GameData& data = GameData::getInstance();
    // The value is used as an index directly, which makes it the furthest level buildButton leaves
    // open: 3 opens the fourth level.
    data.cLevel = std::clamp(data.levelPassed, 0, GameData::totalLevel - 1);
    fadeIn("Game");
    if (pageSounds_) playSfx("click");
}

// The click plays here in both layouts; pageSounds_ covers only page turns and opening levels.
void LevelSelect::backMain() {
    playSfx("click");
    fadeIn("MainMenu");
}

void LevelSelect::loadGameScene() { scenes().loadScene("Game"); }

void LevelSelect::loadMainScene() { scenes().loadScene("MainMenu"); }

// The containers move, not the strip: the page animation then brings the
// strip to wherever the chosen container has been dragged.
void LevelSelect::move(float dis) {
    // Drags are dropped during a turn because animateTo fixes its destination when it starts; a
    // container moved after that would come to rest off its place.
    if (!canmove || !mainContainer) return;
    for (engine::SceneObject* child : mainContainer->children()) child->translate({dis, 0.f, 0.f});
    isMoving = true;
    // The tile under the finger moves with the pages; it is not being pressed.
    engine().dragTookThePress();
}

// Only the size of force counts; the direction comes from where the current page was dragged. For
// a width of 800, a slow release (below 1) goes forward left of 200 and back right of 800, and
// returns in between. A faster one turns as soon as the page is off the middle at 400 by more than
// the tolerance. At either end of the strip the page returns instead.
void LevelSelect::swipePage(float force) {
    if (page >= 0 && page < static_cast<int>(groups.size()) && groups[static_cast<std::size_t>(page)]) {
        const float x = groups[static_cast<std::size_t>(page)]->position().x;
        const int w = engine::Screen::kWidth;
        const bool nextAllowed = page < pages;
        const bool previousAllowed = page >= 1 && page <= pages;
        if (std::fabs(force) < 1.f) {
            if (x < static_cast<float>(w / 4)) {
                nextAllowed ? GoRight() : returnPage();
            } else if (x > static_cast<float>(w)) {
                previousAllowed ? GoLeft() : returnPage();
            } else {
                returnPage();
            }
        } else {
            const float middle = static_cast<float>(w / 2);
            if (x < middle - kRestTolerance) {
                nextAllowed ? GoRight() : returnPage();
            } else if (x > middle + kRestTolerance) {
                previousAllowed ? GoLeft() : returnPage();
            } else {
                returnPage();
            }
        }
    }
    // Restarting leaves one pending wait however quickly releases follow each other. It happens
    // even when no page was found above, so isMoving is still cleared.
    stopRoutine("swiped");
    startRoutine("swiped", swiped());
}

void LevelSelect::GoRight() {
    if (!canmove || page >= pages) return;
    ++page;
    canmove = false;
    animateTo(page);
    if (pageSounds_) playSfx("push");
}

void LevelSelect::GoLeft() {
    if (!canmove || page <= 0) return;
    --page;
    canmove = false;
    animateTo(page);
    if (pageSounds_) playSfx("push");
}

// Slides back to the current page after a drag that did not turn it; page and the dots stay as
// they were.
void LevelSelect::returnPage() {
    canmove = false;
    animateTo(page);
}

// The number is in the name of tdot's parent: "dot_2" gives page 2. canmove is not checked, so a
// dot can redirect a turn that is still running.
void LevelSelect::clickDot(engine::SceneObject& tdot) {
    const std::string name = tdot.parent() ? tdot.parent()->name() : std::string();
    const std::optional<int> target = name.size() > 4 ? parseInt(std::string_view(name).substr(4)) : std::nullopt;
    if (!target || *target < 0 || *target >= static_cast<int>(gContainer.size())) {
        engine::Log::warn("level select: the dot \"" + name + "\" names no page");
        return;
    }
    page = *target;
    canmove = false;
    animateTo(page);
}

// Completion of any page animation, not just one begun by a dot: it lets drags and arrows act
// again, and only now does the highlight move to the new page.
void LevelSelect::dotclicked() {
    canmove = true;
    setpageDot();
}

// Dims the whole row before lighting one, so it needs no record of the previous page. Without a
// dot template the row is empty and nothing happens.
void LevelSelect::setpageDot() {
    for (const auto& pageDot : pageDots) {
        if (auto* image = pageDot ? pageDot->getComponent<engine::Image>() : nullptr) image->setColor(kDotIdle);
    }
    if (page >= 0 && page < static_cast<int>(pageDots.size()) && pageDots[static_cast<std::size_t>(page)]) {
        if (auto* image = pageDots[static_cast<std::size_t>(page)]->getComponent<engine::Image>()) {
            image->setColor(kDotCurrent);
        }
    }
}

// Moves the strip to minus the container's local x, which cancels the container's offset, drags
// included: a container at 720 dragged by -30 sends the strip to -690.
void LevelSelect::animateTo(int target) {
    if (target < 0 || target >= static_cast<int>(gContainer.size()) || !gContainer[static_cast<std::size_t>(target)]) {
        return;
    }
    engine::SceneObject& container = *gContainer[static_cast<std::size_t>(target)];
    engine::SceneObject* strip = container.parent();
    if (!strip) return;
    // A turn started while another runs takes over the strip's x; the one it
    // replaced still completes with it.
    tweens().moveLocal(*strip, engine::MoveTarget::alongX(-container.localPosition().x),
                       engine::TweenSettings(kPageTurnSeconds, engine::Clock::Real),
                       [this] { dotclicked(); });
}

// The tap that the releasing finger delivers to a level button comes in the
// same frame as the release; it must still find the pages moving.
engine::Routine LevelSelect::swiped() {
    co_await engine::waitEndOfFrame();
    isMoving = false;
}

void LevelSelect::playSfx(const char* sound) const { GameManager::getInstance().playSfx(sound); }

// A new reference to a scene object has to be added here as well, or a cloned select would keep
// using the original's object.
void LevelSelect::remapRefs(const engine::CloneMap& map) {
    ScreenFade::remapRefs(map);
    map.remap(mainContainer);
    map.remap(levelButton);
    map.remap(dot);
    for (auto* list : {&groups, &gContainer, &pageDots}) {
        for (auto& ref : *list) map.remap(ref);
    }
}

void LevelSelect::describe(nlohmann::json& out) const {
    ScreenFade::describe(out);
    out["page"] = page;
    out["pages"] = pages;
    out["perpage"] = perpage;
    out["canmove"] = canmove;
    out["isMoving"] = isMoving;
}

}  // namespace onestroke
