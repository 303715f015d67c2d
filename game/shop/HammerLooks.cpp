/*
 * Reads the looks under a template's root into a list and finds one there by id; the pointers lead
 * into the template itself, so they must not outlive it.
 */
#include "game/shop/HammerLooks.h"

#include <set>

using namespace engine;

namespace game {

std::vector<const HammerLook*> ReadHammerLooks(const TemplateRef& looks) {
    std::vector<const HammerLook*> out;
    const GameObject* root = looks.Get();
    if (!root)
        return out;
    // The first child with an id wins: ids 0, 2, 2, 5 give three looks, and 5 moves up to place 2.
    std::set<int> ids;
    for (const Transform* child : root->transform().Children())
        if (const auto* look = child->gameObject().GetComponent<HammerLook>())
            if (ids.insert(look->Id()).second)
                out.push_back(look);
    return out;
}

const HammerLook* FindHammerLook(const std::vector<const HammerLook*>& looks, int id) {
    for (const HammerLook* look : looks)
        if (look->Id() == id)
            return look;
    return looks.empty() ? nullptr : looks.front();
}

}  // namespace game
