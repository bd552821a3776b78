/*
 * Builds the ad, leaderboard and promotion objects from the settings. build makes the service
 * object that carries adControl and PlayService; buildMenuParts adds the main menu's rank button,
 * house-ad panel and rate window to a canvas. The service object has to come first, because the
 * rank button looks it up to have the player's picture shown on its face. Both promotion windows
 * are built complete and then hidden, while their controllers sit on a shared, active host and
 * hold pointers to what they open.
 */
#include "scenes/ServiceManagerObject.h"

#include "engine/PressGuard.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "monetization/PlayService.h"
#include "monetization/adControl.h"
#include "monetization/adUrlControl.h"
#include "monetization/basicControl.h"
#include "monetization/myAdControl.h"
#include "monetization/rateControl.h"
#include "scenes/UiKit.h"
#include "services/TextLocalizer.h"

namespace onestroke {

namespace {

constexpr engine::Vec2 kFullScreen{480.f, 800.f};

// A panel over the whole menu that dims it and keeps its buttons from
// taking presses meant for the panel.
engine::SceneObject& dimmedPanel(engine::SceneObject& parent, std::string name) {
    // Returned active and empty: the caller fills it and hides it when done. Its image is what
    // catches the presses, so removing the dimming would let them through to the menu.
    engine::SceneObject& panel = parent.engine().createObject(std::move(name), &parent);
    panel.addComponent<engine::RectTransform>().setSize(kFullScreen);
    panel.addComponent<engine::Image>().setColor({0.f, 0.f, 0.f, 0.7f});
    return panel;
}

// One promotional picture, drawn from shapes: a sky, the promoted game's
// look, its name and a call to action. The whole picture is the press area.
struct Promotion {
    const char* name;
    // A settings key, not the package itself; it is looked up both for the picture's own link and
    // for the controller's url_ad list.
    const char* packageSetting;
    const char* title;
    engine::Color sky;
    engine::Color accent;
    engine::ShapeKind motif;
};

engine::SceneObject& promotionPicture(engine::SceneObject& card, const Promotion& promo,
                                      const platform::Settings& settings, myAdControl& controller) {
    engine::Button& picture = ui::button(card, promo.name, {0.f, 15.f}, {360.f, 420.f}, "", promo.sky);
    picture.sceneObject().getComponent<engine::Image>()->setShape(engine::ShapeKind::RoundedRect, 0.1f);
    engine::SceneObject& art = picture.sceneObject();
    for (int i = 0; i < 5; ++i) {
        const float x = -120.f + 60.f * static_cast<float>(i);
        // Even shapes sit at y = 110 and odd ones at 50, 60 apart in x, which makes a zigzag from
        // x = -120 to 120.
        const float y = 70.f + (i % 2 == 0 ? 40.f : -20.f);
        ui::image(art, "motif", {x, y}, {54.f, 54.f}, promo.motif, promo.accent);
        if (i < 4) {
            // The bar sits midway to the next shape: between (-120, 110) and (-60, 50) that is
            // (-90, 80), tilted by -45. It is 60 long where the centres are about 85 apart, so
            // each end stops about 12 short of a centre, within the shape's 54 square. The last
            // shape has no next one and gets no bar.
            ui::image(art, "link", {x + 30.f, y + (i % 2 == 0 ? -30.f : 30.f)}, {60.f, 8.f}, engine::ShapeKind::Bar,
                      {1.f, 1.f, 1.f, 0.8f})
                .sceneObject()
                .setLocalRotation(i % 2 == 0 ? -45.f : 45.f);
        }
    }
    ui::label(art, "gameTitle", {0.f, -60.f}, {340.f, 60.f}, 38, promo.title, ui::kTextLight);
    ui::label(art, "free", {0.f, -110.f}, {340.f, 34.f}, 20, "", {1.f, 1.f, 1.f, 0.85f})
        .sceneObject()
        .addComponent<TextLocalizer>("houseAdFree");
    engine::Image& cta = ui::image(art, "cta", {0.f, -165.f}, {220.f, 56.f}, engine::ShapeKind::Bar, ui::kAccent);
    ui::label(cta.sceneObject(), "ctaText", {0.f, 0.f}, {220.f, 56.f}, 24, "", {0.1f, 0.1f, 0.15f, 1.f})
        .sceneObject()
        .addComponent<TextLocalizer>("houseAdGet");
    // The caption the button kit made is not needed: the art says it all.
    if (engine::SceneObject* caption = art.findChild("Text")) caption->setActive(false);

    // The link data sits on the picture itself, while the press goes to the one controller that
    // both pictures share.
    auto& link = art.addComponent<adUrlControl>();
    link.url = settings.getString(promo.packageSetting);
    link.storeDetailsLink = settings.getString("androidStoreDetailsLink");
    ui::bindClick(picture, controller, &myAdControl::goAdUrl);
    // Both pictures take the same place on the card, so they start hidden; showing two at once
    // would stack them.
    art.setActive(false);
    return art;
}

void houseAdPanel(engine::SceneObject& host, const platform::Settings& settings) {
    // The controller goes on the host, which stays active while the panel is hidden.
    auto& controller = host.addComponent<myAdControl>();
    engine::SceneObject& panel = dimmedPanel(host, "PanelHouseAd");
    engine::Image& card =
        ui::image(panel, "card", {0.f, 0.f}, {400.f, 600.f}, engine::ShapeKind::RoundedRect, ui::kPanel, 0.08f);
    card.setRaycastTarget(true);
    ui::label(card.sceneObject(), "houseAdTitle", {0.f, 265.f}, {360.f, 44.f}, 26, "", ui::kAccent)
        .sceneObject()
        .addComponent<TextLocalizer>("houseAdTitle");
    const Promotion promotions[] = {
        {"adImage1", "houseAd1Package", "Link Dots", {0.18f, 0.55f, 0.78f, 1.f}, {1.f, 0.85f, 0.3f, 1.f},
         engine::ShapeKind::Circle},
        {"adImage2", "houseAd2Package", "Color Flow", {0.55f, 0.27f, 0.62f, 1.f}, {0.45f, 0.95f, 0.7f, 1.f},
         engine::ShapeKind::Star},
    };
    for (const Promotion& promo : promotions) {
        controller.image_ad.emplace_back(&promotionPicture(card.sceneObject(), promo, settings, controller));
    }
    ui::bindClick(ui::button(card.sceneObject(), "btnCloseAd", {0.f, -250.f}, {200.f, 60.f}, "btnClose"),
                  controller, &myAdControl::close);
    // It opens by itself as the menu appears, where the player's finger may
    // already be on its way to Play.
    panel.addComponent<engine::PressGuard>();
    controller.adGroup = &panel;
    controller.imagePan = &card;
    // Same array and same order as the pass that fills image_ad, so one index means one promotion
    // in both lists: 0 is adImage1 with houseAd1Package. Add or reorder promotions in the array,
    // not in either list.
    for (const Promotion& promo : promotions) controller.url_ad.push_back(settings.getString(promo.packageSetting));
    panel.setActive(false);
}

void rateWindow(engine::SceneObject& host, const platform::Settings& settings) {
    auto& controller = host.addComponent<rateControl>();
    controller.storeDetailsLink = settings.getString("androidStoreDetailsLink");
    controller.ratePackage = settings.getString("ratePackage");
    engine::SceneObject& window = dimmedPanel(host, "PanelRate");
    engine::Image& card =
        ui::image(window, "card", {0.f, 0.f}, {400.f, 380.f}, engine::ShapeKind::RoundedRect, ui::kPanel, 0.12f);
    card.setRaycastTarget(true);
    engine::SceneObject& body = card.sceneObject();
    for (int i = 0; i < 5; ++i) {
        // Decoration: plain images with no binding, at x = -100 to 100 in steps of 50, which
        // leaves 8 between stars 42 wide.
        ui::image(body, "star", {-100.f + 50.f * static_cast<float>(i), 120.f}, {42.f, 42.f}, engine::ShapeKind::Star,
                  ui::kAccent);
    }
    ui::label(body, "rateTitle", {0.f, 60.f}, {360.f, 50.f}, 28, "", ui::kTextLight)
        .sceneObject()
        .addComponent<TextLocalizer>("rateTitle");
    ui::label(body, "rateBody", {0.f, -5.f}, {360.f, 70.f}, 20, "", ui::kTextLight)
        .sceneObject()
        .addComponent<TextLocalizer>("rateBody");
    ui::bindClick(ui::button(body, "btnRate", {0.f, -85.f}, {240.f, 64.f}, "btnRate"), controller, &rateControl::goRate);
    // Its lower edge is at -181, 9 above the card's at -190, so another row needs a taller card.
    ui::bindClick(ui::button(body, "btnLater", {0.f, -155.f}, {200.f, 52.f}, "btnLater", ui::kPanel), controller,
                  &rateControl::closeRate);
    controller.window_rate = &window;
    window.setActive(false);
}

// The rank button opts in to the leaderboard; once the player is signed in,
// their picture takes its face, the one place in the crowded top row with
// room for it.
void rankButton(engine::SceneObject& canvas, const platform::Settings& settings) {
    engine::SceneObject& host = canvas.engine().createObject("RankControls", &canvas);
    // With no size and no image the host takes no presses, and as it sits at the canvas centre,
    // the button's position reads as canvas coordinates.
    host.addComponent<engine::RectTransform>().setSize({0.f, 0.f});
    auto& controls = host.addComponent<basicControl>();
    controls.socialPageLink = settings.getString("socialPageLink");
    engine::Button& rank = ui::button(host, "btnRank", {80.f, 330.f}, {84.f, 84.f}, "");
    rank.sceneObject().getComponent<engine::Image>()->setShape(engine::ShapeKind::Circle);
    rank.sceneObject().getComponentInChildren<engine::Text>()->setText("#1");
    ui::label(rank.sceneObject(), "caption", {0.f, -62.f}, {160.f, 32.f}, 20)
        .sceneObject()
        .addComponent<TextLocalizer>("btnRank");
    ui::bindClick(rank, controls, &basicControl::rankButtonOn);

    // Drawn over the button's glyph; small enough that a square picture's
    // corners stay inside the round face.
    engine::SceneObject& frame = canvas.engine().createObject("myImage", &rank.sceneObject());
    // Half the diagonal of a 58 square is about 41, just inside the button's radius of 42; a
    // square of 60 would already stick out.
    frame.addComponent<engine::RectTransform>().setSize({58.f, 58.f});
    auto& picture = frame.addComponent<engine::RawImage>();
    picture.setRaycastTarget(false);
    // The surviving game-services component keeps it, whichever scene made it.
    engine::SceneObject* services = adControl::adControlS ? &adControl::adControlS->sceneObject() : nullptr;
    // Covers the case where adControlS is not set. If no object or no PlayService is found, the
    // button keeps its "#1" face.
    if (!services) services = canvas.engine().find(ServiceManagerObject::kName);
    if (PlayService* play = services ? services->getComponent<PlayService>() : nullptr) play->showPictureIn(picture);
}

}  // namespace

engine::SceneObject& ServiceManagerObject::build(engine::Engine& engine, const platform::Settings& settings) {
    engine::SceneObject& object = engine.createObject(kName);
    auto& ads = object.addComponent<adControl>();
    ads.dataReset = settings.getBool("dataReset");
    ads.appId = settings.getString("adNetworkAppId");
    ads.rewardId = settings.getString("adRewardedUnitId");
    ads.bannerId = settings.getString("adBannerUnitId");
    ads.interstitialId = settings.getString("adInterstitialUnitId");
    ads.isTest = settings.getBool("adIsTest");
    ads.deviceId = settings.getString("adTestDeviceId");
    ads.ovrelAdsId = settings.getString("ovrelAdsId");
    ads.adCount = settings.getInt("adCount");
    ads.cursorTexture = settings.getString("cursorTexture");
    ads.customCursorOn = settings.getBool("customCursorOn");
    ads.storeDetailsLink = settings.getString("androidStoreDetailsLink");
    ads.siblingPackage = settings.getString("siblingAppPackage");
    // PlayService must share the object with adControl, since rankButton reaches it through the
    // scene object of adControlS.
    object.addComponent<PlayService>().leaderBoardId = settings.getString("leaderBoardId");
    return object;
}

void ServiceManagerObject::buildMenuParts(engine::SceneObject& canvas, const platform::Settings& settings) {
    // Made before Promotions, so both windows are drawn over the rank button when they open.
    rankButton(canvas, settings);
    engine::SceneObject& promotions = canvas.engine().createObject("Promotions", &canvas);
    promotions.addComponent<engine::RectTransform>().setSize(kFullScreen);
    houseAdPanel(promotions, settings);
    // Built second, so the rate window lies over the house ad if both are open.
    rateWindow(promotions, settings);
}

}  // namespace onestroke
