/*
 * Runs the options as two pages of rows, the settings and the controls, over one set of
 * MenuButtons. update() reads the input and passes a row and a step to choose(), which hands the
 * edit to PlayerSettings or Rebinding, turns the page or closes the panel. One row number serves
 * throughout: it is the index in the buttons, in rowAreas(), in rows() and in the choose methods,
 * so these must agree. firstRow is the scroll position, which followFocus() brings back in line
 * after the focus or the layout changes. While `waiting` holds an action, updateWait() takes the
 * input instead. The words are rebuilt from the current settings each time, and snapshot()
 * compares them to tell whether to redraw.
 */
#include "states/OptionsPanel.hpp"

#include "app/ActionNames.hpp"
#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/Bindings.hpp"
#include "app/InputManager.hpp"
#include "app/InputNames.hpp"
#include "app/PlayerSettings.hpp"
#include "platform/GameFolder.hpp"
#include "platform/Translation.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/DrawStats.hpp"
#include "states/BindingNames.hpp"
#include "states/Palette.hpp"
#include "states/Rebinding.hpp"
#include "states/ScreenKit.hpp"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace loam {
namespace {

// The panel at the "normal" text size; it widens with its words up to the widest it may be, and
// shows as many rows as fit between its title and its help line.
constexpr float kAreaTop = 50.f;
// Not scaled with the text size: larger words leave fewer rows in view, and the rest is reached by
// scrolling.
constexpr float kAreaHeight = 980.f;
constexpr float kAreaWidth = 1200.f;
constexpr float kWidest = 1840.f;
constexpr float kFirstRow = 100.f;
constexpr float kRowHeight = 48.f;
// From one row's top to the next, which leaves 56 - 48 = 8 between two rows.
constexpr float kRowPitch = 56.f;
constexpr float kRowInset = 40.f;
/// From the top of a row to the top of its words' capitals.
constexpr float kRowWords = 13.f;
/// The help line's capitals above the panel's bottom, and the room for the notice above that.
constexpr float kHelpLine = 48.f;
constexpr float kNoticeRoom = 40.f;
constexpr unsigned kRowSize = 30;
constexpr int kVolumeStep = 10;
const char* const kSoundKey = SoundKey::OptionsLevel;
const std::string kSoundPath = GameFolder::asset("Sounds/seHm.mp3");

const sf::Color kPanelFill(16, 24, 14, 248);
/// Laid over the screen beneath, so that the panel stands out from it.
const sf::Color kShade(0, 0, 0, 110);
const sf::Color kRowFill = Palette::kButtonFill;
const sf::Color kEdgeColour = Palette::kPanelEdge;
const sf::Color kInk = Palette::kPanelInk;
const sf::Color kValueInk(255, 226, 140, 255);

Lettering ink(sf::Color colour, bool centred)
{
    Lettering look;
    look.fill = colour;
    look.outlineThickness = 0.f;
    look.centred = centred;
    return look;
}

/// "" for the system's, then each language the game speaks.
std::vector<std::string> languageChoices()
{
    // The system's entry must stay first: chooseMain() falls back to index 0 for a language that
    // is not in the list.
    std::vector<std::string> codes {""};
    for (const Translation::Language& language : Translation::languages())
        codes.push_back(language.code);
    return codes;
}

std::string volumeText(int volume)
{
    return "< " + std::to_string(volume) + " >";
}

// Choosing takes 95 to 100 and then 100 to 0. The right arrow also takes 95 to 100 but stays
// there, and the left arrow takes 5 to 0.
int steppedVolume(int volume, int step)
{
    // Choosing the row (step 0) goes up, and round from 100 to 0; the arrows stop at the ends.
    if (step == 0)
        return volume >= 100 ? 0 : std::min(volume + kVolumeStep, 100);
    return std::clamp(volume + step * kVolumeStep, 0, 100);
}

int steppedPace(int pace, int step)
{
    const auto& paces = Settings::paces;
    const long count = static_cast<long>(std::size(paces));
    // A pace that is not in the list gives `at` equal to `count`. The remainder and the clamp
    // below still keep the index inside the array; either arrow then lands on the last pace.
    const long at = std::find(std::begin(paces), std::end(paces), pace) - std::begin(paces);
    // Choosing the row goes round, from the full pace to the slowest; the arrows stop at the ends.
    if (step == 0)
        return paces[(at + 1) % count];
    return paces[std::clamp(at + step, 0L, count - 1)];
}

std::string holdText(bool hold)
{
    return hold ? tr("Hold") : tr("Toggle");
}

std::string onOff(bool on)
{
    return on ? tr("On") : tr("Off");
}

// Codes without a name are left out and a label shared by several codes appears once. Two labels
// are joined by " / ", and an action with none reads "-".
std::string padLabels(const std::string& action)
{
    std::vector<std::string> labels;
    for (const int code : InputManager::getInstance().padButtonsOf(action)) {
        const std::string label = padButtonName(code);
        if (!label.empty() && std::find(labels.begin(), labels.end(), label) == labels.end())
            labels.push_back(label);
    }
    if (labels.empty())
        return "-";
    std::string joined = labels.front();
    for (std::size_t index = 1; index < labels.size(); ++index)
        joined += " / " + labels[index];
    return joined;
}

void change(const std::function<void(Settings&)>& edit)
{
    PlayerSettings::getInstance().change(edit);
}

// The order in which the "Text size" row goes round. Unlike the volumes and the pace, its arrows
// do not stop at the ends.
const TextSize kTextSizes[] = {TextSize::Normal, TextSize::Large, TextSize::Largest};

std::string textSizeText(TextSize size)
{
    // TRANSLATORS: the choices of the options' "Text size" row.
    switch (size) {
    case TextSize::Large:
        return tr("Large");
    case TextSize::Largest:
        return tr("Largest");
    // Leaves the switch for the return below, so that a value outside the three sizes also reads
    // as "Normal".
    case TextSize::Normal:
        break;
    }
    return tr("Normal");
}

/// How much wider than at the "normal" text size the panel and its columns are.
float widening(const sf::FloatRect& panel)
{
    // The columns are scaled by this and not by ScreenText::sized, because the panel stops
    // widening at kWidest: the factor runs from 1200 / 1200 = 1 to 1840 / 1200, about 1.53.
    return panel.width / kAreaWidth;
}

float firstRowTop(const sf::FloatRect& panel)
{
    return panel.top + ScreenText::sized(kFirstRow);
}

}

