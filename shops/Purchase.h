#pragma once
// What a purchase leaves is saved before it is applied, so a purchase the store cannot keep takes no
// diamonds and gives nothing; and one touch buys once.
#include <functional>
#include <initializer_list>
#include <string_view>

class Purchase {
public:
    // A second touch this soon after a purchase is the same touch landing twice (a finger that bounces, a
    // double tap): it buys nothing. Two purchases meant as two are further apart.
    static constexpr double DOUBLE_TOUCH_SECONDS = 0.3;

    // One saved value a purchase changes: its owner's writer, what it holds now and what the purchase leaves.
    struct Change {
        std::function<bool(int)> save;
        int before = 0;
        int after = 0;
    };

    // True when a purchase was applied less than DOUBLE_TOUCH_SECONDS of game time ago.
    [[nodiscard]] static bool IsEcho();
    // Notes that a purchase was applied just now.
    static void Applied();
    // Saves every change in one transaction. When it is not saved, each is written back as it was, the HUD's
    // toast says the purchase was called off, and false.
    [[nodiscard]] static bool Save(std::string_view productId, std::initializer_list<Change> changes);

    static void ResetStatics(); // a fresh run
};
