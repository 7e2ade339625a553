#include "states/PlayState.hpp"

#include "app/ActionNames.hpp"
#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/AudioManager.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "app/PlayerSettings.hpp"
#include "app/RecordStore.hpp"
#include "app/SoundLevels.hpp"
#include "app/StateNames.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/GardenRules.hpp"
#include "gameplay/IconLayout.hpp"
#include "gameplay/PlantAICmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "level/LevelTuning.hpp"
#include "level/MapLoader.hpp"
#include "level/ObjectFactory.hpp"
#include "physics/PhysicsManager.hpp"
#include "platform/GameFolder.hpp"
#include "platform/TimeSource.hpp"
#include "scene/CameraCmp.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/ObjectType.hpp"
#include "scene/RenderManager.hpp"
#include "states/LevelChoice.hpp"
#include "states/ScreenKit.hpp"

#include <algorithm>
#include <filesystem>

namespace loam {

Clock survivalClock(Clock::Counts::PlayTime);
std::optional<RecordedGame> finishedGame;
std::optional<Medals> finishedMedals;

int wholeSecondsSurvived()
{
    return static_cast<int>(survivalClock.getElapsedTime().asSeconds());
}

namespace {

const std::string kSoundFolder = GameFolder::asset("Sounds/");

void useBuffer(SoundEffect& sound, const std::string& key, float volume)
{
    // A sound whose buffer failed to load stays silent.
    sound.setBuffer(AssetManager::getInstance().getSoundBuffer(key));
    sound.setVolume(volume);
    sound.setPitchSpread(SoundLevel::PitchSpread);
}

sf::Vector2f centreOf(const GameObject& object)
{
    return object.getPosition() + object.getCenterOffset();
}

/// A new press starts its sound afresh; while the key stays held the sound
/// plays through instead, since one restarted in every frame is never heard.
void playFor(SoundEffect& sound, bool newPress)
{
    if (newPress)
        sound.play();
    else
        sound.keepPlaying();
}

/// Calls `act` with every live object of `type` whose squared distance to
/// `from` is below `limit` and its T; objects without a T are passed over.
template <typename T, typename Act>
void forEachObjectInRange(ObjectType type, const GameObject& from, float limit, Act act)
{
    for (const auto& object : GameObjectManager::getInstance().getLiveObjectsByType(type)) {
        if (PlayState::distanceSquared(from, *object) >= limit)
            continue;
        if (const auto component = object->getComponent<T>())
            act(object, *component);
    }
}

/// forEachObjectInRange, for a rule that needs only the T.
template <typename T, typename Act>
void forEachInRange(ObjectType type, const GameObject& from, float limit, Act act)
{
    forEachObjectInRange<T>(
        type, from, limit, [&act](const std::shared_ptr<GameObject>&, T& component) { act(component); });
}

/// The reach marks under the objects, where the map has its depth-sorted "Objects" layer, and the
/// effects over everything the map draws.
const char* const kReachLayer = "reach";
const char* const kDeedsLayer = "deeds";

}

float PlayState::distanceSquared(const GameObject& a, const GameObject& b)
{
    const sf::Vector2f d = a.getPosition() - b.getPosition();
    return static_cast<float>(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y);
}

std::string PlayState::levelFileName()
{
    return LevelChoice::getInstance().getLevelName();
}

PlayState::PlayState()
    : deedsShown(std::make_shared<GameObject>("DeedsShown"))
    , reachMarks(std::make_shared<ReachMarks>(*deedsShown, RenderManager::getInstance().getWindow()))
    , deedEffects(std::make_shared<DeedEffects>(*deedsShown, RenderManager::getInstance().getWindow()))
{
}

PlayState::~PlayState()
{
    // The plants' bangs must not reach a state that is gone.
    PlantAICmp::onBlast(nullptr);
}

void PlayState::init()
{
    loadAssets();
    finishedGame.reset();
    finishedMedals.reset();
    paused = false;
    resumed = false;
    petting = HoldOrToggle();
    refilling = HoldOrToggle();
    pauseMenu.reset();
    // A change in the options while paused is for the next game: this one keeps the pace it began at.
    pace = PlayerSettings::getInstance().get().pace;
    TimeSource::releasePlay();
    survivalClock.restart();
    loadLevel();
    addDeedLayers();
    startMusicAndSounds();
    hints.start(plantsAtStart);
    lossNotice.start(plantsAtStart);
    captions.start();
    PlantAICmp::onBlast([this](const GameObject& plant) { heardBlast(plant); });
    hud.alert(false);
    showHud(GameObjectManager::getInstance().getGameObjectsByType(ObjectType::Plant).size());
}

void PlayState::loadAssets()
{
    AssetManager& assets = AssetManager::getInstance();
    loadFont();
    assets.loadMusic(MusicKey::Garden, kSoundFolder + "garden-tune.mp3");
    assets.loadMusic(MusicKey::GardenUrgent, kSoundFolder + "garden-urgent.mp3");
    assets.loadSoundBuffer(SoundKey::Explosion, kSoundFolder + "hq-explosion-6288.mp3");
    assets.loadSoundBuffer(SoundKey::Axe, kSoundFolder + "axe-slash-1-106748.mp3");
    assets.loadSoundBuffer(SoundKey::Pet, kSoundFolder + "seHm.mp3");
    assets.loadSoundBuffer(SoundKey::Water, kSoundFolder + "splash-6213.mp3");
    assets.loadSoundBuffer(SoundKey::Cow, kSoundFolder + "animalhowling-107316.mp3");
}

void PlayState::loadLevel()
{
    const MapLoader::Level level = LevelChoice::getInstance().takeLevel();
    medals = Medals::of(level.map);
    MapLoader::buildLevel(
        level, [](const TiledObject& object, const TiledLayer& layer) { ObjectFactory::createObject(object, layer); });
    LevelTuning::applyPace(level.map, pace);
    plantsAtStart = GameObjectManager::getInstance().getGameObjectsByType(ObjectType::Plant).size();
    hadPlants = plantsAtStart > 0;
}

void PlayState::startMusicAndSounds()
{
    AssetManager& assets = AssetManager::getInstance();
    AudioManager& audio = AudioManager::getInstance();
    // The two start together and are of lengths that divide, so the drums stay on the beat.
    if (const auto tune = assets.getMusic(MusicKey::Garden)) {
        tune->setLoop(true);
        audio.play(tune, SoundLevel::GardenMusic);
        if (const auto drums = assets.getMusic(MusicKey::GardenUrgent)) {
            drums->setLoop(true);
            audio.playAlong(drums, SoundLevel::GardenUrgent, false);
        }
    }
    useBuffer(waterSound, SoundKey::Water, SoundLevel::Water);
    useBuffer(petSound, SoundKey::Pet, SoundLevel::Pet);
    useBuffer(axeSound, SoundKey::Axe, SoundLevel::Axe);
    followWithSound(GameObjectManager::getInstance().getGameObject(kPlayerId).get());
}

void PlayState::followWithSound(const GameObject* player)
{
    AudioManager& audio = AudioManager::getInstance();
    if (player)
        audio.placeListener(centreOf(*player));
    bool warned = false;
    for (const auto& plant : GameObjectManager::getInstance().getLiveObjectsByType(ObjectType::Plant)) {
        if (const auto ai = plant->getComponent<PlantAICmp>(); ai && ai->state != PlantAICmp::Wandering)
            warned = true;
    }
    audio.fadeLayer(AssetManager::getInstance().getMusic(MusicKey::GardenUrgent), warned);
}

void PlayState::addDeedLayers()
{
    RenderManager& render = RenderManager::getInstance();
    reachMarks->clear();
    deedEffects->clear();
    deedEffects->init();

    // A layer added after the map's, with the order of the one below "Objects", is drawn after
    // that one and before the objects.
    int top = 0;
    int objects = 0;
    bool hasObjects = false;
    for (const RenderManager::Layer& layer : render.getLayers()) {
        top = std::max(top, layer.order);
        if (layer.name == "Objects") {
            objects = layer.order;
            hasObjects = true;
        }
    }
    render.addLayer(kReachLayer, hasObjects ? objects - 1 : top, false);
    render.addToLayer(kReachLayer, reachMarks);
    render.addLayer(kDeedsLayer, top + 1, false);
    render.addToLayer(kDeedsLayer, deedEffects);
}

void PlayState::exit()
{
    // After a shutdown the loop still updates this state against the emptied
    // registries: that must not read as a garden that lost its last plants.
    hadPlants = false;
    paused = false;
    pauseMenu.close();
    PlantAICmp::onBlast(nullptr);
    GameState::exit();
}

void PlayState::draw()
{
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    ScreenKit::drawLayers(window);
    drawHud(window);
    window.display();
}

void PlayState::drawHud(sf::RenderWindow& window)
{
    const auto font = getFont();
    if (!font)
        return;
    const sf::View world = window.getView();
    window.setView(DesignSpace::view(window.getSize()));
    // While paused the garden is under the menu: no arrow points into it.
    if (paused)
        arrows.clear();
    else
        arrows.aim(window, world);
    arrows.draw(window);
    hud.draw(window, *font);
    lossNotice.draw(window, *font);
    if (!paused) {
        const sf::FloatRect farmer = Hints::farmerOnScreen(window, world);
        hints.draw(window, *font, farmer);
        captions.draw(window, *font, hints.shown() ? Hints::place(farmer) : sf::FloatRect());
    }
    if (paused)
        pauseMenu.draw(window, *font);
    window.setView(world);
}

void PlayState::update(float deltaTime)
{
    // A pad speaks through no window event: its pause button and its unplugging are asked for here.
    InputManager& input = InputManager::getInstance();
    if (!pauseMenu.isOptionsOpen() && input.wasPadPressed(ActionName::Pause))
        setPaused(!paused);
    if (input.wasPadLost())
        setPaused(true);
    if (paused) {
        // Whatever the menu does, this update's garden stands still, and after Quit it is gone.
        updatePauseMenu();
        return;
    }
    if (standsStill())
        return;

    GameObjectManager& objects = GameObjectManager::getInstance();
    objects.update(deltaTime);

    PhysicsManager& physics = PhysicsManager::getInstance();
    physics.clearTriggerContacts();
    physics.findCollisions();
    IconLayout::arrange(objects.getLiveObjectsByType(ObjectType::Plant));

    const std::size_t plantsLeft = objects.getGameObjectsByType(ObjectType::Plant).size();
    if (checkEndOfGame(plantsLeft))
        return;

    deeds = {};
    const auto player = objects.getGameObject(kPlayerId);
    if (player) {
        water(player);
        petOrSwingAxe(player);
    }
    letCowsEat();
    refillAtTrigger();
    followWithSound(player.get());
    markReach(player.get());
    deedEffects->forgetPast();
    showHud(plantsLeft);
    hints.update(hints.look(plantsLeft, deeds));
    lossNotice.update(plantsLeft);
    hud.alert(lossNotice.isShown());
}

void PlayState::handleEvent(const sf::Event& event)
{
    InputManager& input = InputManager::getInstance();
    switch (event.type) {
    case sf::Event::LostFocus:
        setPaused(true);
        break;
    case sf::Event::KeyPressed:
        // Over the options the pause key is a key like any other: it may be the one being chosen.
        if (!pauseMenu.isOptionsOpen() && input.isNewPress(event, ActionName::Pause))
            setPaused(!paused);
        break;
    default:
        break;
    }
}

void PlayState::updatePauseMenu()
{
    const auto chosen = pauseMenu.update();
    if (chosen == PauseMenu::Choice::Resume) {
        // The click that resumes is spent on that: neither the tool nor the axe rule sees it held.
        InputManager& input = InputManager::getInstance();
        for (const int button : input.keysOf(ActionName::LeftClick))
            input.setMouseDown(button, false);
        // Nor is Space or the pad's A, which may have pressed Resume, a press of the can, nor the
        // pad's B, which goes back to play, a swing of the axe.
        spaceHeld = true;
        leftClickHeld = true;
        setPaused(false);
    } else if (chosen == PauseMenu::Choice::Quit) {
        quitToStart();
    }
}

void PlayState::quitToStart()
{
    // A game left unfinished is no record: nothing is written, and its held sounds end with it.
    waterSound.stop();
    petSound.stop();
    axeSound.stop();
    GameStateManager::getInstance().setState(StateName::Menu);
}

bool PlayState::standsStill()
{
    // resumed is used up by a single call: after a resume, the first update returns early and the
    // second one runs.
    const bool still = paused || resumed;
    resumed = false;
    return still;
}

void PlayState::setPaused(bool pause)
{
    if (pause == paused)
        return;
    paused = pause;
    resumed = !pause;
    if (pause) {
        pauseMenu.open();
        TimeSource::holdPlay();
        AudioManager::getInstance().pauseAll();
    } else {
        TimeSource::releasePlay();
        AudioManager::getInstance().resumeAll();
    }
}

bool PlayState::checkEndOfGame(std::size_t plantsLeft)
{
    // Also when the last plants all go in one frame: an empty garden is lost too.
    if (!hadPlants || !GardenRules::isLost(plantsLeft))
        return false;
    // The garden is over: play time stops, so the end screen reads the time recorded. Its sounds
    // fade rather than stop, and the bang that ended it rings out.
    TimeSource::holdPlay();
    AudioManager::getInstance().fadeOutEffects();
    recordGame();
    GameStateManager::getInstance().setState(StateName::End);
    return true;
}

void PlayState::recordGame()
{
    finishedGame = RecordStore().add({wholeSecondsSurvived(), RecordStore::now(), levelFileName(), pace});
    finishedMedals = medals;
}

void PlayState::showHud(std::size_t plantsLeft)
{
    HudNumbers numbers;
    numbers.seconds = wholeSecondsSurvived();
    numbers.plantsLeft = plantsLeft;
    numbers.plants = plantsAtStart;
    numbers.plantsNeeded = GardenRules::kFewestPlants;
    numbers.pace = pace;
    if (const auto player = GameObjectManager::getInstance().getGameObject(kPlayerId)) {
        if (const auto can = player->getComponent<WaterNotiCmp>()) {
            numbers.charges = can->getCharges();
            numbers.capacity = can->getCapacity();
        }
    }
    hud.show(numbers);
}

void PlayState::water(const std::shared_ptr<GameObject>& player)
{
    const bool space = InputManager::getInstance().isKeyDown(ActionName::Space, 1);
    spacePressed = space && !spaceHeld;
    const auto can = player->getComponent<WaterNotiCmp>();
    if (spacePressed && can && can->getCharges() >= 1) {
        can->setCharges(can->getCharges() - 1);
        waterSound.placeAt(centreOf(*player));
        waterSound.play();
        bool reached = false;
        forEachObjectInRange<PlantCmp>(ObjectType::Plant, *player, GardenRules::kReachSq,
            [this, &reached](const std::shared_ptr<GameObject>& plant, PlantCmp& needs) {
                reached = true;
                needs.water = needs.refillValue;
                deedEffects->watered(plant);
            });
        // The charge is spent all the same: the player sees where it went.
        if (!reached)
            deedEffects->spilled(player);
        deedEffects->chargeSpent(player, *can);
    } else if (spacePressed && can) {
        captions.heard(Captions::Sound::CanEmpty);
    }
    spaceHeld = space;
}

void PlayState::petOrSwingAxe(const std::shared_ptr<GameObject>& player)
{
    InputManager& input = InputManager::getInstance();

    const bool petKey = input.isKeyDown(ActionName::Pet, 1);
    const bool petPressed = petKey && !petHeld;
    petHeld = petKey;
    const bool pet = petting.update(input.holdsToPet(), petKey, petPressed);
    if (pet) {
        bool petted = false;
        forEachObjectInRange<PlantCmp>(ObjectType::Plant, *player, GardenRules::kReachSq,
            [this, &petted](const std::shared_ptr<GameObject>& plant, PlantCmp& needs) {
                petted = true;
                needs.heart = needs.refillValue;
                deedEffects->petted(plant);
            });
        deeds.petted = petted;
        if (petted) {
            petSound.placeAt(centreOf(*player));
            playFor(petSound, petPressed);
        }
        // Walking away from the plants ends a petting that no longer needs the key held.
        else
            petting.stop();
        return;
    }

    if (!input.isMouseDown(ActionName::LeftClick) && !input.isKeyDown(ActionName::Axe, 1)) {
        leftClickHeld = false;
        return;
    }
    if (leftClickHeld)
        return;
    leftClickHeld = true;
    axeSound.placeAt(centreOf(*player));
    axeSound.play();
    forEachObjectInRange<CowAICmp>(ObjectType::Cow, *player, GardenRules::kReachSq,
        [this](const std::shared_ptr<GameObject>& cow, CowAICmp& behaviour) {
            deeds.swungAtCow = true;
            behaviour.requestShoo();
            deedEffects->sentHome(*cow, behaviour.home);
        });
}

void PlayState::letCowsEat()
{
    if (!cowEating)
        return;
    for (const auto& cow : GameObjectManager::getInstance().getLiveObjectsByType(ObjectType::Cow)) {
        if (!cow->getComponent<CowAICmp>())
            continue;
        forEachInRange<PlantCmp>(ObjectType::Plant, *cow, 4.f * GardenRules::kReachSq, [this, &cow](PlantCmp& needs) {
            petSound.placeAt(centreOf(*cow));
            petSound.keepPlaying();
            captions.heard(Captions::Sound::CowEating);
            needs.beingEaten = true;
        });
    }
}

void PlayState::refillAtTrigger()
{
    // Nothing below changes the contacts, so the table is read in place rather than copied.
    const auto& contacts = PhysicsManager::getInstance().getTriggerContacts();
    const InputManager& input = InputManager::getInstance();
    bool atWater = false;
    for (const auto& [trigger, other] : contacts) {
        if (trigger->getType() != ObjectType::WaterTrigger || other->getType() != ObjectType::Player)
            continue;
        atWater = true;
        if (!refilling.update(input.holdsToRefill(), input.isKeyDown(ActionName::Space, 1), spacePressed))
            continue;
        waterSound.placeAt(centreOf(*other));
        playFor(waterSound, spacePressed);
        if (const auto can = other->getComponent<WaterNotiCmp>()) {
            const int before = can->getCharges();
            can->setCharges(can->getCapacity());
            if (before < can->getCapacity())
                captions.heard(Captions::Sound::CanFull);
            deeds.refilled = true;
            if (const auto farmer = GameObjectManager::getInstance().getGameObject(other->getId()))
                deedEffects->canFilled(farmer, *can, before);
        }
    }
    // Leaving the water ends a refill that no longer needs space held.
    if (!atWater)
        refilling.stop();
}

void PlayState::heardBlast(const GameObject& plant)
{
    // Without the farmer's camera nothing is out of sight.
    const auto player = GameObjectManager::getInstance().getGameObject(kPlayerId);
    const auto camera = player ? player->getComponent<CameraCmp>() : nullptr;
    if (!camera) {
        captions.heard(Captions::Sound::PlantExploded);
        return;
    }
    const sf::View& view = camera->getView();
    captions.heardBlast(plant.getPosition() + plant.getCenterOffset(),
        sf::FloatRect(view.getCenter() - view.getSize() / 2.f, view.getSize()));
}

void PlayState::markReach(const GameObject* player)
{
    reachMarks->clear();
    if (!player)
        return;
    // The same rule and reach as the pet, the can and the axe.
    forEachObjectInRange<PlantCmp>(ObjectType::Plant, *player, GardenRules::kReachSq,
        [this](const std::shared_ptr<GameObject>& plant, PlantCmp&) {
            reachMarks->mark(ReachMarks::Kind::Plant, *plant);
        });
    forEachObjectInRange<CowAICmp>(ObjectType::Cow, *player, GardenRules::kReachSq,
        [this](const std::shared_ptr<GameObject>& cow, CowAICmp&) { reachMarks->mark(ReachMarks::Kind::Cow, *cow); });
}

}
