// The heads-up display's templates: each part of the "HUD" canvas (bars, wallet,
// wave button, banner, threat bar, battle speed) wired to its component, and the
// canvas that instantiates them.
#include "game/Scenes/UITemplatesHud.h"

#include <string>

#include "engine/core/TemplateRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/UI/ButtonWave.h"
#include "game/UI/HudStyle.h"
#include "game/UI/Translator.h"
#include "game/UI/UIBottomBar.h"
#include "game/UI/UIBuilder.h"
#include "game/UI/UISidebarTimeSpeed.h"
#include "game/UI/UIStartEndWave.h"
#include "game/UI/UIThreatContainer.h"
#include "game/UI/UIThreatLevel.h"
#include "game/UI/UITopBar.h"
#include "game/UI/UIWallet.h"
#include "game/UI/UIWaveContainer.h"

namespace dusk::game {

namespace {

using namespace hud;

// Handed to MakeCanvas as the order of the whole HUD canvas. The parts inside it are ordered among
// themselves by kParts.
constexpr int kHudOrder = 20;

/// A caption whose text is the translation of `key`, kept in the language in force.
Label& Caption(UIBuilder& ui, const std::string& name, const UIRect& rect, const char* key,
               float fontSize, Color color = kInk) {
    Label& label = ui.AddLabel(name, rect, {.fontSize = fontSize, .color = color, .bestFit = true});
    // The label gets no text here. The Translator on the same object holds the key and supplies
    // the words, so a caller passes a translation key, not a finished text.
    label.GetGameObject().AddComponent<Translator>(Translator::Definition{.textString = key});
    return label;
}

/// A square button showing an icon; its press runs `action`.
Button& IconButton(UIBuilder& ui, const std::string& name, const UIRect& rect,
                   const std::string& icon) {
    // The button is returned without a listener, so each caller adds its own to onClick.
    Button& button = ui.AddButton(name, rect, kPanel);
    // The Image is looked up on the button's own object and used unchecked, so AddButton has to
    // have put one there.
    button.GetGameObject().GetComponent<Image>()->sprite = "ui/button";
    UIBuilder inside(button.GetGameObject());
    // The child's name matters: BuildTopBar finds the daily button's icon by "Icon".
    inside.AddImage("Icon", UIRect::Fill({-24, -24}), Color::White(), icon).preserveAspect = true;
    return button;
}

/// A small red dot in a corner: something is waiting behind the button.
GameObject& Badge(GameObject& parent) {
    UIBuilder ui(parent);
    GameObject& dot =
        ui.AddImage("Notification", UIRect::At({1, 1}, {36, 36}), kRed).GetGameObject();
    // Starts hidden. The caller stores the returned object in its component, which can then switch
    // the dot on.
    dot.SetActive(false);
    return dot;
}

/// A veil over a locked button with the "Complete wave N" text.
GameObject& LockVeil(GameObject& parent, Ref<Label>& text) {
    UIBuilder ui(parent);
    Image& veil = ui.AddImage("Disabled", UIRect::Fill(), kLockedVeil);
    // The veil's image takes no presses itself, so the veil is a visual sign of the lock and must
    // not be relied on to block the button.
    veil.raycastTarget = false;
    UIBuilder inside(veil.GetGameObject());
    // The label goes out through the `text` parameter and the veil through the return value. The
    // veil is returned active, so a caller that wants an unlocked start must hide it, as
    // BuildBottomBar does.
    text = &inside.AddLabel("Unlock", UIRect::Fill({-16, -12}),
                            {.fontSize = 30, .color = kIvory, .bestFit = true, .minFontSize = 16});
    return veil.GetGameObject();
}

// Adds the component first, then creates the children and stores references to them in its fields.
// The listeners capture the component by reference, which holds because the buttons are children
// of the object that carries it.
void BuildTopBar(GameObject& bar) {
    UIBuilder::Place(bar, UIRect::At({0.5f, 1}, {1040, 130}, {0, -16}));
    auto& top = bar.AddComponent<UITopBar>();
    UIBuilder row(bar);

    Image& population = row.AddImage("Population", UIRect::At({0, 0.5f}, {250, 96}), kBarDark);
    UIBuilder pop(population.GetGameObject());
    pop.AddImage("Icon", UIRect::At({0, 0.5f}, {76, 76}, {10, 0}), Color::White(),
                 "hud/icon_population")
        .preserveAspect = true;
    top.textWorkers = &pop.AddLabel("Text", UIRect::At({1, 0.5f}, {150, 76}, {-10, 0}),
                                    {.fontSize = 46, .color = kIvory, .bestFit = true});
    // Anchored to the pill's right edge and pushed 90 units further out at a width of 80, so it
    // appears beside the worker count instead of over it. It starts hidden.
    Image& tooltip = pop.AddImage("WorkersTooltip", UIRect::At({1, 0.5f}, {80, 80}, {90, 0}), kRed,
                                  "hud/build_hut");
    tooltip.preserveAspect = true;
    tooltip.GetGameObject().SetActive(false);
    top.workersTooltip = &tooltip.GetGameObject();

    // Wide enough for "Complete wave N" on two lines in every language.
    Button& daily = IconButton(row, "DailyRewardButton",
                               UIRect::At({0.5f, 0.5f}, {210, 120}, {-100, 0}), "hud/icon_daily");
    daily.onClick.AddListener([&top] { top.OpenRewards(); });
    top.buttonReward = &daily;
    // Keeps the icon apart from the button, so the component can change the icon while the button
    // and its veil stay as they are.
    top.rewardObject = daily.GetGameObject().FindChild("Icon");
    // LockVeil fills this reference, so the copy into the component has to come after that call.
    // Copied earlier, it would still be empty.
    Ref<Label> unlockReward;
    top.rewardDisabled = &LockVeil(daily.GetGameObject(), unlockReward);
    top.textUnlockReward = unlockReward;
    // Added after the veil, so the dot is drawn above it: later siblings lie on top, as with the
    // parts of the canvas.
    top.dailyNotification = &Badge(daily.GetGameObject());

    Button& level =
        IconButton(row, "TowerLevelButton", UIRect::At({0.5f, 0.5f}, {120, 120}, {90, 0}),
                   "hud/icon_tower_level");
    level.onClick.AddListener([&top] { top.OpenTowerLevelUp(); });
    top.buttonTowerLevelStart = &level;
    // LockVeil needs somewhere to put its label, but for this button the component keeps just the
    // veil. Dropping the reference leaves the label itself in place under the veil.
    Ref<Label> unused;
    top.towerLevelStartDisabled = &LockVeil(level.GetGameObject(), unused);

    Button& settings =
        IconButton(row, "SettingsButton", UIRect::At({1, 0.5f}, {110, 110}), "hud/icon_settings");
    // This button has no lock, badge or stored reference: opening the settings is all the
    // component needs from it.
    settings.onClick.AddListener([&top] { top.OpenSettings(); });
}

// Builds one dark pill with an icon on the left and the amount on the right, `x` units from the
// row's left edge. Just the amount's label is returned, since the pill and icon do not change
// afterwards.
Label& Currency(UIBuilder& ui, const std::string& name, float x, const std::string& icon,
                Color color) {
    Image& pill = ui.AddImage(name, UIRect::At({0, 0.5f}, {250, 84}, {x, 0}), kBarDark);
    UIBuilder inside(pill.GetGameObject());
    inside.AddImage("Icon", UIRect::At({0, 0.5f}, {70, 70}, {8, 0}), Color::White(), icon)
        .preserveAspect = true;
    return inside.AddLabel("Text", UIRect::At({1, 0.5f}, {160, 70}, {-10, 0}),
                           {.fontSize = 44, .color = color, .bestFit = true});
}

void BuildWallet(GameObject& object) {
    // The top bar starts 16 below the upper edge and is 130 high, so it ends at 146. Starting at
    // 160 leaves 14 units between the two rows, and a change to either height or offset has to
    // keep them apart.
    UIBuilder::Place(object, UIRect::At({0.5f, 1}, {1040, 90}, {0, -160}));
    auto& wallet = object.AddComponent<UIWallet>();
    UIBuilder row(object);
    // The pills are 250 wide and placed 262 apart (0, 262, 524), which leaves 12 units between
    // neighbours. A wider pill in Currency needs a larger step here.
    wallet.textBones = &Currency(row, "Bones", 0, "hud/icon_bones", kIvory);
    wallet.textBolts = &Currency(row, "Bolts", 262, "hud/icon_bolts", kSteel);
    wallet.textBadges = &Currency(row, "Badges", 524, "hud/icon_badges", kAmber);
    Image& back =
        row.AddImage("Exp", UIRect::At({1, 0.5f}, {250, 60}), kBarDark, "ui/progress_frame");
    UIBuilder bar(back.GetGameObject());
    Image& fill = bar.AddImage("Fill", UIRect::Fill({-12, -12}), kAmber, "ui/progress_fill");
    // Filled makes fillAmount decide how much of the sprite is drawn. It starts at 0, so the bar
    // is empty until UIWallet has an experience value to show.
    fill.type = Image::Type::Filled;
    fill.fillAmount = 0.0f;
    wallet.expFill = &fill;
    wallet.textExp = &bar.AddLabel("Text", UIRect::Fill({-20, -8}),
                                   {.fontSize = 34, .color = kIvory, .bestFit = true});
}

// Uses two components on two levels: UIThreatContainer on the full-size root and UIThreatLevel on
// the visible panel. The container holds a reference to the level, so the panel can be reached
// while it is switched off.
void BuildThreat(GameObject& container) {
    UIBuilder::Place(container, UIRect::Fill());
    auto& threat = container.AddComponent<UIThreatContainer>();
    UIBuilder inside(container);
    Image& panel =
        inside.AddImage("Threat", UIRect::At({0.5f, 1}, {700, 130}, {0, -270}), kBarDark);
    auto& level = panel.GetGameObject().AddComponent<UIThreatLevel>();
    threat.threatLevel = &level;
    UIBuilder bar(panel.GetGameObject());
    bar.AddImage("Icon", UIRect::At({0, 0.5f}, {90, 90}, {14, 0}), Color::White(),
                 "hud/icon_threat")
        .preserveAspect = true;
    level.textThreat = &bar.AddLabel("Title", UIRect::At({0, 1}, {560, 50}, {116, -8}),
                                     {.fontSize = 38, .color = kIvory, .bestFit = true});
    Image& back =
        bar.AddImage("Bar", UIRect::At({0, 0}, {560, 52}, {116, 12}), kInk, "ui/progress_frame");
    UIBuilder track(back.GetGameObject());
    Image& fill = track.AddImage("Fill", UIRect::Fill({-10, -10}), kRed, "ui/progress_fill");
    fill.type = Image::Type::Filled;
    // The component gets the inner fill, not the frame around it, so progress changes the red part
    // and leaves the frame whole.
    level.progressBar = &fill;
    level.textProgress = &track.AddLabel("Count", UIRect::Fill(),
                                         {.fontSize = 38, .color = kIvory, .bestFit = true});
    // Just the panel is hidden. The root stays active, so the container's component is not
    // switched off along with it.
    panel.GetGameObject().SetActive(false);
}

void BuildBanner(GameObject& object) {
    UIBuilder::Place(object, UIRect::Fill());
    auto& banner = object.AddComponent<UIStartEndWave>();
    UIBuilder inside(object);
    Image& panel =
        inside.AddImage("WaveBanner", UIRect::At({0.5f, 0.62f}, {640, 200}), kBarDark, "ui/panel");
    // The banner lies over the playing field, so its panel lets presses through to whatever is
    // below.
    panel.raycastTarget = false;
    UIBuilder text(panel.GetGameObject());
    text.AddImage("Icon", UIRect::At({0, 0.5f}, {140, 140}, {30, 0}), Color::White(),
                  "hud/icon_wave")
        .preserveAspect = true;
    banner.textStartWave = &text.AddLabel("Text", UIRect::At({1, 0.5f}, {420, 170}, {-30, 0}),
                                          {.fontSize = 130, .color = kAmber, .bestFit = true});
    // The reference is to the panel, not to the root that carries the component. Showing and
    // hiding the banner therefore leaves UIStartEndWave itself active.
    banner.startWave = &panel.GetGameObject();
    panel.GetGameObject().SetActive(false);
}

void BuildSpeed(GameObject& object) {
    UIBuilder::Place(object, UIRect::Fill());
    auto& speed = object.AddComponent<UISidebarTimeSpeed>();
    UIBuilder inside(object);
    Button& button = IconButton(inside, "SpeedButton",
                                UIRect::At({1, 0.5f}, {150, 150}, {-20, -120}), "hud/icon_speed");
    button.onClick.AddListener([&speed] { speed.CycleTimeModifier(); });
    // The speed text is a child of the button although it hangs below its lower edge, so it
    // appears and disappears together with the button.
    UIBuilder label(button.GetGameObject());
    speed.textTimerSpeed = &label.AddLabel("Text", UIRect::At({0.5f, 0}, {150, 50}, {0, -52}),
                                           {.fontSize = 44, .color = kIvory, .bestFit = true});
    // Gives the label a valid text from the start, before the first press of CycleTimeModifier.
    speed.textTimerSpeed->SetText("x1");
    speed.buttonSpeed = &button.GetGameObject();
    // Hidden once everything is wired. The component sits on the root and keeps the button in
    // buttonSpeed, so it can show it later.
    button.GetGameObject().SetActive(false);
}

void BuildBottomBar(GameObject& object) {
    UIBuilder::Place(object, UIRect::At({0.5f, 0}, {1060, 210}, {0, 16}));
    auto& bar = object.AddComponent<UIBottomBar>();
    UIBuilder inside(object);
    Image& content = inside.AddImage("Content", UIRect::Fill(), kBarDark, "ui/panel");
    bar.container = &content.GetGameObject();
    UIBuilder row(content.GetGameObject());
    // One row per menu button: `object` names the game object, `name` goes into the component's
    // menu record, `icon` is a sprite and `caption` a translation key. `index` is the slot in
    // UIBottomBar::menus and need not match the row's position in the table.
    struct MenuLook {
        const char* object;
        const char* name;
        const char* icon;
        const char* caption;
        int index;  // -1: never locked
    };
    const MenuLook looks[] = {
        {"MenuPowerUps", "powerups", "hud/menu_powerups", "main.powerups", -1},
        {"MenuTroops", "troops", "hud/menu_troops", "main.troops", UIBottomBar::kTroops},
        {"MenuTowers", "towers", "hud/menu_towers", "main.towers", UIBottomBar::kTowers},
        {"MenuTasks", "tasks", "hud/menu_tasks", "main.tasks", UIBottomBar::kTasks},
        {"MenuLibrary", "library", "hud/menu_library", "main.library", UIBottomBar::kLibrary},
    };
    // The count must equal the number of rows in `looks`. Buttons are 196 wide and start 208 apart
    // from 12, so row 4 starts at 12 + 4 * 208 = 844 and ends at 1040, inside the bar's 1060.
    for (int i = 0; i < 5; ++i) {
        const MenuLook& look = looks[i];
        Button& button = row.AddButton(
            look.object, UIRect::At({0, 0.5f}, {196, 186}, {12 + i * 208.0f, 0}), kPanel);
        button.GetGameObject().GetComponent<Image>()->sprite = "ui/button";
        UIBuilder face(button.GetGameObject());
        face.AddImage("Icon", UIRect::At({0.5f, 1}, {120, 120}, {0, -10}), Color::White(),
                      look.icon)
            .preserveAspect = true;
        Caption(face, "Caption", UIRect::At({0.5f, 0}, {184, 50}, {0, 6}), look.caption, 34);
        // The action is chosen by position in the table, not by `index`. Reordering the rows
        // without reordering these cases would attach the wrong menu to a button; the last row,
        // the library, falls to the default and calls OpenUpgrades.
        switch (i) {
            case 0:
                button.onClick.AddListener([&bar] { bar.OpenPowerUps(); });
                break;
            case 1:
                button.onClick.AddListener([&bar] { bar.OpenTroops(); });
                break;
            case 2:
                button.onClick.AddListener([&bar] { bar.OpenTowers(); });
                break;
            case 3:
                button.onClick.AddListener([&bar] { bar.OpenTasks(); });
                break;
            default:
                button.onClick.AddListener([&bar] { bar.OpenUpgrades(); });
                break;
        }
        // The power-ups row has index -1 and stops here, before that value could be used as an
        // array index. It gets a button and a caption but no menu record, veil or badge.
        if (look.index < 0) continue;
        UIBottomBar::Menu& menu = bar.menus[look.index];
        menu.name = look.name;
        menu.button = &button;
        // LockVeil writes the label straight into the menu's textUnlock, so the record holds both
        // the veil and its text after this line.
        menu.disabled = &LockVeil(button.GetGameObject(), menu.textUnlock);
        // The menu starts without its veil, unlike the top bar's buttons, whose veils are left
        // active.
        menu.disabled->SetActive(false);
        if (look.index == UIBottomBar::kTasks)
            bar.questsNofication = &Badge(button.GetGameObject());
        if (look.index == UIBottomBar::kLibrary)
            bar.libraryNotification = &Badge(button.GetGameObject());
    }
}

// ButtonWave sits on the button and UIWaveContainer on the root above it. A successful StartWave
// switches off the button's own object, so the container's reference is what lets the button be
// shown again.
void BuildWaveButton(GameObject& object) {
    UIBuilder::Place(object, UIRect::Fill());
    auto& container = object.AddComponent<UIWaveContainer>();
    UIBuilder inside(object);
    Button& button =
        inside.AddButton("WaveButton", UIRect::At({0.5f, 0}, {560, 150}, {0, 250}), kGreen);
    button.GetGameObject().GetComponent<Image>()->sprite = "ui/button";
    auto& wave = button.GetGameObject().AddComponent<ButtonWave>();
    // The listener captures the component on the button's own object, so the two share one
    // lifetime.
    button.onClick.AddListener([&wave] { wave.StartWave(); });
    UIBuilder face(button.GetGameObject());
    face.AddImage("Icon", UIRect::At({0, 0.5f}, {100, 100}, {24, 0}), Color::White(),
                  "hud/icon_wave")
        .preserveAspect = true;
    // Set after the component was added, so ButtonWave has to cope with a missing label until this
    // line; UpdateData returns early in that case.
    wave.textWave = &face.AddLabel("Text", UIRect::At({1, 0.5f}, {400, 110}, {-24, 0}),
                                   {.fontSize = 64, .color = kIvory, .bestFit = true});
    container.buttonWave = &button.GetGameObject();
    button.GetGameObject().SetActive(false);
}

// Pairs a template name with its builder. The same table drives registration and the assembly of
// the canvas, so a part added to it is both registered and shown. A plain function pointer lets
// the table be constexpr.
struct Part {
    const char* name;
    void (*build)(GameObject&);
};

// In drawing order, bottom to top: the banner and threat bar under the bars and buttons.
constexpr Part kParts[] = {
    {UIStartEndWave::kTemplateName, BuildBanner},
    {UIThreatContainer::kTemplateName, BuildThreat},
    {UITopBar::kTemplateName, BuildTopBar},
    {UIWallet::kTemplateName, BuildWallet},
    {UISidebarTimeSpeed::kTemplateName, BuildSpeed},
    {UIWaveContainer::kTemplateName, BuildWaveButton},
    {UIBottomBar::kTemplateName, BuildBottomBar},
};

// Makes the root a canvas, then instantiates the parts by name as its children. The parts must
// therefore be registered by the time a HUD is instantiated. A part for which Instantiate returns
// null is skipped, and the others still appear.
void BuildHud(GameObject& canvas) {
    UIBuilder::MakeCanvas(canvas, kHudOrder);
    World& world = canvas.GetWorld();
    // Named as their templates: the console and the tests find them by path ("HUD/TopBar").
    for (const Part& part : kParts)
        if (GameObject* made = world.Instantiate(part.name, &canvas)) made->SetName(part.name);
}

}  // namespace

void RegisterHudTemplates(TemplateRegistry& templates) {
    // Registers the parts under the names BuildHud looks up. The order of registration does not
    // matter, because the lookup happens when a HUD is built.
    for (const Part& part : kParts) templates.Register(part.name, part.build);
    templates.Register(kHudTemplateName, BuildHud);
}

}  // namespace dusk::game