std::size_t OptionsPanel::resetRow()
{
    // The actions take the first rows, in the order of Bindings::actions(). With nine of them they
    // would be rows 0 to 8, the reset row 9 and Back row 10.
    return Bindings::actions().size();
}

std::size_t OptionsPanel::controlsBackRow()
{
    return resetRow() + 1;
}

std::string OptionsPanel::actionName(const std::string& action)
{
    // TRANSLATORS: the actions on the controls page, beside their keys.
    if (action == ActionName::Up)
        return tr("Walk up");
    if (action == ActionName::Down)
        return tr("Walk down");
    if (action == ActionName::Left)
        return tr("Walk left");
    if (action == ActionName::Right)
        return tr("Walk right");
    if (action == ActionName::Pet)
        return tr("Pet");
    if (action == ActionName::Space)
        return tr("Water / refill");
    if (action == ActionName::Axe)
        return tr("Swing the axe");
    if (action == ActionName::Pause)
        return tr("Pause");
    if (action == ActionName::Mute)
        return tr("Sound on / off");
    // An action without words of its own shows its internal name, so its row is still readable and
    // can be bound.
    return action;
}

void OptionsPanel::open()
{
    opened = true;
    waiting.reset();
    noticeText.clear();
    drawn.forget();
    AssetManager& assets = AssetManager::getInstance();
    if (!assets.getSoundBuffer(kSoundKey))
        assets.loadSoundBuffer(kSoundKey, kSoundPath);
    // An sf::Sound only refers to its buffer, so the panel holds a share of it for as long as the
    // sound may play. If loading failed the sound is left without a buffer and the panel works
    // silently.
    soundBuffer = assets.getSoundBuffer(kSoundKey);
    if (soundBuffer)
        sound.setBuffer(*soundBuffer);
    else
        sound.resetBuffer();
    showPage(Page::Main, MusicRow);
}

void OptionsPanel::close()
{
    opened = false;
    waiting.reset();
    // Stopped and detached before the panel's share of the buffer is given up, so that the sound
    // does not refer to a buffer that may be gone.
    sound.stop();
    sound.resetBuffer();
    soundBuffer.reset();
}

