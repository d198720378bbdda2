#pragma once
// A screen's buttons worked from the keyboard or a controller. The menu keys of Input move a
// focus among the buttons a tap could reach now (the one on top at a button's centre is that
// button, so a menu's shade keeps the buttons under it out) and Choose clicks the focused one.
// Nothing is focused until a menu key comes: the first puts the focus on the screen's
// `focusFirst` button (else the first in reading order), and Choose before anything is
// focused chooses that button at once. Arrows go to the nearest button that way (a button's side
// offset is the gap between the two, so a wide one is under all of a small one); Next and
// Previous go through them in reading order, round. A ring over everything shows the focus:
// a light band between two dark ones, so it reads on any colour. A focused button that goes
// (its menu closes) takes the focus with it; one a panel came over (still there, out of reach)
// gets it back when the focus goes again and it is in reach (the panel closed), nested panels
// in turn. The ring is a root object of the scene, gone with it. Engine code: the screens only
// place one.

#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Input.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/UIRect.hpp"

namespace engine {

class GameObject;
class UIButton;

class MenuFocus : public Behaviour {
public:
    /// The ring's canvas: over every screen and its fades.
    static constexpr int ringSortOrder = 1002;

    /// The focused button, or nullptr.
    UIButton* focused() const;
    /// The ring's object while it shows, else nullptr.
    GameObject* ring() const;

    void update() override;

private:
    struct Candidate {
        UIButton* button;
        UIRect rect;
    };
    /// The buttons menu keys can reach now, in reading order.
    std::vector<Candidate> candidates() const;
    /// The button `key` moves the focus to from `from`, or `from` when none lies that way.
    static const Candidate* step(const std::vector<Candidate>& all, const Candidate& from, MenuKey key);
    static const Candidate* first(const std::vector<Candidate>& all);
    static const Candidate* find(const std::vector<Candidate>& all, const UIButton* button);
    /// The latest covered button back in reach, or nullptr; drops those that went meanwhile.
    const Candidate* uncover(const std::vector<Candidate>& all);
    void showRing(const UIRect& rect);
    void hideRing();
    GameObject& makeRing();

    Ref<UIButton> focused_;
    /// Buttons that had the focus when a panel came over them, the latest last.
    std::vector<Ref<UIButton>> covered_;
    Ref<GameObject> ring_;
};

}  // namespace engine