void OptionsPanel::showPage(Page page, std::size_t focus)
{
    shownPage = page;
    firstRow = 0;
    // The page and firstRow must be set before this, as rowAreas() reads both. setButtons() also
    // puts the focus on the first button and forgets a spent click, so the focus and
    // spendHeldClick() have to come after it.
    buttons.setButtons(rowAreas());
    buttons.focus(focus);
    followFocus();
    // The click that turned the page would otherwise press the row that now lies under it.
    buttons.spendHeldClick();
}

std::size_t OptionsPanel::rowCount() const
{
    return shownPage == Page::Main ? static_cast<std::size_t>(MainRows) : controlsBackRow() + 1;
}

sf::FloatRect OptionsPanel::area() const
{
    // The controls page is always at its widest, for its two columns of values; the main page
    // starts at 1200 and grows with the words up to the same limit.
    const float width = shownPage == Page::Controls ? kWidest : std::min(ScreenText::sized(kAreaWidth), kWidest);
    return {(static_cast<float>(DesignSpace::width) - width) / 2.f, kAreaTop, width, kAreaHeight};
}

std::size_t OptionsPanel::rowsShown() const
{
    const sf::FloatRect panel = area();
    const float bottom = panel.top + panel.height - ScreenText::sized(kHelpLine + kNoticeRoom);
    // The last row needs no gap after it, so one gap is added back. At the "normal" size the
    // bottom is 1030 - 88 = 942 and the first row is at 150, giving 942 - 150 + 8 = 800, and 800 /
    // 56 rounds down to 14 rows.
    const float room = bottom - firstRowTop(panel) + ScreenText::sized(kRowPitch - kRowHeight);
    // At least one row, however large the words: followFocus() and moreBelowArea() subtract from
    // this count or from sums with it.
    return std::max<std::size_t>(1, static_cast<std::size_t>(room / ScreenText::sized(kRowPitch)));
}

std::vector<sf::FloatRect> OptionsPanel::rowAreas() const
{
    const sf::FloatRect panel = area();
    const std::size_t shown = rowsShown();
    std::vector<sf::FloatRect> areas;
    for (std::size_t row = 0; row < rowCount(); ++row) {
        if (row < firstRow || row >= firstRow + shown) {
            // A row scrolled out keeps its place in the list as an empty rectangle, so that
            // indices still match rows. It contains no point, so the pointer cannot reach it, and
            // lines() and draw() skip it by its zero width.
            areas.emplace_back();
            continue;
        }
        areas.emplace_back(panel.left + kRowInset,
            firstRowTop(panel) + ScreenText::sized(static_cast<float>(row - firstRow) * kRowPitch),
            panel.width - 2.f * kRowInset, ScreenText::sized(kRowHeight));
    }
    return areas;
}

sf::FloatRect OptionsPanel::moreAboveArea() const
{
    if (firstRow == 0)
        return {};
    const sf::FloatRect panel = area();
    // In the margin right of the rows, from 38 to 4 units inside the panel's edge; the rows end at
    // 40, so a click on the mark does not hit a row as well.
    return {panel.left + panel.width - kRowInset + 2.f, firstRowTop(panel), kRowInset - 6.f, ScreenText::sized(kRowHeight)};
}

sf::FloatRect OptionsPanel::moreBelowArea() const
{
    const std::size_t shown = rowsShown();
    // Nothing lies below, so the mark is empty: it is not drawn and takes no click.
    if (firstRow + shown >= rowCount())
        return {};
    const sf::FloatRect panel = area();
    const float top = firstRowTop(panel) + ScreenText::sized(static_cast<float>(shown - 1) * kRowPitch);
    return {panel.left + panel.width - kRowInset + 2.f, top, kRowInset - 6.f, ScreenText::sized(kRowHeight)};
}

void OptionsPanel::followFocus()
{
    // Scrolls just far enough to show the focused row. With 8 of 14 rows in view from row 0, a
    // focus on row 9 gives firstRow = 9 + 1 - 8 = 2, so rows 2 to 9 show.
    const std::size_t shown = rowsShown();
    const std::size_t focus = buttons.focused();
    if (focus < firstRow)
        firstRow = focus;
    else if (focus >= firstRow + shown)
        firstRow = focus + 1 - shown;
    // Leaves no empty space at the end when more rows fit than before, as after a smaller text
    // size: 14 rows with 10 in view start at row 4 at the latest.
    firstRow = std::min(firstRow, rowCount() > shown ? rowCount() - shown : 0);
    // Done even when nothing scrolled, because a new text size alters the rows' heights.
    // moveButtons() keeps the focus and a held click, which setButtons() would lose.
    buttons.moveButtons(rowAreas());
}

void OptionsPanel::updateMoreMarks()
{
    InputManager& input = InputManager::getInstance();
    const bool down = input.isMouseDown(ActionName::LeftClick);
    // Only the update in which the button goes down counts, so holding it on a mark moves one row
    // and not one per frame.
    const bool clicked = down && !moreClickWasDown;
    moreClickWasDown = down;
    sf::RenderWindow* window = input.getWindow();
    if (!clicked || !window)
        return;
    const std::optional<sf::Vector2f> pointer
        = DesignSpace::toDesign(sf::Mouse::getPosition(*window), window->getSize());
    if (!pointer)
        return;
    // A mark moves the focus by one row, and followFocus() scrolls once the focus leaves the rows
    // in view. From the middle of the list the first clicks therefore move only the outline.
    if (moreAboveArea().contains(*pointer) && buttons.focused() > 0)
        buttons.focus(buttons.focused() - 1);
    else if (moreBelowArea().contains(*pointer))
        buttons.focus(buttons.focused() + 1);
}

void OptionsPanel::update()
{
    if (!opened)
        return;
    // Before any menu input is read: the key being bound might be one that moves the focus or
    // presses a row.
    if (waiting) {
        updateWait();
        return;
    }
    InputManager& input = InputManager::getInstance();
    clickWasDown = input.isMouseDown(ActionName::LeftClick);
    updateMoreMarks();
    if (input.wasPressed(ActionName::Back)) {
        // The Back key does what choosing the page's Back row does: from the controls to the main
        // page, from there out of the panel.
        choose(shownPage == Page::Main ? static_cast<std::size_t>(BackRow) : controlsBackRow(), 0);
        return;
    }
    if (const auto pressed = buttons.update()) {
        choose(*pressed, 0);
        // The row chosen may have been Back, which closes the panel and leaves nothing to scroll.
        if (opened)
            followFocus();
        return;
    }
    // Each tap is a step of the focused entry, however many came within the frame.
    const long steps = static_cast<long>(input.timesPressed(ActionName::MenuRight))
        - static_cast<long>(input.timesPressed(ActionName::MenuLeft));
    // Three taps of Right and one of Left within a frame give steps = 2, so choose() runs twice
    // with +1.
    for (long step = 0; step < std::labs(steps) && !waiting; ++step)
        choose(buttons.focused(), steps > 0 ? +1 : -1);
    // Reached whenever no row was pressed, so it also follows a focus moved by the keys, the
    // pointer or a mark, and lays the rows out anew after an arrow changed the text size.
    followFocus();
}

void OptionsPanel::updateWait()
{
    InputManager& input = InputManager::getInstance();
    const bool clickDown = input.isMouseDown(ActionName::LeftClick);
    const bool clicked = clickDown && !clickWasDown;
    clickWasDown = clickDown;
    // A copy, as `waiting` is emptied before the notice below names the action.
    const std::string action = *waiting;
    // Tested before the keys are tried, so Escape cannot be bound here, and it cancels even when
    // another key came down in the same frame.
    if (clicked || input.newKeyPresses().count(sf::Keyboard::Escape)) {
        waiting.reset();
        return;
    }
    std::optional<std::string> takenFrom;
    std::string bound;
    bool done = false;
    for (const int code : input.newKeyPresses()) {
        // A key that cannot be bound is passed over and the wait goes on; the first one that can
        // be is taken.
        if (Rebinding::canBindKey(code)) {
            takenFrom = Rebinding::bindKey(action, code);
            bound = keyName(code);
            done = true;
            break;
        }
    }
    // Pad buttons are tried only when no key was bound, so one wait binds one input at most. A
    // button without a name is ignored.
    for (auto code = input.newPadPresses().begin(); !done && code != input.newPadPresses().end(); ++code) {
        if (!InputNames::padName(*code).empty()) {
            takenFrom = Rebinding::bindPad(action, *code);
            bound = padButtonName(*code);
            done = true;
        }
    }
    // Nothing usable was pressed: the action keeps waiting and the next update tries again.
    if (!done)
        return;
    waiting.reset();
    // TRANSLATORS: {1} is a key or pad button, {2} the action that had it, {3} the action that has it now.
    noticeText = takenFrom ? fillIn(tr("{1} was taken from {2} for {3}"), {bound, actionName(*takenFrom), actionName(action)})
                           : "";
}

void OptionsPanel::choose(std::size_t row, int step)
{
    // A notice lasts until the next choice, even an arrow on a row that ignores arrows. Cleared
    // first, because the row chosen may set a new one. Here step 0 is a press of the row, and +1
    // or -1 an arrow.
    noticeText.clear();
    if (shownPage == Page::Main)
        chooseMain(row, step);
    else if (step == 0)
        chooseControls(row);
}

void OptionsPanel::chooseMain(std::size_t row, int step)
{
    const Settings& now = PlayerSettings::getInstance().get();
    switch (row) {
    case MusicRow: {
        const int volume = steppedVolume(now.musicVolume, step);
        change([&](Settings& settings) { settings.musicVolume = volume; });
        break;
    }
    case EffectsRow: {
        const int volume = steppedVolume(now.effectsVolume, step);
        change([&](Settings& settings) { settings.effectsVolume = volume; });
        // Starts again from its beginning at each step, also when an arrow leaves the volume where
        // it was, at 0 or 100.
        sound.play();
        break;
    }
    // The two-way rows pay no heed to the step: a press, Left and Right all flip them, so Right
    // twice ends where it began.
    case DisplayRow:
        change([](Settings& settings) { settings.fullscreen = !settings.fullscreen; });
        break;
    case PettingRow:
        change([](Settings& settings) { settings.holdToPet = !settings.holdToPet; });
        break;
    case RefillingRow:
        change([](Settings& settings) { settings.holdToRefill = !settings.holdToRefill; });
        break;
    case PaceRow: {
        const int pace = steppedPace(now.pace, step);
        change([&](Settings& settings) { settings.pace = pace; });
        break;
    }
    case LanguageRow: {
        const std::vector<std::string> codes = languageChoices();
        const auto at = std::find(codes.begin(), codes.end(), now.language);
        const std::size_t index = at == codes.end() ? 0 : static_cast<std::size_t>(at - codes.begin());
        // Goes round both ways. Going back adds size - 1 rather than taking 1 off, which would
        // wrap below zero in an unsigned index: with three codes, Left from 0 gives (0 + 2) % 3 =
        // 2.
        const std::size_t next = (index + (step < 0 ? codes.size() - 1 : 1)) % codes.size();
        const std::string code = codes[next];
        change([&](Settings& settings) { settings.language = code; });
        break;
    }
    case TextSizeRow: {
        const auto at = std::find(std::begin(kTextSizes), std::end(kTextSizes), now.textSize);
        const std::size_t count = std::size(kTextSizes);
        const std::size_t index = at == std::end(kTextSizes) ? 0 : static_cast<std::size_t>(at - std::begin(kTextSizes));
        const TextSize size = kTextSizes[(index + (step < 0 ? count - 1 : 1)) % count];
        change([size](Settings& settings) { settings.textSize = size; });
        break;
    }
    case HintsRow:
        change([](Settings& settings) { settings.hints = !settings.hints; });
        break;
    case HintsAgainRow:
        // Only a press clears the hints seen; Left and Right do nothing on this row.
        if (step == 0) {
            change([](Settings& settings) { settings.hintsSeen.clear(); });
            noticeText = tr("The hints will be shown again");
        }
        break;
    case MotionRow:
        // Kept the other way round from its row, which reads "On" while reducedMotion is false.
        change([](Settings& settings) { settings.reducedMotion = !settings.reducedMotion; });
        break;
    case CaptionsRow:
        change([](Settings& settings) { settings.captions = !settings.captions; });
        break;
    case ControlsRow:
        // Arrows neither turn the page nor close the panel, so the run of steps in update() stays
        // on the row it began on.
        if (step == 0)
            showPage(Page::Controls, 0);
        break;
    case BackRow:
        if (step == 0)
            close();
        break;
    default:
        break;
    }
}

void OptionsPanel::chooseControls(std::size_t row)
{
    const std::vector<std::string>& actions = Bindings::actions();
    if (row < actions.size()) {
        waiting = actions[row];
        // The click that chose the row is still held: only the next one cancels.
        clickWasDown = InputManager::getInstance().isMouseDown(ActionName::LeftClick);
    } else if (row == resetRow()) {
        Rebinding::resetToDefaults();
        noticeText = tr("The controls are back to their defaults");
    } else if (row == controlsBackRow()) {
        // Back to the row that opened this page; followFocus() scrolls to it if larger words have
        // pushed it out of view.
        showPage(Page::Main, ControlsRow);
    }
}

std::vector<OptionsPanel::RowWords> OptionsPanel::rows() const
{
    const Settings& now = PlayerSettings::getInstance().get();
    if (shownPage == Page::Main) {
        const auto languageRow = [this](const std::string& code) {
            // The label comes with a font of its own, which lines() passes on with the value; the
            // other rows set none.
            const LanguageLabels::Label label = languageLabels.of(code, Translation::current());
            return RowWords {tr("Language"), {label.text}, label.font};
        };
        // These must stand in the order of the row constants that chooseMain() switches on. An
        // entry moved only here would show one setting and change another.
        return {
            {tr("Music volume"), {volumeText(now.musicVolume)}},
            {tr("Effects volume"), {volumeText(now.effectsVolume)}},
            {tr("Display"), {now.fullscreen ? tr("Full screen") : tr("Window")}},
            {tr("Petting"), {holdText(now.holdToPet)}},
            {tr("Refilling the can"), {holdText(now.holdToRefill)}},
            {tr("Garden pace"), {"< " + ScreenKit::paceText(now.pace) + " >"}},
            languageRow(now.language),
            {tr("Text size"), {textSizeText(now.textSize)}},
            {tr("Hints"), {onOff(now.hints)}},
            {tr("Show hints again"), {}},
            {tr("Screen shake and flashes"), {onOff(!now.reducedMotion)}},
            {tr("Captions"), {onOff(now.captions)}},
            {tr("Controls"), {}},
            {tr("Back"), {}},
        };
    }
    std::vector<RowWords> all;
    for (const std::string& action : Bindings::actions()) {
        // The prompt is a single value where the action otherwise has two, so lines() gives it the
        // whole width right of the name.
        if (waiting == action)
            all.push_back({actionName(action), {tr("Press a key or pad button (Esc cancels)")}});
        else
            all.push_back({actionName(action), {keysOnly(action), padLabels(action)}});
    }
    all.push_back({tr("Reset to defaults"), {}});
    all.push_back({tr("Back"), {}});
    return all;
}

std::vector<std::string> OptionsPanel::rowTexts() const
{
    std::vector<std::string> texts;
    for (const RowWords& row : rows()) {
        // A row reads like "Music volume | < 70 >"; one without values is its name alone.
        std::string text = row.name;
        for (const std::string& value : row.values)
            text += " | " + value;
        texts.push_back(text);
    }
    return texts;
}

std::vector<ScreenLine> OptionsPanel::lines() const
{
    const sf::FloatRect panel = area();
    const float centre = panel.left + panel.width / 2.f;
    const float inner = panel.width - 2.f * kRowInset;
    const float wider = widening(panel);
    std::vector<ScreenLine> all {
        {shownPage == Page::Main ? tr("Options") : tr("Controls"), 48, {centre, panel.top + ScreenText::sized(24.f)},
            inner, ink(kInk, true)},
    };
    const std::vector<sf::FloatRect> areas = rowAreas();
    const std::vector<RowWords> words = rows();
    // The name on the left; one value to its right, or the keys and the pad's buttons in two columns.
    const float nameX = panel.left + kRowInset + 30.f * wider;
    for (std::size_t row = 0; row < words.size() && row < areas.size(); ++row) {
        if (areas[row].width <= 0.f)
            continue;
        const float y = areas[row].top + ScreenText::sized(kRowWords);
        const RowWords& line = words[row];
        const bool twoColumns = line.values.size() == 2;
        // Two columns share the row's room after the name: the pad's long names ("D-pad up / Left stick") more of it.
        const float valueX = twoColumns ? panel.left + kRowInset + 0.28f * inner : panel.left + 620.f * wider;
        // The name is fitted into what is left before the value. On a main page 1200 wide it
        // starts at 70 and the value at 620, so it has 620 - 70 - 20 = 530.
        all.push_back({line.name, kRowSize, {nameX, y}, valueX - nameX - 20.f, ink(kInk, false)});
        if (line.values.empty())
            continue;
        if (twoColumns) {
            // On the controls page inner is 1760: the keys start 492.8 after the rows' left edge
            // and may be 369.6 wide, and the pad's column starts 404.8 after them, which keeps
            // about 35 free between the two.
            const float padX = valueX + 0.23f * inner;
            all.push_back({line.values[0], kRowSize, {valueX, y}, 0.21f * inner, ink(kValueInk, false)});
            all.push_back({line.values[1], kRowSize, {padX, y}, panel.left + panel.width - kRowInset - 20.f - padX,
                ink(kValueInk, false)});
        } else {
            const float width = panel.left + panel.width - kRowInset - 20.f - valueX;
            all.push_back({line.values[0], kRowSize, {valueX, y}, width, ink(kValueInk, false), line.valueFont});
        }
    }
    // Just under the last row that fits: at the "normal" size 150 + 14 * 56 = 934, above the help
    // line at 1030 - 48 = 982.
    const float below = firstRowTop(panel) + ScreenText::sized(static_cast<float>(rowsShown()) * kRowPitch);
    if (!noticeText.empty())
        all.push_back({noticeText, ScreenText::kSmallestSize, {centre, below}, inner, ink(kValueInk, true)});
    // TRANSLATORS: the options screen's help line, for the keys and a pad alike.
    all.push_back({tr("Up and Down choose, Left and Right change, Enter or A selects"), ScreenText::kSmallestSize,
        {centre, panel.top + panel.height - ScreenText::sized(kHelpLine)}, inner, ink(kInk, true)});
    return all;
}

void OptionsPanel::drawMoreMark(sf::RenderTarget& target, const sf::FloatRect& mark, bool up)
{
    if (mark.width <= 0.f)
        return;
    // A triangle pointing to the rows scrolled out of the panel.
    const float middle = mark.left + mark.width / 2.f;
    const float half = mark.width / 2.f - 2.f;
    // The vertical axis grows downwards, so the upward mark has its tip nearer the top. In a mark
    // 48 high the tip is at 12 and the base at 28.8, and the downward one is its mirror image.
    const float tip = up ? mark.top + mark.height * 0.25f : mark.top + mark.height * 0.75f;
    const float base = up ? mark.top + mark.height * 0.6f : mark.top + mark.height * 0.4f;
    sf::ConvexShape triangle(3);
    triangle.setPoint(0, {middle, tip});
    triangle.setPoint(1, {middle - half, base});
    triangle.setPoint(2, {middle + half, base});
    triangle.setFillColor(kValueInk);
    target.draw(triangle);
    DrawStats::addDrawCall();
}

std::string OptionsPanel::snapshot() const
{
    // The focus is included because the outline moves without altering a word. A changed setting
    // needs no entry of its own, as its row's words change with it.
    std::string all = std::to_string(static_cast<int>(shownPage)) + "/" + std::to_string(buttons.focused()) + "/"
        + std::to_string(firstRow);
    for (const ScreenLine& line : lines())
        all += "\n" + line.text;
    return all;
}

bool OptionsPanel::hasChangedSinceDraw() const
{
    return drawn.differs(snapshot());
}

void OptionsPanel::draw(sf::RenderTarget& target, const sf::Font& font)
{
    // Painted from back to front: the shade over the whole screen, the panel, its rows, the marks
    // and the outline, and the words last so that nothing covers them.
    sf::RectangleShape shade(sf::Vector2f(DesignSpace::width, DesignSpace::height));
    shade.setFillColor(kShade);
    target.draw(shade);
    DrawStats::addDrawCall();
    ScreenText::drawBox(target, area(), kPanelFill, kEdgeColour, 2.f);
    for (const sf::FloatRect& row : rowAreas())
        if (row.width > 0.f)
            ScreenText::drawBox(target, row, kRowFill);
    drawMoreMark(target, moreAboveArea(), true);
    drawMoreMark(target, moreBelowArea(), false);
    buttons.draw(target);
    for (const ScreenLine& line : lines())
        ScreenText::draw(target, font, line);
    drawn.take(snapshot());
}

}
